/** @file cFS_Form.cpp Filter forms: criteria made and owned, checked in order, searches executed. */
#include "cFS_Form.h"

#include <new>

#include "cBPC_Error.h"
#include "cFS_System.h"

namespace {
// Builds criteria from a field and an operator, keeps them in a form and runs the form's search. A
// caller sets what to collect, a place to search and a result list or Lua reference, adds
// criteria, then calls Execute. A list search walks its IDs and calls back into Check for each
// one, adding those that pass to the form's result. The hook below is shared by all forms and must
// be set before searches from a core ID can find anything.
FS_SearchFromIDFunction g_search_from_id = nullptr;

// The core's types have indexes 7000 to 7999; only the core can search from them.
bool IsCoreType(uint32_t type_index) { return type_index >= 7000 && type_index <= 7999; }

template <typename C>
cFS_Criteria* Make() {
    // The nothrow form turns a failed allocation into a null pointer, which CreateCriteria tests
    // for.
    return new (std::nothrow) C();
}

// The three classes are one operator's variants in the order number, bool, text. The switch turns
// the kind known only at run time into one of them, and an unknown kind gives null.
template <typename Number, typename Bool, typename Text>
cFS_Criteria* MakeOfKind(int32_t value_type) {
    switch (value_type) {
        case FS_VALUE_ZNUMBER: return Make<Number>();
        case FS_VALUE_BOOL: return Make<Bool>();
        case FS_VALUE_BSTR: return Make<Text>();
        default: return nullptr;
    }
}
}  // namespace

void cFS_Form::SetSearchFromIDHook(FS_SearchFromIDFunction hook) { g_search_from_id = hook; }

cFS_Form::cFS_Form() { Reset(); }

cFS_Form::~cFS_Form() { Reset(); }

// Leaves the form in a state that Execute refuses until it is filled again, since what is 0.
// Clearing the vector destroys the criteria, so pointers obtained from GetCriteria are dead
// afterwards.
void cFS_Form::Reset() {
    from_id = cID();
    result = nullptr;
    from_list.Clear();
    what = 0;
    lua_to = -1;
    criteria.clear();
}

// The form keeps ownership of the criterion returned. A negative index has to be refused before
// the cast, which would turn it into a huge size_t.
cFS_Criteria* cFS_Form::GetCriteria(int32_t index) const {
    if (index < 0 || index >= GetCriteriaCount()) return nullptr;
    return criteria[static_cast<size_t>(index)].get();
}

// The returned criterion belongs to the caller and is in no form yet; the AddCriteria_ methods
// move it into one.
cFS_Criteria* cFS_Form::CreateCriteria(cFS_Field* field, int32_t op) {
    if (field == nullptr || op < FS_OP_EQUAL || op > FS_OP_CONTAINS) {
        BPC_SETERROR(BPC_ERR_GENERIC);
        return nullptr;
    }
    cFS_Criteria* made = nullptr;
    switch (op) {
        case FS_OP_EQUAL:
            made = MakeOfKind<cFS_Criteria_Znumber_Equal, cFS_Criteria_bool_Equal, cFS_Criteria_Bstr_Equal>(field->value_type);
            break;
        case FS_OP_NOT_EQUAL:
            made = MakeOfKind<cFS_Criteria_Znumber_NotEqual, cFS_Criteria_bool_NotEqual, cFS_Criteria_Bstr_NotEqual>(
                field->value_type);
            break;
        case FS_OP_GREATER:
            made = MakeOfKind<cFS_Criteria_Znumber_Greater, cFS_Criteria_bool_Greater, cFS_Criteria_Bstr_Greater>(
                field->value_type);
            break;
        case FS_OP_LESS:
            made = MakeOfKind<cFS_Criteria_Znumber_Less, cFS_Criteria_bool_Less, cFS_Criteria_Bstr_Less>(field->value_type);
            break;
        case FS_OP_TRUE:
            made = MakeOfKind<cFS_Criteria_Znumber_True, cFS_Criteria_bool_True, cFS_Criteria_Bstr_True>(field->value_type);
            break;
        case FS_OP_FALSE:
            made = MakeOfKind<cFS_Criteria_Znumber_False, cFS_Criteria_bool_False, cFS_Criteria_Bstr_False>(field->value_type);
            break;
        case FS_OP_RANGE:
            made = MakeOfKind<cFS_Criteria_Znumber_Range, cFS_Criteria_bool_Range, cFS_Criteria_Bstr_Range>(field->value_type);
            break;
        case FS_OP_EXISTS:
            made = MakeOfKind<cFS_Criteria_Znumber_Exists, cFS_Criteria_bool_Exists, cFS_Criteria_Bstr_Exists>(
                field->value_type);
            break;
        // The operator was checked to lie within 1 to 9 above, so only FS_OP_CONTAINS arrives
        // here. A new operator code needs its own case and a wider check.
        default:
            made = MakeOfKind<cFS_Criteria_Znumber_Contains, cFS_Criteria_bool_Contains, cFS_Criteria_Bstr_Contains>(
                field->value_type);
            break;
    }
    if (made == nullptr) {
        // The operator is already known to be good, so this test singles out a bad kind, such as
        // 4.
        if (field->value_type < FS_VALUE_ZNUMBER || field->value_type > FS_VALUE_BSTR) BPC_SETERROR(BPC_ERR_GENERIC);
        return nullptr;
    }
    // The criterion only borrows the field, so the field has to outlive it.
    made->field = field;
    return made;
}

