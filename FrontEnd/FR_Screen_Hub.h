/** @file FR_Screen_Hub.h The hub's screen: the quick-navigation toolbar of nine columns over the menus, each column's
 * panel of entries leading to a menu of the flow with a context, the favourites from the bookmarks. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cID.h"

struct Hub_Entry;

class cFR_Base;
class cFR_System;
class cUI_Base;
class cUI_Scene;

// One entry of a column: its element, the flow node it opens (a FlowBox ID), the context it opens it with, and for
// the favourites and the countries the text that names it.
struct Hub_Item {
    cUI_Base* element = nullptr;
    cID node;
    cID context;
    cUI_Base* text = nullptr;
    std::string shown;  // the text last given to `text`, so that an unchanged one is not set every frame
    uint16_t post = 0;  // the staff post (its type index) the entry's screen hires for; 0 for none
};

// A toolbar column: its toolbar menu, viewport and colour texture, its panel, its entries.
struct Hub_Column {
    cUI_Base* toolbar = nullptr;
    cUI_Base* viewport = nullptr;
    cUI_Base* colour = nullptr;
    cUI_Base* panel = nullptr;
    std::vector<Hub_Item> items;
};

struct Hub_Screen_State {
    enum : int32_t {
        HOME = 0,
        MANAGER,
        COACH,
        SCOUT,
        PHYSIO,
        CLUB,
        COMPETITION,
        FAVOURITES,
        OPTIONS,
        COLUMNS,
    };
    static constexpr int32_t FAVOURITE_ENTRIES = 12;
    // The flow node the home toolbar opens, and the one the club entries share (reopened for another country).
    static constexpr uint16_t HOME_NODE = 6;
    static constexpr uint16_t COUNTRY_NODE = 1510;
    // Core string of an entry without a target, the sound a dialog entry opens with.
    static constexpr int32_t EMPTY_TEXT = 381;
    static constexpr uint16_t DIALOG_SOUND = 14006;
    // Event blocks of the toolbar menus: highlighted, and no longer.
    static constexpr int32_t BLOCK_HIGHLIGHT = 401;
    static constexpr int32_t BLOCK_UNHIGHLIGHT = 402;

    cUI_Scene* scene = nullptr;
    cUI_Base* full_screen = nullptr;
    cUI_Base* highlighted = nullptr;      // the toolbar menu highlighted
    cUI_Base* highlight_focus = nullptr;  // the focus element the highlight was made for
    int32_t bookmark_count = 0;           // the bookmark count at the last refill of the favourites
    Hub_Column columns[COLUMNS];
};

// The screen's state (one hub).
Hub_Screen_State& Hub_Screen_Get_State();

// The screen callback registered as "Hub": 0 enters (0 without element or scene), 1 steps, 2 leaves; 1 otherwise.
int32_t Hub_Screen(cUI_Base* element, int32_t kind);
int32_t Hub_Screen_Enter(cUI_Base* element);
void Hub_Screen_ResetState();
// The toolbar triplets and "POLY_Full_Screen" looked up in the scene.
void Hub_Screen_Bind_Toolbar();
// Panels deactivated and every column's entries built anew, with their contexts.
void Hub_Screen_Build_Items();
// Each frame: the contexts of the user's and his staff's entries, bookmarks of people gone removed, the favourites.
void Hub_Screen_Update();
void Hub_Screen_Fill_Favourites();
// Bookmark i's title: the menu's title and the context's name, upper case; " " when the flow has no such menu.
std::string Hub_Screen_Get_Item_Title(int32_t i);
// Accept opens the focused entry's menu (the hub closing), Back closes the hub.
void Hub_Screen_Input();
// The focused toolbar column's panel shown, the one before hidden.
void Hub_Screen_Highlight();
// Opens `target` from `parent` with the context over the desk: the home screen when it is open, else the menu on top
// (none under the home screen itself). Every other open menu closes and the desk stays beneath, taken up again when
// it was left, so that the new screen's way back leads to it; with `desk_closes_too` the desk closes with the others
// and is opened again at once as it was. The opened menu, or null.
cFR_Base* Hub_Open_Over_Desk(cFR_System& system, cFR_Base* target, cUI_Base* parent, cID context, bool desk_closes_too);

// The staff post an entry's screen hires for: the staff search's entry in each staff column names that column's
// post (its type index); 0 for every other entry.
uint16_t Hub_Entry_Post(const Hub_Entry& entry);
// Told the entry's post as the entry opens; set by the program, null: nobody is told.
extern void (*FR_Hub_Choose_Post)(uint16_t type);

// Set when the hub opens or closes: the next step refills the favourites and clears it. Null: never set.
extern int32_t* FR_Hub_Refresh_Mark;
// Plays a sound resource once at full volume; the sound system's by default, replaced in tests.
extern void (*FR_Hub_Play_Sound)(cID resource);
