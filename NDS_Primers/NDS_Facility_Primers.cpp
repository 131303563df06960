/** @file NDS_Facility_Primers.cpp A facility's fields, the user's four facilities, and the registrar of the context. */
#include "NDS_Facility_Primers.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Career_Common.h"
#include "NDS_Player_Common.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Locale.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_User_Facilities.h"
#include "cKT_Person.h"
#include "cKT_Stadium.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "cUI_ChartTargets.h"
#include "kt_core.h"

namespace {

// Shows a facility of the user or the game in records of context 25, and lets a submission start
// its repair. The record's source ID is resolved to a facility, first through the type system and
// then through the current user's own facilities. Two wrapper templates do that lookup, set the
// link and call a small show function, which writes text, a sort value or a picture. List fields
// rebuild the record's store, and the chart field feeds targets to the element itself. The table
// near the end ties the fields to these primers, and the registrar walks it.
constexpr int32_t NDS_FACILITY_CONTEXT = 25;
constexpr int32_t NDS_FACILITY_RATINGS = 5;
constexpr uint16_t NDS_FACILITY_ICON_TYPE = 3;  // texture resources
constexpr int32_t NDS_FACILITY_LEVEL_ICON = 10448;
// Minutes in a day, used to turn game time into days and days into minutes.
constexpr int32_t NDS_FACILITY_DAY = 1440;
constexpr int32_t NDS_FACILITY_STRING_GOOD = 148;
constexpr int32_t NDS_FACILITY_STRING_POOR = 149;
constexpr int32_t NDS_FACILITY_STRING_FAIR = 245;
constexpr int32_t NDS_FACILITY_STRING_IDLE = 339;
constexpr int32_t NDS_FACILITY_STRING_CHANGING = 375;
constexpr int32_t NDS_FACILITY_STRING_REPAIRING = 376;
constexpr int32_t NDS_FACILITY_STRING_REPAIR = 377;
// Resource IDs as words: the type half (1 scene, 2 animation) over the index.
constexpr uint32_t NDS_FACILITY_RATINGS_SCENE = 75342;
// Split by that rule, this is 2 * 65536 + 9906, and the scene above is 1 * 65536 + 9806.
constexpr uint32_t NDS_FACILITY_RATINGS_ANIMATION = 140978;
constexpr uint32_t NDS_FACILITY_CHART_SCENE = 75340;
constexpr uint32_t NDS_FACILITY_CHART_ANIMATION = 140976;
// Pie targets are held between these two limits, so an empty slice still gets a small positive
// size instead of zero.
constexpr float NDS_FACILITY_PIE_LOW = 0.001f;
constexpr float NDS_FACILITY_PIE_HIGH = 1.0f;

// A facility's numbers come from saves: what is not a number shows as 0.
float NDS_Facility_Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

int32_t NDS_Facility_Trunc(double value) {
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0) return 0;
    return static_cast<int32_t>(value);
}

float NDS_Facility_Rating(const cKT_NG_Facility& f, int32_t n) { return NDS_Facility_Finite(f.Get_Value(n)); }
float NDS_Facility_Condition(const cKT_NG_Facility& f) { return NDS_Facility_Finite(f.condition); }

