/** @file cWB_UiContentResources.h The resource lists: entries of resources.toml checked against the game's list rules. */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>


// Quality sets that have a resource list, in set order.
enum { WB_SET_LOW, WB_SET_MEDIUM, WB_SETS };
extern const char* const WB_SET_NAMES[WB_SETS];

// Resource kinds as the game numbers them.
enum { WB_KIND_SCENE = 1, WB_KIND_ANIMATION, WB_KIND_TEXTURE, WB_KIND_SOUND, WB_KIND_MENU, WB_KIND_PAGE, WB_KIND_FONT,
       WB_KIND_MATERIAL };

// Where a description value was written, for faults found after the files are made.
struct WB_Where {
    std::string file;
    int64_t line = 0;
};

// The root-relative folders paths.txt gives the game ("data/", "system/", "sound/").
struct WB_UiFolders {
    std::string data, system, sound;
};

struct WB_UiResource {
    std::string name;
    int32_t number = -1;  // -1: a material the game numbers itself
    std::string keyword;  // the list's keyword
    int32_t kind = 0;     // the game's resource kind 1-8
    std::string file;     // as the list writes it, "{set}" still in it
    bool sets[WB_SETS] = {};
    int32_t third = -1;   // -1: none written
    bool has_subtex = false;
    int32_t subtex[4] = {};
    bool premult = false;
    int32_t prime = -1;
    WB_Where where, number_where, file_where;
};

struct WB_UiResources {
    std::vector<WB_UiResource> entries;  // in list order
    WB_UiFolders folders;
    std::vector<std::string> languages;  // the language folders menus are compiled into
};

class cWB_UiContentResources {
public:
    // Reads resources.toml and checks each entry on its own and against the others; the shader folder it
    // names must hold every program of both qualities.
    static WB_UiResources Read(const std::string& file, const WB_UiFolders& folders,
                               const std::vector<std::string>& languages);
    // Adds entries the builder makes itself (not read from resources.toml), each checked as a read one is against
    // the entries before it: a fault at its `where` for a name, number or file already taken.
    static void Append(WB_UiResources& resources, std::vector<WB_UiResource> entries);
    // A list file name of that kind the reader takes whole: no space, "\" or "#", not too long, the kind its
    // name gives; a fault at `where` otherwise.
    static void CheckFile(const std::string& file, int32_t kind, const WB_Where& where);
    // The entry of that name and one of `kinds`, or a fault at `where` saying it must be `what`.
    static const WB_UiResource& Find(const WB_UiResources& resources, const std::string& name, const WB_Where& where,
                                     const std::string& what, std::initializer_list<int32_t> kinds);
    // The file's path in the built folder for a set; empty when it leaves the folder.
    static std::string BuiltPath(const WB_UiResources& resources, const WB_UiResource& entry, int32_t set,
                                 const std::string& language = "");
    // The list's name of the file in a set ("{set}" replaced).
    // Every file an entry is built to, once each: one per set when its name holds "{set}".
    static std::vector<std::string> BuiltPaths(const WB_UiResources& resources, const WB_UiResource& entry);
    static std::string ListName(const WB_UiResource& entry, int32_t set);
    // Checks that every listed file is among `made` and adds both lists to it.
    static void AddLists(std::map<std::string, std::string>& made, const WB_UiResources& resources);
};
