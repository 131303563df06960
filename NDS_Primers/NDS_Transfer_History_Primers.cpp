/** @file NDS_Transfer_History_Primers.cpp The completed-transfer browser and the club finder (context 33), and a
 * conversation event's choices (context 20). */
#include "NDS_Transfer_History_Primers.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "NDS_Club_Common.h"
#include "NDS_Club_Primers.h"
#include "NDS_Country_Primers.h"
#include "NDS_Player_Common.h"
#include "NDS_Search_Filters.h"
#include "NDS_Search_Form_Primers.h"
#include "cBPC_Filter.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Club.h"
#include "cKT_Clubs.h"
#include "cKT_Country.h"
#include "cKT_Event_Functions.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// Fills the rows and lists of a screen over the completed-transfer table, and of a club finder
// beside it. List primers walk the table or the competitions and store IDs; row primers then turn
// one ID back into a record and show a player, club, date or fee. The lists are steered by the
// shared state behind NDS_Search(), which the finder's row primer and the event primers also
// write. The event primers store a date and a yes/no there, and the hand-over copies them to the
// user's communicator, so it has to run after them. The two functions at the end bind each primer
// to a context and field.
constexpr int32_t NDS_HISTORY_CONTEXT = 33, NDS_EVENT_CONTEXT = 20;
constexpr int32_t NDS_HISTORY_ANY_TEXT = 224;
constexpr KT_GameTime NDS_HISTORY_YEAR = 525600;  // 365 days of minutes
// At most 20 rows are copied into a recent list, whose room is one larger.
constexpr int32_t NDS_HISTORY_RECENT = 20, NDS_HISTORY_RECENT_ROOM = 21;
constexpr int32_t NDS_HISTORY_LEAGUE_ROOM = 10, NDS_HISTORY_FINDER_ROOM = 1000;
constexpr int32_t NDS_HISTORY_DATE_STYLE = 19, NDS_EVENT_DATE_STYLE = 14;
constexpr int32_t NDS_EVENT_YES_TEXT = 198, NDS_EVENT_NO_TEXT = 329;
// These masks group the status bits for NDS_History_Status. A bit added to a group here also takes
// its records out of status 52, which wants none of them set.
constexpr uint16_t NDS_HISTORY_TRANSFER_BITS = cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_16 |
                                               cKT_Player::TS_TRANSFER_32 | cKT_Player::TS_TRANSFER_0x2000;
constexpr uint16_t NDS_HISTORY_LOAN_BITS = cKT_Player::TS_LOAN_64 | cKT_Player::TS_LOAN_128;
constexpr uint16_t NDS_HISTORY_CONTRACT_BITS =
    cKT_Player::TS_CONTRACT_2 | cKT_Player::TS_CONTRACT_4 | cKT_Player::TS_CONTRACT_0x1000;

// Tests the ID alone: the right type and an item other than 0, which stands for nothing. It does
// not tell whether the object exists, so callers still resolve the ID and check for null.
bool NDS_History_Is(cID id, uint16_t type) { return id.GetTypeIndex() == type && id.GetItemIndex() != 0; }

// The table runs from 0 to COMPLETED - 1. An ID with item 0 arrives here as index -1 and gives
// null, as does an item past the end.
const cKT_Completed_Transfer* NDS_History_Record_At(int32_t index) {
    if (index < 0 || index >= cKT_TransferList::COMPLETED) return nullptr;
    return KT_TransferList().Get_Completed() + index;
}

// The record an NDS ID names (item = record + 1).
const cKT_Completed_Transfer* NDS_History_Record(cID id) { return NDS_History_Record_At(id.GetItemIndex() - 1); }

// The +1 keeps item 0 free to mean no record. Slot 0 becomes item 1 and slot 41 item 42;
// NDS_History_Record takes the 1 off again, so the two must change together.
cID NDS_History_ID(int32_t index) { return cID(KTCORE_TYPEID_NDS, static_cast<uint16_t>(index + 1)); }