std::string NDS_Facility_Number(int64_t value) {
    // Room enough for the longest 64-bit number, which takes 20 characters with its sign, plus the
    // terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

// Writes the same number as text and as sort value, so a column sorts by amount and not by its
// letters, where 10 would come before 9.
void NDS_Facility_Show(cNDS_Prime* p, int32_t value) {
    p->text = NDS_Facility_Number(value);
    p->sort_value = value;
}

cID NDS_Facility_ID(const cKT_NG_Facility& f) { return NDS_ID_Of(f); }

// The user's facility of the kind an ID's type names; 0 for a type that is no facility.
int32_t NDS_Facility_Kind_Of_Type(uint16_t type) {
    // A plain Facility ID shares kind 1 with the training centre, so in the user's own facilities
    // it can match that one alone.
    if (type == KTCORE_TYPEID_Facility || type == KTCORE_TYPEID_TrainingCentre) return 1;
    if (type == KTCORE_TYPEID_MedicalCentre) return 2;
    if (type == KTCORE_TYPEID_BusinessCentre) return 3;
    if (type == KTCORE_TYPEID_Stadium) return 4;
    return 0;
}

cKT_NG_Facility* NDS_Facility_Of(const cNDS_Prime* p) { return NDS_Resolve_Facility(p->source_id); }

const cKT_NG_Cat_Facility* NDS_Facility_Catalogue_Of(const cKT_NG_Facility& f) {
    return cKT_NG_Facility::Catalogue_Entry(f.catalogue_index);
}

// The catalogue figures the screens show: number 1 (the entry's raw rate), number 2 and the amount in hundredths.
int32_t NDS_Facility_Number_1(const cKT_NG_Facility& f) {
    // The raw rate is cut to a whole number; a facility without a catalogue entry gives 0.
    const cKT_NG_Cat_Facility* entry = NDS_Facility_Catalogue_Of(f);
    return entry != nullptr ? static_cast<int32_t>(entry->raw_rate) : 0;
}

const char* NDS_Facility_Text_2(const cKT_NG_Facility& f) {
    return KT_Fac_Sys != nullptr ? KT_Fac_Sys->Get_Description(f.catalogue_index) : "Unknown";
}

// The text follows the locale's date format, while the sort value keeps the time itself so that
// records still sort by date.
void NDS_Facility_Date(cNDS_Prime* p, KT_GameTime time) {
    char text[64] = {};
    KT_Locale().Format_Date(0, time, nullptr, text, sizeof text);
    p->text = text;
    p->sort_value = static_cast<int32_t>(time);
}

// The short text may leave out detail, so the whole amount goes into the sort value.
void NDS_Facility_Money(cNDS_Prime* p, int32_t amount) {
    char text[64] = {};
    KT_Locale().Format_Money_Short(text, sizeof text, amount);
    p->text = text;
    p->sort_value = amount;
}

// A field that links to the facility; `absent` is the result without one.
template <void (*SHOW)(cNDS_Prime*, cKT_NG_Facility&), int32_t ABSENT>
int32_t NDS_Facility_Field(cNDS_Prime* p) {
    // SHOW runs just when a facility was found, which is why the show functions take a reference
    // and make no null test. ABSENT is the field's answer otherwise, and the record is then left
    // untouched.
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    if (f == nullptr) return ABSENT;
    p->linked_id = NDS_Facility_ID(*f);
    SHOW(p, *f);
    return 1;
}

// A field that links to its source.
template <void (*SHOW)(cNDS_Prime*, cKT_NG_Facility&), int32_t ABSENT>
int32_t NDS_Facility_Source_Field(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    if (f == nullptr) return ABSENT;
    // The source and the facility's own ID can differ: a plain Facility ID is matched to the
    // user's facility by item index, whatever type the facility's own ID has.
    p->linked_id = p->source_id;
    SHOW(p, *f);
    return 1;
}

// Stands outside the wrappers because it sets no link; without a facility it answers 1 and writes
// nothing.
int32_t NDS_Facility_Level_Plain(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    if (f == nullptr) return 1;
    NDS_Facility_Show(p, f->Get_Level());
    return 1;
}

void NDS_Facility_Level_Icon(cNDS_Prime* p, cKT_NG_Facility& f) {
    NDS_Facility_Show(p, f.Get_Level());
    // The level icons follow one another, so level 3 takes 10448 + 3 = 10451.
    p->picture.SetIconID(cID(NDS_FACILITY_ICON_TYPE, static_cast<uint16_t>(NDS_FACILITY_LEVEL_ICON + f.Get_Level())));
}

void NDS_Facility_Status(cNDS_Prime* p, cKT_NG_Facility& f) {
    // A pending change is tested first, so a facility that is also busy shows as changing and not
    // as repairing.
    const int32_t string = f.Is_Change_Pending() ? NDS_FACILITY_STRING_CHANGING
                           : f.Is_Busy()         ? NDS_FACILITY_STRING_REPAIRING
                                                 : NDS_FACILITY_STRING_IDLE;
    p->text = NDS_Core_String(string);
}

// A submission starts the work before the label is written. The label is the same either way, so
// the text does not tell whether the work began.
void NDS_Facility_Repair(cNDS_Prime* p, cKT_NG_Facility& f) {
    if (p->IsSubmission()) f.Start_Work();
    p->text = NDS_Core_String(NDS_FACILITY_STRING_REPAIR);
    p->sort_value = 0;
}

void NDS_Facility_Counter(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Show(p, f.capacity); }

void NDS_Facility_Condition_Field(cNDS_Prime* p, cKT_NG_Facility& f) {
    // Adding 0.5 before the cut rounds the percentage: a condition of 0.875 gives 87.5 + 0.5 and
    // shows 88.
    NDS_Facility_Show(p, NDS_Facility_Trunc(NDS_Facility_Condition(f) * 100.0f + 0.5f));
}

// Unlike the condition, a rating is cut and not rounded, so 0.875 shows 87.
template <int32_t N>
void NDS_Facility_Rating_Field(cNDS_Prime* p, cKT_NG_Facility& f) {
    NDS_Facility_Show(p, NDS_Facility_Trunc(NDS_Facility_Rating(f, N) * 100.0f));
}

// Scales the level value by 6 and cuts it to a band from 1 to 6. A value of 0.25 gives 1.5, band 1
// and the poor text; 0.4 gives 2.4, band 2 and the fair text; 0.9 gives 5.4, band 5 and the good
// text.
void NDS_Facility_Band(cNDS_Prime* p, cKT_NG_Facility& f) {
    int32_t band = NDS_Facility_Trunc(NDS_Facility_Finite(f.Get_Level_Value(1)) * 6.0f);
    // Holds the band in range at both ends: a value of 0, or one that was not finite, lands in
    // band 1, and values above 1 stay in band 6.
    band = band < 1 ? 1 : band > 6 ? 6 : band;
    const int32_t string = band == 1 ? NDS_FACILITY_STRING_POOR : band == 2 ? NDS_FACILITY_STRING_FAIR
                                                                             : NDS_FACILITY_STRING_GOOD;
    p->text = NDS_Core_String(string);
    p->sort_value = band;
}

void NDS_Facility_Progress(cNDS_Prime* p, cKT_NG_Facility& f) {
    const int32_t percent = f.Get_Progress_Percent(KT_Now());
    p->text = NDS_Facility_Number(percent) + "%";
    // The sort value is the bare percentage, without the sign that the text carries.
    p->sort_value = percent;
}

void NDS_Facility_Days_Left(cNDS_Prime* p, cKT_NG_Facility& f) {
    const KT_GameTime left = f.Get_Time_Left(KT_Now());
    // A started day counts as a whole one: 1440 minutes left show 1, 1441 show 2, and 0 shows 0.
    NDS_Facility_Show(p, static_cast<int32_t>(left / NDS_FACILITY_DAY + (left % NDS_FACILITY_DAY != 0 ? 1 : 0)));
}

void NDS_Facility_Work_Days(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Show(p, f.duration); }

// Writes the sort value alone and leaves the text as it was. The product is formed as a double so
// that a very long duration cannot overflow an int32; 30 days give 43200, and a product out of
// range gives 0.
void NDS_Facility_Work_Minutes(cNDS_Prime* p, cKT_NG_Facility& f) {
    p->sort_value = NDS_Facility_Trunc(static_cast<double>(f.duration) * NDS_FACILITY_DAY);
}

// Converts like the work minutes, but from the days a repair would take instead of the duration
// stored in the facility.
void NDS_Facility_Repair_Minutes(cNDS_Prime* p, cKT_NG_Facility& f) {
    p->sort_value = NDS_Facility_Trunc(static_cast<double>(f.Get_Repair_Days()) * NDS_FACILITY_DAY);
}

void NDS_Facility_Repair_Cost(cNDS_Prime* p, cKT_NG_Facility& f) { p->sort_value = f.Get_Repair_Cost(); }

void NDS_Facility_Work_End(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Date(p, f.end_time); }
void NDS_Facility_Work_Start(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Date(p, f.work_start); }
void NDS_Facility_Last_Finished(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Date(p, f.last_finished); }

void NDS_Facility_Price(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Money(p, f.Get_Price()); }

// The running total passes through the checked conversion, so a total that is not finite or does
// not fit shows as 0 money.
void NDS_Facility_Repairs_Paid(cNDS_Prime* p, cKT_NG_Facility& f) {
    NDS_Facility_Money(p, NDS_Facility_Trunc(f.repair_cost_total));
}

void NDS_Facility_Text_2_Field(cNDS_Prime* p, cKT_NG_Facility& f) { p->text = NDS_Facility_Text_2(f); }
void NDS_Facility_Catalogue_Name(cNDS_Prime* p, cKT_NG_Facility& f) { p->text = f.Get_Catalogue_Name(); }
void NDS_Facility_Catalogue_Text(cNDS_Prime* p, cKT_NG_Facility& f) { p->text = f.Get_Catalogue_Text(); }
void NDS_Facility_Number_1_Field(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Show(p, NDS_Facility_Number_1(f)); }
void NDS_Facility_Number_2_Field(cNDS_Prime* p, cKT_NG_Facility& f) { NDS_Facility_Show(p, f.Get_Value_B()); }

void NDS_Facility_Amount_Field(cNDS_Prime* p, cKT_NG_Facility& f) {
    // The entry can be null, in which case the amount shown is 0.
    const cKT_NG_Cat_Facility* entry = NDS_Facility_Catalogue_Of(f);
    // The entry keeps hundredths: rounded back, so 0.29 shows 29 and not 28.
    NDS_Facility_Show(p, entry != nullptr ? NDS_Facility_Trunc(std::lround(entry->rate_a * 100.0f)) : 0);
}

// Shows the catalogue facility that a pending change leads to. With no facility or no pending
// change it answers 1 and leaves the record as it was.
int32_t NDS_Facility_Pending(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    if (f == nullptr || !f->Is_Change_Pending()) return 1;
    const int32_t index = f->target.GetItemIndex();
    p->text = KT_Fac_Sys != nullptr ? KT_Fac_Sys->Get_Facility_Name(index) : "Unknown";
    // The link is built from the target's item index under the catalogue type, so it names the
    // catalogue entry and not the facility being changed.
    p->linked_id = cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(index));
    return 1;
}

