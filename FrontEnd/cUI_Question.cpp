/** @file cUI_Question.cpp Reading the question definitions and looking their results up. */
#include "cUI_Question.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "UI_TypeIDs.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cBPC_UIDSystem.h"
#include "cFR_Base.h"
#include "cR2_Data.h"
#include "cR2_Section.h"
#include "cR2_System.h"

namespace {
constexpr int32_t QUESTIONS_STORE = 349525;
constexpr const char* QUESTIONS_FILE = "quest.r2";

// A result's name as stored: at most 255 characters.
bool Question_NameFits(const char* name) {
    const size_t n = name != nullptr ? strnlen(name, cUI_Question::NAME_SIZE) : 0;
    return n >= 1 && n < cUI_Question::NAME_SIZE;
}
// No file holds more sections or keys than its store has node headers: a larger count is cut to that, so a
// damaged count cannot keep the loader searching.
int32_t Question_Room(const cR2_System* r2) {
    const cR2_Data* store = r2 != nullptr ? r2->GetStore() : nullptr;
    return store != nullptr ? store->GetUsed() / R2_NODE_HEADER_SIZE : 0;
}
}  // namespace

void cUI_Question::Clear() {
    id = cID();
    name.clear();
    description.clear();
    word = 0;
}

int32_t cUI_Question::Read(cR2_Section& section) {
    const cID read = cID::FromValue(static_cast<uint32_t>(FR_ReadInt(section, "id", 0)));
    id = cID(UILIB_TYPEID::Question, read.GetItemIndex());
    name = FR_ReadString(section, "name");
    description = FR_ReadString(section, "desc");
    word = 0;
    type = FR_ReadInt(section, "type", 0);
    const int32_t amount = FR_ReadInt(section, "r_amount", 0);
    cR2_Section list(section.GetSystem());
    section.FindSection(list, "results");
    if (list.IsNotFound() || !list.IsFound()) return 1;
    // One walk of the list: each result's first name and value keys, numbered within the count and the file.
    const int64_t last = std::min<int64_t>(amount, Question_Room(section.GetSystem()));
    struct Keys {
        cR2_Key name, value;
    };
    std::map<int32_t, Keys> numbered;
    list.Walk([&](cR2_Section& at, bool) {
        const char* key = at.GetName();
        const int32_t by_name = FR_NumberedName(key, "r", "_name");
        const int32_t d = by_name != 0 ? by_name : FR_NumberedName(key, "r", "_value");
        if (d < 1 || d > last) return;
        // A key's name matches in its own letter case, as a search by name would.
        const std::string exact = "r" + std::to_string(d) + (by_name != 0 ? "_name" : "_value");
        if (!at.IsNamed(exact.c_str())) return;
        cR2_Key& slot = by_name != 0 ? numbered[d].name : numbered[d].value;
        if (!slot.IsFound()) slot.Assign(at);
    });
    for (const auto& [d, keys] : numbered) {
        cBPC_String text;
        if (keys.name.GetString(text) == nullptr || text.c_str()[0] == '\0') continue;
        Result result;
        // A value key of another type leaves the value 0, as a missing one does.
        keys.value.GetInt(0, &result.value);
        std::strncpy(result.name, text.c_str(), NAME_SIZE - 1);
        Add_Result(result);
    }
    return 1;
}

int32_t cUI_Question::Add_Result(const Result& result) {
    if (Find_Result_By_Value(result.value) != nullptr) return 0;
    if (Question_NameFits(result.name) && Find_Result_By_Name(result.name) != nullptr) return 0;
    results.push_back(result);
    return 1;
}

const cUI_Question::Result* cUI_Question::Find_Result_By_Name(const char* text) const {
    if (text == nullptr || text[0] == '\0') return nullptr;
    for (const Result& r : results)
        if (Question_NameFits(r.name) && strncasecmp(r.name, text, NAME_SIZE) == 0) return &r;
    return nullptr;
}

const cUI_Question::Result* cUI_Question::Find_Result_By_Value(int32_t value) const {
    for (const Result& r : results)
        if (r.value == value) return &r;
    return nullptr;
}

int32_t Load_Question_Definitions(cUI_Question_Store& store) {
    const char* folder = BPC_Paths().GetPath("<UI>", "[UI]");
    const std::string path = std::string(folder != nullptr ? folder : "") + QUESTIONS_FILE;
    return Load_Question_Definitions_From(store, path.c_str());
}

int32_t Load_Question_Definitions_From(cUI_Question_Store& store, const char* path) {
    store.questions.clear();
    if (store.pool != nullptr) store.pool->Initialise(500000, false);
    std::vector<uint8_t> bytes;
    cR2_System r2;
    r2.Create(QUESTIONS_STORE);
    if (path == nullptr || !BPC_LoadFileBytes(path, bytes) || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !r2.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), path) || !r2.HasData())
        return 0;
    cR2_Section root(&r2), info(&r2);
    root.SetToRoot();
    root.FindSection(info, "info");
    if (info.IsNotFound() || !info.IsFound()) return 0;
    const int32_t amount = FR_ReadInt(info, "amount", 0);
    // One walk of the file: each question's first section, numbered within the count and the file.
    const int64_t last = std::min<int64_t>(amount, Question_Room(&r2));
    std::map<int32_t, cR2_Section> numbered;
    root.Walk([&](cR2_Section& at, bool is_section) {
        const int32_t i = is_section ? FR_NumberedName(at.GetName(), "q_", "") : 0;
        if (i >= 1 && i <= last) numbered.emplace(i, at);
    });
    for (auto& [i, section] : numbered) {
        auto question = std::make_unique<cUI_Question>();
        question->Read(section);
        if (store.pool != nullptr) store.pool->Reserve(question->Get_ID().GetItemIndex());
        store.questions.push_back(std::move(question));
    }
    return 1;
}
