/** @file cWB_MenusSheet.h A spreadsheet element read from its menu's description and compiled into its record. */
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "cWB_Menus.h"
#include "cWB_MenusEvents.h"
#include "cWB_Table.h"

// The sheet's keys besides the common ones and the frame block's.
#define WB_MENU_SHEET_KEYS                                                                                        \
    "header_height", "row_height", "pick_rows", "swap_rows", "row_cursor", "page_keys", "hide_cursor",             \
        "scroll_bar", "header_band", "planes", "empty_notice", "pages", "cursor_alpha"

// The sheet's own keys of `t` into `e`: heights, flags, plane batches, the empty-list notice and 1-50 columns per
// page of the text, progress, icon and level kinds. A fault throws at its line.
void WB_ReadMenuSheet(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context, const WB_MenuFind& find);
// After every element is read: the notice must be a menu.
void WB_CheckMenuSheet(const WB_MenuElement& e, const WB_MenuDef& menu);
// The record with its texts' string indexes, the notice's ID and plane keys of the element's layer.
WB_MenuSheet WB_CompileMenuSheet(const WB_MenuElement& e, const std::function<uint16_t(const std::string&)>& string_of,
                                 const WB_MenuIds& ids);
// What the sheet may draw: its cursor quads into its own batch's count `own`, its headers and cells per texture and
// its scroll bar into the layer's textured uses, and the batches its record names.
void WB_CountMenuSheetUses(const WB_MenuElement& e, uint32_t& own, uint32_t& textured, std::set<std::string>& textures,
                           const std::function<void(uint32_t key)>& batch_use);
