/** @file NDS_Career_Entry_Primers.cpp One entry of a person's career history: its level, experience and band, the skill
 * it trains with that skill's texts, pictures and weighting characteristics, and a scout's list of entries. */
#include "NDS_Career_Entry_Primers.h"

#include <cstdio>

#include "BPC_TypeIDs.h"
#include "KT_Person_Lookup.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Characteristic.h"
#include "cKT_Characteristics_System.h"
#include "cKT_NG_Scout.h"
#include "cKT_Person.h"
#include "cKT_Skill.h"
#include "cKT_Skill_Ref.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "kt_strings.h"

namespace {

// Turns one career-history entry, or a scout's list of entries, into the text, sort value and
// pictures of a display record. The table at the end pairs field numbers with functions, and
// registration hands each pair to the system. Fields about one entry pass through
// NDS_Career_Field, which finds the entry from the record's source ID and links the record before
// calling the function for that field. Percentage, band and badge all start from NDS_Career_Share,
// so a change there moves them together. A function answers 0 when what it needs is absent and 1
// otherwise.
constexpr int32_t NDS_CAREER_CONTEXT = 34;
// The kind sits above the low 16 bits and the number within them: 3 x 65536 + 10424 = 207032.
constexpr uint32_t NDS_CAREER_NO_SKILL_ICON = 207032;    // kind 3, number 10424
constexpr uint32_t NDS_CAREER_BADGE_SCENE = 75339;       // kind 1, number 9803
constexpr uint32_t NDS_CAREER_BADGE_ANIMATION = 140975;  // kind 2, number 9903

void NDS_Career_Number(cNDS_Prime* p, int32_t value) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}

// A float truncated toward zero; what does not fit an int reads as 0. Percentages are taken in single precision,
// as the figures are kept: 0.38 x 100 is 38, not 37.
int32_t NDS_Career_Truncate(double v) {
    // The range test comes before the cast because converting a double that does not fit an int is
    // undefined. A NaN fails both comparisons and so reads as 0 too.
    return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int32_t>(v) : 0;
}

cKT_CV_Entry* NDS_Career_Entry_Of(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    // The type test must stay ahead of the lookup: the result is cast with static_cast, which does
    // not check what the object really is.
    if (types == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_CVEntry || id.GetItemIndex() == 0) return nullptr;
    return static_cast<cKT_CV_Entry*>(types->GetObject(KTCORE_TYPEID_CVEntry, &id));
}

// The points' share of the points for the next level: 0 without points, at most 1.
float NDS_Career_Share(const cKT_CV_Entry& e) {
    // Written as a negated comparison so that a NaN also gives 0. Returning here also keeps 0 / 0
    // from being computed when the cap is 0.
    if (!(e.points > 0.0f)) return 0.0f;
    const float share = e.points / e.cap;
    // With positive points and a cap of 0 the division gives infinity, which fails this test and
    // reads as a full share of 1.
    return share < 1.0f ? share : 1.0f;
}

// Runs SHOW on the source's entry; the field links to the source.
template <int32_t (*SHOW)(cNDS_Prime*, const cKT_CV_Entry&)>
int32_t NDS_Career_Field(cNDS_Prime* p) {
    const cKT_CV_Entry* e = NDS_Career_Entry_Of(p->source_id);
    // Leaves the record untouched when the source is not a career entry, so SHOW can rely on a
    // valid reference.
    if (e == nullptr) return 0;
    p->linked_id = p->source_id;
    return SHOW(p, *e);
}

int32_t NDS_Career_Progress(cNDS_Prime* p, const cKT_CV_Entry& e) {
    // 30 points against a cap of 40 give a share of 0.75 and show 75; points beyond the cap stay
    // at 100.
    NDS_Career_Number(p, NDS_Career_Truncate(NDS_Career_Share(e) * 100.0f));
    return 1;
}
int32_t NDS_Career_Points(cNDS_Prime* p, const cKT_CV_Entry& e) {
    NDS_Career_Number(p, NDS_Career_Truncate(e.points));
    return 1;
}
int32_t NDS_Career_Level(cNDS_Prime* p, const cKT_CV_Entry& e) {
    // The rating is shown as a percentage of 20, so a rating of 10 shows 50.
    NDS_Career_Number(p, NDS_Career_Truncate(e.rating / 20.0f * 100.0f));
    return 1;
}
int32_t NDS_Career_Band_Field(cNDS_Prime* p, const cKT_CV_Entry& e) {
    NDS_Career_Number(p, NDS_Career_Band(e));
    return 1;
}
int32_t NDS_Career_To_Next_Band(cNDS_Prime* p, const cKT_CV_Entry& e) {
    NDS_Career_Number(p, NDS_Career_Truncate(e.Get_Points_To_Next_Band()));
    return 1;
}
int32_t NDS_Career_Band_Progress(cNDS_Prime* p, const cKT_CV_Entry& e) {
    NDS_Career_Number(p, NDS_Career_Truncate(e.Get_Progress() * 100.0f));
    return 1;
}

