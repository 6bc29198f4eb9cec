// The settings file as the start-up reads the game folder from it.

#include "fuzz/fuzz_support.h"
#include "gamefiles/settings_file.h"

using namespace gamefiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    settingsfile::folderOfSettings(fuzz::input(data, size));
    return 0;
}
