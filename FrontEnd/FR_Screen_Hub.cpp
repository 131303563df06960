/** @file FR_Screen_Hub.cpp The hub's screen: its entries and their contexts, the favourites, the highlighted column
 * and the menu an entry opens. */
#include "FR_Screen_Hub.h"

#include <cstdio>
#include <iterator>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "FR_Hub_Table.h"
#include "FR_Screens.h"
#include "UI_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_String.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cFR_Base.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cIPES_System.h"
#include "cKT_Character.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cUIP_Focus_System.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
using HubS = Hub_Screen_State;

// Indexed by column number, so the order must follow the column constants. The names are also
// parts of element names in the scene: "home" leads to "mnu_tb_home", and a changed spelling would
// leave that column without its elements.
const char* const kHubColumnNames[HubS::COLUMNS] = {"home",  "manager",     "coach",      "scout",  "physio",
                                                    "club",  "competition", "favourites", "options"};

// The table's columns are the screen's.
static_assert(int32_t{HUB_COLUMNS} == int32_t{HubS::COLUMNS} && int32_t{HUB_OPTIONS} == int32_t{HubS::OPTIONS} &&
              HUB_COUNTRY_NODE == HubS::COUNTRY_NODE && HUB_HOME_NODE == HubS::HOME_NODE);

// An ID needs both its type and its item. Half an ID counts as empty, and an entry whose node or
// context is empty cannot be opened.
bool Hub_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

cID Hub_Node(uint16_t number) { return cID(UILIB_TYPEID::FlowBox, number); }

// Gives null while no scene is bound, that is before Hub_Screen_Enter and after the state is
// reset, so results must be tested before use.
cUI_Base* Hub_Find(const char* name) {
    cUI_Scene* scene = Hub_Screen_Get_State().scene;
    return scene != nullptr ? scene->FindElementByName(name) : nullptr;
}

cID Hub_User() { return Get_User_ID(nullptr); }

// The coach, scout or physio of the current user's club, as the person resolves; null without user, club or person.
cID Hub_Staff(Hub_Ctx kind) {
    const cKT_User* user = KT_Current_User();
    const cKT_Club* club = user != nullptr ? user->Get_Club() : nullptr;
    if (club == nullptr) return cID();
    // Any kind other than coach and scout reads the physio's post, so only the three staff kinds
    // may be passed in.
    const cID held = kind == Hub_Ctx::COACH ? club->staff.coach : kind == Hub_Ctx::SCOUT ? club->staff.scout
                                                                                          : club->staff.physio;
    const cESYS_Base* person = ESYS_ResolveEntity(held);
    if (person == nullptr) return cID();
    cID id;
    person->Get_ID(&id);
    return id;
}

// Valid indexes run from 1 to one below the capacity: with a capacity of 50, both 0 and 50 are
// refused. A bad index or an empty place is logged and gives an empty ID, which keeps the entry
// from opening.
cID Hub_Country(int32_t index) {
    if (KT_Game_Core == nullptr) return cID();
    const cKT_Countries& countries = KT_Game_Core->countries;
    if (index < 1 || index >= countries.GetCapacity()) {
        BPC_Printf("COLLECTION ERROR: [%s] Indexing with Bad ID [%d]", countries.GetName(), index);
        return cID();
    }
    const auto* country = countries.Item_At(index);
    if (country == nullptr) {
        BPC_Printf("COLLECTION ERROR: [%s] Indexing NULL item with [] operator at index [%d]", countries.GetName(),
                   index);
        return cID();
    }
    cID id;
    country->Get_ID(&id);
    return id;
}

// The staff search opens for an empty post too: the user's club stands in for the missing holder.
cID Hub_Post_Context(cID holder, uint16_t post) {
    // The post is nonzero only for staff search entries. For other entries a missing holder stays
    // empty, so there is nothing to open until the post is filled.
    return post != 0 && !Hub_Complete(holder) ? Get_User_Club_ID(nullptr) : holder;
}

cID Hub_Context(const Hub_Entry& e) {
    switch (e.context) {
    case Hub_Ctx::USER: return Hub_User();
    case Hub_Ctx::COUNTRY: return Hub_Country(e.country);
    default: return Hub_Post_Context(Hub_Staff(e.context), Hub_Entry_Post(e));
    }
}

