/** @file cFE_GameLink_fixtures.cpp The game's fixtures as the panels ask about them. */
#include "cFE_GameLink.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

bool cFE_GameLink::IsUnplayedFixture(cID id) const {
    // Without a game there are no fixtures; the fixture system answers only for its own ids.
    if (KT_Game_Core == nullptr) return false;
    const cKT_Fix* fixture = KT_Fixtures().Get_Fixture(id);
    return fixture != nullptr && !fixture->Has_Been_Played();
}
