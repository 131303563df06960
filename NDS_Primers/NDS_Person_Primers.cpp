/** @file NDS_Person_Primers.cpp Any person of the game, and a club's chairman, who has no object of his own and is
 * shown through his club. A player's values are facts the user may not have been told. */
#include "NDS_Person_Primers.h"
#include "NDS_Club_Common.h"
#include "NDS_Person_Common.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Player_Common.h"
#include "NDS_Player_Scouting_Primers.h"
#include "cBPC_TypeID_System.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_Locale.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "cKT_Weekly_History.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "kt_core.h"

// Fills the fields of the person context. A table pairs each field number with a primer, and the
// registrar hands the pairs to the system. A primer gets a cNDS_Prime whose source_id names the
// person, and writes some of its text, sort_value, linked_id and picture; a return of 0 means
// nobody was resolved or the row could not be built. Many rows are templates that resolve the
// person and pass him to a small show function, with chairman IDs tried first where a row has that
// case. Several player values go through the disclosers. The name row rewrites source_id for a
// user, which steers the rows after it.
bool NDS_Person_Is(cID id, int32_t type) { return id.GetTypeIndex() == type && id.GetItemIndex() != 0; }

// Writes number and text together so that sorting and display agree. Sixteen bytes are enough for
// any int32_t: "-2147483648" takes 11 characters and the terminator.
void NDS_Person_Number(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->sort_value = value;
    p->text = text;
}

void NDS_Person_Icon(cNDS_Prime* p, uint32_t icon) { p->picture.SetIconID(cID::FromValue(icon)); }

namespace {
// Looks the ID up under the given type, which need not be the ID's own. The callers narrow the
// result with dynamic_cast, so an object of another class reaches them as null.
cESYS_Base* NDS_Person_Object(int32_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    return static_cast<cESYS_Base*>(types->GetObject(type, &id));
}
}  // namespace

// The lookup asks for the general person type while the ID keeps its own, so players, staff and
// users all resolve through this one call.
cKT_Person* NDS_Person_Resolve(cID id) {
    return dynamic_cast<cKT_Person*>(NDS_Person_Object(KTCORE_TYPEID_Person, id));
}

// The club whose chairman a chairman ID names; null for any other ID.
cKT_Club* NDS_Person_Chairman(cID id) {
    if (!NDS_Person_Is(id, KTCORE_TYPEID_Chairman)) return nullptr;
    // A chairman shares his item index with his club: chairman 12 is looked up as club 12.
    return dynamic_cast<cKT_Club*>(NDS_Person_Object(KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Club, id.GetItemIndex())));
}

// Doubles as the test for a player: null means the person is of another kind, and callers then
// take their branch for staff and users.
cKT_Player* NDS_Person_As_Player(cKT_Person& person) {
    return person.Get_Person_ID().GetTypeIndex() == KTCORE_TYPEID_Player ? dynamic_cast<cKT_Player*>(&person) : nullptr;
}

uint16_t NDS_Person_Type(const cKT_Person& person) { return person.Get_Person_ID().GetTypeIndex(); }

// Fact K of the player: its value and "%d", or the undisclosed mark and the no-number value.
int32_t NDS_Person_Fact(int32_t fact, const cKT_Player& player, cNDS_Prime* p) {
    // Without the table nothing counts as told, so the value is hidden and the player's real one
    // is never read.
    const cKT_NG_Disclosers* table = KT_Disclosers();
    if (table == nullptr) {
        p->text = std::string(1, cKT_NG_Disclosers::HIDDEN_MARK);
        p->sort_value = cNDS_Prime::NO_NUMBER;
        return cNDS_Prime::NO_NUMBER;
    }
    char text[32] = {};
    int32_t value = 0;
    // One call yields both the display text and the number. The number is also returned so that
    // callers can compare it with NO_NUMBER and tell whether they may go on to show more.
    table->Disclose_Text(fact, player.Get_Person_ID(), 0, text, sizeof text, &value);
    p->text = text;
    p->sort_value = value;
    return value;
}

