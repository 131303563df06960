/** @file UI_EventSystemMaker.cpp Where elements get their event systems from. */
#include "cUI_EventSystem.h"

namespace {
UI_EventSystemMaker g_eventsystemmaker_maker = nullptr;
}

void UI_SetEventSystemMaker(UI_EventSystemMaker maker) { g_eventsystemmaker_maker = maker; }
UI_EventSystemMaker UI_GetEventSystemMaker() { return g_eventsystemmaker_maker; }
