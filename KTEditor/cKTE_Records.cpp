/** @file cKTE_Records.cpp The browse tree's items, the property grid's layouts and the name edits. */
#include "cKTE_Records.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "BPC_TypeIDs.h"
#include "KT_Name_Overlay.h"
#include "cBPC_CharMap.h"
#include "cBPC_Filter.h"
#include "cBPC_TypeID_System.h"
#include "cDBSystem.h"
#include "cKTE_Search.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_Locale.h"
#include "cKT_NG_Manager.h"
#include "cKT_Player.h"
#include "cKT_Stadium.h"
#include "cPnP_Competition.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Core strings of the tree and the grid.
enum : int32_t {
    // The numbers are text indexes: KTE_Rec_Core hands them to KTE_CoreText, so a value here must
    // agree with the core's own string table.
    KTE_REC_NOT_SET = 0,
    KTE_REC_ROOT = 519,
    KTE_REC_PLAYERS = 520,
    KTE_REC_LEAGUES = 521,
    KTE_REC_FREE_MANAGERS = 522,
    KTE_REC_NAME = 523,
    KTE_REC_CLUB = 524,
    KTE_REC_FREE_PEOPLE = 526,
    KTE_REC_TOO_LONG = 529,
    KTE_REC_MANAGER_STORED = 530,
    KTE_REC_FIRST_NAME = 531,
    KTE_REC_LAST_NAME = 532,
    KTE_REC_AGE = 533,
    KTE_REC_BIRTH = 534,
    KTE_REC_NATIONALITY = 535,
    KTE_REC_MANAGER_EDIT = 536,
    KTE_REC_PLAYER_STORED = 537,
    KTE_REC_PLAYER_EDIT = 538,
    KTE_REC_KNOWN_AS = 539,
    KTE_REC_CLUB_STORED = 540,
    KTE_REC_CLUB_EDIT = 541,
    KTE_REC_COUNTRY = 542,
    KTE_REC_LEAGUE = 543,
    KTE_REC_LEAGUE_STORED = 544,
    KTE_REC_LEAGUE_EDIT = 545,
    KTE_REC_STADIUM = 546,
    KTE_REC_SHORT_NAME = 547,
    KTE_REC_NONE = 548,
};

// Free managers and the leagues of a country beyond this many are not listed.
constexpr int32_t KTE_REC_MAX_LEAGUES = 20;
// Size in bytes of the stack buffers that receive a person's full or short name in code-page text,
// before the conversion to UTF-8.
constexpr size_t KTE_REC_NAME_BUFFER = 1024;

// Looks the ID up in the core's type system and casts the object found to T. The result is null
// for a null ID, before the type system exists, when nothing is found, or when the object is of
// another class. `type` is passed apart from the ID because the type searched may differ from the
// ID's own, as it does for managers.
template <typename T>
T* KTE_Rec_Resolve(uint16_t type, cID id) {
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return nullptr;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    return dynamic_cast<T*>(static_cast<cESYS_Base*>(types->GetObject(type, &id)));
}

// A manager's ID carries the Manager type, but the lookup goes through the Person type. The cast
// to cKT_NG_Manager then turns away a person of another class. As in the helpers below, the ID's
// own type is tested first, so an ID of another kind gives null without a lookup.
cKT_NG_Manager* KTE_Rec_Manager(cID id) {
    return id.GetTypeIndex() == KTCORE_TYPEID_Manager ? KTE_Rec_Resolve<cKT_NG_Manager>(KTCORE_TYPEID_Person, id)
                                                       : nullptr;
}

cKT_Player* KTE_Rec_Player(cID id) {
    return id.GetTypeIndex() == KTCORE_TYPEID_Player ? KTE_Rec_Resolve<cKT_Player>(KTCORE_TYPEID_Player, id) : nullptr;
}

cKT_Club* KTE_Rec_Club(cID id) {
    return id.GetTypeIndex() == KTCORE_TYPEID_Club ? KTE_Rec_Resolve<cKT_Club>(KTCORE_TYPEID_Club, id) : nullptr;
}