// The name comes from the facility itself, while the scene and the animation come from its
// catalogue entry.
void NDS_Facility_Name_Scene(cNDS_Prime* p, cKT_NG_Facility& f) {
    p->text = f.Get_Name_Text();
    const cKT_NG_Cat_Facility* entry = NDS_Facility_Catalogue_Of(f);
    p->picture.SetSceneID(cID::FromValue(Record_Get_ID16(entry)));
    p->picture.SetAnimationID(cID::FromValue(cKT_NG_Fac_Sys::Get_Reference_B(entry)));
}

// Answers 0 and logs a warning on each call, which makes a screen that still uses this field show
// up in the log.
int32_t NDS_Facility_Gfx2(cNDS_Prime*) {
    BPC_WarningPrintf("DONT USE NDS_LP_NG_FACILITY_GFX2");
    return 0;
}

// Accepts a field without touching the record; several field numbers in the table share it.
int32_t NDS_Facility_Nothing(cNDS_Prime*) { return 1; }

// The user's facilities: his text 1, or for the stadium the name of the ground it stands for.
template <int32_t KIND>
int32_t NDS_Facility_User(cNDS_Prime* p) {
    // Starts from the current user and ignores the record's source, so these fields work on
    // records that name no facility. With no user or no such facility they answer 1 and write
    // nothing.
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return 1;
    cKT_NG_Facility* f = user->facilities.Get_Facility(KIND);
    if (f == nullptr) return 1;
    p->linked_id = NDS_Facility_ID(*f);
    if (KIND != cKT_NG_Facility::KIND_STADIUM) {
        p->text = f->Get_Name_Text();
        return 1;
    }
    const cKT_Stadium* ground = nullptr;
    // The stadium facility refers to a ground in the game world. The type is checked before the
    // index is used, since an index from another kind of ID could pick an unrelated ground.
    if (KT_Game_Core != nullptr && f->world_stadium.GetTypeIndex() == KTCORE_TYPEID_Stadium)
        ground = KT_Game_Core->stadiums.Get(f->world_stadium.GetItemIndex());
    // A single space stands in when no ground can be found.
    p->text = ground != nullptr ? ground->Get_Name() : " ";
    return 1;
}

