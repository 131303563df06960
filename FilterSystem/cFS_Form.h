/** @file cFS_Form.h A filter request: where to search, what to collect, and the criteria to pass. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cFS_Criteria.h"
#include "cFS_List.h"
#include "cID.h"

class cFS_Form;
// Searches from a core ID or a bare core type; supplied by the game core.
using FS_SearchFromIDFunction = int32_t (*)(cFS_Form* form);

class cFS_Form {
public:
    cFS_Form();
    ~cFS_Form();
    cFS_Form(const cFS_Form&) = delete;
    cFS_Form& operator=(const cFS_Form&) = delete;

    void Reset();
    int32_t Check(cID id);
    int32_t Execute();

    int32_t AddCriteria_Bstr(const char* field_name, int32_t op, const char* value, const char* value2);
    int32_t AddCriteria_Bool(const char* field_name, int32_t op, bool value, bool value2);
    int32_t AddCriteria_Znumber(const char* field_name, int32_t op, double value, double value2);
    // Makes the criterion class for the field's kind and the operator; null on bad input.
    static cFS_Criteria* CreateCriteria(cFS_Field* field, int32_t op);

    void SetFromID(cID id) { from_id = id; }
    cID GetFromID() const { return from_id; }
    cFS_List& GetFromList() { return from_list; }
    void SetResult(cFS_List* list) { result = list; }
    cFS_List* GetResult() const { return result; }
    void SetLuaTo(int32_t reference) { lua_to = reference; }
    int32_t GetLuaTo() const { return lua_to; }
    void SetWhat(int32_t type_index) { what = type_index; }
    int32_t GetWhat() const { return what; }
    int32_t GetCriteriaCount() const { return static_cast<int32_t>(criteria.size()); }
    cFS_Criteria* GetCriteria(int32_t index) const;

    static void SetSearchFromIDHook(FS_SearchFromIDFunction hook);

private:
    int32_t AddCriteria(cFS_Field* field, int32_t op, cFS_Criteria*& made);

    // The form owns its criteria and frees them on reset.
    std::vector<std::unique_ptr<cFS_Criteria>> criteria;
    cID from_id = cID();
    cFS_List from_list;
    cFS_List* result = nullptr;
    int32_t lua_to = -1;
    int32_t what = 0;
    cFS_List own_result;
};
