/** @file KTME_Choice.cpp The success table and the open-play choice tables by style of play. */
#include "KTME_Choice.h"

#include <algorithm>
#include <iterator>

#include "KTME_Plays.h"

int32_t KTME_Success(int32_t i) {
    i = std::clamp(i, 0, KTME_SUCCESS_ENTRIES - 1);
    return std::min(50, std::max(10, 10 + (i - 69) / 3));
}

namespace {

// One band of a style's table: up to (below) the draw, what a skilled holder and a less skilled one play;
// 0 stands for "to a target when there is one, else a short pass".
struct Band {
    int32_t below;
    int32_t skilled;
    int32_t plain;
};

constexpr int32_t TO_TARGET = 0;

constexpr Band STYLE_1[] = {{20, KTME_PLAY_RUN_WITH_BALL, KTME_PLAY_DRIBBLE},
                            {25, KTME_PLAY_DRIBBLE, KTME_PLAY_SHORT_PASS},
                            {60, KTME_PLAY_SHORT_PASS, KTME_PLAY_SHORT_PASS},
                            {65, KTME_PLAY_LONG_BALL, KTME_PLAY_LONG_BALL},
                            {70, KTME_PLAY_THROUGH_BALL, KTME_PLAY_THROUGH_BALL},
                            {100, KTME_PLAY_HOLD_UP_BALL, KTME_PLAY_HOLD_UP_BALL}};
constexpr Band STYLE_2[] = {{20, KTME_PLAY_RUN_WITH_BALL, KTME_PLAY_DRIBBLE},
                            {25, KTME_PLAY_DRIBBLE, TO_TARGET},
                            {55, TO_TARGET, TO_TARGET},
                            {60, TO_TARGET, KTME_PLAY_SHORT_PASS},
                            {65, KTME_PLAY_SHORT_PASS, KTME_PLAY_SHORT_PASS},
                            {70, KTME_PLAY_LONG_BALL, KTME_PLAY_LONG_BALL},
                            {100, KTME_PLAY_HOLD_UP_BALL, KTME_PLAY_HOLD_UP_BALL}};
constexpr Band STYLE_3[] = {{15, KTME_PLAY_RUN_WITH_BALL, KTME_PLAY_DRIBBLE},
                            {20, KTME_PLAY_THROUGH_BALL, KTME_PLAY_DRIBBLE},
                            {25, KTME_PLAY_DRIBBLE, KTME_PLAY_THROUGH_BALL},
                            {60, TO_TARGET, TO_TARGET},
                            {70, KTME_PLAY_SHORT_PASS, KTME_PLAY_SHORT_PASS},
                            {100, KTME_PLAY_HOLD_UP_BALL, KTME_PLAY_HOLD_UP_BALL}};

}  // namespace

int32_t KTME_Open_Play_By_Style(int32_t style, int32_t r, int32_t k, bool target) {
    const Band* bands = STYLE_3;
    int32_t count = static_cast<int32_t>(std::size(STYLE_3));
    // Style 3 sends the ball long to a target, style 2 through to it.
    int32_t to_target = KTME_PLAY_LONG_BALL;
    if (style == 1) {
        bands = STYLE_1;
        count = static_cast<int32_t>(std::size(STYLE_1));
    } else if (style == 2) {
        bands = STYLE_2;
        count = static_cast<int32_t>(std::size(STYLE_2));
        to_target = KTME_PLAY_THROUGH_BALL;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (r >= bands[i].below && i + 1 < count) continue;
        const int32_t code = k > 50 ? bands[i].skilled : bands[i].plain;
        if (code != TO_TARGET) return code;
        return target ? to_target : KTME_PLAY_SHORT_PASS;
    }
    return KTME_PLAY_HOLD_UP_BALL;
}
