/** @file kt_person_names.cpp A person's names from the name tables and the overlay, and his experience and age texts. */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cBPC_MSA.h"
#include "cBPC_String.h"
#include "cKT_Name_Generator.h"
#include "cKT_Person.h"
#include "cLuaVM.h"
#include "kt_strings.h"

namespace {
// Finds the text for a person's names by trying an overlay, then a row of the players table, then
// the managers table by his own ID. The plain getters honour the overlay and may pass a surname
// through the name generator, while the stored ones give the table's surname unaltered. Short
// names are built from these texts into the caller's buffer. Altered surnames and age texts live
// in shared buffers, so a returned pointer holds its text until the next such call.
constexpr int32_t PERSON_NAMES_FIRST_NAME_COLUMN = 12;
constexpr int32_t PERSON_NAMES_LAST_NAME_COLUMN = 16;
constexpr int32_t PERSON_NAMES_STRING_NONE = 159;

// A column's text of a row; a row the table lacks reads as the tables read an index beyond their texts.
const char* Row_Text(const cBPC_MSA_Persons& table, int32_t row, int32_t column) {
    const cBPC_MSA_PersonRecord* record = table.GetRecord(row);
    if (record == nullptr) return table.GetString(UINT32_MAX);
    return table.GetString(record->U32At(column));
}

// A missing row reads as 0, so callers cannot tell it from a stored 0.
int32_t Row_Column(const cBPC_MSA_Persons& table, int32_t row, int32_t column) {
    const cBPC_MSA_PersonRecord* record = table.GetRecord(row);
    return record != nullptr ? static_cast<int32_t>(record->U32At(column)) : 0;
}

// A manager's name from the managers table's row of his ID, unless the overlay renamed him.
const char* Manager_Text(const cDBString& name, cID id, int32_t column) {
    return name.HasOverlay() ? name.GetOverlayText() : Row_Text(BPC_MSA_Managers(), id.GetItemIndex(), column);
}

// Shared by every person, as the altered surnames are.
char Altered_Buffer[cKT_Person::TEXT_SIZE];
// Holds the latest age text for whichever person was asked last; copy it to keep it.
char Age_Buffer[cKT_Person::TEXT_SIZE];

// Works on a copy because the generator changes the string in place. Null becomes an empty name,
// and a long result is cut to the buffer.
const char* Person_Names_Altered(const char* text) {
    cBPC_String name(text != nullptr ? text : "");
    cKT_Name_Generator::Alter_Name(name);
    std::snprintf(Altered_Buffer, sizeof Altered_Buffer, "%s", name.c_str());
    return Altered_Buffer;
}

void Write_Short(char* buffer, size_t size, const char* first, const char* last) {
    if (buffer == nullptr || size == 0) return;
    // First name "John" and last name "Smith" give "J Smith"; without a first name the last name
    // stands alone, with no leading space.
    if (first != nullptr && first[0] != '\0') std::snprintf(buffer, size, "%c %s", first[0], last);
    else std::snprintf(buffer, size, "%s", last);
}

void Person_Names_Copy_Text(char* buffer, size_t size, const char* text) {
    if (buffer != nullptr && size > 0) std::snprintf(buffer, size, "%s", text);
}
}  // namespace

// The result has two meanings: for a manager or user without an overlay it is the value in his
// table column, otherwise it is the stored index, which the text getters use as a players table
// row.
int32_t cKT_Person::Get_Firstname() const {
    if (Is_Manager_Or_User() && !firstname.HasOverlay() && id.GetItemIndex() != 0)
        return Row_Column(BPC_MSA_Managers(), id.GetItemIndex(), PERSON_NAMES_FIRST_NAME_COLUMN);
    return firstname.GetStringIndex();
}

int32_t cKT_Person::Get_Lastname() const {
    if (Is_Manager_Or_User() && !lastname.HasOverlay() && id.GetItemIndex() != 0)
        return Row_Column(BPC_MSA_Managers(), id.GetItemIndex(), PERSON_NAMES_LAST_NAME_COLUMN);
    return lastname.GetStringIndex();
}

void cKT_Person::Set_Firstname(int32_t string_index) { firstname.SetStringIndex(string_index); }
void cKT_Person::Set_lastname(int32_t string_index) { lastname.SetStringIndex(string_index); }
cDBString* cKT_Person::Get_Firstname_DBString() { return &firstname; }
const cDBString* cKT_Person::Get_Firstname_DBString() const { return &firstname; }
cDBString* cKT_Person::Get_Lastname_DBString() { return &lastname; }
const cDBString* cKT_Person::Get_Lastname_DBString() const { return &lastname; }

const char* cKT_Person::Get_Firstname_Text() const {
    if (firstname.HasOverlay()) return firstname.GetOverlayText();
    return Get_Stored_Firstname_Text();
}

