/** @file FR_Questions_game.cpp The questions that do the game's work: a day, a new game, a career's start, the inbox's
 * current message and the user's conversation. */
#include <cstdint>
#include <memory>

#include "BPC_Debug.h"
#include "FR_Questions.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cFE_CoreHooks.h"
#include "cFR_IF.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Core_Options.h"
#include "cKT_Club.h"
#include "cKT_Event_Functions.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "cKT_Club_Services.h"
#include "cLuaVM.h"
#include "cPnP_Competition.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
constexpr int32_t kGameDayMinutes = 1440;
// The event row of a manager's contract talk: its action fills the club's offer into the record.
constexpr int32_t kManagerContractRow = 124;
// The clock flags a finished or refused tick leaves set: while any is set the next tick does nothing.
constexpr uint32_t kDayFlags = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800;

cFR_System* Questions_System() {
    cFR_Flow* flow = cFR_Flow::Get();
    return flow != nullptr ? &flow->Get_System() : nullptr;
}

void Questions_Set(const char* name, int32_t value) {
    if (cFR_System* system = Questions_System()) system->Set_Exception_Value(name, value);
}

void Questions_Set_Hub(int32_t value) {
    Questions_Set("hubsystem", value);
    Questions_Set("NoJobHub", value);
}

cKT_User* Questions_User() {
    if (KT_Game_Core == nullptr) return nullptr;
    const cID id = Get_User_ID(nullptr);
    if (id.GetTypeIndex() != KTCORE_TYPEID_User || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->users.Item_At(id.GetItemIndex());
}

struct Questions_Seed {
    bool fixed = false;
    int32_t seed = 0;
};
Questions_Seed& Questions_New_Game_Seed() {
    static Questions_Seed seed;
    return seed;
}

// Steps 1 to 8 of a new core: options, the old core gone, a new one built and started, countries and hooks.
// False after a fatal start-up error (the new core stays, without countries or hooks).
bool Questions_Build_Core(bool english) {
    cKT_Core_Options options = KT_Program_Options();
    if (english) {
        options.language = KT_LANGUAGE_ENGLISH;
        options.currency = KT_CURRENCY_POUNDS;
    }
    if (KT_Game_Core != nullptr) {
        cKT_Core* old = KT_Game_Core;
        KT_Game_Core = nullptr;
        delete old;
    }
    auto* core = new cKT_Core(KTME_Game_Steps());
    KT_Game_Core = core;
    cUI_System* ui = cUI_System::Get();
    const float now = ui != nullptr ? ui->GetClock().GetTime() : 0.0f;
    const Questions_Seed& fixed = Questions_New_Game_Seed();
    const int32_t seed = fixed.fixed ? fixed.seed : static_cast<int32_t>(static_cast<double>(now) * 54321.0);
    core->Initialise_Part1(&options, BPC_Paths().GetPath("<ROOT>", "[ROOT]"), Make_Packed_Time(20, 6, 2011), seed);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Cant RECREATE core after Load Fail");
        return false;
    }
    KT_Program_Activate_Countries(*core);
    FE_InstallCoreHooks(*core);
    return true;
}

void Questions_Clear_Pauses() {
    for (int32_t& word : FR_Questions().transfer_pause) word = 0;
}
}  // namespace

void FR_Fix_New_Game_Seed(bool fixed, int32_t seed) { Questions_New_Game_Seed() = {fixed, fixed ? seed : 0}; }

int32_t Question_KickStart(void*, cFR_IF* node) {
    cLuaVM::Call(&LUA_VM(), "core.KickStart_NoLoad", "");
    if (KT_Game_Core == nullptr || node == nullptr) return 0;
    // The new manager joins the game before his first contract is talked over, so the talk has his ID.
    cKT_Interface_User& record = KT_Interface_User();
    if (record.user_id.GetTypeIndex() != KTCORE_TYPEID_User || KT_Game_Core->users.Item_At(record.user_id.GetItemIndex()) == nullptr)
        cKT_Interface_User::Initialise_User(&record);
    KT_Negotiation_Record terms;
    KT_Conversation talk;
    talk.user = record.user_id;
    talk.subject = node->Get_Context_ID().GetItemIndex();
    talk.negotiation = &terms;
    KT_Event_Init_Manager_Negotiations(&talk);
    // The opening terms are the club's own offer to its new manager, as a contract talk in the game fills them:
    // the one-year salary offer alone asks more than the club gives a newcomer, and the club would refuse it.
    if (const KT_Event_Function_Row* contract_talk = KT_Get_Event_Function(kManagerContractRow);
        contract_talk != nullptr && contract_talk->action != nullptr)
        contract_talk->action(&talk);
    KT_Event_Exit_Initial_Manager_Negotiations(&talk);
    Questions_Set("hubsystem", 1);
    return 0;
}

