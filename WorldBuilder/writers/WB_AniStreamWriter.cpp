/** @file WB_AniStreamWriter.cpp Animation command payloads, each laid out as its command reads it. */
#include "WB_AniStreamWriter.h"

#include <cstring>

#include "BPC_Bytes.h"

// Builds the data bytes of animation commands by chaining appends on a temporary WB_AniPayload.
// Every append returns the same object, so the order of the calls is the order of the fields in
// the stream, and the wider appends reduce to U16 and U32. Each free function lays out one payload
// shape, padded where needed so that its length is a multiple of 4, and returns its own copy of
// the bytes, which outlives the temporary. The command's 8-byte header is not part of the result.
WB_AniPayload& WB_AniPayload::U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
}

WB_AniPayload& WB_AniPayload::U16(uint16_t v) {
    uint8_t b[2];
    BPC_PutU16(b, v);
    bytes.insert(bytes.end(), b, b + 2);
    return *this;
}

WB_AniPayload& WB_AniPayload::U32(uint32_t v) {
    uint8_t b[4];
    BPC_PutU32(b, v);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
}

WB_AniPayload& WB_AniPayload::F32(float v) {
    uint32_t bits = 0;
    // Copies the bit pattern, since a numeric conversion would lose the fraction: 1.0f becomes
    // 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

WB_AniPayload& WB_AniPayload::Vec3(const float v[3]) { return F32(v[0]).F32(v[1]).F32(v[2]); }

WB_AniPayload& WB_AniPayload::Colour(const uint8_t c[4]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(c[i]);  // a range insert trips GCC 12's overflow check
    return *this;
}

WB_AniPayload& WB_AniPayload::Pad(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
}

std::vector<uint8_t> WB_AniMovePayload(const float from[3], const float to[3], uint8_t ease_in, uint8_t ease_out) {
    // The two pad bytes complete the word begun by the ease bytes, for 28 bytes in all.
    return WB_AniPayload().Vec3(from).Vec3(to).U8(ease_in).U8(ease_out).Pad(2).Bytes();
}

std::vector<uint8_t> WB_AniVec3Payload(float x, float y, float z) { return WB_AniPayload().F32(x).F32(y).F32(z).Bytes(); }

std::vector<uint8_t> WB_AniScaleToPayload(const float from[3], const float to[3], float end_factor, uint8_t ease_in,
                                          uint8_t ease_out, bool rebase) {
    // The flag is written as 16 bits, so it fills the word after the ease bytes and no padding is
    // needed; the total is 32 bytes.
    return WB_AniPayload().Vec3(from).Vec3(to).F32(end_factor).U8(ease_in).U8(ease_out).U16(rebase ? 1 : 0).Bytes();
}

std::vector<uint8_t> WB_AniSetColourPayload(const uint8_t corners[4][4]) {
    WB_AniPayload p;
    for (int c = 0; c < 4; ++c) p.Colour(corners[c]);
    return p.Pad(8).Bytes();
}

std::vector<uint8_t> WB_AniColourPayload(const uint8_t from[4][4], const uint8_t to[4][4], uint8_t ease_in,
                                         uint8_t ease_out) {
    WB_AniPayload p;
    for (int c = 0; c < 4; ++c) p.Colour(from[c]);
    // Each group of four corners is followed by four zero bytes, so the second group starts at
    // offset 20 and the ease bytes at 40, in a payload of 44.
    p.Pad(4);
    for (int c = 0; c < 4; ++c) p.Colour(to[c]);
    return p.Pad(4).U8(ease_in).U8(ease_out).Pad(2).Bytes();
}

std::vector<uint8_t> WB_AniSetColourSinglePayload(const uint8_t colour[4]) {
    return WB_AniPayload().Colour(colour).Pad(4).Bytes();
}

std::vector<uint8_t> WB_AniColourSinglePayload(const uint8_t from[4], const uint8_t to[4], uint8_t ease_in,
                                               uint8_t ease_out) {
    return WB_AniPayload().Colour(from).Colour(to).U8(ease_in).U8(ease_out).Pad(2).Bytes();
}

std::vector<uint8_t> WB_AniWordPayload(uint32_t word) { return WB_AniPayload().U32(word).Bytes(); }

std::vector<uint8_t> WB_AniTextSetPayload(float size, uint32_t font_id, uint16_t string_index, uint8_t layout,
                                          bool upper, uint8_t mode) {
    // Packs the string index in bits 0-15, layout in 16-17, the upper-case flag in 18 and mode in
    // 19-21. Index 5, layout 2, upper and mode 1 give 0xE0005. The masks keep an oversized value
    // out of its neighbour's bits, so layout 5 is stored as 1.
    const uint32_t word = string_index | ((layout & 3u) << 16) | ((upper ? 1u : 0u) << 18) | ((mode & 7u) << 19);
    return WB_AniPayload().F32(size).U32(font_id).U32(word).Bytes();
}

std::vector<uint8_t> WB_AniIndexPayload(int16_t step, int16_t restart) {
    return WB_AniPayload().I16(step).I16(restart).Bytes();
}

std::vector<uint8_t> WB_AniSetChildPayload(uint32_t child_id, const float position[3]) {
    return WB_AniPayload().U32(child_id).Vec3(position).Bytes();
}

std::vector<uint8_t> WB_AniTargetValuePayload(uint32_t element_id, int16_t value) {
    return WB_AniPayload().U32(element_id).I16(value).Pad(2).Bytes();
}

std::vector<uint8_t> WB_AniActivatePosPayload(uint32_t element_id, int16_t value, const float position[3]) {
    // Padding after the 16-bit value puts the position at offset 8.
    return WB_AniPayload().U32(element_id).I16(value).Pad(2).Vec3(position).Bytes();
}

std::vector<uint8_t> WB_AniSetCharPayload(uint32_t text_id, uint16_t string_index, bool delete_last, bool clear) {
    // The flags sit just above the 16-bit index: index 3 with delete_last gives 0x10003, and with
    // both flags 0x30003.
    const uint32_t word = string_index | ((delete_last ? 1u : 0u) << 16) | ((clear ? 1u : 0u) << 17);
    return WB_AniPayload().U32(text_id).U32(word).Bytes();
}

std::vector<uint8_t> WB_AniGotoPayload(int16_t target_time) { return WB_AniPayload().I16(target_time).Pad(2).Bytes(); }

std::vector<uint8_t> WB_AniLogSendPayload(uint32_t target, int16_t block_time, uint16_t message_id, bool at_once,
                                          uint16_t routing_type) {
    // The id takes bits 0-9, the at-once flag bit 10, and the routing type starts at bit 11. Id 5,
    // at once, routing 1 gives 0xC05. An id above 1023 loses its upper bits instead of setting the
    // flag.
    const uint32_t word = (message_id & 0x3FFu) | (at_once ? 1u << 10 : 0u) | (static_cast<uint32_t>(routing_type) << 11);
    // The fixed -1 occupies the 16 bits at offset 4 where WB_AniSetTimePayload puts its self
    // switch.
    return WB_AniPayload().U32(target).I16(-1).I16(block_time).U32(word).Bytes();
}

std::vector<uint8_t> WB_AniSetTimePayload(uint32_t target, int16_t self_switch, int16_t time, uint16_t message_id,
                                          uint16_t routing_type) {
    // Unlike the log send word, the routing type is in the low half here and the id in bits 16-25:
    // id 5 with routing 1 gives 0x50001.
    const uint32_t word = routing_type | (static_cast<uint32_t>(message_id & 0x3FFu) << 16);
    return WB_AniPayload().U32(target).I16(self_switch).I16(time).U32(word).Bytes();
}

std::vector<uint8_t> WB_AniSoundPayload(uint32_t sound_id, float value1, float value2, uint32_t option) {
    return WB_AniPayload().U32(sound_id).F32(value1).F32(value2).U32(option).Bytes();
}

std::vector<uint8_t> WB_AniStreamSoundPayload(uint16_t name_index, uint8_t value1, uint8_t value2) {
    return WB_AniPayload().U16(name_index).U8(value1).U8(value2).Bytes();
}

std::vector<uint8_t> WB_AniVPAnimatePayload(uint32_t animation_id, bool reverse, float offset, uint32_t camera_id,
                                            float field_of_view) {
    // The flag takes 16 bits and the padding two more bytes, which keeps the offset at byte 8.
    return WB_AniPayload().U32(animation_id).U16(reverse ? 1 : 0).Pad(2).F32(offset).U32(camera_id).F32(field_of_view).Bytes();
}

std::vector<uint8_t> WB_AniSepiaPayload(const float second[2], const float first[2], const float colour1[4],
                                        const float colour2[4]) {
    WB_AniPayload p;
    // The pair for effect value 2 goes out ahead of the pair for value 1; swapping them would keep
    // the length and exchange the effects.
    p.F32(second[0]).F32(second[1]).F32(first[0]).F32(first[1]);
    for (const float* colour : {colour1, colour2})
        for (int i = 0; i < 4; ++i) p.F32(colour[i]);
    return p.Bytes();
}

std::vector<uint8_t> WB_AniZoneFadePayload(const float from[4], const float to[4]) {
    WB_AniPayload p;
    for (const float* zone : {from, to})
        for (int i = 0; i < 4; ++i) p.F32(zone[i]);
    return p.Bytes();
}
