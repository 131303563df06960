/** @file KT_Block_Records.cpp Save blocks of fixed-size records: the whole block read before it is used. */
#include "KT_Block_Records.h"

int32_t KT_Read_Block_Records(const char* tag, int32_t record_size, int32_t max_count, std::vector<uint8_t>& records) {
    records.clear();
    SS_System().ReadBlock(tag, record_size, max_count);
    if (BPC_ISFATAL()) return -1;
    const int32_t count = SS_System().GetCount();
    records.resize(static_cast<size_t>(count) * static_cast<size_t>(record_size));
    for (int32_t i = 0; i < count; ++i) {
        SS_System().ReadBytes(records.data() + static_cast<size_t>(i) * static_cast<size_t>(record_size), record_size);
        if (BPC_ISFATAL()) {
            records.clear();
            return -1;
        }
    }
    return count;
}
