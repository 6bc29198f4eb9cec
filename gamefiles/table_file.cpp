/*
 * Converts tables between bytes and rows of cells, as CSV or as a JSON array with one object per
 * row. Reading picks the format from the first significant byte and gives both formats the same
 * shape: a header and text cells, with a line number on each row for later messages. Readers fill
 * the caller's table only on success; on failure they set an error text and, if asked, a line.
 * Writers take typed cells, and both produce UTF-8, but only the CSV starts with a byte order
 * mark, which all the reading paths skip.
 */
#include "gamefiles/table_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "gamefiles/cp949.h"

namespace gamefiles {

namespace tablefile {

namespace {
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Quotes a cell only when it holds a separator, quote or line break, doubling inner quotes: a"b,c
// becomes "a""b,c". readCsv undoes exactly this.
QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString cellText(const QVariant& cell) {
    return cell.typeId() == QMetaType::Int ? QString::number(cell.toInt()) : cell.toString();
}
}  // namespace

// Bytes that are empty or hold only blanks count as CSV.
Format detectFormat(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith(kUtf8Mark)) view = view.sliced(3);
    for (const char c : view) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '[' || c == '{' ? Format::Json : Format::Csv;
    }
    return Format::Csv;
}

QString decodeCsvText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith(kUtf8Mark)) view = view.sliced(3);
    // Stateless makes a character cut off at the very end count as an error instead of waiting for
    // more input. Any error sends the whole text to the CP949 decoder, so the two encodings are
    // never mixed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return cp949::decode(view);
}

// Walks the text once, one character at a time: quoted is true between quotes, fieldStarted once a
// cell has content or an opening quote, rowStarted once a line has any character. The line
// a,"b,""c""" gives the cells a and b,"c". error must not be null; errorLine may be, and it stays
// 1 for an empty file.
bool readCsv(const QByteArray& bytes, Table* out, QString* error, int* errorLine) {
    if (errorLine) *errorLine = 1;
    const QString text = decodeCsvText(bytes);
    QList<Row> records;
    Row current;
    QString field;
    bool quoted = false, fieldStarted = false, rowStarted = false;
    int line = 1, quoteLine = 0;
    const auto endField = [&] {
        current.cells << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        // Blank lines and the end of a file that closes with a line break start no row, so they
        // add none. For a started row the last cell is always added: "a," gives two cells, the
        // second empty.
        if (rowStarted) {
            endField();
            records << current;
        }
        current = Row{};
        rowStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!rowStarted) {
            if (c == u'\r' || c == u'\n') {  // a blank line
                // CR LF counts as one line: the CR is passed over when a LF follows, and the LF
                // does the counting.
                if (c == u'\n' || (i + 1 < text.size() && text[i + 1] != u'\n')) ++line;
                continue;
            }
            rowStarted = true;
            // A row keeps the line on which it begins, even when a quoted cell spreads it over
            // several.
            current.line = line;
        }
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line feed inside quotes belongs to the cell but still advances the count, so
                // that later rows report their true line.
                if (c == u'\n') ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only as the first character of a cell; in a"b it is kept as text.
        // After a closing quote fieldStarted stays true, so further characters are simply
        // appended.
        if (c == u'"' && !fieldStarted) {
            quoted = fieldStarted = true;
            quoteLine = line;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            ++line;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // An unclosed quote swallows the rest of the file, so the error points to where the quote
    // opened, not to the last line.
    if (quoted) {
        *error = QStringLiteral("%1번째 줄: 따옴표가 닫히지 않은 채 파일이 끝납니다 (파일이 잘렸습니다).")
                     .arg(quoteLine);
        if (errorLine) *errorLine = quoteLine;
        return false;
    }
    // Adds the last row of a file that does not end with a line break.
    endRow();
    if (records.isEmpty()) {
        *error = QStringLiteral("파일이 비어 있습니다.");
        return false;
    }
    Table table;
    table.header = records.takeFirst().cells;
    // Only column names are trimmed; the cells keep their spaces. A file with a header and no rows
    // is accepted.
    for (QString& name : table.header) name = name.trimmed();
    table.rows = records;
    *out = table;
    return true;
}

bool readJson(const QByteArray& bytes, Table* out, QString* error, int* errorLine) {
    if (errorLine) *errorLine = 1;
    QByteArrayView view(bytes);
    if (view.startsWith(kUtf8Mark)) view = view.sliced(3);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(view.toByteArray(), &parseError);
    if (document.isNull()) {
        if (errorLine)
            *errorLine = 1 + int(view.first(qMin<qsizetype>(parseError.offset, view.size())).count('\n'));
        *error = QStringLiteral("JSON을 읽을 수 없습니다: %1번째 글자 (%2)")
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return false;
    }
    if (!document.isArray()) {
        *error = QStringLiteral("JSON 파일은 행마다 객체 하나인 배열이어야 합니다.");
        return false;
    }
    Table table;
    const QJsonArray array = document.array();
    if (array.isEmpty()) {
        *error = QStringLiteral("파일이 비어 있습니다.");
        return false;
    }
    QSet<QString> seenKeys;  // every row holds the same keys: a list search per key would cost the most
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject()) {
            *error = QStringLiteral("%1번째 행이 객체가 아닙니다.").arg(i + 1);
            return false;
        }
        const QJsonObject object = array[i].toObject();
        // Columns are the union of all rows' keys in the order first met. QJsonObject iterates in
        // key order, so {"b":1,"a":2} followed by {"c":3} gives a, b, c.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!seenKeys.contains(it.key())) {
                seenKeys.insert(it.key());
                table.header << it.key();
            }
    }
    // A second pass is needed because the columns are complete only after every row was seen. Each
    // row thus gets one cell per column, empty where it lacks the key.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject object = array[i].toObject();
        Row row;
        // For JSON this is the object's position in the array, counted from 1, not a line of the
        // text.
        row.line = int(i + 1);
        for (const QString& key : table.header) {
            const QJsonValue value = object.value(key);
            if (value.isDouble()) {
                // A whole number within qint64 is written as digits; anything else (a fraction, or a
                // number too large for qint64, whose conversion would be undefined) in its exact form,
                // which the column check then refuses as out of range.
                const double number = value.toDouble();
                // The limit lies just below the largest qint64, about 9.22e18. So 12.0 becomes
                // "12", 1.5 stays "1.5" and 1e19 becomes "1e+19".
                const bool whole = std::abs(number) < 9.0e18 && number == std::trunc(number);
                row.cells << (whole ? QString::number(qint64(number)) : QString::number(number, 'g', 17));
            } else if (value.isString()) {
                row.cells << value.toString();
            } else if (value.isUndefined() || value.isNull()) {
                row.cells << QString();
            } else {
                // Booleans, arrays and objects keep their JSON text. QJsonDocument holds only an
                // array or object at the top, so the value is wrapped and the brackets are cut off
                // again: [true] gives true.
                row.cells << QString::fromUtf8(
                                 QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                                 .mid(1)
                                 .chopped(1);
            }
        }
        table.rows << row;
    }
    *out = table;
    return true;
}