// Asks only whether the fact is disclosed and leaves the prime alone, unlike NDS_Person_Fact,
// which writes to it. A missing table counts as not known.
bool NDS_Person_Fact_Known(int32_t fact, const cKT_Player& player) {
    const cKT_NG_Disclosers* table = KT_Disclosers();
    int32_t value = 0;
    return table != nullptr && table->Disclose(fact, player.Get_Person_ID(), 0, &value) != 0;
}

void NDS_Person_Hidden(cNDS_Prime* p) {
    p->text = std::string(1, cKT_NG_Disclosers::HIDDEN_MARK);
    p->sort_value = cNDS_Prime::NO_NUMBER;
}

namespace {

constexpr int32_t NDS_PERSON_CONTEXT = 14;
constexpr int32_t NDS_PERSON_STRING_PRESS = 150;
constexpr uint32_t NDS_PERSON_ICON_CHAIRMAN = 207518;
constexpr uint32_t NDS_PERSON_ICON_PHYSIO = 207534;
constexpr uint32_t NDS_PERSON_ICON_COACH = 207546;
constexpr uint32_t NDS_PERSON_ICON_SCOUT = 207548;
// 365 days of 24 hours of 60 minutes; leap days are not counted.
constexpr int32_t NDS_PERSON_MINUTES_PER_YEAR = 525600;
// The full scale of experience: points divided by this give the fraction that the band thresholds
// are written in, so 150000 points are 0.15.
constexpr float NDS_PERSON_MAX_EXPERIENCE = 1000000.0f;
// The core text for no text, shown by the fields no screen gives a meaning.
constexpr int32_t NDS_PERSON_STRING_NO_TEXT = 0;
// The band thresholds of experience, as fractions of the maximum.
constexpr float kNDS_Person_Bands[] = {0.05f, 0.15f, 0.25f, 0.38f, 0.55f, 0.65f, 0.8f, 1.0f};

std::string NDS_Person_Full_Name(const cKT_Person& person) {
    char name[256] = {};
    person.Get_Full_Name(name, sizeof name);
    return name;
}

// Shared by the chairman and person rows. The link is moved to the country, or cleared when there
// is none, because the person row has already set it to the person.
void NDS_Person_Country(cID country_id, cNDS_Prime* p) {
    // The core may not exist yet and the ID may be empty or of another type; each case ends as "-"
    // and none reaches the country lookup.
    const cKT_Country* country = KT_Game_Core != nullptr && NDS_Person_Is(country_id, KTCORE_TYPEID_Country)
                                     ? KT_Game_Core->countries.Get_By_ID(country_id)
                                     : nullptr;
    if (country == nullptr) {
        p->linked_id = cID();
        p->text = "-";
        return;
    }
    p->linked_id = country_id;
    p->text = country->Get_Short_Name();
    // Starts as the whole picture, the rectangle from 0 to 1 on both axes, before the country is
    // asked for its flag's part.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t kind = 0;
    country->Get_Flag_UV(&kind, rect);
    for (int32_t i = 0; i < 4; ++i) p->picture.uv[i] = rect[i];
}

int32_t NDS_Person_Curve(const cKT_Person& person) {
    return NDS_Player_Truncate(static_cast<double>(person.Get_Experience_Curve()));
}

// --- Names, age, nationality, club and job.

int32_t NDS_Person_Name(cNDS_Prime* p) {
    // The press and chairmen are handled before the general lookup, since neither is shown from a
    // person object here. The press takes a fixed core text and the chairman's icon.
    if (NDS_Person_Is(p->source_id, KTCORE_TYPEID_Press)) {
        p->text = NDS_Core_String(NDS_PERSON_STRING_PRESS);
        p->linked_id = p->source_id;
        NDS_Person_Icon(p, NDS_PERSON_ICON_CHAIRMAN);
        return 1;
    }
    if (const cKT_Club* club = NDS_Person_Chairman(p->source_id)) {
        const std::string first = club->Get_Chairman_Firstname();
        char text[256] = {};
        // The initial and the last name, so "Karl" and "Meier" give "K Meier". With an empty first
        // name a space stands in for the initial, because first[0] would then be the terminator.
        std::snprintf(text, sizeof text, "%c %s", first.empty() ? ' ' : first[0], club->Get_Chairman_Lastname().c_str());
        p->text = text;
        p->linked_id = p->source_id;
        NDS_Person_Icon(p, NDS_PERSON_ICON_CHAIRMAN);
        return 1;
    }
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    // A player is marked by his position's colour and returns here, before the icons that tell the
    // staff kinds apart.
    if (const cKT_Player* player = NDS_Person_As_Player(*person)) {
        char name[256] = {};
        player->Get_Short_Name(name, sizeof name);
        p->text = name;
        NDS_Set_Position_Colour(p, player->Get_Position());
        return 1;
    }
    p->text = NDS_Person_Full_Name(*person);
    const uint16_t type = NDS_Person_Type(*person);
    // linked_id was set above and still names the user; only source_id changes. A row that runs
    // before this one on the same prime therefore sees the user himself, and one that runs after
    // it sees the chairman.
    if (type == KTCORE_TYPEID_User) {
        // Later rows of the same priming see the user's club through its chairman.
        p->source_id = cID(KTCORE_TYPEID_Chairman, person->Get_Club_ID(nullptr).GetItemIndex());
    } else if (type == KTCORE_TYPEID_Coach) {
        NDS_Person_Icon(p, NDS_PERSON_ICON_COACH);
    } else if (type == KTCORE_TYPEID_Physio) {
        NDS_Person_Icon(p, NDS_PERSON_ICON_PHYSIO);
    } else if (type == KTCORE_TYPEID_Scout) {
        NDS_Person_Icon(p, NDS_PERSON_ICON_SCOUT);
    } else if (type == KTCORE_TYPEID_Chairman) {
        NDS_Person_Icon(p, NDS_PERSON_ICON_CHAIRMAN);
    }
    return 1;
}

void NDS_Person_Short_Name(cKT_Person& person, cNDS_Prime* p) {
    char name[256] = {};
    person.Get_Short_Name(name, sizeof name);
    p->text = name;
}

void NDS_Person_Chairman_Age(const cKT_Club& club, cNDS_Prime* p) { NDS_Person_Number(p, club.Get_Chairman_Age()); }
// A person without a birth date (0, as a game saved before he had one holds) has no age to show.
bool NDS_Person_No_Birth_Date(cKT_Person& person, cNDS_Prime* p) {
    if (person.Get_DOB() != 0) return false;
    p->sort_value = 0;
    p->text = "-";
    return true;
}

void NDS_Person_Age(cKT_Person& person, cNDS_Prime* p) {
    if (NDS_Person_No_Birth_Date(person, p)) return;
    // The age is unsigned, so it is capped before the cast; a value above 2147483647 would
    // otherwise turn negative.
    NDS_Person_Number(p, static_cast<int32_t>(std::min<uint32_t>(person.Get_Age(), INT32_MAX)));
}

void NDS_Person_Birth_Date(cKT_Person& person, cNDS_Prime* p) {
    if (NDS_Person_No_Birth_Date(person, p)) return;
    const KT_GameTime dob = person.Get_DOB();
    // Only the sort value is capped to the signed range. The date text below is formatted from the
    // full birth date.
    p->sort_value = static_cast<int32_t>(std::min<KT_GameTime>(dob, INT32_MAX));
    char text[128] = {};
    KT_Locale().Format_Date(0, dob, nullptr, text, sizeof text);
    p->text = text;
}

void NDS_Person_Chairman_Country(const cKT_Club& club, cNDS_Prime* p) {
    NDS_Person_Country(club.Get_Chairman_Country_ID(), p);
}
void NDS_Person_Nationality(cKT_Person& person, cNDS_Prime* p) { NDS_Person_Country(person.Get_Nationality_ID(), p); }

void NDS_Person_Chairman_Club(const cKT_Club& club, cNDS_Prime* p) {
    p->text = club.Get_Short_Name();
    p->linked_id = club.id;
}
// Uses the chairman's variant so that both kinds of row show a club alike. Without a club the link
// is cleared, as the row template has already pointed it at the person.
void NDS_Person_Club(cKT_Person& person, cNDS_Prime* p) {
    if (const cKT_Club* club = person.Get_Club()) {
        NDS_Person_Chairman_Club(*club, p);
    } else {
        p->text = "-";
        p->linked_id = cID();
    }
}

void NDS_Person_Job(cKT_Person& person, cNDS_Prime* p) {
    char text[256] = {};
    person.Get_Job_Text(text, sizeof text);
    p->text = text;
    p->sort_value = 0;
}

// --- Experience and salary.

void NDS_Person_Curve_Number(cKT_Person& person, cNDS_Prime* p) { NDS_Person_Number(p, NDS_Person_Curve(person)); }

void NDS_Person_Chairman_Experience(const cKT_Club& club, cNDS_Prime* p) {
    NDS_Person_Number(p, club.Get_Chairman_Value());
    // NDS_Person_Or_Chairman sets no link on its chairman path, so it is set here.
    p->linked_id = p->source_id;
}
// Shows the level in words but sorts by the curve's number, so the order follows experience and
// not the alphabet.
void NDS_Person_Experience_Text(cKT_Person& person, cNDS_Prime* p) {
    p->sort_value = NDS_Person_Curve(person);
    p->text = person.Get_Experience_Text();
}

// The CV's total goes first where there is a CV; the person's own experience is the fallback.
float NDS_Person_Points(const cKT_Person& person) {
    const cKT_CV* cv = person.Get_CV();
    return cv != nullptr ? cv->Get_Total_Points() : person.Get_Experience();
}

void NDS_Person_Band_Row(cKT_Person& person, cNDS_Prime* p) {
    const int32_t percent =
        NDS_Person_Band_Progress(person.Get_Experience_Band(), NDS_Person_Points(person) / NDS_PERSON_MAX_EXPERIENCE);
    if (const cKT_Player* player = NDS_Person_As_Player(person)) {
        // The percentage gives away a player's experience, so it is shown only once fact 16 is
        // known. Otherwise only the mark is written and sort_value keeps what it held.
        if (!NDS_Person_Fact_Known(16, *player)) {
            p->text = "~";
            return;
        }
    }
    NDS_Person_Number(p, percent);
}

void NDS_Person_Experience_Percent(cKT_Person& person, cNDS_Prime* p) {
    // Experience as a share of one million: 250000 gives 25.
    NDS_Person_Number(p, NDS_Player_Truncate(100.0 * static_cast<double>(person.Get_Experience()) / 1000000.0));
}

// A player's yearly salary fact (a computer-controlled player's stays hidden), over `divisor`.
void NDS_Person_Player_Salary(const cKT_Player& player, int32_t divisor, cNDS_Prime* p) {
    // The test for a computer-controlled player comes before the disclosers, so his salary stays
    // hidden even where fact 3 would be known.
    if (player.Is_Bot()) {
        NDS_Person_Hidden(p);
        return;
    }
    // A player without a club has no salary to show; the row still answers 1 and leaves text and
    // number as they were.
    if (player.Get_Club() == nullptr) return;
    // The fact first writes the undivided amount, or the hidden mark. Only a real number is then
    // divided and written over it; dividing NO_NUMBER would turn the marker into a false amount.
    const int32_t value = NDS_Person_Fact(3, player, p);
    if (value != cNDS_Prime::NO_NUMBER) NDS_Person_Number(p, value / divisor);
}

// Field 1049 uses divisor 1 and keeps the amount whole, while 1048 divides a person's by 52:
// 520000 becomes 10000. These are integer divisions, so the remainder is dropped.
template <int32_t DIVISOR, int32_t CHAIRMAN_DIVISOR>
int32_t NDS_Person_Salary(cNDS_Prime* p) {
    if (const cKT_Club* club = NDS_Person_Chairman(p->source_id)) {
        p->sort_value = club->Get_Chairman_Face_Seed() / CHAIRMAN_DIVISOR;
        return 1;
    }
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    if (const cKT_Player* player = NDS_Person_As_Player(*person))
        NDS_Person_Player_Salary(*player, DIVISOR, p);
    else {
        // The division comes before the test for a positive amount, so a salary of 51 over 52
        // gives 0 and no text.
        p->sort_value = person->Get_Salary() / DIVISOR;
        // A staff member's wage from his contract, written as money; without one the field stays empty.
        if (p->sort_value > 0) NDS_Club_Money_Text(p, p->sort_value, 1);
    }
    return 1;
}

void NDS_Person_Salary_Demand(cKT_Person& person, cNDS_Prime* p) {
    // Only the sort value is filled. The demand is unsigned and is capped so that the cast cannot
    // make it negative.
    p->sort_value = static_cast<int32_t>(std::min<uint32_t>(person.Get_Base_Salary_Demand(), INT32_MAX));
}

void NDS_Person_Years_Wanted(cKT_Person& person, cNDS_Prime* p) {
    // The product is formed in 64 bits and clamped afterwards, because 32 bits hold only about
    // 4085 years of minutes. Five years give 2628000.
    const int64_t minutes = static_cast<int64_t>(person.Get_Contract_Years_Wanted()) * NDS_PERSON_MINUTES_PER_YEAR;
    p->sort_value = static_cast<int32_t>(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
}

int32_t NDS_Person_Morale(cNDS_Prime* p) {
    const cID source = p->source_id;
    if (NDS_Person_Is(source, KTCORE_TYPEID_Chairman) || NDS_Person_Is(source, KTCORE_TYPEID_Club)) {
        // A club ID is accepted as well and turned into the chairman ID with the same item index,
        // so both kinds of source end with the same link and value.
        const cID chairman(KTCORE_TYPEID_Chairman, source.GetItemIndex());
        const cKT_Club* club = NDS_Person_Chairman(chairman);
        if (club == nullptr) return 0;
        p->linked_id = chairman;
        NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(club->GetMorale())));
        return 1;
    }
    cKT_Person* person = NDS_Person_Resolve(source);
    if (person == nullptr) return 0;
    if (const cKT_Player* player = NDS_Person_As_Player(*person)) {
        p->linked_id = person->Get_Person_ID();
        NDS_Person_Fact(5, *player, p);
    } else if (NDS_Person_Type(*person) == KTCORE_TYPEID_User) {
        // A user's morale is not shown, and linked_id is left alone, unlike for the other persons.
        p->text = "-";
        p->sort_value = 0;
    } else {
        p->linked_id = person->Get_Person_ID();
        NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(person->GetMorale())));
    }
    return 1;
}

