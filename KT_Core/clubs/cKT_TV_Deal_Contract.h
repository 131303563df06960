/** @file cKT_TV_Deal_Contract.h The game's one TV deal: money by division level, a season amount and monthly money by place. */
#pragma once

#include "cKT_Contract.h"

class cKT_TV_Deal_Contract : public cKT_Contract {
public:
    static constexpr int32_t RECORD_SIZE = 196;
    static constexpr int32_t LEVELS = 4;  // 1, 2, 3 and every other level
    static constexpr int32_t FURTHER_FIGURES = 17;
    static constexpr int32_t FIGURE_BYTES = 32;
    static constexpr int32_t MESSAGE_SEASON_MONEY = 3287;
    static constexpr int32_t MESSAGE_PARACHUTE_MONEY = 3290;
    static constexpr int32_t MESSAGE_RENEWED = 667;

    // The deal's starting figures.
    cKT_TV_Deal_Contract();
    ~cKT_TV_Deal_Contract() override;

    // Creates the game's deal when the core has none and puts it in the contract list. 1.
    static int32_t Setup_TV_Deal();
    // The list's deal, null without one.
    static cKT_TV_Deal_Contract* Find_In_List();
    // The country's share of TV money: its index 29 or 82 all, 34 four tenths, 36 or 45 half, others a tenth.
    static uint32_t Scale_TV_Money(cID country, uint32_t amount);
    // One of the five countries treated alike: 1, else 0.
    static int32_t Is_Home_Nation(cID country);

    // The season amount of a level for the club, into its user's TV money.
    void Pay_Club_TV_Money(cID country, uint32_t level, cID club_id);
    // The announcement's action: the current user's club gets its season amount (and a parachute payment).
    int32_t Pay_Season_Money();
    // The club's money this month by its league place; never below 0.
    uint32_t Calc_Monthly_Money(uint32_t level, cID club_id) const;
    // A tenth of the base less a step per place below first, both scaled by the country; never below 0.
    static uint32_t Monthly_Money_At(cID country, uint32_t base, uint32_t step, int32_t place);
    // Two to four more years with every season amount and monthly base up 5-10 %.
    void Renew();

    // Inactive without a user's club; renews at its end; due on 20 July and at a month's start.
    int32_t Update() override;
    int32_t Pay(int32_t argument) override;
    int32_t Get_Kind() const override { return KIND_TV; }
    uint32_t Get_Checksum() const override;
    int32_t Get_Record_Size() const override { return RECORD_SIZE; }
    int32_t Serialise_Out(uint8_t* buffer, int32_t size) const override;
    int32_t Serialise_In(const uint8_t* buffer, int32_t size) override;

    // Level 1-3 at their row, any other level at the last.
    static int32_t Row_Of_Level(uint32_t level) { return level >= 1 && level <= 3 ? static_cast<int32_t>(level) - 1 : 3; }

    uint32_t active = 0;
    uint32_t monthly_base[LEVELS] = {};
    uint32_t monthly_step[LEVELS] = {};
    uint32_t season_amount[LEVELS] = {};
    uint32_t further[FURTHER_FIGURES] = {};
    uint8_t figure_bytes[FIGURE_BYTES] = {};
};
