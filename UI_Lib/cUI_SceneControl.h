/** @file cUI_SceneControl.h An element hosting a second scene, shown as the frame buffer that scene draws into. */
#pragma once

#include <memory>
#include <string>

#include "cUI_Base.h"

class cBPC_Reader;
class cZE_FrameBuffer_GL;

class cUI_SceneControl : public cUI_Base {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::PCSceneControl;
    enum : uint32_t { CF_SHOW = 1u << 0 };  // show the hosted scene's buffer, blended as premultiplied

    cUI_SceneControl();
    ~cUI_SceneControl() override;
    // The hosted scene's buffer as one quad; nothing without scene, buffer or the show flag.
    int32_t Draw() override;
    GLenum GetBlendSrc() override { return (control_flags & CF_SHOW) != 0 ? GL_ONE : GL_SRC_ALPHA; }
    GLenum GetBlendDst() override { return GL_ONE_MINUS_SRC_ALPHA; }
    // Its quad is submitted afresh at each draw, so its batch draws it among the dynamic ones.
    int32_t IsDynamic() override { return 1; }
    cUI_Base* Clone() const override;
    void CopyFrom(const cUI_Base& source) override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    // Its own blocks' activation, then the hosted scene started as if just opened.
    int32_t Activate() override;
    cUI_Base* GetHostedRoot() override;

    // The hosted scene, its name and the frame buffer it draws into; the element owns all three from now on.
    void Attach(std::unique_ptr<cUI_Scene> hosted, const std::string& name, std::unique_ptr<cZE_FrameBuffer_GL> buffer);
    cUI_Scene* GetHostedScene() const { return hosted_scene.get(); }
    const std::string& GetSceneName() const { return scene_name; }
    cZE_FrameBuffer_GL* GetFrameBuffer() const { return frame_buffer.get(); }
    uint32_t GetControlFlags() const { return control_flags; }
    void SetControlFlags(uint32_t f) { control_flags = f; }

    static cUI_Base* Create() { return new cUI_SceneControl(); }
    // The node header, the event blocks, one quad.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    void ResetControl();
    // Frees what Attach handed over.
    void ReleaseHosted();

    uint32_t control_flags = CF_SHOW;
    std::unique_ptr<cUI_Scene> hosted_scene;
    std::string scene_name;
    std::unique_ptr<cZE_FrameBuffer_GL> frame_buffer;
};
