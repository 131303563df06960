/** @file cFR_Overlay.h A menu's full-screen picture: its still image with a fade (plain, sepia or blurred) and the flip
 * that turns it like a card. Here the picture's state and its steps; the drawing comes with the frame buffers. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cZE_FrameBuffer_GL.h"

class cZE_Texture;

struct cFR_Overlay {
    // State bits: a still picture is shown instead of the live scene; its fade has reached full.
    static constexpr uint32_t ON = 1u << 0;
    static constexpr uint32_t FULL = 1u << 1;
    static constexpr int32_t MODE_PLAIN = 0;
    static constexpr int32_t MODE_SEPIA = 1;
    static constexpr int32_t MODE_BLUR = 2;
    // Flip states.
    enum : int32_t {
        FLIP_NONE = 0,
        FLIP_OUT = 1,      // asked to turn away
        TURNING_AWAY = 2,
        FLIP_IN = 3,       // asked to turn to face
        TURNING_IN = 4,
        TURNED_AWAY = 5,   // the menu closes
        FACING = 6,        // the menu has arrived
    };
    static constexpr float FLIP_STEP = 6.0f;      // degrees per nominal frame
    static constexpr float FLIP_SLIDE = 320.0f;   // pixels sideways at a quarter turn
    static constexpr float FADE_RATE = 0.2f;      // share of the remaining distance per nominal frame
    static constexpr float FADE_SNAP = 0.005f;
    // The quad: 4 vertices of the engine's plane layout.
    static constexpr size_t VERTEX_BYTES = 144;
    static constexpr size_t QUAD_BYTES = 4 * VERTEX_BYTES;

    uint32_t state_bits = 0;
    // The picture's pixel size: the display's when built and reset.
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t mode = MODE_PLAIN;
    float level = 0.0f;
    float target = 0.0f;
    float fx1 = 0.0f;
    float fx2 = 0.0f;
    int32_t flip_state = FLIP_NONE;
    float x_offset = 0.0f;
    float y_offset = 0.0f;
    float depth = 0.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float scale_z = 1.0f;
    float flip_angle = 0.0f;
    // A fixed picture drawn instead of a captured one (not owned); Reset keeps it.
    cZE_Texture* texture = nullptr;
    // The picture's quad no longer matches offsets and scales.
    bool quad_stale = true;
    // The captured picture (owned), made at the display's size by the first capture.
    std::unique_ptr<cZE_FrameBuffer_GL> frame_buffer;
    // The GL buffer of the picture's quad (0 for none), and the mode it was built for (its mode value).
    uint32_t quad_buffer = 0;
    int32_t quad_mode = MODE_PLAIN;

    bool Is_On() const { return (state_bits & ON) != 0; }
    bool Is_Full() const { return (state_bits & FULL) != 0; }
    bool Is_Fading_In() const { return Is_On() && !Is_Full(); }

    cFR_Overlay() { Reset(); }
    cFR_Overlay(const cFR_Overlay&) = delete;
    cFR_Overlay& operator=(const cFR_Overlay&) = delete;
    ~cFR_Overlay();
    // Off, level and target 0, centred at full size, no flip, the display's size; the mode and the fixed picture stay.
    void Reset();
    // On and full at once: level and target 1.
    void Show();
    // When on, the level heads for 0 (the overlay switches off when it gets there).
    void Fade_Out();
    // What the vertices hand the shader for the mode: 100 sepia, 200 blur, else 0.
    float Get_Mode_Value() const;
    void Start_Flip_In() {
        flip_state = FLIP_IN;
        flip_angle = 180.0f;
    }

    // The display's frame-time scale as the steps take it: a value not strictly between 0 and 5 counts as 1.
    static float Step_Scale(float scale);
    static float Display_Scale();
    // One fade step (nothing while off) and one flip step (the state after it), at the display's scale or a given one.
    void Update_Fade() { Update_Fade(Display_Scale()); }
    void Update_Fade(float scale);
    int32_t Update_Flip() { return Update_Flip(Display_Scale()); }
    int32_t Update_Flip(float scale);

    // The quad's vertices for a display of that size: the picture's pixel rectangle from its scales and offsets,
    // centred; white; the mode value in the fourth set. A captured picture is upside down; a fixed one takes its
    // rectangle on its page.
    void Quad_Vertices(uint8_t (&out)[QUAD_BYTES], float display_width, float display_height) const;

    // The frame buffer at the overlay's size, made once; false (nothing made, no error) for a size of 0 or past
    // what the GL takes, or when making it failed.
    bool Create_Frame_Buffer();
    // Drawing goes into the frame buffer, made first when there is none; false (drawing stays where it was) when
    // there can be none. Each true is paired with End_Capture.
    bool Begin_Capture();
    void End_Capture();
    void Release_Frame_Buffer() { frame_buffer.reset(); }
    // The quad's vertices into its GL buffer, made at the first build; false (nothing built) without vertex buffers.
    bool Build_Quad(float display_width, float display_height);
    void Release_Quad();
    // What the overlay shows: the fixed picture, else the captured one; null before any capture.
    cZE_Texture* Picture() const;
    // The picture as one quad (a captured one after its flip step), blended over what is drawn; nothing before a
    // capture or without vertex buffers. Gives the flip state.
    int32_t Draw();
    // The shader set's kind the picture is drawn with: the sepia program's while on in mode 1, else the
    // textured-plane one's, which blurs by the quad's mode value.
    int32_t ShaderKind() const;
};