bool Hub_Is_Staff(cID id) {
    const uint16_t type = id.GetTypeIndex();
    return type == KTCORE_TYPEID_Coach || type == KTCORE_TYPEID_Scout || type == KTCORE_TYPEID_Physio;
}

// A bookmark whose person has left the game or lost his career history, whose object the type registry no longer
// finds, or whose menu the flow does not have: it can open nothing sound.
bool Hub_Bookmark_Gone(cFR_Flow& flow, const cFR_Selection_List::Pair& pair) {
    // The menu is tested first, since without it the context does not matter. A bookmark with an
    // incomplete context is then kept, as there is no object to look for.
    if (flow.Find_Node_By_ID(pair.id) == nullptr) return true;
    if (!Hub_Complete(pair.context)) return false;
    if (Hub_Is_Staff(pair.context)) {
        const auto* person = dynamic_cast<const cKT_Character*>(ESYS_ResolveEntity(pair.context));
        // A cast from null gives null, so a person who cannot be resolved and one who is no
        // character are caught by the same test.
        return person == nullptr || person->Get_CV() == nullptr;
    }
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    const cBPC_TypeID_Entry* entry = types != nullptr ? types->GetEntry(pair.context.GetTypeIndex()) : nullptr;
    // A type without a resolver cannot be checked, so its bookmark is kept rather than treated as
    // gone.
    if (entry == nullptr || entry->resolver == nullptr) return false;
    return types->GetObject(0, &pair.context) == nullptr;
}

std::string Hub_Empty_Text(bool upper) {
    // Falls back to a fixed text when the string table is not loaded or is too short to hold this
    // entry.
    const char* text = KT_CoreStrings != nullptr && HubS::EMPTY_TEXT < KT_CoreStrings->Get_Count()
                           ? KT_Get_Core_String(HubS::EMPTY_TEXT)
                           : KT_NOT_LOCALISED;
    std::string out = text;
    if (upper) cBPC_CharMap::MakeUpper(out.data());
    return out;
}

// Remembers the last text so that an element is written only when its text changes, although
// Hub_Screen_Update asks for this on every pass. Text set on the element by another route would
// not be noticed here.
void Hub_Show(Hub_Item& item, const std::string& text) {
    if (item.text == nullptr || item.shown == text) return;
    item.shown = text;
    item.text->SetDataText(text.c_str());
}

// Emptying the node and the context is what disables a favourite: Hub_Screen_Input refuses to open
// an incomplete ID.
void Hub_Clear_Target(Hub_Item& item, const std::string& text) {
    item.node = cID();
    item.context = cID();
    Hub_Show(item, text);
}

int32_t Hub_Input_Code() { return FR_Frame_Input_Code != nullptr ? *FR_Frame_Input_Code : 0; }

void Hub_Clear_Input() {
    if (FR_Frame_Input_Code != nullptr) *FR_Frame_Input_Code = 0;
}

void Hub_Toggle() {
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetHubCallback() != nullptr) ui->GetHubCallback()();
}

cUI_Base* Hub_Focus() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFocusedElement() : nullptr;
}

// The menu a screen opened from the hub for `node` goes back to: the home screen when it is open, else the menu the
// hub rose over; the home screen itself goes back to none. Null when there is none.
cFR_Base* Hub_Desk(const cFR_System& system, cID node) {
    const cID home = Hub_Node(HubS::HOME_NODE);
    // An open home screen is returned even when it is itself the node to be opened.
    // Hub_Open_Over_Desk allows for the desk and the target being the same.
    for (int32_t i = 0; i < system.Count(); ++i)
        if (system.Get(i)->Get_ID() == home) return system.Get(i);
    return node != home ? system.Get_Top_Active_Menu() : nullptr;
}

cUI_Base* Hub_Top_Element(cUI_Scene* scene) {
    return scene != nullptr && !scene->GetElements().empty() ? scene->GetElements().front() : nullptr;
}

void Hub_Default_Sound(cID resource) { cIPES_System::Get().PlaySound(resource, false, 1.0f, 1.0f); }
}  // namespace

// Optional pointer to a flag kept elsewhere. When the flag is nonzero, the next Hub_Screen_Update
// refills the favourites and sets it back to zero.
int32_t* FR_Hub_Refresh_Mark = nullptr;
// Replaceable hook for the sound of an opening dialog. Null is allowed and means silence.
void (*FR_Hub_Play_Sound)(cID resource) = Hub_Default_Sound;
// Optional hook that is told the staff type when a staff search entry is chosen, before the search
// opens.
void (*FR_Hub_Choose_Post)(uint16_t type) = nullptr;

