/** @file cKT_NG_Manager_Standing.cpp A manager's standing in experience among the game's managers. */
#include <cmath>
#include <vector>

#include "cKT_NG_Manager.h"
#include "kt_core.h"

int32_t cKT_NG_Manager::Experience_Score(float experience) {
    // A quarter sine wave: experience counts most at the start and flattens towards 1,000,000.
    // 250,000 is 22.5 degrees and scores 38, 500,000 is 45 degrees and scores 70.
    const double score = 100.0 * std::sin(static_cast<double>(experience) / 1000000.0 * 90.0 * M_PI / 180.0);
    // A damaged save's experience scores nothing rather than overflowing.
    return std::isfinite(score) ? static_cast<int32_t>(score) : 0;
}

int32_t cKT_NG_Manager::Experience_Percentile(int32_t score, const int32_t* others, int32_t count) {
    if (others == nullptr || count <= 0) return 100;
    int32_t below = 0;
    // Equal scores count in his favour. A score of 70 against 38, 70 and 100 gives 2 of 3, so 200
    // / 3 = 66.
    for (int32_t i = 0; i < count; ++i) below += others[i] <= score ? 1 : 0;
    return static_cast<int32_t>(static_cast<int64_t>(below) * 100 / count);
}

int32_t cKT_NG_Manager::Get_Experience_Percentile() const {
    std::vector<int32_t> others;
    if (KT_Game_Core != nullptr) {
        const cKT_NG_Manager_System& all = KT_Game_Core->managers;
        // Lines start at 1, and GetHighest is itself a valid line.
        for (int32_t line = 1; line <= all.GetHighest(); ++line) {
            const cKT_NG_Manager* other = all.Get_Manager(line);
            if (other != nullptr && other != this) others.push_back(Experience_Score(other->Get_Experience()));
        }
    }
    // Without a game or other managers the list is empty, and the count of 0 gives 100.
    return Experience_Percentile(Experience_Score(Get_Experience()), others.data(), static_cast<int32_t>(others.size()));
}
