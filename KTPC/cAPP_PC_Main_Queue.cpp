/** @file cAPP_PC_Main_Queue.cpp The save/load queue: one request a frame through the dialogs, the serialiser and the
 * core; the shell's own requests; the screens' seams into it. */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "BPC_Debug.h"
#include "FR_Questions.h"
#include "FR_Screen_Tactics.h"
#include "NDS_Save_Slot_Primers.h"
#include "cAPP_Dialogs.h"
#include "cAPP_FrontEnd.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_System.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
cAPP_PC_Main_Queue* g_appqueue_current = nullptr;

constexpr int32_t APPQUEUE_OVERWRITE_STRING = 516;
constexpr int32_t APPQUEUE_WRONG_LOCALE_STRING = 551;

class cAPPQueue_CoreFiles : public cAPP_Game_Files {
public:
    ~cAPPQueue_CoreFiles() override { Drop_Kept(); }
    int32_t Save(const char* path) override {
        const int32_t result = Write(path);
        // The slot screens show what a slot holds from its information file.
        if (result == BPC_ERR_OK && !NDS_Note_Saved_Slot(path))
            BPC_WarningPrintf("The save slot information beside %s could not be written", path);
        return result;
    }
    bool Load(const char* path) override {
        if (KT_Game_Core == nullptr) return false;
        cBPC_File file;
        if (file.Open(path, BPC_FILE_READ_BINARY) == nullptr) return false;
        std::vector<uint8_t> data(cKT_Core::LOAD_LIMIT);
        if (KT_Game_Core->Request_Load(path, &file, data.data(), nullptr) == 0) return false;
        // The load runs inside this tick, while the file and the buffer still exist.
        KT_Game_Core->Tick(0);
        return true;
    }
    bool Keep_Running() override {
        Drop_Kept();
        if (KT_Game_Core == nullptr || KT_Game_Core->initialised == 0 || BPC_ISFATAL()) return false;
        // A game that runs, with or without the user's club (sacked, resigned), or is being started (the club choice
        // lists the clubs read): at the title, whose core holds no clubs yet, a refused load leaves a new core.
        if (KT_Current_User() == nullptr && KT_Game_Core->clubs.GetCount() == 0) return false;
        // A folder of its own: nobody else's file is read back as the game.
        std::error_code error;
        std::string folder = (std::filesystem::temp_directory_path(error) / "ktpc-running-XXXXXX").string();
        if (error || mkdtemp(folder.data()) == nullptr) return false;
        kept_folder = folder;
        const std::string kept = Kept_Path();
        if (Write(kept.c_str()) != BPC_ERR_OK || BPC_ISFATAL() || !std::filesystem::exists(kept, error)) {
            if (BPC_ISFATAL()) BPC_Error().Recover();
            Drop_Kept();
            return false;
        }
        return true;
    }
    bool Restore_Running() override {
        if (kept_folder.empty() || KT_Game_Core == nullptr || BPC_ISFATAL()) return false;
        // The refused load marked the core unusable; the kept game is read over it whole.
        KT_Game_Core->initialised = 1;
        const bool restored = Load(Kept_Path().c_str()) && !BPC_ISFATAL() && KT_Game_Core->initialised != 0;
        Drop_Kept();
        return restored;
    }
    void Drop_Kept() override {
        if (kept_folder.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(kept_folder, error);
        kept_folder.clear();
    }

private:
    int32_t Write(const char* path) {
        // One work buffer for every save, made at the first: a save writes the bytes it uses before reading
        // them, and a new 20 MB block cleared for each save cost more than the save itself.
        if (save_buffer.empty()) save_buffer.resize(cKT_Core::LOAD_LIMIT);
        cBPC_File file;
        return SS_System().Save(&file, path, save_buffer.data(), static_cast<int32_t>(save_buffer.size()));
    }
    std::string Kept_Path() const { return kept_folder + "/running.sav"; }

    std::vector<uint8_t> save_buffer;
    std::string kept_folder;
};

// The last framed print while it watches: the loader's sections print why they refuse a block.
class cAPPQueue_PrintWatch {
public:
    cAPPQueue_PrintWatch() : previous(BPC_DebugOutput) {
        watching = this;
        BPC_DebugOutput = Hook;
    }
    ~cAPPQueue_PrintWatch() {
        BPC_DebugOutput = previous;
        watching = nullptr;
    }
    cAPPQueue_PrintWatch(const cAPPQueue_PrintWatch&) = delete;
    cAPPQueue_PrintWatch& operator=(const cAPPQueue_PrintWatch&) = delete;
    std::string last;

private:
    static void Hook(const char* text) {
        cAPPQueue_PrintWatch* watch = watching;
        if (watch == nullptr) return;
        if (watch->previous != nullptr) watch->previous(text);
        if (text == nullptr) return;
        std::string line = text;
        if (!line.empty() && line.find_first_not_of('-') == std::string::npos) {
            watch->framed = !watch->framed;
            return;
        }
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (watch->framed && !line.empty()) watch->last = line;
    }
    static inline cAPPQueue_PrintWatch* watching = nullptr;
    BPC_OutputFunction previous;
    bool framed = false;
};

// What the alert says of a refused load: the file, the block being read and why. Worded when shown, by the table
// of the game then running (the refused file's own may have been read in part).
constexpr int32_t APPQUEUE_REFUSED_LOAD_STRING = 483;
struct AppQueue_Refused {
    std::string file, block, why;
};
std::optional<AppQueue_Refused> g_appqueue_refusal;

AppQueue_Refused AppQueue_Refusal(const std::string& path, const std::string& printed) {
    AppQueue_Refused refused{std::filesystem::path(path).filename().string(), SS_System().Refused_Block(),
                             SS_System().Refusal()};
    if (refused.why.empty()) refused.why = printed;
    if (refused.why.empty()) refused.why = BPC_Error().GetMessage().c_str();
    return refused;
}

std::string AppQueue_Refusal_Text(const AppQueue_Refused& refused) {
    // A block not reached (an empty or foreign file) is named by the table's "no text".
    const std::string block = refused.block.empty() ? KT_Get_Core_String(0) : refused.block;
    const char* text = KT_Get_Core_String(APPQUEUE_REFUSED_LOAD_STRING);
    // A game loaded from an older save runs on its own table, which may not word it.
    if (std::strstr(text, "%s") == nullptr) return refused.file + ": " + block + ", " + refused.why;
    return KT_Fill_Text(text, {refused.file, block, refused.why});
}

// The error's message in the alert, and the error cleared: the game goes on, so the error system records again (a
// damaged save read next must be refused, not half-loaded).
void AppQueue_Show_And_Clear() {
    std::string message = BPC_Error().GetMessage().c_str();
    if (g_appqueue_refusal) message = AppQueue_Refusal_Text(*g_appqueue_refusal);
    g_appqueue_refusal.reset();
    BPC_Error().Recover();
    APP_Ask(message.empty() ? "The saved game could not be written or read." : message.c_str(), 0);
}

bool AppQueue_Ui_Ready() {
    const cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
    return app != nullptr && app->ui != nullptr && app->ui->IsReady();
}

bool AppQueue_Push(FR_SaveLoad_Request* request) {
    return g_appqueue_current != nullptr && g_appqueue_current->Push(request);
}

void AppQueue_Rebuild_From_Screen() {
    if (cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent()) app->Rebuild_Core(true);
}

void AppQueue_Push_Shell(FR_SaveLoad_Request cAPP_PC_Main_Queue::*record, int32_t kind) {
    cAPP_PC_Main_Queue* queue = cAPP_PC_Main_Queue::Get();
    if (queue == nullptr || queue->Is_Queued(&(queue->*record))) return;
    queue->*record = FR_SaveLoad_Request();
    (queue->*record).kind = kind;
    queue->Push(&(queue->*record));
}
}  // namespace