int32_t Question_Advance_Day(void*, cFR_IF*) {
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return -1;
    if (core->busy == 1) return FR_QUESTION_PENDING;
    FR_Question_State& state = FR_Questions();
    if (state.day_done == cKT_Core::DONE_MARK) {
        state.day_done = 0;
        return 0;
    }
    Questions_Set("CoreBusy", 1);
    state.day_done = 1;
    core->clock.target = core->clock.now + kGameDayMinutes;
    core->done_marker = &state.day_done;
    core->Tick(0);
    core->clock.flags &= ~kDayFlags;
    return FR_QUESTION_PENDING;
}

int32_t Question_Complete_Pending_Actions(void*, cFR_IF*) {
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr || KT_Current_User() == nullptr) return 1;
    if (core->busy != 0) return 0;
    // The day's step takes only what the user has seen: messages on their way arrive on their own day.
    core->informer.Run_Auto_Actions(true);
    core->informer.Remove_Delivered_Messages();
    Questions_Clear_Pauses();
    core->clock.target = 0;
    return 1;
}

int32_t Question_Accept_Message(void*, cFR_IF* node) {
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return -1;
    cKT_User* user = Questions_User();
    if (user == nullptr) return -1;
    cKT_Communicator& talk = user->communicator;
    if (talk.Current != 0) {
        Questions_Set_Hub(0);
        return 0;
    }
    cKT_InformerSystem& inbox = core->informer;
    cKT_IMBase* message = inbox.current_message > 0 ? inbox.Get_Message(inbox.current_message) : nullptr;
    int32_t answer = 0;
    if (message != nullptr && (inbox.flags & 2u) == 0) {
        // Type → the communicator's situation (0: left as it is) and the route.
        const struct {
            int32_t type, situation, answer;
        } kAccepted[] = {{843, 145, 2}, {846, 146, 3}, {851, 0, 4}, {840, 147, 6}};
        for (const auto& a : kAccepted) {
            if (message->Type != a.type) continue;
            if (a.situation != 0) talk.Result = static_cast<uint8_t>(a.situation);
            Questions_Set_Hub(0);
            // The screen behind the route shows what the message is about.
            if (a.type == 851 && node != nullptr) node->Set_Context_ID(cID::FromValue(message->Extra_ID));
            answer = a.answer;
        }
    }
    if (message != nullptr) inbox.Remove_Message(message);
    return answer;
}

int32_t FR_Conversation_Answer(int32_t situation) {
    switch (situation) {
        case 0: return 0;
        case 14: case 16: case 20: case 21: return 1;
        case 105: return 2;
        case 46: case 48: case 53: case 55: case 86: case 89: case 91: case 94: case 140: return 3;
        case 24: return 4;
        case 28: case 30: case 38: return 5;
        case 23: case 36: case 40: return 6;
        case 117: case 124: return 8;
        case 31: return 9;
        case 100: return 10;
        case 52: return 11;
        default: return -1;
    }
}

int32_t Question_Continue_Conversation(void*, cFR_IF*) {
    cKT_User* user = Questions_User();
    // Without a current user there is no conversation to move on.
    if (user == nullptr) return 0;
    cKT_Communicator& talk = user->communicator;
    cKT_Communicator_Request& request = talk.Request;
    if (KT_Game_Core != nullptr) {
        if (talk.Current == 0) {
            if (request.Line_Count == 0) request.Clear();
            if (talk.Current == 0 && request.Lines[0][0] == '\0') {
                cKT_InformerSystem& inbox = KT_Game_Core->informer;
                if (cKT_IMBase* message = inbox.current_message > 0 ? inbox.Get_Message(inbox.current_message) : nullptr)
                    inbox.Remove_Message(message);
                Questions_Set("hubsystem", 1);
                Questions_Set("NoJobHub", 1);
            }
        } else if (request.Pending_Event != 0) {
            talk.Continue_After_Event(&request);
        } else {
            talk.Continue_Conversation(&request);
        }
    }
    const int32_t answer = FR_Conversation_Answer(talk.Result);
    if (answer >= 0) return answer;
    BPC_ErrorPrintf("RFS_QUESTION_CONTINUE_CONVERSATION - unhandled event");
    return 0;
}

