/** @file cFS_Criteria.h Filter criteria: one registered field, one operator, one or two values. */
#pragma once

#include <cstdint>
#include <type_traits>

#include "cBPC_String.h"
#include "cFS_Field.h"
#include "cID.h"

class cFS_Form;

enum : int32_t {
    FS_OP_EQUAL = 1,
    FS_OP_NOT_EQUAL = 2,
    FS_OP_GREATER = 3,
    FS_OP_LESS = 4,
    FS_OP_TRUE = 5,
    FS_OP_FALSE = 6,
    FS_OP_RANGE = 7,
    FS_OP_EXISTS = 8,
    FS_OP_CONTAINS = 9,
};

// Value kinds of a field.
enum : int32_t {
    FS_VALUE_ZNUMBER = 1,
    FS_VALUE_BOOL = 2,
    FS_VALUE_BSTR = 3,
};

// Evaluate answers: the entity fails, passes, or has no such field.
enum : int32_t {
    FS_FAIL = 0,
    FS_PASS = 1,
    FS_NOT_APPLICABLE = 2,
};

class cFS_Criteria {
public:
    virtual ~cFS_Criteria() = default;
    virtual void Reset() { field = nullptr; }
    virtual int32_t Evaluate(cFS_Form*, cID) { return FS_NOT_APPLICABLE; }
    virtual int32_t GetOperator() const { return 0; }
    // Accessors of the other kinds do nothing: a value set through the wrong kind is lost.
    virtual void GetValue_Bstr(cBPC_String&) const {}
    virtual void GetValue_Bool(bool&) const {}
    virtual void GetValue_Znumber(double&) const {}
    virtual void SetValue_Bstr(const char*) {}
    virtual void SetValue_Bool(bool) {}
    virtual void SetValue_Znumber(double) {}
    virtual void GetValue2_Bstr(cBPC_String&) const {}
    virtual void GetValue2_Bool(bool&) const {}
    virtual void GetValue2_Znumber(double&) const {}
    virtual void SetValue2_Bstr(const char*) {}
    virtual void SetValue2_Bool(bool) {}
    virtual void SetValue2_Znumber(double) {}

    cFS_Field* field = nullptr;
};

// The value part shared by the nine operators of a kind; OP is the operator code.
template <typename T, int32_t OP>
class cFS_CriteriaT : public cFS_Criteria {
public:
    void Reset() override {
        cFS_Criteria::Reset();
        value = T();
        value2 = T();
    }
    // Reads the field into a value of this kind, then compares; a field that does not apply gives 2.
    int32_t Evaluate(cFS_Form* form, cID id) override {
        T read = T();
        if (field == nullptr || field->getter == nullptr) return FS_NOT_APPLICABLE;
        if (field->getter(this, form, id, &read) == FS_NOT_APPLICABLE) return FS_NOT_APPLICABLE;
        return Compare(form, id, read);
    }
    int32_t GetOperator() const override { return OP; }
    virtual int32_t Compare(cFS_Form* form, cID id, const T& read) const = 0;

    void GetValue_Bstr(cBPC_String& out) const override {
        if constexpr (std::is_same_v<T, cBPC_String>) out = value;
    }
    void GetValue_Bool(bool& out) const override {
        if constexpr (std::is_same_v<T, bool>) out = value;
    }
    void GetValue_Znumber(double& out) const override {
        if constexpr (std::is_same_v<T, double>) out = value;
    }
    void SetValue_Bstr(const char* text) override {
        if constexpr (std::is_same_v<T, cBPC_String>) value.Set(text);
    }
    void SetValue_Bool(bool b) override {
        if constexpr (std::is_same_v<T, bool>) value = b;
    }
    void SetValue_Znumber(double x) override {
        if constexpr (std::is_same_v<T, double>) value = x;
    }
    void GetValue2_Bstr(cBPC_String& out) const override {
        if constexpr (std::is_same_v<T, cBPC_String>) out = value2;
    }
    void GetValue2_Bool(bool& out) const override {
        if constexpr (std::is_same_v<T, bool>) out = value2;
    }
    void GetValue2_Znumber(double& out) const override {
        if constexpr (std::is_same_v<T, double>) out = value2;
    }
    void SetValue2_Bstr(const char* text) override {
        if constexpr (std::is_same_v<T, cBPC_String>) value2.Set(text);
    }
    void SetValue2_Bool(bool b) override {
        if constexpr (std::is_same_v<T, bool>) value2 = b;
    }
    void SetValue2_Znumber(double x) override {
        if constexpr (std::is_same_v<T, double>) value2 = x;
    }

    T value = T();
    T value2 = T();
};

// The 27 concrete classes: each kind with each operator.
#define FS_DECLARE_CRITERIA(KIND, TYPE, OPNAME, OPCODE)                                 \
    class cFS_Criteria_##KIND##_##OPNAME final : public cFS_CriteriaT<TYPE, OPCODE> {  \
    public:                                                                            \
        int32_t Compare(cFS_Form* form, cID id, const TYPE& read) const override;      \
    };
#define FS_DECLARE_KIND(KIND, TYPE)                    \
    FS_DECLARE_CRITERIA(KIND, TYPE, Equal, 1)          \
    FS_DECLARE_CRITERIA(KIND, TYPE, NotEqual, 2)       \
    FS_DECLARE_CRITERIA(KIND, TYPE, Greater, 3)        \
    FS_DECLARE_CRITERIA(KIND, TYPE, Less, 4)           \
    FS_DECLARE_CRITERIA(KIND, TYPE, True, 5)           \
    FS_DECLARE_CRITERIA(KIND, TYPE, False, 6)          \
    FS_DECLARE_CRITERIA(KIND, TYPE, Range, 7)          \
    FS_DECLARE_CRITERIA(KIND, TYPE, Exists, 8)         \
    FS_DECLARE_CRITERIA(KIND, TYPE, Contains, 9)

FS_DECLARE_KIND(Znumber, double)
FS_DECLARE_KIND(bool, bool)
FS_DECLARE_KIND(Bstr, cBPC_String)

#undef FS_DECLARE_KIND
#undef FS_DECLARE_CRITERIA

// A number criterion value read as a cID (truncated toward zero, as the getters read it); false when
// it is no 32-bit unsigned value, so an ID field does not apply rather than matching a wrong ID.
bool FS_NumberToID(double value, cID& out);
