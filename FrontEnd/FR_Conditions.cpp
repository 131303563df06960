/** @file FR_Conditions.cpp The conditions of the flow-if table. */
#include "FR_Conditions.h"

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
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

int32_t FE_Toggle[10] = {};
cID FE_Scout_Form[3];

namespace {
bool Cond_Has_Type(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }

// No conversation runs and no request text waits for the current user.
bool Cond_No_Conversation() {
    const cKT_User* user = KT_Current_User();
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
    return m->Template->Get_Kind() == kind && ((m->Template->Flags & (1u << 27)) != 0) == bit27;
}

bool Cond_Renewal(const cKT_IMBase* m) { return m->Type == 3137 || m->Type == 3138 || m->Type == 3139; }

// The player the ID names by its index.
const cKT_Player* Cond_Player(cID id) {
    if (KT_Game_Core == nullptr || !Cond_Has_Type(id, KTCORE_TYPEID_Player)) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

bool Cond_Position_In(cID id, std::initializer_list<int32_t> codes) {
    const cKT_Player* player = Cond_Player(id);
    if (player == nullptr) return false;
    for (int32_t code : codes)
        if (player->Get_Position() == code) return true;
    return false;
}

bool Cond_Accept_Reject_Waits(uint16_t excluded) {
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
    for (int32_t index : {29, 34, 36, 76, 82, 45}) {
        const cKT_Country* country = KT_Game_Core->countries.Item_At(index);
        if (country != nullptr && (country->flags & 1u) != 0) return 1;
    }
    return 0;
}
int32_t Is_Manager(cID id, cUI_Base*) {
    return Cond_Has_Type(id, KTCORE_TYPEID_Manager) || Cond_Has_Type(id, KTCORE_TYPEID_User);
}
int32_t Is_Chairman(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Chairman); }
int32_t Is_Scout(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Scout); }
int32_t Is_Physio(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Physio); }
int32_t Is_ComManager(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_ComManager); }
int32_t Is_Coach(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Coach); }
int32_t Is_Staff(cID id, cUI_Base*) {
    const uint16_t t = id.GetTypeIndex();
    return t == KTCORE_TYPEID_Manager || t == KTCORE_TYPEID_Scout || t == KTCORE_TYPEID_Coach ||
           t == KTCORE_TYPEID_Physio || t == KTCORE_TYPEID_ComManager || t == KTCORE_TYPEID_Chairman;
}
// Never true; with nothing left for the user to answer it raises the busy menu for a fast day.
int32_t Can_Fast_Forward(cID, cUI_Base*) {
    if (KT_Current_User() == nullptr || Cond_Accept_Reject_Waits(0)) return 0;
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    const cKT_IMBase* fixture_message = inbox.Get_Message(inbox.Find_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
    if (fixture_message == nullptr || fixture_message->Delay != 0)
        if (cFR_Flow* flow = cFR_Flow::Get()) flow->Get_System().Set_Exception_Value("CoreBusy", 1);
    return 0;
}
int32_t Can_Goto_Next_Day(cID, cUI_Base*) {
    if (KT_Game_Core == nullptr) return 0;
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int32_t line = 1; line <= inbox.GetHighest(); ++line) {
        const cKT_IMBase* m = inbox.Get_Message(line);
        if (m == nullptr || m->Source_ID.GetTypeIndex() != KTCORE_TYPEID_Fixture) continue;
        if (m->Delay == 0) return 0;
        break;
    }
    return Cond_Accept_Reject_Waits(0) ? 0 : 1;
}
int32_t Message_Is_Conversation(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && m->Source_ID.GetTypeIndex() != KTCORE_TYPEID_Fixture && !Cond_Renewal(m) &&
           Cond_Template(m, 3, true);
}
int32_t In_Conversation(cID, cUI_Base*) { return KT_Current_User() != nullptr && !Cond_No_Conversation(); }
int32_t Is_League(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_League); }
int32_t Is_Cup(cID id, cUI_Base*) { return Cond_Has_Type(id, KTCORE_TYPEID_Cup); }
template <int N>
int32_t Toggle(cID, cUI_Base*) {
    return FE_Toggle[N] != 0;
}
int32_t Message_Is_Yes_No(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && !Cond_Renewal(m) && Cond_Template(m, 3, false);
}
int32_t Match_Playing(cID, cUI_Base*) {
    if (KT_Game_Core == nullptr) return 0;
    if (FR_Questions().selected_fixture.GetTypeIndex() == KTCORE_TYPEID_Fixture) return 1;
    cFR_Flow* flow = cFR_Flow::Get();
    const cFR_Base* active = flow != nullptr ? flow->Get_System().Get_Active_Menu() : nullptr;
    if (active == nullptr) return 0;
    const cID context = active->Get_Context_ID();
    if (Cond_Has_Type(context, KTCORE_TYPEID_Fixture) && KT_Fixtures().Get_Fixture(context) != nullptr) return 1;
    return KTME_Game_Control != nullptr && KTME_Game_Control->fixture != nullptr;
}
int32_t Message_Is_Match(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && m->Source_ID.GetTypeIndex() == KTCORE_TYPEID_Fixture;
}
int32_t Message_Is_Player(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && m->Source_ID.GetTypeIndex() == KTCORE_TYPEID_Player;
}
int32_t Any_Emails(cID, cUI_Base*) { return KT_Game_Core != nullptr && KT_Game_Core->informer.Count_Delivered() > 0; }
int32_t User_Has_Job(cID, cUI_Base*) {
    const cID club = KT_Game_Core != nullptr ? Get_User_Club_ID(nullptr) : cID();
    return Cond_Has_Type(club, KTCORE_TYPEID_Club);
}
int32_t Euro_Currency(cID, cUI_Base*) { return KT_Game_Core != nullptr && KT_Game_Core->options.currency == 2; }
int32_t Player_With_Club(cID id, cUI_Base*) {
    if (!Cond_Has_Type(id, KTCORE_TYPEID_Player)) return 0;
    const cKT_Player* player = Cond_Player(id);
    return player == nullptr || Cond_Has_Type(player->Get_Club_ID(nullptr), KTCORE_TYPEID_Club);
}
int32_t Valid_Data(cID id, cUI_Base*) { return id.GetItemIndex() != 0 && id.GetTypeIndex() != 0; }
// The scout search form's words.
bool Form_Club() { return Cond_Has_Type(FE_Scout_Form[0], KTCORE_TYPEID_Club); }
bool Form_Competition() {
    return Cond_Has_Type(FE_Scout_Form[1], KTCORE_TYPEID_League) || Cond_Has_Type(FE_Scout_Form[1], KTCORE_TYPEID_Cup);
}
bool Form_Country() { return Cond_Has_Type(FE_Scout_Form[2], KTCORE_TYPEID_Country); }
int32_t Form_International(cID, cUI_Base*) { return !Form_Club() && !Form_Country() && !Form_Competition(); }
int32_t Form_Country_Only(cID, cUI_Base*) { return !Form_Club() && !Form_Competition() && Form_Country(); }
int32_t Form_Competition_Only(cID, cUI_Base*) { return !Form_Club() && Form_Competition(); }
int32_t Form_Club_Named(cID, cUI_Base*) { return Form_Club(); }
int32_t Conversation_Has_Option(cID, cUI_Base*) {
    const cKT_User* user = KT_Current_User();
    return user != nullptr && user->communicator.Request.Line_Count > 0;
}
int32_t Message_Is_Renewal(cID id, cUI_Base*) {
    const cKT_IMBase* m = Cond_Quiet_Message(id);
    return m != nullptr && Cond_Renewal(m);
}
int32_t Fixture_Is_Friendly(cID id, cUI_Base*) {
    const cKT_Fix* fixture = KT_Game_Core != nullptr && Cond_Has_Type(id, KTCORE_TYPEID_Fixture) ? KT_Fixtures().Get_Fixture(id) : nullptr;
    return fixture != nullptr && fixture->Is_Friendly();
}
int32_t Message_Is_Dismissal(cID id, cUI_Base*) { return Cond_Template(Cond_Quiet_Message(id), 2, true); }
}  // namespace

