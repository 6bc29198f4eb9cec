#include "gamefiles/slot_list.h"

#include <QLocale>
#include <QtEndian>

#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

SlotHeader SlotHeader::decode(const QByteArray& bytes) {
    using namespace SlotHeaderLayout;
    SlotHeader h;
    const auto byte = [&](int i) { return static_cast<quint8>(bytes.at(i)); };
    h.currentYear = byte(CurrentYear) + YearBase;
    h.startYear = byte(StartYear) + YearBase;
    h.month = byte(Month) >> 4;
    h.playerOfficer = qFromLittleEndian<qint16>(bytes.constData() + PlayerOfficer);
    h.hard = byte(Flags) & HardBit;
    h.fictional = byte(Flags) & FictionalBit;
    return h;
}

SlotSummary summarize(const SlotHeader& header, const QDateTime& fileTime) {
    SlotSummary s;
    s.startYear = qint16(header.startYear);
    s.playerOfficer = header.playerOfficer;
    s.fileTime = fileTime;
    s.levelText = header.hard ? QStringLiteral("상급") : QStringLiteral("초급");
    s.modeText = header.fictional ? QStringLiteral("가상") : QStringLiteral("사실");
    return s;
}

QString slotToolTip(const SlotSummary& s) {
    const QString year =
        s.startYear >= 0 ? QStringLiteral(" %1").arg(s.startYear) : QString::number(s.startYear);
    return year + QStringLiteral("년개시 ") + s.levelText + QLatin1Char(' ') + s.modeText + QLatin1Char(' ') +
           QLocale::system().toString(s.fileTime, QLocale::ShortFormat) + QLatin1Char(' ');
}

bool readSlotHeader(const QString& path, SlotHeader* header, QString* error) {
    const qint64 size = recordio::fileSize(path);
    if (size < 0) {
        if (error) *error = recordio::missingFileMessage(path);
        return false;
    }
    if (size < SlotLayout::MinimumSize) {
        if (error) *error = recordio::shortFileMessage(path);
        return false;
    }
    QByteArray bytes;
    if (!recordio::readRecord(path, SlotLayout::HeaderOffset, SlotLayout::HeaderSize, &bytes, error))
        return false;
    *header = SlotHeader::decode(bytes);
    return true;
}
