/** @file cKT_Player_Names.cpp A player's names: the names table's rows, the known-as name and the user's edits. */
#include "cKT_Player.h"

#include <cstdio>

#include "cBPC_MSA.h"
#include "cBPC_String.h"
#include "cKT_Name_Generator.h"
#include "kt_strings.h"

namespace {

// Supplies a player's names from the user's edits and the players table. The plain getters prefer
// an edit, then the row's known-as text, then the first or last name column. The Stored getters
// ignore edits and return the table's text unaltered. In the plain getters, known-as texts and
// last names from the table pass through Alter_Name, while first names from their column do not.
constexpr int32_t PLAYER_NAMES_FIRST_NAME_COLUMN = 12;
constexpr int32_t PLAYER_NAMES_LAST_NAME_COLUMN = 16;
constexpr int32_t KNOWN_AS_COLUMN = 20;  // the known-as text; 0 when the row has none
constexpr uint32_t NO_TEXT = 0xFFFFFFFFu;  // reads "Not Defined" with the table's error

// A column of a row of the players table; a row the table lacks names a text it lacks too.
uint32_t Column(int32_t row, int32_t column) {
    const cBPC_MSA_PersonRecord* record = BPC_MSA_Players().GetRecord(row);
    return record != nullptr ? record->U32At(column) : NO_TEXT;
}

const char* Table_Text(int32_t row, int32_t column) { return BPC_MSA_Players().GetString(Column(row, column)); }

// A null text, going in or coming out, becomes an empty string.
std::string Player_Names_Altered(const char* text) {
    cBPC_String name(text != nullptr ? text : "");
    cKT_Name_Generator::Alter_Name(name);
    return name.GetText() != nullptr ? name.GetText() : "";
}

const char* Edited(const cDBString& name) { return name.HasOverlay() ? name.GetOverlayText() : nullptr; }

// "Sam" and "Hill" give "S Hill"; the space is added even when there is no first name.
std::string Initial_And(const char* first, const char* last) {
    std::string text;
    if (first != nullptr && first[0] != '\0') text.push_back(first[0]);
    text.push_back(' ');
    text += last != nullptr ? last : "";
    return text;
}

// Text that does not fit is cut and still terminated: "S Hill" in a buffer of 5 becomes "S Hi". A
// null buffer or a size of 0 writes nothing.
void Copy_Out(const std::string& text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    std::snprintf(buffer, size, "%s", text.c_str());
}

}  // namespace

// The player has one such text, so the pointer returned holds until the next Keep on him. Callers
// that need two names at once must copy the first.
const char* cKT_Player::Keep(std::string text) const {
    name_text = std::move(text);
    return name_text.c_str();
}

bool cKT_Player::Has_Known_As_Row() const {
    // Bots have no known-as row, whatever the table holds at their index.
    if (Is_Bot()) return false;
    const uint32_t text = Column(id.GetItemIndex(), KNOWN_AS_COLUMN);
    return text != 0 && text != NO_TEXT;
}

void cKT_Player::Reset_DB_Links() {
    cKT_Person::Reset_DB_Links();
    firstname.SetOverlayIndex(-1);
    lastname.SetOverlayIndex(-1);
    known_as.SetOverlayIndex(-1);
}

const char* cKT_Player::Get_Known_As_Text() const {
    if (const char* edited = Edited(known_as)) return edited;
    if (Has_Known_As_Row()) return Keep(Player_Names_Altered(Table_Text(id.GetItemIndex(), KNOWN_AS_COLUMN)));
    return KT_Get_Core_String(0);
}

const char* cKT_Player::Get_Stored_Known_As_Text() const {
    if (Has_Known_As_Row()) return Table_Text(id.GetItemIndex(), KNOWN_AS_COLUMN);
    return KT_Get_Core_String(0);
}

namespace {
// String index 0 means the player's own row: with item index 250, index 0 reads row 250 and index
// 40 reads row 40.
int32_t Name_Row(const cDBString& name, cID id) {
    return name.GetStringIndex() != 0 ? name.GetStringIndex() : id.GetItemIndex();
}
}  // namespace

const char* cKT_Player::Get_Firstname_Text() const {
    if (const char* edited = Edited(firstname)) return edited;
    // The known-as text stands in for both first and last name, so each getter returns it unless
    // that name was edited.
    if (Has_Known_As_Row()) return Get_Known_As_Text();
    return Table_Text(Name_Row(firstname, id), PLAYER_NAMES_FIRST_NAME_COLUMN);
}

const char* cKT_Player::Get_Stored_Firstname_Text() const {
    return Table_Text(Name_Row(firstname, id), PLAYER_NAMES_FIRST_NAME_COLUMN);
}

const char* cKT_Player::Get_Lastname_Text() const {
    if (const char* edited = Edited(lastname)) return edited;
    if (Has_Known_As_Row()) return Get_Known_As_Text();
    return Keep(Player_Names_Altered(Table_Text(Name_Row(lastname, id), PLAYER_NAMES_LAST_NAME_COLUMN)));
}

const char* cKT_Player::Get_Stored_Lastname_Text() const {
    return Table_Text(Name_Row(lastname, id), PLAYER_NAMES_LAST_NAME_COLUMN);
}

void cKT_Player::Get_Short_Name(char* buffer, size_t size) const {
    std::string text;
    // An edited known-as name is used whole, without Alter_Name or an initial.
    if (const char* edited = Edited(known_as)) {
        text = edited;
    } else if (Has_Known_As_Row()) {
        text = Player_Names_Altered(Table_Text(id.GetItemIndex(), KNOWN_AS_COLUMN));
    } else {
        // The first name may live in the player's text until the last name replaces it: copy it first.
        const std::string first = Get_Firstname_Text();
        text = Initial_And(first.c_str(), Get_Lastname_Text());
    }
    Copy_Out(text, buffer, size);
}

void cKT_Player::Get_Full_Name(char* buffer, size_t size) const { Get_Short_Name(buffer, size); }

void cKT_Player::Get_Stored_Short_Name(char* buffer, size_t size) const {
    std::string text;
    if (Has_Known_As_Row()) {
        text = Table_Text(id.GetItemIndex(), KNOWN_AS_COLUMN);
    } else {
        // Copied into a string to outlast the second look-up.
        const std::string first = Get_Stored_Firstname_Text();
        text = Initial_And(first.c_str(), Get_Stored_Lastname_Text());
    }
    Copy_Out(text, buffer, size);
}

void cKT_Player::Get_Stored_Full_Name(char* buffer, size_t size) const { Get_Stored_Short_Name(buffer, size); }
