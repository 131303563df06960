/** @file kt_core_save.cpp The game's save sections in their fixed order, and the core's own: version, globals and the closing block. */
#include <cfloat>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Career_Save.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_System.h"
#include "cESYS_FSM_Factory.h"
#include "cESYS_Master.h"
#include "cESYS_MemoryFactory.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_LoanList.h"
#include "cKT_MissionSystem.h"
#include "cKT_MoverSys.h"
#include "cKT_NG_User_Facilities.h"
#include "cKT_Player.h"
#include "cKT_ScoreSystem.h"
#include "cKT_TransferList.h"
#include "cPnP_Competition.h"
#include "cKT_UnityFactory.h"
#include "cLuaProcessFactory.h"
#include "cSS_System.h"
#include "kt_core.h"
#include "kt_strings.h"

KT_Version_Record KT_Version;

namespace {
// The report lines name this file as the core's reports always have.
constexpr const char* SAVE_SOURCE = "kt_core";
constexpr int32_t LINE_BAD_GLOBALS = 2591;
constexpr int32_t LINE_NO_VERSION = 4113;
constexpr int32_t LINE_SHORT_VERSION = 4120;
constexpr int32_t LINE_WRONG_LOCALE = 4137;
constexpr int32_t LINE_BAD_CHECKSUM = 4190;

constexpr const char* VERSION_TAG = "VERSION_V1_0";
constexpr const char* GLOBALS_TAG = "GLOBALS";
constexpr const char* CHECKSUM_TAG = "CHECKSUM";
// Words 5 to 7 came later (the attribute stream, the next offer and loan numbers): a record of the first
// four or more still loads, and a word it lacks keeps its value.
constexpr int32_t GLOBALS_SIZE = 28;
constexpr int32_t GLOBALS_SIZE_FOUR_WORDS = 16;
constexpr int32_t GLOBALS_NEXT_OFFER = 20;
constexpr int32_t GLOBALS_NEXT_LOAN = 24;
constexpr int32_t CHECKSUM_SIZE = 48;
constexpr float SAVE_VERSION = 1.0f;

int32_t Save_Current() { return BPC_Error().GetCurrent(); }

int32_t Save_Fixtures() { return KT_Fixtures().Save_Blocks(); }
int32_t Load_Fixtures() { return KT_Fixtures().Load_Blocks(); }

// Runs a core section on the running core; without one there is nothing to save or load.
template <int32_t (*SECTION)(cKT_Core&)>
int32_t On_Core() {
    return KT_Game_Core != nullptr ? SECTION(*KT_Game_Core) : Save_Current();
}

int32_t Save_Countries(cKT_Core& core) { return core.countries.Save_Block(); }
int32_t Load_Countries(cKT_Core& core) { return core.countries.Load_Block(); }
int32_t Save_Time(cKT_Core& core) { return core.clock.Serialise_Out(); }
int32_t Load_Time(cKT_Core& core) { return core.clock.Serialise_In(); }
int32_t Save_Tactics(cKT_Core& core) { return core.tactics.Save_Block(); }
int32_t Load_Tactics(cKT_Core& core) {
    // The block replaces every tactic: no club's selection may keep the old ones, whatever loads after.
    core.clubs.Release_Tactics();
    return core.tactics.Load_Block();
}
int32_t Save_Stadiums(cKT_Core& core) { return core.stadiums.Save_Block(); }
int32_t Load_Stadiums(cKT_Core& core) { return core.stadiums.Load_Block(); }
int32_t Save_PnP(cKT_Core& core) { return core.pnp_comp_sys.Serialise_Out(); }
int32_t Load_PnP(cKT_Core& core) { return core.pnp_comp_sys.Serialise_In(); }
int32_t Save_Competitions(cKT_Core& core) { return core.comp_system.Serialise_Out(); }
int32_t Load_Competitions(cKT_Core& core) { return core.comp_system.Serialise_In(); }
int32_t Save_Library(cKT_Core& core) { return core.players.Library_Serialise_Out(); }
int32_t Load_Library(cKT_Core& core) { return core.players.Library_Serialise_In(); }
int32_t Save_Players(cKT_Core& core) { return core.players.Serialise_Out(); }
int32_t Save_Clubs(cKT_Core& core) {
    // The computer clubs' selections follow their records: the game saved plays on as it would have unsaved.
    if (core.clubs.Save_Block() == BPC_ERR_OK || !BPC_ISFATAL()) core.clubs.Save_Selections();
    return Save_Current();
}
// A league match played after the clubs' day stage (the user's is) waits in its clubs for the next day's
// history line, and the record has no room for that note. After a load it is noted again from today's
// played league fixtures that a club's history does not end with.
void Restore_Last_Matches(cKT_Core& core) {
    const cKT_Fix_Day* today = KT_Fixtures().Find_Day(core.clock.packed_now);
    if (today == nullptr) return;
    for (const cKT_Fix* fixture : today->fixtures) {
        const cPnP_Competition* definition = fixture->Get_PnP_Competition();
        if (!fixture->Has_Been_Played() || definition == nullptr || !definition->Is_League_Level() || fixture->Is_Friendly())
            continue;
        cID id;
        fixture->Get_ID(&id);
        for (cKT_Club* club : {fixture->Get_Home_Club(), fixture->Get_Away_Club()}) {
            if (club == nullptr) continue;
            const uint16_t lines = club->history_count;
            if (lines > 0 && lines <= cKT_Club::HISTORY_SIZE && club->history[lines - 1].fixture == id.GetValue()) continue;
            club->last_opponent = fixture->Get_Opponent_ID(club->id);
            club->last_fixture = id.GetValue();
        }
    }
}

int32_t Load_Clubs(cKT_Core& core) {
    // A block without clubs leaves the game's own, and their selections with them.
    const bool loaded = core.clubs.Load_Block() != BPC_ERR_SS_NO_DATA;
    if (!BPC_ISFATAL()) core.clubs.Load_Selections(loaded);
    // The competitions and fixtures came first: only now can their clubs be checked.
    if (!BPC_ISFATAL()) core.comp_system.Refuse_Unknown_Clubs();
    if (!BPC_ISFATAL()) KT_Fixtures().Refuse_Unknown_Clubs();
    if (!BPC_ISFATAL()) Restore_Last_Matches(core);
    return Save_Current();
}
int32_t Save_Managers(cKT_Core& core) { return core.managers.Save_Block(); }
int32_t Load_Managers(cKT_Core& core) { return core.managers.Load_Block(); }
// The career block follows the user's record: the managers' block is read by then.
int32_t Save_Users(cKT_Core& core) {
    core.users.Save_Block();
    return BPC_ISFATAL() ? Save_Current() : KT_Save_Career_Records(core);
}
int32_t Load_Users(cKT_Core& core) {
    core.users.Load_Block();
    return BPC_ISFATAL() ? Save_Current() : KT_Load_Career_Records(core);
}
int32_t Save_Scouts(cKT_Core& core) { return core.scouts.Save_Block(); }
int32_t Load_Scouts(cKT_Core& core) { return core.scouts.Load_Block(); }
int32_t Save_Coaches(cKT_Core& core) { return core.coaches.Save_Block(); }
int32_t Load_Coaches(cKT_Core& core) { return core.coaches.Load_Block(); }
int32_t Save_Physios(cKT_Core& core) { return core.physios.Save_Block(); }
int32_t Load_Physios(cKT_Core& core) { return core.physios.Load_Block(); }
int32_t Save_Busmen(cKT_Core& core) { return core.busmen.Save_Block(); }
int32_t Load_Busmen(cKT_Core& core) { return core.busmen.Load_Block(); }
int32_t Load_Players(cKT_Core& core) {
    core.players.Serialise_In();
    // The clubs' records keep only the first lines of each squad: the players' own clubs give the rest.
    if (!BPC_ISFATAL()) core.clubs.Rebuild_Squads();
    return Save_Current();
}
int32_t Save_Informer(cKT_Core& core) { return core.informer.Serialise_Out(); }
int32_t Load_Informer(cKT_Core& core) { return core.informer.Serialise_In(); }
int32_t Save_Missions() { return KT_MissionSystem().Serialise_Out(); }
int32_t Load_Missions() { return KT_MissionSystem().Serialise_In(); }
int32_t Save_Unity() { return KT_UnityFactory().Serialise_Out(); }
int32_t Load_Unity() { return KT_UnityFactory().Serialise_In(); }
int32_t Save_Contracts() { return KT_Contracts().Save(); }
int32_t Load_Contracts() { return KT_Contracts().Load(); }
int32_t Save_Movers() { return KT_MoverSys().Save(); }
int32_t Load_Movers() { return KT_MoverSys().Load(); }
int32_t Save_Offers() { return KT_TransferList().Save_Offers(); }
int32_t Load_Offers() { return KT_TransferList().Load_Offers(); }
int32_t Save_Completed() { return KT_TransferList().Save_Completed(); }
int32_t Load_Completed() { return KT_TransferList().Load_Completed(); }
int32_t Save_Loans() { return KT_LoanList().Save(); }
int32_t Load_Loans() { return KT_LoanList().Load(); }
int32_t Save_Scores() { return KT_ScoreSystem().Serialise_Out(); }
int32_t Load_Scores() { return KT_ScoreSystem().Serialise_In(); }

// The order of the blocks in every save file; tags in writing order.
const cKT_Save_Section SECTIONS[] = {
    {"VERSION_V1_0", cKT_Core::Serialise_In_Version, cKT_Core::Serialise_Out_Version},
    {"CORESTRINGS (only read)", KT_Load_CoreStrings, KT_Save_CoreStrings},
    {"PSTRINGS", KT_Load_PStrings, KT_Save_PStrings},
    {"COUNTRY", On_Core<Load_Countries>, On_Core<Save_Countries>},
    {"TIME", On_Core<Load_Time>, On_Core<Save_Time>},
    {"TACTICS", On_Core<Load_Tactics>, On_Core<Save_Tactics>},
    {"STADIUM", On_Core<Load_Stadiums>, On_Core<Save_Stadiums>},
    {"PNP_CS", On_Core<Load_PnP>, On_Core<Save_PnP>},
    {"COMP_SYS", On_Core<Load_Competitions>, On_Core<Save_Competitions>},
    {"FIX_SYS_HEAP, FIX_SYS", Load_Fixtures, Save_Fixtures},
    {"PLRLIB", On_Core<Load_Library>, On_Core<Save_Library>},
    {"CLUBS, CLUB_SELECTIONS", On_Core<Load_Clubs>, On_Core<Save_Clubs>},
    {"ALLSKILLS", KT_Load_AllSkills, KT_Save_AllSkills},
    {"MANAGER", On_Core<Load_Managers>, On_Core<Save_Managers>},
    {"BOT_AM, PL_AM, PLAYER", On_Core<Load_Players>, On_Core<Save_Players>},
    {"USER", On_Core<Load_Users>, On_Core<Save_Users>},
    {"CONUSER, CONSTAFF, CONSPONS, CONTV, CONTRANS", Load_Contracts, Save_Contracts},
    {"TRANSFERS", Load_Offers, Save_Offers},
    {"SCOUT", On_Core<Load_Scouts>, On_Core<Save_Scouts>},
    {"COACH", On_Core<Load_Coaches>, On_Core<Save_Coaches>},
    {"PHYSIO", On_Core<Load_Physios>, On_Core<Save_Physios>},
    {"BUSMAN", On_Core<Load_Busmen>, On_Core<Save_Busmen>},
    {"COMP_TRANS", Load_Completed, Save_Completed},
    {"LOANS", Load_Loans, Save_Loans},
    {"LOG_USER", cKT_Interface_User::Load, cKT_Interface_User::Save},
    {"GLOBALS", cKT_Core::Serialise_In_Globals, cKT_Core::Serialise_Out_Globals},
    {"INFORMER", On_Core<Load_Informer>, On_Core<Save_Informer>},
    {"TRAININGCENTRE, MEDICALCENTRE, BUSCENTRE, STADIUM", KT_Load_User_Facilities, KT_Save_User_Facilities},
    {"MEMFAC", cESYS_MemoryFactory::Serialise_In, cESYS_MemoryFactory::Serialise_Out},
    {"ESYSFAC", cESYS_Master::Serialise_In, cESYS_Master::Serialise_Out},
    {"MISSSYS", Load_Missions, Save_Missions},
    // Read before the state machines, whose instances find their processes by ID.
    {"LUAPRO", cLuaProcessFactory::Serialise_In, cLuaProcessFactory::Serialise_Out},
    {"FSMSYS", cESYS_FSM_Factory::Serialise_In, cESYS_FSM_Factory::Serialise_Out},
    {"UNIFAC", Load_Unity, Save_Unity},
    {"MOVERSYS", Load_Movers, Save_Movers},
    {"SCORESYS", Load_Scores, Save_Scores},
    {"CHECKSUM", cKT_Core::Serialise_In_Checksum, cKT_Core::Serialise_Out_Checksum},
};
static_assert(sizeof SECTIONS / sizeof SECTIONS[0] == 37, "every save holds 37 sections");

template <typename Collection>
void Reset_Items(Collection& collection) {
    for (int32_t line = 1; line < collection.GetCapacity(); ++line) {
        auto* item = collection.Item_At(line);
        if (item != nullptr) item->ESYS_Reset();
    }
}

template <typename Collection>
void Drop_CVs(Collection& collection) {
    for (int32_t line = 1; line < collection.GetCapacity(); ++line)
        if (auto* person = collection.Item_At(line)) person->Drop_CV_For_Load();
}

// Every entity lets go of its events, memories, state machine and processes before the runtime's sections are
// read; the collections keep their items. The people's CVs go before the skill pool is read.
void Reset_Entities(cKT_Core& core) {
    Drop_CVs(core.players);
    Drop_CVs(core.managers);
    Drop_CVs(core.scouts);
    Drop_CVs(core.coaches);
    Drop_CVs(core.physios);
    Drop_CVs(core.busmen);
    core.ESYS_Reset();
    Reset_Items(core.countries);
    Reset_Items(core.cities);
    Reset_Items(core.stadiums);
    Reset_Items(core.clubs);
    Reset_Items(core.users);
    Reset_Items(core.players);
    Reset_Items(core.managers);
    Reset_Items(core.scouts);
    Reset_Items(core.coaches);
    Reset_Items(core.physios);
    Reset_Items(core.busmen);
    Reset_Items(core.pnp_comp_sys);
}

}  // namespace

