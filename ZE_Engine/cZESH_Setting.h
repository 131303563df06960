/** @file cZESH_Setting.h Typed shader values that remember whether they changed since their last upload. */
#pragma once

#include <cstdint>

// Keeps shader values of different types behind one base class, so that a caller can set, read,
// compare and clone them without knowing the concrete type. The base answers each getter with a
// default, and a concrete class overrides the access functions of the type it holds. One bit
// carries the change state: setters and ResetValue raise it, Clone copies it, and it stays up
// until ClearChanged is called. Values are shared through Create, Clone and Assign, since plain
// copying is disabled.
class cZE_Texture;

// Type IDs of the ten members.
enum : int32_t {
    // Create picks the class by these numbers and Assign compares them, so each must stay unique.
    // Rectangle, colour and the plain four floats have separate IDs although their storage has the
    // same shape.
    ZESH_SETTING_Z32 = 1,
    ZESH_SETTING_ZU32 = 2,
    ZESH_SETTING_ZFLOAT = 3,
    ZESH_SETTING_ZFLOAT2 = 4,
    ZESH_SETTING_ZFLOAT3 = 5,
    ZESH_SETTING_ZFLOAT4 = 6,
    ZESH_SETTING_ZRECTF = 7,
    ZESH_SETTING_ZCOLF = 8,
    ZESH_SETTING_ZMAT4F = 9,
    ZESH_SETTING_TEXTURE = 10,
};

// Every setter answers 1 and marks the value changed when the new value differs from the current one, else 0.
// A setter of a type the member does not hold compares with that type's default and stores nothing.
class cZESH_Setting {
public:
    static constexpr int32_t FLAG_CHANGED = 1;

    cZESH_Setting() = default;
    // Virtual, because Create and Clone hand out base pointers and deleting through one must reach
    // the concrete class.
    virtual ~cZESH_Setting() = default;
    // A copy through the base would move the flags but not the value; Clone and Assign handle both
    // types of copy properly.
    cZESH_Setting(const cZESH_Setting&) = delete;
    cZESH_Setting& operator=(const cZESH_Setting&) = delete;

    // A new value of that type ID with its default, marked changed; null for any other ID.
    static cZESH_Setting* Create(int32_t type_id);

    // The base holds no value, so a reset here only requests an upload.
    virtual void ResetValue() { MarkChanged(); }
    // Same class, value and changed bit; a texture clone drops the cube flag.
    virtual cZESH_Setting* Clone() const = 0;
    virtual int32_t Hash() const { return 0; }
    virtual int32_t GetTypeID() const = 0;
    virtual const char* GetTypeName() const { return "Setting Not Defined"; }
    virtual const char* GetCgTypeName() const { return "float"; }
    int32_t GetCgType() const;

    // Null unless the member holds exactly this type; a rectangle offers no pointer at all.
    // Writing through such a pointer does not raise the changed bit, so the writer has to call
    // MarkChanged.
    virtual float* GetFloat2Ptr() { return nullptr; }
    virtual float* GetFloat3Ptr() { return nullptr; }
    virtual float* GetFloat4Ptr() { return nullptr; }
    virtual float* GetMatrixPtr() { return nullptr; }
    virtual float* GetColourPtr() { return nullptr; }

    // Copies the other's value when both hold the same type; else nothing.
    virtual void Assign(const cZESH_Setting& other);

    // On a member of another type GetInt gives 0, so SetInt(5) answers 1 on every call while
    // nothing is stored.
    virtual int32_t SetInt(int32_t value) { return Differs(value != GetInt()); }
    virtual int32_t SetU32(uint32_t value) { return Differs(value != GetU32()); }
    virtual int32_t SetFloat(float value) { return Differs(value != GetFloat()); }
    virtual int32_t SetFloat2(const float* v);
    // Packs the numbers and forwards to the virtual version. The group classes override only the
    // pointer version, which hides this overload in them, so call it through a base pointer or
    // reference.
    int32_t SetFloat2(float x, float y) {
        const float v[2] = {x, y};
        return SetFloat2(v);
    }
    virtual int32_t SetFloat3(const float* v);
    int32_t SetFloat3(float x, float y, float z) {
        const float v[3] = {x, y, z};
        return SetFloat3(v);
    }
    // The colour member reads the four floats as alpha, red, green, blue.
    virtual int32_t SetFloat4(const float* v);
    // For a colour, `a` is therefore alpha and `d` is blue.
    int32_t SetFloat4(float a, float b, float c, float d) {
        const float v[4] = {a, b, c, d};
        return SetFloat4(v);
    }
    virtual int32_t SetRect(const float* v);
    virtual int32_t SetMatrix(const float* m);
    // Red, green, blue, alpha.
    virtual int32_t SetColour(const float* rgba);
    virtual int32_t SetTexture(cZE_Texture* texture) { return Differs(texture != GetTexture()); }

