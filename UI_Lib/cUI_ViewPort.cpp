/** @file cUI_ViewPort.cpp The viewport element: its scene instance, state nodes, animation and rendering. */
#include "cUI_ViewPort.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BPC_Bytes.h"
#include "RM_SceneLoaders.h"
#include "UI_KindHelpers.h"
#include "cNDS_Prime.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cZE_Animation.h"
#include "cZE_Camera.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_Interface.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Shows a 3D scene inside a UI element. Loading, setting a picture and copying each make a scene
// instance of the viewport's own; the scene has to be in place before an animation can be bound to
// its nodes. Render prepares the frame buffer, applies the state nodes and draws the scene into
// the buffer or straight to the screen, while Draw only puts the buffer's texture on a quad. The
// scene and the buffer are owned, the animation is borrowed from its resource, and the state nodes
// point into the scene and are cleared with it.
cZE_Camera* ActiveCamera(cZE_Scene& scene) {
    cZE_InstanceCamera* instance = scene.GetActiveCamera();
    return instance != nullptr ? instance->GetCamera() : nullptr;
}

// Null both without a default instance and when the instance has no camera, so callers test the
// result before setting it up.
cZE_Camera* DefaultCamera(const cZE_Scene& scene) {
    cZE_InstanceCamera* instance = scene.GetDefaultCamera();
    return instance != nullptr ? instance->GetCamera() : nullptr;
}

void NameScene(cZE_Scene& scene, cID element) {
    char name[32];
    // The value prints as signed, so an ID with its top bit set shows a minus sign. Eight
    // characters of text and at most eleven for the number fit well within 32.
    std::snprintf(name, sizeof name, "ZEScene %d", static_cast<int32_t>(element.GetValue()));
    scene.SetName(name);
}

// Null when no resource system is current, the ID is incomplete, nothing is found or the kind
// differs. The kind test matters because callers cast the loaded object to the matching type.
const cRM_Resource* FindOfKind(cID id, int32_t kind) {
    const cRM_System* rm = cRM_System::GetCurrent();
    const cRM_Resource* r = rm != nullptr && UI_IsComplete(id) ? rm->FindResource(id) : nullptr;
    return r != nullptr && r->GetKind() == kind ? r : nullptr;
}

// Every node back to its bind pose, as a scene without an animation shows it.
void RestoreBindPose(cZE_Scene& scene) {
    std::vector<cID> ids;
    scene.GetNodeIDs(ids);
    for (cID id : ids) {
        if (cZE_Node* node = scene.GetNode(id)) {
            node->GetLocalMatrix() = node->GetBindMatrix();
            // The matrix was written directly through a reference, so the node has to be told that
            // it changed.
            node->MarkDirty();
        }
    }
}
}  // namespace

cUI_ViewPort::cUI_ViewPort() { ResetViewport(); }

cUI_ViewPort::~cUI_ViewPort() {
    // The layers may still name the frame buffer's texture.
    if (frame_buffer != nullptr && texture == frame_buffer->GetTexture()) texture = nullptr;
}

void cUI_ViewPort::ResetViewport() {
    // Compared while the buffer still exists; after the reset the pointer could no longer be
    // recognised as its texture.
    if (frame_buffer != nullptr && texture == frame_buffer->GetTexture()) texture = nullptr;
    frame_buffer.reset();
    animation = nullptr;
    scene3d.reset();
    // These pointers lead into the scene just deleted, so they may not outlive it.
    state_nodes.clear();
    view_flags = VF_RESET;
    animation_id = cID();
    spare_value = 1.0f;
    line_width = 1.0f;
    field_of_view = 45.0f;
    camera_id = cID();
    // With -1 Render leaves the visibility of the state nodes alone.
    state_index = -1;
    render_stamp = 0;
    aspect_override = -1.0f;
    width = 200;
    height = 200;
}

void cUI_ViewPort::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    // Comes after the base release, so the viewport's starting values, such as its size of 200 by
    // 200, have the last word.
    ResetViewport();
}

