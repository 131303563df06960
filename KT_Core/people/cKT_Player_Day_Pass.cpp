/** @file cKT_Player_Day_Pass.cpp The players' pass's keepings: the first look-up of a pass, and the checks against the full ones. */
#include "cKT_Player_Day_Pass.h"

#include "BPC_TypeIDs.h"
#include "cKT_Player.h"

// Works out the answers that the players' daily pass keeps: a club's facts and a player's
// retirement date. Fill loads a club entry and Find stamps it with the pass afterwards. The checks
// count disagreements and leave the answer given as it is.
void cKT_Club_Facts_Cache::Fill(cID club, Entry& entry) {
    entry.facts = cKT_Club_Player_Facts{};
    entry.known = KT_Club_Queries().Get_Player_Facts(club, &entry.facts);
    entry.club = club;
}

void cKT_Club_Facts_Cache::Check(cID club, const Entry& entry) {
    cKT_Club_Player_Facts fresh;
    const bool known = KT_Club_Queries().Get_Player_Facts(club, &fresh);
    check.Note(known == entry.known && (!known || fresh == entry.facts));
}

bool cKT_Retirement_Dates::Is_Due(const cKT_Player& player, KT_GameTime now) {
    const cID id = player.Get_Person_ID();
    const size_t line = id.GetItemIndex();
    KT_GameTime date = 0;
    // The seed sits above the keeper bit, and 1 is added because key 0 means an empty line: seed 5
    // for a goalkeeper gives 1 + 11 = 12.
    const uint16_t key = static_cast<uint16_t>(
        1 + ((static_cast<uint32_t>(player.Get_Personal_Seed()) << 1) | (player.Is_Goalkeeper() ? 1u : 0u)));
    if (id.GetTypeIndex() != KTCORE_TYPEID_Player || line == 0) {
        date = player.Get_Retirement_Date(nullptr);
    } else {
        if (line >= entries.size()) entries.resize(line + 1);
        Entry& entry = entries[line];
        if (entry.key != key || entry.dob != player.Get_DOB()) {
            bool lasting = true;
            date = player.Get_Retirement_Date(&lasting);
            // A date reported as not lasting answers this call but is not kept.
            entry = lasting ? Entry{player.Get_DOB(), key, date} : Entry{};
        } else {
            date = entry.date;
        }
    }
    // Under a day left counts as none.
    const bool due = date <= now || date - now < KT_MINUTES_PER_DAY;
    if (check.on) check.Note(due == (player.Get_Days_To_Retire() < 1));
    return due;
}