// A non-zero index takes priority even for a manager; his own row serves when none is set. Anyone
// else without an index reads players row 0.
const char* cKT_Person::Get_Stored_Firstname_Text() const {
    if (firstname.GetStringIndex() != 0)
        return Row_Text(BPC_MSA_Players(), firstname.GetStringIndex(), PERSON_NAMES_FIRST_NAME_COLUMN);
    if (Is_Manager_Or_User()) return Row_Text(BPC_MSA_Managers(), id.GetItemIndex(), PERSON_NAMES_FIRST_NAME_COLUMN);
    return Row_Text(BPC_MSA_Players(), 0, PERSON_NAMES_FIRST_NAME_COLUMN);
}

// Only the managers table branch alters the surname and so returns the shared buffer. Overlay and
// players table texts come back unchanged.
const char* cKT_Person::Get_Lastname_Text() const {
    if (lastname.HasOverlay()) return lastname.GetOverlayText();
    if (lastname.GetStringIndex() == 0 && Is_Manager_Or_User())
        return Person_Names_Altered(Row_Text(BPC_MSA_Managers(), id.GetItemIndex(), PERSON_NAMES_LAST_NAME_COLUMN));
    return Row_Text(BPC_MSA_Players(), lastname.GetStringIndex(), PERSON_NAMES_LAST_NAME_COLUMN);
}

const char* cKT_Person::Get_Stored_Lastname_Text() const {
    if (lastname.GetStringIndex() != 0)
        return Row_Text(BPC_MSA_Players(), lastname.GetStringIndex(), PERSON_NAMES_LAST_NAME_COLUMN);
    if (Is_Manager_Or_User()) return Row_Text(BPC_MSA_Managers(), id.GetItemIndex(), PERSON_NAMES_LAST_NAME_COLUMN);
    return Row_Text(BPC_MSA_Players(), 0, PERSON_NAMES_LAST_NAME_COLUMN);
}

// For a manager or user with an ID this bypasses the stored index and goes from overlay straight
// to his table row. The surname is altered even when it comes from the overlay, unlike in
// Get_Lastname_Text.
void cKT_Person::Get_Short_Name(char* buffer, size_t size) const {
    if (Is_Manager_Or_User() && id.GetItemIndex() != 0) {
        Write_Short(buffer, size, Manager_Text(firstname, id, PERSON_NAMES_FIRST_NAME_COLUMN),
                    Person_Names_Altered(Manager_Text(lastname, id, PERSON_NAMES_LAST_NAME_COLUMN)));
        return;
    }
    Write_Short(buffer, size, Get_Firstname_Text(), Get_Lastname_Text());
}

// A manager's overlay still shows here, and only the alteration is skipped. For other people the
// stored getters ignore the overlay as well.
void cKT_Person::Get_Stored_Short_Name(char* buffer, size_t size) const {
    if (Is_Manager_Or_User() && id.GetItemIndex() != 0) {
        Write_Short(buffer, size, Manager_Text(firstname, id, PERSON_NAMES_FIRST_NAME_COLUMN),
                    Manager_Text(lastname, id, PERSON_NAMES_LAST_NAME_COLUMN));
        return;
    }
    Write_Short(buffer, size, Get_Stored_Firstname_Text(), Get_Stored_Lastname_Text());
}

// Full names have the short form too: an initial and the surname.
void cKT_Person::Get_Full_Name(char* buffer, size_t size) const { Get_Short_Name(buffer, size); }
void cKT_Person::Get_Stored_Full_Name(char* buffer, size_t size) const { Get_Stored_Short_Name(buffer, size); }

int32_t cKT_Person::Get_Experience_Level() const {
    const float curve = Get_Experience_Curve();
    // Written as a negated range so that NaN also fails it and gives level 0.
    if (!(curve >= 0.0f && curve < 101.0f)) return 0;
    // The fraction is dropped before the bands are tested, so 45.9 counts as 45 and gives level 2,
    // while 46 gives level 3.
    const int32_t v = static_cast<int32_t>(curve);
    if (v > 90) return 6;
    if (v > 75) return 5;
    if (v > 60) return 4;
    if (v >= 46) return 3;
    if (v <= 30) return 1;
    return 2;
}

const char* cKT_Person::Get_Experience_Text() const {
    // Indexed by the level, so its seven entries must stay in step with levels 0 to 6.
    static constexpr int32_t STRINGS[7] = {PERSON_NAMES_STRING_NONE, 140, 414, 138, 137, 136, 141};
    return KT_Get_Core_String(STRINGS[Get_Experience_Level()]);
}

// Writes the same string whoever the person is.
void cKT_Person::Get_Job_Text(char* buffer, size_t size) const { Person_Names_Copy_Text(buffer, size, KT_Get_Core_String(PERSON_NAMES_STRING_NONE)); }

const char* cKT_Person::Get_Age_Description() const {
    // Cleared first because the shared buffer may still hold another person's text; clearing it
    // again after a failure drops anything partly written.
    Age_Buffer[0] = '\0';
    // A failing call leaves the text empty.
    if (cLuaVM::Call(&LUA_VM(), "core.person.cKT_Person_AgeDescription", "i>s", static_cast<int>(id.GetValue()),
                     Age_Buffer, static_cast<int32_t>(sizeof Age_Buffer)) == 0)
        Age_Buffer[0] = '\0';
    return Age_Buffer;
}
