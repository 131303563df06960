/** @file cZESH_Setting.cpp Typed shader values: setters that report a change, clones and hashes. */
#include "cZESH_Setting.h"

#include <cmath>
#include <cstring>

#include "BPC_Debug.h"
#include "cZESH_Backend.h"

namespace {
// Implements the shader values behind one common interface. The base setters compare against a
// default and only report, while each concrete class overrides the setter of its own type to
// compare, store and mark the change. Assign goes through those same setters, so copying an equal
// value leaves the changed mark alone. Clone instead copies value and mark directly. The hashes
// reduce a value to 32 bits, and different values may share one.
const float kSettingIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Truncation toward zero that never leaves the 64-bit range (NaN gives 0).
int64_t Trunc64(double v) {
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(v)) return 0;
    // The limit lies a little under 2^63, about 9.223e18, so whatever passes both tests fits the
    // cast.
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(v);
}

// The low 32 bits of trunc(v) x factor, as a signed value.
int32_t HashOf(double v, int64_t factor) {
    // Multiplied as unsigned, where overflow wraps instead of being undefined. Negative values
    // still come out right: -1.5 truncates to -1, and times 3 the low 32 bits read as -3.
    const uint64_t product = static_cast<uint64_t>(Trunc64(v)) * static_cast<uint64_t>(factor);
    return static_cast<int32_t>(static_cast<uint32_t>(product));
}

// Truncates and does not clamp: 0.5 gives 127, 1.0 gives 255 and 2.0 gives 510. The caller has to
// mask the excess.
uint32_t Channel(float v) { return static_cast<uint32_t>(Trunc64(static_cast<double>(v) * 255.0)); }

// NaN never equals itself, so a group that contains one counts as different each time. 0.0 and
// -0.0 count as equal.
bool SameFloats(const float* a, const float* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
}  // namespace

// The caller owns the new object. Its changed mark comes from the initial value of the flags, not
// from ResetValue. A new type needs a case here besides its ID.
cZESH_Setting* cZESH_Setting::Create(int32_t type_id) {
    switch (type_id) {
        case ZESH_SETTING_Z32: return new cZESH_Setting_Z32();
        case ZESH_SETTING_ZU32: return new cZESH_Setting_Zu32();
        case ZESH_SETTING_ZFLOAT: return new cZESH_Setting_Zfloat();
        case ZESH_SETTING_ZFLOAT2: return new cZESH_Setting_Zfloat2();
        case ZESH_SETTING_ZFLOAT3: return new cZESH_Setting_Zfloat3();
        case ZESH_SETTING_ZFLOAT4: return new cZESH_Setting_Zfloat4();
        case ZESH_SETTING_ZRECTF: return new cZESH_Setting_Zrectf();
        case ZESH_SETTING_ZCOLF: return new cZESH_Setting_Zcolf();
        case ZESH_SETTING_ZMAT4F: return new cZESH_Setting_Zmat4f();
        case ZESH_SETTING_TEXTURE: return new cZESH_Setting_Texture();
        default: return nullptr;
    }
}

// Looked up from the virtual type name, so for a texture the answer follows the cube flag.
int32_t cZESH_Setting::GetCgType() const { return ZESH_GetTypeByName(GetCgTypeName()); }

// The concrete classes here all override this; only a class without its own Assign would reach the
// message.
void cZESH_Setting::Assign(const cZESH_Setting&) { BPC_ErrorPrintf("Incorrect ZESH_SETTING type"); }

// Reached when the member holds another type, so GetFloat2 yields the default. On an integer
// member {0, 0} answers 0, while {1, 0} answers 1 and marks a change although the integer stays
// the same. Null answers 0.
int32_t cZESH_Setting::SetFloat2(const float* v) {
    float current[2];
    GetFloat2(current);
    return Differs(v != nullptr && !SameFloats(v, current, 2));
}
int32_t cZESH_Setting::SetFloat3(const float* v) {
    float current[3];
    GetFloat3(current);
    return Differs(v != nullptr && !SameFloats(v, current, 3));
}
int32_t cZESH_Setting::SetFloat4(const float* v) {
    float current[4];
    GetFloat4(current);
    return Differs(v != nullptr && !SameFloats(v, current, 4));
}
int32_t cZESH_Setting::SetRect(const float* v) {
    float current[4];
    GetRect(current);
    return Differs(v != nullptr && !SameFloats(v, current, 4));
}
// On a member that is not a matrix this compares with the identity.
int32_t cZESH_Setting::SetMatrix(const float* m) { return Differs(m != nullptr && !SameFloats(m, GetMatrixData(), 16)); }
int32_t cZESH_Setting::SetColour(const float* rgba) {
    float current[4];
    GetColour(current);
    return Differs(rgba != nullptr && !SameFloats(rgba, current, 4));
}

