/** @file cNDS_Prime.cpp The primer record's reset state. */
#include "cNDS_Prime.h"

void cNDS_Prime::Reset() {
    element = nullptr;
    store = nullptr;
    text = "-";
    sort_value = 0;
    second_value = 0;
    linked_id.Clear();
    source_id.Clear();
    picture = cUI_Picture();
    selection_index = 0;
    for (uint8_t& c : colour) c = 255;
    data_parameter = 0;
    flags = 0;
    previous_value = NO_PREVIOUS_VALUE;
    previous_text.clear();
}
