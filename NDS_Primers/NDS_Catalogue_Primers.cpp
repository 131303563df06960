/** @file NDS_Catalogue_Primers.cpp A facility of the catalogue: its texts, figures, quality ratings and 3D pictures,
 * the lists of entries the user's club may buy, and the order that starts building one. */
#include "NDS_Catalogue_Primers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Facility_Primers.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Locale.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_Facility.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "cUI_Base.h"
#include "cUI_ChartTargets.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Presents a facility from the catalogue as texts, figures, a rating list and a chart, lists the
// entries a user may buy, and starts building one. Fields about a single entry go through
// NDS_Catalogue_Field, which resolves the source ID, links the record and calls the function for
// that field. The buyable lists take their kind from a template argument and leave out what the
// user already has. The order button needs two IDs: its own source names the catalogue entry, and
// its parent element's source names the facility to change. All fields are registered from one
// table.
constexpr int32_t NDS_CATALOGUE_CONTEXT = 36;
// The low four bits of 10448 are 0, so adding a level from 0 to 15 changes only those bits; level
// 3 gives number 10451.
constexpr uint32_t NDS_CATALOGUE_LEVEL_ICON = (3u << 16) | 10448u;  // + the level
constexpr uint32_t NDS_CATALOGUE_QUALITY_SCENE = 75342;             // kind 1, number 9806
constexpr uint32_t NDS_CATALOGUE_CHART_SCENE = 75340;               // kind 1, number 9804
constexpr uint32_t NDS_CATALOGUE_CHART_ANIMATION = 140976;          // kind 2, number 9904
constexpr int32_t NDS_CATALOGUE_STRING_ORDER = 360;
constexpr float NDS_CATALOGUE_CHART_LOW = 0.001f;

void NDS_Catalogue_Number(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}

// A share 0..1.27 as a whole percentage, truncated.
int32_t NDS_Catalogue_Percent(float share) {
    // In single precision, as the shares are kept: 0.29 x 100 is 29, not 28.
    const double v = static_cast<double>(share * 100.0f);
    // A share too large for an int, or one that is NaN, reads as 0 instead of reaching an
    // undefined cast.
    return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int32_t>(v) : 0;
}

const cKT_NG_Cat_Facility* NDS_Catalogue_Entry_Of(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    // The static_cast below does not check the object, so an ID of another type has to be turned
    // away here.
    if (types == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_CatalogueFacility || id.GetItemIndex() == 0)
        return nullptr;
    return static_cast<const cKT_NG_Cat_Facility*>(types->GetObject(KTCORE_TYPEID_CatalogueFacility, &id));
}

// Runs SHOW on the source's entry, linked to the source; a missing entry answers MISSING with nothing.
template <int32_t (*SHOW)(cNDS_Prime*, const cKT_NG_Cat_Facility&), int32_t MISSING = 1>
int32_t NDS_Catalogue_Field(cNDS_Prime* p) {
    const cKT_NG_Cat_Facility* e = NDS_Catalogue_Entry_Of(p->source_id);
    // The record is left as it was. Most fields answer 1 here through the default; those
    // registered with a 0 report the missing entry to the caller.
    if (e == nullptr) return MISSING;
    // Set before SHOW runs, so a function may replace the link, as NDS_Catalogue_Duration does.
    p->linked_id = p->source_id;
    return SHOW(p, *e);
}

// --- Texts.

const char* NDS_Catalogue_Text(const cKT_NG_Cat_Facility& e, const char* (cKT_NG_Fac_Sys::*text)(int32_t) const) {
    // The entry's index, not the ID, selects the text; the member pointer lets the name and the
    // other texts share this one null test.
    return KT_Fac_Sys != nullptr ? (KT_Fac_Sys->*text)(static_cast<int32_t>(e.index)) : "Unknown";
}

int32_t NDS_Catalogue_Name(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    p->text = NDS_Catalogue_Text(e, &cKT_NG_Fac_Sys::Get_Facility_Name);
    p->picture.SetSceneID(cID::FromValue(e.reference_a));
    p->picture.SetAnimationID(cID::FromValue(e.reference_b));
    return 1;
}

