/** @file cWB_UiContentResources.cpp resources.toml: entries checked by the list reader's rules, both lists written. */
#include "cWB_UiContentResources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <tuple>

#include "WB_ResourceListWriter.h"
#include "cWB_UiContentCommon.h"
#include "cWB_Text.h"

// Checks resource entries and writes one list file per quality set from them. Read tests the
// shader folder, then passes each entry through ReadEntry, which checks its fields alone, and
// Taken::Admit, which checks it against the entries before it; Append uses Admit only. ListName
// and BuiltPath give an entry's name in a list and its place in the built folder, and the checks
// rest on both. AddLists must come after the files are made, because it refuses a listed file that
// its map lacks.
const char* const WB_SET_NAMES[WB_SETS] = {"low", "medium"};

namespace {

namespace fs = std::filesystem;

constexpr int32_t MAX_NUMBER = 20001;
constexpr int32_t UICONTENTRESOURCES_MAX_NAME = 1023;  // the list reader's longest file name
constexpr int32_t UICONTENTRESOURCES_ATLAS = 10000;
constexpr int32_t ATLAS_SIZE = 4096;

constexpr int32_t KIND_SCENE = WB_KIND_SCENE, KIND_ANIMATION = WB_KIND_ANIMATION, UICONTENTRESOURCES_KIND_TEXTURE = WB_KIND_TEXTURE,
                  KIND_SOUND = WB_KIND_SOUND, UICONTENTRESOURCES_KIND_MENU = WB_KIND_MENU, KIND_PAGE = WB_KIND_PAGE,
                  KIND_FONT = WB_KIND_FONT, KIND_MATERIAL = WB_KIND_MATERIAL;
// Indexed by kind, so the order must follow the WB_KIND_ values: kind 3 gives "texture". Index 0
// stands for a kind that was not recognised.
const char* const KIND_NAMES[] = {"nothing", "scene", "animation", "texture", "sound", "menu", "texture page",
                                  "font", "material"};

// Several words can share one kind. The entry keeps its own word beside the kind, since AddLists
// writes the word and "prime_material" has a rule that plain "material" has not.
struct Keyword {
    const char* word;
    int32_t kind;
};
const Keyword KEYWORDS[] = {{"texture", UICONTENTRESOURCES_KIND_TEXTURE}, {"texture2d", UICONTENTRESOURCES_KIND_TEXTURE}, {"texture page", KIND_PAGE},
                            {"sample", KIND_SOUND},     {"stream", KIND_SOUND},     {"menu", UICONTENTRESOURCES_KIND_MENU},
                            {"widget", UICONTENTRESOURCES_KIND_MENU},      {"anim", KIND_ANIMATION},   {"mesh", KIND_SCENE},
                            {"font", KIND_FONT},        {"material", KIND_MATERIAL}, {"prime_material", KIND_MATERIAL}};

// Every program file the shader system loads, and the hub's fragment program of each quality.
const char* const PROGRAMS[] = {
    "2D_Col.cgv",        "2D_Col.cgf",           "2D_Tex.cgv",           "2D_Tex.cgf",           "WireFrame.cgv",
    "WireFrame.cgf",     "Phong_Col.cgv",        "Phong_Col.cgf",        "Phong_Tex.cgv",        "Phong_Tex.cgf",
    "Phong_RefCol.cgv",  "Phong_RefCol.cgf",     "Phong_RefTex.cgv",     "Phong_RefTex.cgf",     "Phong_BumpCol.cgv",
    "Phong_BumpCol.cgf", "Phong_BumpTex.cgv",    "Phong_BumpTex.cgf",    "Phong_BumpRefCol.cgv", "Phong_BumpRefCol.cgf",
    "Pin.cgv",           "Pin.cgf",              "Flag.cgv",             "Flag.cgf",             "HubTitle.cgv",
    "HubTitle.cgf",      "HubNode.cgv",          "HubNode.cgf",          "ZPlane.cgv",           "ZPlane.cgf",
    "ZPlane_MFX_Sepia.cgf", "ZPlane_MFX_Blur.cgf", "ZPS.cgv",            "ZPS.cgf",              "ZPT.cgv",
    "ZPT.cgf",           "ZPTileT.cgv",          "ZPTileT.cgf",          "ZPTileS.cgv",          "ZPTileS.cgf",
    "zphub.cgv"};
// Indexed by set like WB_SET_NAMES: low needs zphublow.cgf, medium zphub.cgf.
const char* const HUB_PROGRAMS[WB_SETS] = {"zphublow.cgf", "zphub.cgf"};

// Declared as not returning, which lets Find end in a fault with no return value after it.
[[noreturn]] void FailAt(const WB_Where& where, const std::string& message) { WB_FailAt(where, message); }
WB_Where Where(const WB_Value& v) { return WB_WhereOf(v); }

// The kind the game gives a file by its name alone.
int32_t KindByName(const std::string& file) {
    // Lower case first, so "A.PNG" and "a.png" get the same kind.
    const std::string name = cWB_Text::Lower(file);
    // Tested before the extension, and anywhere in the path: "ui/texpage_1.png" is a texture page
    // although it ends in png.
    if (name.find("texpage") != std::string::npos) return KIND_PAGE;
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (ext == "png" || ext == "dds") return UICONTENTRESOURCES_KIND_TEXTURE;
    if (ext == "zxp") return KIND_SCENE;
    if (ext == "zan") return KIND_ANIMATION;
    if (ext == "wav") return KIND_SOUND;
    if (ext == "mnb") return UICONTENTRESOURCES_KIND_MENU;
    return 0;
}

// The game's own path clean-up: "\" to "/", "//" to "/".
std::string Normalised(std::string path) {
    // Backslashes go first so that a mixed pair such as "\/" collapses too. Each pass then drops
    // one slash: "a///b" becomes "a//b", then "a/b".
    std::replace(path.begin(), path.end(), '\\', '/');
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    return path;
}

// A material's file is only a name in the list: BuiltPath gives it no path and AddLists does not
// look for it among the made files.
bool IsFileKind(const WB_UiResource& e) { return e.kind != KIND_MATERIAL; }
// Windows into texture 10000 are never opened.
bool IsOpened(const WB_UiResource& e) { return IsFileKind(e) && !e.has_subtex; }

// Checks one entry without regard to the others. The kind is settled early because the rules for
// number, file, third, subtex and premult all depend on it.
WB_UiResource ReadEntry(const WB_Value& item) {
    const cWB_Table t(item, "a resource",
                      {"name", "number", "kind", "file", "sets", "third", "subtex", "premult", "prime"});
    WB_UiResource e;
    e.where = Where(item);
    const WB_Value& name = t.At("name");
    if (!name.is_string() || name.as_string().str.empty()) WB_Fail(name, "\"name\" must be a non-empty string");
    e.name = name.as_string().str;

    const WB_Value& kind = t.At("kind");
    if (!kind.is_string()) WB_Fail(kind, "\"kind\" must be a string");
    e.keyword = kind.as_string().str;
    // Kinds start at 1, so a kind still 0 after the loop means that no keyword matched.
    for (const Keyword& k : KEYWORDS)
        if (e.keyword == k.word) e.kind = k.kind;
    if (e.kind == 0) WB_Fail(kind, "unknown kind \"" + e.keyword + "\"");

    // Only a material may leave its number out. It then keeps -1, which Admit skips in its
    // duplicate test, and number faults point at the whole entry.
    if (t.Has("number") || e.kind != KIND_MATERIAL) {
        e.number = static_cast<int32_t>(t.Int("number", 1, MAX_NUMBER));
        e.number_where = Where(t.At("number"));
    } else {
        e.number_where = e.where;
    }

    const WB_Value& file = t.At("file");
    if (!file.is_string() || file.as_string().str.empty()) WB_Fail(file, "\"file\" must be a non-empty string");
    e.file = file.as_string().str;
    e.file_where = Where(file);
    // The name is checked with "{set}" still in it, once for both sets.
    cWB_UiContentResources::CheckFile(e.file, e.kind, e.file_where);

    const auto& sets = t.Array("sets");
    if (sets.empty()) WB_Fail(t.At("sets"), "\"sets\" is empty");
    for (const WB_Value& s : sets) {
        // Stays -1 for a value that is no string or no known set name, so one test below catches
        // both.
        int32_t set = -1;
        if (s.is_string())
            for (int32_t i = 0; i < WB_SETS; ++i)
                if (s.as_string().str == WB_SET_NAMES[i]) set = i;
        if (set < 0) WB_Fail(s, "a set is \"low\" or \"medium\"");
        if (e.sets[set]) WB_Fail(s, std::string("set \"") + WB_SET_NAMES[set] + "\" twice");
        e.sets[set] = true;
    }

    // A sound without "third" is given 0, while a font without it keeps -1, the mark for none
    // written.
    if (t.Has("third")) {
        if (e.kind != KIND_SOUND && e.kind != KIND_FONT) WB_Fail(t.At("third"), "only sounds and fonts take \"third\"");
        e.third = static_cast<int32_t>(t.Int("third", 0, INT32_MAX));
    } else if (e.kind == KIND_SOUND) {
        e.third = 0;
    }
    if (t.Has("subtex")) {
        const WB_Value& v = t.At("subtex");
        if (e.kind != UICONTENTRESOURCES_KIND_TEXTURE && e.kind != KIND_PAGE && e.kind != KIND_FONT)
            WB_Fail(v, "only textures, texture pages and fonts take \"subtex\"");
        // Texture 10000 is the page the windows are cut from, so it cannot be a window itself.
        if (e.kind == UICONTENTRESOURCES_KIND_TEXTURE && e.number == UICONTENTRESOURCES_ATLAS) WB_Fail(v, "texture 10000 takes no \"subtex\"");
        const auto& rect = t.Array("subtex");
        if (rect.size() != 4) WB_Fail(v, "\"subtex\" is [x, y, width, height]");
        for (size_t i = 0; i < 4; ++i) {
            if (!rect[i].is_integer()) WB_Fail(rect[i], "\"subtex\" holds integers");
            const int64_t n = rect[i].as_integer();
            // The corner may be 0 but width and height must be at least 1; 4096 is the upper bound
            // for all four.
            if (n < (i < 2 ? 0 : 1) || n > ATLAS_SIZE) WB_Fail(rect[i], "\"subtex\" value " + std::to_string(n) + " is off the page");
            e.subtex[i] = static_cast<int32_t>(n);
        }
        // Each value can be in range and the window still too far over: x 4000 with width 100 ends
        // at 4100 and is refused, while x 3996 ends at 4096 and fits.
        if (e.subtex[0] + e.subtex[2] > ATLAS_SIZE || e.subtex[1] + e.subtex[3] > ATLAS_SIZE)
            WB_Fail(v, "\"subtex\" runs off texture 10000's " + std::to_string(ATLAS_SIZE) + " texels");
        e.has_subtex = true;
    }
    if (t.Has("premult")) {
        const WB_Value& v = t.At("premult");
        if (!v.is_boolean()) WB_Fail(v, "\"premult\" must be true or false");
        // The key itself is refused on other kinds, even when its value is false.
        if (e.kind != UICONTENTRESOURCES_KIND_TEXTURE) WB_Fail(v, "only textures take \"premult\"");
        e.premult = v.as_boolean();
    }
    // Required for a prime_material and refused elsewhere, so prime >= 0 marks exactly these
    // entries when AddLists picks the line to write.
    if (t.Has("prime")) {
        if (e.keyword != "prime_material") WB_Fail(t.At("prime"), "only a prime_material takes \"prime\"");
        e.prime = static_cast<int32_t>(t.Int("prime", 0, INT32_MAX));
    } else if (e.keyword == "prime_material") {
        WB_Fail(item, "missing key \"prime\"");
    }
    return e;
}

// Looks for every program of both sets and faults at the "shaders" value on the first one absent.
void CheckShaders(const cWB_Table& top) {
    const WB_Value& v = top.At("shaders");
    if (!v.is_string()) WB_Fail(v, "\"shaders\" must be a string");
    // A relative folder is taken from where the description file lies, not from the working
    // directory.
    const fs::path folder = fs::path(v.location().file_name()).parent_path() / v.as_string().str;
    for (int32_t set = 0; set < WB_SETS; ++set) {
        std::vector<std::string> files(std::begin(PROGRAMS), std::end(PROGRAMS));
        files.push_back(HUB_PROGRAMS[set]);
        for (const std::string& file : files)
            if (!fs::is_regular_file(folder / file))
                WB_Fail(v, "the shader folder has no " + file + " (" + WB_SET_NAMES[set] + " quality)");
    }
}

// The names, and per set and kind the numbers and file names, of the entries so far; each entry admitted is checked
// against them and on its own paths.
struct Taken {
    std::set<std::string> names;
    // Set, kind, number: texture 5 and sound 5 may stand together, and so may two textures 5 if
    // one is only in low and the other only in medium.
    std::set<std::tuple<int32_t, int32_t, int32_t>> numbers;
    std::set<std::tuple<int32_t, int32_t, std::string>> files;

