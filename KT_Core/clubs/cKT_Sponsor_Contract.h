/** @file cKT_Sponsor_Contract.h A user's club's sponsor deal: a sponsor, a total and its yearly instalments. */
#pragma once

#include "cKT_Contract.h"

class cKT_Sponsor_Contract : public cKT_Contract {
public:
    static constexpr int32_t RECORD_SIZE = 60;
    static constexpr int32_t MESSAGE_RENEWED = 623;
    static constexpr int32_t MESSAGE_INSTALMENT = 3291;

    // All clear, an instalment due at once (the form a load fills).
    cKT_Sponsor_Contract();
    // A deal of the club without terms, ending and paying within 1-4 days.
    explicit cKT_Sponsor_Contract(cID club_id);
    ~cKT_Sponsor_Contract() override;

    // The first deal of a user's new club, added to the contract list.
    static void Create_For_New_Club(cID club_id);
    // A sponsor of the league's group, a yearly amount by the club's rating, 2-4 instalments; the outputs stay
    // as they are (with a warning) for an id that is no club's.
    static void Generate_Sponsor_Offer(cID club_id, uint32_t* number, uint32_t* sum, uint8_t* count);
    // The yearly amount by the club's rating; 0 for an id that is no club's.
    static uint32_t Calc_Sponsor_Amount(cID club_id);
    // The 30th of the season end's month, `count` seasons on.
    static KT_GameTime Calc_End_Date(const cKT_Sponsor_Contract& deal, int32_t count);
    // New terms from now, an instalment due at once, and the news for the chairman.
    void Renew();
    // The message's action: the due instalment into the club's sponsorship. Returns the current error.
    int32_t Pay_Instalment();
    // The club the deal is for.
    cID Get_Club_ID() const;

    // Renews at its end for a user's club; otherwise due while an instalment is.
    int32_t Update() override;

    int32_t Pay(int32_t argument) override;
    int32_t Clear() override;
    int32_t Get_Kind() const override { return KIND_SPONSOR; }
    uint32_t Get_Checksum() const override;
    int32_t Get_Record_Size() const override { return RECORD_SIZE; }
    int32_t Serialise_Out(uint8_t* buffer, int32_t size) const override;
    int32_t Serialise_In(const uint8_t* buffer, int32_t size) override;

    // The payment-period word holds the next payment date.
    KT_GameTime Get_Next_Payment() const { return payment_period; }
    void Set_Next_Payment(KT_GameTime when) { payment_period = when; }

    uint32_t sponsor_number = 0;
    uint32_t total = 0;
    uint8_t instalments = 0;
    uint8_t pay_now = 1;
};
