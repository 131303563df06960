/** @file cKTE_Search.cpp The name search: one filter run per kind of record on the global form. */
#include "cKTE_Search.h"


#include "BPC_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Criteria.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cFS_System.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// One run of the global form over every record of `type`; the IDs found are appended.
int32_t KTE_Search_Run(uint16_t type, const char* field, const char* text, const char* text2, std::vector<cID>* found) {
    // The form is shared by the whole program, so it is reset before this run sets its own type,
    // start and criteria on it.
    cFS_Form& form = cFS_System::GetGlobalForm();
    form.Reset();
    cFS_List result;
    form.SetWhat(type);
    form.SetFromID(cID(type, 0));
    form.AddCriteria_Bstr(field, FS_OP_CONTAINS, text, text2);
    form.SetResult(&result);
    form.Execute();
    // The list is a local and the form outlives this call, so the form must let go of it before
    // the return or it would keep a dangling pointer.
    form.SetResult(nullptr);
    for (int32_t i = 0; i < result.GetCount(); ++i) found->push_back(result.GetAt(i));
    return result.GetCount();
}

// Looks the ID up under `type`, which need not be the ID's own: people are asked for as
// KTCORE_TYPEID_Person. Without a type system the result is null, which the callers' dynamic_cast
// passes on as null.
cESYS_Base* KTE_Search_Resolve(uint16_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    return types != nullptr ? static_cast<cESYS_Base*>(types->GetObject(type, &id)) : nullptr;
}

// A kind of person left out of this list gets no name in KTE_MakeRecordRow, and its row shows " ".
bool KTE_Search_IsPerson(uint16_t type) {
    return type == KTCORE_TYPEID_Player || type == KTCORE_TYPEID_Scout || type == KTCORE_TYPEID_Coach ||
           type == KTCORE_TYPEID_ComManager || type == KTCORE_TYPEID_Physio || type == KTCORE_TYPEID_User ||
           type == KTCORE_TYPEID_Manager;
}


std::string KTE_Search_OrSpace(const std::string& text) { return text.empty() ? " " : KTE_ToUTF8(text.c_str()); }

}  // namespace

// Null counts as empty text. The converted characters are copied into the returned string before
// the temporary holding them goes.
std::string KTE_ToUTF8(const char* text) { return cBPC_CharMap::ToUTF8(text != nullptr ? text : "").c_str(); }

std::string KTE_CoreText(int32_t index) { return KTE_ToUTF8(KT_Get_Core_String(index)); }

int32_t KTE_SearchNames(const std::string& utf8_text, std::vector<cID>* found) {
    found->clear();
    std::string text = cBPC_CharMap::FromUTF8(utf8_text.c_str()).c_str();
    // A character the code page cannot hold would stand as "?" and match names holding one: nothing is found.
    if (cBPC_CharMap::ToUTF8(text.c_str()).c_str() != utf8_text) text.clear();
    // Folds only A to Z, whatever the C locale: "FC" becomes "fc", while accented capitals keep
    // their bytes.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // Stands before the early return, so an earlier search's criteria are dropped even when
    // nothing is searched for.
    cFS_System::GetGlobalForm().Reset();
    if (KT_Game_Core == nullptr || !cKT_TypeInfo::Fields_Registered() || text.empty()) return 0;
    KTE_Search_Run(KTCORE_TYPEID_Club, "CLUB_FULLNAME", text.c_str(), "", found);
    KTE_Search_Run(KTCORE_TYPEID_Manager, "PERSON_FULLNAME", text.c_str(), "*", found);
    // Only this count is returned: 2 clubs, 1 manager and 3 players put 6 IDs into `found` but
    // give 3.
    const int32_t players = KTE_Search_Run(KTCORE_TYPEID_Player, "PERSON_FULLNAME", text.c_str(), "*", found);
    cFS_System::GetGlobalForm().Reset();
    return players;
}

bool KTE_MakeRecordRow(cID id, cKTE_RecordRow* row) {
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return false;
    const uint16_t type = id.GetTypeIndex();
    row->id = id;
    row->index = std::to_string(id.GetItemIndex());
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    const cBPC_TypeID_Entry* entry = types != nullptr ? types->GetEntry(type) : nullptr;
    row->type = entry != nullptr ? entry->name : "";
    std::string name;
    if (KTE_Search_IsPerson(type)) {
        if (const auto* person = dynamic_cast<const cKT_Person*>(KTE_Search_Resolve(KTCORE_TYPEID_Person, id))) {
            // Zeroed, so the name reads as empty should nothing be written into it.
            char buffer[256] = {};
            person->Get_Short_Name(buffer, sizeof buffer);
            name = buffer;
        }
    } else if (type == KTCORE_TYPEID_Club) {
        if (const auto* club = dynamic_cast<const cKT_Club*>(KTE_Search_Resolve(type, id))) name = club->Get_Short_Name();
    } else if (type == KTCORE_TYPEID_Stadium) {
        if (const auto* stadium = dynamic_cast<const cKT_Stadium*>(KTE_Search_Resolve(type, id))) name = stadium->Get_Name();
    }
    // A record that does not resolve, or of a kind without a branch above, arrives here with an
    // empty name and gets " ".
    row->name = KTE_Search_OrSpace(name);
    std::string club;
    if (const auto* related = dynamic_cast<const cKT_Club*>(static_cast<cESYS_Base*>(cKT_TypeInfo::Club_Of(&id))))
        club = related->Get_Short_Name();
    row->club = KTE_Search_OrSpace(club);
    return true;
}