cAPP_Game_Files& APP_Core_Game_Files() {
    static cAPPQueue_CoreFiles files;
    return files;
}

cAPP_PC_Main_Queue::cAPP_PC_Main_Queue() {
    g_appqueue_current = this;
    FR_SaveLoad_Push = AppQueue_Push;
    FR_SaveLoad_Rebuild_Core = AppQueue_Rebuild_From_Screen;
    // The tactics screen keeps the match screen's words.
    FR_Tactics_Pending = &Match_Screen_State.tactics_pending;
    FR_Open_Actions_Request = &Match_Screen_State.open_actions_request;
}

cAPP_PC_Main_Queue::~cAPP_PC_Main_Queue() {
    Clear();
    if (g_appqueue_current != this) return;
    g_appqueue_current = nullptr;
    FR_SaveLoad_Push = nullptr;
    FR_SaveLoad_Rebuild_Core = nullptr;
    FR_Tactics_Pending = nullptr;
    FR_Open_Actions_Request = nullptr;
}

cAPP_PC_Main_Queue* cAPP_PC_Main_Queue::Get() { return g_appqueue_current; }

void cAPP_PC_Main_Queue::Clear() { requests.clear(); }

bool cAPP_PC_Main_Queue::Is_Queued(const FR_SaveLoad_Request* request) const {
    return std::find(requests.begin(), requests.end(), request) != requests.end();
}

