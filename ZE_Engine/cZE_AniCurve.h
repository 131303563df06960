/** @file cZE_AniCurve.h A curve of animation keys ordered by time, and how a time finds its segment. */
#pragma once

#include <cstdint>
#include <vector>

#include "ZVec3f.h"
#include "Zmat4f.h"
#include "cZE_AniKey.h"
#include "cZE_Base.h"

class cZE_AniCurve : public cZE_Base {
public:
    cZE_AniCurve() = default;
    ~cZE_AniCurve() override { Clear(); }

    // Deletes the keys.
    void Clear();
    // Appends a key (owned) as the curve's last key.
    void AddKey(cZE_AniKey* key);
    // Appends a new key of a kind (1 translation, 2 scale, 3 rotation, 5 matrix); null for any other kind.
    cZE_AniKey* AddKey(int32_t kind);
    // The index of the key whose segment holds `time`; -1 without keys.
    int32_t FindSegment(float time) const;
    // The key used, or null without keys (the output is then untouched).
    const cZE_AniKey* EvaluateMatrix(float time, Zmat4f& out) const;
    const cZE_AniKey* EvaluateFloat(float time, float& out) const;
    const cZE_AniKey* EvaluateVector(float time, ZVec3f& out) const;

    int32_t GetKeyCount() const { return static_cast<int32_t>(keys.size()); }
    const cZE_AniKey* GetFirstKey() const { return first; }
    const cZE_AniKey* GetLastKey() const { return last; }

private:
    // The key at the segment and the one after it (both the last key past the end); false without keys.
    bool Segment(float time, const cZE_AniKey*& key, const cZE_AniKey*& next) const;

    std::vector<cZE_AniKey*> keys;
    cZE_AniKey* first = nullptr;
    cZE_AniKey* last = nullptr;
};
