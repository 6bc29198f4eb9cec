#pragma once
// What changed between two states of one game file, record by record and field by field, in the names the
// tables use: "장수 12 원소 본초 · 무력 69→99, 출생 154→170". Each record's fields come from its field table
// (officer, city, custom and original officer, child, item) and its name parts; the bytes of a record that no
// field describes, and the bytes outside every record, are listed as byte ranges. A picture (a face, an
// item's picture, a palette) is only said to differ.
//
// Sections read, by file:
//   svd_0N.sav   header, active-officer table, officers (record, location, name), cities, force entries,
//                players, item owners, relations (8 copies), children and their descriptions
//   svd_sys.sav  custom officers 660 ... 759
//   D_sce.t8     city names, items, original officers
//   G_MAINDY.T8  big faces, small faces, item pictures
//   P_main.t8    palettes

#include <QByteArray>
#include <QList>
#include <QString>

namespace history {

struct FieldChange {
    QString header;  // the table's column name, "무력"
    QString before, after;
};

// Bytes no field describes: file offset and the bytes before and after.
struct ByteChange {
    qint64 offset = 0;
    QByteArray before, after;
};

// The changes of one record (an officer's three records are one) or, with an empty name, of the bytes
// outside every record.
struct RecordChange {
    QString name;  // "장수 12 원소 본초", "도시 3", "얼굴 12 (큰 그림)"; empty: outside every record
    QList<FieldChange> fields;
    QList<ByteChange> bytes;
    bool picture = false;  // a picture that differs (neither fields nor bytes listed)
};

// One stretch of a file in its two states (a journal entry's range: the old and the new bytes).
struct Stretch {
    qint64 offset = 0;
    QByteArray before, after;
};

// Which kind of game file a name is: its records are read by kind ("svd_03.sav", "D_SCE.T8": any case).
enum class FileKind { Slot, SystemSave, Scenario, PictureStore, Palette, Other };
FileKind fileKind(const QString& fileName);

// The changes between two whole states of a file (of the same length; a longer one's tail is one byte
// change), records in file order.
QList<RecordChange> compareFiles(const QString& fileName, const QByteArray& before, const QByteArray& after);

// The changes of stretches of a file (a save's ranges). around holds the file as it is (or empty): the
// bytes of a record outside the stretches are taken from it, so that a record's name and its fields whose
// bytes the save did not write can be read; they are the same before and after.
QList<RecordChange> compareStretches(const QString& fileName, const QList<Stretch>& stretches,
                                     const QByteArray& around);

// How many records compareStretches lists at most (the records the stretches touch, and one for the bytes
// outside every record), found without reading a field: what a list needs before it shows a row. It lists
// fewer only when a changed bit leaves every field's shown value as it was.
int touchedRecordCount(const QString& fileName, const QList<Stretch>& stretches);

// "무력 69→99, 출생 154→170"; bytes as "바이트 3618: 45→63", a picture as "그림이 다릅니다".
QString changeText(const RecordChange& change);
// "장수 12 원소 본초 · 무력 69→99"
QString recordLine(const RecordChange& change);

}  // namespace history
