/** @file cUI_Ani_VP_Animate.cpp The viewport command. */
#include "cUI_Ani_VP_Animate.h"

#include "cBPC_Reader.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_ViewPort.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// UI time runs at 50 units a second.
constexpr double kUnitsPerSecond = 50.0;

cUI_ViewPort* AsViewport(cUI_Base* element) {
    // The kind is compared before the cast, and both must agree. A null element gives null, so
    // callers can pass GetElement() directly.
    return element != nullptr && element->GetKind() == UILIB_TYPEID::PCViewPort ? dynamic_cast<cUI_ViewPort*>(element)
                                                                                : nullptr;
}
}  // namespace

void cUI_Ani_VP_Animate::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* a = dynamic_cast<const cUI_Ani_VP_Animate*>(&other)) {
        animation_id = a->animation_id;
        // The pointer alone is copied: both commands then refer to the same loaded object, which
        // neither of them deletes.
        animation = a->animation;
        reverse = a->reverse;
        offset = a->offset;
        camera = a->camera;
        field_of_view = a->field_of_view;
    }
}

void cUI_Ani_VP_Animate::Reset() {
    // The viewport's nodes no longer follow the animation this command bound.
    if (cUI_ViewPort* view = AsViewport(GetElement())) {
        // This must run before animation is cleared below, since the test compares it with what
        // the viewport is playing. If another command has bound a different animation since, that
        // binding is left alone.
        cZE_Scene* scene = view->Get3DScene();
        if (animation != nullptr && view->GetAnimation() == animation && scene != nullptr && scene->GetRoot() != nullptr)
            cZE_Node::ClearBindingRecursive(scene->GetRoot());
    }
    cUI_Ani::Reset();
    animation_id = cID();
    animation = nullptr;
    reverse = false;
    offset = 0.0f;
    camera = cID();
    field_of_view = 45.0f;
}

void cUI_Ani_VP_Animate::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    animation_id = cID::FromValue(payload.U32("viewport animation id"));
    // Bit 0 alone gives the direction. The two bytes skipped next bring the offset to a four-byte
    // boundary after the ID.
    reverse = (payload.U16("viewport animation direction") & 1u) != 0;
    payload.Skip("viewport animation padding", 2);
    offset = payload.F32("viewport animation offset");
    camera = cID::FromValue(payload.U32("viewport camera id"));
    field_of_view = payload.F32("viewport field of view");
    // Only an animation resource's object is an animation.
    const cRM_System* rm = cRM_System::GetCurrent();
    const cRM_Resource* r = rm != nullptr && IsValidTarget(animation_id) ? rm->FindResource(animation_id) : nullptr;
    // static_cast checks nothing at run time, so the resource kind has to be tested first. Without
    // a resource manager, a valid ID or a matching resource the pointer stays null, and Run leaves
    // the viewport's animation as it is.
    animation = r != nullptr && r->GetKind() == RESOURCE_ZANIMATION ? static_cast<cZE_Animation*>(r->GetLoaded()) : nullptr;
}

int32_t cUI_Ani_VP_Animate::Run(float time, float) {
    cUI_ViewPort* view = AsViewport(GetElement());
    if (view == nullptr) return RESULT_GO_ON;
    // A command without a valid camera ID keeps the viewport's present camera.
    if (view->Get3DScene() != nullptr && IsValidTarget(camera)) view->SetCameraID(camera);
    view->SetFieldOfView(field_of_view);
    if (animation != nullptr) view->SetAnimation(animation, animation_id);
    const double elapsed = static_cast<double>(time) - static_cast<double>(GetStartTime());
    // With start time 100, offset 50 and time 125, elapsed is 25: forwards gives 75, or 1.5
    // seconds, and reverse gives 25, or 0.5 seconds. Nothing is clamped here, so reverse goes
    // below zero once elapsed exceeds the offset.
    const double at = reverse ? static_cast<double>(offset) - elapsed : static_cast<double>(offset) + elapsed;
    if (cZE_Scene* scene = view->Get3DScene()) scene->SetAnimationTime(at / kUnitsPerSecond);
    if (GetDuration() <= 1) ApplyInstant();
    view->SetViewFlags(view->GetViewFlags() | cUI_ViewPort::VF_KEEP_ANIMATION);
    if (cZE_Scene* scene = view->Get3DScene()) {
        // The scene's own clock stops, so the time set here holds.
        scene->SetFlag(cUI_ViewPort::SCENE_ANIMATED, true);
        scene->SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, true);
    }
    return RESULT_GO_ON;
}