// The person's whole experience weighed by the entry's level.
int32_t NDS_Career_Worth(cNDS_Prime* p, const cKT_CV_Entry& e) {
    // The entry holds its owner as a raw ID value; the owner is looked up because the total spans
    // the whole CV, not this entry alone.
    cKT_Person* person = KT_Find_Person(cID::FromValue(e.owner));
    const cKT_CV* cv = person != nullptr ? person->Get_CV() : nullptr;
    if (cv == nullptr) return 0;
    const double total = static_cast<double>(cv->Get_Total_Points()) / 1000000.0 * 8.0;
    // Adding 0.5 before truncating rounds to the nearest whole number. With 700000 total points
    // the total is 5.6; a rating of 10 halves it to 2.8, and 3.3 truncates to 3.
    NDS_Career_Number(p, NDS_Career_Truncate(total * (static_cast<double>(e.rating) / 20.0) + 0.5));
    return 1;
}

int32_t NDS_Career_Code(cNDS_Prime* p, const cKT_CV_Entry& e) {
    const cKT_Skill* skill = cKT_Skill_Ref::Skill_Of(e.skill);
    // The figure is shown only for a skill that has a second characteristic; other entries answer
    // 0 even if they have a count.
    if (skill == nullptr || skill->Get_Characteristic_B() == nullptr) return 0;
    NDS_Career_Number(p, e.times_trained);
    return 1;
}

// The skill's first (A) or second weighting characteristic: its name or its second text.
template <bool FIRST, bool NAME>
int32_t NDS_Career_Characteristic(cNDS_Prime* p, const cKT_CV_Entry& e) {
    const cKT_Skill* skill = cKT_Skill_Ref::Skill_Of(e.skill);
    if (skill == nullptr) return 0;
    const cKT_Characteristic* c = FIRST ? skill->Get_Characteristic_A() : skill->Get_Characteristic_B();
    if (c == nullptr || KT_Characteristics == nullptr) return 0;
    const cKT_Strings* strings = KT_Characteristics->Get_Strings();
    const char* text = strings != nullptr ? strings->Get_String(NAME ? c->name : c->text) : nullptr;
    // A characteristic without a string still fills the field, with the placeholder text, and the
    // function still answers 1.
    p->text = text != nullptr ? text : KT_NOT_LOCALISED;
    // Sorting goes by the characteristic's number in the skill, so the name and text fields of one
    // characteristic sort alike, whatever the language.
    p->sort_value = FIRST ? skill->characteristic_a : skill->characteristic_b;
    return 1;
}

int32_t NDS_Career_Skill_Name(cNDS_Prime* p, const cKT_CV_Entry& e) {
    const cKT_Skill* skill = cKT_Skill_Ref::Skill_Of(e.skill);
    if (skill == nullptr) return 0;
    const char* name = cKT_Skill_Ref::Get_Skill_Name(e.skill);
    p->text = name != nullptr ? name : "";
    // Starts at 0 so that an empty ID is used if the skill does not fill in an icon.
    uint32_t icon = 0;
    skill->Get_Icon_2(&icon);
    p->picture.SetIconID(cID::FromValue(icon));
    p->picture.SetSceneID(cID::FromValue(skill->resource_1));
    p->picture.SetAnimationID(cID::FromValue(skill->resource_2));
    p->picture.SetTextureID(0, cID::FromValue(cKT_Skill_Ref::Get_Skill_Icon(e.skill)));
    return 1;
}

int32_t NDS_Career_Skill_Description(cNDS_Prime* p, const cKT_CV_Entry& e) {
    const char* text = cKT_Skill_Ref::Get_Skill_Description(e.skill);
    if (text == nullptr) return 0;
    p->text = text;
    return 1;
}

