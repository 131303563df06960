/** @file cKT_Fix_Day.cpp A fixture day: finding and removing its fixtures, its definition bits and checksum. */
#include "cKT_Fix_Day.h"

#include "cKT_Fix.h"

// Holds the fixtures of one date as a list of borrowed pointers, next to a bit for each
// competition definition that plays on it. The bits are a quick answer and the list is what they
// are checked against: whoever adds a fixture sets its bit, and removal clears the bit once the
// list has no other fixture of that definition.
void cKT_Fix_Day::Clear() {
    date = 0;
    time = 0;
    fixtures.clear();
    definitions.reset();
}

bool cKT_Fix_Day::Is_Competition_Day(int32_t definition_index) const {
    // The range is tested first because bitset::test throws for a position outside it.
    return definition_index >= 0 && definition_index < DEFINITION_CAPACITY && definitions.test(definition_index);
}

void cKT_Fix_Day::Set_Definition(int32_t definition_index) {
    if (definition_index >= 0 && definition_index < DEFINITION_CAPACITY) definitions.set(definition_index);
}

cKT_Fix* cKT_Fix_Day::Find_Club_Fixture(cID club, cID opponent, bool include_played) const {
    for (cKT_Fix* fixture : fixtures) {
        if (!include_played && fixture->Has_Been_Played()) continue;
        if (fixture->Has_Club(club) || (opponent.GetItemIndex() != 0 && fixture->Has_Club(opponent))) return fixture;
    }
    return nullptr;
}

bool cKT_Fix_Day::Has_Definition_Fixture(cID definition) const {
    if (definition.GetItemIndex() == 0) return false;
    for (const cKT_Fix* fixture : fixtures)
        if (fixture->Get_Definition_ID() == definition) return true;
    return false;
}

int32_t cKT_Fix_Day::Get_Definition_Fixtures(cKT_Fix** out, int32_t capacity, cID definition) const {
    int32_t count = 0;
    if (definition.GetItemIndex() == 0) return 0;
    for (cKT_Fix* fixture : fixtures) {
        if (count >= capacity) break;
        if (fixture->Get_Definition_ID() != definition) continue;
        // A null out only counts, still up to capacity.
        if (out != nullptr) out[count] = fixture;
        ++count;
    }
    return count;
}

void cKT_Fix_Day::Remove_Fixture(cKT_Fix* fixture) {
    if (fixture == nullptr) return;
    fixtures.remove(fixture);
    // The fixture has to be off the list by now, or the search would find it and keep the bit set.
    Refresh_Definition(fixture->Get_Definition_ID());
}

void cKT_Fix_Day::Refresh_Definition(cID definition) {
    const int32_t index = definition.GetItemIndex();
    if (index == 0 || index >= DEFINITION_CAPACITY || Has_Definition_Fixture(definition)) return;
    definitions.reset(index);
}

uint32_t cKT_Fix_Day::Calc_Checksum() const {
    uint32_t sum = 0;
    // A plain sum, so the order of the list does not matter.
    for (const cKT_Fix* fixture : fixtures) sum += fixture->Calc_Checksum();
    const BPC_PackedTime packed = date;
    return sum + Recompose_Time(&packed) + time;
}
