/** @file NDS_Person_Common.h What the person context's rows share: resolving the person or a chairman through
 * his club, a player's facts as far as the user was told them, and the row shapes built on them. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_CV.h"
#include "cKT_Person.h"
#include "cNDS_Prime.h"

class cKT_Club;
class cKT_Player;

bool NDS_Person_Is(cID id, int32_t type);
// Value and "%d".
void NDS_Person_Number(cNDS_Prime* p, int32_t value);
void NDS_Person_Icon(cNDS_Prime* p, uint32_t icon);
// Any kind of person the ID names; null when none.
cKT_Person* NDS_Person_Resolve(cID id);
// The club whose chairman a chairman ID names; null for any other ID.
cKT_Club* NDS_Person_Chairman(cID id);
cKT_Player* NDS_Person_As_Player(cKT_Person& person);
uint16_t NDS_Person_Type(const cKT_Person& person);
// Fact K of the player: its value and "%d", or the undisclosed mark and the no-number value (returned).
int32_t NDS_Person_Fact(int32_t fact, const cKT_Player& player, cNDS_Prime* p);
bool NDS_Person_Fact_Known(int32_t fact, const cKT_Player& player);
// The undisclosed mark and the no-number value.
void NDS_Person_Hidden(cNDS_Prime* p);

// --- A row over a resolved person; the chairman case goes first where a row has one.

template <void (*SHOW)(cKT_Person&, cNDS_Prime*)>
int32_t NDS_Person_Row(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    SHOW(*person, p);
    return 1;
}

template <void (*CHAIRMAN)(const cKT_Club&, cNDS_Prime*), void (*SHOW)(cKT_Person&, cNDS_Prime*)>
int32_t NDS_Person_Or_Chairman(cNDS_Prime* p) {
    if (const cKT_Club* club = NDS_Person_Chairman(p->source_id)) {
        CHAIRMAN(*club, p);
        return 1;
    }
    return NDS_Person_Row<SHOW>(p);
}

// A player's fact, anyone else's own value.
template <int32_t FACT, void (*OTHER)(cKT_Person&, cNDS_Prime*)>
void NDS_Person_Fact_Or(cKT_Person& person, cNDS_Prime* p) {
    if (const cKT_Player* player = NDS_Person_As_Player(person))
        NDS_Person_Fact(FACT, *player, p);
    else
        OTHER(person, p);
}

// --- The CV: rows over a person without one answer 1 and fill nothing.

template <void (*SHOW)(const cKT_CV&, cKT_Person&, cNDS_Prime*)>
int32_t NDS_Person_CV_Row(cNDS_Prime* p) {
    cKT_Person* person = NDS_Person_Resolve(p->source_id);
    if (person == nullptr) return 0;
    p->linked_id = person->Get_Person_ID();
    if (const cKT_CV* cv = person->Get_CV()) SHOW(*cv, *person, p);
    return 1;
}

