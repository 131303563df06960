/** @file NDS_User_Career_Primers.cpp The current user's career: name, club, terms, records, job offers and honours. */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "BPC_TypeIDs.h"
#include "KT_Badge_Scenes.h"
#include "KT_Positions.h"
#include "NDS_Career_Common.h"
#include "NDS_Career_Primers.h"
#include "NDS_Player_Common.h"
#include "cBPC_Filter.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club.h"
#include "cKT_Contract.h"
#include "cKT_Contracts.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cKT_User_Contract.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "cUI_Base.h"
#include "kt_core.h"

namespace {

// Shows the current user's career and lets him change two things: his name and his job. Most
// primers start from KT_Current_User(), look up his club through NDS_Career_Club and fall back to
// a dash, a zero or a stock text when there is none. Competitions won are kept as raw bytes in the
// user; the list primer stores slot numbers as IDs, and the row primers decode one entry at a time
// through NDS_Career_Win_At. A table at the end binds every primer to its field in one context.
constexpr int32_t NDS_CAREER_CONTEXT = 17;
constexpr int32_t NDS_CAREER_STRING_CHAIRMAN = 141;
constexpr int32_t NDS_CAREER_STRING_UNKNOWN = 159;
constexpr int32_t NDS_CAREER_STRING_EXPECTATION = 277;  // expectations 1-9: 277-285
constexpr KT_GameTime NDS_CAREER_SEASON_MINUTES = 524160;  // 364 days
constexpr uint16_t NDS_CAREER_SCENE_KIND = 1;
constexpr int32_t NDS_CAREER_NO_CLUB_SCENE = 2000;
// Crest 1 gives 1999 + 1 = 2000, the same scene a user without a club gets; crest 7 gives 2006.
constexpr int32_t NDS_CAREER_CLUB_SCENE_BASE = 1999;
constexpr int32_t NDS_CAREER_FIRST_YEAR = 2011;
constexpr uint32_t NDS_CAREER_TROPHY_ANIMATION = 139572;
constexpr float NDS_CAREER_BLANK_CELL = 0.986328125f;

// An amount as money in its exact form, converted when the game shows euros.
std::string NDS_Career_Money(int64_t amount) {
    // Stands in when the locale has no money options, so the formatting below always has a set to
    // work with.
    const KT_MoneyOptions defaults;
    const KT_MoneyOptions& options = KT_Locale().money != nullptr ? *KT_Locale().money : defaults;
    double shown = static_cast<double>(amount);
    if (options.currency == 2) shown *= static_cast<double>(options.euro_factor);
    // Limited while still a double, and after the euro conversion, because casting an out-of-range
    // double to an integer is undefined. An amount of 3,000,000,000 is shown as 2,147,483,647.
    const KT_Money money = shown >= 2147483647.0 ? 2147483647 : shown <= -2147483648.0 ? INT32_MIN
                                                                                       : static_cast<KT_Money>(shown);
    // The std::string is built from the pointer before the formatted temporary is destroyed, so
    // the text outlives it.
    return KT_Locale().Format_Money(money, options, 1).c_str();
}

// Null covers both a core that is not up and a club that is not found; callers treat the two
// alike, as having no club.
cKT_Club* NDS_Career_Club(const cKT_User& user) {
    return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(user.Get_Club_ID(nullptr)) : nullptr;
}

// The club's 3D scene word: its crest, whose badge scene the world makes at 1999 + crest. A club without a crest
// the badges cover shows the first scene.
int32_t NDS_Career_Club_Scene_Word(const cKT_Club& club) {
    const uint32_t crest = club.Get_Badge_Number();
    return crest >= 1 && crest <= KT_BADGE_LAST_CREST ? static_cast<int32_t>(crest) : 1;
}


int32_t NDS_Career_Full_Name(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    char name[256] = {};
    user->Get_Full_Name(name, sizeof name);
    p->text = name;
    p->linked_id = NDS_ID_Of(*user);
    return 1;
}

// Works on the interface user's record rather than the current user, so it needs no user to exist.
// Typed text is split into the record first and the shown name is then joined from it, so the
// field displays what was stored. Without an element or text it shows the record unchanged.
int32_t NDS_Career_Name_Entry(cNDS_Prime* p) {
    cKT_Interface_User& record = KT_Interface_User();
    const char* typed = p->element != nullptr ? p->element->GetTextPtr() : nullptr;
    if (typed != nullptr) cKT_Interface_User::Split_User_Name(typed, &record);
    p->text = std::string(record.first_name) + " " + record.surname;
    p->linked_id = record.user_id;
    return 1;
}

int32_t NDS_Career_Clubs_Managed(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    // The mask drops the top bit so the count cannot turn negative: 0x80000003 shows as 3.
    NDS_Show_Count(p, static_cast<int32_t>(user->clubs_joined & 0x7FFFFFFFu));
    p->linked_id = NDS_ID_Of(*user);
    return 1;
}

int32_t NDS_Career_Earnings_Field(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const int64_t earnings = user->earnings;
    p->text = NDS_Career_Money(earnings);
    // Earnings are 64-bit and the sort value 32-bit, so the ends are clamped: -500 sorts as 0 and
    // 3,000,000,000 as 2,147,483,647. A plain cast could wrap and upset the order.
    p->sort_value = static_cast<int32_t>(std::clamp<int64_t>(earnings, 0, INT32_MAX));
    p->linked_id = NDS_ID_Of(*user);
    return 1;
}

int32_t NDS_Career_Club_Scene(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cKT_Club* club = NDS_Career_Club(*user);
    if (club == nullptr) {
        // Still a filled field: the stock scene is shown, the link cleared and 1 returned.
        p->picture.SetSceneID(cID(NDS_CAREER_SCENE_KIND, NDS_CAREER_NO_CLUB_SCENE));
        p->linked_id = cID();
        return 1;
    }
    p->text = club->Get_Short_Name();
    p->linked_id = club->id;
    p->picture.SetSceneID(
        cID(NDS_CAREER_SCENE_KIND, static_cast<uint16_t>(NDS_Career_Club_Scene_Word(*club) + NDS_CAREER_CLUB_SCENE_BASE)));
    return 1;
}

int32_t NDS_Career_Season(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 1;
    const cKT_Club* club = NDS_Career_Club(*user);
    if (club == nullptr) {
        p->text = "0";
        return 1;
    }
    const KT_GameTime now = KT_Now(), since = club->staff.manager_since;
    // Counts the season under way, so a new manager is in season 1. After 524,159 minutes the
    // result is still 1 and at 524,160 it becomes 2. A start date later than now counts as no time
    // served, which also gives 1.
    NDS_Show_Count(p, static_cast<int32_t>((now > since ? now - since : 0) / NDS_CAREER_SEASON_MINUTES + 1));
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Career_Chairman(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cKT_Club* club = NDS_Career_Club(*user);
    if (club == nullptr) {
        p->text = NDS_Core_String(NDS_CAREER_STRING_UNKNOWN);
        p->sort_value = 0;
        return 1;
    }
    // The chairman's ID is built from the club's item number; no person is looked up, and the text
    // is the same for every club.
    p->linked_id = cID(KTCORE_TYPEID_Chairman, club->id.GetItemIndex());
    p->sort_value = 100;
    p->text = NDS_Core_String(NDS_CAREER_STRING_CHAIRMAN);
    return 1;
}

int32_t NDS_Career_Expectation(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    cKT_Club* club = NDS_Career_Club(*user);
    if (club == nullptr) {
        p->text = NDS_Core_String(NDS_CAREER_STRING_UNKNOWN);
        p->sort_value = 0;
        return 1;
    }
    const int32_t expectation = club->Get_Chairmans_Expectations(false);
    // Outside 1 to 9 there is no matching text, so nothing is set. Inside it, expectation 4 gives
    // string 277 + 4 - 1 = 280.
    if (expectation < 1 || expectation > 9) return 1;
    p->text = NDS_Core_String(NDS_CAREER_STRING_EXPECTATION + expectation - 1);
    p->sort_value = expectation;
    return 1;
}

template <int32_t TERM>
int32_t NDS_Career_Bonus(cNDS_Prime* p) {
    // Written first, so each early return below leaves a proper zero: no user, no club, or no user
    // contract.
    p->text = "0";
    p->sort_value = 0;
    cKT_User* user = KT_Current_User();
    if (user == nullptr || NDS_Career_Club(*user) == nullptr) return 1;
    // The lookup returns a general contract. The cast gives null both for another kind and for no
    // contract at all, so one check covers the two.
    const auto* contract = dynamic_cast<const cKT_User_Contract*>(KT_Contracts().Find_Person_Contract(NDS_ID_Of(*user)));
    if (contract == nullptr) return 1;
    const uint32_t amount = contract->bonuses[TERM];
    p->text = NDS_Career_Money(amount);
    p->sort_value = static_cast<int32_t>(amount & 0x7FFFFFFFu);
    return 1;
}

// One body for the record purchase and the record sale, chosen by member pointer. An entry naming
// no player shows a dash and returns 1; one whose player no longer resolves returns 0.
template <cKT_User_Transfer_Record cKT_User::*RECORD>
int32_t NDS_Career_Record_Fee(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    const cKT_User_Transfer_Record& record = user->*RECORD;
    if (record.player.GetTypeIndex() != KTCORE_TYPEID_Player || record.player.GetItemIndex() == 0) {
        p->text = "-";
        p->linked_id = cID();
        return 1;
    }
    cKT_Player* player = NDS_Resolve_Player_ID(record.player);
    if (player == nullptr) return 0;
    char name[256] = {};
    player->Get_Short_Name(name, sizeof name);
    p->text = std::string(name) + " - " + NDS_Career_Money(record.fee);
    // The text is built from the full fee, while the sort value loses the top bit to stay
    // non-negative.
    p->sort_value = static_cast<int32_t>(record.fee & 0x7FFFFFFFu);
    p->linked_id = record.player;
    NDS_Set_Position_Colour(p, player->Get_Position());
    return 1;
}

int32_t NDS_Career_Job_Clubs(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    // Sized by the highest club number plus one, so the list has room even if every club
    // qualifies. A failed allocation returns 0 before the search writes to it.
    if (!list->Reallocate(KT_Game_Core->clubs.GetHighest() + 1)) return 0;
    KT_Game_Core->countries.Find_Job_Clubs(list);
    p->linked_id = p->source_id;
    return 1;
}

// Shows the club the row names and, on submission, moves the user into its staff.
int32_t NDS_Career_Take_Job(cNDS_Prime* p) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    void* object = types != nullptr ? types->GetObject2(KTCORE_TYPEID_Club, &p->source_id) : nullptr;
    // The type system hands back an untyped pointer, so it goes through cESYS_Base first; the
    // dynamic cast then turns down anything that is not a club.
    cKT_Club* club = object != nullptr ? dynamic_cast<cKT_Club*>(static_cast<cESYS_Base*>(object)) : nullptr;
    if (club == nullptr) return 0;
    p->text = club->Get_Short_Name();
    p->linked_id = club->id;
    // The user is needed only for the move, so the club is shown without one. The conditions below
    // run left to right: Move_Person_In is called only on submission with a user, and a result of
    // 0 leaves his noted clubs alone.
    cKT_User* user = KT_Current_User();
    // Only taking a job clears the clubs that offered one: shown, the list stays for him to choose from.
    if (p->IsSubmission() && user != nullptr && club->staff.Move_Person_In(user) != 0) user->noted_clubs.clear();
    return 1;
}

// --- Competitions won: records of the user's list, by entry number.

struct NDS_Career_Win {
    // Only meaningful after NDS_Career_Win_At has returned true; it is then not null, and the row
    // primers use it unchecked.
    cPnP_Competition* competition = nullptr;
    cID club;
    uint8_t season = 0;
};

// Decodes one fixed-size record: byte 0 is the competition number, with 0 for an empty entry,
// bytes 4 to 7 the club ID and byte 8 the season. The entry number is checked against the table
// first, so callers may pass any row. On false the output may be partly filled and must not be
// used.
bool NDS_Career_Win_At(int32_t entry, NDS_Career_Win* out) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr || entry < 0 || entry >= cKT_User::COMPETITION_RECORDS || KT_PnP_Comp_Sys == nullptr)
        return false;
    const uint8_t* record = user->competitions_won + entry * cKT_User::COMPETITION_RECORD_SIZE;
    if (record[0] == 0) return false;
    out->competition = KT_PnP_Comp_Sys->Get(record[0]);
    // The club ID is stored lowest byte first: 01 02 03 04 reads as 0x04030201. Each byte is
    // widened to unsigned before the shift, so a high top byte does not run into a sign bit.
    out->club = cID::FromValue(static_cast<uint32_t>(record[4]) | (static_cast<uint32_t>(record[5]) << 8) |
                               (static_cast<uint32_t>(record[6]) << 16) | (static_cast<uint32_t>(record[7]) << 24));
    out->season = record[8];
    return out->competition != nullptr;
}