cKT_Stadium* KTE_Rec_Stadium(cID id) {
    return id.GetTypeIndex() == KTCORE_TYPEID_Stadium ? KTE_Rec_Resolve<cKT_Stadium>(KTCORE_TYPEID_Stadium, id)
                                                       : nullptr;
}

cKT_Country* KTE_Rec_Country(cID id) {
    return id.GetTypeIndex() == KTCORE_TYPEID_Country ? KTE_Rec_Resolve<cKT_Country>(KTCORE_TYPEID_Country, id)
                                                       : nullptr;
}

// Leagues are found in the core's competition system by item index, not through the type system,
// so the core must be tested for null here.
cPnP_Competition* KTE_Rec_League(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_League || id.GetItemIndex() == 0) return nullptr;
    cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(id.GetItemIndex());
    // The index alone does not prove a match: the definition in that place must also carry the
    // full ID that was asked for.
    return definition != nullptr && definition->id == id ? definition : nullptr;
}

std::string KTE_Rec_Core(int32_t index) { return KTE_CoreText(index); }

// The buffer starts zeroed, so a name call that writes nothing yields an empty string rather than
// stray bytes.
std::string KTE_Rec_FullName(const cKT_Person& person) {
    char buffer[KTE_REC_NAME_BUFFER] = {};
    person.Get_Full_Name(buffer, sizeof buffer);
    return KTE_ToUTF8(buffer);
}

// --- The tree.

class cKTE_TreeBuilder {
public:
    // The tree is kept flat, parents before children: an item belongs under the nearest earlier
    // item whose level is one lower. The order of the Add calls therefore is the tree's shape.
    // Levels run from 1 for the root to 7 for a club's players, and headings carry the null ID.
    std::vector<cKTE_TreeItem> items;

    void Add(int32_t level, std::string label, cID id) { items.push_back({level, std::move(label), id}); }