void cZESH_Setting::GetFloat2(float* out) const { out[0] = out[1] = 0.0f; }
void cZESH_Setting::GetFloat3(float* out) const { out[0] = out[1] = out[2] = 0.0f; }
void cZESH_Setting::GetFloat4(float* out) const { out[0] = out[1] = out[2] = out[3] = 0.0f; }
// The default for members of other types is 0, 0, 1, 1, whereas a rectangle member itself starts
// with four zeros.
void cZESH_Setting::GetRect(float* out) const {
    out[0] = out[1] = 0.0f;
    out[2] = out[3] = 1.0f;
}
// Points to a constant shared by all members that are not matrices; it must not be freed or
// written.
const float* cZESH_Setting::GetMatrixData() const { return kSettingIdentity; }
void cZESH_Setting::GetMatrix(float* out) const { std::memcpy(out, GetMatrixData(), sizeof kSettingIdentity); }
void cZESH_Setting::GetColour(float* out) const { out[0] = out[1] = out[2] = out[3] = 1.0f; }

// --- integers and a single float ---

void cZESH_Setting_Z32::ResetValue() {
    value = 0;
    // Marked even if the value was 0 already, so a reset always asks for a new upload.
    MarkChanged();
}
cZESH_Setting* cZESH_Setting_Z32::Clone() const {
    auto* c = new cZESH_Setting_Z32();
    c->value = value;
    // Replaces the mark a new object starts with, so the clone of an unchanged value is unchanged
    // too.
    return WithFlags(c);
}
int32_t cZESH_Setting_Z32::Hash() const {
    // Unsigned arithmetic makes large values wrap instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(value) * 313u);
}
void cZESH_Setting_Z32::Assign(const cZESH_Setting& other) {
    if (other.GetTypeID() == GetTypeID()) SetInt(other.GetInt());
}
int32_t cZESH_Setting_Z32::SetInt(int32_t v) {
    if (v == value) return 0;
    value = v;
    return Differs(true);
}

void cZESH_Setting_Zu32::ResetValue() {
    value = 0;
    MarkChanged();
}
cZESH_Setting* cZESH_Setting_Zu32::Clone() const {
    auto* c = new cZESH_Setting_Zu32();
    c->value = value;
    return WithFlags(c);
}
int32_t cZESH_Setting_Zu32::Hash() const { return static_cast<int32_t>(value * 14638u); }
void cZESH_Setting_Zu32::Assign(const cZESH_Setting& other) {
    if (other.GetTypeID() == GetTypeID()) SetU32(other.GetU32());
}
int32_t cZESH_Setting_Zu32::SetU32(uint32_t v) {
    if (v == value) return 0;
    value = v;
    return Differs(true);
}

void cZESH_Setting_Zfloat::ResetValue() {
    value = 0.0f;
    MarkChanged();
}
cZESH_Setting* cZESH_Setting_Zfloat::Clone() const {
    auto* c = new cZESH_Setting_Zfloat();
    c->value = value;
    return WithFlags(c);
}
// Worked out in double: 0.5 gives 0.5 x 100 x 91313 = 4565650, and times 3 that is 13696950.
int32_t cZESH_Setting_Zfloat::Hash() const { return HashOf(static_cast<double>(value) * 100.0 * 91313.0, 3); }
void cZESH_Setting_Zfloat::Assign(const cZESH_Setting& other) {
    if (other.GetTypeID() == GetTypeID()) SetFloat(other.GetFloat());
}
int32_t cZESH_Setting_Zfloat::SetFloat(float v) {
    // A NaN gets past this test each time and is reported as a change even when NaN is already
    // stored.
    if (v == value) return 0;
    value = v;
    return Differs(true);
}

// --- groups of floats ---

template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::ResetValue() {
    for (float& v : value) v = TYPE == ZESH_SETTING_ZCOLF ? 1.0f : 0.0f;
    MarkChanged();
}

template <int32_t N, int32_t TYPE>
cZESH_Setting* cZESH_Setting_Floats<N, TYPE>::Clone() const {
    auto* c = new cZESH_Setting_Floats<N, TYPE>();
    std::memcpy(c->value, value, sizeof value);
    return WithFlags(c);
}