int32_t NDS_Career_Wins(cNDS_Prime* p) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 1;
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    // Both arrays are sized for the full table, as the user fills them before the count is known.
    // Only the slot numbers go into the list.
    int32_t slots[cKT_User::COMPETITION_RECORDS] = {};
    uint8_t records[cKT_User::COMPETITION_RECORDS * cKT_User::COMPETITION_RECORD_SIZE] = {};
    const int32_t count = user->Get_Competitions_Won(slots, records);
    if (list == nullptr || !list->Reallocate(count + 1)) return 0;
    // Newest first from the user: the list shows them in the order they were won.
    for (int32_t i = count - 1; i >= 0; --i) list->Add(cID(KTCORE_TYPEID_NDS, static_cast<uint16_t>(slots[i])));
    return 1;
}

int32_t NDS_Career_Win_Name(cNDS_Prime* p) {
    NDS_Career_Win win;
    if (!NDS_Career_Win_At(p->selection_index, &win)) return 1;
    p->text = win.competition->Get_Full_Name();
    p->linked_id = NDS_ID_Of(*win.competition);
    return 1;
}

// BASE turns the stored season into what is shown. A season byte of 3 reads 2014 with the
// first-year base and 4 with a base of 1, so one byte serves as both calendar year and season
// number.
template <int32_t BASE>
int32_t NDS_Career_Win_Season(cNDS_Prime* p) {
    NDS_Career_Win win;
    if (!NDS_Career_Win_At(p->selection_index, &win)) return 1;
    NDS_Show_Count(p, win.season + BASE);
    p->linked_id = NDS_ID_Of(*win.competition);
    return 1;
}

