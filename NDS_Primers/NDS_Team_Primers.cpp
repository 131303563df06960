/** @file NDS_Team_Primers.cpp The user's line-up sheet: formation and variant pickers, the two team settings, the
 * line-up lists, the special roles and the position label. */
#include "NDS_Team_Primers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Formations.h"
#include "KT_Positions.h"
#include "NDS_Club_Common.h"
#include "NDS_Player_Common.h"
#include "cKTME_Control.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "kt_core.h"

namespace {

// These primers show and edit the current user's line-up sheet as fields of context 21. The two
// formation pickers both end in NDS_Team_Take_Formation, which switches the user's tactic and then
// carries the line-up over to a match in progress. The setting pickers write to the user and,
// during a match, to the engine's side as well. The list primers fill an ID store from the
// tactic's slots, its bench and the squad, while the role primers read and set the club's special
// role holders. The table at the end binds field numbers to primers, many of them one template
// with different arguments.
constexpr int32_t NDS_TEAM_CONTEXT = 21;
constexpr int32_t NDS_TEAM_SHAPES = 7;
constexpr int32_t NDS_TEAM_FOUR_WAY = 4;
constexpr int32_t NDS_TEAM_TWO_WAY = 2;
constexpr int32_t NDS_TEAM_STRING_SUBSTITUTE = 343;
constexpr uint16_t NDS_TEAM_ICON_KIND = 3;
constexpr int32_t NDS_TEAM_ICON_BASE = 10284;
// Play states of the engine in which the user's side takes a new tactic over.
constexpr int32_t NDS_TEAM_STATE_PLAYING = 10;
constexpr int32_t NDS_TEAM_STATE_KICK_OFF = 1;

// The selected special-role kind: nothing in the game changes it.
int32_t g_nds_team_selected_role = 0;

// Fetched afresh by each primer, because NDS_Team_Take_Formation can change which tactic is the
// current one. Null without a user or without a tactic.
cKT_Tactic* NDS_Team_Tactic() {
    const cKT_User* user = KT_Current_User();
    return user != nullptr ? user->Get_Tactic() : nullptr;
}

// A tactic's item index is its formation number, so one number finds the tactic both in the user's
// set and in the game's.
int32_t NDS_Team_Formation(const cKT_Tactic& tactic) { return tactic.id.GetItemIndex(); }

// The formation of a variant kind in a shape 1-7; -1 for a shape outside.
int32_t NDS_Team_Formation_For(int32_t kind, int32_t shape) {
    // Shapes count from 1 here and from 0 in Get_Formation_ID, hence the minus one. The -1 for a
    // bad shape is turned away later by the `formation < 1` test.
    return shape >= 1 && shape <= NDS_TEAM_SHAPES ? Get_Formation_ID(kind, shape - 1) : -1;
}

// The engine's side of the user while his match is on; null otherwise.
cKTME_Team* NDS_Team_Engine_Side() { return KTME_Game_Control != nullptr ? KTME_Game_Control->Get_User_Team() : nullptr; }

// Only the item half of the linked ID is looked at, so an ID with a type but item 0 still counts
// as a query.
bool NDS_Team_Range_Query(const cNDS_Prime* p) { return p->store == nullptr && p->linked_id.GetItemIndex() == 0; }

// The new tactic takes the old one's line-up and bench while the user's side is in play, and the engine's
// players work their formation cells out again.
void NDS_Team_Engine_Update(const cKT_Tactic* old_tactic) {
    cKTME_Team* side = NDS_Team_Engine_Side();
    cKT_Tactic* now = NDS_Team_Tactic();
    // No side means no match, and then there is nothing to carry over. A side also proves that
    // KTME_Game_Control is set, which the next line relies on.
    if (side == nullptr || now == nullptr) return;
    const int32_t state = KTME_Game_Control->Get_Play_State();
    if (state != NDS_TEAM_STATE_PLAYING && state != NDS_TEAM_STATE_KICK_OFF) return;
    // Only the players move across, slot by slot: whoever held slot 3 holds slot 3 of the new
    // tactic and takes that slot's position. Without the copy, the change of formation would also
    // put the new tactic's own saved line-up on the pitch.
    if (old_tactic != nullptr && old_tactic != now) {
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) now->slots[k].player = old_tactic->slots[k].player;
        for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s) now->substitutes[s] = old_tactic->substitutes[s];
    }
    // Needed even when no line-up was copied, since the cells depend on the formation.
    side->Mark_Cells_Dirty();
}

