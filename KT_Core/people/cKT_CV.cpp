/** @file cKT_CV.cpp A person's career history: its entries, levels, training and the 760-byte CV record. */
#include "cKT_CV.h"

#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Character.h"
#include "cKT_Skill_System.h"

namespace {

// Place i is the fraction of 1,000,000 points at which level i + 1 begins. The values must keep
// rising, because KT_Experience_Level takes the first match from the top.
constexpr float THRESHOLDS[8] = {0.05f, 0.15f, 0.25f, 0.38f, 0.55f, 0.65f, 0.80f, 1.00f};
constexpr uint32_t SKILL_MASK = 0xFFu;
// Shares the entry's skill word with the skill key in the low byte, so a write to either part must
// keep the other's bits.
constexpr uint32_t TRAINED = 0x100u;
constexpr float CV_MAX_RATING = 20.0f;

// Byte offsets in the saved record. The entry IDs fill the space before the first at four bytes
// each, and the total takes the last four of the 760 bytes.
constexpr int32_t CV_OFF_RESERVED = 244;
constexpr int32_t OFF_MONITOR = 268;
constexpr int32_t OFF_TOTAL = 756;

// The CV generator's own stream; the game's generator is left alone.
int32_t CV_Seed = 1;

// The skill system's pool wins when that system exists. The result can still be null, which
// callers have to handle.
cKT_NG_AllSkills* Pool() { return KT_Skills != nullptr ? &KT_Skills->Get_Pool() : KT_AllSkills; }

cID Owner_ID(const cKT_Character* person) {
    cID id;
    if (person != nullptr) person->Get_ID(&id);
    return id;
}

// Skills of the skill system that apply to the person's kind, in collection order.
int32_t Applicable_Skills(const cKT_Character* person, int32_t* keys) {
    // Returns the count and, when keys is given, stores the matching line numbers. A null keys
    // only counts, as Serialise_In does.
    if (KT_Skills == nullptr || person == nullptr) return 0;
    const cID id = Owner_ID(person);
    int32_t n = 0;
    for (int32_t line = 1; line < KT_Skills->GetCapacity(); ++line) {
        const cKT_Skill* skill = KT_Skills->Item_At(line);
        if (skill == nullptr || skill->Applies_To_ID(id) == 0) continue;
        if (keys != nullptr) keys[n] = line;
        ++n;
    }
    return n;
}

float Clamp_Rating(float r) { return r < 0.0f ? 0.0f : r > CV_MAX_RATING ? CV_MAX_RATING : r; }

// Weighs the skill for the owner recorded in the entry, not for a person handed in by the caller.
// An owner that is no character is passed on as null.
float Owner_Weighting(int32_t skill, const cKT_CV_Entry* entry) {
    if (KT_Skills == nullptr) return 0.0f;
    const auto* owner = dynamic_cast<const cKT_Character*>(ESYS_ResolveEntity(cID::FromValue(entry->owner)));
    return KT_Skills->Get_Skill_Weighting(skill, owner);
}

// Each call moves CV_Seed on, so adding or reordering calls changes every later draw. n must be
// above 0.
int32_t Pick(int32_t n) { return Random_Next_Seed(&CV_Seed) % n; }

}  // namespace

// A fraction of 0.40 passes 0.38 at place 3 and gives level 4. Anything under 0.05 is still level
// 1, so levels run 1..8.
int32_t KT_Experience_Level(float fraction) {
    for (int32_t i = 7; i >= 0; --i)
        if (fraction >= THRESHOLDS[i]) return i + 1;
    return 1;
}

float KT_Experience_Threshold(int32_t index) { return index >= 0 && index < 8 ? THRESHOLDS[index] : 0.0f; }

// Level 8 needs the full 1,000,000. Summing float shares can end a point or so short, so the last
// two points are rounded up.
float KT_Cap_Experience(float points) { return points >= 999998.0f ? 1000000.0f : points; }

// Points of exactly 0 mean "use the CV's own total"; without a CV they stay 0 and give level 1.
int32_t Get_Overall_Level(float points, const cKT_CV* cv) {
    if (points == 0.0f && cv != nullptr) points = cv->Get_Total_Points();
    return KT_Experience_Level(points / 1000000.0f);
}

// The CV owns its entries in the shared pool, so they are removed along with it.
cKT_CV::~cKT_CV() { Clear(); }

// The collection holds only IDs, and the entry itself lives in the pool under the ID's item index.
cKT_CV_Entry* cKT_CV::Get_Entry(int32_t i) const {
    cKT_NG_AllSkills* pool = Pool();
    if (pool == nullptr || i < 0 || i >= entries.GetCount()) return nullptr;
    return pool->Item_At(entries.GetAt(i).GetItemIndex());
}

cKT_CV_Entry* cKT_CV::Find_Entry(int32_t skill) const {
    for (int32_t i = 0; i < entries.GetCount(); ++i) {
        cKT_CV_Entry* entry = Get_Entry(i);
        if (entry != nullptr && static_cast<int32_t>(entry->skill & SKILL_MASK) == skill) return entry;
    }
    return nullptr;
}

