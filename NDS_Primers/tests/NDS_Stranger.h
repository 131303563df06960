/** @file NDS_Stranger.h A player the user has not been told about: a human-run player of a club not the user's. */
#pragma once

#include "cKT_Club.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace nds_test {

// The first such player in club order; null when the world has none.
inline cKT_Player* Find_Stranger(cKT_Core& core, const cKT_Club* user_club) {
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        cKT_Club* club = core.clubs.Get(line);
        if (club == nullptr || club == user_club || club->Is_User_Club()) continue;
        for (cID id : club->staff.squad) {
            cKT_Player* p = cKT_Player::Resolve(id);
            if (p != nullptr && !p->Is_Bot()) return p;
        }
    }
    return nullptr;
}

}  // namespace nds_test