int32_t NDS_Career_Badge(cNDS_Prime* p, const cKT_CV_Entry& e) {
    // The sort value, scene and animation are set before the skill is looked up, so an entry
    // without a skill still shows its band on the badge, with the fallback icon and no text set
    // here.
    p->sort_value = NDS_Career_Band(e);
    p->picture.SetSceneID(cID::FromValue(NDS_CAREER_BADGE_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_CAREER_BADGE_ANIMATION));
    const cKT_Skill* skill = cKT_Skill_Ref::Skill_Of(e.skill);
    if (skill == nullptr) {
        p->picture.SetIconID(cID::FromValue(NDS_CAREER_NO_SKILL_ICON));
        p->picture.SetTextureID(0, cID::FromValue(NDS_CAREER_NO_SKILL_ICON));
        return 1;
    }
    uint32_t icon = 0, icon_2 = 0;
    skill->Get_Icon(&icon);
    skill->Get_Icon_2(&icon_2);
    // The second icon goes to the icon slot and the first to the texture slot; the two are not
    // interchangeable.
    p->picture.SetIconID(cID::FromValue(icon_2));
    p->picture.SetTextureID(0, cID::FromValue(icon));
    const char* name = skill->Get_Name();
    p->text = name != nullptr ? name : "";
    return 1;
}

// The scout's career entries.
int32_t NDS_Career_Scout_List(cNDS_Prime* p) {
    cKT_NG_Scout* scout = p->source_id.GetTypeIndex() == KTCORE_TYPEID_Scout ? KT_Find_Scout(p->source_id) : nullptr;
    if (scout == nullptr || p->store == nullptr) return 0;
    // The store has to be created as an ID store before its ID list is asked for.
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    const cKT_CV* cv = scout->Get_CV();
    // Cleared before the CV is tested, so a scout without one gives an empty list and the answer
    // 1, not the previous contents.
    list->Clear();
    if (cv == nullptr) return 1;
    list->Resize(cv->Get_Entry_Count());
    for (int32_t i = 0; i < cv->Get_Entry_Count(); ++i) list->Add(cv->Get_Entry_ID(i));
    return 1;
}

struct NDS_Career_Entry_Row {
    int32_t field;
    NDS_PrimerFunction primer;
};
// Fields 709 and 711 share one function. Field 714 is registered without NDS_Career_Field because
// its source is a scout, which that wrapper would turn away as not being an entry.
const NDS_Career_Entry_Row kNDS_Career_Entries[] = {
    {709, NDS_Career_Field<NDS_Career_Progress>},
    {711, NDS_Career_Field<NDS_Career_Progress>},
    {708, NDS_Career_Field<NDS_Career_Points>},
    {713, NDS_Career_Field<NDS_Career_Level>},
    {710, NDS_Career_Field<NDS_Career_Band_Field>},
    {931, NDS_Career_Field<NDS_Career_To_Next_Band>},
    {936, NDS_Career_Field<NDS_Career_Band_Progress>},
    {712, NDS_Career_Field<NDS_Career_Worth>},
    {964, NDS_Career_Field<NDS_Career_Code>},
    {934, NDS_Career_Field<NDS_Career_Characteristic<true, true>>},
    {935, NDS_Career_Field<NDS_Career_Characteristic<false, true>>},
    {932, NDS_Career_Field<NDS_Career_Characteristic<true, false>>},
    {933, NDS_Career_Field<NDS_Career_Characteristic<false, false>>},
    {706, NDS_Career_Field<NDS_Career_Skill_Name>},
    {707, NDS_Career_Field<NDS_Career_Skill_Description>},
    {734, NDS_Career_Field<NDS_Career_Badge>},
    {714, NDS_Career_Scout_List},
};

}  // namespace

// Works from the same capped share as the percentage fields, so points beyond the cap cannot raise
// the band further.
int32_t NDS_Career_Band(const cKT_CV_Entry& entry) { return KT_Experience_Level(NDS_Career_Share(entry)); }

void NDS_Register_Career_Entry_Primers(cNDS_System& nds) {
    for (const NDS_Career_Entry_Row& e : kNDS_Career_Entries) nds.Register_Primer(NDS_CAREER_CONTEXT, e.field, e.primer);
}
