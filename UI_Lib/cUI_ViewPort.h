/** @file cUI_ViewPort.h An element showing an instance of a 3D scene, rendered into its own frame buffer or onto the screen. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cNDS_Prime.h"
#include "cUI_Base.h"
#include "cUI_SceneLink.h"

class cBPC_Reader;
class cZE_Animation;
class cZE_FrameBuffer_GL;
class cZE_Node;
class cZE_Scene;

// An ID that names an item: both halves set. Scene and animation words of a picture are read so.
inline bool UI_IsComplete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

class cUI_ViewPort : public cUI_Base, public cUI_ViewportRole {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::PCViewPort;
    static constexpr size_t RECORD_SIZE = 28;
    // Bound to this field, the viewport makes an empty scene of its own.
    static constexpr uint32_t EMPTY_SCENE_CONTEXT = 0;
    static constexpr uint32_t EMPTY_SCENE_FIELD = 69;
    static constexpr int32_t STATE_NODE_NAMES = 5;  // "State_0" to "State_4"
    enum : uint32_t {
        VF_EMPTY_SCENE = 1u << 0,
        VF_OWN_BUFFER = 1u << 1,
        VF_CLEAR_TRANSPARENT = 1u << 2,
        VF_INTERFACE_OVERRIDE = 1u << 3,
        VF_KEEP_ANIMATION = 1u << 4,
        VF_CAMERA_ASPECT_DIVIDE = 1u << 5,
        VF_RESET = VF_EMPTY_SCENE | VF_OWN_BUFFER | VF_CLEAR_TRANSPARENT | VF_CAMERA_ASPECT_DIVIDE,
    };
    // Scene flags the viewport owns.
    enum : uint32_t { SCENE_IN_VIEWPORT = 1u << 5, SCENE_ANIMATED = 1u << 6 };
    // The picture words a primer hands over (the layout of cUI_Picture): scene, animation, the five textures.
    enum : int32_t {
        PICTURE_SCENE = cUI_Picture::SCENE,
        PICTURE_ANIMATION = cUI_Picture::ANIMATION,
        PICTURE_TEXTURES = cUI_Picture::TEXTURES
    };

    cUI_ViewPort();
    ~cUI_ViewPort() override;

    // --- element slots ---
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void Unbind() override;
    int32_t IsEnabled() override;
    cUI_Base* Clone() const override;
    void CopyFrom(const cUI_Base& source) override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t OnSetBitmap(const cUI_Picture& picture) override;
    int32_t AcceptsBitmap() override { return 1; }
    int32_t IsViewport() override { return 1; }
    // Left and right are always taken; up and down only as the key goes up.
    int32_t OnLeft(int32_t, float) override { return 1; }
    int32_t OnRight(int32_t, float) override { return 1; }
    int32_t OnUp(int32_t state, float) override { return state == 0 ? 1 : 0; }
    int32_t OnDown(int32_t state, float) override { return state == 0 ? 1 : 0; }
    // Viewports keep their size in the layout.
    void SetAspect(int32_t, int32_t) override {}

    // --- the scene's viewport pass ---
    // A viewport renders every frame; the 3D widgets answer 0 while idle, and then render in turn.
    bool NeedsRender() override { return true; }
    int32_t GetRenderCounter() override { return static_cast<int32_t>(render_stamp); }
    bool HasSceneAndCamera() override;
    bool HasActiveScene() override { return scene3d != nullptr; }
    // A viewport drawing onto the screen keeps no image between frames, so it has none ready.
    bool HasReadyFrameBuffer() override;
    void Render() override;
    void ReleaseRenderTarget() override { ReleaseFrameBuffer(); }

    void ReleaseFrameBuffer();
    // The scene, or the empty scene made for the empty-scene field; null otherwise.
    virtual cZE_Scene* EnsureScene();
    // Takes the scene (owned from now on); the old one is deleted.
    using cUI_Base::SetScene;
    void SetScene(cZE_Scene* scene);
    void SetAnimation(cZE_Animation* animation, cID animation_id);

    static cUI_Base* Create() { return new cUI_ViewPort(); }
    // The node header, the 28-byte record, the scene instance, the event blocks, one quad.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

    uint32_t GetViewFlags() const { return view_flags; }
    void SetViewFlags(uint32_t value) { view_flags = value; }
    cZE_FrameBuffer_GL* GetFrameBuffer() const { return frame_buffer.get(); }
    cZE_Scene* Get3DScene() const { return scene3d.get(); }
    cZE_Animation* GetAnimation() const { return animation; }
    cID GetAnimationID() const { return animation_id; }
    float GetSpareValue() const { return spare_value; }
    float GetLineWidth() const { return line_width; }
    float GetFieldOfView() const { return field_of_view; }
    void SetFieldOfView(float degrees) { field_of_view = degrees; }
    cID GetCameraID() const { return camera_id; }
    void SetCameraID(cID value) { camera_id = value; }
    const std::vector<cZE_Node*>& GetStateNodes() const { return state_nodes; }
    int32_t GetStateIndex() const { return state_index; }
    void SetStateIndex(int32_t value) { state_index = value; }
    uint32_t GetRenderStamp() const { return render_stamp; }
    float GetAspectOverride() const { return aspect_override; }
    void SetAspectOverride(float value) { aspect_override = value; }

protected:
    // The render's set-up without the drawing: the scene (and a widget's nodes) and a frame buffer of the current size.
    void PrepareRender();
    // A new instance of the scene resource, or null when there is none loaded.
    static cZE_Scene* NewSceneInstance(cID scene_id);

private:
    void ResetViewport();
    void CollectStateNodes();
    void DropAnimation();
    // Renders the scene with the camera overrides; the GL viewport, line width and interface flag put back.
    void RenderScene();

    uint32_t view_flags = VF_RESET;
    std::unique_ptr<cZE_FrameBuffer_GL> frame_buffer;
    std::unique_ptr<cZE_Scene> scene3d;
    cZE_Animation* animation = nullptr;
    cID animation_id;
    float spare_value = 1.0f;
    float line_width = 1.0f;
    float field_of_view = 45.0f;
    cID camera_id;
    std::vector<cZE_Node*> state_nodes;
    int32_t state_index = -1;
    uint32_t render_stamp = 0;
    float aspect_override = -1.0f;
};
