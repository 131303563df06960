/** @file cKT_Comp_League.h A league season or league stage: its fixtures are round-robin rounds over its match days. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cKT_Competition.h"

// One fixture of a schedule by the 0-based positions of the club list.
struct cKT_League_Pairing {
    int32_t match_day = 0;
    int32_t home = 0;
    int32_t away = 0;
    uint32_t leg = 0;
};

// The circle method over `clubs` positions: rounds per leg = match days / legs, alternating home sides, the
// first leg's pairs replayed in the later legs (mirrored in odd legs). Nothing when a count is 0 or there are
// fewer match days than legs. With an odd count the middle club of the rotation sits out each round.
void KT_League_Round_Robin(int32_t clubs, int32_t match_days, int32_t legs, std::vector<cKT_League_Pairing>* out);
// The fixed 12-club schedule: three passes of 11 rounds on match days 0-32.
void KT_League_Twelve_Schedule(std::vector<cKT_League_Pairing>* out);
// The split's five rounds for each half of a 12-club table, on match days 33-37 (positions in league order).
void KT_League_Split_Schedule(std::vector<cKT_League_Pairing>* out);
// The fixed 5-club single round on match days 0-4.
void KT_League_Five_Schedule(std::vector<cKT_League_Pairing>* out);
// The season's prize for the 0-based table position by division; the top division's amounts are scaled by the
// country's TV money when the country resolves (null when it does not). A negative prize becomes 100,000.
int32_t KT_League_Prize(uint32_t division, int32_t position, const cID* scaling_country);

class cKT_Comp_League : public cKT_Competition {
public:
    static constexpr int32_t SPLIT_CLUBS = 12;
    static constexpr int32_t SPLIT_AFTER_DAYS = 33;
    static constexpr int32_t FIVE_CLUBS = 5;
    static constexpr int32_t MESSAGE_DRAWN = 1030;
    static constexpr int32_t MESSAGE_NEW_STAGE = 1466;
    static constexpr int32_t MESSAGE_TOP_MEETING = 1475;
    static constexpr int32_t MESSAGE_TITLE_DECIDER = 1478;

    cKT_Comp_League() = default;
    ~cKT_Comp_League() override;

    // The calendar day, then the title-race news of a league stage.
    int32_t Process_Day(BPC_PackedTime date) override;
    int32_t Draw(const cKT_Comp_Day_Entry* entry) override;
    // Prize money for a league stage's table, then the base end; nothing for a league not running. 1.
    int32_t End(const cKT_Comp_Day_Entry* entry) override;
    // The base start; a league season also sets its definition's season end and rolls the user's accounts.
    int32_t Start(const cKT_Comp_Day_Entry* entry) override;
    std::string Get_Name() const override;
    // 1 when a schedule was laid; 0 (nothing laid) without match days or clubs, or for counts no schedule fits.
    int32_t Schedule_Fixtures() override;
    // The last five rounds of each half of the 12-club league; 0, nothing changed, for another club count.
    int32_t Split_Fixtures();
    int32_t Get_Played_By_First() const;
    int32_t Get_Rounds() const;

private:
    // Lays the pairings over the match days; the clubs by the positions of the list.
    void Lay(const std::vector<cKT_League_Pairing>& pairings, const std::vector<cID>& clubs);
    void Pay_Prize_Money();
    void Report_Title_Race();
};