bool cAPP_PC_Main_Queue::Push(FR_SaveLoad_Request* request) {
    if (request == nullptr || Is_Queued(request)) return false;
    requests.push_back(request);
    return true;
}

void cAPP_PC_Main_Queue::Remove_Head() { requests.erase(requests.begin()); }

int32_t cAPP_PC_Main_Queue::Step() {
    ++steps;
    cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
    // A screen's rebuild after a failed load: the flow leaves the old game's menus before its next step.
    if (app != nullptr && app->title_pending != 0) {
        app->title_pending = 0;
        if (app->front_end != nullptr) app->front_end->Return_To_Title();
    }
    if (paused != 0 || requests.empty() || requests.front() == nullptr) return 0;
    FR_SaveLoad_Request* request = requests.front();
    if (request->done != 0 || request->cancelled != 0 || request->dropped != 0) {
        request->reserved = 0;
        request->kind = FR_SaveLoad_Request::NONE;
        Remove_Head();
        return 0;
    }
    // A load replaces the game under the menus: it waits for them rather than count as done without running.
    if (request->kind == FR_SaveLoad_Request::LOAD && !AppQueue_Ui_Ready()) return 0;
    const int32_t kind = request->kind;
    const int32_t result = Run_Request();
    // A damaged save read after an earlier fatal error: the locked error system did not record it.
    const bool unread = kind == FR_SaveLoad_Request::LOAD && result == BPC_ERR_SS_CORRUPT_LOAD;
    // Likewise a save not written in full: never done.
    const bool unwritten = kind == FR_SaveLoad_Request::SAVE && result == BPC_ERR_SS_CORRUPT_SAVE;
    if (BPC_ISFATAL() || unread || unwritten) {
        BPC_Printf("Problem in the SaveLoad");
        // Running it again could only fail again: the request goes, and the game with it only after a load.
        request->cancelled = 1;
        request->dropped = 1;
        request->reserved = 0;
        request->kind = FR_SaveLoad_Request::NONE;
        Remove_Head();
        AppQueue_Show_And_Clear();
        // No screen watches the shell's own load: the queue gives it the clean core the load screen would.
        if (kind == FR_SaveLoad_Request::LOAD && request == &shell_load && app != nullptr) app->Rebuild_Core(false);
        return -1;
    }
    request->reserved = 0;
    request->done = 1;
    request->kind = FR_SaveLoad_Request::NONE;
    Remove_Head();
    return 0;
}