    // Records the entry as it checks it, so it must run once per entry and in list order; the
    // later of two clashing entries gets the fault. BuiltPath reads the folders and languages of
    // `out`, which must be filled in before the first call.
    void Admit(const WB_UiResources& out, const WB_UiResource& e, const WB_Where& name_where) {
        // Names are unique over both sets, unlike numbers and files, because Find looks up by name
        // alone.
        if (!names.insert(e.name).second) FailAt(name_where, "resource \"" + e.name + "\" twice");
        for (int32_t set = 0; set < WB_SETS; ++set) {
            if (!e.sets[set]) continue;
            if (e.number >= 0 && !numbers.insert({set, e.kind, e.number}).second)
                FailAt(e.number_where, std::string(KIND_NAMES[e.kind]) + " " + std::to_string(e.number) + " twice in the " +
                                           WB_SET_NAMES[set] + " list");
            // Compared after "{set}" is replaced and slashes are cleaned, so "ui//a.png" clashes
            // with "ui/a.png".
            if (!files.insert({set, e.kind, Normalised(cWB_UiContentResources::ListName(e, set))}).second)
                FailAt(e.file_where, "\"" + cWB_UiContentResources::ListName(e, set) + "\" twice among the " +
                                         KIND_NAMES[e.kind] + "s of the " + WB_SET_NAMES[set] +
                                         " list (the game drops the second)");
            if (!IsFileKind(e)) continue;
            // A menu has one file per language and each path is tested; other kinds get a single
            // pass with an empty language.
            const std::vector<std::string> folders_of =
                e.kind == UICONTENTRESOURCES_KIND_MENU ? out.languages : std::vector<std::string>{""};
            for (const std::string& language : folders_of)
                if (cWB_UiContentResources::BuiltPath(out, e, set, language).empty())
                    FailAt(e.file_where, "\"" + e.file + "\" leaves the data folder");
            // The load pass opens data + name, the sound loader its sound folder + the file part: one file.
            if (e.kind == KIND_SOUND) {
                // With data folder "data/", the file "../sound/click.wav" is built to
                // "sound/click.wav", which equals "sound/" + "click.wav" and passes.
                // "../sound/ui/click.wav" fails, since its last part alone gives
                // "sound/click.wav".
                const std::string built = cWB_UiContentResources::BuiltPath(out, e, set);
                const std::string part = built.substr(built.rfind('/') + 1);
                if (built != out.folders.sound + part)
                    FailAt(e.file_where, "\"" + e.file + "\" is not in the sound folder " + out.folders.sound +
                                             ", where the sound loader opens it");
            }
        }
    }
};

}  // namespace