// Sort key for the history lists. An ID without a record counts as time 0 and so ranks below any
// dated one.
int64_t NDS_History_Date(cID id) {
    const cKT_Completed_Transfer* record = NDS_History_Record(id);
    return record != nullptr ? record->time : 0;
}

// Time 0 marks an unused slot. A time still ahead of now is accepted, and testing that first means
// the subtraction only runs when it cannot go below zero. With now at 1,000,000 a record of
// 474,400 is exactly 525,600 minutes old and stays, while one of 474,399 drops out.
bool NDS_History_Recent(const cKT_Completed_Transfer& r, KT_GameTime now) {
    return r.time != 0 && (now < r.time || now - r.time <= NDS_HISTORY_YEAR);
}

// Turns the primer's store into an ID list and asks for the given room. Null means there is no
// store, it could not be created or it has no list; the list primers then return 0.
cBPC_Filter<cID>* NDS_History_List(cNDS_Prime* p, int32_t room) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list != nullptr) list->Resize(room);
    return list;
}

// --- The record's rows.

// 1 with nothing to fill for item 0; 0 for a record outside the table; else the record.
const cKT_Completed_Transfer* NDS_History_Row_Record(const cNDS_Prime* p, int32_t* result) {
    *result = p->source_id.GetItemIndex() == 0 ? 1 : 0;
    // Null alone does not tell the caller whether to return 0 or 1, so it must pass on the result
    // set above.
    return p->source_id.GetItemIndex() == 0 ? nullptr : NDS_History_Record(p->source_id);
}

// Shared front half of the player columns: it finds the record, checks the ID's type, resolves the
// player and leaves the display to SHOW. As SHOW is a template argument, each column becomes a
// plain function that fits the registration table.
template <int32_t (*SHOW)(cNDS_Prime*, const cKT_Player&)>
int32_t NDS_History_Player_Row(cNDS_Prime* p) {
    int32_t result = 0;
    const cKT_Completed_Transfer* record = NDS_History_Row_Record(p, &result);
    if (record == nullptr) return result;
    // A record from a save naming something else than a player shows nothing.
    if (!NDS_History_Is(record->player, KTCORE_TYPEID_Player)) return 0;
    const cKT_Player* player = NDS_Resolve_Player_ID(record->player);
    if (player == nullptr) return 0;
    // Set before SHOW runs, so a column can put its own link in place of the player's, as the
    // nationality does.
    p->linked_id = NDS_Player_ID(*player);
    return SHOW(p, *player);
}

int32_t NDS_History_Name(cNDS_Prime* p, const cKT_Player& player) {
    char text[128] = {};
    player.Get_Short_Name(text, sizeof text);
    p->text = text;
    NDS_Set_Position_Colour(p, player.Get_Position());
    return 1;
}

int32_t NDS_History_Age(cNDS_Prime* p, const cKT_Player& player) {
    // The text is made from the stored number, so what is shown and what is sorted cannot differ.
    p->sort_value = static_cast<int32_t>(player.Get_Age());
    p->text = std::to_string(p->sort_value);
    return 1;
}

int32_t NDS_History_Position(cNDS_Prime* p, const cKT_Player& player) {
    p->text = Get_Position_Short_Name(player.Get_Position());
    NDS_Set_Position_Colour(p, player.Get_Position());
    return 1;
}

// Shows the country's short name and flag and links the row to the country instead of the player.
int32_t NDS_History_Nationality(cNDS_Prime* p, const cKT_Player& player) {
    const cKT_Country* country = NDS_Country_Of(player.Get_Nationality_ID());
    if (country == nullptr) {
        // NDS_History_Player_Row has already linked the player, so the link must be cleared or the
        // dash would still carry his ID.
        p->linked_id = cID();
        p->text = "-";
        return 1;
    }
    p->linked_id = country->id;
    p->text = country->Get_Short_Name();
    NDS_Search_Flag(p, *country);
    return 1;
}