const cKT_Save_Section* KT_Save_Sections(int32_t* count) {
    if (count != nullptr) *count = static_cast<int32_t>(sizeof SECTIONS / sizeof SECTIONS[0]);
    return SECTIONS;
}

int32_t cKT_Core::Register_Save_Sections() {
    cSS_System& ss = SS_System();
    // The list is made once per program: a later start-up finds it in place.
    if (ss.Find(SECTIONS[0].load, SECTIONS[0].save) >= 0) return Save_Current();
    for (const cKT_Save_Section& section : SECTIONS) {
        ss.Register(section.load, section.save);
        if (BPC_ISFATAL()) break;
    }
    return Save_Current();
}

int32_t cKT_Core::Serialise_Out_Version() {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(KT_Version_Record::SIZE, VERSION_TAG, 1);
    if (BPC_ISFATAL()) return Save_Current();
    KT_Version.language = BPC_System().GetLanguage();
    KT_Version.version = SAVE_VERSION;
    KT_Version.saved_time = KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0;
    uint8_t record[KT_Version_Record::SIZE] = {};
    BPC_PutF32(record, KT_Version.version);
    BPC_PutF32(record + 4, KT_Version.loaded_version);
    BPC_PutU32(record + 8, KT_Version.saved_time);
    BPC_PutI32(record + 12, KT_Version.language);
    ss.WriteBytes(record, KT_Version_Record::SIZE);
    return Save_Current();
}

