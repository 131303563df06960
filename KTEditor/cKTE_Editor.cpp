/** @file cKTE_Editor.cpp The name editor's start-up in its fixed order, and its exit in reverse. */
#include "cKTE_Editor.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "KT_Name_Overlay.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"
#include "cBPC_System.h"
#include "cCMD_Parser.h"
#include "cDBSystem.h"
#include "cFS_Form.h"
#include "cFS_System.h"
#include "kt_core.h"

int32_t EnsureSingleInstance(cKTE_InstanceLock& lock, std::chrono::milliseconds wait, std::string* error) {
    const std::string lock_path = KTE_InstancePath(".lock");
    if (lock_path.empty()) {
        if (error) *error = "the user folder cannot be made";
        return 0;
    }
    switch (lock.Acquire(lock_path)) {
        case cKTE_InstanceLock::Result::ACQUIRED: return 1;
        case cKTE_InstanceLock::Result::FAILED:
            if (error) *error = lock.Error();
            return 0;
        case cKTE_InstanceLock::Result::HELD_ELSEWHERE: break;
    }
    // This editor ends whether or not the other answers.
    KTE_RequestRaise(KTE_InstancePath(".sock"), wait);
    return 0;
}

int32_t InitialiseEditorPlatform() {
    // The landed start-up already sets up the user folders before anything is logged.
    BPC_System().Initialise();
    return BPC_Error().GetCurrent();
}

std::string KTE_OverlayProblem(const uint8_t* data, size_t size) {
    cBPC_Reader file(data, size);
    const uint8_t* magic = file.Bytes("magic", 4);
    const float version = file.F32("version");
    const uint32_t count = file.U32("entry count");
    if (file.Failed()) return "the file is shorter than its header";
    if (std::memcmp(magic, "CDB", 4) != 0) return "the file is not a name overlay";
    if (!(version <= cDBSystem::VERSION)) return "the file was written by a newer version";
    if (!file.Holds("entry count", count, cDBEntryRecord::SIZE)) return "the file holds fewer entries than it counts";
    return "";
}

cKTE_Editor::cKTE_Editor(std::chrono::milliseconds save_pause) : worker(save_pause) {}

cKTE_Editor::~cKTE_Editor() { Exit(); }

void cKTE_Editor::ParseCommandLine(int argc, const char* const* argv) {
    cCMD_Parser parser(false);
    parser.ParseCommandLine(argc, argv);
    language = parser.language;
}

int32_t cKTE_Editor::SelectLocale() {
    // Texts are code-page bytes converted at the window's edge; a C locale other than "C" would change how numbers
    // are read and written, so only the language is applied.
    BPC_System().SetLanguage(language);
    return 1;
}

int32_t cKTE_Editor::GetMenuLanguage() const { return language >= 2 && language <= 5 ? language : 1; }

void cKTE_Editor::NoteFatal(const char* stage) {
    read_only = true;
    if (startup_message.empty())
        startup_message = std::string(stage) + ": " + BPC_Error().GetMessage().c_str() + " (" +
                          BPC_Error().GetFile().c_str() + ", line " + std::to_string(BPC_Error().GetLine()) + ")";
}

bool cKTE_Editor::StartPlatformAndCore() {
    InitialiseEditorPlatform();
    if (BPC_Error().IsFatal()) {
        std::fprintf(stderr, "KTEditor: start-up failed: %s (%s, line %d)\n", BPC_Error().GetMessage().c_str(),
                     BPC_Error().GetFile().c_str(), BPC_Error().GetLine());
        return false;
    }
    BPC_ProgressOutput = BPC_NullOutput;
    BPC_ErrorOutput = BPC_NullOutput;

    cBPC_CharMap::Free();
    // A missing map file raises nothing of its own, and names would be shown wrongly: taken as fatal too.
    const bool western = cBPC_CharMap::Load(1252);
    const bool cyrillic = cBPC_CharMap::Load(1251);
    if (!western || !cyrillic || BPC_Error().IsFatal()) {
        BPC_Printf("Problem loading the Default charactermap system!");
        BPC_Error().SetError(BPC_ERR_GENERIC, "KTEditor", __LINE__);
        NoteFatal("Character maps");
    }
    // The result is seen through the error system: a fatal one leaves the editor read-only.
    BuildEditorCore();
    if (BPC_Error().IsFatal()) NoteFatal("Game core");
    return true;
}

std::string cKTE_Editor::OverlayPath() const {
    return std::string(BPC_System().GetPaths().GetDbFolder().c_str()) + OVERLAY_FILE;
}

int32_t cKTE_Editor::BuildEditorCore() {
    cFS_System::Initialise();
    if (BPC_Error().IsFatal()) return BPC_Error().GetCurrent();
    // The editor never ticks: the core's own steps, none of the match engine's.
    cKT_Core* core = new cKT_Core(KT_Core_Default_Steps());
    KT_Program_Initialise_Part1(*core);
    if (BPC_Error().IsFatal()) {
        BPC_Printf("Cant RECREATE core after Load Fail");
        BPC_Error().SetError(BPC_ERR_GENERIC, "KTEditor", __LINE__);
        return BPC_Error().GetCurrent();
    }
    KT_Program_Activate_Countries(*core);
    core->Initialise_Part2(0);
    if (BPC_Error().IsFatal()) return BPC_Error().GetCurrent();
    LoadUserOverlay();
    return BPC_Error().GetCurrent();
}

void cKTE_Editor::LoadUserOverlay() {
    refused_message.clear();
    DB_System().SetApplyFunction(KT_Apply_Name_Overlay_Entry);
    const std::string path = OverlayPath();
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
        std::vector<uint8_t> bytes;
        std::string problem;
        if (!S_ISREG(info.st_mode))
            problem = "it is not a regular file";
        else if (!BPC_LoadFileBytes(path.c_str(), bytes))
            problem = "it cannot be read";
        else
            problem = KTE_OverlayProblem(bytes.data(), bytes.size());
        if (!problem.empty()) {
            // The next save would replace it with this run's renames only: keep what the user had.
            const std::string aside = path + REFUSED_SUFFIX;
            if (std::rename(path.c_str(), aside.c_str()) == 0)
                refused_message = path + " was not loaded (" + problem + "); it is kept as " + aside + ".";
            else
                refused_message = path + " was not loaded (" + problem + ") and could not be moved aside (" +
                                  std::strerror(errno) + ").";
            // Nothing of this run to write yet: the overlay is left empty and unchanged.
            DB_System().Clear();
            DB_System().SetApplyFunction(KT_Apply_Name_Overlay_Entry);
            return;
        }
    }
    DB_System().LoadOverlay(path.c_str(), true);
}

bool cKTE_Editor::StartSaveWorker(cKTE_SaveWorker::FailureHandler on_failure) {
    // Read-only after a fatal start-up error: nothing is edited, so nothing is saved.
    if (read_only) return false;
    return worker.Start(std::move(on_failure));
}

bool cKTE_Editor::Exit() {
    if (exited) return true;
    exited = true;
    // The worker finishes its pass before anything it reads is taken down.
    const bool written = worker.Stop();
    cFS_System::ClearFields();
    cFS_System::GetGlobalForm().Reset();
    delete KT_Game_Core;
    cKT_Core::Unload_MSA_Tables();
    DB_System().Clear();
    BPC_System().Shutdown();
    return written;
}

void KTE_RevertDatabase() {
    if (KT_Game_Core != nullptr) Revert_Name_Links();
    DB_System().RemoveAll();
}