template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::Hash() const {
    // The plain groups hash the product of their components, so order is lost and a single zero
    // gives 0. {2, 3} and {3, 2} both give 6 x 100 x 777 x 4 = 1864800. Equal hashes do not prove
    // equal values.
    const double v0 = value[0], v1 = value[1];
    if constexpr (TYPE == ZESH_SETTING_ZFLOAT2) return HashOf(v1 * v0 * 100.0 * 777.0, 4);
    // The constexpr test matters: with two floats, value[2] does not exist and this branch must
    // not be compiled.
    if constexpr (TYPE == ZESH_SETTING_ZFLOAT3) return HashOf(v1 * v0 * value[2] * 100.0 * 171.0, 5);
    if constexpr (TYPE == ZESH_SETTING_ZFLOAT4) return HashOf(v1 * v0 * value[2] * value[3] * 100.0 * 665.0, 6);
    if constexpr (TYPE == ZESH_SETTING_ZRECTF) return HashOf(v1 * v0 * value[3] * value[2] * 100.0 * 991.0, 7);
    if constexpr (TYPE == ZESH_SETTING_ZCOLF) {
        // Packs blue into bits 3 to 10, green into 11 to 18, red into 19 to 26, and the low five
        // bits of alpha on top. Each mask cuts what a component above 1 would spill into the next
        // field. All ones give 0xFFFFFFF8, which is -8.
        uint32_t h = (Channel(value[2]) * 8u) & 0x7FFu;
        h = (h | (Channel(value[1]) << 11)) & 0x7FFFFu;
        h = (h | (Channel(value[0]) << 19)) & 0x7FFFFFFu;
        h |= Channel(value[3]) << 27;
        return static_cast<int32_t>(h);
    }
    return 0;
}

template <int32_t N, int32_t TYPE>
const char* cZESH_Setting_Floats<N, TYPE>::GetTypeName() const {
    switch (TYPE) {
        case ZESH_SETTING_ZFLOAT2: return "ZVec2f";
        case ZESH_SETTING_ZFLOAT3: return "ZVec3f";
        case ZESH_SETTING_ZFLOAT4: return "ZVec4f";
        case ZESH_SETTING_ZRECTF: return "Zrectf";
        default: return "Zcolf";
    }
}

template <int32_t N, int32_t TYPE>
const char* cZESH_Setting_Floats<N, TYPE>::GetCgTypeName() const {
    // Only the count decides, so rectangles and colours are float4 to the shader.
    return N == 2 ? "float2" : N == 3 ? "float3" : "float4";
}

template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::Assign(const cZESH_Setting& other) {
    if (other.GetTypeID() != GetTypeID()) return;
    // Four floats serve every variant; Store reads only the first N.
    float v[4] = {};
    if constexpr (TYPE == ZESH_SETTING_ZFLOAT2) other.GetFloat2(v);
    if constexpr (TYPE == ZESH_SETTING_ZFLOAT3) other.GetFloat3(v);
    if constexpr (TYPE == ZESH_SETTING_ZFLOAT4) other.GetFloat4(v);
    if constexpr (TYPE == ZESH_SETTING_ZRECTF) other.GetRect(v);
    if constexpr (TYPE == ZESH_SETTING_ZCOLF) other.GetColour(v);
    Store(v);
}

// The one place where a group is written by a setter. The caller must supply at least N floats;
// null or equal values answer 0 and leave the mark as it is.
template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::Store(const float* v) {
    if (v == nullptr || SameFloats(v, value, N)) return 0;
    std::memcpy(value, v, sizeof value);
    return Differs(true);
}

template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::SetFloat2(const float* v) {
    return TYPE == ZESH_SETTING_ZFLOAT2 ? Store(v) : cZESH_Setting::SetFloat2(v);
}
template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::SetFloat3(const float* v) {
    return TYPE == ZESH_SETTING_ZFLOAT3 ? Store(v) : cZESH_Setting::SetFloat3(v);
}
template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::SetFloat4(const float* v) {
    if (v != nullptr && TYPE == ZESH_SETTING_ZCOLF) {
        // Moves alpha from first to last place: {0.5, 1, 0, 0} is stored as {1, 0, 0, 0.5}, a
        // half-transparent red.
        const float rgba[4] = {v[1], v[2], v[3], v[0]};
        return Store(rgba);
    }
    // A rectangle takes its four floats through this setter as well, in unchanged order.
    return TYPE == ZESH_SETTING_ZFLOAT4 || TYPE == ZESH_SETTING_ZRECTF ? Store(v) : cZESH_Setting::SetFloat4(v);
}
template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::SetRect(const float* v) {
    return TYPE == ZESH_SETTING_ZRECTF ? Store(v) : cZESH_Setting::SetRect(v);
}
template <int32_t N, int32_t TYPE>
int32_t cZESH_Setting_Floats<N, TYPE>::SetColour(const float* rgba) {
    return TYPE == ZESH_SETTING_ZCOLF ? Store(rgba) : cZESH_Setting::SetColour(rgba);
}