// The record's store made an integer store of five items; null without a store.
cBPC_Filter<int32_t>* NDS_Facility_Int_List(cNDS_Prime* p) {
    // The store has to be made an integer store before its list is fetched. Null also covers a
    // list that could not get its five places, so callers may add five ratings without further
    // checks.
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return nullptr;
    cBPC_Filter<int32_t>* list = p->store->Get_INT_List();
    if (list == nullptr || !list->Reallocate(NDS_FACILITY_RATINGS)) return nullptr;
    return list;
}

// The average of two ratings, held inside the pie limits: 0.5 and 1.0 give 0.75, while two zeros
// give 0.001.
float NDS_Facility_Slice(float a, float b) {
    const float v = (a + b) * 0.5f;
    return v < NDS_FACILITY_PIE_LOW ? NDS_FACILITY_PIE_LOW : v > NDS_FACILITY_PIE_HIGH ? NDS_FACILITY_PIE_HIGH : v;
}

struct NDS_Facility_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Ties field numbers to primers; the 0 or 1 in the wrappers is the answer when no facility is
// found, so it belongs to the field and not to the show function. The chart and list primers named
// here are defined after the table and so need to be declared before it.
const NDS_Facility_Entry kNDS_Facility_Entries[] = {
    {348, NDS_Facility_Level_Plain},
    {766, NDS_Facility_Field<NDS_Facility_Level_Icon, 0>},
    {794, NDS_Facility_Source_Field<NDS_Facility_Status, 1>},
    {1029, NDS_Facility_Field<NDS_Facility_Repair, 1>},
    {1108, NDS_Facility_Field<NDS_Facility_Counter, 1>},
    {786, NDS_Facility_Field<NDS_Facility_Condition_Field, 1>},
    {807, NDS_Facility_Field<NDS_Facility_Rating_Field<1>, 1>},
    {808, NDS_Facility_Field<NDS_Facility_Rating_Field<2>, 1>},
    {809, NDS_Facility_Field<NDS_Facility_Rating_Field<3>, 1>},
    {810, NDS_Facility_Field<NDS_Facility_Rating_Field<4>, 1>},
    {811, NDS_Facility_Field<NDS_Facility_Rating_Field<5>, 1>},
    {846, NDS_Facility_Field<NDS_Facility_Band, 1>},
    {813, NDS_Facility_Field<NDS_Facility_Progress, 1>},
    {814, NDS_Facility_Field<NDS_Facility_Days_Left, 1>},
    {765, NDS_Facility_Field<NDS_Facility_Work_Days, 0>},
    {896, NDS_Facility_Field<NDS_Facility_Work_Minutes, 0>},
    {833, NDS_Facility_Field<NDS_Facility_Repair_Minutes, 1>},
    {832, NDS_Facility_Field<NDS_Facility_Repair_Cost, 1>},
    {839, NDS_Facility_Field<NDS_Facility_Work_End, 1>},
    {815, NDS_Facility_Field<NDS_Facility_Work_Start, 1>},
    {816, NDS_Facility_Field<NDS_Facility_Last_Finished, 1>},
    {770, NDS_Facility_Source_Field<NDS_Facility_Price, 0>},
    {769, NDS_Facility_Source_Field<NDS_Facility_Price, 0>},
    {900, NDS_Facility_Source_Field<NDS_Facility_Repairs_Paid, 0>},
    {764, NDS_Facility_Field<NDS_Facility_Text_2_Field, 0>},
    {1037, NDS_Facility_Field<NDS_Facility_Catalogue_Name, 1>},
    {1036, NDS_Facility_Field<NDS_Facility_Catalogue_Text, 1>},
    {772, NDS_Facility_Field<NDS_Facility_Number_1_Field, 0>},
    {767, NDS_Facility_Field<NDS_Facility_Number_2_Field, 0>},
    {771, NDS_Facility_Field<NDS_Facility_Amount_Field, 0>},
    {837, NDS_Facility_Pending},
    {795, NDS_Facility_Field<NDS_Facility_Name_Scene, 1>},
    {1187, NDS_Facility_Chart},
    {1141, NDS_Facility_Gfx2},
    {347, NDS_Facility_Nothing},
    {349, NDS_Facility_Nothing},
    {350, NDS_Facility_Nothing},
    {352, NDS_Facility_Nothing},
    {359, NDS_Facility_Nothing},
    {360, NDS_Facility_Nothing},
    {361, NDS_Facility_Nothing},
    {362, NDS_Facility_Nothing},
    {363, NDS_Facility_Nothing},
    {364, NDS_Facility_Nothing},
    {365, NDS_Facility_Nothing},
    {614, NDS_Facility_Nothing},
    {615, NDS_Facility_Nothing},
    {616, NDS_Facility_Nothing},
    {761, NDS_Facility_User<cKT_NG_Facility::KIND_TRAINING_CENTRE>},
    {763, NDS_Facility_User<cKT_NG_Facility::KIND_MEDICAL_CENTRE>},
    {762, NDS_Facility_User<cKT_NG_Facility::KIND_BUSINESS_CENTRE>},
    {1110, NDS_Facility_User<cKT_NG_Facility::KIND_STADIUM>},
    {1083, NDS_Facility_Scaled_Ratings},
    {768, NDS_Facility_Ratings},
    {792, NDS_Facility_Next_Level},
};

}  // namespace