    virtual int32_t GetInt() const { return 0; }
    virtual uint32_t GetU32() const { return 0; }
    virtual float GetFloat() const { return 0.0f; }
    // The getters write as many floats as their type has, without a check, so `out` must have the
    // room.
    virtual void GetFloat2(float* out) const;
    virtual void GetFloat3(float* out) const;
    virtual void GetFloat4(float* out) const;
    virtual void GetRect(float* out) const;
    // Sixteen floats owned by the member, or the shared identity; do not keep the pointer longer
    // than the member lives.
    virtual const float* GetMatrixData() const;
    void GetMatrix(float* out) const;
    // Red, green, blue, alpha.
    virtual void GetColour(float* out) const;
    virtual cZE_Texture* GetTexture() const { return nullptr; }
    // Only the texture member keeps this flag; the others ignore it and answer 0.
    virtual void SetCubeFlag(int32_t) {}
    virtual int32_t GetCubeFlag() const { return 0; }

    bool IsChanged() const { return (flags & FLAG_CHANGED) != 0; }
    void MarkChanged() { flags |= FLAG_CHANGED; }
    void ClearChanged() { flags &= ~FLAG_CHANGED; }

protected:
    // Raises the bit but never lowers it: setting an equal value after a real change still leaves
    // the upload pending.
    int32_t Differs(bool differs) {
        if (!differs) return 0;
        MarkChanged();
        return 1;
    }
    // Copies the changed bit of a setting cloned from this one.
    cZESH_Setting* WithFlags(cZESH_Setting* clone) const {
        // Overwrites all flags of the clone, including the changed bit it was created with.
        clone->flags = flags;
        return clone;
    }

    // Starts as changed, so that a value nobody has set is still due for its first upload.
    int32_t flags = FLAG_CHANGED;
};

class cZESH_Setting_Z32 : public cZESH_Setting {
public:
    void ResetValue() override;
    cZESH_Setting* Clone() const override;
    int32_t Hash() const override;
    int32_t GetTypeID() const override { return ZESH_SETTING_Z32; }
    const char* GetTypeName() const override { return "Z32"; }
    const char* GetCgTypeName() const override { return "int"; }
    void Assign(const cZESH_Setting& other) override;
    // The only setter that stores here; SetU32 and SetFloat fall back to the base and leave the
    // integer alone.
    int32_t SetInt(int32_t v) override;
    int32_t GetInt() const override { return value; }

private:
    int32_t value = 0;
};

class cZESH_Setting_Zu32 : public cZESH_Setting {
public:
    void ResetValue() override;
    cZESH_Setting* Clone() const override;
    int32_t Hash() const override;
    int32_t GetTypeID() const override { return ZESH_SETTING_ZU32; }
    const char* GetTypeName() const override { return "Zu32"; }
    const char* GetCgTypeName() const override { return "unsigned int"; }
    void Assign(const cZESH_Setting& other) override;
    // Signed input through SetInt is not converted; it reaches the base setter and is not stored.
    int32_t SetU32(uint32_t v) override;
    uint32_t GetU32() const override { return value; }

private:
    uint32_t value = 0;
};

class cZESH_Setting_Zfloat : public cZESH_Setting {
public:
    void ResetValue() override;
    cZESH_Setting* Clone() const override;
    int32_t Hash() const override;
    int32_t GetTypeID() const override { return ZESH_SETTING_ZFLOAT; }
    const char* GetTypeName() const override { return "Zfloat"; }
    const char* GetCgTypeName() const override { return "float"; }
    void Assign(const cZESH_Setting& other) override;
    int32_t SetFloat(float v) override;
    float GetFloat() const override { return value; }

private:
    float value = 0.0f;
};

