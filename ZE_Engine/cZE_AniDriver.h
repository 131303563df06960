/** @file cZE_AniDriver.h The channels that move one named node of an animation. */
#pragma once

#include <cstdint>

#include "ZVec3f.h"
#include "cBPC_String.h"
#include "cID.h"
#include "cZE_Base.h"
#include "cZE_Node.h"
#include "cZE_Transformer.h"

class cZE_Animation;

class cZE_AniDriver : public cZE_Base, public cZE_NodeDriver {
public:
    // Rotation channels by axis.
    enum Axis { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

    cZE_AniDriver() = default;
    ~cZE_AniDriver() override { Reset(); }

    // Deletes the channels; clears the ID and the owner.
    void Reset();
    // Applies the driver to the node at `time` (the node's per-frame update calls it).
    void Apply(cZE_Node& node, float time) override { cZE_Node::ApplyAnimation(&node, this, time); }

    // Each channel is made on first use.
    cZE_Transformer_Position* GetPositionChannel();
    cZE_Transformer_Scale* GetScaleChannel();
    cZE_Transformer_Matrix* GetMatrixChannel();
    // The rotation channel of the first axis component above 0.0001 in size (x, y, then z), made with that
    // axis; null, after "Cannot Identify Axis for Rotation Transformer", when there is none.
    cZE_Transformer_Rotation* GetRotationChannel(const ZVec3f& axis);

    const cZE_Transformer_Position* Position() const { return position; }
    const cZE_Transformer_Scale* Scale() const { return scale; }
    const cZE_Transformer_Rotation* Rotation(Axis axis) const { return rotation[axis]; }
    const cZE_Transformer_Matrix* Matrix() const { return matrix; }

    cID GetID() const { return id; }
    void SetID(cID value) { id = value; }
    const cBPC_String& GetName() const { return name; }
    void SetName(const char* text) { name.Set(text); }
    float GetTime() const { return time; }
    void SetTime(float value) { time = value; }
    cZE_Animation* GetOwner() const { return owner; }
    void SetOwner(cZE_Animation* value) { owner = value; }

private:
    cZE_Transformer_Position* position = nullptr;
    cZE_Transformer_Scale* scale = nullptr;
    cZE_Transformer_Rotation* rotation[3] = {nullptr, nullptr, nullptr};
    cZE_Transformer_Matrix* matrix = nullptr;
    cID id;
    cBPC_String name;
    float time = 0.0f;
    cZE_Animation* owner = nullptr;
};
