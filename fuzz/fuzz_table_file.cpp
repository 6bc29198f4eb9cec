// A CSV or JSON file as the table import reads it, by its detected format and as each format.

#include "fuzz/fuzz_support.h"
#include "gamefiles/table_file.h"

using namespace gamefiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const QByteArray bytes = fuzz::input(data, size);
    tablefile::Table table;
    QString error;
    int line = 0;
    tablefile::read(bytes, &table, &error, &line);
    tablefile::readCsv(bytes, &table, &error, &line);
    tablefile::readJson(bytes, &table, &error, &line);
    return 0;
}
