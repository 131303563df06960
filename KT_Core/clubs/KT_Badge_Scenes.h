/** @file KT_Badge_Scenes.h The clubs' badge scenes: crest n is scene 1999 + n, up to the badge of no club (2384),
 * which keeps its own number. Data alone, shared by the game and the world builder that makes the scenes. */
#pragma once

#include <cstdint>

constexpr int32_t KT_BADGE_SCENE_BASE = 1999;
constexpr int32_t KT_BADGE_SCENE_NO_CLUB = 2384;
constexpr int32_t KT_BADGE_ANIMATION = 1500;
// The last crest whose scene falls below the badge of no club.
constexpr uint32_t KT_BADGE_LAST_CREST = static_cast<uint32_t>(KT_BADGE_SCENE_NO_CLUB - KT_BADGE_SCENE_BASE - 1);

// The badge scene of a crest: 1999 + crest for crests 1-384, the badge of no club for any other.
constexpr int32_t KT_Badge_Scene(uint32_t crest) {
    return crest >= 1 && crest <= KT_BADGE_LAST_CREST ? KT_BADGE_SCENE_BASE + static_cast<int32_t>(crest)
                                                      : KT_BADGE_SCENE_NO_CLUB;
}
