/** @file cAPP_Dialogs.cpp The installed dialogs, the alert's rules, the saved-game name check and the scripted dialogs. */
#include "cAPP_Dialogs.h"

#include <filesystem>
#include <system_error>

#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cSS_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
// Routes alerts through one installed dialogs object, and decides which saved-game paths are
// accepted and when the window may close. The pointer is not owned: whoever installs an object
// must clear or replace it before destroying it. The scripted form plays back queued answers and
// runs its names through the same path check.
cAPP_Dialogs* g_app_dialogs = nullptr;

std::filesystem::path AppDialogs_Normal(const std::filesystem::path& p) {
    std::error_code error;
    std::filesystem::path normal = std::filesystem::weakly_canonical(std::filesystem::absolute(p, error), error);
    if (error) normal = p.lexically_normal();
    // A folder written with its closing separator names the same folder.
    return normal.has_filename() ? normal : normal.parent_path();
}
}  // namespace

cAPP_Dialogs* APP_GetDialogs() { return g_app_dialogs; }

void APP_SetDialogs(cAPP_Dialogs* dialogs) { g_app_dialogs = dialogs; }

int32_t APP_Ask(const char* text, int32_t question) {
    if (text == nullptr || text[0] == '\0' || g_app_dialogs == nullptr) return 0;
    return g_app_dialogs->Ask(text, question) != 0 ? 1 : 0;
}

bool APP_Check_Save_Name(const std::string& path) {
    // The whole path is measured, not just its last part, and must be shorter than the buffer to
    // leave room for the closing zero.
    if (path.empty() || path.size() >= static_cast<size_t>(cKT_Core::NAME_SIZE)) {
        BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "KTPC", __LINE__);
        return false;
    }
    const std::filesystem::path chosen = AppDialogs_Normal(path);
    const std::filesystem::path folder = AppDialogs_Normal(BPC_System().GetPaths().GetSaveFolder().c_str());
    // The closing slash is looked for in the raw text, since AppDialogs_Normal drops it. With /s
    // as the save folder, /s/a.sav passes, while /s/sub/a.sav has the parent /s/sub and is
    // refused.
    if (path.back() == '/' || chosen.parent_path() != folder || std::filesystem::is_directory(chosen)) {
        BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "KTPC", __LINE__);
        return false;
    }
    return true;
}

bool APP_May_Close() {
    if (KT_Current_User() == nullptr || SS_System().Is_Busy() != 0) return true;
    // With no dialogs installed APP_Ask answers 0, so a game in progress then keeps the window
    // open.
    return APP_Ask(KT_Get_Core_String(APP_CLOSE_QUESTION_STRING), 1) != 0;
}

int32_t cAPP_ScriptedDialogs::Ask(const char* text, int32_t question) {
    shown.push_back({text != nullptr ? text : "", question});
    if (actions.empty()) return 0;
    const Action action = actions.front();
    actions.pop_front();
    // Without a question there is no OK button to press.
    return action == PRESS_OK && question != 0 ? 1 : 0;
}

bool cAPP_ScriptedDialogs::Choose(std::deque<std::string>& names, std::string* path) {
    if (names.empty()) return false;
    const std::string name = names.front();
    // Taken off before the check, so a refused name is not offered again.
    names.pop_front();
    if (name.empty() || !APP_Check_Save_Name(name)) return false;
    if (path != nullptr) *path = name;
    return true;
}

bool cAPP_ScriptedDialogs::Choose_Save_Name(std::string* path) { return Choose(save_names, path); }

bool cAPP_ScriptedDialogs::Choose_Open_Name(std::string* path) { return Choose(open_names, path); }