// The member pointer picks the side of the deal, so buyer and seller share one body. A side that
// is not a club, or no longer resolves to one, still counts as a filled row: it shows a dash and a
// blank icon and returns 1.
template <cID cKT_Completed_Transfer::*CLUB>
int32_t NDS_History_Club(cNDS_Prime* p) {
    int32_t result = 0;
    const cKT_Completed_Transfer* record = NDS_History_Row_Record(p, &result);
    if (record == nullptr) return result;
    const cKT_Club* club = NDS_History_Is(record->*CLUB, KTCORE_TYPEID_Club) ? NDS_Resolve_Club_ID(record->*CLUB) : nullptr;
    if (club == nullptr) {
        p->text = "-";
        NDS_Set_Blank_Icon(p);
        return 1;
    }
    p->text = club->Get_Short_Name();
    p->linked_id = club->id;
    NDS_Club_Badge(p, *club);
    NDS_Club_Highlight(p, *club);
    return 1;
}

int32_t NDS_History_Date_Row(cNDS_Prime* p) {
    int32_t result = 0;
    const cKT_Completed_Transfer* record = NDS_History_Row_Record(p, &result);
    if (record == nullptr) return result;
    // Times count minutes, so 32 bits reach about 4,085 years from zero (2,147,483,647 / 525,600)
    // and the narrowing loses nothing in that range.
    p->sort_value = static_cast<int32_t>(record->time);
    char text[64] = {};
    KT_Locale().Format_Date(NDS_HISTORY_DATE_STYLE, record->time, nullptr, text, sizeof text);
    p->text = text;
    return 1;
}

int32_t NDS_History_Fee(cNDS_Prime* p) {
    int32_t result = 0;
    const cKT_Completed_Transfer* record = NDS_History_Row_Record(p, &result);
    if (record == nullptr) return result;
    // Takes the fee before it is formatted, so two fees with the same short text can still be told
    // apart.
    p->sort_value = static_cast<int32_t>(record->fee);
    char text[64] = {};
    KT_Locale().Format_Money_Short(text, sizeof text, record->fee);
    p->text = text;
    return 1;
}

// --- The filtered history (596).

bool NDS_History_Status(int32_t status, uint16_t word) {
    // Status 52 wants a word with no listing bit at all, including the open-to-approaches bit,
    // which has no case of its own. The others ask for at least one bit of their group, so a word
    // with TS_TRANSFER_8 and TS_LOAN_64 passes both 53 and 54. Any other status sets no limit.
    switch (status) {
        case 52:
            return (word & (NDS_HISTORY_TRANSFER_BITS | NDS_HISTORY_LOAN_BITS | NDS_HISTORY_CONTRACT_BITS |
                            cKT_Player::TS_FREE_LIST | cKT_Player::TS_OPEN_TO_APPROACHES)) == 0;
        case 53:
            return (word & NDS_HISTORY_TRANSFER_BITS) != 0;
        case 54:
            return (word & NDS_HISTORY_LOAN_BITS) != 0;
        case 55:
            return (word & cKT_Player::TS_FREE_LIST) != 0;
        case 56:
            return (word & NDS_HISTORY_CONTRACT_BITS) != 0;
        default:
            return true;
    }
}

// An empty ID comes back when the side is not a club or cannot be resolved, so callers can compare
// the result without a null check.
cID NDS_History_Country_Of(cID club_id) {
    const cKT_Club* club = NDS_History_Is(club_id, KTCORE_TYPEID_Club) ? NDS_Resolve_Club_ID(club_id) : nullptr;
    return club != nullptr ? club->Get_Country_ID() : cID();
}

