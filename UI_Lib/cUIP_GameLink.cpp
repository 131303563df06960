/** @file cUIP_GameLink.cpp The panels' link to the live match. */
#include "cUIP_GameLink.h"

namespace {
cUIP_GameLink* gamelink_current = nullptr;
}

void UI_SetGameLink(cUIP_GameLink* link) { gamelink_current = link; }

cUIP_GameLink* UI_GetGameLink() { return gamelink_current; }
