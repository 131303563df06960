/** @file FR_Conditions.cpp The conditions of the flow-if table. */
#include "FR_Conditions.h"

#include "BPC_TypeIDs.h"
#include "FR_Condition_Rows.h"
#include "FR_Questions.h"
#include "NDS_Scout_Primers.h"
#include "cBPC_TypeID_System.h"
#include "cFR_Flow.h"
#include "cKTME_Control.h"
#include "cKT_Country.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "kt_core.h"

// Holds the numbered conditions of the flow-if nodes and calls them by index. FR_Call_Condition
// checks the index with FR_Has_Condition and passes the ID and the asking element to the function
// at that place in FlowIf_Condition_Table, which is built from COND_ROWS and the list of names.
// The simple conditions are written here on a few helpers for types, messages and player
// positions; the FRC_ rows come from elsewhere. They read shared state such as the core, the
// current user, the scout form and the ten toggles, and Can_Fast_Forward also raises a flow
// exception.
int32_t FE_Toggle[10] = {};

namespace {
// Index 0 means no object, so an ID with the right type but no index fails. The type conditions
// below rest on this rule.
bool Cond_Has_Type(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }

// No conversation runs and no request text waits for the current user.
bool Cond_No_Conversation() {
    const cKT_User* user = KT_Current_User();
    // No user counts as no conversation. A request text that is waiting blocks just as a running
    // conversation does, even with Current at 0.
    return user == nullptr || (user->communicator.Current == 0 && user->communicator.Request.Lines[0][0] == '\0');
}

// The inbox message whose line is the ID's low 16 bits; null for none.
const cKT_IMBase* Cond_Message(cID id) {
    if (KT_Game_Core == nullptr) return nullptr;
    const int32_t line = static_cast<int32_t>(id.GetValue() & 0xFFFFu);
    return line > 0 ? KT_Game_Core->informer.Get_Message(line) : nullptr;
}

// Message rows: no conversation, and the message's template of the kind with bit 27 as asked (-1 kind: any).
const cKT_IMBase* Cond_Quiet_Message(cID id) { return Cond_No_Conversation() ? Cond_Message(id) : nullptr; }

bool Cond_Template(const cKT_IMBase* m, int32_t kind, bool bit27) {
    if (m == nullptr || m->Template == nullptr) return false;
    // The bit has to equal what is asked, set or clear. That separates conditions of one kind: a
    // kind 3 template is a conversation with bit 27 set and a yes-or-no question with it clear,
    // never both.
    return m->Template->Get_Kind() == kind && ((m->Template->Flags & (1u << 27)) != 0) == bit27;
}

// The message must not be null here; callers test it first. The conversation and yes-or-no
// conditions leave these three types out, so that they go to Message_Is_Renewal.
bool Cond_Renewal(const cKT_IMBase* m) { return m->Type == 3137 || m->Type == 3138 || m->Type == 3139; }

// The player the ID names by its index.
const cKT_Player* Cond_Player(cID id) {
    if (KT_Game_Core == nullptr || !Cond_Has_Type(id, KTCORE_TYPEID_Player)) return nullptr;
    // The type is checked before the index is used, as the index of a club or a coach would
    // otherwise pick out an unrelated player.
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

// The four position conditions divide the codes 1 to 18 without overlap, so a player with such a
// code answers to exactly one of them. A code moved to another list must leave its old one. An ID
// without a player answers to none.
bool Cond_Position_In(cID id, std::initializer_list<int32_t> codes) {
    const cKT_Player* player = Cond_Player(id);
    if (player == nullptr) return false;
    for (int32_t code : codes)
        if (player->Get_Position() == code) return true;
    return false;
}

bool Cond_Accept_Reject_Waits(uint16_t excluded) {
    // Without a core nothing waits. Callers that go on to read the inbox need their own test for
    // the core or the user.
    return KT_Game_Core != nullptr &&
           KT_Game_Core->informer.Find_Delivered_Accept_Reject_Message(excluded) != cKT_Informer_Queries::NOT_FOUND;
}

int32_t Never(cID, cUI_Base*) { return 0; }
int32_t Is_Player(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Player); }
int32_t Is_Defender(cID id, cUI_Base*) { return Cond_Position_In(id, {1, 2, 3, 4, 7, 8}); }
int32_t Is_Midfielder(cID id, cUI_Base*) { return Cond_Position_In(id, {9, 10, 11, 12, 13, 14, 16, 17, 18}); }
int32_t Is_Attacker(cID id, cUI_Base*) { return Cond_Position_In(id, {6, 15}); }
int32_t Is_Goalkeeper(cID id, cUI_Base*) { return Cond_Position_In(id, {5}); }
int32_t Is_Club(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Club); }
int32_t Is_Stadium(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Stadium); }
int32_t Is_Country(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Country); }
int32_t Enough_Countries(cID, cUI_Base*) {
    if (KT_Game_Core == nullptr) return 0;
    // One plugged-in country of these six is enough, and the search stops at the first. Bit 0 of
    // the flags is the same mark that FRC_Country_Plugged_In reads.
    for (int32_t index : {29, 34, 36, 76, 82, 45}) {
        const cKT_Country* country = KT_Game_Core->countries.Item_At(index);
        if (country != nullptr && (country->flags & 1u) != 0) return 1;
    }
    return 0;
}
int32_t Is_Manager(cID id, cUI_Base*) {
    // The user has a type of his own, so he is tested beside the other managers.
    return Cond_Has_Type(id, KTCORE_TYPEID_Manager) || Cond_Has_Type(id, KTCORE_TYPEID_User);
}
int32_t Is_Chairman(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Chairman); }
int32_t Is_Scout(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Scout); }
int32_t Is_Physio(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Physio); }
int32_t Is_ComManager(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_ComManager); }
int32_t Is_Coach(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Coach); }
int32_t Is_Staff(cID id, cUI_Base*) {
    // Only the type is looked at here, not the index, unlike in the single-type conditions above.
    const uint16_t t = id.GetTypeIndex();
    return t == KTCORE_TYPEID_Manager || t == KTCORE_TYPEID_Scout || t == KTCORE_TYPEID_Coach ||
           t == KTCORE_TYPEID_Physio || t == KTCORE_TYPEID_ComManager || t == KTCORE_TYPEID_Chairman;
}
// Never true; with nothing left for the user to answer it raises the busy menu for a fast day.
int32_t Can_Fast_Forward(cID, cUI_Base*) {
    // With no user, or with an answer still owed to a message, the call ends here and has no
    // effect.
    if (KT_Current_User() == nullptr || Cond_Accept_Reject_Waits(0)) return 0;
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    // The effect is the purpose of this condition: with no fixture message delivered it raises
    // CoreBusy, while the 0 below keeps the flow from taking the branch. Each evaluation under
    // these terms sets it again.
    if (inbox.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture) == cKT_Informer_Queries::NOT_FOUND)
        if (cFR_Flow* flow = cFR_Flow::Get()) flow->Get_System().Set_Exception_Value("CoreBusy", 1);
    return 0;
}
int32_t Can_Goto_Next_Day(cID, cUI_Base*) {
    if (KT_Game_Core == nullptr) return 0;
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    // A delivered fixture message holds the day back, as the match has to be dealt with first; a
    // message waiting to be accepted or rejected does the same below.
    if (inbox.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture) != cKT_Informer_Queries::NOT_FOUND) return 0;
    return Cond_Accept_Reject_Waits(0) ? 0 : 1;
}
int32_t Message_Is_Conversation(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    // Messages from a fixture and renewals have conditions of their own and are left out before
    // the template is looked at.
    return m != nullptr && m->Source_ID.GetTypeIndex() != KTCORE_TYPEID_Fixture && !Cond_Renewal(m) &&
           Cond_Template(m, 3, true);
}
int32_t In_Conversation(cID, cUI_Base*) { return KT_Current_User() != nullptr && !Cond_No_Conversation(); }
int32_t Is_League(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_League); }
int32_t Is_Cup(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Cup); }
template <int N>
int32_t Toggle(cID, cUI_Base*) {
    // A table entry has no room for an argument, so each toggle gets its own function: row 28 + N
    // reads FE_Toggle[N], from row 28 for the first to row 37 for the last. N has to stay below
    // the array's 10.
    return FE_Toggle[N] != 0;
}
int32_t Message_Is_Yes_No(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && !Cond_Renewal(m) && Cond_Template(m, 3, false);
}
int32_t Match_Playing(cID, cUI_Base*) {
    if (KT_Game_Core == nullptr) return 0;
    // A fixture selected in the questions settles it by type alone. Otherwise the active menu's
    // context is tried, then the match engine.
    if (FR_Questions().selected_fixture.GetTypeIndex() == KTCORE_TYPEID_Fixture) return 1;
    cFR_Flow* flow = cFR_Flow::Get();
    const cFR_Base* active = flow != nullptr ? flow->Get_System().Get_Active_Menu() : nullptr;
    // Without an active menu the answer is 0, before the engine's fixture is considered.
    if (active == nullptr) return 0;
    const cID context = active->Get_Context_ID();
    // The context has to lead to a fixture that exists; an ID that no longer does goes on to the
    // engine's own fixture.
    if (Cond_Has_Type(context, KTCORE_TYPEID_Fixture) && KT_Fixtures().Get_Fixture(context) != nullptr) return 1;
    return KTME_Game_Control != nullptr && KTME_Game_Control->fixture != nullptr;
}
int32_t Message_Is_Match(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && m->Source_ID.GetTypeIndex() == KTCORE_TYPEID_Fixture;
}
int32_t Message_Is_Player(cID id, cUI_Base*) {
    // The sender's type alone decides, so a message from a player can satisfy this and the
    // conversation or yes-or-no condition as well.
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && m->Source_ID.GetTypeIndex() == KTCORE_TYPEID_Player;
}
int32_t Any_Emails(cID, cUI_Base*) { return KT_Game_Core != nullptr && KT_Game_Core->informer.Count_Delivered() > 0; }
int32_t User_Has_Job(cID, cUI_Base*) {
    const cID club = KT_Game_Core != nullptr ? Get_User_Club_ID(nullptr) : cID();
    // An empty club ID, from a user without a job or a missing core, fails the type test.
    return Cond_Has_Type(club, KTCORE_TYPEID_Club);
}
int32_t Euro_Currency(cID, cUI_Base*) { return KT_Game_Core != nullptr && KT_Game_Core->options.currency == 2; }
int32_t Player_With_Club(cID id, cUI_Base*) {
    if (!Cond_Has_Type(id, KTCORE_TYPEID_Player)) return 0;
    const cKT_Player* player = Cond_Player(id);
    // A player ID that leads to no player answers true; only a player who is found and has no club
    // answers false.
    return player == nullptr || Cond_Has_Type(player->Get_Club_ID(nullptr), KTCORE_TYPEID_Club);
}
int32_t Valid_Data(cID id, cUI_Base*) { return id.GetItemIndex() != 0 && id.GetTypeIndex() != 0; }
// The scout search form's words.
bool Form_Club() { return Cond_Has_Type(FE_Scout_Form[0], KTCORE_TYPEID_Club); }
// The form's second entry can hold a league or a cup, and both count as a competition.
bool Form_Competition() {
    return Cond_Has_Type(FE_Scout_Form[1], KTCORE_TYPEID_League) || Cond_Has_Type(FE_Scout_Form[1], KTCORE_TYPEID_Cup);
}
bool Form_Country() { return Cond_Has_Type(FE_Scout_Form[2], KTCORE_TYPEID_Country); }
// These four conditions give exactly one true answer for any state of the form. The club comes
// first, then the competition, then the country, and with none of them the search is
// international. A form with both a league and a country counts as a competition search.
int32_t Form_International(cID, cUI_Base*) { return !Form_Club() && !Form_Country() && !Form_Competition(); }
int32_t Form_Country_Only(cID, cUI_Base*) { return !Form_Club() && !Form_Competition() && Form_Country(); }
int32_t Form_Competition_Only(cID, cUI_Base*) { return !Form_Club() && Form_Competition(); }
int32_t Form_Club_Named(cID, cUI_Base*) { return Form_Club(); }
int32_t Conversation_Has_Option(cID, cUI_Base*) {
    const cKT_User* user = KT_Current_User();
    // Options are counted by the request's lines, so a conversation without any line to choose
    // answers false.
    return user != nullptr && user->communicator.Request.Line_Count > 0;
}
int32_t Message_Is_Renewal(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && Cond_Renewal(m);
}
int32_t Fixture_Is_Friendly(cID id, cUI_Base*) {
    // The type is tested before the lookup, so an ID of another kind is not taken for a fixture
    // number.
    const cKT_Fix* fixture = KT_Game_Core != nullptr && Cond_Has_Type(id, KTCORE_TYPEID_Fixture) ? KT_Fixtures().Get_Fixture(id) : nullptr;
    return fixture != nullptr && fixture->Is_Friendly();
}
// Cond_Template accepts null, so a message held back by a conversation simply answers false.
int32_t Message_Is_Dismissal(cID id, cUI_Base*) { return Cond_Template(Cond_Quiet_Message(id), 2, true); }
// The rows in index order: number and function; each row's name is FR_CONDITION_NAMES at its index.
struct Cond_Row {
    int32_t id;
    FlowIf_ConditionFunction function;
};
// FR_Call_Condition picks a row by its place in this array, and the names are matched by place
// too. A row must therefore stay where it is, and an index without a condition of its own is
// filled with Never instead of being left out. With too few rows the rest would have null
// functions, which FR_Has_Condition refuses; too many do not compile.
constexpr Cond_Row COND_ROWS[FLOWIF_CONDITIONS] = {
    {0, Never},
    {1, Is_Player},
    {2, Is_Defender},
    {3, Is_Midfielder},
    {4, Is_Attacker},
    {5, Is_Goalkeeper},
    {6, Is_Club},
    {7, Is_Stadium},
    {8, Is_Country},
    {9, Enough_Countries},
    {10, Is_Manager},
    {11, Is_Chairman},
    {12, Is_Scout},
    {13, Is_Physio},
    {14, Never},
    {15, Is_ComManager},
    {16, Is_Coach},
    {17, Is_Staff},
    {18, Can_Fast_Forward},
    {19, Can_Goto_Next_Day},
    {20, Message_Is_Conversation},
    {21, In_Conversation},
    {22, Is_Coach},
    {23, Never},
    {24, Never},
    {25, Never},
    {26, Is_League},
    {27, Is_Cup},
    {28, Toggle<0>},
    {29, Toggle<1>},
    {30, Toggle<2>},
    {31, Toggle<3>},
    {32, Toggle<4>},
    {33, Toggle<5>},
    {34, Toggle<6>},
    {35, Toggle<7>},
    {36, Toggle<8>},
    {37, Toggle<9>},
    {38, Message_Is_Yes_No},
    {39, FRC_Load_Slot_Valid},
    {40, Match_Playing},
    {41, Message_Is_Match},
    {42, Message_Is_Player},
    {43, FRC_Tactics_Going_To_Match},
    {44, FRC_Tactics_Back_To_Match},
    {45, FRC_Message_Is_Person},
    {46, FRC_Tactics_Valid_Lineup},
    {47, Any_Emails},
    {48, FRC_Empty_List},
    {49, FRC_Has_Domestic_Cup},
    {50, Never},
    {51, Never},
    {52, FRC_Upgrading_Training_Centre},
    {53, FRC_Upgrading_Medical_Centre},
    {54, FRC_Is_User_Fixture},
    {55, User_Has_Job},
    {56, Euro_Currency},
    {57, Player_With_Club},
    {58, Valid_Data},
    {59, FRC_Valid_Skill_Level},
    {60, FRC_Scout_Has_Tasks},
    {61, FRC_Scout_Task_Used},
    {62, FRC_Scout_Task_Exists},
    {63, Never},
    {64, Never},
    {65, Never},
    {66, Never},
    {67, FRC_Data_Parent_Valid_Index},
    {68, FRC_Facility_Building},
    {69, FRC_Facility_Repairing},
    {70, FRC_Facility_OK},
    {71, FRC_Physio_Task_Active},
    {72, FRC_Physio_Task_Player},
    {73, FRC_Physio_Task_Team},
    {74, FRC_Scout_Research_List_Full},
    {78, Form_International},
    {76, Form_Country_Only},
    {77, Form_Competition_Only},
    {78, Form_Club_Named},
    {79, FRC_Coach_Task_Used},
    {80, FRC_Person_Auto},
    {81, FRC_Country_Plugged_In},
    {82, Conversation_Has_Option},
    {83, FRC_User_Name_Entry_Valid},
    {84, FRC_Facility_Needs_Repair},
    {85, FRC_Club_Playable},
    {86, FRC_Player_Injured},
    {87, FRC_Player_Suspended},
    {88, FRC_Player_Fully_Disclosed},
    {89, FRC_Person_Has_Contract},
    {90, FRC_Player_Loaned},
    {91, FRC_Is_Bookmarked},
    {92, FRC_Is_Bookmarkable},
    {93, FRC_Is_User_Club},
    {94, Message_Is_Renewal},
    {95, Fixture_Is_Friendly},
    {96, FRC_Platform_Unknown_To_Front_End},
    {97, FRC_Is_Bot},
    {98, Message_Is_Dismissal},
};

