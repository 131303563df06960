/** @file cRM_System_list.cpp The resource-list reader: keywords in brackets, entries by scan format, the end line. */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "BPC_Identifiers.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cRM_Font.h"
#include "cRM_Material.h"
#include "cRM_Menu.h"
#include "cRM_Sound.h"
#include "cRM_System.h"
#include "cRM_TexPage.h"

// Turns the text of a resource list into resources of one set. ParseResourceList cuts the text
// into lines and ParseLine splits each into keyword and values, then either changes the reading
// state or passes the values to AddEntry or AddMaterial. The state carries what outlives a line:
// the last bracketed keyword, and a window or premultiplied mark waiting for an entry that can
// take it. Reading stops at the end line, which also raises the flag that LoadResources requires,
// or at a fatal error.
struct cRM_System::ListState {
    int32_t set = 0;
    std::string keyword;
    bool sub_rect_pending = false;
    int32_t sub_rect[4] = {};
    bool premult_pending = false;
    bool ended = false;
};

namespace {
// Characters outside this set are skipped before a line begins, which also steps over line breaks
// and blank lines. The cast matters because isalnum is undefined for negative char values.
bool IsLineStart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("\t#./:<>[\\]", c) != nullptr;
}

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Trims in place; returns the first kept character.
char* Trim(char* text) {
    while (*text != '\0' && IsTrimmed(*text)) ++text;
    size_t n = std::strlen(text);
    while (n > 0 && IsTrimmed(text[n - 1])) text[--n] = '\0';
    return text;
}

const char* QualityName(int32_t quality) {
    switch (quality) {
        case 0: return "low";
        case 1: return "medium";
        case 2: return "high";
        default: return "unknown";
    }
}

// The resource keywords after the list's own ones, in the order they are tested.
struct EntryKeyword {
    const char* word;
    int32_t kind;
};
// Words are matched as substrings and the first hit wins, so longer words must precede those they
// contain: "[texture2d]" also contains "texture", and "[prime_material]" contains "material".
constexpr EntryKeyword kEntryKeywords[] = {
    {"sample", RESOURCE_SOUND},         {"stream", RESOURCE_SOUND},     {"menu", RESOURCE_UIMENU},
    {"widget", RESOURCE_UIMENU},        {"anim", RESOURCE_ZANIMATION},  {"mesh", RESOURCE_ZSCENE},
    {"font", RESOURCE_FONT},            {"texture page", RESOURCE_TEXPAGE}, {"texture2d", RESOURCE_ZTEXTURE},
    {"texture", RESOURCE_ZTEXTURE},     {"prime_material", RESOURCE_MATERIAL}, {"material", RESOURCE_MATERIAL},
};
}  // namespace

