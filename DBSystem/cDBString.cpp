/** @file cDBString.cpp Name handles: overlay look-ups and the save record. */
#include "cDBString.h"

#include "cDBSystem.h"

namespace {
// Looks the overlay entry up in the global DB_System() at each call, so a handle owns no text, and
// packs its two indexes into a save record. Serialise_Out and Serialise_In must keep the same
// field order.
constexpr uint32_t kChecksumMultiplier = 0x9E3779B1u;

// Shifting an unsigned copy gives the same byte order on any machine; -1 becomes four FF bytes.
void WriteI32(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
}  // namespace

void cDBString::Reset() {
    overlay_index = -1;
    string_index = 0;
}

const char* cDBString::GetOverlayText() const {
    if (overlay_index == -1) return nullptr;
    return DB_System().GetText(overlay_index);
}

bool cDBString::HasOverlay() const {
    const cDBSystem& db = DB_System();
    return overlay_index != -1 && db.GetCount() > 0 && db.IsValidIndex(overlay_index);
}

void cDBString::Serialise_Out(uint8_t* record) const {
    if (record == nullptr) return;
    WriteI32(record, string_index);
    WriteI32(record + 4, overlay_index);
}

void cDBString::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return;
    string_index = ReadI32(record);
    overlay_index = ReadI32(record + 4);
}

// The overlay index is left out, so adding or dropping an overlay does not change the checksum.
uint32_t cDBString::GetChecksum() const { return static_cast<uint32_t>(string_index) * kChecksumMultiplier; }