cKT_NG_Facility* NDS_Resolve_Facility(cID id) {
    // An ID with either half zero names nothing.
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return nullptr;
    if (const cBPC_TypeID_System* types = BPC_TypeIDSystem(); types != nullptr && KTCORE_TYPEID_Facility != 0) {
        // The type system is asked under the Facility type whatever type the ID carries. An object
        // found here settles the answer: if it turns out not to be a facility the result is null,
        // and the user's facilities are not tried.
        if (void* object = types->GetObject(KTCORE_TYPEID_Facility, &id))
            return dynamic_cast<cKT_NG_Facility*>(static_cast<cESYS_Base*>(object));
    }
    // The game installs no lookups for the user's facilities: they are found in the user himself.
    const int32_t kind = NDS_Facility_Kind_Of_Type(id.GetTypeIndex());
    cKT_User* user = KT_Current_User();
    if (kind == 0 || user == nullptr) return nullptr;
    cKT_NG_Facility* f = user->facilities.Get_Facility(kind);
    if (f == nullptr) return nullptr;
    const cID own = NDS_Facility_ID(*f);
    // The user has one facility of a kind, so the ID must be compared before it is returned;
    // otherwise an ID of another facility of that kind would show the user's. A plain Facility ID
    // is compared by item index alone, the other types by the whole ID.
    const bool same = id.GetTypeIndex() == KTCORE_TYPEID_Facility ? own.GetItemIndex() == id.GetItemIndex() : own == id;
    return same ? f : nullptr;
}

