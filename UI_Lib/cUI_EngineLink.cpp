/** @file cUI_EngineLink.cpp A scene's drawing through the engine root, its shader manager, 3D scene and 2D layers. */
#include "cUI_EngineLink.h"

#include "cIPES_System.h"
#include "UI_TypeIDs.h"
#include "cUIP_DragIcon.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Menu.h"
#include "cUI_Scene.h"
#include "cZE_Camera.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_Instance.h"
#include "cZE_Scene.h"
#include "cZE_System.h"

namespace {
// Gives the engine root only when it exists and has started, so the drawing calls below need a
// single null test and do nothing otherwise.
cZE_System* StartedEngine() {
    cZE_System* engine = cZE_System::GetCurrent();
    return engine != nullptr && engine->IsStarted() ? engine : nullptr;
}
}  // namespace

cUI_EngineLink& cUI_EngineLink::Get() {
    static cUI_EngineLink link;
    return link;
}

// Stricter than StartedEngine, as the graphics interface must be initialised as well.
bool cUI_EngineLink::EngineActive() const {
    cZE_System* engine = StartedEngine();
    return engine != nullptr && engine->GetInterface().IsInitialised();
}

// Looks only at the scene, so it can answer true while the engine is not started.
bool cUI_EngineLink::SceneHasCamera(const cUI_Scene& scene) const {
    cZE_Scene* scene3d = scene.Get3DScene();
    return scene3d != nullptr && scene3d->GetActiveCamera() != nullptr;
}

void cUI_EngineLink::Begin2D(int32_t widget_scene) {
    if (cZE_System* engine = StartedEngine()) engine->GetShaderManager().Begin2D(widget_scene != 0);
}

// A scene without a 3D part is passed over here, so callers need not test for one.
void cUI_EngineLink::Draw3D(cUI_Scene& scene, int32_t camera_flag) {
    if (StartedEngine() != nullptr && scene.Get3DScene() != nullptr) scene.Get3DScene()->Draw(camera_flag);
}

void cUI_EngineLink::DrawLayers(cUI_Scene& scene) {
    if (StartedEngine() != nullptr) scene.GetLayerSystem().Draw();
}

// Static layers are rebuilt before the shared drag icon is assigned, so the icon is placed into
// the layers as rebuilt. Neither step depends on the engine being started.
void cUI_EngineLink::PrepareLayers(cUI_Scene& scene) {
    scene.GetLayerSystem().RebuildStatic();
    scene.GetLayerSystem().AssignBatch(&UI_DragIcon());
}

void cUI_EngineLink::AssignToLayer(cUI_Scene& scene, cUI_Base& element) { scene.GetLayerSystem().AssignBatch(&element); }

cZE_FrameBuffer_GL* cUI_EngineLink::NewFrameBuffer(float width, float height, float samples) {
    // Called only for its effect of having the engine root in place before the buffer is made; the
    // result is not needed.
    cZE_System::Get();
    return cZE_FrameBuffer_GL::New(width, height, samples);
}

void cUI_EngineLink::PlaySound(cID sound) {
    cIPES_System& sounds = cIPES_System::Get();
    if (sounds.IsEnabled()) sounds.PlaySound(sound, false, 1.0f, 1.0f);
}

// Unlike PlaySound, this hands back what the sound system returns so that the sound can be stopped
// later; -1 means sounds are disabled and nothing was started.
int32_t cUI_EngineLink::StartSound(cID sound) {
    cIPES_System& sounds = cIPES_System::Get();
    return sounds.IsEnabled() ? sounds.PlaySound(sound, false, 1.0f, 1.0f) : -1;
}

void cUI_EngineLink::StopSound(int32_t handle) { cIPES_System::Get().StopSound(handle); }

// Scissoring stays on for later drawing until ScissorOff is called, so the two calls belong
// together.
void cUI_EngineLink::SetScissor(float x0, float y0, float x1, float y1) {
    if (cZE_System* engine = StartedEngine()) {
        engine->GetInterface().SetScissorActive(true);
        engine->GetInterface().SetScissorRect(x0, y0, x1, y1);
    }
}

void cUI_EngineLink::ScissorOff() {
    if (cZE_System* engine = StartedEngine()) engine->GetInterface().DisableScissor();
}

namespace {
// Messages that no element sends come from the user.
const cID kUserSource(UILIB_TYPEID::User, 1);
// Used as the target of messages meant for the whole scene, not for one element.
const cID kEveryElement(UILIB_TYPEID::Global, 0);
}  // namespace

void cUI_EngineLink::DeliverMessages(cUI_Scene& scene) { scene.GetMessages().Update(); }

void cUI_EngineLink::ClearMessages(cUI_Scene& scene) { scene.GetMessages().Clear(); }

void cUI_EngineLink::PostMessage(cUI_Scene& scene, int32_t id) {
    scene.GetMessages().PostMessage(id, kUserSource, kEveryElement, cID(), 0, 0, 0, -1);
}

void cUI_EngineLink::SendMessage(cUI_Scene& scene, int32_t id) {
    scene.GetMessages().SendMessage(id, kUserSource, kEveryElement, cID(), 0, 0, 0, -1);
}

// The element is named as both source and target, where the two calls above name the user and
// every element.
void cUI_EngineLink::SendMessageTo(cUI_Scene& scene, cUI_Base& element, int32_t id) {
    scene.GetMessages().SendMessage(id, element.GetElementID(), element.GetElementID(), cID(), 0, 0, 0, -1);
}

void cUI_EngineLink::MessageDone(cUI_Scene& scene, int32_t id, cID element) { scene.GetMessages().MessageDone(id, element); }

void cUI_EngineLink::FocusEnter(cUI_Scene& scene) { scene.GetFocusSystem().Enter(&scene); }

// A menu that belongs to no scene has no focus system to be offered to, so the call does nothing.
void cUI_EngineLink::MenuFramePass(cUI_Base& menu) {
    if (menu.GetScene() != nullptr) menu.GetScene()->GetFocusSystem().OfferGroup(&menu);
}

int32_t cUI_EngineLink::SetFocus(cUI_Scene& scene, cUI_Base& element) { return scene.GetFocusSystem().SetFocus(&element); }

// Compares addresses, so only the very element the focus system currently holds counts, not
// another one with the same ID.
bool cUI_EngineLink::IsGroupFocus(cUI_Scene& scene, cUI_Base& element) {
    return scene.GetFocusSystem().GetCurrent() == &element;
}

void cUI_EngineLink::RestartFocus(cUI_Scene& scene) { scene.GetFocusSystem().Reset(); }

// Answers 0 for an element outside a scene, without looking at the binding.
int32_t cUI_EngineLink::FocusLinked(cNDS_ID& binding, cUI_Base& element) {
    cUI_Scene* scene = element.GetScene();
    return scene != nullptr ? scene->GetFocusSystem().FocusLinked(binding, element) : 0;
}

// The latches live in the shared input state, not in a scene, so this affects every scene at once.
void cUI_EngineLink::ClearKeyLatches() { UI_Input.ClearLatches(); }

void cUI_EngineLink::RefreshMenu(cUI_Base& menu) {
    // Elements of another class are ignored, so callers may pass any element.
    if (auto* m = dynamic_cast<cUI_Menu*>(&menu)) m->Refresh();
}