bool read(const QByteArray& bytes, Table* out, QString* error, int* errorLine) {
    return detectFormat(bytes) == Format::Json ? readJson(bytes, out, error, errorLine)
                                               : readCsv(bytes, out, error, errorLine);
}

// Every line ends with CR LF, the last one included. Rows are written with the cells they have and
// are not padded to the header's length.
QByteArray writeCsv(const QStringList& header, const QList<QVariantList>& rows) {
    QString text;
    QStringList fields;
    for (const QString& name : header) fields << csvField(name);
    text += fields.join(u',') + QStringLiteral("\r\n");
    for (const QVariantList& row : rows) {
        fields.clear();
        for (const QVariant& cell : row) fields << csvField(cellText(cell));
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArray(kUtf8Mark) + text.toUtf8();
}

namespace {
// A text as a JSON string, escaped as QJsonDocument escapes it: quote, backslash and the control characters
// by their short forms or \u00XX, everything else as UTF-8, a lone surrogate as \uXXXX.
void appendJsonString(QByteArray* out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [out](char16_t u) {
        out->append("\\u");
        for (int shift = 12; shift >= 0; shift -= 4) out->append(kHex[(u >> shift) & 0xf]);
    };
    out->append('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            out->append(char(u));
        } else if (u < 0x80) {
            out->append('\\');
            switch (u) {
                case u'"':
                    out->append('"');
                    break;
                case u'\\':
                    out->append('\\');
                    break;
                case u'\b':
                    out->append('b');
                    break;
                case u'\f':
                    out->append('f');
                    break;
                case u'\n':
                    out->append('n');
                    break;
                case u'\r':
                    out->append('r');
                    break;
                case u'\t':
                    out->append('t');
                    break;
                default:
                    out->append("u00");
                    out->append(kHex[u >> 4]);
                    out->append(kHex[u & 0xf]);
            }
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The increment consumes the low half as well, so the pair becomes one character of
            // four bytes: d83d de00 is U+1F600, written f0 9f 98 80. Written half by half it would
            // not be valid UTF-8.
            const char32_t c = QChar::surrogateToUcs4(u, text[++i].unicode());
            const char bytes[4] = {char(0xf0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3f)),
                                   char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
            out->append(bytes, 4);
        } else if (QChar::isSurrogate(u)) {
            escape(u);
        } else if (u < 0x800) {
            const char bytes[2] = {char(0xc0 | (u >> 6)), char(0x80 | (u & 0x3f))};
            out->append(bytes, 2);
        } else {
            // Hangul syllables take this three-byte form: U+AC00 becomes ea b0 80.
            const char bytes[3] = {char(0xe0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3f)),
                                   char(0x80 | (u & 0x3f))};
            out->append(bytes, 3);
        }
    }
    out->append('"');
}
}  // namespace

