/** @file menu_harness_main.cpp Enters one built menu as a widget's scene starts and runs it in a window, by hand. */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MenuHarness.h"

namespace {
// Gives back the exit status for a bad command line, 2, so main can return it directly; a failed
// start or a current error gives 1.
int Usage() {
    std::fprintf(stderr, "usage: WorldBuilder_menu_harness MENU [FRAMES [DATA_FOLDER/]]\n"
                         "  MENU    a menu of World/ui/menus (title, text, charts)\n"
                         "  FRAMES  frames to run, 1-100000 (default 300)\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) return Usage();
    long frames = 300;
    if (argc >= 3) {
        char* end = nullptr;
        frames = std::strtol(argv[2], &end, 10);
        // No digits leave end at the start and "300x" leaves it on the x; an overflowing number
        // comes back as LONG_MAX and fails the range, which also keeps the later cast to int32_t
        // exact.
        if (end == argv[2] || *end != '\0' || frames < 1 || frames > 100000) return Usage();
    }
    std::string folder = argc >= 4 ? argv[3] : KT_DATA_FOLDER;
    // The empty test comes first because back() on an empty string is undefined.
    if (folder.empty() || folder.back() != '/') folder += '/';
    menu_harness::Harness harness;
    // Enter runs only once Start has succeeded.
    if (!harness.Start(folder, true) || !harness.Enter(argv[1])) {
        std::fprintf(stderr, "WorldBuilder_menu_harness: %s\n", harness.failed.c_str());
        return 1;
    }
    harness.Frames(static_cast<int32_t>(frames));
    std::printf("%s: %ld frames, UI time %.1f, %s\n", argv[1], frames, static_cast<double>(harness.UI().GetClock().GetTime()),
                BPC_Error().GetCurrent() == BPC_ERR_OK ? "no error" : "an error is current");
    return BPC_Error().GetCurrent() == BPC_ERR_OK ? 0 : 1;
}