void cWB_UiContentResources::CheckFile(const std::string& file, int32_t kind, const WB_Where& where) {
    // The list reader takes the name up to the first space, and "\" would hide a folder from the builder's check.
    for (const char c : file)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '\\' || c == '#')
            FailAt(where, "\"" + file + "\" holds a space, \"\\\" or \"#\"");
    // The limit is 1023 - 6 = 1017. "{set}" has five characters and "medium" six, so a name can
    // grow by one for each place it is replaced.
    if (static_cast<int32_t>(file.size()) > UICONTENTRESOURCES_MAX_NAME - 6)
        FailAt(where, "\"" + file + "\" is longer than " + std::to_string(UICONTENTRESOURCES_MAX_NAME - 6) +
                          " characters");
    // Fonts and materials are exempt because KindByName knows no extension for them.
    if (kind != KIND_FONT && kind != KIND_MATERIAL && KindByName(file) != kind) {
        const int32_t by_name = KindByName(file);
        FailAt(where, "\"" + file + "\" is " + (by_name == 0 ? "of no kind" : std::string("a ") + KIND_NAMES[by_name]) +
                          " by its name, not a " + KIND_NAMES[kind]);
    }
}

std::string cWB_UiContentResources::ListName(const WB_UiResource& entry, int32_t set) {
    std::string name = entry.file;
    // Searches again from the start until none is left, so a name may hold "{set}" more than once,
    // in folder and file alike.
    for (size_t at; (at = name.find("{set}")) != std::string::npos;) name.replace(at, 5, WB_SET_NAMES[set]);
    return name;
}