// The caller owns the result. Null when the ID names no scene resource or the resource is not
// loaded.
cZE_Scene* cUI_ViewPort::NewSceneInstance(cID scene_id) {
    cRM_Resource* r = const_cast<cRM_Resource*>(FindOfKind(scene_id, RESOURCE_ZSCENE));
    if (r == nullptr || r->GetLoaded() == nullptr) return nullptr;
    void* made = r->GetLoadedObject();
    // A getter that hands out the loaded scene itself gives no instance: the viewport would delete the resource's scene.
    if (made == r->GetLoaded()) made = ZScene_CreateInstance(r);
    return static_cast<cZE_Scene*>(made);
}

int32_t cUI_ViewPort::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* v = static_cast<cUI_ViewPort*>(element);
    v->LoadBase(node, scene);
    // The fields read lie at offsets 4 to 24 of the record: three floats, the camera ID, the state
    // index and the option word.
    const uint8_t* record = node + NODE_HEADER_SIZE;
    v->spare_value = UI_NodeF32(file, "viewport spare value", record + 4);
    v->line_width = UI_NodeF32(file, "viewport line width", record + 8);
    v->field_of_view = UI_NodeF32(file, "viewport field of view", record + 12);
    v->camera_id = cID::FromValue(BPC_GetU32(record + 16));
    v->state_index = BPC_GetI32(record + 20);
    const uint32_t options = BPC_GetU32(record + 24);
    // Cleared first, so that an option missing from the node is off whatever the flags held
    // before.
    v->view_flags &= ~(VF_OWN_BUFFER | VF_CLEAR_TRANSPARENT | VF_INTERFACE_OVERRIDE);
    if ((options & 1u) != 0) v->view_flags |= VF_OWN_BUFFER;
    if ((options & 2u) != 0) v->view_flags |= VF_CLEAR_TRANSPARENT;
    if ((options & 4u) != 0) v->view_flags |= VF_INTERFACE_OVERRIDE;
    // The node brings no animation; one arrives later with a picture or a copy.
    v->animation_id = cID();
    // The element's ID is set by the factory after the load; the scene's name needs it now.
    v->id = cID::FromValue(BPC_GetU32(node + 52));
    // A scene resource that is missing leaves the viewport empty, without an error.
    v->SetScene(NewSceneInstance(v->resource_id));
    const int32_t read = UI_ReadEventBlocks(v, node, file);
    v->AllocQuads(1);
    return read;
}

// Takes ownership of the scene. Null drops the current one, and passing the scene already held
// changes nothing.
void cUI_ViewPort::SetScene(cZE_Scene* scene) {
    if (scene != scene3d.get()) {
        // The bindings are cleared while the nodes still exist, since the reset below deletes the
        // scene.
        if (scene3d != nullptr && scene3d->GetRoot() != nullptr) cZE_Node::ClearBindingRecursive(scene3d->GetRoot());
        // A null animation makes OnSetBitmap bind again even when the new scene comes with the
        // same animation ID as before.
        animation = nullptr;
        scene3d.reset();
        state_nodes.clear();
    }
    if (scene == nullptr || scene == scene3d.get()) return;
    scene3d.reset(scene);
    render_stamp = 0;
    if (cZE_Camera* camera = DefaultCamera(*scene)) {
        camera->SetColour(255, 0, 0, 0);
        camera->SetCameraFlag(cZE_Camera::FLAG_ORTHOGRAPHIC, false);
    }
    scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, false);
    NameScene(*scene, id);
    scene->SetFlag(SCENE_IN_VIEWPORT, true);
    CollectStateNodes();
}

