/** @file cWB_Menus.h Menus written as text (ui/menus/<name>.toml) and widget templates, compiled into menu files. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "WB_MenuWriter.h"
#include "WB_WidgetWriter.h"
#include "cWB_UiContentResources.h"

struct WB_World;
struct WB_Fonts;

// The texts menus name by key, in one language's code page.
struct WB_MenuLanguage {
    std::string folder;
    int32_t code_page = 1252;
    std::map<std::string, std::string> texts;
};

// What a menu may name: resources, fonts (fonts.txt order) and the languages' texts.
struct WB_MenuContext {
    WB_UiResources resources;
    std::vector<std::string> fonts;
    std::vector<WB_MenuLanguage> languages;
};

// A command's payload, made once every element of its menu has its ID (element index -> cID value).
using WB_MenuIds = std::function<uint32_t(int32_t)>;
struct WB_MenuCommand {
    int16_t start = 0, end = 1;
    uint32_t channel = 0, code = 0;
    std::function<std::vector<uint8_t>(const WB_MenuIds&)> payload;
};

struct WB_MenuEvents {
    uint32_t id = 0;
    std::string lua;  // empty: a sequence block
    std::vector<WB_MenuCommand> commands;
};

struct WB_MenuElement {
    std::string name;
    uint16_t kind = 0;       // the element kind's type index
    int32_t parent = -1;     // element index within the menu
    int32_t linked = -1, second = -1, target = -1;  // binding's elements
    uint32_t batch = 0;      // 0: the layer's default batch
    WB_MenuNode node;        // header fields; IDs, plane key and body are filled when compiled
    std::string text_key;    // text elements: the string's key, empty for none
    std::string handler;     // the screen that handles the element (the name is stored in the menu); empty: none
    WB_Where text_where;
    WB_MenuTextBlock text;
    WB_MenuMenuBlock menu;
    WB_MenuViewportBlock viewport;
    uint32_t icon_options = 0;
    WB_MenuGraphBlock graph;         // its pop-up IDs are filled when compiled
    int32_t popup = -1, popup_text = -1;  // the graph's pop-up menu and its text
    WB_Where popup_where, popup_text_where;
    float uv[4] = {0, 0, 1, 1};
    uint32_t texture_options = 0;
    WB_MenuFrameBlock frame;         // panels
    std::string title_key;           // panels with a caption: its text's key, empty for none
    WB_Where title_where;
    uint32_t title_batch = 0;        // 0: the caption joins its layer's batch for the font's page
    WB_MenuTitle title;              // its string index and plane key are filled when compiled
    bool strip = true;               // level bars
    WB_MenuTickBoxBlock tick_box;    // tick boxes: the caption is filled from caption_key when compiled
    std::string caption_key;
    WB_MenuScalerBlock scaler;       // sliders
    WB_MenuBox box;                  // boxes
    // Tab lists: each tab's caption key and page element; captions and page IDs are filled when compiled.
    struct Tab {
        std::string caption_key;
        int32_t page = -1;
    };
    std::vector<Tab> tabs;
    WB_MenuButtonBlock button;       // buttons: the caption's string index is filled from caption_key when compiled
    WB_MenuSelectBoxBlock select_box;  // select boxes
    WB_MenuLineGraphBlock line_graph;  // line graphs
    // Spreadsheets: the record (page names, header captions and the notice's ID filled when compiled), each page's
    // name key and each column's header key (empty: none), and the empty-list notice menu's element.
    WB_MenuSheet sheet;
    std::vector<std::string> page_keys;
    std::vector<std::vector<std::string>> header_keys;
    int32_t empty_notice = -1;
    WB_Where empty_notice_where;
    std::vector<WB_MenuEvents> events;
    WB_Where where;
};

struct WB_MenuDef {
    std::string name;      // the file's stem, lower case
    std::string resource;  // its entry in resources.toml
    uint32_t first = 0;    // its first element's number; the others follow in order
    std::vector<WB_MenuElement> elements;
    WB_Where where;
};

struct WB_WidgetDef {
    WB_WidgetRecord record;  // menu item filled from the menu's resource
    std::string menu;
    std::string name1, name2;  // text keys; empty for string 0
    WB_Where where;
};

struct WB_Menus {
    bool present = false;
    WB_MenuContext context;
    std::vector<WB_MenuDef> menus;  // in name order, numbered across all of them
    bool has_widgets = false;
    std::vector<WB_WidgetDef> widgets;
};

// The hash elements are found by: h = 0, k = 0; per signed byte c: k = (k AND 0x3FF) + 1, h = (h + c) x k.
int32_t WB_MenuNameHash(const std::string& name);

class cWB_Menus {
public:
    static constexpr uint32_t MAX_ELEMENT = 65535;  // the item half of an element's ID

    // Reads every menu of ui/menus/ and ui/widgets.toml, numbering the elements across the world; a fault
    // throws cWB_Fault naming the file and line.
    static WB_Menus Read(const WB_World& world);
    // One menu file, checked against the context; element numbers are left to the caller.
    static WB_MenuDef ReadMenu(const std::filesystem::path& file, const WB_MenuContext& context);
    // The texts of text/<language>/menus.toml (none when it is absent).
    static std::map<std::string, std::string> ReadTexts(const std::filesystem::path& file, int32_t code_page);
    // The menu's file content in one language.
    static WB_Menu Compile(const WB_MenuDef& menu, const WB_MenuLanguage& language);
    // Every menu in every set and language it is listed for, and the widget files per language.
    static void Add(std::map<std::string, std::string>& files, const WB_Menus& menus);
    // One warning for each one-line text (mode 3) whose text in the first language is wider than its element's box,
    // measured with the element's font as it is made (cWB_MenusWidths.cpp).
    static std::vector<std::string> Wide_Texts(const WB_Menus& menus, const WB_Fonts& fonts);
};

