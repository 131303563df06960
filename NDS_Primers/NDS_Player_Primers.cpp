/** @file NDS_Player_Primers.cpp The player's name, number, position and status fields, and the registrar. */
#include "NDS_Player_Primers.h"

#include <cstdio>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "NDS_Player_Common.h"
#include "NDS_Player_Injury_Primers.h"
#include "NDS_Player_List_Primers.h"
#include "NDS_Player_Scouting_Primers.h"
#include "NDS_Player_Value_Primers.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "kt_core.h"

namespace {

// The player fields 699 and 700 show: nothing in the game names one, so they show nothing.
const cID g_nds_player_current;

constexpr int32_t NDS_PLAYER_STRING_YES = 199;
constexpr int32_t NDS_PLAYER_STRING_NO = 200;
constexpr int32_t NDS_PLAYER_STRING_RETIRING = 514;
constexpr int32_t NDS_PLAYER_DAYS_IN_YEAR = 365;
// Any one of these four bits makes a player count as listed for the status icon.
constexpr uint16_t NDS_PLAYER_LISTED = cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_16 |
                                       cKT_Player::TS_TRANSFER_32 | cKT_Player::TS_TRANSFER_0x2000;

// The buffer starts zeroed, so the text is an empty string if no name is written.
void NDS_Player_Short_Name(const cKT_Player& player, cNDS_Prime* p) {
    char name[256] = {};
    player.Get_Short_Name(name, sizeof name);
    p->text = name;
}

// Both parts are needed: an ID of club type with item index 0 names no club.
bool NDS_Player_Is_Club_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// The name shown with the loan colour first, then the highlight of a user's club.
void NDS_Player_Name_Colour(const cKT_Player& player, cNDS_Prime* p) {
    if (NDS_Player_Is_Club_ID(player.Get_Loan_Club_ID(nullptr))) {
        NDS_Set_Colour(p, 110, 210, 255);
        return;
    }
    // A player who is not on loan and not at a user's club gets no colour here, so the record
    // keeps the one it came with.
    const cKT_Club* club = player.Get_Club();
    if (club != nullptr && club->Is_User_Club()) NDS_Set_Highlight(p);
}

// The plain name: text and link only, with the record's colour untouched.
int32_t NDS_Player_Name(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    NDS_Player_Short_Name(*player, p);
    p->linked_id = NDS_Player_ID(*player);
    return 1;
}

int32_t NDS_Player_Name_Coloured(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    NDS_Player_Short_Name(*player, p);
    p->linked_id = NDS_Player_ID(*player);
    NDS_Player_Name_Colour(*player, p);
    return 1;
}

// A missing player is a valid result here: a dash with an empty link and a success, where the
// coloured name would return 0. With a player, the coloured name does all the work.
int32_t NDS_Player_Name_Or_Dash(cNDS_Prime* p) {
    if (NDS_Resolve_Player(p) == nullptr) {
        p->text = "-";
        p->linked_id = cID();
        return 1;
    }
    return NDS_Player_Name_Coloured(p);
}

// The player comes from the constant ID above, not from the record's source.
int32_t NDS_Player_Current_Name(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player_ID(g_nds_player_current);
    if (player == nullptr) return 0;
    NDS_Player_Short_Name(*player, p);
    p->linked_id = NDS_Player_ID(*player);
    NDS_Set_Position_Colour(p, player->Get_Position());
    return 1;
}

// The name function is a template argument, so the short and the full position name share one body
// and both remain plain functions for the table.
template <const char* (*NAME)(uint8_t)>
int32_t NDS_Player_Position(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    p->text = NAME(player->Get_Position());
    // A constant sort value, so this field gives no order among positions.
    p->sort_value = 0;
    p->linked_id = NDS_Player_ID(*player);
    NDS_Set_Position_Colour(p, player->Get_Position());
    return 1;
}

int32_t NDS_Player_Shirt(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const cKT_Player_Attributes& a = player->Get_Attributes();
    // A player on loan wears the number given to him for the loan, not the one from his own club.
    const int32_t number = player->Get_Loan_Club() != 0 ? a.loan_shirt : a.shirt;
    const cID club = player->Get_Club_ID(nullptr);
    // A number is printed only from 1 to 99 and only with a club. Otherwise the text is a blank,
    // although the sort value still takes the raw number: 0 shows a blank and sorts as 0.
    if (number < 1 || number > 99 || club.GetItemIndex() == 0 || club.GetTypeIndex() == 0) {
        p->text = " ";
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", number);
        p->text = text;
    }
    p->sort_value = number;
    p->linked_id = NDS_Player_ID(*player);
    NDS_Set_Position_Colour(p, player->Get_Position());
    return 1;
}

int32_t NDS_Player_Retirement_Status(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // The limit is inclusive: 366 days left still shows the transfer status, while 365 or fewer
    // shows the retiring text.
    const char* text = player->Get_Days_To_Retire() > NDS_PLAYER_DAYS_IN_YEAR
                           ? player->Get_Transfer_Status_Text()
                           : NDS_Core_String(NDS_PLAYER_STRING_RETIRING);
    // The status text may be null, which a string must not be built from; a dash stands in.
    p->text = text != nullptr ? text : "-";
    return 1;
}

// Works in three steps: start with a blank icon and sort value 0, leave if no status applies, then
// choose the cell and the colour separately. Retirement comes first in both choices, so it hides
// any transfer status.
int32_t NDS_Player_Status_Icon(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    p->sort_value = 0;
    p->linked_id = NDS_Player_ID(*player);
    NDS_Set_Blank_Icon(p);
    const uint16_t status = player->Get_Transfer_Status();
    const bool retiring = player->Get_Days_To_Retire() <= NDS_PLAYER_DAYS_IN_YEAR;
    const bool free = player->Is_On_Free_List();
    const bool loan_listed = player->Is_Loan_Listed();
    const bool listed = (status & NDS_PLAYER_LISTED) != 0;
    // Leaves the blank icon in place. All five conditions must fail; open to approaches is tested
    // as a bit here, but by equality when the colour is chosen.
    if (!retiring && !free && !listed && (status & cKT_Player::TS_OPEN_TO_APPROACHES) == 0 && !loan_listed) return 1;

    p->sort_value = 1;
    if (retiring) {
        // The cell depends only on retirement and the game mode; which transfer status applies is
        // told by the colour alone.
        NDS_Set_Icon(p, 166, 858, 188, 890);
    } else if (KT_Game_Core != nullptr && KT_Game_Core->options.mode == 2) {
        NDS_Set_Icon(p, 42, 856, 76, 890);
    } else {
        NDS_Set_Icon(p, 84, 856, 118, 890);
    }
    // The order decides when several statuses hold: listed beats free, and free beats loan listed.
    // A listed player who is also loan listed is therefore gold, not light blue.
    if (retiring) {
        NDS_Set_Colour(p, 255, 255, 255);
    } else if (status == cKT_Player::TS_OPEN_TO_APPROACHES) {
        // This branch needs open to approaches as the sole status bit. A second club then halves
        // the opacity, 128 instead of 255, while the colour stays white.
        const bool second_club = NDS_Player_Is_Club_ID(player->Get_Second_Club_ID(nullptr));
        NDS_Set_Colour(p, 255, 255, 255, second_club ? 128 : 255);
    } else if (listed) {
        NDS_Set_Colour(p, 255, 215, 0);
    } else if (free) {
        NDS_Set_Colour(p, 255, 100, 50);
    } else if (loan_listed) {
        NDS_Set_Colour(p, 110, 210, 255);
    } else {
        // Reached when the open bit is set along with other bits that are not listing bits, and
        // the player is neither free nor loan listed.
        NDS_Set_Colour(p, 255, 255, 255);
    }
    return 1;
}

int32_t NDS_Player_Parent_Club(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const cID club_id = player->Get_Contract_Club_ID(nullptr);
    // The club is looked up only when the game core exists and the ID names a club; otherwise it
    // stays null and the text below becomes a dash.
    const cKT_Club* club = KT_Game_Core != nullptr && NDS_Player_Is_Club_ID(club_id) ? KT_Game_Core->clubs.Find(club_id)
                                                                                    : nullptr;
    // The club's name appears only while the player is on loan. The link is set to the contract
    // club regardless, so a dash can still carry a link.
    p->text = player->Get_Loan_Club() != 0 && club != nullptr ? club->Get_Short_Name() : "-";
    p->linked_id = club_id;
    return 1;
}

int32_t NDS_Player_Mark(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // A submission flips the mark before it is read, so the same call shows the new state. Any
    // other priming only reads it.
    if (p->IsSubmission()) player->Toggle_Mark();
    const bool marked = player->Is_Marked();
    p->text = NDS_Core_String(marked ? NDS_PLAYER_STRING_YES : NDS_PLAYER_STRING_NO);
    p->sort_value = marked ? 1 : 0;
    if (marked) {
        NDS_Set_Colour(p, 100, 255, 100);
    } else {
        NDS_Set_Colour(p, 255, 100, 100);
    }
    return 1;
}

int32_t NDS_Player_Fitness(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    int32_t fitness = player->Get_Skill_Field_1();
    // The shown figure is adjusted at both ends: 0 becomes 1 and 130 becomes 100. Text and sort
    // value both use the adjusted figure.
    if (fitness == 0) fitness = 1;
    if (fitness > 100) fitness = 100;
    char text[16];
    std::snprintf(text, sizeof text, "%d", fitness);
    p->text = text;
    p->sort_value = fitness;
    p->linked_id = NDS_Player_ID(*player);
    return 1;
}

// Fields with nothing to show yet: the reset record, or only a warning.
int32_t NDS_Player_Nothing(cNDS_Prime*) { return 1; }

// Logs its text and returns 0, so the record is not filled. The text is a template argument, which
// cannot be a string literal, so each message below is a named array.
template <const char* TEXT>
int32_t NDS_Player_Warning(cNDS_Prime*) {
    BPC_WarningPrintf("%s", TEXT);
    return 0;
}
constexpr char kNDS_Shirt_Texture[] = "need to get the resource id for NDS_LP_PLAYER_SHIRT_TEXTURE";
constexpr char kNDS_Shorts_Texture[] = "need to get the resource id for NDS_LP_PLAYER_SHORTS_TEXTURE";
constexpr char kNDS_Role_Gfx[] = "need to get the resource id for NDS_LP_PLAYER_ROLE_GFX";
constexpr char kNDS_Youth_List[] = "not used NDS_LP_PLAYER_TOP_3_YOUTH_LIST";
constexpr char kNDS_Youth_Promote[] = "not used NDS_LP_PLAYER_TOP_3_YOUTH_PROMOTE";
constexpr char kNDS_Youth_Submit[] = "not used NDS_LP_PLAYER_TOP_3_YOUTH_PROMOTE_SUBMIT_LIST";

struct NDS_Player_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// The same context number as in the player list registrar, so field numbers must not clash between
// the tables.
constexpr int32_t NDS_PLAYER_CONTEXT = 1;

// Joins each field to its primer, including the injury primers defined elsewhere. A function may
// serve several fields, as with 699 and 700, but each field number appears once.
const NDS_Player_Entry kNDS_Player_Entries[] = {
    {1088, NDS_Player_Name},
    {71, NDS_Player_Name_Coloured},
    {70, NDS_Player_Name_Or_Dash},
    {699, NDS_Player_Current_Name},
    {700, NDS_Player_Current_Name},
    {1, NDS_Player_Position<Get_Position_Short_Name>},
    {1045, NDS_Player_Position<Get_Position_Name>},
    {47, NDS_Player_Shirt},
    {692, NDS_Player_Retirement_Status},
    {325, NDS_Player_Status_Icon},
    {1106, NDS_Player_Parent_Club},
    {621, NDS_Player_Mark},
    {1256, NDS_Player_Fitness},
    {22, NDS_Player_Injury_Text},
    {1090, NDS_Player_Injury_Name},
    {1092, NDS_Player_Injury_Grade},
    {1093, NDS_Player_Injury_Complication},
    {1091, NDS_Player_Injury_Start},
    {1100, NDS_Player_Injury_Duration},
    {1094, NDS_Player_Injury_Expected_End},
    {1097, NDS_Player_Injury_Time_Saved},
    {1095, NDS_Player_Injury_Fitness},
    {1096, NDS_Player_Injury_Estimated_Fitness},
    {1098, NDS_Player_Injury_Fitness_Change},
    {1099, NDS_Player_Injury_Return},
    {1102, NDS_Player_Injury_Days_Out},
    {1139, NDS_Player_Injury_Last_Kind},
    {622, NDS_Player_Nothing},
    {693, NDS_Player_Nothing},
    {694, NDS_Player_Nothing},
    {695, NDS_Player_Nothing},
    {326, NDS_Player_Warning<kNDS_Shirt_Texture>},
    {436, NDS_Player_Warning<kNDS_Shorts_Texture>},
    {690, NDS_Player_Warning<kNDS_Role_Gfx>},
    {630, NDS_Player_Warning<kNDS_Youth_List>},
    {632, NDS_Player_Warning<kNDS_Youth_Promote>},
    {633, NDS_Player_Warning<kNDS_Youth_Submit>},
};

}  // namespace

// One call sets up the whole player context: the table above first, then the scouting, value and
// list registrars in turn.
void NDS_Register_Player_Primers(cNDS_System& nds) {
    for (const NDS_Player_Entry& e : kNDS_Player_Entries) nds.Register_Primer(NDS_PLAYER_CONTEXT, e.field, e.primer);
    // Scouting knowledge and disclosed facts; value, offer, statistics and unity.
    NDS_Register_Player_Scouting_Primers(nds);
    NDS_Register_Player_Value_Primers(nds);
    // The player lists.
    NDS_Register_Player_List_Primers(nds);
}
