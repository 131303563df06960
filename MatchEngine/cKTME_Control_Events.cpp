/** @file cKTME_Control_Events.cpp The match event buffer and the staff comment of the live match. */
#include "BPC_TypeIDs.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"

namespace {

// Records match events in a fixed buffer and keeps the latest staff remark for the screen.
// Add_Event filters the kind, works out the side and the minute, and passes plain values to
// Write_Event, which packs them into one entry.
bool Is_Event_Kind(int32_t kind) {
    switch (kind) {
        case 3: case 5: case 18: case 43: case 51: case 55: case 56: case 57: case 64: case 65: case 66: return true;
        default: return false;
    }
}

}  // namespace

// True means the kind was accepted, not that it was stored, as a full buffer drops the entry. The
// team B bit needs a first id of player type whose club is the away club.
bool cKTME_Control::Add_Event(int32_t kind, const cID* first, const cID* second) {
    if (!Is_Event_Kind(kind)) return false;
    bool team_b = false;
    if (first != nullptr && first->GetItemIndex() != 0 && first->GetTypeIndex() == KTCORE_TYPEID_Player) {
        const cID club = KTME_Core_Link().Get_Person_Club_ID(*first);
        team_b = club.GetItemIndex() != 0 && club == away_club;
    }
    Write_Event(kind, Get_Match_Minute(), first != nullptr ? first->GetItemIndex() : 0,
                second != nullptr ? second->GetItemIndex() : 0, team_b);
    return true;
}

void cKTME_Control::Write_Event(int32_t kind, int32_t minute, uint16_t first, uint16_t second, bool team_b) {
    // The buffer is the screen's and the report's; a match with more events keeps its first hundred.
    if (event_count < 0 || event_count >= EVENTS) return;
    KTME_Event& e = events[event_count];
    e.first = first;
    e.second = second;
    // Minute 45, kind 18, team B gives 45 + 2304 + 16384 = 18733.
    e.word = (static_cast<uint32_t>(minute) & 0x7Fu) | (static_cast<uint32_t>(kind) & 0x7Fu) << 7 |
             (team_b ? KTME_Event::TEAM_B : 0u);
    ++event_count;
}

const KTME_Event* cKTME_Control::Get_Event_Entry(int32_t index) const {
    // Checked against the capacity, not event_count: entries past the count may be left from
    // before Clear_Events, so callers compare with event_count.
    return index >= 0 && index < EVENTS ? &events[index] : nullptr;
}

void cKTME_Control::Set_Staff_Comment(int32_t message_type, const cID* person, const cID* subject) {
    staff_comment.person = person != nullptr ? *person : cID();
    staff_comment.subject = subject != nullptr ? *subject : cID();
    // Person and subject are replaced even when no text is built; only a built text raises is_new.
    if (KTME_Core_Link().Build_Remark_Text(message_type, staff_comment.subject, &staff_comment.text))
        staff_comment.is_new = 1;
}
