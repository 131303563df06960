/** @file WB_AniStreamWriter.h Payloads of animation commands for the menu writer's sequence blocks, field by field. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes behind one command's 8-byte header, little-endian, in stream order.
class WB_AniPayload {
public:
    WB_AniPayload& U8(uint8_t v);
    WB_AniPayload& U16(uint16_t v);
    WB_AniPayload& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    WB_AniPayload& U32(uint32_t v);
    WB_AniPayload& F32(float v);
    WB_AniPayload& Vec3(const float v[3]);
    // Four bytes: alpha, red, green, blue.
    WB_AniPayload& Colour(const uint8_t c[4]);
    WB_AniPayload& Pad(size_t n);
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

// Move, add delta position and rotate to (codes 1, 3, 6): two triples and the ease bytes.
std::vector<uint8_t> WB_AniMovePayload(const float from[3], const float to[3], uint8_t ease_in, uint8_t ease_out);
// Set position, rotation and scale (codes 2, 4, 7).
std::vector<uint8_t> WB_AniVec3Payload(float x, float y, float z);
// Scale to (code 8): from and to scales, the end factor for x, ease bytes and the rebase flag.
std::vector<uint8_t> WB_AniScaleToPayload(const float from[3], const float to[3], float end_factor, uint8_t ease_in,
                                          uint8_t ease_out, bool rebase);
// Set colour (code 9): the four corners.
std::vector<uint8_t> WB_AniSetColourPayload(const uint8_t corners[4][4]);
// Colour (code 10): four corners from and to, ease bytes.
std::vector<uint8_t> WB_AniColourPayload(const uint8_t from[4][4], const uint8_t to[4][4], uint8_t ease_in,
                                         uint8_t ease_out);
// Single set colour (code 29) and single colour fade (code 30).
std::vector<uint8_t> WB_AniSetColourSinglePayload(const uint8_t colour[4]);
std::vector<uint8_t> WB_AniColourSinglePayload(const uint8_t from[4], const uint8_t to[4], uint8_t ease_in,
                                               uint8_t ease_out);
// One word: set parent, set bitmap, set focus, global clickable (codes 11, 12, 21, 40), the exit plug (20) and
// the back navigation's re-entry flag (27); set layer (19) takes its anchor code in the low byte.
std::vector<uint8_t> WB_AniWordPayload(uint32_t word);
// Text set (code 15): size, font, and the string index with layout code, upper-case flag and text mode.
std::vector<uint8_t> WB_AniTextSetPayload(float size, uint32_t font_id, uint16_t string_index, uint8_t layout,
                                          bool upper, uint8_t mode);
// Index (code 22): the step (999 returns to the first item) and the restart flag.
std::vector<uint8_t> WB_AniIndexPayload(int16_t step, int16_t restart);
// Set child (code 23): the child's ID and its local position.
std::vector<uint8_t> WB_AniSetChildPayload(uint32_t child_id, const float position[3]);
// Activate and clickable (codes 24, 39): the element's ID and the value; time stop (14): the ID and the event id.
std::vector<uint8_t> WB_AniTargetValuePayload(uint32_t element_id, int16_t value);
// Activate at a position (code 35).
std::vector<uint8_t> WB_AniActivatePosPayload(uint32_t element_id, int16_t value, const float position[3]);
// Set char (code 26): the text element's ID, the string index to append, the delete and clear flags.
std::vector<uint8_t> WB_AniSetCharPayload(uint32_t text_id, uint16_t string_index, bool delete_last, bool clear);
// Goto (code 13): the target time.
std::vector<uint8_t> WB_AniGotoPayload(int16_t target_time);
// Log send (code 17): target, block time (-1 leaves the block's clock), message id, at once or queued, forward routing type.
std::vector<uint8_t> WB_AniLogSendPayload(uint32_t target, int16_t block_time, uint16_t message_id, bool at_once,
                                          uint16_t routing_type);
// Set the clocks a message would start (code 18): target, self switch, time, message id, forward routing type.
std::vector<uint8_t> WB_AniSetTimePayload(uint32_t target, int16_t self_switch, int16_t time, uint16_t message_id,
                                          uint16_t routing_type);
// Sound (code 32): the sound resource ID, two carried values and the carried option bit.
std::vector<uint8_t> WB_AniSoundPayload(uint32_t sound_id, float value1, float value2, uint32_t option);
// Stream sound (code 33): the stream name's string index and two carried bytes.
std::vector<uint8_t> WB_AniStreamSoundPayload(uint16_t name_index, uint8_t value1, uint8_t value2);
// Viewport animate (code 36): animation resource ID, reverse flag, time offset, camera ID, field of view.
std::vector<uint8_t> WB_AniVPAnimatePayload(uint32_t animation_id, bool reverse, float offset, uint32_t camera_id,
                                            float field_of_view);
// Sepia (code 37): effect value 2 from and to, effect value 1 from and to, the two effect colours.
std::vector<uint8_t> WB_AniSepiaPayload(const float second[2], const float first[2], const float colour1[4],
                                        const float colour2[4]);
// Zone fade (code 38): the from and to zones, each left, top, right, bottom.
std::vector<uint8_t> WB_AniZoneFadePayload(const float from[4], const float to[4]);
