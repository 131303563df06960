/** @file cFS_Criteria.cpp How each operator compares a value read from an entity, for each value kind. */
#include "cFS_Criteria.h"

#include <cstring>

// Defines the comparison step of each criterion class, plus the conversion of a number to an ID.
// Evaluate in the template base reads the entity's value through the field's getter and passes it
// here as x, while value and value2 are the criterion's own operands. Fields that do not apply are
// answered before this step, so a comparison gives only FS_PASS or FS_FAIL. Pairs of kind and
// operator with a constant false still exist as classes: the factory can make them, and they fail
// each entity that has the field.
#define FS_COMPARE(CLASS, TYPE, EXPR) \
    int32_t CLASS::Compare(cFS_Form*, cID, [[maybe_unused]] const TYPE& x) const { return (EXPR) ? FS_PASS : FS_FAIL; }

// Numbers: exact double comparisons.
FS_COMPARE(cFS_Criteria_Znumber_Equal, double, x == value)
FS_COMPARE(cFS_Criteria_Znumber_NotEqual, double, x != value)
FS_COMPARE(cFS_Criteria_Znumber_Greater, double, x > value)
FS_COMPARE(cFS_Criteria_Znumber_Less, double, x < value)
FS_COMPARE(cFS_Criteria_Znumber_True, double, x != 0.0)
FS_COMPARE(cFS_Criteria_Znumber_False, double, x == 0.0)
FS_COMPARE(cFS_Criteria_Znumber_Range, double, value <= x && x <= value2)
FS_COMPARE(cFS_Criteria_Znumber_Exists, double, x == 1.0)
FS_COMPARE(cFS_Criteria_Znumber_Contains, double, false)

FS_COMPARE(cFS_Criteria_bool_Equal, bool, x == value)
FS_COMPARE(cFS_Criteria_bool_NotEqual, bool, x != value)
FS_COMPARE(cFS_Criteria_bool_Greater, bool, false)
FS_COMPARE(cFS_Criteria_bool_Less, bool, false)
FS_COMPARE(cFS_Criteria_bool_True, bool, x)
FS_COMPARE(cFS_Criteria_bool_False, bool, !x)
FS_COMPARE(cFS_Criteria_bool_Range, bool, false)
FS_COMPARE(cFS_Criteria_bool_Exists, bool, false)
FS_COMPARE(cFS_Criteria_bool_Contains, bool, false)

// Texts: both sides are stored lowered, so comparisons are byte-wise; null equals empty.
FS_COMPARE(cFS_Criteria_Bstr_Equal, cBPC_String, x == value)
FS_COMPARE(cFS_Criteria_Bstr_NotEqual, cBPC_String, x != value)
FS_COMPARE(cFS_Criteria_Bstr_Greater, cBPC_String, false)
FS_COMPARE(cFS_Criteria_Bstr_Less, cBPC_String, false)
FS_COMPARE(cFS_Criteria_Bstr_True, cBPC_String, x.IsNotEmpty())
FS_COMPARE(cFS_Criteria_Bstr_False, cBPC_String, x.IsEmpty())
FS_COMPARE(cFS_Criteria_Bstr_Range, cBPC_String, false)
FS_COMPARE(cFS_Criteria_Bstr_Exists, cBPC_String, false)
FS_COMPARE(cFS_Criteria_Bstr_Contains, cBPC_String,
           value.IsNotEmpty() && x.IsNotEmpty() && std::strstr(x.GetText(), value.GetText()) != nullptr)

#undef FS_COMPARE

bool FS_NumberToID(double value, cID& out) {
    // The range is tested before the cast because converting an out-of-range double to uint32_t is
    // undefined. 4294967295.5 passes and truncates to 4294967295, while -0.5 is refused although
    // it would truncate to 0. On refusal out keeps its old content.
    if (!(value >= 0.0) || value >= 4294967296.0) return false;  // also refuses NaN
    out = cID::FromValue(static_cast<uint32_t>(value));
    return true;
}
