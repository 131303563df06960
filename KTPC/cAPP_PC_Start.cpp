/** @file cAPP_PC_Start.cpp The program's start: platform, preferences, quality and command line, window, the chain. */
#include "BPC_Debug.h"
#include "KT_Prefs.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Window.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_String.h"
#include "cBPC_System.h"
#include "cCMD_Parser.h"

namespace {
// The error's text and where it was raised go to the alert; the shut-down follows, the error stays logged.
int32_t AppStart_Fail(cAPP_Window& window) {
    // The message is built and shown before the shut-down. Both callers pass the returned 1 on as
    // their own result.
    cBPC_String text;
    text.Format("%s\n(%s, line %d)", BPC_Error().GetMessage().c_str(), BPC_Error().GetFile().c_str(),
                BPC_Error().GetLine());
    // A user folder refused at start-up is named, so that the player can see what to put right.
    if (const cBPC_String& refused = BPC_System().GetPaths().GetRefusedFolder(); !refused.IsEmpty()) {
        // The first text is an argument here, so the longer message is formatted in a second
        // string and then replaces it.
        cBPC_String named;
        named.Format("The folder %s is a link or not your own: the game writes nothing through it.\n%s",
                     BPC_EscapeControlBytes(refused.c_str()).c_str(), text.c_str());
        text = named;
    }
    window.Alert(text.c_str());
    cAPP_PC_Main::Shutdown();
    return 1;
}
}  // namespace

int32_t APP_Quality_And_Command_Line(int32_t desktop_width, int argc, const char* const* argv) {
    KT_Prefs& prefs = KT_Preferences();
    // The width outranks the stored choice: a 1024-wide desktop gets 0 whatever was loaded, while
    // 1280 keeps a loaded quality or takes 1.
    if (desktop_width < 1280)
        prefs.stored_quality = 0;
    else if (prefs.loaded == 0)
        prefs.stored_quality = 1;
    cCMD_Parser command_line;
    command_line.ParseCommandLine(argc, argv);
    // Set after the parse, so that a quality word on the command line reaches the running quality
    // too.
    BPC_System().SetQuality(prefs.stored_quality);
    return command_line.platform;
}

bool APP_View_Size(int32_t quality, int32_t* width, int32_t* height) {
    if (quality == 0) {
        *width = 720;
        *height = 576;
        return true;
    }
    if (quality == 1) {
        *width = 1280;
        *height = 720;
        return true;
    }
    // Width and height stay unwritten here, so the caller must test the result before using them.
    return false;
}

int32_t APP_Start(cAPP_Window& window, int argc, const char* const* argv, cAPP_FrontEnd* front_end) {
    BPC_System().Initialise();
    if (BPC_ISFATAL()) return AppStart_Fail(window);
    // Loaded before the quality is chosen, which depends on whether preferences were loaded.
    KT_Preferences().Load();
    int32_t screen_width = 0, screen_height = 0;
    window.GetScreenSize(&screen_width, &screen_height);
    const int32_t platform = APP_Quality_And_Command_Line(screen_width, argc, argv);

    cAPP_PC_Main* app = cAPP_PC_Main::Get();
    // A null argument leaves a front end set earlier in place.
    if (front_end != nullptr) app->front_end = front_end;
    if (!window.Create(&app->view)) {
        // Raised here so that the alert has an error to show.
        BPC_Error().SetError(BPC_ERR_GENERIC, "KTPC", __LINE__);
        return AppStart_Fail(window);
    }
    int32_t width = 0, height = 0;
    // The size is taken before the chain runs, because the UI starts at it.
    window.GetClientSize(&width, &height);
    app->display_width = static_cast<float>(width);
    app->display_height = static_cast<float>(height);
    app->Initialise(platform);
    if (BPC_ISFATAL()) return AppStart_Fail(window);
    // The quality is read back from the system, and the window is resized only once the chain has
    // succeeded.
    if (APP_View_Size(BPC_System().GetQuality(), &width, &height)) window.SetClientSize(width, height);
    return 0;
}

int32_t APP_Frame(cAPP_Window& window) {
    // Only a negative result is a failure; it becomes 1 for the caller.
    return cAPP_PC_Main::Get()->Frame() < 0 ? AppStart_Fail(window) : 0;
}