// The user's tactic becomes the one of the formation (his own), followed by the engine update.
void NDS_Team_Take_Formation(int32_t formation) {
    cKT_User* user = KT_Current_User();
    // The formation must be one the user owns. A failed lookup arrives as -1 and ends here,
    // leaving the current tactic as it was.
    if (user == nullptr || formation < 1 || user->tactics.Get_Tactic(formation) == nullptr) return;
    // A copy of the old tactic is taken before the switch, so the engine update works from the
    // line-up as it stood, whatever the switch does to the original.
    cKT_Tactic before;
    const cKT_Tactic* old_tactic = user->Get_Tactic();
    if (old_tactic != nullptr) before.Copy(*old_tactic);
    user->Set_Tactic(user->tactics.Get_Tactic(formation)->id);
    NDS_Team_Engine_Update(old_tactic != nullptr ? &before : nullptr);
}

int32_t NDS_Team_Shape(cNDS_Prime* p) {
    const cKT_Tactic* tactic = NDS_Team_Tactic();
    if (tactic == nullptr) return 0;
    if (NDS_Team_Range_Query(p)) {
        // The picker's rows count from 0 and shapes from 1: shape 4 stands at row 3.
        p->selection_index = Get_Formation_Shape(NDS_Team_Formation(*tactic)) - 1;
        return NDS_TEAM_SHAPES;
    }
    if (p->selection_index < 0 || p->selection_index >= NDS_TEAM_SHAPES) return 0;
    p->sort_value = p->selection_index;
    // This picker always offers variant kind 0 of the shape; row 2 means shape 3. Other variants
    // are reached through the variant picker.
    const int32_t formation = NDS_Team_Formation_For(0, p->selection_index + 1);
    // The game's standard tactic supplies the linked ID and proves that the formation exists. What
    // the user receives on submission is his own tactic of that number.
    const cKT_Tactic* standard =
        formation > 0 && KT_Game_Core != nullptr ? KT_Game_Core->tactics.Get_Tactic(formation) : nullptr;
    if (standard != nullptr) {
        p->text = Get_Formation_Name(formation);
        p->linked_id = standard->id;
    }
    // A step is required as well as the submission. Otherwise confirming without moving would
    // replace the user's chosen variant with kind 0 of the same shape.
    if (p->IsSubmission() && p->step != cNDS_Prime::STEP_NONE && standard != nullptr)
        NDS_Team_Take_Formation(formation);
    return 1;
}

int32_t NDS_Team_Variant(cNDS_Prime* p) {
    const cKT_Tactic* tactic = NDS_Team_Tactic();
    if (tactic == nullptr) return 0;
    const int32_t formation = NDS_Team_Formation(*tactic);
    const int32_t shape = Get_Formation_Shape(formation);
    int32_t kinds[KT_FORMATION_VARIANTS] = {};
    // Only the first `count` entries are filled, and they differ from shape to shape, so a row has
    // meaning only together with the current shape.
    const int32_t count = Get_Shape_Variant_Kinds(shape, kinds);
    if (NDS_Team_Range_Query(p)) {
        const int32_t own = Get_Formation_Variant(formation);
        // Finds the row of the current variant. If it is not listed, the search ends at `count`
        // and the remainder turns that into row 0: with three kinds, a hit on the last gives 2 and
        // a miss gives 3 % 3 = 0.
        p->selection_index = static_cast<int32_t>(std::find(kinds, kinds + count, own) - kinds) % count;
        return count;
    }
    if (p->selection_index < 0 || p->selection_index >= count) return 0;
    const int32_t kind = kinds[p->selection_index];
    p->text = Get_Variant_Text(kind);
    // The sort value is the kind, not the row, because the same row can stand for different kinds
    // in different shapes.
    p->sort_value = kind;
    p->linked_id = cID(KTCORE_TYPEID_NDS, static_cast<uint16_t>(kind));
    // A kind without a formation in the shape changes nothing.
    if (p->IsSubmission()) NDS_Team_Take_Formation(NDS_Team_Formation_For(kind, shape));
    return 1;
}

