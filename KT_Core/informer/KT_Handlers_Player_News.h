/** @file KT_Handlers_Player_News.h A single player's messages: form, goals, discipline, morale, development and the season's most promising players. */
#pragma once

#include <cstdint>

// Registers the player types 331, 1507-1521, 1611-1618, 1634-1656, 1658, 1719 and 1721.
void KT_Register_Player_News_Handlers();

