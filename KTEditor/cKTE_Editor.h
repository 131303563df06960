/** @file cKTE_Editor.h The name editor's start-up and exit without its windows: command line, locale, single
 * instance, platform, character maps, the core with the user's overlay, the save worker. */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "cKTE_Instance.h"
#include "cKTE_SaveWorker.h"

// 1 when this is the only editor of the user. Otherwise the running one is asked, waiting at most `wait`, to raise
// its window, and 0 is returned whether it answered or not; 0 too when the lock cannot be taken (with `error` set).
int32_t EnsureSingleInstance(cKTE_InstanceLock& lock, std::chrono::milliseconds wait, std::string* error);

// The platform's start-up; the current error index (the platform counts as started only when it is not fatal).
int32_t InitialiseEditorPlatform();

class cKTE_Editor {
public:
    static constexpr const char* OVERLAY_FILE = "ktdb.db";
    static constexpr const char* REFUSED_SUFFIX = ".refused";

    explicit cKTE_Editor(std::chrono::milliseconds save_pause = std::chrono::milliseconds(1000));
    ~cKTE_Editor();
    cKTE_Editor(const cKTE_Editor&) = delete;
    cKTE_Editor& operator=(const cKTE_Editor&) = delete;

    // The editor's copy of the command line (no "nosound"); only the language is kept.
    void ParseCommandLine(int argc, const char* const* argv);
    // Keeps the language for the platform and the menus; the C runtime's locale stays "C". Always 1.
    int32_t SelectLocale();
    // Platform, quiet text hooks, character maps and core; false when the platform failed (the editor ends).
    // Later failures leave the editor read-only with StartupMessage() to show.
    bool StartPlatformAndCore();
    // Builds the core and loads the user's overlay; the current error index.
    int32_t BuildEditorCore();
    // The user's ktdb.db: loaded through the overlay, or kept aside when it would be refused.
    void LoadUserOverlay();
    bool StartSaveWorker(cKTE_SaveWorker::FailureHandler on_failure);
    // The exit after the window has closed; false when the last save pass could not write the renames.
    bool Exit();

    int32_t GetLanguage() const { return language; }
    // The language of the menus: English, French, German, Italian or Spanish (Russian has English menus).
    int32_t GetMenuLanguage() const;
    bool IsReadOnly() const { return read_only; }
    const std::string& StartupMessage() const { return startup_message; }
    // Set when the user's overlay was refused and kept aside.
    const std::string& RefusedMessage() const { return refused_message; }
    std::string OverlayPath() const;
    cKTE_SaveWorker& Worker() { return worker; }

private:
    void NoteFatal(const char* stage);

    int32_t language = 1;
    bool read_only = false;
    bool exited = false;
    std::string startup_message;
    std::string refused_message;
    cKTE_SaveWorker worker;
};

// Why an overlay image would load nothing or be refused ("" when it is sound): too short, another magic, a newer
// version, or fewer entries than it counts.
std::string KTE_OverlayProblem(const uint8_t* data, size_t size);

// Throws every rename away: the core's names unlinked from the overlay (when there is a core) and the overlay
// emptied and marked, so the next save writes it without entries.
void KTE_RevertDatabase();