void NDS_Person_Full_Score(cKT_Person& person, cNDS_Prime* p) {
    // Zero is written first as the answer for kinds that no branch below covers, such as scouts.
    // Fact 6 overwrites it for a player, even if only with the hidden mark, and physio, comm and
    // coach get a flat 100.
    NDS_Person_Number(p, 0);
    if (const cKT_Player* player = NDS_Person_As_Player(person)) {
        NDS_Person_Fact(6, *player, p);
        return;
    }
    const uint16_t type = NDS_Person_Type(person);
    if (type == KTCORE_TYPEID_Physio || type == KTCORE_TYPEID_Comm || type == KTCORE_TYPEID_Coach)
        NDS_Person_Number(p, 100);
}

// --- Traits and characteristics.

template <int32_t TRAIT>
void NDS_Person_Trait(cKT_Person& person, cNDS_Prime* p) {
    // Replaces the link to the person's own ID, which the row template has just set, with the ID
    // the row was asked for.
    p->linked_id = p->source_id;
    if (const cKT_Player* player = NDS_Person_As_Player(person))
        NDS_Person_Fact(7 + TRAIT, *player, p);
    else
        NDS_Person_Number(p, person.Get_Trait(TRAIT));
}

// For a player the fact serves only as a gate: its text and number are overwritten below by the
// characteristic times 100, so 0.75 shows as 75. When the fact is hidden the function returns
// early, and the mark and the person link stay. Anyone else passes without a check.
template <int32_t CHARACTERISTIC, int32_t FACT>
void NDS_Person_Characteristic(cKT_Person& person, cNDS_Prime* p) {
    // The user is told a player's characteristic only once he knows the fact.
    if (const cKT_Player* player = NDS_Person_As_Player(person))
        if (NDS_Person_Fact(FACT, *player, p) == cNDS_Prime::NO_NUMBER) return;
    p->linked_id = p->source_id;
    NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(person.Get_Characteristic(CHARACTERISTIC)) * 100.0));
}