float cKT_CV::Get_Total_Points() const {
    float sum = 0.0f;
    for (int32_t i = 0; i < entries.GetCount(); ++i)
        if (const cKT_CV_Entry* entry = Get_Entry(i)) sum += entry->points;
    return KT_Cap_Experience(sum);
}

float cKT_CV::Get_Total_Fraction() const { return Get_Total_Points() / 1000000.0f; }

int32_t cKT_CV::Get_Points_To_Next_Level() const {
    const float fraction = Get_Total_Fraction();
    const int32_t level = KT_Experience_Level(fraction);
    if (level >= 8) return 0;
    // Levels count from 1 and the thresholds from 0, so THRESHOLDS[level] is where the next level
    // starts. At 200,000 points the level is 2, the next start is 0.25 and about 50,000 points are
    // left.
    const float left = (THRESHOLDS[level] - fraction) * 1000000.0f;
    // Written as a negation so that NaN is caught too, before the cast to an integer.
    if (!(left >= 0.0f && left <= 1000000.0f)) return 0;
    return static_cast<int32_t>(left);
}

int32_t cKT_CV::Reserve(int32_t n) {
    if (entries.Reallocate(n)) return 1;
    BPC_ErrorPrintf("CV Collection Error: Cant initialise the Filter");
    BPC_Error().SetError(BPC_ERR_GENERIC, "cKT_CV", 802);
    return 0;
}

// Gives the person one entry per applicable skill, shares the experience out evenly and then
// shifts points between entries. Having no applicable skill counts as success; 0 means that memory
// or a pool line could not be had.
int32_t cKT_CV::Generate(cKT_Character* person, float experience) {
    int32_t keys[64];
    const int32_t n = Applicable_Skills(person, keys);
    if (n == 0) return 1;
    if (!entries.Reallocate(n)) {
        BPC_ErrorPrintf("CV Collection Error: Cant initialise the Filter");
        BPC_Error().SetError(BPC_ERR_GENERIC, "cKT_CV", 147);
        return 0;
    }
    cKT_NG_AllSkills* pool = Pool();
    const cID owner = Owner_ID(person);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t line = pool != nullptr ? pool->Alloc_Line() : 0;
        if (line <= 0 || pool->Create_Item(line) != line) {
            BPC_ErrorPrintf("Cant Create Skill for character");
            BPC_Error().SetError(BPC_ERR_GENERIC, "cKT_CV", 174);
            return 0;
        }
        const cID entry_id(KTCORE_TYPEID_CVEntry, static_cast<uint16_t>(line));
        entries.Add(entry_id);
        cKT_CV_Entry* entry = pool->Item_At(line);
        entry->id = entry_id.GetValue();
        entry->owner = owner.GetValue();
        entry->skill = (entry->skill & ~SKILL_MASK) | (static_cast<uint32_t>(keys[k]) & SKILL_MASK);
    }

    // With 400,000 points and 4 skills each entry starts at 100,000 and may grow to 250,000. The
    // caps together never exceed 1,000,000.
    const float per = experience / static_cast<float>(n);
    const float cap = static_cast<float>(1000000 / n);
    for (int32_t i = 0; i < n; ++i) {
        cKT_CV_Entry* entry = Get_Entry(i);
        entry->skill &= ~TRAINED;
        entry->points = per;
        entry->cap = cap;
    }
    // Restarting the stream from the owner's ID makes the spread independent of the CVs generated
    // before this one.
    CV_Seed = static_cast<int32_t>(owner.GetValue());
    // Points move between random pairs; one entry has no partner to trade with.
    for (int32_t round = 0; n >= 2 && round < n; ++round) {
        cKT_CV_Entry* high = Get_Entry(Pick(n));
        int32_t l = Pick(n);
        while (Get_Entry(l) == high) l = Pick(n);
        cKT_CV_Entry* low = Get_Entry(l);
        // The giver must hold at least half an even share and the taker at most one and a half,
        // which stops the spread from running to extremes.
        if (high->points < per * 0.5f || low->points > per * 1.5f) continue;
        float d = Random_Float(&CV_Seed) * high->points;
        // Cuts the transfer to the room left: a taker at 140,000 with a cap of 250,000 accepts at
        // most 110,000. What one side gains the other loses, so the sum is kept.
        if (low->points + d > cap) d = cap - low->points;
        if (d < 1.0f) continue;
        high->points -= d;
        low->points += d;
    }
    total = Get_Total_Points();
    return 1;
}

// The person's weighting scales the points, while the rating rises by the weighting of the entry's
// recorded owner. At a weighting of 0.5, an amount of 1,000 adds 500 points, up to an even share
// of 1,000,000.
int32_t cKT_CV::Add_Skill_Points(int32_t skill, cKT_Character* person, float amount) {
    cKT_CV_Entry* entry = Find_Entry(skill);
    if (entry == nullptr) return 0;
    const float weighting = KT_Skills != nullptr ? KT_Skills->Get_Skill_Weighting(skill, person) : 0.0f;
    const float cap = 1000000.0f / static_cast<float>(entries.GetCount());
    const float points = entry->points + weighting * amount;
    entry->points = points < cap ? points : cap;
    entry->skill |= TRAINED;
    entry->rating = Clamp_Rating(entry->rating + Owner_Weighting(skill, entry));
    ++entry->times_trained;
    return 1;
}

