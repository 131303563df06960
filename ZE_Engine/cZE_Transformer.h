/** @file cZE_Transformer.h Animation channels that move a node: position, rotation, scale and whole matrix. */
#pragma once

#include "ZVec3f.h"
#include "cZE_AniCurve.h"
#include "cZE_Base.h"

class cZE_Node;

// Each channel evaluates its curve at a time; with no node or no key it does nothing.
class cZE_Transformer : public cZE_Base {
public:
    enum class Kind { Position, Rotation, Scale, Matrix };

    explicit cZE_Transformer(Kind kind) : kind(kind) {}
    virtual void Reset();
    // Position, scale and matrix change the node's local matrix and mark it dirty. Rotation changes nothing
    // and returns its angle in degrees (0 without a node or key); the driver combines the three rotations.
    float Apply(cZE_Node* node, float time) const;

    Kind GetKind() const { return kind; }
    cZE_AniCurve& GetCurve() { return curve; }
    // The rotation channel's axis, (0, 0, 1) unless set.
    ZVec3f axis{0.0f, 0.0f, 1.0f};

private:
    Kind kind;
    cZE_AniCurve curve;
};

class cZE_Transformer_Position : public cZE_Transformer {
public:
    cZE_Transformer_Position() : cZE_Transformer(Kind::Position) {}
};
class cZE_Transformer_Rotation : public cZE_Transformer {
public:
    cZE_Transformer_Rotation() : cZE_Transformer(Kind::Rotation) {}
};
class cZE_Transformer_Scale : public cZE_Transformer {
public:
    cZE_Transformer_Scale() : cZE_Transformer(Kind::Scale) {}
};
class cZE_Transformer_Matrix : public cZE_Transformer {
public:
    cZE_Transformer_Matrix() : cZE_Transformer(Kind::Matrix) {}
};