void NDS_Person_Points_To_Next(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    NDS_Person_Number(p, cv.Get_Points_To_Next_Level());
}

// Points earned since the stored total was taken: a total of 1250 over a stored 1000 gives 250.
// The subtraction is done in double before the result is cut to an integer.
void NDS_Person_Points_Gained(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(cv.Get_Total_Points()) -
                                             static_cast<double>(cv.Get_Stored_Total())));
}

void NDS_Person_Week_Best(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(cv.Get_Monitor().Max_Value())));
}

void NDS_Person_Week_Average(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(cv.Get_Monitor().Average())));
}

void NDS_Person_Week_First(const cKT_CV& cv, cKT_Person&, cNDS_Prime* p) {
    const cKT_Weekly_History& history = cv.Get_Monitor();
    // An empty history has no first week to read.
    if (history.Get_Count() == 0) {
        BPC_WarningPrintf("FILTER ERROR: Indexing with Bad ID [%d]", 0);
        // Text and number stay as they were, and the row template still answers 1 because the CV
        // itself exists.
        return;
    }
    NDS_Person_Number(p, NDS_Player_Truncate(static_cast<double>(history.Get_Value(0))));
}

int32_t NDS_Person_Trait_List(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    // The traits go into an integer list in the prime's store instead of its text. With no store,
    // or if the list cannot be created, the row answers 0 although the link is already set.
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cBPC_Filter<int32_t>* list = p->store->Get_INT_List();
    // The list is sized for all five traits before the first is added, so a failed allocation ends
    // the row with no partial list. Trait 1 lands at position 0 and trait 5 at position 4.
    if (list == nullptr || !list->Reallocate(5)) return 0;
    for (int32_t trait = 1; trait <= 5; ++trait) list->Add(person->Get_Trait(trait));
    p->picture.SetSceneID(cID::FromValue(75342u));
    p->picture.SetAnimationID(cID::FromValue(140978u));
    return 1;
}