// The tactic the source names: the user's own of that formation, else the game's standard one.
const cKT_Tactic* NDS_Team_Source_Tactic(const cNDS_Prime* p) {
    if (p->source_id.GetTypeIndex() != KTCORE_TYPEID_Tactic) return nullptr;
    const int32_t index = p->source_id.GetItemIndex();
    const cKT_User* user = KT_Current_User();
    // The user's own tactic comes first, so his version is shown where he has one; the game's
    // standard set is the fallback, also when there is no user.
    if (user != nullptr && user->tactics.Get_Tactic(index) != nullptr) return user->tactics.Get_Tactic(index);
    return KT_Game_Core != nullptr ? KT_Game_Core->tactics.Get_Tactic(index) : nullptr;
}

// Which parts of the name a field shows. Both_Icon has the same text as Both and adds the
// formation's picture.
enum class NDS_Team_Tactic_Text { Both_Icon, Both, Variant, Formation };
template <NDS_Team_Tactic_Text SHOWN>
int32_t NDS_Team_Tactic_Name(cNDS_Prime* p) {
    const cKT_Tactic* tactic = NDS_Team_Source_Tactic(p);
    if (tactic == nullptr) return 0;
    const int32_t formation = NDS_Team_Formation(*tactic);
    // snprintf cuts a longer name to 255 characters and always ends the text.
    char text[256];
    switch (SHOWN) {
        case NDS_Team_Tactic_Text::Both_Icon:
        case NDS_Team_Tactic_Text::Both:
            std::snprintf(text, sizeof text, "%s %s", Get_Formation_Name(formation), Get_Formation_Variant_Text(formation));
            break;
        case NDS_Team_Tactic_Text::Variant: std::snprintf(text, sizeof text, "%s", Get_Formation_Variant_Text(formation)); break;
        case NDS_Team_Tactic_Text::Formation: std::snprintf(text, sizeof text, "%s", Get_Formation_Name(formation)); break;
    }
    p->text = text;
    p->linked_id = p->source_id;
    // Icons lie in formation order from the base number, so formation 5 uses icon 10289.
    if (SHOWN == NDS_Team_Tactic_Text::Both_Icon)
        p->picture.SetIconID(cID(NDS_TEAM_ICON_KIND, static_cast<uint16_t>(NDS_TEAM_ICON_BASE + p->source_id.GetItemIndex())));
    return 1;
}

// --- The two team settings: the user's play values 0 (four-way, 1-4) and 1 (two-way, 1-2); the engine's copies
// are its side's instructions.
template <int32_t WHICH>
int32_t* NDS_Team_Engine_Setting(cKTME_Team& side) {
    // Points into the side's own instructions, so a write through it changes the running match.
    // Use it at once and do not keep it beyond the side's life.
    return WHICH == 0 ? &side.instructions.style : &side.instructions.second;
}

template <int32_t WHICH, int32_t POSITIONS, const int32_t* STRINGS>
int32_t NDS_Team_Setting_Picker(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    if (NDS_Team_Range_Query(p)) {
        // Settings are stored from 1 and picker rows count from 0, so a stored 3 stands at row 2;
        // the submission below adds the one back.
        p->selection_index = user->play_values[WHICH] - 1;
        return POSITIONS;
    }
    p->sort_value = p->selection_index;
    // A row outside the list still sets the sort value but gets no text, and the same test below
    // keeps it from being stored.
    if (p->selection_index >= 0 && p->selection_index < POSITIONS) p->text = NDS_Core_String(STRINGS[p->selection_index]);
    if (p->IsSubmission() && p->selection_index >= 0 && p->selection_index < POSITIONS) {
        user->play_values[WHICH] = p->selection_index + 1;
        // The engine plays from its own copy, so during a match the choice has to be written there
        // too; the user's value alone would not reach the side on the pitch.
        if (cKTME_Team* side = NDS_Team_Engine_Side()) *NDS_Team_Engine_Setting<WHICH>(*side) = p->selection_index + 1;
    }
    return 1;
}

