/** @file cBPC_Paths.h Path tokens from paths.txt and the per-user folders KT2012, save, logs and db. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cBPC_String.h"

struct cBPC_PathEntry {
    cBPC_String subclass;  // "<DATA>"
    int32_t hash = 0;
    cBPC_String full_path;
    cBPC_String relative_path;  // as written in paths.txt
};

struct cBPC_PathSection {
    cBPC_String name;  // "[DATA]", as written
    int32_t hash = 0;
    std::vector<cBPC_PathEntry> entries;
};

class cBPC_Paths {
public:
    static constexpr int32_t MAX_SECTIONS = 512;
    static constexpr int32_t LINE_LIMIT = 2047;

    cBPC_Paths() = default;
    ~cBPC_Paths() { Clear(); }
    cBPC_Paths(const cBPC_Paths&) = delete;
    cBPC_Paths& operator=(const cBPC_Paths&) = delete;

    // Working folder, user folders, then the tokens of `file_name`; returns the current error code.
    int32_t Initialise(const char* file_name);
    int32_t Load(const char* file_name);
    int32_t AddPath(const char* token, const char* subclass, const char* relative);
    const cBPC_PathSection* FindSection(const char* token) const;
    // The text belongs to the path system; "PATHSYSTEMNOTINITIALISED" before Initialise.
    const char* GetPath(const char* subclass, const char* token) const;
    // Copies the [MENU] <MENU> path into `buffer` of `size` bytes; false when absent or too long.
    bool GetMenuPath(char* buffer, size_t size) const;
    const char* GetAssetsFolder() const;
    // The path of the current language: "[ENGLISH]" "<ENGLISH>" and so on.
    const char* GetLanguagePath() const;
    void Clear();

    bool IsInitialised() const { return initialised != 0; }
    const cBPC_String& GetRoot() const { return root; }
    // The working folder that relative paths are joined to (set by Initialise).
    void SetRoot(const char* folder) { root.Set(folder); }
    const cBPC_String& GetUserFolder() const { return user_folder; }
    const cBPC_String& GetSaveFolder() const { return save_folder; }
    const cBPC_String& GetLogsFolder() const { return logs_folder; }
    const cBPC_String& GetDbFolder() const { return db_folder; }
    // The user folder (KT2012, save, logs or db) that Initialise refused: a link, not a folder, or a folder of
    // another user. Nothing is written through it: the four folders are then empty and Initialise fails.
    const cBPC_String& GetRefusedFolder() const { return refused_folder; }

private:
    void CreateUserFolders();

    std::vector<cBPC_PathSection> sections;
    cBPC_String root;
    cBPC_String user_folder;
    cBPC_String save_folder;
    cBPC_String logs_folder;
    cBPC_String db_folder;
    cBPC_String refused_folder;
    int32_t initialised = 0;
};

// The per-user application data folder: $XDG_DATA_HOME, else ~/.local/share (no trailing separator).
cBPC_String BPC_GetUserDataFolder();

// The platform's path system (inside the platform's global state).
cBPC_Paths& BPC_Paths();