int32_t cKT_Core::Serialise_In_Version() {
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(VERSION_TAG);
    if (BPC_ISFATAL()) {
        KT_Version.loaded_version = SAVE_VERSION;
        return Save_Current();
    }
    // Anything but a version block is no save of ours, even without a record; an empty one is then a warning.
    if (std::strcmp(ss.GetTag(), VERSION_TAG) != 0 || ss.GetRecordSize() != KT_Version_Record::SIZE)
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_SAVE, SAVE_SOURCE, LINE_SHORT_VERSION);
    if (ss.GetCount() == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, SAVE_SOURCE, LINE_NO_VERSION);
    if (ss.GetCount() != 1) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_SAVE, SAVE_SOURCE, LINE_SHORT_VERSION);
    uint8_t record[KT_Version_Record::SIZE] = {};
    ss.ReadBytes(record, KT_Version_Record::SIZE);
    if (BPC_ISFATAL()) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_SAVE, SAVE_SOURCE, LINE_SHORT_VERSION);
    // The version a save was made by is never below 0; anything else is no save of ours.
    cBPC_Reader version(record, sizeof record);
    const float loaded = version.F32InAt("version", 4, 0.0f, FLT_MAX);
    if (version.Failed()) {
        BPC_ErrorPrintf("Save refused: %s", version.Why());
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_SAVE, SAVE_SOURCE, LINE_SHORT_VERSION);
    }
    KT_Version.version = SAVE_VERSION;
    KT_Version.loaded_version = loaded;
    KT_Version.saved_time = BPC_GetU32(record + 8);
    KT_Version.language = BPC_GetI32(record + 12);
    if (KT_Version.language != BPC_System().GetLanguage()) {
        return BPC_Error().SetError(BPC_ERR_WRONG_LOCALE, SAVE_SOURCE, LINE_WRONG_LOCALE);
    }
    // The save is ours: the runtime's sections below expect every entity reset.
    if (KT_Game_Core != nullptr) Reset_Entities(*KT_Game_Core);
    return Save_Current();
}