template <const char* (cKT_NG_Fac_Sys::*TEXT)(int32_t) const>
int32_t NDS_Catalogue_Other_Text(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    p->text = NDS_Catalogue_Text(e, TEXT);
    return 1;
}

// --- Figures.

template <uint32_t cKT_NG_Cat_Facility::*FIELD>
int32_t NDS_Catalogue_Whole(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    // The top bit is masked off so the figure cannot turn negative as a signed int: 0x80000005
    // shows as 5.
    NDS_Catalogue_Number(p, static_cast<int32_t>(e.*FIELD & 0x7FFFFFFFu));
    return 1;
}

template <float cKT_NG_Cat_Facility::*FIELD>
int32_t NDS_Catalogue_Share(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    NDS_Catalogue_Number(p, NDS_Catalogue_Percent(e.*FIELD));
    return 1;
}

template <int32_t Q>
int32_t NDS_Catalogue_Quality(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    NDS_Catalogue_Number(p, NDS_Catalogue_Percent(e.percentages[Q]));
    return 1;
}

// The build time as minutes, for a duration display.
int32_t NDS_Catalogue_Duration(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    // Replaces the link set by NDS_Catalogue_Field with an ID built from the entry's own index.
    p->linked_id = Make_CatalogueFacility_ID(static_cast<uint16_t>(e.index));
    // A day has 1440 minutes, so a build time of 3 days becomes 4320.
    p->sort_value = static_cast<int32_t>(e.value_a) * 1440;  // 10 bits of days fit
    p->text.clear();
    return 1;
}

int32_t NDS_Catalogue_Level(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    NDS_Catalogue_Number(p, static_cast<int32_t>(e.level));
    // Only the low four bits of the level choose the icon, which keeps the sum within the 16 icon
    // numbers from 10448 on; the number shown uses the whole level.
    p->picture.SetIconID(cID::FromValue(NDS_CATALOGUE_LEVEL_ICON + (e.level & 0xFu)));
    return 1;
}

int32_t NDS_Catalogue_Cost(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    // The text is formatted from this masked value, so the amount shown and the amount sorted by
    // agree.
    p->sort_value = static_cast<int32_t>(e.cost & 0x7FFFFFFFu);
    char text[64];
    KT_Locale().Format_Money_Short(text, sizeof text, p->sort_value);
    p->text = text;
    return 1;
}

// --- The quality ratings as a list and a chart.

int32_t NDS_Catalogue_Quality_List(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    // The store must exist as an INT store before its list is fetched; without a store there is
    // nowhere to put five values, and the field answers 0.
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cBPC_Filter<int32_t>* list = p->store->Get_INT_List();
    if (list == nullptr) return 0;
    // Without this, filling the record again would add five more ratings after the old ones.
    list->Clear();
    list->Resize(5);
    for (float q : e.percentages) list->Add(NDS_Catalogue_Percent(q));
    p->picture.SetSceneID(cID::FromValue(NDS_CATALOGUE_QUALITY_SCENE));
    return 1;
}

int32_t NDS_Catalogue_Chart(cNDS_Prime* p, const cKT_NG_Cat_Facility& e) {
    // The text, sort value and pictures are set first, so an element that is not one of the two
    // charts still gets a usable record.
    p->text = "-";
    p->sort_value = NDS_Catalogue_Percent(e.percentages[0]);
    p->picture.SetSceneID(cID::FromValue(NDS_CATALOGUE_CHART_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_CATALOGUE_CHART_ANIMATION));
    // A dynamic_cast of a null element gives null, so a record without an element counts as
    // neither chart.
    const bool pent = dynamic_cast<cUI_3DPent*>(p->element) != nullptr;
    const bool pie = dynamic_cast<cUI_3DPieChart*>(p->element) != nullptr;
    cUI_ChartTargets* chart = UI_ChartTargetsOf(p->element);
    if (chart == nullptr || (!pent && !pie)) return 1;
    float values[5] = {};
    const int32_t n = NDS_Catalogue_Chart_Values(e, pie, values);
    // Only the first n targets are set. A pie whose entry is of a kind other than 1 or 2 gets
    // target 0 alone, and this call leaves the others as they were.
    for (int32_t i = 0; i < n; ++i) chart->SetChartTarget(0, i, values[i]);
    return 1;
}