    // Lists the managers and players whose club ID is not of the Club type. It uses the core
    // without a test, so KTE_BuildTree must have checked KT_Game_Core first.
    void AddFreePeople() {
        cKT_Core& core = *KT_Game_Core;
        Add(2, KTE_Rec_Core(KTE_REC_FREE_PEOPLE), cID());
        std::vector<std::pair<int32_t, cKT_NG_Manager*>> managers;
        // Item index 0 stands for "no item", as in KTE_Rec_Resolve, so the walk starts at 1;
        // unused places come back as null and are skipped.
        for (int32_t line = 1; line < core.managers.GetCapacity(); ++line) {
            cKT_NG_Manager* manager = core.managers.Item_At(line);
            if (manager == nullptr || manager->Get_Club_ID(nullptr).GetTypeIndex() == KTCORE_TYPEID_Club) continue;
            managers.emplace_back(KTE_ExperienceRating(manager->Get_Experience()), manager);
        }
        // Highest rating first. Ratings are whole numbers, so different experience values can tie,
        // and the stable sort keeps tied managers in table order.
        std::stable_sort(managers.begin(), managers.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        if (!managers.empty()) {
            Add(3, KTE_Rec_Core(KTE_REC_FREE_MANAGERS), cID());
            for (const auto& entry : managers) {
                cID id;
                entry.second->Get_ID(&id);
                Add(4, KTE_Rec_FullName(*entry.second), id);
            }
        }
        // The heading waits for the first free player, so it does not appear without children.
        // Unlike the managers, the players stay in table order.
        bool players_item = false;
        for (int32_t line = 1; line < core.players.GetCapacity(); ++line) {
            const cKT_Player* player = core.players.Item_At(line);
            if (player == nullptr || player->Get_Club_ID(nullptr).GetTypeIndex() == KTCORE_TYPEID_Club) continue;
            if (!players_item) Add(3, KTE_Rec_Core(KTE_REC_PLAYERS), cID());
            players_item = true;
            cID id;
            player->Get_ID(&id);
            Add(4, KTE_Rec_FullName(*player), id);
        }
    }

    // Adds a country only when one of its first KTE_REC_MAX_LEAGUES leagues resolves and has
    // clubs; otherwise the country leaves no trace in the tree.
    void AddCountryNode(cID country_id) {
        const cKT_Country* country = KTE_Rec_Country(country_id);
        if (country == nullptr) return;
        cBPC_Filter<cID> list;
        KT_Game_Core->pnp_comp_sys.Get_Leagues(&list, country_id, false);
        // With 25 leagues, for example, the count is 20: the last five are neither searched for
        // clubs nor listed.
        const int32_t count = std::min(list.GetCount(), KTE_REC_MAX_LEAGUES);
        for (int32_t i = 0; i < count; ++i) {
            const cPnP_Competition* league = KTE_Rec_League(list.GetItems()[i]);
            std::vector<cID> clubs;
            if (league == nullptr || league->Get_All_Clubs(&clubs) <= 0) continue;
            // The first league with clubs brings the country in, with every league of its list.
            Add(2, KTE_ToUTF8(country->Get_Name()), country_id);
            Add(3, KTE_Rec_Core(KTE_REC_LEAGUES), cID());
            // Counts from 0 again rather than from i, so leagues passed over for having no clubs
            // are listed too. If league 0 is empty and league 1 has clubs, the country is added at
            // i = 1 and both leagues follow. The return then keeps the country from being added a
            // second time.
            for (int32_t j = 0; j < count; ++j) AddLeagueNode(list.GetItems()[j]);
            return;
        }
    }

    // A league without clubs still gets its own item, just with nothing below it.
    void AddLeagueNode(cID league_id) {
        const cPnP_Competition* league = KTE_Rec_League(league_id);
        if (league == nullptr) return;
        Add(4, KTE_ToUTF8(league->Get_Full_Name()), league_id);
        std::vector<cID> clubs;
        league->Get_All_Clubs(&clubs);
        for (cID club : clubs) AddClubNode(club);
    }

    // Adds the club, then its manager, then its squad under a heading. The label is the same text
    // that KTE_LabelAfterEdit returns after a club rename, so the two must be changed together.
    void AddClubNode(cID club_id) {
        const cKT_Club* club = KTE_Rec_Club(club_id);
        if (club == nullptr) return;
        Add(5, KTE_ToUTF8(club->Get_Short_Name()), club_id);
        // A club whose manager ID does not resolve simply has no manager item.
        if (const cKT_NG_Manager* manager = KTE_Rec_Manager(club->staff.manager)) {
            Add(6, KTE_Rec_FullName(*manager), club->staff.manager);
        }
        if (club->staff.squad.empty()) return;
        Add(6, KTE_Rec_Core(KTE_REC_PLAYERS), cID());
        for (cID player : club->staff.squad) AddPlayerNode(player);
    }

    // Bots are left out of the tree, as are squad IDs that no longer resolve to a player.
    void AddPlayerNode(cID player_id) {
        const cKT_Player* player = KTE_Rec_Player(player_id);
        if (player == nullptr || player->Is_Bot()) return;
        char buffer[KTE_REC_NAME_BUFFER] = {};
        player->Get_Short_Name(buffer, sizeof buffer);
        Add(7, KTE_ToUTF8(buffer), player_id);
    }
};

// --- The grid.

std::string KTE_Rec_ClubName(const cKT_Club* club) {
    return club != nullptr ? KTE_ToUTF8(club->Get_Short_Name()) : KTE_Rec_Core(KTE_REC_NONE);
}

// The club, date of birth, age and nationality rows of a person.
void KTE_Rec_PersonFacts(const cKT_Person& person, std::vector<cKTE_GridRow>* rows) {
    // These rows are appended, so the caller must fill in its name rows first. The last field of a
    // row is the kind of name it edits: read-only rows carry 0, editable ones a DB_KIND_ value
    // that KTE_EditName takes.
    rows->push_back({KTE_Rec_Core(KTE_REC_CLUB), KTE_Rec_ClubName(person.Get_Club()), 0});
    char date[256] = {};
    KT_Locale().Format_Date(0, person.Get_DOB(), nullptr, date, sizeof date);
    rows->push_back({KTE_Rec_Core(KTE_REC_BIRTH), KTE_ToUTF8(date), 0});
    rows->push_back({KTE_Rec_Core(KTE_REC_AGE), std::to_string(person.Get_Age()), 0});
    const cKT_Country* country = KTE_Rec_Country(person.Get_Nationality_ID());
    rows->push_back({KTE_Rec_Core(KTE_REC_NATIONALITY), country != nullptr ? KTE_ToUTF8(country->Get_Name()) : "Unknown", 0});
}

// The read-only part shows the stored names and the edit part the names now in use, so a rename
// can be compared with what it replaces. The other fill functions follow the same pattern.
void KTE_Rec_FillManager(const cKT_NG_Manager& manager, cKTE_GridLayout* layout) {
    layout->read_caption = KTE_Rec_Core(KTE_REC_MANAGER_STORED);
    // This assignment replaces the whole list, so it has to come before KTE_Rec_PersonFacts adds
    // to it.
    layout->read_only = {{KTE_Rec_Core(KTE_REC_FIRST_NAME), KTE_ToUTF8(manager.Get_Stored_Firstname_Text()), 0},
                         {KTE_Rec_Core(KTE_REC_LAST_NAME), KTE_ToUTF8(manager.Get_Stored_Lastname_Text()), 0}};
    KTE_Rec_PersonFacts(manager, &layout->read_only);
    layout->edit_caption = KTE_Rec_Core(KTE_REC_MANAGER_EDIT);
    layout->edit = {{KTE_Rec_Core(KTE_REC_FIRST_NAME), KTE_ToUTF8(manager.Get_Firstname_Text()), DB_KIND_FIRST_NAME},
                    {KTE_Rec_Core(KTE_REC_LAST_NAME), KTE_ToUTF8(manager.Get_Lastname_Text()), DB_KIND_LAST_NAME}};
}

void KTE_Rec_FillPlayer(const cKT_Player& player, cKTE_GridLayout* layout) {
    layout->read_caption = KTE_Rec_Core(KTE_REC_PLAYER_STORED);
    layout->read_only = {{KTE_Rec_Core(KTE_REC_FIRST_NAME), KTE_ToUTF8(player.Get_Stored_Firstname_Text()), 0},
                         {KTE_Rec_Core(KTE_REC_LAST_NAME), KTE_ToUTF8(player.Get_Stored_Lastname_Text()), 0},
                         {KTE_Rec_Core(KTE_REC_KNOWN_AS), KTE_ToUTF8(player.Get_Stored_Known_As_Text()), 0}};
    KTE_Rec_PersonFacts(player, &layout->read_only);
    layout->edit_caption = KTE_Rec_Core(KTE_REC_PLAYER_EDIT);
    // Each name call reuses the player's text buffer: every value is copied before the next call.
    std::string first = KTE_ToUTF8(player.Get_Firstname_Text());
    std::string last = KTE_ToUTF8(player.Get_Lastname_Text());
    std::string known = KTE_ToUTF8(player.Get_Known_As_Text());
    layout->edit = {{KTE_Rec_Core(KTE_REC_FIRST_NAME), first, DB_KIND_FIRST_NAME},
                    {KTE_Rec_Core(KTE_REC_LAST_NAME), last, DB_KIND_LAST_NAME},
                    {KTE_Rec_Core(KTE_REC_KNOWN_AS), known, DB_KIND_KNOWN_AS}};
}

// A club's page also edits its stadium's name, though that name belongs to the stadium record;
// KTE_Rec_EntryID makes the switch from one ID to the other. Stadium, country and league may each
// fail to resolve, and their rows then show the "none" text.
void KTE_Rec_FillClub(const cKT_Club& club, cKTE_GridLayout* layout) {
    const cKT_Stadium* stadium = KTE_Rec_Stadium(club.stadium);
    const cKT_Country* country = KTE_Rec_Country(club.Get_Country_ID());
    const cPnP_Competition* league = KTE_Rec_League(club.competition);
    const std::string none = KTE_Rec_Core(KTE_REC_NONE);
    layout->read_caption = KTE_Rec_Core(KTE_REC_CLUB_STORED);
    layout->read_only = {
        {KTE_Rec_Core(KTE_REC_NAME), KTE_ToUTF8(club.Get_Stored_Name()), 0},
        {KTE_Rec_Core(KTE_REC_STADIUM), stadium != nullptr ? KTE_ToUTF8(stadium->Get_Stored_Name()) : none, 0},
        {KTE_Rec_Core(KTE_REC_COUNTRY), country != nullptr ? KTE_ToUTF8(country->Get_Name()) : none, 0},
        {KTE_Rec_Core(KTE_REC_LEAGUE), league != nullptr ? KTE_ToUTF8(league->Get_Full_Name()) : none, 0}};
    layout->edit_caption = KTE_Rec_Core(KTE_REC_CLUB_EDIT);
    // The stadium row is present even without a stadium; an edit of it then ends as NO_RECORD in
    // KTE_EditName, because no entry ID can be found.
    layout->edit = {
        {KTE_Rec_Core(KTE_REC_NAME), KTE_ToUTF8(club.Get_Short_Name()), DB_KIND_CLUB_NAME},
        {KTE_Rec_Core(KTE_REC_STADIUM), stadium != nullptr ? KTE_ToUTF8(stadium->Get_Name()) : none, DB_KIND_STADIUM_NAME}};
}

void KTE_Rec_FillLeague(const cPnP_Competition& league, cKTE_GridLayout* layout) {
    const cKT_Country* country = KTE_Rec_Country(league.country);
    layout->read_caption = KTE_Rec_Core(KTE_REC_LEAGUE_STORED);
    layout->read_only = {{KTE_Rec_Core(KTE_REC_NAME), KTE_ToUTF8(league.Get_Stored_Full_Name()), 0},
                         {KTE_Rec_Core(KTE_REC_SHORT_NAME), KTE_ToUTF8(league.Get_Stored_Short_Name()), 0},
                         {KTE_Rec_Core(KTE_REC_COUNTRY), country != nullptr ? KTE_ToUTF8(country->Get_Name()) : "None", 0}};
    layout->edit_caption = KTE_Rec_Core(KTE_REC_LEAGUE_EDIT);
    layout->edit = {{KTE_Rec_Core(KTE_REC_NAME), KTE_ToUTF8(league.Get_Full_Name()), DB_KIND_COMPETITION_NAME},
                    {KTE_Rec_Core(KTE_REC_SHORT_NAME), KTE_ToUTF8(league.Get_Short_Name()),
                     DB_KIND_COMPETITION_SHORT_NAME}};
}

// --- The edits.

// The ID the overlay entry of `kind` carries for the shown record; the null ID when it does not resolve or the kind
// is not one of the record's.
cID KTE_Rec_EntryID(cID record, int32_t kind) {
    // Checks both that the record resolves and that the kind suits it. Known-as names, for
    // instance, are accepted for players but not for managers.
    switch (kind) {
        case DB_KIND_FIRST_NAME:
        case DB_KIND_LAST_NAME:
            return KTE_Rec_Manager(record) != nullptr || KTE_Rec_Player(record) != nullptr ? record : cID();
        case DB_KIND_KNOWN_AS: return KTE_Rec_Player(record) != nullptr ? record : cID();
        case DB_KIND_CLUB_NAME: return KTE_Rec_Club(record) != nullptr ? record : cID();
        case DB_KIND_STADIUM_NAME: {
            // The entry is filed under the stadium's ID, not under the club that was shown.
            const cKT_Club* club = KTE_Rec_Club(record);
            return club != nullptr && KTE_Rec_Stadium(club->stadium) != nullptr ? club->stadium : cID();
        }
        case DB_KIND_COMPETITION_NAME:
        case DB_KIND_COMPETITION_SHORT_NAME: return KTE_Rec_League(record) != nullptr ? record : cID();
        default: return cID();
    }
}

// The first character of the UTF-8 text that the language's code page cannot hold ("" when there is none).
std::string KTE_Rec_Unheld(const std::string& utf8) {
    // Walks the text one character at a time and returns the first one that does not survive
    // conversion to the code page and back.
    size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte gives the length in bytes: 0xC3, which starts "é", gives 2, and 0xE2,
        // which starts "€", gives 3. A stray continuation byte (0x80 to 0xBF) counts as 1, so the
        // walk moves forward even through malformed text.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string one = utf8.substr(at, length);
        // A character missing from the code page cannot come back as the same bytes, so a
        // difference marks it as unheld.
        if (cBPC_CharMap::ToUTF8(cBPC_CharMap::FromUTF8(one.c_str()).c_str()).c_str() != one) return one;
        at += length;
    }
    return "";
}

}  // namespace

