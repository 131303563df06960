/** @file cKT_Contract.h The base of every contract: who, which club, when it runs and when it last paid. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Contract {
public:
    static constexpr int32_t KIND_OFFSET = 0;   // every record starts with its kind word
    static constexpr int32_t BASE_OFFSET = 4;   // then the base record
    static constexpr int32_t BASE_RECORD_SIZE = 40;
    static constexpr int32_t OWN_OFFSET = BASE_OFFSET + BASE_RECORD_SIZE;  // then the kind's own fields
    static constexpr int32_t MAX_RECORD_SIZE = 256;

    static constexpr uint8_t FLAG_END_NOTICED = 0x01;
    static constexpr uint8_t FLAG_ENDED = 0x02;

    // Answers of Update.
    enum Answer : int32_t { CANNOT_TRIGGER = 0, NOTHING = 1, DELETE = 2, PAY = 3, PAY_AND_DELETE = 4 };
    // Kinds, as saved.
    enum Kind : int32_t { KIND_USER = 1, KIND_SPONSOR = 2, KIND_TV = 3, KIND_TRANSFER = 4, KIND_STAFF = 5 };

    cKT_Contract();
    cKT_Contract(cID person_id, cID club_id);
    cKT_Contract(const cKT_Contract& other);
    cKT_Contract& operator=(const cKT_Contract&) = delete;
    virtual ~cKT_Contract();

    // The day's question: pays every payment period, ends at the end (answers above).
    virtual int32_t Update();
    virtual int32_t Pay(int32_t argument) = 0;
    // The base fields back to an empty contract. 0.
    virtual int32_t Clear();
    // Lengthens this contract by what remains of the other. 0.
    virtual int32_t Move_Expiry(const cKT_Contract& other);
    virtual int32_t Get_Kind() const = 0;
    virtual uint32_t Get_Checksum() const = 0;
    virtual int32_t Get_Record_Size() const = 0;
    // The record into a buffer of `size` bytes; the bytes written, 0 when it does not fit.
    virtual int32_t Serialise_Out(uint8_t* buffer, int32_t size) const = 0;
    // The contract from its record; the bytes read, 0 (the contract unchanged) for a record of another kind,
    // too short or whose base record's check does not add up.
    virtual int32_t Serialise_In(const uint8_t* buffer, int32_t size) = 0;

    // The kind word and the base record (bytes 0-43).
    void Write_Base_Record(uint8_t* record) const;
    // False, nothing read, unless the record is the kind's and its base check adds up.
    bool Check_Base_Record(const uint8_t* record, int32_t size) const;
    void Read_Base_Record(const uint8_t* record);
    // The common term of the kinds' checksums; with `index_halves` only the index halves of person, club, spare.
    uint32_t Get_Base_Checksum(bool index_halves) const;

    bool Is_Ended() const { return (flags & FLAG_ENDED) != 0; }
    bool Is_Player_Contract() const;
    static KT_GameTime Now();
    // On a new day of the clock; the day of the month (0 without a core).
    static bool Is_New_Day();
    static uint32_t Day_Of_Month();
    // Wages and salaries are paid on the 26th.
    static constexpr uint32_t PAY_DAY = 26;
    static constexpr KT_GameTime DAY_MINUTES = 1440;
    static constexpr KT_GameTime YEAR_MINUTES = 525600;

    uint8_t flags = 0;
    cID own_id;
    cID person;
    cID club;
    cID spare_id;
    KT_GameTime start = 0;
    KT_GameTime end = 0;
    uint32_t payment_period = 0;
    KT_GameTime last_payment = 0;

private:
    uint32_t Record_Check() const;
};