std::string cWB_UiContentResources::BuiltPath(const WB_UiResources& resources, const WB_UiResource& entry,
                                              int32_t set, const std::string& language) {
    // The empty string means no usable path, both for materials and for names that climb out;
    // callers must test for it.
    if (!IsFileKind(entry)) return "";
    std::string path = resources.folders.data;
    // Menus go under a set and language folder, all in lower case: data folder "data/", set low,
    // language "English" and file "Main.mnb" give "data/pc/low/english/main.mnb".
    if (entry.kind == UICONTENTRESOURCES_KIND_MENU) path = cWB_Text::Lower(path + "pc/" + WB_SET_NAMES[set] + "/" + language + "/");
    path = Normalised(path + (entry.kind == UICONTENTRESOURCES_KIND_MENU ? cWB_Text::Lower(ListName(entry, set)) : ListName(entry, set)));
    // Resolved by text alone, without touching the disk. "data/../sound/a.wav" becomes
    // "sound/a.wav" and is kept, while "data/../../a.wav" becomes "../a.wav" and is refused: the
    // limit is the built root, not the data folder.
    const fs::path built = fs::path(path).lexically_normal();
    if (built.empty() || built.is_absolute() || *built.begin() == ".." || !built.has_filename()) return "";
    return built.generic_string();
}

