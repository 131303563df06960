/** @file cKT_Skill.cpp A skill definition: whose skill it is, what weights it, its icons and texts. */
#include "cKT_Skill.h"

#include "BPC_TypeIDs.h"
#include "cKT_Character.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Skill_System.h"
#include "kt_strings.h"

// Answers questions about one skill definition by passing them on: texts come from the string
// table held by KT_Skills, characteristics from KT_Characteristics, and icons from the record
// itself unless skill 57 has a local one for the user's club country. The two systems and the
// country hook are globals that are tested for null before use, so a question asked without them
// still gets a placeholder text, a null or the stored icon.
KT_User_Club_Country_Function KT_Skill_User_Club_Country = nullptr;

namespace {

const char* Skill_Text_Of(uint16_t number) {
    const cKT_Strings* table = KT_Skills != nullptr ? KT_Skills->Get_Strings() : nullptr;
    return table != nullptr ? table->Get_String(number) : KT_NOT_LOCALISED;
}

// Skill 57's icon for the user's club in these countries (resource kind 3).
bool Local_Icon(int32_t key, uint32_t* id) {
    // False leaves *id untouched, and the icon getters then write their stored icon.
    if (key != cKT_Skill::LOCAL_ICON_SKILL || KT_Skill_User_Club_Country == nullptr) return false;
    // Each icon is a complete resource id with kind 3 in the high 16 bits: 206943 is 3 * 65536 +
    // 10335.
    static constexpr struct {
        int32_t country;
        uint32_t icon;
    } ICONS[] = {{29, 206943}, {34, 206948}, {36, 206951}, {45, 206956}, {76, 206971}, {82, 206972}};
    const int32_t country = KT_Skill_User_Club_Country();
    for (const auto& entry : ICONS) {
        if (entry.country != country) continue;
        *id = entry.icon;
        return true;
    }
    return false;
}

cKT_Characteristic* Characteristic(int32_t number) {
    return KT_Characteristics != nullptr ? KT_Characteristics->Get_Characteristic(number) : nullptr;
}

}  // namespace

int32_t cKT_Skill::Applies_To_Type(uint16_t type_id) const {
    if (type_id == 0) return 0;
    uint32_t bit = 0;
    if (type_id == KTCORE_TYPEID_Player) bit = FLAG_PLAYERS;
    else if (type_id == KTCORE_TYPEID_Coach) bit = FLAG_COACHES;
    else if (type_id == KTCORE_TYPEID_Physio) bit = FLAG_PHYSIOS;
    else if (type_id == KTCORE_TYPEID_Scout) bit = FLAG_SCOUTS;
    else if (type_id == KTCORE_TYPEID_Manager) bit = FLAG_MANAGERS;
    else if (type_id == KTCORE_TYPEID_ComManager) bit = FLAG_COMMERCIAL_MANAGERS;
    // A type outside the list leaves bit at 0, so the mask gives 0 whatever the flags are.
    return (flags & bit) != 0 ? 1 : 0;
}

int32_t cKT_Skill::Applies_To_ID(cID id) const { return Applies_To_Type(id.GetTypeIndex()); }

void cKT_Skill::Get_Icon_2(uint32_t* id) const {
    if (id != nullptr && !Local_Icon(key, id)) *id = icon_2;
}

void cKT_Skill::Get_Icon(uint32_t* id) const {
    if (id != nullptr && !Local_Icon(key, id)) *id = icon;
}

const char* cKT_Skill::Get_Name() const { return Skill_Text_Of(name); }
const char* cKT_Skill::Get_Description() const { return Skill_Text_Of(description); }
cKT_Characteristic* cKT_Skill::Get_Characteristic_A() const { return Characteristic(characteristic_a); }
cKT_Characteristic* cKT_Skill::Get_Characteristic_B() const { return Characteristic(characteristic_b); }
float cKT_Skill::Get_Weighting(const cKT_Character* person) const {
    if (person == nullptr) return 0.0f;
    // Dividing by a float keeps the half: values 5 and 8 give 6.5.
    return (person->Get_Characteristic(characteristic_a) + person->Get_Characteristic(characteristic_b)) / 2.0f;
}

// Copies a default-built record over this one, so the initialisers in the struct decide the
// cleared values.
void cKT_Skill::Clear() { *this = cKT_Skill(); }

void GetSkillIconIDByIndex(uint32_t skill_word, uint32_t* id) {
    if (id == nullptr) return;
    *id = 0;
    // The bits above the low byte are ignored: 0x0539 asks for skill 57.
    const cKT_Skill* skill = KT_Skills != nullptr ? KT_Skills->Get_Skill(static_cast<int32_t>(skill_word & 0xFFu)) : nullptr;
    if (skill != nullptr) skill->Get_Icon_2(id);
}
