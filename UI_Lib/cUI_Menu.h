/** @file cUI_Menu.h The menu element: root of a menu file or a container, shown by a data condition, clipping its children. */
#pragma once

#include <memory>
#include <string>

#include "cUI_Base.h"

class cBPC_Reader;
class cZE_FrameBuffer_GL;
class cZE_ZPlane_System;

class cUI_Menu : public cUI_Base {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::Menu;
    static constexpr uint32_t RECORD_SIZE = 152;
    static constexpr uint32_t SCRIPT_NAME_SIZE = 128;
    static constexpr int32_t CONDITIONS = 99;
    // Menu flags.
    enum : uint32_t {
        MF_BIT0 = 1u << 0,
        MF_SHOW_WHEN_TRUE = 1u << 1,
        MF_SCENE_MENU = 1u << 2,
        MF_NEEDS_VALUE = 1u << 3,
        MF_CLIP = 1u << 5,
        MF_OWN_FRAME_BUFFER = 1u << 6,
        MF_FRAME_BIT21 = 1u << 21,
    };

    cUI_Menu();
    ~cUI_Menu() override;
    int32_t PreRender() override;
    // With its own frame buffer: that buffer as one textured quad, the subtree's layers rebuilt; else nothing.
    int32_t Draw() override;
    // Only the buffer's quad is its own to reserve.
    int32_t GetQuadCount() override { return (menu_flags & MF_OWN_FRAME_BUFFER) != 0 ? 1 : 0; }
    // A frame buffer holds premultiplied colour.
    GLenum GetBlendSrc() override { return (menu_flags & MF_OWN_FRAME_BUFFER) != 0 ? GL_ONE : GL_SRC_ALPHA; }
    GLenum GetBlendDst() override { return GL_ONE_MINUS_SRC_ALPHA; }
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    cZE_ZPlane_System* GetOwnLayerSystem() override;
    int32_t Activate() override;
    void SetAspect(int32_t mode, int32_t variant) override;
    uint32_t GetMenuFlags() const override { return menu_flags; }
    // Inner rectangle: the edges moved in by the insets; window pixels, y from the bottom. True with the clip flag.
    bool GetClipRect(cUI_ClipRect& out) const override;
    cID GetFocusMemory() const override { return focus_memory; }
    void SetFocusMemory(cID id) override { focus_memory = id; }

    // On or off; switching on re-evaluates the menu and marks its children, switching off forgets the focused child.
    void SetActive(int32_t on) override;
    // Shows or hides the menu by its condition or bound value; a menu that comes back runs its re-entry sequence.
    void Refresh();
    // Before the scene draws: with the own-frame-buffer flag the layer system and frame buffer are made when missing
    // and the subtree is drawn into the buffer; without it both are deleted.
    void PrepareFrameBuffer();
    // Attaches every descendant to the menu's own layer system, in the buffer's own coordinates.
    void BuildPlanes();
    void RenderToFrameBuffer();
    // The flags that hold for one frame only, cleared by the scene's viewport pass.
    void ClearFrameFlags() { menu_flags &= ~((1u << 4) | MF_FRAME_BIT21); }
    cZE_FrameBuffer_GL* GetFrameBuffer() const { return frame_buffer.get(); }
    bool ArePlanesBuilt() const { return planes_built != 0; }

    int32_t GetCondition() const { return condition; }
    void SetCondition(int32_t c) { condition = c; }
    void SetMenuFlags(uint32_t f) { menu_flags = f; }
    const float* GetInsets() const { return insets; }  // left, top, right, bottom
    void SetInsets(const float in[4]) {
        for (int i = 0; i < 4; ++i) insets[i] = in[i];
    }
    const std::string& GetScriptName() const { return script_name; }
    // The script run on activation: the Lua folder joined with the name by "/"; empty without a script.
    std::string GetScriptPath() const;

    static cUI_Base* Create() { return new cUI_Menu(); }
    // The node header, the 152-byte record, the event blocks.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);
    // The record's script name: at most 128 bytes up to the first zero, with any folder part removed.
    static std::string ScriptNameFromRecord(const uint8_t* field);

private:
    void ResetMenu();
    void ReleaseFrameBuffer();
    bool BoundValue(cID& value);

    int32_t condition = 0;
    uint32_t menu_flags = MF_SHOW_WHEN_TRUE;
    cID focus_memory;
    float insets[4] = {0, 0, 0, 0};
    std::string script_name;
    std::unique_ptr<cZE_FrameBuffer_GL> frame_buffer;
    std::unique_ptr<cZE_ZPlane_System> planes;
    int32_t planes_built = 0;
    uint32_t planes_epoch = 0;  // the scene's plane epoch when the subtree was attached
    int32_t attached = 0;       // the menu's own quad joined its layer batch
};
