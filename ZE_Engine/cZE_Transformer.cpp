/** @file cZE_Transformer.cpp What each animation channel does to its node at a time. */
#include "cZE_Transformer.h"

#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_Node.h"

// Plays one animation channel onto a node. ReadKeys fills the curve from a file block, and Apply
// later evaluates that curve and writes the result into the node's local matrix. The channel's
// kind, fixed at construction, selects both the record layout read and the matrix elements
// written. Reset drops the keys and restores the default axis but leaves the kind alone.
void cZE_Transformer::Reset() {
    curve.Clear();
    axis = ZVec3f{0.0f, 0.0f, 1.0f};
}

float cZE_Transformer::Apply(cZE_Node* node, float time) const {
    if (node == nullptr || curve.GetKeyCount() == 0) return 0.0f;
    Zmat4f& local = node->GetLocalMatrix();
    switch (kind) {
        case Kind::Position: {
            ZVec3f v;
            curve.EvaluateVector(time, v);
            local.m[12] = v.x, local.m[13] = v.y, local.m[14] = v.z;
            break;
        }
        case Kind::Rotation: {
            float angle = 0.0f;
            curve.EvaluateFloat(time, angle);
            // Returns before MarkDirty because the matrix has not been touched.
            return angle;
        }
        case Kind::Scale: {
            ZVec3f s;
            curve.EvaluateVector(time, s);
            const Zmat4f& bind = node->GetBindMatrix();
            Zmat4f diagonal;
            diagonal.m[0] = s.x, diagonal.m[5] = s.y, diagonal.m[10] = s.z;
            Zmat4f::Multiply(local, bind, diagonal);
            local.m[0] = s.x, local.m[5] = s.y, local.m[10] = s.z;
            // Translation comes from the bind matrix, so a position applied earlier to the same
            // node is overwritten here.
            local.m[12] = bind.m[12], local.m[13] = bind.m[13], local.m[14] = bind.m[14];
            break;
        }
        case Kind::Matrix:
            curve.EvaluateMatrix(time, local);
            break;
    }
    node->MarkDirty();
    return 0.0f;
}

int32_t cZE_Transformer::KeyKind() const {
    switch (kind) {
        case Kind::Position: return cZE_AniKey::KIND_TRANSLATION;
        case Kind::Scale: return cZE_AniKey::KIND_SCALE;
        case Kind::Rotation: return cZE_AniKey::KIND_ROTATION;
        case Kind::Matrix: return cZE_AniKey::KIND_MATRIX;
    }
    return cZE_AniKey::KIND_BASE;
}

int32_t cZE_Transformer::KeySize() const {
    switch (kind) {
        case Kind::Rotation: return cZE_AniKeyRotation::RECORD_SIZE;
        case Kind::Matrix: return cZE_AniKeyMatrix::RECORD_SIZE;
        // Position and scale share the vector record.
        default: return cZE_AniKeyVector::RECORD_SIZE;
    }
}

int32_t cZE_Transformer::ReadKeys(cBPC_Reader& cursor) {
    // The key count is the header's last 4 bytes, so 64 bytes are skipped, or 76 for a rotation.
    cursor.Skip("block header", static_cast<size_t>(HeaderSize() - 4));
    const uint32_t count = cursor.CountOf("key count", static_cast<size_t>(KeySize()));
    for (uint32_t i = 0; i < count && cursor.IsOK(); ++i) {
        cZE_AniKey* key = curve.AddKey(KeyKind());
        if (key == nullptr) break;
        cBPC_Reader record = cursor.Sub("key record", static_cast<size_t>(KeySize()));
        key->Read(record);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    // Keys appended before the failure stay in the curve.
    if (cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    return BPC_Error().GetCurrent();
}
