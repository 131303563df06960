/** @file KTPC_Main.cpp Entry point of the game: the program-wide objects, then the application's start-up and exit.
 * Until the game window exists the program runs the start-up that needs no window (platform, preferences,
 * character maps, filters, core, Lua) and exits. */
#include <cstdint>
#include <cstdio>

#include "BPC_Debug.h"
#include "KTPC_Globals.h"
#include "NDS_Primers.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Window.h"
#include "cBPC_Error.h"

namespace {
// No window: the desktop is taken as wide as the medium view, nothing is shown, alerts go to the error stream.
class cKTPC_NoWindow : public cAPP_Window {
public:
    void GetScreenSize(int32_t* width, int32_t* height) const override {
        *width = 1280;
        *height = 720;
    }
    bool Create(cZE_DisplaySettings*) override { return true; }
    void GetClientSize(int32_t* width, int32_t* height) const override { GetScreenSize(width, height); }
    void SetClientSize(int32_t, int32_t) override {}
    void Alert(const char* text) override { std::fprintf(stderr, "%s\n", text); }
};

// The chain without the engine, the resources and the UI, which need the window.
class cKTPC_Headless : public cAPP_PC_Main {
public:
    int32_t Init_Engine() override { return BPC_Error().GetCurrent(); }
    int32_t Init_UI() override { return BPC_Error().GetCurrent(); }
    void Exit_Engine() override {}
};
}  // namespace

int main(int argc, char** argv) {
    // Before anything else, so that they outlive everything built later and go in reverse order at exit.
    KTPC_Build_Globals();
    // The primer groups take their registration steps before any UI system registers the primers.
    NDS_InstallPrimers();
    new cKTPC_Headless();
    cKTPC_NoWindow window;
    if (APP_Start(window, argc, argv) != 0) return 1;
    std::fputs("OK.\n", stdout);
    return cAPP_PC_Main::Shutdown() == BPC_ERR_OK || !BPC_Error().IsFatal() ? 0 : 1;
}
