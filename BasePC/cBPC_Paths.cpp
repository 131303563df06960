/** @file cBPC_Paths.cpp Path tokens read from paths.txt and the per-user folders. */
#include "cBPC_Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "BPC_Debug.h"
#include "BPC_Identifiers.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Logger.h"
#include "cBPC_System.h"

namespace {
// Sets up the per-user folders and turns lines of a text file into a lookup from a token and
// subclass to a path. Initialise clears the old state, takes the working folder as root, creates
// the user folders and then has Load parse the file, which passes its entries to AddPath. GetPath
// and the functions built on it search those sections afterwards. An error at one of these stages
// leaves `initialised` at 0, and GetPath then answers with the marker text below instead of a
// path.
constexpr const char* kNotInitialised = "PATHSYSTEMNOTINITIALISED";

// One separator kind, no doubled separators: "a//b\\c" becomes "a/b/c".
std::string NormaliseFolder(std::string text) {
    std::string out;
    for (char c : text) {
        // Converted before the doubling test, so a mixed pair such as "/\" also shrinks to one
        // slash.
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

// Creates the folder if it is missing; true when it is then a folder of this user's, not a link to one (a link
// would have every save and log written wherever it points).
bool MakeOwnFolder(const std::string& path) {
    std::error_code ignored;  // a failure shows in the check below
    std::filesystem::create_directory(path, ignored);
    struct stat info {};
    // lstat describes a link itself, where stat would follow it and report the folder it points
    // to.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

bool IsLineStart(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminator of its string, so a zero byte has to be refused
    // separately.
    return std::strchr("./:<>[\\]", c) != nullptr && c != '\0';
}

// Returns a view into the caller's text, not a copy; text of nothing but blanks gives an empty
// view.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = "\t\n\r ";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

// Changes a to z and leaves other bytes alone, so the result does not depend on the locale. Null
// gives an empty string.
std::string Upper(const char* text) {
    std::string s(text ? text : "");
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

cBPC_String BPC_GetUserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (xdg && xdg[0] == '/') return cBPC_String(NormaliseFolder(xdg).c_str());
    std::string home;
    // A HOME that is set but empty counts as missing, and the password database is asked instead.
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return cBPC_String(NormaliseFolder(home + "/.local/share").c_str());
}

void cBPC_Paths::CreateUserFolders() {
    std::string base = BPC_GetUserDataFolder().c_str();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::error_code ignored;
    // Makes missing parents too. A failure needs no test here: MakeOwnFolder creates a single
    // level, so it then fails for the user folder.
    std::filesystem::create_directories(base, ignored);
    const std::string user = NormaliseFolder(base + "/KT2012");
    // The user folder comes first because the other three are created inside it, and it is checked
    // before anything is made there.
    const std::string folders[] = {user, NormaliseFolder(user + "/save"), NormaliseFolder(user + "/logs"),
                                   NormaliseFolder(user + "/db")};
    for (const std::string& folder : folders) {
        if (MakeOwnFolder(folder)) continue;
        refused_folder.Set(folder.c_str());
        BPC_ErrorPrintf("User folder %s is a link, not a folder or not the user's own: nothing is written there",
                        BPC_EscapeControlBytes(folder.c_str()).c_str());
        // Leaves before the four folder strings are set. Initialise sees the refused folder and
        // stops before it loads the file.
        return;
    }
    // The stored folders end in a slash, so a file name can be appended directly.
    user_folder.Set((folders[0] + "/").c_str());
    save_folder.Set((folders[1] + "/").c_str());
    logs_folder.Set((folders[2] + "/").c_str());
    db_folder.Set((folders[3] + "/").c_str());
}

int32_t cBPC_Paths::Initialise(const char* file_name) {
    Clear();
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    root.Set(ec ? "" : cwd.string().c_str());
    root.ToForwardSlashes();
    CreateUserFolders();
    if (!refused_folder.IsEmpty()) return BPC_SETERROR(BPC_ERR_FILE);
    // AddPath refuses sections beyond this number, so the vector does not reallocate and section
    // pointers from FindSection stay valid until Clear.
    sections.reserve(MAX_SECTIONS);
    if (!BPC_ISFATAL()) Load(file_name);
    initialised = BPC_Error().GetCurrent() == BPC_ERR_OK ? 1 : 0;
    return BPC_Error().GetCurrent();
}

int32_t cBPC_Paths::Load(const char* file_name) {
    if (file_name == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    cBPC_File file;
    if (file.Open(file_name, BPC_FILE_READ_TEXT) == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    const char* data = file.ReadAll();
    if (data == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    const std::string_view text(data, static_cast<size_t>(file.GetSize()));

    size_t at = 0;
    // Characters that cannot start a line, line breaks among them, are skipped one by one. A
    // leading '#' is therefore passed over and does not hide the rest of its line.
    while (at < text.size()) {
        while (at < text.size() && !IsLineStart(text[at])) ++at;
        // Without a further line break the search gives npos, which the minimum turns into the end
        // of the text, so a last line without a break is still read.
        const size_t end = std::min(text.find_first_of("\n\r", at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() > static_cast<size_t>(LINE_LIMIT)) {
            // A cut path would point somewhere else: the line is dropped whole.
            BPC_WarningPrintf("cBPC_Paths::Load --> Line longer than %d characters ignored", LINE_LIMIT);
            continue;
        }
        line = Trim(line);
        if (line.empty()) continue;

        std::string_view token;
        size_t rest = std::string_view::npos;
        // Token and subclass keep their brackets: "[DATA] <DATA> data/files" gives "[DATA]",
        // "<DATA>" and the path "data/files".
        if (const size_t open = line.find('['); open != std::string_view::npos) {
            if (const size_t close = line.find(']', open); close != std::string_view::npos) {
                token = line.substr(open, close - open + 1);
                rest = close + 1;
            }
        }
        std::string_view subclass;
        if (const size_t open = line.find('<'); open != std::string_view::npos) {
            const size_t close = line.find('>', open);
            if (close == std::string_view::npos) continue;
            subclass = line.substr(open, close - open + 1);
            rest = close + 1;
        }
        // With both found, `rest` is a real position just after the '>'. Left at npos it would
        // make substr throw.
        if (token.empty() || subclass.empty()) continue;
        const std::string path(Trim(line.substr(rest)));
        // Views are not zero-terminated, so the parts are copied into strings before they are
        // passed as C text.
        AddPath(std::string(token).c_str(), std::string(subclass).c_str(), path.c_str());
    }
    root.Append("/");
    root.ToForwardSlashes();
    return BPC_Error().GetCurrent();
}

// Returns 1 whether the entry was added, was a duplicate or found no room, so the result does not
// tell these apart.
int32_t cBPC_Paths::AddPath(const char* token, const char* subclass, const char* relative) {
    const char* rel = relative ? relative : "";
    cBPC_PathSection* section = const_cast<cBPC_PathSection*>(FindSection(token));
    if (section == nullptr) {
        if (static_cast<int32_t>(sections.size()) >= MAX_SECTIONS) {
            BPC_WarningPrintf("cBPC_Paths::AddPath --> No room for section %s", token ? token : "");
            return 1;
        }
        section = &sections.emplace_back();
        section->name.Set(token);
        section->hash = cBPC_String::Hash(token);
    }
    const int32_t hash = cBPC_String::Hash(subclass);
    for (const cBPC_PathEntry& e : section->entries)
        if (e.hash == hash && e.subclass == subclass) return 1;  // the first definition wins

    cBPC_PathEntry& entry = section->entries.emplace_back();
    entry.subclass.Set(subclass);
    entry.hash = hash;
    entry.relative_path.Set(rel);
    // A path with a colon, as in "c:/data", is kept as written, and so is every path while the
    // root starts with a dot.
    if (std::strchr(rel, ':') != nullptr || root.GetAt(0) == '.') {
        entry.full_path.Set(rel);
    } else {
        entry.full_path = root.Concat(rel);
    }
    return 1;
}

const cBPC_PathSection* cBPC_Paths::FindSection(const char* token) const {
    // The wanted token is upper-cased, so callers may use either case. The hash is a quick first
    // test and the name comparison settles collisions.
    const std::string wanted = Upper(token);
    const int32_t hash = cBPC_String::Hash(wanted.c_str());
    for (const cBPC_PathSection& s : sections)
        if (s.hash == hash && s.name == wanted.c_str()) return &s;
    return nullptr;
}

const char* cBPC_Paths::GetPath(const char* subclass, const char* token) const {
    // This is text, not null, so a caller that tests for null alone would take it for a path. An
    // unknown section gives null with an error message, an unknown subclass gives null silently.
    if (!initialised) return kNotInitialised;
    const cBPC_PathSection* section = FindSection(token);
    if (section == nullptr) {
        BPC_ErrorPrintf("cBPC_Paths::GetPath --> Cannot Find path with tokens TOKEN %s SUBCLASS %s", token ? token : "",
                        subclass ? subclass : "");
        return nullptr;
    }
    if (subclass == nullptr) return nullptr;
    const int32_t hash = cBPC_String::Hash(subclass);
    for (const cBPC_PathEntry& e : section->entries)
        if (e.hash == hash && e.subclass == subclass) return e.full_path.c_str();
    return nullptr;
}

bool cBPC_Paths::GetMenuPath(char* buffer, size_t size) const {
    // Tested here because GetPath would return its marker text, which would then be copied out as
    // a path.
    if (!initialised) {
        BPC_WarningPrintf("cBPC_Paths::GetPath --> Trying to get a path without the Path System being initialised!!");
        return false;
    }
    if (buffer == nullptr || size == 0) return false;
    buffer[0] = '\0';
    const char* path = GetPath("<MENU>", "[MENU]");
    // Equal length is refused too, as the terminator needs a byte: a buffer of 260 takes 259
    // characters. On failure the buffer holds an empty string.
    if (path == nullptr || std::strlen(path) >= size) return false;
    std::memcpy(buffer, path, std::strlen(path) + 1);
    return true;
}

// Gives the path as written in the file, not joined to the root, and does not look at
// `initialised`.
const char* cBPC_Paths::GetAssetsFolder() const {
    const cBPC_PathSection* section = FindSection("[ASSETS]");
    if (section == nullptr) return nullptr;
    for (const cBPC_PathEntry& e : section->entries)
        if (e.subclass == "<ASSETS>") return e.relative_path.c_str();
    return nullptr;
}

const char* cBPC_Paths::GetLanguagePath() const {
    const std::string name = Upper(Get_Language_Name(BPC_System().GetLanguage()));
    const std::string token = "[" + name + "]";
    const std::string subclass = "<" + name + ">";
    return GetPath(subclass.c_str(), token.c_str());
}

// Frees the entries, so pointers obtained earlier from GetPath or FindSection are invalid
// afterwards; Initialise calls this too.
void cBPC_Paths::Clear() {
    sections.clear();
    root.Clear();
    user_folder.Clear();
    save_folder.Clear();
    logs_folder.Clear();
    db_folder.Clear();
    refused_folder.Clear();
    initialised = 0;
}

cBPC_Paths& BPC_Paths() { return BPC_System().GetPaths(); }