// The criteria are joined by "and", and the first failure ends the loop. Answers of 1, 2, 0 give
// 0, answers of 1, 2 give 1, and a form without criteria passes each ID.
int32_t cFS_Form::Check(cID id) {
    // Not applicable (2) counts as passed: a club is not excluded by a player field.
    for (const std::unique_ptr<cFS_Criteria>& c : criteria)
        if (c->Evaluate(this, id) == FS_FAIL) return 0;
    return 1;
}

int32_t cFS_Form::Execute() {
    if (what == 0) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (result == nullptr) {
        // Without a result list the form collects into its own, but only when a Lua reference is
        // set; both -1 and 0 count as none. GetResult then returns that own list.
        if (lua_to == -1 || lua_to == 0) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        own_result.Clear();
        result = &own_result;
    }
    // A filled list takes precedence over from_id. With an empty list, an ID whose type index is
    // outside 7000 to 7999, say 8000, starts no search and adds nothing.
    if (from_list.IsEmpty()) {
        const uint32_t type_index = from_id.GetTypeIndex();
        if (type_index != 0 && IsCoreType(type_index) && g_search_from_id) g_search_from_id(this);
    } else {
        from_list.FS_Search(this);
    }
    from_list.Clear();
    return BPC_Error().GetCurrent();
}

// An unknown field name arrives as a null field and gets its own error code here, before
// CreateCriteria would report the generic one. Callers test made, not the returned code, to learn
// whether there is a criterion.
int32_t cFS_Form::AddCriteria(cFS_Field* field, int32_t op, cFS_Criteria*& made) {
    made = nullptr;
    if (field == nullptr) return BPC_SETERROR(BPC_ERR_FILTER_NO_CRITERIA);
    made = CreateCriteria(field, op);
    return BPC_Error().GetCurrent();
}

int32_t cFS_Form::AddCriteria_Bstr(const char* field_name, int32_t op, const char* value, const char* value2) {
    cFS_Criteria* made = nullptr;
    const int32_t code = AddCriteria(cFS_System::FindField(field_name), op, made);
    if (made == nullptr) return code;
    // Field texts are stored lowered, so the values are lowered too.
    cBPC_String v(value);
    // An empty text needs no call, as a new criterion starts with empty values. On a number field
    // the setters do nothing, so Equal with "7" would compare against 0.0.
    if (v.IsNotEmpty()) {
        v.MakeLower(true);
        made->SetValue_Bstr(v.GetText());
    }
    cBPC_String v2(value2);
    if (v2.IsNotEmpty()) {
        v2.MakeLower(true);
        made->SetValue2_Bstr(v2.GetText());
    }
    // The vector takes ownership here. Until then made is a raw pointer, so an early return added
    // above would leak it.
    criteria.emplace_back(made);
    return BPC_Error().GetCurrent();
}

int32_t cFS_Form::AddCriteria_Bool(const char* field_name, int32_t op, bool value, bool value2) {
    cFS_Criteria* made = nullptr;
    const int32_t code = AddCriteria(cFS_System::FindField(field_name), op, made);
    if (made == nullptr) return code;
    made->SetValue_Bool(value);
    made->SetValue2_Bool(value2);
    criteria.emplace_back(made);
    return BPC_Error().GetCurrent();
}

// For Range, value is the lower and value2 the upper bound, both included and not swapped: 20 and
// 10 match no number. The other operators store value2 but do not compare with it.
int32_t cFS_Form::AddCriteria_Znumber(const char* field_name, int32_t op, double value, double value2) {
    cFS_Criteria* made = nullptr;
    const int32_t code = AddCriteria(cFS_System::FindField(field_name), op, made);
    if (made == nullptr) return code;
    made->SetValue_Znumber(value);
    made->SetValue2_Znumber(value2);
    criteria.emplace_back(made);
    return BPC_Error().GetCurrent();
}
