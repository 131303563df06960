/** @file cZE_Node_animation.cpp A node moved by its animation driver, and drivers taken off a node tree. */
#include <numbers>

#include "cBPC_Error.h"
#include "cZE_AniDriver.h"
#include "cZE_Node.h"

// Applies a driver's channels to a node's local matrix at a given time, and detaches drivers from
// a whole tree. ApplyAnimation runs the channels in a fixed order, since the rotation step
// rebuilds the matrix that the later ones change. It only touches local state; UpdateTransform
// turns that into world matrices.
void cZE_Node::ClearBindingRecursive(cZE_Node* first) {
    for (cZE_Node* node = first; node != nullptr; node = node->next) {
        node->driver = nullptr;
        ClearBindingRecursive(node->first_child);
    }
}

int32_t cZE_Node::ApplyAnimation(cZE_Node* node, cZE_AniDriver* driver, float time) {
    if (node == nullptr || driver == nullptr) return BPC_Error().GetCurrent();
    driver->SetTime(time);
    if (const auto* position = driver->Position()) position->Apply(node, time);
    // Each rotation channel turns about its axis from a half-turn offset; a missing channel adds nothing.
    const float offsets[3] = {180.0f, 180.0f, -180.0f};
    float radians[3] = {0.0f, 0.0f, 0.0f};
    bool rotated = false;
    for (int axis = 0; axis < 3; ++axis) {
        const cZE_Transformer_Rotation* channel = driver->Rotation(static_cast<cZE_AniDriver::Axis>(axis));
        if (channel == nullptr) continue;
        rotated = true;
        // A channel angle of -90 about the first axis becomes 90 with the offset, and then minus
        // half pi.
        const float degrees = channel->Apply(node, time) + offsets[axis];
        radians[axis] = -degrees * std::numbers::pi_v<float> / 180.0f;
    }
    if (rotated) {
        Zmat4f turn;
        turn.SetEulerXYZ(radians[0], radians[1], radians[2]);
        // The product replaces all of local, so the translation set by the position channel is
        // saved and put back.
        const float moved[3] = {node->local.m[12], node->local.m[13], node->local.m[14]};
        Zmat4f::Multiply(node->local, node->bind, turn);
        node->local.m[12] = moved[0], node->local.m[13] = moved[1], node->local.m[14] = moved[2];
        node->MarkDirty();
    }
    // Has to follow the rotation, which would otherwise overwrite the scale with bind's.
    if (const auto* scale = driver->Scale()) scale->Apply(node, time);
    if (const auto* matrix = driver->Matrix()) matrix->Apply(node, time);
    return BPC_Error().GetCurrent();
}