template <int32_t WHICH, int32_t POSITIONS, const int32_t* STRINGS>
int32_t NDS_Team_Setting_Text(cNDS_Prime* p) {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    // Here the sort value is the stored setting, counted from 1, unlike the picker's row. A
    // setting outside the range keeps its number but brings no text.
    const int32_t setting = user->play_values[WHICH];
    p->sort_value = setting;
    if (setting >= 1 && setting <= POSITIONS) p->text = NDS_Core_String(STRINGS[setting - 1]);
    return 1;
}

// Entry n names setting n + 1. The primers check rows against their POSITIONS argument and not
// against the table's length, so the two must change together, and the long table must keep the
// same order.
constexpr int32_t kNDS_Team_Four_Way[] = {469, 252, 251, 253};
constexpr int32_t kNDS_Team_Four_Way_Long[] = {505, 506, 507, 508};
constexpr int32_t kNDS_Team_Two_Way[] = {255, 254};
constexpr int32_t kNDS_Team_Two_Way_Long[] = {503, 504};

// --- Line-up lists.
bool NDS_Team_Is_Player(cID id) { return id.GetItemIndex() != 0 && NDS_Resolve_Player_ID(id) != nullptr; }

cBPC_Filter<cID>* NDS_Team_ID_List(cNDS_Prime* p, int32_t capacity) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    // The list is sized before any add. The minimum of 1 covers callers that ask for no room, such
    // as one without a club.
    if (list != nullptr) list->Resize(std::max(capacity, 1));
    return list;
}

// Each choice extends the one before it: starters, then the bench, then the rest of the squad.
enum class NDS_Team_List { Line_Up, With_Bench, Squad };
template <NDS_Team_List WHICH>
int32_t NDS_Team_Line_Up(cNDS_Prime* p) {
    const cKT_Club* club = Get_User_Club();
    cBPC_Filter<cID>* list = NDS_Team_ID_List(p, club != nullptr ? static_cast<int32_t>(club->staff.squad.size()) : 0);
    if (list == nullptr) return 0;
    const cKT_Tactic* tactic = NDS_Team_Tactic();
    // The store already exists at this point, so without a tactic the result is a valid empty list
    // and not a failure.
    if (tactic == nullptr) return 1;
    std::vector<cID> listed;
    const auto add = [&](cID id) {
        // IDs of a save that name no player are passed over.
        if (!NDS_Team_Is_Player(id) || std::find(listed.begin(), listed.end(), id) != listed.end()) return;
        // An ID is remembered only once the list has accepted it, so `listed` matches the rows
        // exactly.
        if (list->Add(id)) listed.push_back(id);
    };
    // The order of the adds is the order of the rows. An ID is kept at its first appearance, so a
    // starter who is also named on the bench stays among the starters.
    for (const KT_Tactic_Slot& slot : tactic->slots) add(slot.player);
    if (WHICH == NDS_Team_List::Line_Up) return 1;
    for (cID id : tactic->substitutes) add(id);
    if (WHICH == NDS_Team_List::With_Bench || club == nullptr) return 1;
    // During the user's match only those on the sheet may be picked.
    if (NDS_Team_Engine_Side() != nullptr && KTME_Game_Control->Get_Play_State() == NDS_TEAM_STATE_PLAYING) return 1;
    // Players already on the sheet are dropped as duplicates by `add`, so this appends just the
    // remaining squad members.
    for (cID id : club->staff.squad) add(id);
    return 1;
}

// --- Special roles.
int32_t NDS_Team_Selected_Role() { return g_nds_team_selected_role; }