// Two, three or four floats; the rectangle and colour members hold four floats of their own meaning.
template <int32_t N, int32_t TYPE>
class cZESH_Setting_Floats : public cZESH_Setting {
public:
    cZESH_Setting_Floats() {
        // Runs after the initializer has zeroed the array, so a colour starts as opaque white and
        // the other variants as zeros.
        if (TYPE == ZESH_SETTING_ZCOLF)
            for (float& v : value) v = 1.0f;
    }
    void ResetValue() override;
    cZESH_Setting* Clone() const override;
    int32_t Hash() const override;
    // The type ID is part of the class, so the three variants with four floats are distinct types
    // that Assign does not mix.
    int32_t GetTypeID() const override { return TYPE; }
    const char* GetTypeName() const override;
    const char* GetCgTypeName() const override;
    float* GetFloat2Ptr() override { return TYPE == ZESH_SETTING_ZFLOAT2 ? value : nullptr; }
    float* GetFloat3Ptr() override { return TYPE == ZESH_SETTING_ZFLOAT3 ? value : nullptr; }
    float* GetFloat4Ptr() override { return TYPE == ZESH_SETTING_ZFLOAT4 ? value : nullptr; }
    float* GetColourPtr() override { return TYPE == ZESH_SETTING_ZCOLF ? value : nullptr; }
    void Assign(const cZESH_Setting& other) override;
    int32_t SetFloat2(const float* v) override;
    int32_t SetFloat3(const float* v) override;
    int32_t SetFloat4(const float* v) override;
    int32_t SetRect(const float* v) override;
    int32_t SetColour(const float* rgba) override;
    void GetFloat2(float* out) const override;
    void GetFloat3(float* out) const override;
    void GetFloat4(float* out) const override;
    void GetRect(float* out) const override;
    void GetColour(float* out) const override;

private:
    // Shared by the setters and Assign, so comparing, copying and marking happen in one place.
    int32_t Store(const float* v);
    float value[N] = {};
};

using cZESH_Setting_Zfloat2 = cZESH_Setting_Floats<2, ZESH_SETTING_ZFLOAT2>;
using cZESH_Setting_Zfloat3 = cZESH_Setting_Floats<3, ZESH_SETTING_ZFLOAT3>;
using cZESH_Setting_Zfloat4 = cZESH_Setting_Floats<4, ZESH_SETTING_ZFLOAT4>;
using cZESH_Setting_Zrectf = cZESH_Setting_Floats<4, ZESH_SETTING_ZRECTF>;
// Red, green, blue, alpha; all 1 by default.
using cZESH_Setting_Zcolf = cZESH_Setting_Floats<4, ZESH_SETTING_ZCOLF>;

class cZESH_Setting_Zmat4f : public cZESH_Setting {
public:
    void ResetValue() override;
    cZESH_Setting* Clone() const override;
    int32_t Hash() const override;
    int32_t GetTypeID() const override { return ZESH_SETTING_ZMAT4F; }
    const char* GetTypeName() const override { return "Zmat4f"; }
    const char* GetCgTypeName() const override { return "float4x4"; }
    float* GetMatrixPtr() override { return value; }
    void Assign(const cZESH_Setting& other) override;
    int32_t SetMatrix(const float* m) override;
    // Gives the stored floats in the order SetMatrix received them; nothing is transposed here.
    const float* GetMatrixData() const override { return value; }

private:
    float value[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Holds a borrowed pointer: there is no destructor that frees the texture, so its owner must keep
// it alive while it is set here.
class cZESH_Setting_Texture : public cZESH_Setting {
public:
    void ResetValue() override;
    cZESH_Setting* Clone() const override;
    int32_t Hash() const override;
    int32_t GetTypeID() const override { return ZESH_SETTING_TEXTURE; }
    const char* GetTypeName() const override { return "ZE_TEXTURE"; }
    // The flag changes only the reported sampler type, and with it the result of GetCgType.
    const char* GetCgTypeName() const override { return cube ? "samplerCUBE" : "sampler2D"; }
    void Assign(const cZESH_Setting& other) override;
    int32_t SetTexture(cZE_Texture* t) override;
    cZE_Texture* GetTexture() const override { return texture; }
    // Does not raise the changed bit, unlike the value setters.
    void SetCubeFlag(int32_t flag) override { cube = flag; }
    int32_t GetCubeFlag() const override { return cube; }

private:
    cZE_Texture* texture = nullptr;
    int32_t cube = 0;
};
