/** @file cZE_Transformer.h Animation channels that move a node: position, rotation, scale and whole matrix. */
#pragma once

#include "ZVec3f.h"
#include "cZE_AniCurve.h"
#include "cZE_Base.h"

class cBPC_Reader;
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
    // Reads one block of an animation file from its header (the node name, for rotations the axis, the key
    // count) through its last key, appending the keys; a count beyond the bytes reads nothing and raises
    // BPC_ERR_FILE_LOAD. Returns the current error index.
    int32_t ReadKeys(cBPC_Reader& cursor);
    // The block's header size, key kind and key record size for this channel.
    int32_t HeaderSize() const { return kind == Kind::Rotation ? 80 : 68; }
    int32_t KeyKind() const;
    int32_t KeySize() const;

    Kind GetKind() const { return kind; }
    cZE_AniCurve& GetCurve() { return curve; }
    const cZE_AniCurve& GetCurve() const { return curve; }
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
