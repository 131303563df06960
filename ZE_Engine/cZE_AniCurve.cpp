/** @file cZE_AniCurve.cpp Key lists of curves: the segment search and the three evaluations. */
#include "cZE_AniCurve.h"

#include <cstddef>

// The curve owns its keys through raw pointers; first and last only alias list entries, so they
// are nulled along with it.
void cZE_AniCurve::Clear() {
    for (cZE_AniKey* key : keys) delete key;
    keys.clear();
    first = last = nullptr;
}

// Keys stay in call order and are not sorted. Callers must add them by ascending time, because
// FindSegment bisects the list.
void cZE_AniCurve::AddKey(cZE_AniKey* key) {
    if (key == nullptr) return;
    keys.push_back(key);
    if (first == nullptr) first = key;
    last = key;
}

// For an unknown kind Make gives null, which the other AddKey ignores, so the curve stays
// unchanged.
cZE_AniKey* cZE_AniCurve::AddKey(int32_t kind) {
    cZE_AniKey* key = cZE_AniKey::Make(kind);
    AddKey(key);
    return key;
}

int32_t cZE_AniCurve::FindSegment(float time) const {
    const int32_t n = static_cast<int32_t>(keys.size());
    if (n == 0) return -1;
    const int32_t final_key = n - 1;
    // Both ends are tested first, so a time outside the curve clamps to the first or last key and
    // the bisection below only meets times strictly inside.
    if (time >= keys[static_cast<size_t>(final_key)]->time) return final_key;
    if (time <= keys[0]->time) return 0;
    // Three keys have two segments: the second starts at the middle key.
    if (n <= 3) return n == 3 && time >= keys[1]->time ? 1 : 0;
    // From here the time lies between keys lo and hi. With keys at 0, 1, 2, 3, 4 and time 2.5, the
    // first round has mid 2 and moves lo to 2; the second has mid 3, moves hi to 3 and returns 2.
    int32_t lo = 0, hi = final_key;
    for (;;) {
        const int32_t span = hi - lo;
        const int32_t mid = lo + span / 2;
        const float at = keys[static_cast<size_t>(mid)]->time;
        if (time == at) return mid;
        const bool before = time < at;
        if (before)
            hi = mid;
        else
            lo = mid;
        const int32_t candidate = before ? lo : mid;
        // A span of 2 is settled by its one middle key, while a span of 3 can still leave two
        // segments open and goes round again.
        if (span < 3) return candidate;
    }
}

bool cZE_AniCurve::Segment(float time, const cZE_AniKey*& key, const cZE_AniKey*& next) const {
    const int32_t index = FindSegment(time);
    if (index < 0) return false;
    const size_t n = keys.size();
    key = static_cast<size_t>(index) < n ? keys[static_cast<size_t>(index)] : keys[n - 1];
    // On the last key both pointers become equal, which the three evaluations take as the sign to
    // hold that key's value instead of interpolating.
    next = static_cast<size_t>(index) + 1 < n ? keys[static_cast<size_t>(index) + 1] : keys[n - 1];
    return true;
}

const cZE_AniKey* cZE_AniCurve::EvaluateMatrix(float time, Zmat4f& out) const {
    const cZE_AniKey *key = nullptr, *next = nullptr;
    if (!Segment(time, key, next)) return nullptr;
    if (key == next) key->GetMatrix(out); else key->InterpolateMatrix(*next, time, out);
    return key;
}

// The returned key tells which segment was used, not that the output was written: between two keys
// without a float, InterpolateFloat leaves it alone.
const cZE_AniKey* cZE_AniCurve::EvaluateFloat(float time, float& out) const {
    const cZE_AniKey *key = nullptr, *next = nullptr;
    if (!Segment(time, key, next)) return nullptr;
    if (key == next) out = key->GetFloat(); else key->InterpolateFloat(*next, time, out);
    return key;
}

const cZE_AniKey* cZE_AniCurve::EvaluateVector(float time, ZVec3f& out) const {
    const cZE_AniKey *key = nullptr, *next = nullptr;
    if (!Segment(time, key, next)) return nullptr;
    if (key == next) key->GetVector(out); else key->InterpolateVector(*next, time, out);
    return key;
}