int32_t NDS_Career_Win_Club(cNDS_Prime* p) {
    // The blank cell and the dash are set before any lookup, so a missing win or club leaves a
    // complete empty badge instead of whatever the picture held.
    p->picture.SetViewMode(2);
    p->picture.uv[0] = p->picture.uv[1] = NDS_CAREER_BLANK_CELL;
    p->picture.uv[2] = p->picture.uv[3] = 1.0f;
    p->text = "-";
    NDS_Career_Win win;
    if (!NDS_Career_Win_At(p->selection_index, &win)) return 1;
    const cKT_Club* club = KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(win.club) : nullptr;
    if (club == nullptr) return 1;
    p->text = club->Get_Short_Name();
    p->linked_id = club->id;
    // Starts at the view mode already set, and Get_Badge_UV can replace it along with the
    // coordinates.
    int32_t page = 2;
    club->Get_Badge_UV(&page, p->picture.uv);
    p->picture.SetViewMode(page);
    return 1;
}

int32_t NDS_Career_Win_Trophy(cNDS_Prime* p) {
    NDS_Career_Win win;
    // Takes the entry from the ID's item, which NDS_Career_Wins filled with the slot number as it
    // stands, with no offset to remove.
    if (!NDS_Career_Win_At(p->source_id.GetItemIndex(), &win)) return 1;
    p->linked_id = NDS_ID_Of(*win.competition);
    // The trophy's scene is the competition's scene word from the world; one without a word shows the animation
    // without a scene.
    if (const uint16_t scene = win.competition->Get_Scene_Word(); scene != 0)
        p->picture.SetSceneID(cID(NDS_CAREER_SCENE_KIND, scene));
    p->picture.SetAnimationID(cID::FromValue(NDS_CAREER_TROPHY_ANIMATION));
    return 1;
}

