/** @file cKT_StaffContract.h A scout's, coach's or physio's contract: a yearly salary paid monthly. */
#pragma once

#include "cKT_Contract.h"

class cKT_StaffContract : public cKT_Contract {
public:
    static constexpr int32_t RECORD_SIZE = 52;
    static constexpr uint16_t OWN_INDEX = 1000;
    static constexpr int32_t MESSAGE_COACH_EXPIRED = 1194;
    static constexpr int32_t MESSAGE_SCOUT_EXPIRED = 304;
    static constexpr int32_t MESSAGE_PHYSIO_EXPIRED = 316;
    static constexpr KT_GameTime LAST_DAYS = 129600;  // 90 days: a payment is offered every day

    cKT_StaffContract();
    ~cKT_StaffContract() override;
    // Hired now for `years` seasons at a yearly salary.
    void Construct_With_Terms(cID club_id, cID person_id, uint32_t yearly_salary, uint8_t years);
    // Whole seasons left, rounded.
    int32_t Get_Seasons_Left() const;

    // Pays on the 26th; after the end the user is asked whether the person stays, and the contract goes.
    int32_t Update() override;

    int32_t Pay(int32_t argument) override;
    int32_t Clear() override;
    int32_t Move_Expiry(const cKT_Contract& other) override;
    int32_t Get_Kind() const override { return KIND_STAFF; }
    uint32_t Get_Checksum() const override;
    int32_t Get_Record_Size() const override { return RECORD_SIZE; }
    int32_t Serialise_Out(uint8_t* buffer, int32_t size) const override;
    int32_t Serialise_In(const uint8_t* buffer, int32_t size) override;

    uint32_t salary = 0;
    uint8_t staff_flags = 0;  // bit 0 kept, saved and summed only
};