// Every criterion must hold; an item or position of 0 sets no limit. Nationality, age, position
// and value are read from the player as he is now, but the status comes from the word kept in the
// record.
bool NDS_History_Takes(const NDS_Player_Criteria& c, const cKT_Completed_Transfer& r, const cKT_Player& player) {
    if (c.nationality.GetItemIndex() != 0 && player.Get_Nationality_ID() != c.nationality) return false;
    // One side in the chosen country is enough: a sale from there to a foreign club matches, and
    // so does a purchase from abroad.
    if (c.club_country.GetItemIndex() != 0) {
        const bool buyer_club = NDS_History_Is(r.buying_club, KTCORE_TYPEID_Club);
        const bool either = NDS_History_Country_Of(r.selling_club) == c.club_country ||
                            (buyer_club && NDS_History_Country_Of(r.buying_club) == c.club_country);
        if (!either) return false;
    }
    if (!NDS_History_Status(c.status, r.transfer_status)) return false;
    if (!NDS_Search_Age_Band(c.age_band, player.Get_Age())) return false;
    if (c.position != 0 && player.Get_Position() != c.position) return false;
    return NDS_Search_Market_Value_Band(c.value_band, player);
}

int32_t NDS_History_Filtered(cNDS_Prime* p) {
    // Room for the whole table, since with no criteria set every record may qualify.
    cBPC_Filter<cID>* list = NDS_History_List(p, cKT_TransferList::COMPLETED);
    if (list == nullptr) return 0;
    const KT_GameTime now = KT_Now();
    const NDS_Player_Criteria& c = NDS_Search().history;
    for (int32_t i = 0; i < cKT_TransferList::COMPLETED; ++i) {
        const cKT_Completed_Transfer& r = *NDS_History_Record_At(i);
        // The seller has to be a club, while the buyer may be something else; its column then
        // shows a dash.
        if (!NDS_History_Recent(r, now) || !NDS_History_Is(r.selling_club, KTCORE_TYPEID_Club) ||
            !NDS_History_Is(r.player, KTCORE_TYPEID_Player))
            continue;
        const cKT_Player* player = NDS_Resolve_Player_ID(r.player);
        if (player == nullptr || !NDS_History_Takes(c, r, *player)) continue;
        list->Add(NDS_History_ID(i));
    }
    // The loop adds records in slot order, so the sort is what puts the newest on top.
    NDS_Search_Sort_Highest_First(list, NDS_History_Date);
    return 1;
}

// --- The recent transfers of the user's league (1157) and of the others (1156).

