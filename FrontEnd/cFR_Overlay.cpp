/** @file cFR_Overlay.cpp The overlay's fade and flip steps. */
#include "cFR_Overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "cZE_Display.h"
#include "cZE_Texture.h"

// Moves a menu's still picture through its fade and its flip, and works out the quad it is drawn
// with. The fade brings level toward target and derives the two effect amounts from it; the flip
// walks flip_state through a turn and makes an offset and a scale of the angle. Quad_Vertices
// reads these, and quad_stale asks for a rebuild after they change. The constructor calls Reset
// too, with quad_buffer still 0, so Release_Quad returns before it touches GL.
void cFR_Overlay::Reset() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    width = display != nullptr ? static_cast<uint32_t>(std::max(display->GetWidth(), 0)) : 0u;
    height = display != nullptr ? static_cast<uint32_t>(std::max(display->GetHeight(), 0)) : 0u;
    state_bits = 0;
    level = target = 0.0f;
    x_offset = y_offset = 0.0f;
    scale_x = scale_y = scale_z = 1.0f;
    flip_state = FLIP_NONE;
    flip_angle = 0.0f;
    quad_stale = true;
    Release_Quad();
    frame_buffer.reset();
}

void cFR_Overlay::Show() {
    state_bits |= ON | FULL;
    level = target = 1.0f;
}

void cFR_Overlay::Fade_Out() {
    // FULL stays set until the level reaches 0, so a picture on its way out does not count as
    // fading in.
    if (Is_On()) target = 0.0f;
}

float cFR_Overlay::Get_Mode_Value() const {
    if (mode == MODE_SEPIA) return 100.0f;
    if (mode == MODE_BLUR) return 200.0f;
    return 0.0f;
}

float cFR_Overlay::Step_Scale(float scale) { return scale > 0.0f && scale < 5.0f ? scale : 1.0f; }

float cFR_Overlay::Display_Scale() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    return Step_Scale(display != nullptr ? display->GetFrameTimeScale() : 1.0f);
}

void cFR_Overlay::Update_Fade(float scale) {
    if (!Is_On()) return;
    // Step_Scale keeps the scale below 5 and the rate is 0.2, so a step is shorter than the
    // remaining distance and cannot overshoot. From 0 toward 1 at scale 1 the level goes 0.2,
    // 0.36, 0.488.
    level += (target - level) * (Step_Scale(scale) * FADE_RATE);
    // The steps alone would just keep shrinking the gap; the snap lands on the exact value the two
    // equality tests below need.
    if (std::fabs(target - level) < FADE_SNAP) level = target;
    if (level == 1.0f) state_bits |= FULL;
    if (level == 0.0f) state_bits &= ~(ON | FULL);
    if (mode == MODE_SEPIA) {
        fx1 = level;
    } else if (mode == MODE_BLUR) {
        fx1 = level * 10.0f;
    } else {
        return;
    }
    fx2 = level * 0.5f;
}

int32_t cFR_Overlay::Update_Flip(float scale) {
    const float s = Step_Scale(scale);
    const int32_t before = flip_state;
    switch (flip_state) {
        case FLIP_OUT:
            x_offset = y_offset = 0.0f;
            scale_x = scale_y = scale_z = 1.0f;
            flip_angle = 0.0f;
            flip_state = TURNING_AWAY;
            quad_stale = true;
            break;
        case TURNING_AWAY:
            flip_angle += FLIP_STEP * s;
            if (flip_angle > 179.0f) flip_state = TURNED_AWAY;
            break;
        case FLIP_IN:
            x_offset = y_offset = 0.0f;
            scale_x = scale_y = scale_z = 0.1f;
            flip_angle = 180.0f;
            flip_state = TURNING_IN;
            quad_stale = true;
            break;
        case TURNING_IN:
            flip_angle -= FLIP_STEP * s;
            if (flip_angle < 0.1f) {
                flip_state = FACING;
                flip_angle = 0.0f;
            }
            break;
        default: break;
    }
    // Tested on the state before the step: the last step has already moved on to TURNED_AWAY or
    // FACING and must still set its final pose.
    if (before == TURNING_AWAY || before == TURNING_IN) {
        // The image narrows to nothing at half a turn, sliding sideways.
        const float theta = (before == TURNING_AWAY ? -flip_angle : flip_angle) * std::numbers::pi_v<float> / 180.0f;
        // At 90 degrees, turning away gives -320 pixels and turning in gives +320, both at scale
        // 0.5.
        x_offset = FLIP_SLIDE * std::sin(theta);
        scale_x = scale_y = (1.0f + std::cos(theta)) / 2.0f;
        quad_stale = true;
    }
    return flip_state;
}

void cFR_Overlay::Quad_Vertices(uint8_t (&out)[QUAD_BYTES], float display_width, float display_height) const {
    std::memset(out, 0, sizeof out);
    // Sizes are cut to whole pixels. A width of 1280 at scale 0.5 on a display 1280 wide gives w
    // 640, left 320 and right 960 when the offset is 0.
    const auto w = static_cast<int32_t>(scale_x * static_cast<float>(width));
    const auto h = static_cast<int32_t>(scale_y * static_cast<float>(height));
    const float left = x_offset - static_cast<float>(w / 2) + display_width / 2.0f;
    const float top = y_offset - static_cast<float>(h / 2) + display_height / 2.0f;
    const float right = left + static_cast<float>(w);
    const float bottom = top + static_cast<float>(h);
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // a frame buffer's picture is upside down
    if (texture != nullptr) {
        const float* r = texture->GetRectangle();
        const float u0 = r[0], v0 = r[1], u1 = r[0] + r[2], v1 = r[1] + r[3];
        const float fixed[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        std::memcpy(uv, fixed, sizeof uv);
    }
    const float m = Get_Mode_Value();
    for (size_t i = 0; i < 4; ++i) {
        const float vertex[] = {corners[i][0], corners[i][1], depth, 1.0f,  // position
                                uv[i][0],     uv[i][1],     0.0f,  0.0f,  // texture coordinates
                                1.0f,         1.0f,         1.0f,  1.0f};  // white, opaque
        const float sets[] = {1, 0, 0, m, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1};
        uint8_t* at = out + i * VERTEX_BYTES;
        std::memcpy(at, vertex, sizeof vertex);
        // The sets fill bytes 80 to 143 of the vertex, and bytes 48 to 79 keep the memset's zeros.
        // The mode value is the fourth float of the first set.
        std::memcpy(at + 80, sets, sizeof sets);
    }
}
