/** @file cKT_User_Contract.h The user's contract with his club: a yearly salary paid monthly and three bonuses. */
#pragma once

#include "cKT_Contract.h"

class cKT_User_Contract : public cKT_Contract {
public:
    static constexpr int32_t RECORD_SIZE = 64;
    static constexpr int32_t MESSAGE_RENEWAL = 3137;
    static constexpr KT_GameTime RENEWAL_NOTICE = 20160;  // 14 days before the end

    cKT_User_Contract();
    cKT_User_Contract(const cKT_User_Contract& other);
    ~cKT_User_Contract() override;
    // The base fields and the five own fields of the other.
    void Copy(const cKT_User_Contract& other);
    // The user's terms at the club until `end_time` (cut to a whole day); the bonuses follow from the salary and
    // the end alone, through a seed of their own.
    void Construct_With_Terms(cID club_id, cID user_id, uint32_t yearly_salary, KT_GameTime end_time);
    // Whole seasons left, rounded as the offers compare them.
    int32_t Get_Seasons_Left() const;
    // How the offered terms compare with the current ones (about 100 for equal terms).
    static int32_t Compare_Terms(const cKT_User_Contract& offered, const cKT_User_Contract& current);
    // A bonus not a multiple of 1,000 goes up to the next one.
    static uint32_t Round_Up_To_Thousand(uint32_t amount);

    // Pays a twelfth of the salary on the 26th; 14 days before the end the contract renews or the chairman
    // is asked to.
    int32_t Update() override;

    int32_t Pay(int32_t argument) override;
    int32_t Clear() override;
    int32_t Move_Expiry(const cKT_Contract& other) override;
    int32_t Get_Kind() const override { return KIND_USER; }
    uint32_t Get_Checksum() const override;
    int32_t Get_Record_Size() const override { return RECORD_SIZE; }
    int32_t Serialise_Out(uint8_t* buffer, int32_t size) const override;
    int32_t Serialise_In(const uint8_t* buffer, int32_t size) override;

    uint32_t salary = 0;
    uint8_t count = 0;  // kept, saved and summed only
    uint32_t bonuses[3] = {};
};