int32_t KTE_ExperienceRating(float experience) {
    // A quarter sine wave maps experience 0 to 1,000,000 onto 0 to 100, rising quickly at first
    // and flattening near the top. Experience 500,000 gives sin(pi/4) * 100 = 70.7, cut to 70.
    return static_cast<int32_t>(std::sin(experience / 1000000.0 * (std::numbers::pi / 2.0)) * 100.0);
}

// Root first, then the free people, then the countries in the order the core sorts them. Without a
// core the tree is empty and lacks even the root.
std::vector<cKTE_TreeItem> KTE_BuildTree() {
    cKTE_TreeBuilder tree;
    if (KT_Game_Core == nullptr) return {};
    tree.Add(1, KTE_Rec_Core(KTE_REC_ROOT), cID());
    tree.AddFreePeople();
    cBPC_Filter<cID> countries;
    KT_Game_Core->countries.Get_Sorted_Country_IDs(&countries);
    for (int32_t i = 0; i < countries.GetCount(); ++i) tree.AddCountryNode(countries.GetItems()[i]);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // list would be copied.
    return std::move(tree.items);
}

// The helpers test the ID's type, so at most one branch can match. Headings have the null ID and
// end in false.
bool KTE_MakeLayout(cID id, cKTE_GridLayout* layout) {
    // Built aside and moved out on success, so the caller's layout is left untouched when the
    // result is false.
    cKTE_GridLayout made;
    if (const cKT_NG_Manager* manager = KTE_Rec_Manager(id)) {
        KTE_Rec_FillManager(*manager, &made);
    } else if (const cKT_Player* player = KTE_Rec_Player(id)) {
        KTE_Rec_FillPlayer(*player, &made);
    } else if (const cKT_Club* club = KTE_Rec_Club(id)) {
        KTE_Rec_FillClub(*club, &made);
    } else if (const cPnP_Competition* league = KTE_Rec_League(id)) {
        KTE_Rec_FillLeague(*league, &made);
    } else {
        return false;
    }
    *layout = std::move(made);
    return true;
}