constexpr std::array<FlowIf_Condition, FLOWIF_CONDITIONS> Cond_Build_Table() {
    // The braces zero every entry, which the name copy below depends on for its terminator.
    std::array<FlowIf_Condition, FLOWIF_CONDITIONS> table{};
    for (int32_t i = 0; i < FLOWIF_CONDITIONS; ++i) {
        table[i].id = COND_ROWS[i].id;
        table[i].function = COND_ROWS[i].function;
        const char* name = FR_CONDITION_NAMES[i];
        // The copy stops one short of the array's size, so the last character stays zero and a
        // name that is too long is cut but still terminated.
        for (size_t c = 0; name[c] != '\0' && c + 1 < sizeof table[i].name; ++c) table[i].name[c] = name[c];
    }
    return table;
}
}  // namespace

const std::array<FlowIf_Condition, FLOWIF_CONDITIONS> FlowIf_Condition_Table = Cond_Build_Table();

bool FR_Has_Condition(int32_t index) {
    // Index 0 is refused although the table has a row there, so 0 can stand for no condition. The
    // range is tested before the entry is read.
    return index > 0 && index < FLOWIF_CONDITIONS && FlowIf_Condition_Table[index].function != nullptr;
}

int32_t FR_Call_Condition(int32_t index, cID id, cUI_Base* element) {
    // An unknown index answers 0, which the caller cannot tell from a condition that is false;
    // FR_Has_Condition makes that difference.
    return FR_Has_Condition(index) ? FlowIf_Condition_Table[index].function(id, element) : 0;
}