int32_t cKT_Core::Serialise_Out_Globals() {
    cKT_Core* core = KT_Game_Core;
    uint8_t record[GLOBALS_SIZE] = {};
    BPC_PutI32(record, core != nullptr ? core->ham_counter : 0);
    BPC_PutI32(record + 4, core != nullptr ? core->players.library_count : cKT_Players::LIBRARY_RESET_COUNT);
    BPC_PutI32(record + 8, Game_Random_Seed);
    BPC_PutI32(record + 12, core != nullptr ? core->seed : 0);
    BPC_PutI32(record + 16, KT_Attribute_Seed);
    BPC_PutU32(record + GLOBALS_NEXT_OFFER, KT_TransferList().next_offer_number);
    BPC_PutU32(record + GLOBALS_NEXT_LOAN, KT_LoanList().next_loan_number);
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(GLOBALS_SIZE, GLOBALS_TAG, 1);
    if (BPC_ISFATAL()) return Save_Current();
    ss.WriteBytes(record, GLOBALS_SIZE);
    return Save_Current();
}

int32_t cKT_Core::Serialise_In_Globals() {
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(GLOBALS_TAG);
    if (BPC_ISFATAL()) return Save_Current();
    const int32_t size = ss.GetRecordSize();
    if (ss.GetCount() != 1 || std::strcmp(ss.GetTag(), GLOBALS_TAG) != 0 ||
        size < GLOBALS_SIZE_FOUR_WORDS || size > GLOBALS_SIZE || size % 4 != 0) {
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, SAVE_SOURCE, LINE_BAD_GLOBALS);
    }
    // The words a shorter record lacks keep their values: the next numbers then stay above the largest
    // loaded offer and loan.
    uint8_t record[GLOBALS_SIZE] = {};
    BPC_PutI32(record + 16, KT_Attribute_Seed);
    BPC_PutU32(record + GLOBALS_NEXT_OFFER, KT_TransferList().next_offer_number);
    BPC_PutU32(record + GLOBALS_NEXT_LOAN, KT_LoanList().next_loan_number);
    ss.ReadBytes(record, size);
    if (BPC_ISFATAL()) return Save_Current();
    const int32_t library_count = BPC_GetI32(record + 4);
    const uint32_t next_offer = BPC_GetU32(record + GLOBALS_NEXT_OFFER);
    const uint32_t next_loan = BPC_GetU32(record + GLOBALS_NEXT_LOAN);
    // The counter indexes the shot library; a next number that a loaded offer or loan already has would
    // give two of them one id.
    const bool offer_saved = size > GLOBALS_NEXT_OFFER;
    const bool loan_saved = size > GLOBALS_NEXT_LOAN;
    if (library_count < 0 || library_count > cKT_Players::LIBRARY_SIZE ||
        (offer_saved && (next_offer > cKT_TransferList::LAST_OFFER_NUMBER ||
                         KT_TransferList().Find_Offer_By_ID(cID(KTCORE_TYPEID_TransOffer, next_offer)) != nullptr)) ||
        (loan_saved && (next_loan > cKT_LoanList::LAST_LOAN_NUMBER ||
                        KT_LoanList().Find_By_ID(cID(KTCORE_TYPEID_LoanOffer, next_loan)) != nullptr))) {
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, SAVE_SOURCE, LINE_BAD_GLOBALS);
    }
    Game_Random_Seed = BPC_GetI32(record + 8);
    KT_Attribute_Seed = BPC_GetI32(record + 16);
    KT_TransferList().next_offer_number = static_cast<uint16_t>(next_offer);
    KT_LoanList().next_loan_number = static_cast<uint16_t>(next_loan);
    cKT_Core* core = KT_Game_Core;
    if (core != nullptr) {
        core->ham_counter = BPC_GetI32(record);
        core->players.library_count = library_count;
        core->seed = BPC_GetI32(record + 12);
    }
    return Save_Current();
}

int32_t cKT_Core::Serialise_Out_Checksum() {
    const uint8_t zeros[CHECKSUM_SIZE] = {};
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(CHECKSUM_SIZE, CHECKSUM_TAG, 1);
    if (BPC_ISFATAL()) return Save_Current();
    ss.WriteBytes(zeros, CHECKSUM_SIZE);
    return Save_Current();
}

int32_t cKT_Core::Serialise_In_Checksum() {
    cKT_Core* core = KT_Game_Core;
    if (core != nullptr) {
        core->tv_contract = nullptr;
        if (core->steps.tv_deal_find != nullptr) core->steps.tv_deal_find(core);
    }
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(CHECKSUM_TAG);
    if (BPC_ISFATAL()) return Save_Current();
    // Its bytes are not used, but only a closing block's may be read as them.
    if (ss.GetCount() != 1 || std::strcmp(ss.GetTag(), CHECKSUM_TAG) != 0 || ss.GetRecordSize() != CHECKSUM_SIZE)
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, SAVE_SOURCE, LINE_BAD_CHECKSUM);
    uint8_t unused[CHECKSUM_SIZE];
    ss.ReadBytes(unused, CHECKSUM_SIZE);
    return Save_Current();
}
