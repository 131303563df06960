/** @file cUI_Question.cpp Reading the question definitions and looking their results up. */
#include "cUI_Question.h"

#include <strings.h>

#include <cstring>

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
    const int32_t room = Question_Room(section.GetSystem());
    for (int32_t d = 1; d <= amount && d <= room; ++d) {
        const std::string value_key = "r" + std::to_string(d) + "_value";
        const std::string name_key = "r" + std::to_string(d) + "_name";
        const std::string text = FR_ReadString(list, name_key.c_str());
        if (text.empty()) continue;
        Result result;
        result.value = FR_ReadInt(list, value_key.c_str(), 0);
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
    const int32_t room = Question_Room(&r2);
    for (int32_t i = 1; i <= amount && i <= room; ++i) {
        const std::string key = "q_" + std::to_string(i);
        cR2_Section section(&r2);
        root.FindSection(section, key.c_str());
        if (section.IsNotFound() || !section.IsFound()) continue;
        auto question = std::make_unique<cUI_Question>();
        question->Read(section);
        if (store.pool != nullptr) store.pool->Reserve(question->Get_ID().GetItemIndex());
        store.questions.push_back(std::move(question));
    }
    return 1;
}