// The type index of the staff a search entry looks for, or zero for any other entry. Zero is what
// the other functions test to see that an entry is no staff search.
uint16_t Hub_Entry_Post(const Hub_Entry& entry) {
    if (entry.node != HUB_STAFF_SEARCH_NODE) return 0;
    switch (entry.context) {
    case Hub_Ctx::COACH: return KTCORE_TYPEID_Coach;
    case Hub_Ctx::SCOUT: return KTCORE_TYPEID_Scout;
    case Hub_Ctx::PHYSIO: return KTCORE_TYPEID_Physio;
    default: return 0;
    }
}

Hub_Screen_State& Hub_Screen_Get_State() {
    static Hub_Screen_State state;
    return state;
}

// Kind 0 enters the screen, 1 runs one pass and 2 leaves; other kinds are accepted and ignored.
// Only entering can fail, with 0 when there is no scene. The input code is cleared each time, so a
// press does not carry over into the next pass.
int32_t Hub_Screen(cUI_Base* element, int32_t kind) {
    switch (kind) {
    case 0:
        Hub_Clear_Input();
        return Hub_Screen_Enter(element);
    case 1: {
        // The update runs before the input, so that a press acts on the present staff and
        // favourites and not on those of the pass before.
        Hub_Screen_Update();
        Hub_Screen_Input();
        // Compares with the column last highlighted. When the focus moves down into a panel's
        // entries, the highlight function finds no column and leaves that value, so going back up
        // to the same column restarts nothing.
        if (Hub_Focus() != Hub_Screen_Get_State().highlight_focus) Hub_Screen_Highlight();
        Hub_Clear_Input();
        return 1;
    }
    case 2:
        Hub_Clear_Input();
        Hub_Screen_ResetState();
        return 1;
    default: return 1;
    }
}

// The state is reset first, so a failed entry leaves nothing of an earlier visit. The scene must
// be stored before the two steps that follow, because they find their elements through it.
int32_t Hub_Screen_Enter(cUI_Base* element) {
    Hub_Screen_ResetState();
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    if (scene == nullptr) return 0;
    Hub_Screen_Get_State().scene = scene;
    Hub_Screen_Bind_Toolbar();
    Hub_Screen_Build_Items();
    return 1;
}

void Hub_Screen_ResetState() {
    Hub_Screen_State& s = Hub_Screen_Get_State();
    s.scene = nullptr;
    s.full_screen = nullptr;
    s.highlighted = nullptr;
    s.highlight_focus = nullptr;
    s.bookmark_count = 0;
    for (Hub_Column& column : s.columns) column = Hub_Column();
}

// An element the scene lacks leaves a null pointer in its column, which the later code tests for.
void Hub_Screen_Bind_Toolbar() {
    Hub_Screen_State& s = Hub_Screen_Get_State();
    s.full_screen = Hub_Find("POLY_Full_Screen");
    for (int32_t c = 0; c < HubS::COLUMNS; ++c) {
        const std::string name = kHubColumnNames[c];
        Hub_Column& column = s.columns[c];
        column.toolbar = Hub_Find(("mnu_tb_" + name).c_str());
        column.viewport = Hub_Find(("vp_tb_" + name).c_str());
        column.colour = Hub_Find(("tex_tb_colour_" + name).c_str());
    }
}