// --- The entries the user's club may buy.

// The catalogue index of the user's own facility of that kind; 0 without a user or one.
int32_t NDS_Catalogue_Users_Own(int32_t kind) {
    cKT_User* user = KT_Current_User();
    cKT_NG_Facility* own = user != nullptr ? user->facilities.Get_Facility(kind) : nullptr;
    // Index 0 means no facility, and the caller relies on that to skip the removal.
    return own != nullptr ? own->catalogue_index : 0;
}

template <int32_t KIND>
int32_t NDS_Catalogue_Buyable(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    // Cleared before the catalogue is tested, so a missing catalogue gives an empty list and the
    // answer 1, not old entries.
    list->Clear();
    if (KT_Fac_Sys == nullptr) return 1;
    std::vector<cID> found;
    KT_Fac_Sys->List_Available(found, KIND, -1);
    const int32_t own = NDS_Catalogue_Users_Own(KIND);
    if (own != 0) {
        const cID own_id = Make_CatalogueFacility_ID(static_cast<uint16_t>(own));
        // remove only moves the kept IDs to the front and returns their end; erase then drops the
        // tail. If the user's own entry is not among those found, nothing changes.
        found.erase(std::remove(found.begin(), found.end(), own_id), found.end());
    }
    if (found.empty()) return 1;
    list->Resize(static_cast<int32_t>(found.size()));
    for (cID id : found) list->Add(id);
    return 1;
}

// --- The order.

int32_t NDS_Catalogue_Order(cNDS_Prime* p) {
    // Until it is pressed, or without an element to find the parent from, the field only supplies
    // the button's caption.
    if (!p->IsSubmission() || p->element == nullptr) {
        p->text = KT_Get_Core_String(NDS_CATALOGUE_STRING_ORDER);
        return 1;
    }
    // The button must sit directly inside the element that carries the facility's ID; a further
    // container in between would make the lookup below read the wrong source.
    cUI_Base* parent = p->element->GetParent();
    if (parent == nullptr) return 0;
    // Found as the facility fields find it: the game keeps the user's facilities in the user, not in a lookup.
    cKT_NG_Facility* facility = NDS_Resolve_Facility(parent->GetNDSID().GetSourceID());
    if (facility == nullptr) return 0;
    const cKT_NG_Cat_Facility* e = NDS_Catalogue_Entry_Of(p->source_id);
    if (e == nullptr) return 0;
    // The result reports whether the change started, so a refusal by the facility reaches the
    // caller as 0.
    return facility->Start_Change(static_cast<int32_t>(e->index)) != 0 ? 1 : 0;
}

template <const char* TEXT>
int32_t NDS_Catalogue_No_Resource(cNDS_Prime*) {
    BPC_WarningPrintf("%s", TEXT);
    return 0;
}
constexpr char kNDS_Catalogue_Gfx2[] = "need to get the resource id for NDS_LP_NG_CAT_FACILITY_GFX2";
constexpr char kNDS_Catalogue_Quality[] = "need to get the resource id for NDS_LP_NG_FACILITY_QUALITY";