// Lists the five ratings in order, lowered by the facility's condition: a rating of 0.75 at
// condition 0.5 gives 37.5 and is stored as 37.
int32_t NDS_Facility_Scaled_Ratings(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    // The list is requested just when there is a facility, so a failed lookup leaves the record's
    // store as it was.
    cBPC_Filter<int32_t>* list = f != nullptr ? NDS_Facility_Int_List(p) : nullptr;
    if (list == nullptr) return 0;
    const float condition = NDS_Facility_Condition(*f);
    for (int32_t n = 1; n <= NDS_FACILITY_RATINGS; ++n)
        list->Add(NDS_Facility_Trunc(NDS_Facility_Rating(*f, n) * 100.0f * condition));
    return 1;
}

// Lists the same five ratings without the condition, so 0.75 is stored as 75, and also sets the
// scene and animation that go with them.
int32_t NDS_Facility_Ratings(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    cBPC_Filter<int32_t>* list = f != nullptr ? NDS_Facility_Int_List(p) : nullptr;
    if (list == nullptr) return 0;
    for (int32_t n = 1; n <= NDS_FACILITY_RATINGS; ++n)
        list->Add(NDS_Facility_Trunc(NDS_Facility_Rating(*f, n) * 100.0f));
    p->picture.SetSceneID(cID::FromValue(NDS_FACILITY_RATINGS_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_FACILITY_RATINGS_ANIMATION));
    return 1;
}