void Hub_Screen_Build_Items() {
    Hub_Screen_State& s = Hub_Screen_Get_State();
    char name[32];
    for (int32_t c = 0; c < HubS::COLUMNS; ++c) {
        // Panels are numbered from 1, so column 0 has "palette1". They start hidden, and
        // Hub_Screen_Highlight shows the one that is needed.
        std::snprintf(name, sizeof name, "palette%d", c + 1);
        Hub_Column& column = s.columns[c];
        column.panel = Hub_Find(name);
        if (column.panel != nullptr) column.panel->SetActive(0);
        column.items.clear();
    }
    // Entries are sorted into their columns in table order. An entry's column is used directly as
    // an index and must be below COLUMNS.
    for (const Hub_Entry& e : kHubEntries) {
        Hub_Item item;
        item.element = Hub_Find(e.element);
        // The arrow keys reach an entry though it shows no object's data.
        if (item.element != nullptr) item.element->SetOption24(1);
        item.node = Hub_Node(e.node);
        item.context = Hub_Context(e);
        item.post = Hub_Entry_Post(e);
        // A country's entry names the country its screen shows.
        cBPC_String country;
        // Only a country that resolves and has a name replaces the entry's text. Otherwise
        // item.text stays unset here and the scene's own wording remains.
        if (e.context == Hub_Ctx::COUNTRY && Hub_Complete(item.context) &&
            cKT_TypeInfo::Get_Display_Name(item.context, &country) != 0 && country.c_str()[0] != '\0') {
            item.text = item.element;
            Hub_Show(item, country.c_str());
        }
        s.columns[e.column].items.push_back(item);
    }
    // The favourites get their slots here with empty targets; Hub_Screen_Update fills them from
    // the flow's bookmarks. Both kinds of element name count from 1.
    for (int32_t n = 1; n <= HubS::FAVOURITE_ENTRIES; ++n) {
        Hub_Item favourite;
        std::snprintf(name, sizeof name, "nfav%d_%d", HubS::FAVOURITES + 1, n);
        favourite.element = Hub_Find(name);
        if (favourite.element != nullptr) favourite.element->SetOption24(1);
        std::snprintf(name, sizeof name, "txt_Favourites%d", n);
        favourite.text = Hub_Find(name);
        s.columns[HubS::FAVOURITES].items.push_back(favourite);
    }
}

// Brings the contexts and the favourites up to date on every pass, since the user, the staff and
// the bookmarks may change while the hub is open. Without a flow only the contexts are renewed.
void Hub_Screen_Update() {
    Hub_Screen_State& s = Hub_Screen_Get_State();
    const cID user = Hub_User();
    for (Hub_Item& item : s.columns[HubS::MANAGER].items) item.context = user;
    const struct {
        int32_t column;
        Hub_Ctx kind;
    } staff[] = {{HubS::COACH, Hub_Ctx::COACH}, {HubS::SCOUT, Hub_Ctx::SCOUT}, {HubS::PHYSIO, Hub_Ctx::PHYSIO}};
    for (const auto& st : staff) {
        const cID person = Hub_Staff(st.kind);
        for (Hub_Item& item : s.columns[st.column].items) item.context = Hub_Post_Context(person, item.post);
    }

    cFR_Flow* flow = cFR_Flow::Get();
    if (flow == nullptr) return;
    cFR_Selection_List& list = flow->Get_Selection();
    std::vector<Hub_Item>& favourites = s.columns[HubS::FAVOURITES].items;
    bool removed = false;
    // The index moves on only past a bookmark that stays. After a removal the next one slides into
    // the same place: with the second of three removed, the third is tested at index 1. A removal
    // that fails also moves on, or the loop would not end.
    for (int32_t i = 0; i < list.Get_Count();) {
        // A copy, not a reference: the pair is still needed after Remove has taken it out of the
        // list.
        const cFR_Selection_List::Pair pair = list.Get(i);
        if (!Hub_Bookmark_Gone(*flow, pair) || !list.Remove(pair.id, pair.context)) {
            ++i;
            continue;
        }
        removed = true;
        for (Hub_Item& item : favourites)
            if (item.node == pair.id && item.context == pair.context) Hub_Clear_Target(item, Hub_Empty_Text(false));
    }

    const int32_t count = list.Get_Count();
    bool refill = removed || count != s.bookmark_count;
    if (FR_Hub_Refresh_Mark != nullptr && *FR_Hub_Refresh_Mark != 0) {
        *FR_Hub_Refresh_Mark = 0;
        refill = true;
    }
    // With every slot in use, one bookmark replaced by another leaves the count unchanged. The
    // pairs are therefore compared one by one until the first difference.
    if (!refill && count == static_cast<int32_t>(favourites.size())) {
        for (int32_t i = 0; i < count && !refill; ++i)
            refill = favourites[static_cast<size_t>(i)].node != list.Get(i).id ||
                     favourites[static_cast<size_t>(i)].context != list.Get(i).context;
    }
    if (refill) Hub_Screen_Fill_Favourites();
    // Slots past the last bookmark are emptied, so a former favourite can no longer be chosen
    // there.
    for (size_t i = static_cast<size_t>(count); i < favourites.size(); ++i) Hub_Clear_Target(favourites[i], Hub_Empty_Text(true));
}

