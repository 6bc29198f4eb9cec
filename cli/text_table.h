#pragma once
// Output of the command line: a table aligned for a terminal (Hangul counts two columns), or the same rows
// as CSV or JSON through the table codecs the editor's export uses.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace cli {

enum class OutputFormat { Table, Csv, Json };

// Reads "table", "csv" or "json"; false for anything else.
bool parseFormat(const QString& text, OutputFormat* format);

// columns: the header shown (table, CSV); keys: the stable English names (JSON). CSV without the
// byte-order mark of an exported file.
QByteArray formatRows(OutputFormat format, const QStringList& columns, const QStringList& keys,
                      const QList<QVariantList>& rows);

// Columns a text takes on a terminal: East Asian wide characters take two.
int displayWidth(const QString& text);

}  // namespace cli