// Fills the store with the catalogue entries listed for the facility's next level. Finding none is
// not a failure: the list stays empty and the answer is 1.
int32_t NDS_Facility_Next_Level(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    if (f == nullptr || KT_Fac_Sys == nullptr || p->store == nullptr) return 0;
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    std::vector<cID> entries;
    // The level sits in three bits of the flags, so the shift and mask give a value from 0 to 7.
    const int32_t count =
        KT_Fac_Sys->List_Next_Level(entries, f->catalogue_index, (f->flags >> cKT_NG_Base::LEVEL_SHIFT) & 7u);
    // One place more than needed keeps the size above zero when no entries were found.
    if (!list->Reallocate(count + 1)) return 0;
    for (cID entry : entries) list->Add(entry);
    return 1;
}

// Fills the record first and then, if the element can take chart targets, drives the chart
// directly. The record is therefore complete and the answer 1 even without a chart.
int32_t NDS_Facility_Chart(cNDS_Prime* p) {
    cKT_NG_Facility* f = NDS_Facility_Of(p);
    if (f == nullptr) return 0;
    p->linked_id = p->source_id;
    p->text = "-";
    p->sort_value = NDS_Facility_Trunc(NDS_Facility_Rating(*f, 1) * 100.0f);
    p->picture.SetSceneID(cID::FromValue(NDS_FACILITY_CHART_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_FACILITY_CHART_ANIMATION));
    cUI_ChartTargets* chart = UI_ChartTargetsOf(p->element);
    if (chart == nullptr) return 1;
    // One place more than there are ratings, so rating n sits in r[n] and the pairs below read by
    // rating number.
    float r[NDS_FACILITY_RATINGS + 1] = {};
    for (int32_t n = 1; n <= NDS_FACILITY_RATINGS; ++n) r[n] = NDS_Facility_Rating(*f, n);
    // The pentagon gets two sets of five targets: set 0 holds the plain ratings and set 1 the same
    // ratings lowered by condition. Targets count from 0, hence n - 1.
    if (dynamic_cast<cUI_3DPent*>(p->element) != nullptr) {
        const float condition = NDS_Facility_Condition(*f);
        for (int32_t n = 1; n <= NDS_FACILITY_RATINGS; ++n) {
            chart->SetChartTarget(0, n - 1, r[n]);
            chart->SetChartTarget(1, n - 1, r[n] * condition);
        }
        return 1;
    }
    // Other chart elements get the record's values but no targets.
    if (dynamic_cast<cUI_3DPieChart*>(p->element) == nullptr) return 1;
    const float fill = static_cast<float>(NDS_Facility_Number_1(*f));
    chart->SetChartTarget(0, 0, fill < NDS_FACILITY_PIE_LOW ? NDS_FACILITY_PIE_LOW
                                : fill > NDS_FACILITY_PIE_HIGH ? NDS_FACILITY_PIE_HIGH : fill);
    float slices[4] = {};
    // Kinds 1 and 2 blend different pairs of ratings into the four slices. For kind 2, ratings 3
    // and 1 of 0.5 and 1.0 make the first slice 0.75. Other kinds return here with target 0 set
    // and no slices.
    switch (f->Get_Facility_Kind()) {
        case 2:
            slices[0] = NDS_Facility_Slice(r[3], r[1]);
            slices[1] = NDS_Facility_Slice(r[2], r[1]);
            slices[2] = NDS_Facility_Slice(r[4], r[2]);
            slices[3] = NDS_Facility_Slice(r[5], r[3]);
            break;
        case 1:
            slices[0] = NDS_Facility_Slice(r[5], r[4]);
            slices[1] = NDS_Facility_Slice(r[4], r[2]);
            slices[2] = NDS_Facility_Slice(r[3], r[1]);
            slices[3] = NDS_Facility_Slice(r[2], r[1]);
            break;
        default: return 1;
    }
    // Slices go to targets 1 to 4, because target 0 was set above.
    for (int32_t i = 0; i < 4; ++i) chart->SetChartTarget(0, i + 1, slices[i]);
    return 1;
}

void NDS_Register_Facility_Primers(cNDS_System& nds) {
    // Registers the table's rows in order under the one facility context; a new field needs a row
    // there and no change here.
    for (const NDS_Facility_Entry& e : kNDS_Facility_Entries) nds.Register_Primer(NDS_FACILITY_CONTEXT, e.field, e.primer);
}