void cUI_ViewPort::CollectStateNodes() {
    state_nodes.clear();
    std::vector<cID> ids;
    scene3d->GetNodeIDs(ids);
    // At most the first 2000 nodes are searched by name; later ones never become state nodes.
    if (ids.size() > 2000) ids.resize(2000);
    char names[STATE_NODE_NAMES][16];
    for (int32_t i = 0; i < STATE_NODE_NAMES; ++i) std::snprintf(names[i], sizeof names[i], "State_%d", i);
    // The list follows the order of the scene's nodes, not the numbers in their names, and
    // state_index counts along it. If State_1 comes before State_0, index 0 means State_1.
    for (cID node_id : ids) {
        cZE_Node* node = scene3d->GetNode(node_id);
        const char* name = node != nullptr ? node->GetName().c_str() : nullptr;
        if (name == nullptr) continue;
        // A node whose name holds two of the texts is listed twice.
        for (const char* text : names)
            if (std::strstr(name, text) != nullptr) state_nodes.push_back(node);
    }
}

void cUI_ViewPort::SetAnimation(cZE_Animation* new_animation, cID new_id) {
    // Nothing is remembered without a scene, so SetScene has to run first.
    if (scene3d == nullptr) return;
    if (new_animation != animation) {
        // The old animation's bindings go before the new one binds, so the nodes do not keep ties
        // to both.
        if (scene3d->GetRoot() != nullptr) cZE_Node::ClearBindingRecursive(scene3d->GetRoot());
        if (new_animation != nullptr) new_animation->BindNodes(scene3d->GetRoot());
    }
    animation = new_animation;
    animation_id = new_id;
    scene3d->SetAnimation(new_animation);
    // Time starts at 0 again even when the same animation is set a second time.
    scene3d->SetAnimationTime(0.0);
    scene3d->SetLastClock(0.0);
    if (new_animation == nullptr) {
        // With no animation left to move the nodes, they would otherwise stay in the pose of the
        // last frame.
        RestoreBindPose(*scene3d);
        scene3d->SetFlag(SCENE_ANIMATED, false);
    }
}

void cUI_ViewPort::DropAnimation() { SetAnimation(nullptr, cID()); }

cZE_Scene* cUI_ViewPort::EnsureScene() {
    if (scene3d != nullptr) return scene3d.get();
    // An empty scene is made only for this one binding, and only with VF_EMPTY_SCENE, which
    // CopyFrom sets on each copy. Other viewports without a scene get null.
    if (binding.GetContext() != EMPTY_SCENE_CONTEXT || binding.GetField() != EMPTY_SCENE_FIELD ||
        (view_flags & VF_EMPTY_SCENE) == 0)
        return nullptr;
    auto scene = std::make_unique<cZE_Scene>();
    scene->CreateDefaultCamera();
    if (cZE_Camera* camera = DefaultCamera(*scene)) {
        camera->SetColour(255, 0, 0, 0);
        camera->SetCameraFlag(cZE_Camera::FLAG_ORTHOGRAPHIC, false);
    }
    if (cZE_Camera* camera = ActiveCamera(*scene)) camera->SetCameraFlag(cZE_Camera::FLAG_ORBIT, false);
    scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, false);
    NameScene(*scene, id);
    // Stored directly and not through SetScene: no scene is held at this point, so there is
    // nothing to unbind or free.
    scene3d = std::move(scene);
    return scene3d.get();
}

