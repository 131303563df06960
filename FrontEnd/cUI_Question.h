/** @file cUI_Question.h The front end's question definitions: each question's ID, name, type and named results,
 * read from "quest.r2". */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cID.h"

class cBPC_UIDSystem;
class cR2_Section;

class cUI_Question {
public:
    static constexpr size_t NAME_SIZE = 256;
    struct Result {
        int32_t value = 0;
        char name[NAME_SIZE] = {};
    };

    cUI_Question() = default;
    virtual ~cUI_Question() = default;
    // ID 0, name and description emptied, the word 0; the results stay.
    virtual void Clear();

    // One question section: "id" (type half always the question type), "name", "desc", "type", then
    // "r_amount" results from the section "results". 1.
    int32_t Read(cR2_Section& section);
    // 0 when a result of that value or that name (case-insensitive) is held already; else appended.
    int32_t Add_Result(const Result& result);
    // Case-insensitive; null for a null or empty text. Only names of 1 to 255 characters match.
    const Result* Find_Result_By_Name(const char* name) const;
    const Result* Find_Result_By_Value(int32_t value) const;

    cID Get_ID() const { return id; }
    const std::string& Get_Name() const { return name; }
    const std::string& Get_Description() const { return description; }
    int32_t Get_Type() const { return type; }
    const std::vector<Result>& Get_Results() const { return results; }

private:
    cID id;
    std::string name;
    std::string description;
    int32_t word = 0;
    int32_t type = 0;
    std::vector<Result> results;
};

// The questions in file order; the UI system's question pool marks their IDs' index halves.
struct cUI_Question_Store {
    std::vector<std::unique_ptr<cUI_Question>> questions;
    cBPC_UIDSystem* pool = nullptr;
};

// Clears the store and reads "quest.r2" of the <UI> folder. 0 (the store left empty, nothing printed) for a
// missing or damaged file or one without "info"; else 1.
int32_t Load_Question_Definitions(cUI_Question_Store& store);
// As Load_Question_Definitions, from the file at the path.
int32_t Load_Question_Definitions_From(cUI_Question_Store& store, const char* path);