std::vector<std::string> cWB_UiContentResources::BuiltPaths(const WB_UiResources& resources,
                                                             const WB_UiResource& entry) {
    std::vector<std::string> out;
    for (int32_t set = 0; set < WB_SETS; ++set) {
        if (!entry.sets[set]) continue;
        std::string path = BuiltPath(resources, entry, set);
        // A name without "{set}" gives the same path for both sets, and the second is dropped
        // here.
        if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
    }
    return out;
}

WB_UiResources cWB_UiContentResources::Read(const std::string& file, const WB_UiFolders& folders,
                                            const std::vector<std::string>& languages) {
    const WB_Value root = WB_Parse(file);
    const cWB_Table top(root, "resources.toml", {"shaders", "resources"});
    CheckShaders(top);
    WB_UiResources out;
    // Set before the loop because Admit builds paths from them.
    out.folders = folders;
    out.languages = languages;
    Taken taken;
    for (const WB_Value& item : top.Array("resources")) {
        WB_UiResource e = ReadEntry(item);
        // ReadEntry has already shown that "name" is there, and Admit must see the entry before it
        // is moved away.
        taken.Admit(out, e, Where(item.as_table().at("name")));
        out.entries.push_back(std::move(e));
    }
    return out;
}

void cWB_UiContentResources::Append(WB_UiResources& resources, std::vector<WB_UiResource> entries) {
    Taken taken;
    // Taken does not outlive a call, so the entries already present are admitted again to refill
    // it.
    for (const WB_UiResource& e : resources.entries) taken.Admit(resources, e, e.where);
    for (WB_UiResource& e : entries) {
        // Field checks and CheckFile are not run here, so the caller must hand over entries with a
        // valid kind and file. Pushing them may move the vector's storage, which ends the life of
        // references that Find returned earlier.
        taken.Admit(resources, e, e.where);
        resources.entries.push_back(std::move(e));
    }
}

const WB_UiResource& cWB_UiContentResources::Find(const WB_UiResources& resources, const std::string& name,
                                                  const WB_Where& where, const std::string& what,
                                                  std::initializer_list<int32_t> kinds) {
    for (const WB_UiResource& e : resources.entries) {
        if (e.name != name) continue;
        // Names are unique, so a wrong kind is a fault at once and the search need not go on.
        if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end())
            FailAt(where, "resource \"" + name + "\" is a " + KIND_NAMES[e.kind] + ", not " + what);
        return e;
    }
    FailAt(where, "no resource \"" + name + "\" in resources.toml");
}

void cWB_UiContentResources::AddLists(std::map<std::string, std::string>& made, const WB_UiResources& resources) {
    for (const WB_UiResource& e : resources.entries) {
        // Materials and windows into the page are still listed below; they are only exempt from
        // having a made file.
        if (!IsOpened(e)) continue;
        for (int32_t set = 0; set < WB_SETS; ++set) {
            if (!e.sets[set]) continue;
            const std::vector<std::string> languages =
                e.kind == UICONTENTRESOURCES_KIND_MENU ? resources.languages : std::vector<std::string>{""};
            for (const std::string& language : languages)
                if (!made.count(BuiltPath(resources, e, set, language)))
                    FailAt(e.file_where, "\"" + BuiltPath(resources, e, set, language) + "\" (" + WB_SET_NAMES[set] +
                                             ") is listed but not made");
        }
    }
    // Starts only after every entry has passed the check above, so no list is added if a file is
    // absent.
    for (int32_t set = 0; set < WB_SETS; ++set) {
        WB_ResourceListWriter list;
        list.Comment(std::string("The ") + WB_SET_NAMES[set] + " quality's resources, made by ktworld from resources.toml.");
        for (const WB_UiResource& e : resources.entries) {
            if (!e.sets[set]) continue;
            // Premult and SubTex are written ahead of the entry they belong to; keep them before
            // it.
            if (e.premult) list.Premult();
            if (e.has_subtex) list.SubTex(e.subtex[0], e.subtex[1], e.subtex[2], e.subtex[3]);
            if (e.prime >= 0)
                list.PrimeMaterial(e.number, e.prime, ListName(e, set));
            else
                list.Entry(e.keyword, e.number, ListName(e, set), e.third);
        }
        list.End();
        made[resources.folders.system + "resource_list_" + WB_SET_NAMES[set] + ".txt"] = list.Text();
    }
}