// The picture's words carry the IDs of a scene, an animation and override textures, handled in
// that order because the later ones need the scene. The answer is 0 when no scene is there in the
// end.
int32_t cUI_ViewPort::OnSetBitmap(const cUI_Picture& picture) {
    const cID scene_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    // The same complete ID keeps the present instance with its nodes and time; an incomplete one
    // always drops the scene.
    if (scene_id != resource_id || !UI_IsComplete(scene_id)) {
        SetScene(static_cast<cZE_Scene*>(nullptr));
        Invalidate();
        if (UI_IsComplete(scene_id)) {
            SetScene(NewSceneInstance(scene_id));
            // Recorded even when no instance could be made, so a repeated call with this ID does
            // not try again.
            resource_id = scene_id;
        } else {
            resource_id = cID();
        }
    }
    const cID new_animation_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_ANIMATION]));
    if (UI_IsComplete(new_animation_id)) {
        // An animation already running under this ID goes on and is not set back to time 0.
        if (animation == nullptr || new_animation_id != animation_id) {
            const cRM_Resource* r = FindOfKind(new_animation_id, RESOURCE_ZANIMATION);
            auto* found = r != nullptr ? static_cast<cZE_Animation*>(r->GetLoaded()) : nullptr;
            if (found != nullptr) {
                SetAnimation(found, new_animation_id);
            } else {
                // An animation that is not found or not loaded leaves the scene in its bind pose.
                DropAnimation();
            }
        }
    } else if (scene3d != nullptr) {
        DropAnimation();
    }
    if (scene3d == nullptr) {
        const bool empty_field = binding.GetContext() == EMPTY_SCENE_CONTEXT && binding.GetField() == EMPTY_SCENE_FIELD;
        // The field for the empty scene keeps its quad, because PrepareRender may still make that
        // scene. Any other viewport has nothing left to show.
        if (!empty_field && GetQuadSlotCount() > 0) ReleaseVertexBuffer();
        return 0;
    }
    cZE_ZMatSort& list = scene3d->GetRenderList();
    for (int32_t i = 0; i < cZE_ZMatSort::TEXTURE_OVERRIDES; ++i) {
        const cID texture_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_TEXTURES + i]));
        // An incomplete ID leaves the former override in place; a complete ID whose texture is not
        // found replaces it with null.
        if (!UI_IsComplete(texture_id)) continue;
        cZE_Texture* found = nullptr;
        UI_FindTexture(texture_id, -1, &found, nullptr);
        if (found != list.GetTextureOverride(i)) {
            list.SetTextureOverride(i, found);
            Invalidate();
        }
    }
    return 1;
}

bool cUI_ViewPort::HasSceneAndCamera() { return scene3d != nullptr && scene3d->GetActiveCamera() != nullptr; }

bool cUI_ViewPort::HasReadyFrameBuffer() {
    return (view_flags & VF_OWN_BUFFER) != 0 && frame_buffer != nullptr && frame_buffer->IsCreated();
}

int32_t cUI_ViewPort::IsEnabled() { return scene3d != nullptr && !IsTransparent() ? 1 : 0; }

void cUI_ViewPort::ReleaseFrameBuffer() {
    if (frame_buffer == nullptr && texture == nullptr) return;
    cZE_ZPlane_Texture* batch = GetBatch();
    // The batch and the scene let go of the buffer before it is deleted, or they would hold
    // pointers to freed objects.
    if (batch != nullptr && frame_buffer != nullptr && batch->GetTexture() == frame_buffer->GetTexture()) batch->SetTexture(nullptr);
    if (scene3d != nullptr && frame_buffer != nullptr && scene3d->GetRenderTarget() == frame_buffer.get()) scene3d->SetRenderTarget(nullptr);
    frame_buffer.reset();
    texture = nullptr;
    flags |= FLAG_VERTICES_DIRTY;
    change_flags |= CH_SIZE;
}

void cUI_ViewPort::Unbind() {
    // The animation is dropped only if the scene's clock has stopped and the keep flag is off.
    if ((view_flags & VF_KEEP_ANIMATION) == 0 && scene3d != nullptr &&
        (scene3d->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED) != 0 && animation != nullptr)
        DropAnimation();
    // The flag spares the animation for one call; the next unbinding may drop it.
    view_flags &= ~VF_KEEP_ANIMATION;
}