// The role comes from a function and not a plain number, so the fixed roles and the one selected
// at run time can share this code.
template <int32_t (*KIND)()>
int32_t NDS_Team_Role_Holder(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    char name[256] = {};
    player->Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = NDS_Player_ID(*player);
    NDS_Set_Position_Colour(p, player->Get_Position());
    if (p->IsSubmission()) {
        // Only a club with a human manager takes a holder from the sheet.
        cKT_Club* club = NDS_Resolve_Club_ID(player->Get_Club_ID(nullptr));
        // The role is set at the player's own club, found from his ID, and not at whichever club
        // the user is viewing.
        if (club != nullptr && club->Is_User_Club()) club->Set_Special_Role_Player(KIND(), p->linked_id);
    }
    return 1;
}

template <int32_t (*KIND)()>
int32_t NDS_Team_Role_Candidates(cNDS_Prime* p) {
    const int32_t kind = KIND();
    // For role 0 the candidates include slot 0; for every other role the list starts at slot 1,
    // and the capacity shrinks by the same one.
    const int32_t first = kind == 0 ? 0 : 1;
    cBPC_Filter<cID>* list = NDS_Team_ID_List(p, cKT_Tactic::SLOT_COUNT - first);
    if (list == nullptr) return 0;
    const cKT_Tactic* tactic = NDS_Team_Tactic();
    const cKT_Club* club = Get_User_Club();
    const cID holder = club != nullptr ? club->Get_Special_Role_Player(kind) : cID();
    int32_t row = -1;
    if (tactic != nullptr) {
        for (int32_t k = first; k < cKT_Tactic::SLOT_COUNT; ++k) {
            const cID id = tactic->slots[k].player;
            if (!NDS_Team_Is_Player(id) || !list->Add(id)) continue;
            // The row is taken from the list's count and not from the slot, since slots without a
            // player are skipped. With first = 1, slot 1 empty and the holder in slot 2, the row
            // is 0.
            if (id == holder && holder.GetItemIndex() != 0) row = list->GetCount() - 1;
        }
    }
    // Runs after the list is filled and also when nobody matched: -1 stands for no holder among
    // the listed starters.
    p->store->GetTyped()->Set_Select_Row(row);
    return 1;
}

// Wraps a constant in a function so that it fits the KIND argument of the two role templates.
template <int32_t KIND>
int32_t NDS_Team_Kind() {
    return KIND;
}

template <const int32_t* STRINGS>
int32_t NDS_Team_Role_Text(cNDS_Prime* p) {
    const int32_t kind = NDS_Team_Selected_Role();
    // A role outside the club's range leaves the text alone. Both string tables must have at least
    // SPECIAL_ROLES entries, since only this test limits the index.
    if (kind >= 0 && kind < cKT_Club::SPECIAL_ROLES) p->text = NDS_Core_String(STRINGS[kind]);
    return 1;
}
// Indexed by role kind. Kinds 0 and 6 share one string here, and likewise in the titles below.
constexpr int32_t kNDS_Team_Role_Names[] = {488, 492, 493, 490, 489, 491, 488, 494};
constexpr int32_t kNDS_Team_Role_Titles[] = {450, 454, 455, 452, 451, 453, 450, 456};