// Lowers the rating and clears the trained mark; the points stay.
int32_t cKT_CV::Reduce_Skill_Rating(int32_t skill) {
    cKT_CV_Entry* entry = Find_Entry(skill);
    if (entry == nullptr) return 0;
    entry->rating = Clamp_Rating(entry->rating - Owner_Weighting(skill, entry));
    entry->skill &= ~TRAINED;
    return 1;
}

int32_t cKT_CV::Update_Overall(cKT_Character* person) {
    if (person == nullptr) return 0;
    // Read before Set_Experience overwrites it below, otherwise a change of level could not be
    // seen.
    const float old_points = person->Get_Experience() != 0.0f ? person->Get_Experience() : Get_Total_Points();
    const int32_t old_level = KT_Experience_Level(old_points / 1000000.0f);
    int32_t trained = 0;
    float sum = 0.0f;
    for (int32_t i = 0; i < entries.GetCount(); ++i) {
        cKT_CV_Entry* entry = Get_Entry(i);
        if (entry == nullptr) continue;
        // Trained entries keep their mark here, so Clear_Trained_Flags has to run before the next
        // round or they count as trained again.
        if ((entry->skill & TRAINED) != 0) ++trained;
        else Reduce_Skill_Rating(static_cast<int32_t>(entry->skill & SKILL_MASK));
        sum += entry->points;
    }
    person->Set_Experience(KT_Cap_Experience(sum));
    int32_t result = 0;
    if (trained == 0) {
        monitor.Add(0.0f);
        result = 5;
    }
    const int32_t new_level = Get_Overall_Level(0.0f, this);
    // A level change in either direction replaces the 5 for "nothing trained": 4 on arriving at
    // level 8, 3 for any other change. 0 means neither happened.
    if (new_level != old_level) result = new_level == 8 ? 4 : 3;
    return result;
}

// The pool items go first, because the IDs needed to find them are lost once the collection is
// emptied.
void cKT_CV::Clear() {
    cKT_NG_AllSkills* pool = Pool();
    for (int32_t i = 0; pool != nullptr && i < entries.GetCount(); ++i) {
        const int32_t line = entries.GetAt(i).GetItemIndex();
        if (pool->Item_At(line) != nullptr) pool->Remove_Item(line);
    }
    entries.Clear();
    total = 0.0f;
}

void cKT_CV::Clear_Trained_Flags() {
    for (int32_t i = 0; i < entries.GetCount(); ++i)
        if (cKT_CV_Entry* entry = Get_Entry(i)) entry->skill &= ~TRAINED;
}

void cKT_CV::Serialise_Out(uint8_t* record) const {
    // Unused slots stay 0, which Serialise_In skips. Only the entries' IDs are stored here, not
    // their points or ratings.
    std::memset(record, 0, RECORD_SIZE);
    for (int32_t i = 0; i < entries.GetCount() && i < MAX_ENTRIES; ++i)
        BPC_PutU32(record + 4 * i, entries.GetAt(i).GetValue());
    for (int32_t i = 0; i < RESERVED_WORDS; ++i) BPC_PutU32(record + CV_OFF_RESERVED + 4 * i, reserved[i]);
    monitor.Serialise_Out(record + OFF_MONITOR);
    BPC_PutF32(record + OFF_TOTAL, total);
}

int32_t cKT_CV::Serialise_In(const uint8_t* record, cKT_Character* person) {
    // Everything is checked before anything is taken: a refused record leaves the CV as it was.
    const int32_t n = Applicable_Skills(person, nullptr);
    int32_t saved = 0;
    for (int32_t i = 0; i < MAX_ENTRIES; ++i) {
        const cID id = cID::FromValue(BPC_GetU32(record + 4 * i));
        if (id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_CVEntry) ++saved;
    }
    // More saved entries than the person has applicable skills, a bad history or a total that is
    // not finite refuses the record.
    if (saved > n || !cKT_Weekly_History::Record_Valid(record + OFF_MONITOR) ||
        !std::isfinite(BPC_GetF32(record + OFF_TOTAL)))
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "cKT_CV", __LINE__);
    if (n > 0 && !Reserve(n)) return BPC_Error().GetCurrent();
    // With n at 0 the check above has already ensured that no entry was saved.
    if (n == 0) entries.Clear();
    for (int32_t i = 0; i < MAX_ENTRIES; ++i) {
        const cID id = cID::FromValue(BPC_GetU32(record + 4 * i));
        // Must stay the same filter as in the counting loop, so that no more than the n reserved
        // places are filled.
        if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_CVEntry) continue;
        entries.Add(id);
    }
    for (int32_t i = 0; i < RESERVED_WORDS; ++i) reserved[i] = BPC_GetU32(record + CV_OFF_RESERVED + 4 * i);
    monitor.Serialise_In(record + OFF_MONITOR);
    total = BPC_GetF32(record + OFF_TOTAL);
    return BPC_Error().GetCurrent();
}
