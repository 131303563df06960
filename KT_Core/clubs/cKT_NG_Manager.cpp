/** @file cKT_NG_Manager.cpp A club manager: his managers.bin record, his save record and his reputation. */
#include "cKT_NG_Manager.h"

#include <algorithm>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"

namespace {
constexpr const char* WHO = "cKT_NG_Manager";

// The manager part of the save record.
constexpr int32_t OFF_REPUTATION = 0;
constexpr int32_t OFF_PREVIOUS = 4;
constexpr int32_t OFF_CLUB_RATING = 8;
constexpr int32_t OFF_SALARY = 12;
constexpr int32_t OFF_TACTIC = 16;
constexpr int32_t OFF_LINKS = 20;  // two link words, written as -1

// The largest reputation a manager can hold: 7 bits from managers.bin.
constexpr int32_t REPUTATION_FILE_MAX = 127;
constexpr int32_t RATING_MAX = 100;

bool Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }
}  // namespace

cKT_NG_Manager::~cKT_NG_Manager() = default;

int32_t cKT_NG_Manager::Is_Staff() const { return 1; }

void cKT_NG_Manager::Reset() {
    cKT_Person::Reset();
    reputation = 0;
    previous_reputation = 0;
    club_rating = 0;
    salary = 0;
    tactic.Clear();
}

int32_t cKT_NG_Manager::Get_Reputation() const { return reputation; }

void cKT_NG_Manager::Update_Reputation() {
    previous_reputation = reputation;
    if (Is_Club(club)) {
        cKT_Club_Player_Facts facts;
        if (KT_Club_Queries().Get_Player_Facts(club, &facts)) club_rating = std::clamp(facts.rating, 1, RATING_MAX);
    }
    reputation = std::clamp(reputation, REPUTATION_MIN, REPUTATION_MAX);
}

int32_t cKT_NG_Manager::Read_PnP_Record(const uint8_t* record) {
    if (record == nullptr) return 0;
    const uint16_t index = static_cast<uint16_t>(BPC_Bits(BPC_GetU16(record + 10), 0, 12));
    if (index == 0) return 0;
    Set_ID(cID(KTCORE_TYPEID_Manager, index));
    dob = BPC_Bits(BPC_GetU32(record + 4), 0, 31);
    // The names come from the managers' name table by his index.
    firstname.Reset();
    lastname.Reset();
    nationality = cID(KTCORE_TYPEID_Country, record[16]);
    const int32_t value = static_cast<int32_t>(BPC_Bits(record[17], 0, 7));
    reputation = value;
    previous_reputation = value;
    uint32_t tactic_index = BPC_Bits(record[0], 0, 5);
    if (tactic_index == 0) tactic_index = 1;
    tactic = cID(KTCORE_TYPEID_Tactic, static_cast<uint16_t>(tactic_index));

    sKT_Roll_Record roll;
    roll.seed = id.GetValue();
    roll.type = KTCORE_TYPEID_Manager;
    roll.index = index;
    roll.experience = static_cast<uint32_t>(static_cast<double>(value) / 100.0 * 1000000.0);
    roll.keep_identity = 1;
    if (Roll_Character(roll) == 0) {
        BPC_ErrorPrintf("Cant CREATE the MANAGER CHARACTER");
        return 0;
    }
    Set_Active(1);
    return 1;
}

void cKT_NG_Manager::Fill_Manager_Part(uint8_t* part) const {
    std::fill(part, part + PART_SIZE, uint8_t{0});
    BPC_PutI32(part + OFF_REPUTATION, reputation);
    BPC_PutI32(part + OFF_PREVIOUS, previous_reputation);
    BPC_PutI32(part + OFF_CLUB_RATING, club_rating);
    BPC_PutU32(part + OFF_SALARY, salary);
    BPC_PutU32(part + OFF_TACTIC, tactic.GetValue());
    BPC_PutI32(part + OFF_LINKS, -1);
    BPC_PutI32(part + OFF_LINKS + 4, -1);
}

int32_t cKT_NG_Manager::Check_Manager_Part(const uint8_t* part) {
    auto reputation_ok = [](int32_t v) { return v >= REPUTATION_MIN && v <= REPUTATION_FILE_MAX; };
    const int32_t rating = BPC_GetI32(part + OFF_CLUB_RATING);
    const cID saved_tactic = cID::FromValue(BPC_GetU32(part + OFF_TACTIC));
    const bool tactic_ok = saved_tactic.GetValue() == 0 || saved_tactic.GetTypeIndex() == KTCORE_TYPEID_Tactic;
    if (!reputation_ok(BPC_GetI32(part + OFF_REPUTATION)) || !reputation_ok(BPC_GetI32(part + OFF_PREVIOUS)) ||
        rating < 0 || rating > RATING_MAX || BPC_GetI32(part + OFF_SALARY) < 0 || !tactic_ok)
        return BPC_ERR_SS_CORRUPT_LOAD;
    return BPC_ERR_OK;
}

void cKT_NG_Manager::Take_Manager_Part(const uint8_t* part) {
    reputation = BPC_GetI32(part + OFF_REPUTATION);
    previous_reputation = BPC_GetI32(part + OFF_PREVIOUS);
    club_rating = BPC_GetI32(part + OFF_CLUB_RATING);
    salary = BPC_GetU32(part + OFF_SALARY);
    tactic = cID::FromValue(BPC_GetU32(part + OFF_TACTIC));
}

int32_t cKT_NG_Manager::Serialise_Out(uint8_t* record) {
    Fill_Manager_Part(record);
    BPC_PutU32(record + CHECK_OFFSET, CHECK_WORD);
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

int32_t cKT_NG_Manager::Serialise_In(const uint8_t* record) {
    if (BPC_GetU32(record + CHECK_OFFSET) != CHECK_WORD)
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, WHO, __LINE__);
    const int32_t part_check = Check_Manager_Part(record);
    if (part_check != BPC_ERR_OK) return BPC_Error().SetError(part_check, WHO, __LINE__);
    // The person part (and its history) first: refused, it leaves the manager as he was.
    cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Take_Manager_Part(record);
    return BPC_Error().GetCurrent();
}
