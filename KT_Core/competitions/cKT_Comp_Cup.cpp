/** @file cKT_Comp_Cup.cpp A cup round or knock-out stage: its clubs are paired two by two over the round's legs. */
#include "cKT_Comp_Cup.h"

#include "BPC_Debug.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "cKT_Game_Comp_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Interface_User.h"
#include "cPnP_Competition.h"

// Lays the ties of a cup stage, tells the user who his opponent is, and sets the season end of the
// stage's definition. Schedule_Fixtures shuffles the table and pairs neighbours, so the order left
// by the sort is the draw itself. Draw and Start run the base step first and then add their own
// part. The calendar, the fixtures and the definitions belong to shared systems, so a change made
// here is seen by the other competitions too.
cKT_Comp_Cup::~cKT_Comp_Cup() = default;

int32_t cKT_Comp_Cup::Schedule_Fixtures() {
    if (KT_Comp_Sys == nullptr) return 0;
    const cKT_Comp_Calendar& calendar = KT_Comp_Sys->Get_Calendar();
    // Counted as the legs are placed: a later leg's day may carry only the later-match bit.
    const int32_t match_days = calendar.Count_Entries(nullptr, *this, KT_DAY_MATCH | KT_DAY_LATER_MATCH);
    cKT_Comp_Table& table = Get_Table();
    if (table.GetCount() > 0) table.Sort(cKT_Comp_Table::SORT_RANDOM);
    cBPC_Filter<cID> clubs;
    table.Get_Club_IDs(&clubs);
    if (clubs.GetCount() != static_cast<int32_t>(Get_Team_Amount())) {
        BPC_WarningPrintf("Cant Generate Fixtures for Competition [%s] - Incorrect amount of teams at this point in time",
                          Get_Name().c_str());
        return 0;
    }
    const int32_t legs = static_cast<int32_t>(Get_Play_Amount());
    // Whole division: each leg gets an equal run of match days and any days left over stay without
    // ties. Two legs over 4 match days take days 0-1 and 2-3; with 5 match days, day 4 is unused.
    const int32_t days_per_leg = legs > 0 ? match_days / legs : 0;
    const uint16_t own = id.GetItemIndex();
    for (int32_t leg = 0; leg < legs; ++leg) {
        for (int32_t k = leg * days_per_leg; k < (leg + 1) * days_per_leg; ++k) {
            cKT_Comp_Day_Entry* day = calendar.Get_Match_Day(id, k);
            if (day == nullptr) continue;
            for (int32_t j = 0; 2 * j + 1 < clubs.GetCount(); ++j) {
                const cID first = clubs.GetAt(2 * j);
                const cID second = clubs.GetAt(2 * j + 1);
                const bool even = leg % 2 == 0;
                // The home club is passed before the away club. Even legs give the home side to
                // the second club of the pair and odd legs to the first, so a tie over two legs
                // has one home game for each.
                KT_Fixtures().Add_Fixture(cID(), day, own, even ? second : first, even ? first : second,
                                          static_cast<uint32_t>(leg));
            }
        }
    }
    flags |= FIXTURES_SCHEDULED;
    return 1;
}

int32_t cKT_Comp_Cup::Draw(const cKT_Comp_Day_Entry* entry) {
    if (cKT_Competition::Draw(entry) == 0) return 0;
    const cID user_club = Get_User_Club_ID(nullptr);
    if (user_club.GetValue() != 0 && Get_Table().Has_Club(user_club) != 0) {
        cBPC_Filter<cID> found;
        cKT_Fix_Filter filter;
        filter.list = &found;
        filter.club = user_club;
        filter.competition = id;
        KT_Fixtures().Find_Fixtures(filter);
        // The user's club can be in the table and still have no tie, as the last of an odd number
        // of clubs does; then no message is sent.
        if (const cKT_Fix* first = found.GetCount() > 0 ? KT_Fixtures().Get_Fixture(found.GetAt(0)) : nullptr) {
            const cID args[2] = {first->Get_Opponent_ID(user_club), id};
            KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()), MESSAGE_DRAWN, args, 2);
        }
    }
    if (Get_Format() == FORMAT_EVERY_SEASON) KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_News, 0), MESSAGE_NEW_STAGE, &id, 1);
    return 1;
}

int32_t cKT_Comp_Cup::Start(const cKT_Comp_Day_Entry* entry) {
    cKT_Competition::Start(entry);
    cPnP_Competition* own_definition = cKT_Game_Comp_Services::Find(definition);
    if (own_definition == nullptr || KT_Comp_Sys == nullptr) return 1;
    cBPC_Filter<cID> stages;
    KT_Comp_Sys->Get_Competitions(&stages, definition);
    for (int32_t i = 0; i < stages.GetCount(); ++i) {
        const cKT_Competition* stage = KT_Comp_Sys->Get_Competition(stages.GetAt(i).GetItemIndex());
        if (stage == nullptr || stage->Get_Format() != FORMAT_EVERY_SEASON) continue;
        const cKT_Comp_Calendar& calendar = KT_Comp_Sys->Get_Calendar();
        const cKT_Comp_Day_Entry* last = nullptr;
        // Each search looks only in cells after the previous find, so the walk must end, and it
        // leaves `last` on the stage's latest day of these types after `entry`. If there is none,
        // the season end keeps its value.
        for (const cKT_Comp_Day_Entry* next = calendar.Find_Next_Entry(entry, stage->id, SEASON_END_DAYS); next != nullptr;
             next = calendar.Find_Next_Entry(next, stage->id, SEASON_END_DAYS)) {
            last = next;
        }
        if (last != nullptr) own_definition->season_end = last->date;
        break;
    }
    return 1;
}