int32_t cUI_ViewPort::Draw() {
    // Only the quad is drawn here. The picture in the buffer comes from Render, so an unchanged
    // element can return early while its scene moves on.
    if ((change_flags & (CH_COLOUR | CH_REDRAW | CH_MATRIX)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    if (frame_buffer == nullptr || frame_buffer->GetTexture() == nullptr) {
        // Nothing to show: no quad of an earlier buffer stays in the batch.
        ReleaseVertexBuffer();
        SetPixelTransform(0, 0);
        change_flags &= ~(CH_COLOUR | CH_REDRAW | CH_MATRIX);
        flags &= ~FLAG_VERTICES_DIRTY;
        return 1;
    }
    DrawBufferQuad(frame_buffer->GetTexture(), GetWidth(), GetHeight(), true);
    change_flags &= ~CH_MATRIX;
    return 1;
}

void cUI_ViewPort::PrepareRender() {
    if (IsTransparent()) return;
    // Here a viewport bound to the empty-scene field gets its scene, before the buffer is
    // considered.
    cZE_Scene* shown = EnsureScene();
    if ((view_flags & VF_OWN_BUFFER) != 0 && shown != nullptr) {
        // A buffer of another size is made again.
        const auto w = static_cast<int32_t>(std::trunc(GetWidth()));
        const auto h = static_cast<int32_t>(std::trunc(GetHeight()));
        if (frame_buffer != nullptr && (frame_buffer->GetWidth() != w || frame_buffer->GetHeight() != h)) ReleaseFrameBuffer();
        // A menu may size a viewport to nothing: a buffer without pixels would be refused as incomplete.
        if (frame_buffer == nullptr && w >= 1 && h >= 1) {
            frame_buffer.reset(UI_GetSceneLink().NewFrameBuffer(std::trunc(GetWidth()), std::trunc(GetHeight()), 4.0f));
            if (frame_buffer != nullptr) {
                // A keyed batch takes the texture when the quad is submitted; a shared batch keeps its own.
                texture = frame_buffer->GetTexture();
                flags |= FLAG_VERTICES_DIRTY;
            }
        }
        change_flags &= ~CH_SIZE;
    }
}

void cUI_ViewPort::Render() {
    if (IsTransparent()) return;
    PrepareRender();
    cZE_Scene* shown = scene3d.get();
    ZEGL& gl = ZE_GL();
    // Matched by the pop below under the same test; nothing between them returns early or drops
    // the buffer.
    if (frame_buffer != nullptr) gl.PushRenderTarget(frame_buffer.get());
    if (state_index != -1) {
        // All are shown first, so that the node hidden by an earlier index comes back. Going from
        // index 0 to 2 shows the first node again and hides the third.
        for (cZE_Node* node : state_nodes) node->SetFlag(cZE_Node::FLAG_VISIBLE, true);
        // An index outside the list hides none.
        if (state_index >= 0 && static_cast<size_t>(state_index) < state_nodes.size())
            state_nodes[static_cast<size_t>(state_index)]->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    }
    // Without the buffer it asked for, the scene would cover the screen.
    if (shown != nullptr && ((view_flags & VF_OWN_BUFFER) == 0 || frame_buffer != nullptr)) RenderScene();
    if (frame_buffer != nullptr) {
        gl.PopRenderTarget();
        // The viewport's scene was drawn with its own camera, so the camera of the surrounding UI
        // scene and then the 2D state are set up again for what is drawn next.
        if (cZE_Scene* own = scene != nullptr ? scene->Get3DScene() : nullptr) {
            cZE_InstanceCamera* instance = own->GetActiveCamera();
            if (instance != nullptr && instance->GetCamera() != nullptr)
                instance->GetCamera()->SetUp(true, instance->GetNode(), nullptr, false, own);
        }
        UI_GetSceneLink().Begin2D(0);
    }
}

void cUI_ViewPort::RenderScene() {
    cZE_Scene& shown = *scene3d;
    // Chosen before the active camera is asked for, so that the settings below reach the camera
    // that draws.
    if (UI_IsComplete(camera_id)) shown.SetActiveCamera(camera_id);
    cZE_Camera* camera = ActiveCamera(shown);
    if (camera != nullptr) {
        // Set at each render, so the flag wins over the colour SetScene gave the default camera.
        if ((view_flags & VF_CLEAR_TRANSPARENT) != 0) {
            camera->SetColour(0, 0, 0, 0);
        } else {
            camera->SetColour(255, 0, 0, 0);
        }
    }
    ZEGL& gl = ZE_GL();
    float saved_viewport[4];
    // A copy is needed, because drawing the scene changes the viewport; the values go back at the
    // end.
    std::memcpy(saved_viewport, gl.GetViewport(), sizeof saved_viewport);
    if ((view_flags & VF_OWN_BUFFER) == 0 && camera != nullptr) {
        // The element's rectangle on the screen: its quad is drawn centred on its position.
        camera->SetViewportRect(GetLeft(), GetTop(), GetRight(), GetBottom());
        camera->SetCameraFlag(cZE_Camera::FLAG_VIEWPORT_PIXELS, true);
    }
    // Given anew each time, since the buffer may have been remade for another size. It is null
    // when the scene draws straight to the screen.
    shown.SetRenderTarget(frame_buffer.get());
    cZE_Interface* face = cZE_Interface::GetCurrent();
    // The interface is shared with other drawing, so its override is remembered here and put back
    // after the draw.
    const bool saved_override = face != nullptr && face->IsOverrideOn();
    if (face != nullptr) face->SetOverride((view_flags & VF_INTERFACE_OVERRIDE) != 0);
    gl.SetLineWidth(line_width);
    if (camera != nullptr) {
        camera->SetFieldOfView(field_of_view);
        camera->SetCameraFlag(cZE_Camera::FLAG_ASPECT_DIVIDE, (view_flags & VF_CAMERA_ASPECT_DIVIDE) != 0);
        camera->SetAspectOverride(aspect_override);
    }
    shown.Draw(1);
    // The width goes back to 1, not to a saved value.
    gl.SetLineWidth(1.0f);
    if (face != nullptr) face->SetOverride(saved_override);
    gl.SetViewport(static_cast<int32_t>(saved_viewport[0]), static_cast<int32_t>(saved_viewport[1]),
                   static_cast<int32_t>(saved_viewport[2]), static_cast<int32_t>(saved_viewport[3]));
    // The render stamp is taken only when NeedsRender answers no after the draw.
    if (!NeedsRender() && scene != nullptr) render_stamp = scene->NextRenderStamp();
}

cUI_Base* cUI_ViewPort::Clone() const {
    auto* copy = new cUI_ViewPort();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_ViewPort::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUI_Base::CopyFrom(source);
    const auto* other = dynamic_cast<const cUI_ViewPort*>(&source);
    if (other == nullptr) return;
    // The buffer is the source's own, so neither is its texture.
    if (other->frame_buffer != nullptr && texture == other->frame_buffer->GetTexture()) texture = nullptr;
    constexpr uint32_t copied = VF_OWN_BUFFER | VF_CLEAR_TRANSPARENT | VF_INTERFACE_OVERRIDE | VF_CAMERA_ASPECT_DIVIDE;
    // Only the four listed options come from the source and the viewport's other flags stay.
    // VF_EMPTY_SCENE is switched on whatever the source has, which lets EnsureScene serve the
    // copy.
    view_flags = (view_flags & ~copied) | (other->view_flags & copied) | VF_EMPTY_SCENE;
    change_flags |= CH_SIZE;
    spare_value = other->spare_value;
    line_width = other->line_width;
    field_of_view = other->field_of_view;
    camera_id = other->camera_id;
    state_index = other->state_index;
    aspect_override = other->aspect_override;
    // The old scene goes even when the source has no scene resource to replace it.
    SetScene(static_cast<cZE_Scene*>(nullptr));
    if (UI_IsComplete(other->resource_id)) {
        // The copy gets a fresh instance and not the source's scene, because each viewport deletes
        // the one it holds.
        SetScene(NewSceneInstance(other->resource_id));
        // The animation object itself is shared, but the copy starts it at time 0. If no instance
        // could be made, this call does nothing.
        if (other->animation != nullptr) SetAnimation(other->animation, other->animation_id);
    }
}