int32_t Question_Other_Competitions_Playing(void*, cFR_IF*) {
    cID* words = FR_Questions().fixture_day_competitions;
    for (int32_t i = 0; i < 5; ++i) words[i] = cID();
    const cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return 0;
    const cID club_id = Get_User_Club_ID(nullptr);
    const cKT_Club* club = club_id.GetItemIndex() != 0 && club_id.GetTypeIndex() == KTCORE_TYPEID_Club ? Get_User_Club() : nullptr;
    if (club == nullptr || club->competition.GetTypeIndex() != KTCORE_TYPEID_League) return 0;
    const int32_t league = club->competition.GetItemIndex();
    const cPnP_Competition* league_definition = core->pnp_comp_sys.Get(league);
    if (league_definition == nullptr || !league_definition->Is_Plugged_In()) return 0;
    // The first fixture day from today on.
    const KT_GameTime today = core->clock.now - core->clock.now % kGameDayMinutes;
    const cKT_Fix_Day* day = nullptr;
    for (const auto& d : KT_Fixtures().Get_Days())
        if (d->time >= today && (day == nullptr || d->time < day->time)) day = d.get();
    if (day == nullptr || day->Find_Club_Fixture(club_id, cID(), true) != nullptr) return 0;
    int32_t result = 0;
    const auto take = [&](int32_t definition, int32_t word) {
        const cPnP_Competition* found = core->pnp_comp_sys.Get(definition);
        if (found == nullptr || !day->Is_Competition_Day(definition)) return;
        words[word] = found->id;
        result = 1;
    };
    take(league, 0);
    take(31, 3);
    take(32, 4);
    // The cups of the club's country.
    const struct {
        int32_t country, first, second;
    } kCountryCups[] = {{29, 29, 30}, {34, 64, 63}, {36, 62, 0}, {45, 67, 0}, {76, 65, 66}, {82, 61, 0}};
    const int32_t country = club->Get_Country_ID().GetItemIndex();
    for (const auto& cups : kCountryCups) {
        if (cups.country != country) continue;
        take(cups.first, 1);
        if (cups.second != 0) take(cups.second, 2);
    }
    return result;
}

int32_t Question_New_Game(void*, cFR_IF*) {
    // A core is never deleted inside its own tick.
    if (KT_Game_Core != nullptr && KT_Game_Core->busy != 0) return 0;
    if (!Questions_Build_Core(false)) return 0;
    if (cFR_System* system = Questions_System()) {
        FR_Question_State& state = FR_Questions();
        system->Arm_Exception("CoreBusy", &KT_Game_Core->busy, &state.core_busy_state, 1);
        system->Arm_Exception("Search", &KT_Game_Core->busy, &state.search_state, 3);
    }
    return 0;
}

int32_t Question_Mock_Setup(void*, cFR_IF*) {
    if (KT_Game_Core != nullptr && KT_Game_Core->busy != 0) return 0;
    if (!Questions_Build_Core(true)) return 0;
    cKT_Core* core = KT_Game_Core;
    core->Initialise_Part2(0);
    cKT_Interface_User& record = KT_Interface_User();
    const cID club(KTCORE_TYPEID_Club, 1);
    // Three seasons of 365 days at 100,000 a year.
    cKT_Staff_Contract contract;
    contract.club = club;
    contract.salary = 100000;
    contract.start = core->clock.now;
    contract.end = core->clock.now + 1576800;
    contract.bonuses[0] = 5000;
    contract.bonuses[1] = 5000;
    contract.bonuses[2] = 1000;
    if (!cKT_Interface_User::Initialise_User(&record)) BPC_ErrorPrintf("MOCK SETUP - failed to add the user to core");
    contract.person = record.user_id;
    cKT_Interface_User::Move_User_To_Club(&record, club, &contract);
    return 0;
}

int32_t Question_Continue_Until_Event(void*, cFR_IF*) {
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return 1;
    FR_Question_State& state = FR_Questions();
    if (state.waiting != 0) {
        if (core->busy == 1) return FR_QUESTION_PENDING;
        Questions_Clear_Pauses();
        state.waiting = 0;
        state.stop_request = 0;
        core->clock.target = 0;
        core->informer.Run_Auto_Actions(true);
        core->informer.Remove_Delivered_Messages();
        return 1;
    }
    if (state.stop_request != 0) {
        Questions_Clear_Pauses();
        state.stop_request = 0;
        state.waiting = 0;
        core->clock.target = 0;
        return 1;
    }
    for (int32_t type : {248, 19, 25, 28}) {
        if (core->informer.Find_Message_By_Type(type) == cKT_Informer_Queries::NOT_FOUND) continue;
        Questions_Clear_Pauses();
        core->clock.target = 0;
        return 1;
    }
    state.waiting = 1;
    return FR_QUESTION_PENDING;
}
