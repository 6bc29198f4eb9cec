#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QImageReader>

#include "gamefiles/slot_list.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

namespace fuzz {

void start() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = nullptr;
    if (!app) {
        app = new QCoreApplication(argc, argv);
        // A crafted header of a few bytes may announce millions of pixels, which the import then decodes and
        // scales like any large photograph; a small limit keeps each input quick.
        QImageReader::setAllocationLimit(8);
    }
}

const Demo& demo() {
    static const Demo d = [] {
        Demo demoFiles;
        demoFiles.scenario = demo::scenarioFile();
        demoFiles.systemSave = demo::systemSaveFile();
        demoFiles.slot = demo::slotFile(1);
        QString error;
        demoFiles.names.fillCityNames(held("D_sce.t8", demoFiles.scenario), &error);
        demoFiles.names.fillOfficerNames(held("D_sce.t8", demoFiles.scenario),
                                         held("svd_sys.sav", demoFiles.systemSave), &error);
        QByteArray header, nameRecords;
        readSlotListing(held("svd_00.sav", demoFiles.slot), demoFiles.slot.size(), &header, &nameRecords,
                        &error);
        demoFiles.names.fillSlotColumn(1, nameRecords);
        for (int c = 0; c < kCityCount; ++c) demoFiles.cityNames[c] = demoFiles.names.CityNameTable[c];
        return demoFiles;
    }();
    return d;
}

}  // namespace fuzz