struct NDS_Catalogue_Row {
    int32_t field;
    NDS_PrimerFunction primer;
};
// Fields 741, 742 and 743 list kinds 1, 2 and 3, and 1111 lists kind 4. The buyable lists and the
// order are registered bare because they do their own lookups.
const NDS_Catalogue_Row kNDS_Catalogue_Entries[] = {
    {739, NDS_Catalogue_Field<NDS_Catalogue_Name>},
    {740, NDS_Catalogue_Field<NDS_Catalogue_Other_Text<&cKT_NG_Fac_Sys::Get_Description>>},
    {1034, NDS_Catalogue_Field<NDS_Catalogue_Other_Text<&cKT_NG_Fac_Sys::Get_Text_3>>},
    {1035, NDS_Catalogue_Field<NDS_Catalogue_Other_Text<&cKT_NG_Fac_Sys::Get_Text_4>>},
    {744, NDS_Catalogue_Field<NDS_Catalogue_Whole<&cKT_NG_Cat_Facility::value_a>>},
    {897, NDS_Catalogue_Field<NDS_Catalogue_Duration, 0>},
    {745, NDS_Catalogue_Field<NDS_Catalogue_Level>},
    {746, NDS_Catalogue_Field<NDS_Catalogue_Cost>},
    {750, NDS_Catalogue_Field<NDS_Catalogue_Whole<&cKT_NG_Cat_Facility::value_b>>},
    {747, NDS_Catalogue_Field<NDS_Catalogue_Whole<&cKT_NG_Cat_Facility::value_c>>},
    {748, NDS_Catalogue_Field<NDS_Catalogue_Share<&cKT_NG_Cat_Facility::rate_a>>},
    {749, NDS_Catalogue_Field<NDS_Catalogue_Share<&cKT_NG_Cat_Facility::daily_rate>>},
    {1109, NDS_Catalogue_Field<NDS_Catalogue_Whole<&cKT_NG_Cat_Facility::capacity>>},
    {802, NDS_Catalogue_Field<NDS_Catalogue_Quality<0>>},
    {803, NDS_Catalogue_Field<NDS_Catalogue_Quality<1>>},
    {804, NDS_Catalogue_Field<NDS_Catalogue_Quality<2>>},
    {805, NDS_Catalogue_Field<NDS_Catalogue_Quality<3>>},
    {806, NDS_Catalogue_Field<NDS_Catalogue_Quality<4>>},
    {751, NDS_Catalogue_Field<NDS_Catalogue_Quality_List, 0>},
    {1188, NDS_Catalogue_Field<NDS_Catalogue_Chart, 0>},
    {1111, NDS_Catalogue_Buyable<4>},
    {743, NDS_Catalogue_Buyable<3>},
    {742, NDS_Catalogue_Buyable<2>},
    {741, NDS_Catalogue_Buyable<1>},
    {793, NDS_Catalogue_Order},
    {1140, NDS_Catalogue_No_Resource<kNDS_Catalogue_Gfx2>},
    {845, NDS_Catalogue_No_Resource<kNDS_Catalogue_Quality>},
};

// Keeps a pie value from reaching 0: a share of 0 becomes 0.001, and 1.2 becomes 1.
float NDS_Catalogue_Held(float v) { return v > 1.0f ? 1.0f : (v < NDS_CATALOGUE_CHART_LOW ? NDS_CATALOGUE_CHART_LOW : v); }

}  // namespace

int32_t NDS_Catalogue_Chart_Values(const cKT_NG_Cat_Facility& e, bool pie, float values[5]) {
    const float* q = e.percentages;
    if (!pie) {
        // The pentagon takes the five ratings exactly as stored; only the pie's values go through
        // NDS_Catalogue_Held.
        for (int32_t i = 0; i < 5; ++i) values[i] = q[i];
        return 5;
    }
    // Slot 0 carries the amount for every kind, which is why the averages below are written from
    // slot 1.
    values[0] = NDS_Catalogue_Held(e.rate_a);
    if (e.kind == 2) {
        // With ratings 0.2, 0.4, 0.6, 0.8 and 1.0 the four averages are 0.4, 0.3, 0.6 and 0.8.
        const float v[4] = {(q[0] + q[2]) / 2, (q[0] + q[1]) / 2, (q[3] + q[1]) / 2, (q[4] + q[2]) / 2};
        for (int32_t i = 0; i < 4; ++i) values[i + 1] = NDS_Catalogue_Held(v[i]);
        return 5;
    }
    if (e.kind == 1) {
        // This kind pairs the ratings differently: the same five ratings give 0.9, 0.6, 0.4 and
        // 0.3.
        const float v[4] = {(q[4] + q[3]) / 2, (q[3] + q[1]) / 2, (q[2] + q[0]) / 2, (q[0] + q[1]) / 2};
        for (int32_t i = 0; i < 4; ++i) values[i + 1] = NDS_Catalogue_Held(v[i]);
        return 5;
    }
    // Slots 1 to 4 have not been written here, so a caller must read no further than the returned
    // count.
    return 1;
}

void NDS_Register_NG_Facility_Primers(cNDS_System& nds) {
    for (const NDS_Catalogue_Row& e : kNDS_Catalogue_Entries) nds.Register_Primer(NDS_CATALOGUE_CONTEXT, e.field, e.primer);
}