// Limits count code-page bytes, since KTE_EditName measures the text after conversion. "Zoë" takes
// 4 bytes in UTF-8 but 3 in code page 1252. An unknown kind has the limit 0.
int32_t KTE_NameLimit(int32_t kind) {
    switch (kind) {
        case DB_KIND_CLUB_NAME: return 20;
        case DB_KIND_STADIUM_NAME: return 30;
        case DB_KIND_COMPETITION_NAME: return 30;
        case DB_KIND_FIRST_NAME: return 10;
        case DB_KIND_LAST_NAME: return 20;
        case DB_KIND_KNOWN_AS: return 20;
        case DB_KIND_COMPETITION_SHORT_NAME: return 15;
        default: return 0;
    }
}

// Puts the limit in place of the first "%d"; a text without that mark is returned as it is.
std::string KTE_TooLongMessage(int32_t limit) {
    std::string text = KTE_Rec_Core(KTE_REC_TOO_LONG);
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(limit));
    return text;
}

// The checks run in the order record, characters, length, and the overlay is touched only after
// they have passed, so a refused edit changes nothing. `message` may be null and is written only
// for BAD_CHARACTER and TOO_LONG.
cKTE_EditResult KTE_EditName(cID record, int32_t kind, const std::string& utf8_text, std::string* message) {
    const cID entry = KTE_Rec_EntryID(record, kind);
    if (entry.GetTypeIndex() == 0) return cKTE_EditResult::NO_RECORD;
    // This must look at the UTF-8 text: once converted, a character the code page lacks can no
    // longer be told from what was put in its place.
    const std::string unheld = KTE_Rec_Unheld(utf8_text);
    if (!unheld.empty()) {
        if (message != nullptr) *message = "The name cannot hold the character \"" + unheld + "\".";
        return cKTE_EditResult::BAD_CHARACTER;
    }
    const std::string text = cBPC_CharMap::FromUTF8(utf8_text.c_str()).c_str();
    const int32_t limit = KTE_NameLimit(kind);
    // A text of exactly the limit is accepted: a club name may have 20 bytes, and 21 are refused.
    if (static_cast<int64_t>(text.size()) > limit) {
        if (message != nullptr) *message = KTE_TooLongMessage(limit);
        return cKTE_EditResult::TOO_LONG;
    }
    cDBSystem& overlay = DB_System();
    // An index of 0 or more is where the entry now stands, and linking that one record is enough.
    // A negative result means that the entry is gone.
    const int32_t index = overlay.SetOverlayEntry(entry, kind, text.c_str());
    if (index >= 0) {
        cDBEntryRecord linked;
        linked.id = entry;
        linked.kind = static_cast<uint32_t>(kind);
        KT_Apply_Name_Overlay_Entry(&linked, index);
    } else {
        // The removal moved every later entry down one index: every renamed record is linked again.
        Revert_Name_Links();
        // If entry 3 is removed, the old entry 4 becomes 3, and a record still linked to 4 would
        // show another record's name. The links must be reverted first: the removed entry is no
        // longer there to be applied, so nothing else would unlink its record.
        overlay.ApplyAll();
    }
    return cKTE_EditResult::ACCEPTED;
}