// Rows not listed with their own rule here answer false until the screens that use them land.
const FlowIf_Condition FlowIf_Condition_Table[FLOWIF_CONDITIONS] = {
    {0, "None", Never},
    {1, "Player", Is_Player},
    {2, "Defender", Is_Defender},
    {3, "Midfielder", Is_Midfielder},
    {4, "Attacker", Is_Attacker},
    {5, "Goalkeeper", Is_Goalkeeper},
    {6, "Club", Is_Club},
    {7, "Stadium", Is_Stadium},
    {8, "Country", Is_Country},
    {9, "Enougn PNP Countries", Enough_Countries},
    {10, "Manager", Is_Manager},
    {11, "Chairman", Is_Chairman},
    {12, "Scout", Is_Scout},
    {13, "Physio", Is_Physio},
    {14, "Agent", Never},
    {15, "Com Manager", Is_ComManager},
    {16, "Coach", Is_Coach},
    {17, "Staff", Is_Staff},
    {18, "HomeE - Can Fast Forward", Can_Fast_Forward},
    {19, "HomeE - Can Goto Next Day", Can_Goto_Next_Day},
    {20, "HomeE - Cur Mess a Conv", Message_Is_Conversation},
    {21, "HomeE - In Conversation", In_Conversation},
    {22, "DO NOT USE Coach - First Team", Is_Coach},
    {23, "DO NOT USE Coach - Youth", Never},
    {24, "DO NOT USE Coach - Goalkeeping", Never},
    {25, "DO NOT USE Coach - Fitness", Never},
    {26, "League", Is_League},
    {27, "Cup", Is_Cup},
    {28, "Toggle 1", Toggle<0>},
    {29, "Toggle 2", Toggle<1>},
    {30, "Toggle 3", Toggle<2>},
    {31, "Toggle 4", Toggle<3>},
    {32, "Toggle 5", Toggle<4>},
    {33, "Toggle 6", Toggle<5>},
    {34, "Toggle 7", Toggle<6>},
    {35, "Toggle 8", Toggle<7>},
    {36, "Toggle 9", Toggle<8>},
    {37, "Toggle 10", Toggle<9>},
    {38, "HomeE - Cur Mess a YESNO", Message_Is_Yes_No},
    {39, "Load Slot Valid", Never},
    {40, "Match - Playing", Match_Playing},
    {41, "HomeE - Cur Mess a Match", Message_Is_Match},
    {42, "HomeE - Cur Mess a Player", Message_Is_Player},
    {43, "Tactics - Going To Match", Never},
    {44, "Tactics - Back To Match", Never},
    {45, "HomeE - Cur Mess a Person", Never},
    {46, "Tactics Valid Lineup", Never},
    {47, "Home Info - Any Emails", Any_Emails},
    {48, "Empty List", Never},
    {49, "Has DomCup 2", Never},
    {50, "DO NOT USE Upgrading Stadium", Never},
    {51, "DO NOT USE Upgrading Club Shop", Never},
    {52, "DO NOT USE Upgrading Training Centre", Never},
    {53, "DO NOT USE Upgrading Medical Centre", Never},
    {54, "Is User Fixture", Never},
    {55, "User Has Job", User_Has_Job},
    {56, "Euro Currency", Euro_Currency},
    {57, "HomeE - Cur Mess a Player - WITH CLUB", Player_With_Club},
    {58, "Valid Data", Valid_Data},
    {59, "Valid Skill Level", Never},
    {60, "DO NOT USE NG Scout Task List Empty", Never},
    {61, "Scout Task Used", Never},
    {62, "DO NOT USE NG Scout Task Exists", Never},
    {63, "DO NOT USE NG Equip Being Fitted", Never},
    {64, "DO NOT USE NG Equip Being Repaired", Never},
    {65, "DO NOT USE NG Equip OK", Never},
    {66, "DO NOT USE NG Equip Exists", Never},
    {67, "Dataparent Valid Index", Never},
    {68, "NG Facility Building", Never},
    {69, "NG Facility Repairing", Never},
    {70, "NG Facility OK", Never},
    {71, "Physio Task Active", Never},
    {72, "Physio Task Player", Never},
    {73, "Physio Task Team", Never},
    {74, "Scout Research List Full", Never},
    {78, "Scout Form International", Form_International},
    {76, "Scout Form Country", Form_Country_Only},
    {77, "Scout Form Competition", Form_Competition_Only},
    {78, "Scout Form Club", Form_Club_Named},
    {79, "Coach Task Used", Never},
    {80, "NG Person Auto", Never},
    {81, "NG Country Plugged In", Never},
    {82, "NG Conv Has Option", Conversation_Has_Option},
    {83, "NG User Name Entry Valid", Never},
    {84, "NG Facility Need Repairing", Never},
    {85, "NG Is Club Playable", Never},
    {86, "NG Is Player Injured", Never},
    {87, "NG Is Player Suspended", Never},
    {88, "NG Player Disclosed L5", Never},
    {89, "NG Person Has Contract", Never},
    {90, "NG Player Loaned", Never},
    {91, "NG Is Bookmarked", Never},
    {92, "NG Is Bookmarkable", Never},
    {93, "NG Is User Club", Never},
    {94, "NG Inbox Manager Renew", Message_Is_Renewal},
    {95, "NG is Fixture a Friendly", Fixture_Is_Friendly},
    {96, "Platform PS2", Never},
    {97, "Is A BOT", Never},
    {98, "Is Message Dismissal", Message_Is_Dismissal},
};

bool FR_Has_Condition(int32_t index) {
    return index > 0 && index < FLOWIF_CONDITIONS && FlowIf_Condition_Table[index].function != nullptr;
}

int32_t FR_Call_Condition(int32_t index, cID id, cUI_Base* element) {
    return FR_Has_Condition(index) ? FlowIf_Condition_Table[index].function(id, element) : 0;
}