int32_t cAPP_PC_Main_Queue::Run_Request() {
    if (requests.empty() || requests.front() == nullptr) return BPC_Error().GetCurrent();
    FR_SaveLoad_Request* request = requests.front();
    cAPP_Dialogs* dialogs = APP_GetDialogs();
    cAPP_Game_Files& work = files != nullptr ? *files : APP_Core_Game_Files();
    std::string path;
    if (request->kind == FR_SaveLoad_Request::SAVE) {
        if (dialogs == nullptr || !dialogs->Choose_Save_Name(&path)) {
            // A name the dialog refused is said, and nothing was written.
            if (BPC_ISFATAL()) AppQueue_Show_And_Clear();
            return BPC_Error().GetCurrent();
        }
        FR_Set_Save_Name(path.c_str());
        std::error_code error;
        if (std::filesystem::exists(path, error) && APP_Ask(KT_Get_Core_String(APPQUEUE_OVERWRITE_STRING), 1) == 0)
            return BPC_Error().GetCurrent();
        return work.Save(path.c_str());
    }
    if (request->kind != FR_SaveLoad_Request::LOAD) return BPC_Error().GetCurrent();
    if (dialogs == nullptr || !dialogs->Choose_Open_Name(&path)) {
        request->cancelled = 1;
        if (BPC_ISFATAL()) AppQueue_Show_And_Clear();
        return BPC_Error().GetCurrent();
    }
    FR_Set_Save_Name(path.c_str());
    // The running game is put aside first: a save refused part-way through leaves it as it was.
    const bool kept = work.Keep_Running();
    bool read = false;
    std::string printed;
    {
        cAPPQueue_PrintWatch watch;
        read = work.Load(path.c_str());
        printed = watch.last;
    }
    // The core keeps no game read in part, whether or not the error system could still say why.
    const bool refused = BPC_ISFATAL() || (read && KT_Game_Core != nullptr && KT_Game_Core->initialised == 0);
    if (!refused) work.Drop_Kept();
    // Nothing read is no load: the screen ends as for a cancelled one, not as for a loaded game.
    if (!read && !refused) {
        request->cancelled = 1;
        return BPC_Error().GetCurrent();
    }
    if (refused) {
        g_appqueue_refusal = AppQueue_Refusal(path, printed);
        BPC_Printf("Load refused: %s, block %s: %s", g_appqueue_refusal->file.c_str(), g_appqueue_refusal->block.c_str(),
                   g_appqueue_refusal->why.c_str());
        BPC_Error().Recover();
        // Nothing was read, or the kept game is back whole: the user is told and plays on where he was.
        if (!read || (kept && work.Restore_Running())) {
            work.Drop_Kept();
            request->cancelled = 1;
            AppQueue_Show_And_Clear();
            return BPC_Error().GetCurrent();
        }
        work.Drop_Kept();
        if (!BPC_ISFATAL()) BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "cAPP_PC_Main_Queue", __LINE__);
        return BPC_ERR_SS_CORRUPT_LOAD;
    }
    if (BPC_Error().GetCurrent() == BPC_ERR_WRONG_LOCALE) {
        request->cancelled = 1;
        APP_Ask(KT_Get_Core_String(APPQUEUE_WRONG_LOCALE_STRING), 0);
        BPC_Error().ClearError();
    }
    return BPC_Error().GetCurrent();
}

void cAPP_PC_Main::Shell_Save() { AppQueue_Push_Shell(&cAPP_PC_Main_Queue::shell_save, FR_SaveLoad_Request::SAVE); }

void cAPP_PC_Main::Shell_Load() { AppQueue_Push_Shell(&cAPP_PC_Main_Queue::shell_load, FR_SaveLoad_Request::LOAD); }

int32_t cAPP_PC_Main::Rebuild_Core(bool at_next_step) {
    // The game the failed load left behind goes whole; the match engine stays for the new core.
    delete KT_Game_Core;
    KT_Game_Core = nullptr;
    Init_Core();
    // The refused game's script state goes with it.
    if (!BPC_ISFATAL()) Restart_Scripts();
    if (at_next_step) {
        title_pending = 1;
    } else if (front_end != nullptr) {
        front_end->Return_To_Title();
    }
    return BPC_Error().GetCurrent();
}