struct NDS_Career_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Fields 540 and 541 share the chairman primer. The bonus numbers index the contract's bonuses
// array directly, so an entry added here must stay within its size.
const NDS_Career_Entry kNDS_Career_Entries[] = {
    {586, NDS_Career_Full_Name},
    {35, NDS_Career_Name_Entry},
    {579, NDS_Career_Clubs_Managed},
    {580, NDS_Career_Earnings_Field},
    {735, NDS_Career_Club_Scene},
    {539, NDS_Career_Season},
    {540, NDS_Career_Chairman},
    {541, NDS_Career_Chairman},
    {543, NDS_Career_Expectation},
    {330, NDS_Career_Bonus<0>},
    {331, NDS_Career_Bonus<1>},
    {332, NDS_Career_Bonus<2>},
    {679, NDS_Career_Record_Fee<&cKT_User::record_purchase>},
    {678, NDS_Career_Record_Fee<&cKT_User::record_sale>},
    {537, NDS_Career_Job_Clubs},
    {1053, NDS_Career_Take_Job},
    {542, NDS_Career_Wins},
    {544, NDS_Career_Win_Name},
    {545, NDS_Career_Win_Season<NDS_CAREER_FIRST_YEAR>},
    {546, NDS_Career_Win_Season<1>},
    {547, NDS_Career_Win_Club},
    {548, NDS_Career_Win_Trophy},
};

}  // namespace

// The table holds no context, so every entry goes to NDS_CAREER_CONTEXT; a primer for another
// context needs its own registration.
void NDS_Register_User_Career_Primers(cNDS_System& nds) {
    for (const NDS_Career_Entry& e : kNDS_Career_Entries) nds.Register_Primer(NDS_CAREER_CONTEXT, e.field, e.primer);
}
