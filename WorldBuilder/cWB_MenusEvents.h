/** @file cWB_MenusEvents.h A menu element's event blocks: sequences of named commands or a Lua function. */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cWB_Menus.h"
#include "cWB_Table.h"

// Element names, resolved to their index in the menu; faults at `where` for a name the menu lacks.
using WB_MenuFind = std::function<int32_t(const std::string& name, const WB_Where& where)>;

// The blocks of the element's "events" array (none when it has no such key).
std::vector<WB_MenuEvents> WB_ReadMenuEvents(const cWB_Table& element, const WB_MenuContext& context,
                                             const WB_MenuFind& find);
// One colour (alpha, red, green, blue) for all four corners, or the four corners one by one.
void WB_ReadMenuCorners(const WB_Value& value, const std::string& key, uint8_t corners[4][4]);