template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::GetFloat2(float* out) const {
    if (TYPE != ZESH_SETTING_ZFLOAT2) return cZESH_Setting::GetFloat2(out);
    std::memcpy(out, value, 2 * sizeof(float));
}
template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::GetFloat3(float* out) const {
    if (TYPE != ZESH_SETTING_ZFLOAT3) return cZESH_Setting::GetFloat3(out);
    std::memcpy(out, value, 3 * sizeof(float));
}
template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::GetFloat4(float* out) const {
    // Rectangles and colours give four zeros here, although SetFloat4 stores into both. Read them
    // with GetRect or GetColour.
    if (TYPE != ZESH_SETTING_ZFLOAT4) return cZESH_Setting::GetFloat4(out);
    std::memcpy(out, value, 4 * sizeof(float));
}
template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::GetRect(float* out) const {
    if (TYPE != ZESH_SETTING_ZRECTF) return cZESH_Setting::GetRect(out);
    std::memcpy(out, value, 4 * sizeof(float));
}
template <int32_t N, int32_t TYPE>
void cZESH_Setting_Floats<N, TYPE>::GetColour(float* out) const {
    if (TYPE != ZESH_SETTING_ZCOLF) return cZESH_Setting::GetColour(out);
    std::memcpy(out, value, 4 * sizeof(float));
}

// The template bodies live in this file, so other files can link only against the variants listed
// here. A new combination of count and type needs its own line.
template class cZESH_Setting_Floats<2, ZESH_SETTING_ZFLOAT2>;
template class cZESH_Setting_Floats<3, ZESH_SETTING_ZFLOAT3>;
template class cZESH_Setting_Floats<4, ZESH_SETTING_ZFLOAT4>;
template class cZESH_Setting_Floats<4, ZESH_SETTING_ZRECTF>;
template class cZESH_Setting_Floats<4, ZESH_SETTING_ZCOLF>;

// --- matrix and texture ---

void cZESH_Setting_Zmat4f::ResetValue() {
    std::memcpy(value, kSettingIdentity, sizeof value);
    MarkChanged();
}
cZESH_Setting* cZESH_Setting_Zmat4f::Clone() const {
    auto* c = new cZESH_Setting_Zmat4f();
    std::memcpy(c->value, value, sizeof value);
    return WithFlags(c);
}
int32_t cZESH_Setting_Zmat4f::Hash() const {
    uint64_t sum = 0;
    // The truncated hundredths are summed, so the position of an element does not count. The
    // identity gives 4 x 100 x 6 = 2400.
    for (float v : value) sum += static_cast<uint64_t>(Trunc64(static_cast<double>(v) * 100.0));
    return static_cast<int32_t>(static_cast<uint32_t>(sum * 6u));
}
void cZESH_Setting_Zmat4f::Assign(const cZESH_Setting& other) {
    if (other.GetTypeID() == GetTypeID()) SetMatrix(other.GetMatrixData());
}
int32_t cZESH_Setting_Zmat4f::SetMatrix(const float* m) {
    if (m == nullptr || SameFloats(m, value, 16)) return 0;
    std::memcpy(value, m, sizeof value);
    return Differs(true);
}

void cZESH_Setting_Texture::ResetValue() {
    // The texture is only let go, not deleted, and the cube flag survives the reset.
    texture = nullptr;
    MarkChanged();
}
cZESH_Setting* cZESH_Setting_Texture::Clone() const {
    // The clone names itself sampler2D until SetCubeFlag is called on it.
    auto* c = new cZESH_Setting_Texture();
    c->texture = texture;
    return WithFlags(c);
}
int32_t cZESH_Setting_Texture::Hash() const {
    // Built from the address, so it tells objects apart within one run but is of no use in saved
    // data.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(texture) * 10u));
}
void cZESH_Setting_Texture::Assign(const cZESH_Setting& other) {
    // Passes on only the pointer; the cube flag of this member stays as it was.
    if (other.GetTypeID() == GetTypeID()) SetTexture(other.GetTexture());
}
int32_t cZESH_Setting_Texture::SetTexture(cZE_Texture* t) {
    // Compares addresses, so new content in the same texture object is not noticed as a change.
    if (t == texture) return 0;
    texture = t;
    return Differs(true);
}