// --- Fields kept for old screens.

int32_t NDS_Person_Nothing(cNDS_Prime*) { return 1; }

// Shows core text 0 for any person found. NEEDS_CV adds the condition that he has a CV; without
// one, LINK_SOURCE decides the answer, 1 or 0, and nothing is filled either way. With a CV, or
// where none is needed, LINK_SOURCE chooses between linking the requested ID and the person's own.
template <bool NEEDS_CV, bool LINK_SOURCE>
int32_t NDS_Person_Not_Used(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    if (NEEDS_CV && person->Get_CV() == nullptr) return LINK_SOURCE ? 1 : 0;
    p->linked_id = LINK_SOURCE ? p->source_id : person->Get_Person_ID();
    p->text = NDS_Core_String(NDS_PERSON_STRING_NO_TEXT);
    return 1;
}

struct NDS_Person_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Facts, traits and divisors are template arguments, so each row is a plain function pointer with
// nothing to pass at run time. Fields 938 to 944 use facts 17 to 23 in order, but their
// characteristics are 6 to 10, then 12 and 13; number 11 is left out, so the pairs have no fixed
// offset.
constexpr NDS_Person_Entry kNDS_Person_Entries[] = {
    {16, NDS_Person_Name},
    {218, NDS_Person_Row<NDS_Person_Short_Name>},
    {17, NDS_Person_Or_Chairman<NDS_Person_Chairman_Age, NDS_Person_Age>},
    {219, NDS_Person_Row<NDS_Person_Birth_Date>},
    {19, NDS_Person_Or_Chairman<NDS_Person_Chairman_Country, NDS_Person_Nationality>},
    {220, NDS_Person_Or_Chairman<NDS_Person_Chairman_Club, NDS_Person_Club>},
    {225, NDS_Person_Row<NDS_Person_Job>},
    {18, NDS_Person_Row<NDS_Person_Fact_Or<2, NDS_Person_Curve_Number>>},
    {20, NDS_Person_Or_Chairman<NDS_Person_Chairman_Experience, NDS_Person_Fact_Or<1, NDS_Person_Experience_Text>>},
    {905, NDS_Person_Row<NDS_Person_Band_Row>},
    {737, NDS_Person_Row<NDS_Person_Fact_Or<15, NDS_Person_Experience_Percent>>},
    {1049, NDS_Person_Salary<1, 1>},
    {1048, NDS_Person_Salary<52, 12>},
    {1084, NDS_Person_Row<NDS_Person_Salary_Demand>},
    {1085, NDS_Person_Row<NDS_Person_Years_Wanted>},
    {588, NDS_Person_Morale},
    {333, NDS_Person_Row<NDS_Person_Full_Score>},
    {917, NDS_Person_Row<NDS_Person_Trait<1>>},
    {918, NDS_Person_Row<NDS_Person_Trait<2>>},
    {919, NDS_Person_Row<NDS_Person_Trait<3>>},
    {920, NDS_Person_Row<NDS_Person_Trait<4>>},
    {921, NDS_Person_Row<NDS_Person_Trait<5>>},
    {938, NDS_Person_Row<NDS_Person_Characteristic<6, 17>>},
    {939, NDS_Person_Row<NDS_Person_Characteristic<7, 18>>},
    {940, NDS_Person_Row<NDS_Person_Characteristic<8, 19>>},
    {941, NDS_Person_Row<NDS_Person_Characteristic<9, 20>>},
    {942, NDS_Person_Row<NDS_Person_Characteristic<10, 21>>},
    {943, NDS_Person_Row<NDS_Person_Characteristic<12, 22>>},
    {944, NDS_Person_Row<NDS_Person_Characteristic<13, 23>>},
    {945, NDS_Person_CV_Row<NDS_Person_Points_To_Next>},
    {946, NDS_Person_CV_Row<NDS_Person_Points_Gained>},
    {915, NDS_Person_CV_Row<NDS_Person_Week_Best>},
    {923, NDS_Person_CV_Row<NDS_Person_Week_Average>},
    {912, NDS_Person_CV_Row<NDS_Person_Week_First>},
    {907, NDS_Person_Trait_List},
    {911, NDS_Person_Not_Used<false, false>},
    {913, NDS_Person_Not_Used<false, false>},
    {914, NDS_Person_Not_Used<true, false>},
    {916, NDS_Person_Not_Used<true, false>},
    {922, NDS_Person_Not_Used<true, true>},
    {924, NDS_Person_Not_Used<true, true>},
    {925, NDS_Person_Nothing},
    {927, NDS_Person_Nothing},
    {928, NDS_Person_Nothing},
    {930, NDS_Person_Nothing},
};

}  // namespace

// How far x has come through its band, in percent. Band b runs from threshold b-1 to threshold b:
// band 2 covers 0.15 to 0.25, so x = 0.2 gives about 50. The band must be the one x lies in, since
// the result is not clamped and an outside x gives less than 0 or more than 100.
int32_t NDS_Person_Band_Progress(int32_t band, float x) {
    // Index 7 is the last threshold, so a higher band counts as complete and must not reach the
    // table.
    if (band > 7) return 100;
    // Band 0 has no lower threshold; going on would read index -1.
    if (band <= 0) return 0;
    const double top = kNDS_Person_Bands[band], bottom = kNDS_Person_Bands[band - 1];
    const double span = top - bottom;
    // Guards the division should two neighbouring thresholds ever be made equal. The present ones
    // all rise.
    if (span == 0.0) return 100;
    return NDS_Player_Truncate(100.0 * (1.0 - (top - static_cast<double>(x)) / span));
}

void NDS_Register_Person_Primers(cNDS_System& nds) {
    for (const NDS_Person_Entry& e : kNDS_Person_Entries) nds.Register_Primer(NDS_PERSON_CONTEXT, e.field, e.primer);
    // The record rows are registered through this same call, after the table's own.
    NDS_Register_Person_Record_Primers(nds);
}