QByteArray writeJson(const QStringList& keys, const QList<QVariantList>& rows) {
    // Written directly rather than through QJsonDocument, which builds every cell as an object first and
    // took most of the time of a whole officer table; the bytes are those QJsonDocument::toJson(Indented)
    // writes: keys in sorted order (a repeated key holds its last cell), four spaces per level.
    QList<qsizetype> order;
    for (qsizetype c = 0; c < keys.size(); ++c) order << c;
    // Sorting column numbers leaves keys and rows in place. Equal keys end up next to each other,
    // which the merging of repeated keys below relies on: for b, a, b the order is 1, 0, 2 and the
    // columns kept are 1, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    QByteArray out;
    // An estimate of 32 bytes per cell that only saves reallocations; the array still grows when
    // it is too small.
    out.reserve(rows.size() * keys.size() * 32 + 4);
    out.append("[\n");
    QList<qsizetype> columns;
    // No row has this size, so the first row always builds the list, even when it is empty.
    qsizetype columnsOfSize = -1;
    QList<QByteArray> keyTexts;  // each key as it opens its line: indent, key, colon
    for (const QString& key : keys) {
        QByteArray text("        ");
        appendJsonString(&text, key);
        keyTexts << text + ": ";
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows[r];
        // The columns this row has, each key once: the last column of a repeated key wins. Rows are mostly
        // of one length, so the list is made again only when the length changes.
        if (row.size() != columnsOfSize) {
            columnsOfSize = row.size();
            columns.clear();
            for (const qsizetype c : order) {
                // A short row leaves out the keys it has no cell for. Cells beyond the last key
                // are not written, since order holds only key positions.
                if (c >= row.size()) continue;
                if (!columns.isEmpty() && keys[columns.last()] == keys[c]) {
                    if (c > columns.last()) columns.last() = c;
                } else {
                    columns << c;
                }
            }
        }
        if (columns.isEmpty()) {
            out.append("    {\n    }");
        } else {
            out.append("    {\n");
            for (qsizetype k = 0; k < columns.size(); ++k) {
                const QVariant& cell = row[columns[k]];
                out.append(keyTexts[columns[k]]);
                // An invalid cell becomes null, which readJson turns back into an empty cell.
                if (!cell.isValid()) {
                    out.append("null");
                } else if (cell.typeId() == QMetaType::Int) {
                    // The longest int, -2147483648, takes 11 characters. to_chars writes no
                    // terminating zero, so the length is passed to append.
                    char digits[16];
                    const auto end = std::to_chars(digits, digits + sizeof digits, cell.toInt()).ptr;
                    out.append(digits, end - digits);
                } else {
                    // Anything but an int is written as a string, other number types included.
                    appendJsonString(&out, cell.toString());
                }
                out.append(k + 1 < columns.size() ? ",\n" : "\n");
            }
            out.append("    }");
        }
        out.append(r + 1 < rows.size() ? ",\n" : "\n");
    }
    // Without rows the result is just the two brackets, which readJson reports as an empty file.
    out.append("]\n");
    return out;
}

}  // namespace tablefile

}  // namespace gamefiles
