/*
 * Scans a slot's officer records for the rulers and builds the captions that name a force by its
 * ruler. Reading a slot file and scanning its bytes are separate steps, so records already in
 * memory can be scanned without a file. The resulting map goes to forceName, which turns a code
 * into an officer number, then a short name, then a caption.
 */
#include "gamefiles/force_rulers.h"

#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"

namespace gamefiles {

namespace forcerulers {

QHash<int, int> forceRulersOfRecords(QByteArrayView records) {
    using namespace RulerLayout;
    QHash<int, int> rulers;
    // The size test stops before a cut-off record: 200 bytes hold two records of 88, since a third
    // would need 264.
    for (int n = 0; n < Count && Size * (n + 1) <= records.size(); ++n) {
        const QByteArrayView record = records.sliced(Size * n, Size);
        const int code = quint8(record[ForceCode]);
        const int sub = (quint8(record[StatusSub]) >> StatusSubShift) & StatusSubMask;
        const int cls = quint8(record[StatusClass]) & StatusClassMask;
        // insert would replace an earlier entry, so the contains test is what keeps the lowest
        // officer number.
        if (code != NoForce && sub == 0 && cls == 0 && !rulers.contains(code)) rulers.insert(code, n);
    }
    return rulers;
}

bool readForceRulers(const recordio::Source& slotFile, QHash<int, int>* rulers, QString* error) {
    QByteArray records;
    if (!recordio::readRecord(slotFile, RulerLayout::Base, RulerLayout::Size * RulerLayout::Count, &records,
                              error))
        return false;
    *rulers = forceRulersOfRecords(records);
    return true;
}

QString forceCaption(int code, const QString& rulerName) {
    if (code == RulerLayout::NoForce) return kNeutralText;
    if (code < 0) return QString::number(code);  // a damaged entry names no force
    if (rulerName.isEmpty()) return QStringLiteral("%1 · (군주 없음)").arg(code);
    return QStringLiteral("%1 · %2").arg(code).arg(rulerName);
}

QString armyName(int code, const QString& rulerName) {
    if (code == RulerLayout::NoForce) return kNeutralText;
    const QString name = 함수_장수이름만찾기_루틴(rulerName.trimmed());
    if (name.isEmpty()) return QStringLiteral("세력 %1").arg(code);
    return name + QStringLiteral("군");
}

QString forceName(int code, const QHash<int, int>& rulers, const NameTables& names, int slotColumn) {
    // Officer 0 can be a ruler, so -1 marks a force without one; the empty name then tells
    // forceCaption that there is none.
    const int ruler = rulers.value(code, -1);
    const QString name =
        ruler < 0 ? QString() : 함수_장수이름만찾기_루틴(names.officerName(ruler, slotColumn).trimmed());
    return forceCaption(code, name);
}

QString cityMapToolTip(const QString& cityName, int code, const QString& rulerName) {
    if (code < 0) return cityName;
    return QStringLiteral("%1 · %2").arg(cityName, armyName(code, rulerName));
}

}  // namespace forcerulers

}  // namespace gamefiles