int32_t cRM_System::ParseResourceList(const char* file_name, int32_t set) {
    if (file_name == nullptr || !ValidSet(set)) return BPC_SETERROR(BPC_ERR_GENERIC);
    const char* system_folder = BPC_Paths().GetPath("<SYSTEM>", "[SYSTEM]");
    cBPC_String path(system_folder ? system_folder : "");
    path.Append(file_name);
    NormalisePath(path);
    cBPC_File file;
    if (file.Open(path.c_str(), BPC_FILE_READ_TEXT) == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    const int32_t size = file.GetSize();
    const char* data = file.ReadAll();
    if (data == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    const std::string text(data, static_cast<size_t>(size));

    const char* folder = BPC_Paths().GetPath("<DATA>", "[DATA]");
    data_folder.Set(folder ? folder : "");
    NormalisePath(data_folder);

    ListState state;
    state.set = set;
    size_t at = 0;
    char line[LINE_LIMIT + 1];
    while (at < text.size() && !state.ended && !BPC_ISFATAL()) {
        while (at < text.size() && !IsLineStart(text[at])) ++at;
        if (at >= text.size()) break;
        // The last line may have no line break; find_first_of then gives npos, and min turns that
        // into the end of the text.
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        // A longer line is cut at the limit; the rest of it is not read as a line of its own.
        const size_t length = std::min(end - at, static_cast<size_t>(LINE_LIMIT));
        std::memcpy(line, text.data() + at, length);
        line[length] = '\0';
        // Stops on the line break itself, which is no line start, so the next round skips it.
        at = end;
        if (line[0] == '#') continue;
        ParseLine(state, line);
    }
    return BPC_Error().GetCurrent();
}

void cRM_System::ParseLine(ListState& state, char* raw) {
    char* line = Trim(raw);
    if (line[0] == '\0') return;
    const char* args = nullptr;
    char* open = std::strchr(line, '[');
    char* close = open ? std::strchr(open, ']') : nullptr;
    if (open != nullptr && close != nullptr) {
        // The keyword keeps its brackets and holds for later lines without one. After "[Mesh] 12
        // hut.zxp" the keyword is "[mesh]", and a following ":13 barn.zxp" adds a second mesh.
        state.keyword.assign(open, static_cast<size_t>(close - open + 1));
        for (char& c : state.keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        args = close + 1;
    } else if (open != nullptr) {
        args = line;
    } else {
        args = line + 1;  // the first character of a line without a bracket is not part of its values
    }
    const std::string& k = state.keyword;
    // These tests are substring matches too and run before the entry table, so a new entry keyword
    // must not contain "end", "subtex", "premult" or "dir".
    if (k.find("end") != std::string::npos) {
        flags |= FLAG_INITIALISED;
        state.ended = true;
        return;
    }
    if (k.find("subtex") != std::string::npos) {
        for (int32_t& v : state.sub_rect) v = 0;
        // "[subtex] 64 0 32 16" gives x 64, y 0, width 32, height 16; values missing from the line
        // stay 0.
        std::sscanf(args, "%d %d %d %d", &state.sub_rect[0], &state.sub_rect[1], &state.sub_rect[2], &state.sub_rect[3]);
        state.sub_rect_pending = true;
        return;
    }
    if (k.find("premult") != std::string::npos) {
        // The keyword is now the premult one, so the entry meant to receive the mark needs a
        // bracket of its own. The same holds after a subtex line.
        state.premult_pending = true;
        return;
    }
    if (k.find("dir") != std::string::npos) {
        // Trim writes into its argument, so it works on a copy. The directory stays in force for
        // later entries until another dir line replaces it.
        std::string dir(args);
        char* copy = dir.data();
        current_directory.Set(Trim(copy));
        return;
    }
    for (const EntryKeyword& entry : kEntryKeywords) {
        if (k.find(entry.word) == std::string::npos) continue;
        if (entry.kind == RESOURCE_MATERIAL)
            AddMaterial(state, args, std::strcmp(entry.word, "prime_material") == 0);
        else
            AddEntry(state, entry.kind, args, entry.word);
        return;
    }
}

void cRM_System::AddEntry(ListState& state, int32_t kind, const char* args, const char* keyword) {
    int32_t number = -1;
    int32_t third = 0;
    char name[NAME_LIMIT + 1] = {};
    // The width 1023 must stay equal to NAME_LIMIT, as the buffer has just one byte more for the
    // terminator. %s stops at white space, so a name cannot contain blanks.
    if (kind == RESOURCE_SOUND || kind == RESOURCE_FONT)
        std::sscanf(args, "%d %1023s %d", &number, name, &third);
    else
        std::sscanf(args, "%d %1023s", &number, name);
    // Without a readable number the entry is dropped, so the automatic numbering of CreateResource
    // is not used here.
    if (number == -1) return;

    cBPC_String path;
    if (kind == RESOURCE_UIMENU) {
        // Menus sit in platform, quality and language folders, all lower-case; the data folder is a real
        // folder of a case-sensitive file system and is kept as the path tokens name it.
        cBPC_String menu;
        // The quality folder follows the settings, not state.set, so a menu's path does not depend
        // on which set is being filled.
        menu.Format("%s%s/%s/%s/%s", current_directory.c_str(), Get_Platform_Name(settings->GetPlatform()),
                    QualityName(settings->GetQuality()), Get_Language_Name(settings->GetLanguage()), name);
        menu.MakeLower(false);
        path.Format("%s%s", data_folder.c_str(), menu.c_str());
    } else {
        path.Format("%s%s%s", data_folder.c_str(), current_directory.c_str(), name);
    }
    NormalisePath(path);

    cRM_Resource* r = CreateResource(state.set, number, kind, path.c_str());
    // A refused entry, or the earlier entry of the same file, which keeps its own values.
    if (r == nullptr || r->GetID().GetItemIndex() != number) return;
    switch (kind) {
        case RESOURCE_SOUND: {
            cRM_Sound* sound = static_cast<cRM_Sound*>(r);
            sound->SetValue(static_cast<uint32_t>(third));
            sound->SetStreamed(std::strcmp(keyword, "stream") == 0);
            break;
        }
        case RESOURCE_UIMENU: static_cast<cRM_Menu*>(r)->SetWidget(std::strcmp(keyword, "widget") == 0 ? 1u : 0u); break;
        case RESOURCE_ZTEXTURE: {
            cRM_ZTexture* texture = static_cast<cRM_ZTexture*>(r);
            texture->Set2D(std::strcmp(keyword, "texture2d") == 0 ? 1u : 0u);
            texture->SetPremultiplied(state.premult_pending ? 1u : 0u);
            // Only a texture entry uses up the mark; pages, fonts and other kinds leave it
            // waiting.
            state.premult_pending = false;
            if (number == DEFAULT_TEXTURE) {
                default_textures[state.set] = texture;
                cRM_Manager* manager = texture->GetManager();
                // Loads the default page while the list is still being read, and without
                // consulting the load mode.
                if (manager != nullptr && !texture->IsLoaded() && manager->GetLoad() != nullptr) {
                    // The page is loaded as a whole texture, never as a window into itself.
                    const uint32_t saved = manager->GetFlag();
                    manager->SetFlag(0);
                    texture->SetLoaded(manager->GetLoad()(texture));
                    // The flag belongs to the manager and is shared by its other textures, so it
                    // must be put back after this load.
                    manager->SetFlag(saved);
                }
                // Returns before the window step, so a pending window passes to the next texture,
                // page or font.
                return;
            }
            break;
        }
        case RESOURCE_TEXPAGE: static_cast<cRM_TexPage*>(r)->Set2D(1); break;
        case RESOURCE_FONT: static_cast<cRM_Font*>(r)->SetValue(static_cast<uint32_t>(third)); break;
        default: break;
    }
    if (state.sub_rect_pending && (kind == RESOURCE_ZTEXTURE || kind == RESOURCE_TEXPAGE || kind == RESOURCE_FONT)) {
        const float x = static_cast<float>(state.sub_rect[0]), y = static_cast<float>(state.sub_rect[1]);
        const float w = static_cast<float>(state.sub_rect[2]), h = static_cast<float>(state.sub_rect[3]);
        if (kind == RESOURCE_FONT)
            static_cast<cRM_Font*>(r)->SetSubRect(x, y, w, h);
        else
            static_cast<cRM_ZTexture*>(r)->SetSubRect(x, y, w, h);
        state.sub_rect_pending = false;
    }
}

// The name goes to CreateResource as written, without folders, since a material is not a file.
// "[prime_material] 7 2 Stone" gives number 7, prime 2 and name "Stone". Unlike in AddEntry, an
// unread number stays -1 and asks for the lowest free one.
void cRM_System::AddMaterial(ListState& state, const char* args, bool prime) {
    std::string copy(args);
    char* text = Trim(copy.data());
    for (char* p = text; *p; ++p)
        if (*p == '\t') *p = ' ';
    int32_t number = -1;
    int32_t second = -1;
    char name[NAME_LIMIT + 1] = {};
    if (prime)
        std::sscanf(text, "%d %d %1023s", &number, &second, name);
    else
        std::sscanf(text, "%d %1023s", &number, name);
    cRM_Resource* r = CreateResource(state.set, number, RESOURCE_MATERIAL, name);
    // For a numbered line, a different number on the result means an earlier entry came back, and
    // its prime value is kept. With -1 the number was chosen by the manager, so there is nothing
    // to compare.
    if (r != nullptr && prime && (number == -1 || r->GetID().GetItemIndex() == number)) static_cast<cRM_Material*>(r)->SetPrime(second);
}
