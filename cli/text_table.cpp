/*
 * Turns rows of values into UTF-8 bytes in the chosen format. CSV and JSON go to the tablefile
 * codecs, while the table is laid out here in two passes, first measuring each column and then
 * padding to it. Both passes measure with displayWidth, which keeps the columns aligned.
 */
#include "cli/text_table.h"

#include "gamefiles/table_file.h"

using namespace gamefiles;

namespace cli {

// The match is exact and case-sensitive; on false, *format keeps its earlier value.
bool parseFormat(const QString& text, OutputFormat* format) {
    if (text == QLatin1String("table"))
        *format = OutputFormat::Table;
    else if (text == QLatin1String("csv"))
        *format = OutputFormat::Csv;
    else if (text == QLatin1String("json"))
        *format = OutputFormat::Json;
    else
        return false;
    return true;
}

// Counts UTF-16 units, so "가a" gives 2 + 1 = 3. A surrogate pair lies outside the wide ranges and
// counts 1 + 1 = 2.
int displayWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hangul syllables and jamo, CJK, full-width forms.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

QByteArray formatRows(OutputFormat format, const QStringList& columns, const QStringList& keys,
                      const QList<QVariantList>& rows) {
    // A listing is read by a terminal or a script, so it goes without the byte-order mark a CSV file has.
    if (format == OutputFormat::Csv) {
        QByteArray csv = tablefile::writeCsv(columns, rows);
        if (csv.startsWith("\xEF\xBB\xBF")) csv.remove(0, 3);
        return csv;
    }
    if (format == OutputFormat::Json) return tablefile::writeJson(keys, rows);
    QList<QStringList> cells;
    // The header goes in as the first row, so a title wider than its values also sets the column
    // width.
    cells << columns;
    for (const QVariantList& row : rows) {
        QStringList texts;
        for (const QVariant& cell : row) texts << cell.toString();
        cells << texts;
    }
    QList<int> widths(columns.size(), 0);
    for (const QStringList& row : cells)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = qMax(widths[c], displayWidth(row[c]));
    QString text;
    for (const QStringList& row : cells) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) line += QStringLiteral("  ");
            line += row[c];
            // Pads by terminal columns, not characters: under the title "슬롯", 4 columns wide, the
            // cell "3" gets 3 spaces. The row's last cell gets none.
            if (c + 1 < row.size()) line += QString(widths.value(c) - displayWidth(row[c]), u' ');
        }
        while (line.endsWith(u' ')) line.chop(1);
        text += line + u'\n';
    }
    return text.toUtf8();
}

}  // namespace cli
