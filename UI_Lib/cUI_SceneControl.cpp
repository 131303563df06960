/** @file cUI_SceneControl.cpp The scene-control element. */
#include "cUI_SceneControl.h"


#include "cUI_ElementKinds.h"
#include "cUI_EventSystem.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_ZPlane_System.h"

cUI_SceneControl::cUI_SceneControl() { ResetControl(); }

cUI_SceneControl::~cUI_SceneControl() = default;

void cUI_SceneControl::ResetControl() {
    width = 500;
    height = 500;
    ReleaseHosted();
    control_flags |= CF_SHOW;
}

void cUI_SceneControl::ReleaseHosted() {
    if (frame_buffer != nullptr && texture == frame_buffer->GetTexture()) texture = nullptr;
    frame_buffer.reset();
    hosted_scene.reset();
    scene_name.clear();
}

void cUI_SceneControl::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    ResetControl();
}

cUI_Base* cUI_SceneControl::Clone() const {
    auto* copy = new cUI_SceneControl();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_SceneControl::CopyFrom(const cUI_Base& source) {
    cUI_Base::CopyFrom(source);
    if (const auto* other = dynamic_cast<const cUI_SceneControl*>(&source)) {
        control_flags = (control_flags & ~CF_SHOW) | (other->control_flags & CF_SHOW);
        // The buffer is not copied, so neither is the texture that names it.
        if (other->frame_buffer != nullptr && texture == other->frame_buffer->GetTexture()) texture = nullptr;
    }
}

void cUI_SceneControl::Attach(std::unique_ptr<cUI_Scene> hosted, const std::string& name,
                              std::unique_ptr<cZE_FrameBuffer_GL> buffer) {
    // Size and show flag are the element's own (loaded or set), not the hosted scene's.
    ReleaseHosted();
    hosted_scene = std::move(hosted);
    scene_name = name;
    frame_buffer = std::move(buffer);
    // Its texture from now on, so the layers find it the batch of its picture.
    if (frame_buffer != nullptr) texture = frame_buffer->GetTexture();
    change_flags |= CH_REDRAW;
}

int32_t cUI_SceneControl::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* c = static_cast<cUI_SceneControl*>(element);
    c->LoadBase(node, scene);
    const int32_t read = UI_ReadEventBlocks(c, node, file);
    c->AllocQuads(1);
    return read;
}

cUI_Base* cUI_SceneControl::GetHostedRoot() {
    if (hosted_scene == nullptr || hosted_scene->GetElements().empty()) return nullptr;
    return hosted_scene->GetElements().front();
}

int32_t cUI_SceneControl::Activate() {
    cUI_Base::Activate();
    if (hosted_scene == nullptr) return 1;
    cUI_Scene& hosted = *hosted_scene;
    cUI_Scene::BindHandlersRecursive(hosted.GetElements());
    const int32_t create = cUI_Message::MESSAGE_ON_CREATE;
    // A copy: an activation may change the scene's top level.
    const std::vector<cUI_Base*> top = hosted.GetElements();
    for (cUI_Base* e : top) {
        e->Activate();
        if (e->GetEventSystem() != nullptr && e->FindEventBlock(create) != nullptr) e->GetEventSystem()->RestartBlock(create);
        cUI_Scene::BroadcastEvent(e->GetChildren(), create, false, false);
    }
    hosted.GetMessages().PostMessage(create, cID(UILIB_TYPEID::User, 1), cID(UILIB_TYPEID::Global, 1), cID(), 0, 0, 0, -1);
    hosted.GetFocusSystem().ResetGroups(hosted.GetElements());
    return 1;
}

int32_t cUI_SceneControl::Draw() {
    if (hosted_scene == nullptr || (control_flags & CF_SHOW) == 0 || frame_buffer == nullptr ||
        frame_buffer->GetTexture() == nullptr) {
        // Its batch draws its last vertices each frame: drop them, and submit afresh once it can show again.
        ReleaseVertexBuffer();
        change_flags |= CH_REDRAW;
        return 1;
    }
    if ((flags & FLAG_VERTICES_DIRTY) != 0 || (change_flags & CH_MATRIX) != 0) hosted_scene->GetLayerSystem().MarkAllDirty();
    if ((change_flags & (CH_COLOUR | CH_REDRAW | CH_MATRIX)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    return DrawBufferQuad(frame_buffer->GetTexture(), static_cast<float>(frame_buffer->GetWidth()),
                          static_cast<float>(frame_buffer->GetHeight()), (change_flags & CH_MATRIX) != 0);
}