template <bool IN_LEAGUE>
int32_t NDS_History_Recent_List(cNDS_Prime* p) {
    // Without a club there is no league to compare with, so the primer stops before it creates a
    // store.
    const cKT_Club* user_club = Get_User_Club();
    if (user_club == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_History_List(p, NDS_HISTORY_RECENT_ROOM);
    if (list == nullptr) return 0;
    const cID league = user_club->home_league;
    const KT_GameTime now = KT_Now();
    // All matches are gathered here first. Slots are not taken to be in date order, so filling the
    // small list directly would keep the first 20 slots rather than the 20 newest transfers.
    cBPC_Filter<cID> work;
    work.Allocate(nullptr, cKT_TransferList::COMPLETED);
    for (int32_t i = 0; i < cKT_TransferList::COMPLETED; ++i) {
        const cKT_Completed_Transfer& r = *NDS_History_Record_At(i);
        if (!NDS_History_Recent(r, now)) continue;
        const cKT_Club* seller = NDS_History_Is(r.selling_club, KTCORE_TYPEID_Club) ? NDS_Resolve_Club_ID(r.selling_club) : nullptr;
        const cKT_Club* buyer = NDS_History_Is(r.buying_club, KTCORE_TYPEID_Club) ? NDS_Resolve_Club_ID(r.buying_club) : nullptr;
        // Both sides must resolve to clubs, because the test below reads the league of each.
        if (seller == nullptr || buyer == nullptr) continue;
        // One club in the user's league makes it a league transfer. If his league is A, a move
        // from A to B belongs to list 1157 and one from B to C to list 1156, so no record lands in
        // both.
        const bool league_club = seller->home_league == league || buyer->home_league == league;
        if (IN_LEAGUE ? !league_club
                      : league_club || seller->id == user_club->id || buyer->id == user_club->id)
            continue;
        work.Add(NDS_History_ID(i));
    }
    NDS_Search_Sort_Highest_First(&work, NDS_History_Date);
    // Copies from the newest down and stops at 20, or sooner if fewer matched.
    for (int32_t i = 0; i < work.GetCount() && i < NDS_HISTORY_RECENT; ++i) list->Add(work.GetAt(i));
    return 1;
}

// --- The club finder.

bool NDS_History_Is_Competition(cID id) {
    return NDS_History_Is(id, KTCORE_TYPEID_League) || NDS_History_Is(id, KTCORE_TYPEID_Cup);
}

// Lists the leagues of the chosen country and puts the selection back on the row saved in the
// search state.
int32_t NDS_History_Finder_Leagues(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_History_List(p, NDS_HISTORY_LEAGUE_ROOM);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    NDS_Search_State& state = NDS_Search();
    // The empty ID leads the list, so row 0 means no particular competition and the first league
    // is row 1. NDS_History_Finder_Row saves its rows by the same numbering.
    list->Add(cID());
    const cKT_Country* country = NDS_Country_Of(state.finder_country);
    if (country == nullptr) {
        // With no country the earlier choice no longer applies. Left in place, it would keep
        // NDS_History_Finder_Clubs on the old competition, which it tests before the country.
        state.finder_competition = cID();
        state.finder_row = 0;
    } else {
        cBPC_Filter<cID> leagues;
        const int32_t count = KT_Game_Core->pnp_comp_sys.Get_Leagues(&leagues, country->id, true);
        // Bounded by both the reported count and what the filter holds, so GetAt stays inside the
        // list.
        for (int32_t i = 0; i < count && i < leagues.GetCount(); ++i) list->Add(leagues.GetAt(i));
    }
    p->selection_index = state.finder_row;
    p->store->GetTyped()->Set_Select_Row(state.finder_row);
    return 1;
}

// Appends a competition's clubs until the list turns one down. A null competition adds nothing, so
// callers can pass a lookup's result unchecked.
void NDS_History_Add_Clubs(cBPC_Filter<cID>* list, const cPnP_Competition* competition) {
    if (competition == nullptr) return;
    std::vector<cID> clubs;
    competition->Get_All_Clubs(&clubs);
    for (const cID& club : clubs)
        if (!list->Add(club)) return;
}

// Goes from the narrowest choice to the widest: the competition if one is chosen, else the
// country's leagues and cups, else the leagues of all active countries.
int32_t NDS_History_Finder_Clubs(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_History_List(p, NDS_HISTORY_FINDER_ROOM);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    KT_Game_Core->clubs.Count_Recent_Transfers();
    const NDS_Search_State& state = NDS_Search();
    const cKT_Country* country = NDS_Country_Of(state.finder_country);
    cBPC_Filter<cID> found;
    if (NDS_History_Is_Competition(state.finder_competition)) {
        const cKT_Clubs& clubs = KT_Game_Core->clubs;
        // Club lines start at 1 and may have gaps, hence the null check. A club belongs here by
        // its home league, not by the competition's own club list.
        for (int32_t line = 1; line <= clubs.GetHighest(); ++line) {
            const cKT_Club* club = clubs.Item_At(line);
            if (club != nullptr && club->home_league == state.finder_competition && !list->Add(club->id)) break;
        }
    } else if (country != nullptr) {
        country->Get_Leagues(&found, false);
        for (int32_t i = 0; i < found.GetCount(); ++i) NDS_History_Add_Clubs(list, NDS_Competition_Of(found.GetAt(i)));
        cBPC_Filter<cID> cups;
        country->Get_Cups(&cups);
        for (int32_t i = 0; i < cups.GetCount(); ++i) NDS_History_Add_Clubs(list, NDS_Competition_Of(cups.GetAt(i)));
    } else {
        cBPC_Filter<cID> countries;
        KT_Game_Core->countries.Get_Active_Country_IDs(&countries);
        for (int32_t c = 0; c < countries.GetCount(); ++c) {
            cBPC_Filter<cID> leagues;
            const int32_t count = KT_Game_Core->pnp_comp_sys.Get_Leagues(&leagues, countries.GetAt(c), true);
            for (int32_t i = 0; i < count && i < leagues.GetCount(); ++i)
                NDS_History_Add_Clubs(list, NDS_Competition_Of(leagues.GetAt(i)));
        }
    }
    return 1;
}

// Shows one row of the competition list. For a league or cup the search state changes only on
// submission; the club list then reads the competition and the league list the row.
int32_t NDS_History_Finder_Row(cNDS_Prime* p) {
    NDS_Search_State& state = NDS_Search();
    const cPnP_Competition* competition = NDS_Competition_Of(p->source_id);
    if (competition == nullptr || !NDS_History_Is_Competition(competition->id)) {
        p->text = NDS_Core_String(NDS_HISTORY_ANY_TEXT);
        p->linked_id = cID();
        state.finder_competition = cID();
        state.finder_row = 0;
        return 0;
    }
    p->text = competition->Get_Short_Name();
    p->linked_id = competition->id;
    if (p->IsSubmission()) {
        state.finder_competition = competition->id;
        state.finder_row = p->selection_index;
    }
    return 1;
}

// --- A conversation event's choices (context 20).

int32_t NDS_Event_Free_Date(cNDS_Prime* p) {
    // With no store and no complete linked ID the call asks how many choices there are and gets
    // the number of free dates. Otherwise selection_index names the date to show.
    const cKT_Club* club = Get_User_Club();
    if (club == nullptr || KT_Game_Core == nullptr) return 0;
    cBPC_Filter<cKT_Calendar_Entry*> dates;
    const int32_t count = KT_Fixtures().Get_Free_Dates(club->home_league, &dates, club->id, cID());
    if (p->store == nullptr && (p->linked_id.GetItemIndex() == 0 || p->linked_id.GetTypeIndex() == 0)) return count;
    const int32_t row = p->selection_index;
    // The row is tested against the dates found just now, as the number of free dates can change
    // between calls.
    if (row < 0 || row >= count || dates.GetAt(row) == nullptr) {
        BPC_ErrorPrintf("FILTER ERROR: Indexing with Bad ID [%d]", row);
        return 0;
    }
    // The calendar entry's date is unpacked and moved to the year of the current game time before
    // it is shown, so text, sort value and saved date all use the moved time.
    BPC_PackedTime date = 0;
    Decompose_Time(dates.GetAt(row)->date, &date);
    BPC_PackedTime today = 0;
    Decompose_Time(KT_Now(), &today);
    const KT_GameTime when = Shift_Time_To_Year(&date, static_cast<int32_t>(Packed_Year(today)));
    char text[64] = {};
    KT_Locale().Format_Date(NDS_EVENT_DATE_STYLE, when, nullptr, text, sizeof text);
    p->text = text;
    p->sort_value = static_cast<int32_t>(when);
    // Kept for NDS_Event_Hand_Over, which copies it to word 1.
    NDS_Search().event_date = when;
    return 1;
}

int32_t NDS_Event_Yes_No(cNDS_Prime* p) {
    // The same counting call as for the dates; here the answer is a fixed 2.
    if (p->store == nullptr && (p->linked_id.GetItemIndex() == 0 || p->linked_id.GetTypeIndex() == 0)) return 2;
    // Row 0 is no and any other row is yes, so the saved value is strictly 0 or 1.
    const int32_t yes = p->selection_index != 0 ? 1 : 0;
    p->text = NDS_Core_String(yes != 0 ? NDS_EVENT_YES_TEXT : NDS_EVENT_NO_TEXT);
    p->sort_value = yes;
    NDS_Search().event_yes_no = yes;
    return 1;
}

// Acts on submission only; a mere display, or no current user, returns 1 and changes nothing.
int32_t NDS_Event_Hand_Over(cNDS_Prime* p) {
    if (!p->IsSubmission()) return 1;
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 1;
    cKT_Communicator& communicator = user->communicator;
    // Created on first use and then kept by the communicator. Later submissions reuse it and
    // overwrite words 0 to 2.
    if (!communicator.Event_Buffer) communicator.Event_Buffer = std::make_unique<KT_Negotiation_Record>();
    const NDS_Search_State& state = NDS_Search();
    // The record an event reads: the club, the date, the yes/no choice.
    communicator.Event_Buffer->words[0] = static_cast<int32_t>(NDS_Club_Chosen().GetValue());
    // Date and choice come from the search state, not from this primer's own fields, so both
    // choice primers must have run before.
    communicator.Event_Buffer->words[1] = static_cast<int32_t>(state.event_date);
    communicator.Event_Buffer->words[2] = state.event_yes_no;
    return 1;
}

// Carries the context in each entry, so one type serves the tables of both contexts.
struct NDS_History_Entry {
    int32_t context, field;
    NDS_PrimerFunction primer;
};
// Binds field numbers to primers. Fields 598 and 599 differ only in the member pointer, 1156 and
// 1157 only in the flag; swapping either pair would still compile and show the wrong side or list.
constexpr NDS_History_Entry kNDS_History_Entries[] = {
    {NDS_HISTORY_CONTEXT, 596, NDS_History_Filtered},
    {NDS_HISTORY_CONTEXT, 597, NDS_History_Player_Row<NDS_History_Name>},
    {NDS_HISTORY_CONTEXT, 598, NDS_History_Club<&cKT_Completed_Transfer::buying_club>},
    {NDS_HISTORY_CONTEXT, 599, NDS_History_Club<&cKT_Completed_Transfer::selling_club>},
    {NDS_HISTORY_CONTEXT, 600, NDS_History_Date_Row},
    {NDS_HISTORY_CONTEXT, 601, NDS_History_Fee},
    {NDS_HISTORY_CONTEXT, 603, NDS_History_Finder_Leagues},
    {NDS_HISTORY_CONTEXT, 604, NDS_History_Finder_Clubs},
    {NDS_HISTORY_CONTEXT, 613, NDS_History_Finder_Row},
    {NDS_HISTORY_CONTEXT, 1156, NDS_History_Recent_List<false>},
    {NDS_HISTORY_CONTEXT, 1157, NDS_History_Recent_List<true>},
    {NDS_HISTORY_CONTEXT, 1225, NDS_History_Player_Row<NDS_History_Position>},
    {NDS_HISTORY_CONTEXT, 1226, NDS_History_Player_Row<NDS_History_Age>},
    {NDS_HISTORY_CONTEXT, 1227, NDS_History_Player_Row<NDS_History_Nationality>},
};
constexpr NDS_History_Entry kNDS_Event_Entries[] = {
    {NDS_EVENT_CONTEXT, 48, NDS_Event_Free_Date},
    {NDS_EVENT_CONTEXT, 49, NDS_Event_Yes_No},
    {NDS_EVENT_CONTEXT, 51, NDS_Event_Hand_Over},
};

}  // namespace

void NDS_Register_Transfer_History_Primers(cNDS_System& nds) {
    for (const NDS_History_Entry& e : kNDS_History_Entries) nds.Register_Primer(e.context, e.field, e.primer);
}

// Separate from the history registration, so context 20 can be set up without context 33.
void NDS_Register_Event_Choice_Primers(cNDS_System& nds) {
    for (const NDS_History_Entry& e : kNDS_Event_Entries) nds.Register_Primer(e.context, e.field, e.primer);
}