void Hub_Screen_Fill_Favourites() {
    Hub_Screen_State& s = Hub_Screen_Get_State();
    cFR_Flow* flow = cFR_Flow::Get();
    if (flow == nullptr) return;
    const cFR_Selection_List& list = flow->Get_Selection();
    // Stores the full number of bookmarks, even when there are more than slots, because
    // Hub_Screen_Update compares it with the full number again.
    s.bookmark_count = list.Get_Count();
    std::vector<Hub_Item>& favourites = s.columns[HubS::FAVOURITES].items;
    for (int32_t i = 0; i < s.bookmark_count && i < static_cast<int32_t>(favourites.size()); ++i) {
        Hub_Item& item = favourites[static_cast<size_t>(i)];
        item.node = list.Get(i).id;
        item.context = list.Get(i).context;
        Hub_Show(item, Hub_Screen_Get_Item_Title(i));
    }
}

// Builds the menu's title, adds " : " and the name of the context, and makes it upper case:
// "Squad" for "Rovers" becomes "SQUAD : ROVERS". A user's name is not added. A bad index, or a
// node that is not a menu, gives a single space.
std::string Hub_Screen_Get_Item_Title(int32_t i) {
    cFR_Flow* flow = cFR_Flow::Get();
    if (flow == nullptr || i < 0 || i >= flow->Get_Selection().Get_Count()) return " ";
    const cFR_Selection_List::Pair& pair = flow->Get_Selection().Get(i);
    const auto* menu = dynamic_cast<const cFR_Menu*>(flow->Find_Node_By_ID(pair.id));
    if (menu == nullptr) return " ";
    std::string title = menu->Get_Title_Text();
    cBPC_String name;
    if (Hub_Complete(pair.context) && pair.context.GetTypeIndex() != KTCORE_TYPEID_User &&
        cKT_TypeInfo::Get_Display_Name(pair.context, &name) != 0)
        title += std::string(" : ") + name.c_str();
    cBPC_CharMap::MakeUpper(title.data());
    return title;
}

// Back closes the hub and accept opens the focused entry. The code is cleared before either takes
// effect, so nothing opened by the press can read it again.
void Hub_Screen_Input() {
    const int32_t code = Hub_Input_Code();
    if (code == UI_INPUT_BACK) {
        Hub_Clear_Input();
        Hub_Toggle();
        return;
    }
    if (code != UI_INPUT_ACCEPT) return;
    Hub_Clear_Input();
    Hub_Screen_State& s = Hub_Screen_Get_State();
    cUI_Base* focus = Hub_Focus();
    if (focus == nullptr) return;
    cID node;
    cID context;
    uint16_t post = 0;
    // The home column has its target on the toolbar itself. The other toolbars match no item, so
    // accepting on one leaves the node empty and ends at the test below.
    if (focus == s.columns[HubS::HOME].toolbar) {
        node = Hub_Node(HubS::HOME_NODE);
        context = Hub_User();
    } else {
        bool found = false;
        for (const Hub_Column& column : s.columns) {
            for (const Hub_Item& item : column.items) {
                if (item.element != focus) continue;
                node = item.node;
                context = item.context;
                post = item.post;
                found = true;
                break;
            }
            if (found) break;
        }
    }
    cFR_Flow* flow = cFR_Flow::Get();
    if (!Hub_Complete(node) || !Hub_Complete(context) || flow == nullptr) return;
    cFR_Base* target = flow->Find_Node_By_ID(node);
    // An entry may ask a question rather than show a menu (the exit's quit question).
    if (target == nullptr) target = flow->Find_Node_By_ID(cID(UILIB_TYPEID::FlowIf, node.GetItemIndex()));
    if (target == nullptr) return;
    cFR_System& system = flow->Get_System();
    // The menu under the hub: the hub itself is the raised exception while its entries are chosen.
    const cFR_Base* below = system.Get_Top_Active_Menu();
    // Choosing the menu that already lies under the hub only lowers the hub. COUNTRY_NODE is
    // exempt, so that it opens again with the newly chosen context.
    if (below != nullptr && below->Get_ID() == node && node.GetItemIndex() != HubS::COUNTRY_NODE) {
        Hub_Toggle();
        return;
    }
    if (post != 0 && FR_Hub_Choose_Post != nullptr) FR_Hub_Choose_Post(post);
    // The step reached from here may change the screen's state: keep what the opening needs.
    cUI_Scene* hub_scene = s.scene;
    Hub_Toggle();
    cFR_Base* opened = nullptr;
    // A menu takes the place of the open ones, apart from the desk, with the hub's top element as
    // its parent. A dialog closes nothing and opens over the menu that is on top once the hub has
    // been lowered.
    if (!target->Is_Dialog()) {
        cUI_Base* top = Hub_Top_Element(hub_scene);
        if (top != nullptr) top->SetLinkedField(context);
        opened = Hub_Open_Over_Desk(system, target, top, context, false);
    } else {
        if (FR_Hub_Play_Sound != nullptr) FR_Hub_Play_Sound(cID(4, HubS::DIALOG_SOUND));
        auto* over = dynamic_cast<cFR_Menu*>(system.Get_Top_Active_Menu());
        opened = system.Open_Menu(target, Hub_Top_Element(over != nullptr ? over->GetScene() : nullptr), context);
    }
    if (opened != nullptr) opened->Set_Context_ID(context);
    // An empty ID withdraws any forced context, whether or not the opening succeeded.
    flow->Set_Forced_Context(cID());
}

