/** @file WB_WidgetWriter.h Widget templates: widgets.bin (8-byte bit-packed records) and its string table. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WB_WidgetRecord {
    uint32_t number = 0;      // 1-31; 0 writes an empty record
    uint32_t menu_item = 0;   // item of the widget's menu resource, 14 bits
    uint32_t name1 = 0;       // string indexes, 16 bits each
    uint32_t name2 = 0;
    bool first_group = false;
    uint32_t categories = 0;  // widget flag bits 3-10
};

// The whole widgets.bin image: 8 bytes not read, the record count, 4 bytes not read, the records.
std::vector<uint8_t> WB_BuildWidgetsFile(const std::vector<WB_WidgetRecord>& records);
// widgets.bin, widgets.sin and widgets.sof into `folder` (ending in a separator); false on any failure.
bool WB_WriteWidgetFiles(const std::string& folder, const std::vector<WB_WidgetRecord>& records,
                         const std::vector<std::string>& strings);
