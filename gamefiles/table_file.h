#pragma once
// Tables of values exchanged with spreadsheets and scripts: CSV and JSON files read into one plain form
// (a header and rows of text cells, each row with where it came from) and written from it. What the columns
// mean is the caller's: the officer and city tables map them to their fields.
//
// CSV as spreadsheets write it: fields separated by commas, a field quoted with " when it holds a comma, a
// quote or a line break, "" for a quote inside quotes, lines ended by CRLF or LF. Written as UTF-8 with a
// byte-order mark (so a spreadsheet opens Korean text correctly) and CRLF; read as UTF-8 with or without the
// mark, or as code page 949 when the bytes are not UTF-8 (what a Korean spreadsheet saves as "CSV").
// JSON: an array of objects, one per row, keyed by the columns' stable English names; numbers as numbers,
// a cell with no value as null (read back, like a missing key, as an empty cell).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace gamefiles {

namespace tablefile {

enum class Format { Csv, Json };

struct Row {
    int line = 0;       // CSV: the line the row starts on (1 = the header); JSON: the object's place, from 1
    QStringList cells;  // by header column; a CSV row may hold fewer or more cells than the header
};

struct Table {
    QStringList header;  // CSV: the first row; JSON: every key of the objects, in the order Qt keeps them
    QList<Row> rows;
};

// JSON when the first character that is not white space is '[' or '{', CSV otherwise.
Format detectFormat(const QByteArray& bytes);

// Text of a CSV file: UTF-8 (its byte-order mark dropped) when the bytes are valid UTF-8, else code page 949.
QString decodeCsvText(const QByteArray& bytes);

// Reads a file of either format. False, with a Korean reason naming the line, for a file that is not a
// table at all: empty, a quote left open at the end (a truncated file), JSON that does not parse or is not
// an array of objects; *errorLine (may be null) is then the line the reason names (1 when it names none).
// Blank lines of a CSV file are skipped.
bool read(const QByteArray& bytes, Table* out, QString* error, int* errorLine = nullptr);
bool readCsv(const QByteArray& bytes, Table* out, QString* error, int* errorLine = nullptr);
bool readJson(const QByteArray& bytes, Table* out, QString* error, int* errorLine = nullptr);

// Writes rows under a header. CSV: the header texts, UTF-8 with its mark, CRLF; an invalid QVariant (no
// value) is an empty field. JSON: objects keyed by keys; a cell holding an int is written as a number, an
// invalid QVariant as null, anything else as text.
QByteArray writeCsv(const QStringList& header, const QList<QVariantList>& rows);
QByteArray writeJson(const QStringList& keys, const QList<QVariantList>& rows);

}  // namespace tablefile

}  // namespace gamefiles