// Reads the name back from the record, so it must be called after KTE_EditName has linked the
// change. An empty result means there is no label to show.
std::string KTE_LabelAfterEdit(cID record, int32_t kind) {
    if (kind == DB_KIND_FIRST_NAME || kind == DB_KIND_LAST_NAME || kind == DB_KIND_KNOWN_AS) {
        if (const cKT_Player* player = KTE_Rec_Player(record)) return KTE_Rec_FullName(*player);
        if (const cKT_NG_Manager* manager = KTE_Rec_Manager(record)) return KTE_Rec_FullName(*manager);
        return "";
    }
    if (kind == DB_KIND_CLUB_NAME) {
        const cKT_Club* club = KTE_Rec_Club(record);
        return club != nullptr ? KTE_ToUTF8(club->Get_Short_Name()) : "";
    }
    if (kind == DB_KIND_COMPETITION_NAME || kind == DB_KIND_COMPETITION_SHORT_NAME) {
        const cPnP_Competition* league = KTE_Rec_League(record);
        if (league == nullptr) return "";
        return KTE_ToUTF8(kind == DB_KIND_COMPETITION_NAME ? league->Get_Full_Name() : league->Get_Short_Name());
    }
    // Stadium names end here: a stadium has no item of its own in the tree, so its rename changes
    // no label.
    return "";
}
