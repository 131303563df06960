/** @file cZE_Interface.h The engine's front to the graphics platform: scissor, matrix stacks, fonts, lines. */
#pragma once

#include <cstdint>

#include "ZE_GLDispatch.h"
#include "cZE_DisplaySettings.h"

// Gives the engine one current object through which it reaches the display, the matrix stacks, the
// scissor and line drawing. Most virtual methods do nothing here or just return the current error
// index, so a platform class overrides those it supports. The on/off state is packed into one
// flags word that the setters and Reset share.
class cZE_Display;
class cZE_Font;
class cZE_Texture;
class cZE_RenderTarget;

// Abstract: a platform class must supply at least GetDisplay and OpenDisplay. Copying is deleted,
// since the current interface is tracked by address.
class cZE_Interface {
public:
    cZE_Interface();
    virtual ~cZE_Interface();
    cZE_Interface(const cZE_Interface&) = delete;
    cZE_Interface& operator=(const cZE_Interface&) = delete;

    virtual void Reset();
    virtual int32_t Initialise(const cZE_DisplaySettings&);
    virtual int32_t Shutdown();
    bool IsInitialised() const { return (flags & FLAG_INITIALISED) != 0; }
    virtual int32_t ApplyDefaultGLState();
    virtual cZE_Display* GetDisplay() = 0;
    virtual int32_t OpenDisplay() = 0;
    virtual void DisableAllLights() {}
    virtual void LightingOff() {}
    virtual void LightingOn() {}
    // A new, empty font of a font kind (ZE_TYPEID_Font_Bitmap or _Poly, low 16 bits); null for any other kind.
    cZE_Font* CreateFont(int32_t kind);

    virtual void PushProjection() {}
    virtual void PopProjection() {}
    virtual void LoadIdentityProjection() {}
    virtual void LoadProjectionMatrix(const float*) {}
    virtual void PushModelView() {}
    virtual void PopModelView() {}
    virtual void LoadIdentityModelView() {}
    virtual void LoadModelViewMatrix(const float*) {}
    virtual void PushTexture() {}
    virtual void PopTexture() {}
    virtual void LoadIdentityTexture() {}
    virtual void LoadTextureMatrix(const float*) {}
    virtual int32_t CheckMatrixStacks();

    // Switches the flag alone; the stored rectangle stays and applies again when switched back on.
    void SetScissorActive(bool on);
    virtual void SetScissorRect(float x0, float y0, float x1, float y1);
    // Null leaves both rectangle and flag as they were. A derived class that overrides only the
    // four-float form hides this overload from calls made through its own type.
    void SetScissorRect(const float* rect) {
        if (rect) SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    }
    virtual void DisableScissor();
    bool IsScissorActive() const { return (flags & FLAG_SCISSOR) != 0; }
    // Meshes draw as lines over culled, depth-tested faces while this is on.
    bool IsOverrideOn() const { return (flags & FLAG_OVERRIDE) != 0; }
    void SetOverride(bool on) { flags = on ? (flags | FLAG_OVERRIDE) : (flags & ~FLAG_OVERRIDE); }
    void SetScissorAllowed(bool on) { flags = on ? (flags | FLAG_SCISSOR_ALLOWED) : (flags & ~FLAG_SCISSOR_ALLOWED); }

    virtual void DrawLine(float x0, float y0, float x1, float y1, float ignored, const float* colour);
    virtual void DrawLine3D(const float*, const float*, const float*) {}
    void DrawLineBytes(float x0, float y0, float x1, float y1, float ignored, uint8_t alpha, uint8_t red, uint8_t green,
                       uint8_t blue);

    cZE_Texture* GetPanelTexture1() const { return panel_textures[0]; }
    cZE_Texture* GetPanelTexture2() const { return panel_textures[1]; }
    // The pointers are only stored: replacing them or destroying the interface deletes neither
    // texture, and Reset keeps them.
    void SetPanelTextures(cZE_Texture* first, cZE_Texture* second) {
        panel_textures[0] = first;
        panel_textures[1] = second;
    }
    cZE_RenderTarget* GetScreenFrameBuffer(int32_t index) const {
        // Any index but 0 or 1 gives null instead of reading past the array.
        return index == 0 || index == 1 ? screen_frame_buffers[index] : nullptr;
    }
    int32_t GetResetStamp() const { return reset_stamp; }
    static cZE_Interface* GetCurrent() { return current; }

protected:
    // These bits share the word with the raw masks in Reset, so a new flag must be checked against
    // 0x1E, 0x40 and 0x1E00 there.
    static constexpr int32_t FLAG_INITIALISED = 1 << 0;
    static constexpr int32_t FLAG_OVERRIDE = 1 << 5;
    static constexpr int32_t FLAG_SCISSOR = 1 << 7;
    static constexpr int32_t FLAG_SCISSOR_ALLOWED = 1 << 8;

    int32_t flags = 0;
    int32_t words[4] = {};
    int32_t constructor_words[2] = {-1, 0};
    // Held as x0, y0, x1, y1, the order in which SetScissorRect takes them.
    float scissor[4] = {0, 0, 1, 1};
    int32_t rect[4] = {};
    cZE_Texture* panel_textures[2] = {nullptr, nullptr};
    cZE_RenderTarget* screen_frame_buffers[2] = {nullptr, nullptr};
    int32_t reset_stamp = 0;

private:
    // Set by the constructor and cleared by the destructor of the same object, so it is null
    // before the first interface exists.
    static inline cZE_Interface* current = nullptr;
};