// --- The position label of a player on the sheet.
int32_t NDS_Team_Position_Label(cNDS_Prime* p) {
    const cID id = p->Get_Typed_ID(KTCORE_TYPEID_Player);
    if (id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return 0;
    const cKT_Tactic* tactic = NDS_Team_Tactic();
    // Without a tactic the slot is -1, and the player then falls through both tests to the dash at
    // the end.
    const int32_t slot = tactic != nullptr ? LineUp_Find_Starter(id, tactic) : -1;
    if (slot >= 0) {
        // The label is the position of the slot he fills today, which may differ from the player's
        // own position.
        const uint8_t position = tactic->slots[slot].position;
        p->sort_value = position;
        p->text = Get_Position_Short_Name(position);
        NDS_Set_Position_Colour(p, position);
        p->linked_id = id;
        return 1;
    }
    // Bench players and those off the sheet share sort value 0; only the text and colour tell them
    // apart, and neither gets a linked ID.
    p->sort_value = 0;
    if (tactic != nullptr && LineUp_Find_Substitute(id, tactic) >= 0) {
        p->text = NDS_Core_String(NDS_TEAM_STRING_SUBSTITUTE);
        NDS_Set_Colour(p, 255, 255, 255);
        return 1;
    }
    p->text = "-";
    NDS_Set_Colour(p, 200, 200, 200);
    return 1;
}

struct NDS_Team_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// One row per field. Role kind 6 has no fixed row; the other kinds from 0 to 7 each have a holder
// and a candidate field, and fields 1232 and 1233 follow the selected role instead.
const NDS_Team_Entry kNDS_Team_Entries[] = {
    {527, NDS_Team_Shape},
    {528, NDS_Team_Variant},
    {1161, NDS_Team_Tactic_Name<NDS_Team_Tactic_Text::Both_Icon>},
    {33, NDS_Team_Tactic_Name<NDS_Team_Tactic_Text::Both>},
    {32, NDS_Team_Tactic_Name<NDS_Team_Tactic_Text::Variant>},
    {28, NDS_Team_Tactic_Name<NDS_Team_Tactic_Text::Formation>},
    {529, NDS_Team_Setting_Picker<0, NDS_TEAM_FOUR_WAY, kNDS_Team_Four_Way>},
    {530, NDS_Team_Setting_Picker<1, NDS_TEAM_TWO_WAY, kNDS_Team_Two_Way>},
    {1237, NDS_Team_Setting_Text<0, NDS_TEAM_FOUR_WAY, kNDS_Team_Four_Way_Long>},
    {1275, NDS_Team_Setting_Text<0, NDS_TEAM_FOUR_WAY, kNDS_Team_Four_Way>},
    {1236, NDS_Team_Setting_Text<1, NDS_TEAM_TWO_WAY, kNDS_Team_Two_Way_Long>},
    {1276, NDS_Team_Setting_Text<1, NDS_TEAM_TWO_WAY, kNDS_Team_Two_Way>},
    {1270, NDS_Team_Line_Up<NDS_Team_List::Line_Up>},
    {511, NDS_Team_Line_Up<NDS_Team_List::With_Bench>},
    {509, NDS_Team_Line_Up<NDS_Team_List::Squad>},
    {514, NDS_Team_Role_Holder<NDS_Team_Kind<0>>},
    {516, NDS_Team_Role_Holder<NDS_Team_Kind<1>>},
    {518, NDS_Team_Role_Holder<NDS_Team_Kind<2>>},
    {520, NDS_Team_Role_Holder<NDS_Team_Kind<3>>},
    {522, NDS_Team_Role_Holder<NDS_Team_Kind<4>>},
    {524, NDS_Team_Role_Holder<NDS_Team_Kind<5>>},
    {526, NDS_Team_Role_Holder<NDS_Team_Kind<7>>},
    {1233, NDS_Team_Role_Holder<NDS_Team_Selected_Role>},
    {512, NDS_Team_Role_Candidates<NDS_Team_Kind<0>>},
    {515, NDS_Team_Role_Candidates<NDS_Team_Kind<1>>},
    {517, NDS_Team_Role_Candidates<NDS_Team_Kind<2>>},
    {519, NDS_Team_Role_Candidates<NDS_Team_Kind<3>>},
    {523, NDS_Team_Role_Candidates<NDS_Team_Kind<4>>},
    {521, NDS_Team_Role_Candidates<NDS_Team_Kind<5>>},
    {525, NDS_Team_Role_Candidates<NDS_Team_Kind<7>>},
    {1232, NDS_Team_Role_Candidates<NDS_Team_Selected_Role>},
    {1234, NDS_Team_Role_Text<kNDS_Team_Role_Names>},
    {1235, NDS_Team_Role_Text<kNDS_Team_Role_Titles>},
    {510, NDS_Team_Position_Label},
};

}  // namespace

// Primers are looked up by context and field, so every row goes in under context 21 and its field
// number must be unique within the table.
void NDS_Register_Team_Primers(cNDS_System& nds) {
    for (const NDS_Team_Entry& e : kNDS_Team_Entries) nds.Register_Primer(NDS_TEAM_CONTEXT, e.field, e.primer);
}
