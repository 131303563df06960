/** @file cZE_AniDriver.cpp A driver's channels, made on first use; the rotation channel found by its axis. */
#include "cZE_AniDriver.h"

#include <cmath>

#include "BPC_Debug.h"

// Pointers are nulled after deletion, so a repeated Reset does no harm and the channel getters can
// build anew. The name and the time are kept.
void cZE_AniDriver::Reset() {
    delete position;
    delete scale;
    for (cZE_Transformer_Rotation*& r : rotation) {
        delete r;
        r = nullptr;
    }
    delete matrix;
    position = nullptr;
    scale = nullptr;
    matrix = nullptr;
    id = cID();
    owner = nullptr;
}

cZE_Transformer_Position* cZE_AniDriver::GetPositionChannel() {
    if (position == nullptr) position = new cZE_Transformer_Position();
    return position;
}

cZE_Transformer_Scale* cZE_AniDriver::GetScaleChannel() {
    if (scale == nullptr) scale = new cZE_Transformer_Scale();
    return scale;
}

cZE_Transformer_Matrix* cZE_AniDriver::GetMatrixChannel() {
    if (matrix == nullptr) matrix = new cZE_Transformer_Matrix();
    return matrix;
}

// The slot depends on the first component that is large enough: (0, 1, 0) gives slot 1, while
// (0.5, 0.5, 0) gives slot 0.
cZE_Transformer_Rotation* cZE_AniDriver::GetRotationChannel(const ZVec3f& axis) {
    const float components[3] = {axis.x, axis.y, axis.z};
    for (int i = 0; i < 3; ++i) {
        // Written as a negated comparison so that a NaN component is skipped as well.
        if (!(std::fabs(components[i]) > 0.0001f)) continue;
        // The axis is stored only when the channel is made; an existing channel is returned with
        // its axis untouched.
        if (rotation[i] == nullptr) {
            rotation[i] = new cZE_Transformer_Rotation();
            rotation[i]->axis = axis;
        }
        return rotation[i];
    }
    BPC_ErrorPrintf("Cannot Identify Axis for Rotation Transformer");
    return nullptr;
}