// Opens a menu so that the desk lies beneath it to return to. When the target is itself the desk,
// or there is none, only the target is opened. With desk_closes_too the desk is closed along with
// the others and then opened afresh.
cFR_Base* Hub_Open_Over_Desk(cFR_System& system, cFR_Base* target, cUI_Base* parent, cID context, bool desk_closes_too) {
    if (target == nullptr) return nullptr;
    const cID node = target->Get_ID();
    cFR_Base* desk = Hub_Desk(system, node);
    // Both values are read before the menus are deactivated, because closing the desk may change
    // them.
    const bool desk_shown = desk != nullptr && desk->Is_Active();
    const int32_t desk_returns = desk != nullptr && desk->Get_Return() ? 1 : 0;
    system.Deactivate_All_But(desk_closes_too ? nullptr : desk);
    if (desk == nullptr) return system.Open_Menu(target, parent, context);
    // Closed with the others, the desk is opened again as it was: its return word too, or a later exit of its own
    // would drop it from the stack.
    if (desk_closes_too) desk->Set_Return(desk_returns);
    // A desk that was open but not shown is opened again as well, so that it is active before the
    // target covers it. A desk that stayed shown is left alone.
    if (desk->Get_ID() != node && (desk_closes_too || !desk_shown)) system.Open_Menu(desk, nullptr, desk->Get_Context_ID());
    return system.Open_Menu(target, parent, context);
}

void Hub_Screen_Highlight() {
    Hub_Screen_State& s = Hub_Screen_Get_State();
    cUI_Base* focus = Hub_Focus();
    if (focus == nullptr) return;
    int32_t j = -1;
    for (int32_t c = 0; c < HubS::COLUMNS; ++c)
        if (s.columns[c].toolbar == focus) j = c;
    // Focus on something other than a toolbar, such as an entry in the open panel, leaves the
    // highlight and the panel as they are.
    if (j < 0) return;
    // The old column is switched off and its panel hidden before the new one appears, so two
    // panels are not open at once.
    if (s.highlighted != nullptr && s.highlighted != focus) {
        s.highlighted->RestartEventBlockRecursive(HubS::BLOCK_UNHIGHLIGHT, 1);
        for (const Hub_Column& column : s.columns)
            if (column.toolbar == s.highlighted && column.panel != nullptr) column.panel->SetActive(0);
    }
    focus->RestartEventBlockRecursive(HubS::BLOCK_HIGHLIGHT, 1);
    if (s.columns[j].panel != nullptr) s.columns[j].panel->SetActive(1);
    // The focus list holds only the shown entries: built again with the new panel's, the column keeping the focus.
    if (s.scene != nullptr && s.highlighted != focus) {
        cUIP_Focus_System& list = s.scene->GetFocusSystem();
        list.Rebuild(0);
        list.SetFocus(focus);
    }
    // Stored last, because the tests above still need the column highlighted before.
    s.highlighted = focus;
    s.highlight_focus = focus;
}
