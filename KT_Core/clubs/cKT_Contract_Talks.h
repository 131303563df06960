/** @file cKT_Contract_Talks.h The user's club talks new terms with one of its own players: what he asks, and the agreed terms made his contract. */
#pragma once

#include <cstdint>

#include "cID.h"

// The terms of a player's contract as the contract screen shows and edits them.
struct cKT_Contract_Talk_Terms {
    uint32_t wage = 0;     // weekly
    int32_t seasons = 0;   // the contract runs to 30 June this many years on
    uint32_t bonus = 0;    // per clean sheet for goalkeepers and defenders, else per goal
};

// What the contract screen calls; the screen itself (or a script) decides the terms.
class cKT_Contract_Talks {
public:
    static constexpr int32_t MIN_SEASONS = 1;
    static constexpr int32_t MAX_SEASONS = 5;

    enum Answer : int32_t {
        RENEWED = 0,
        NO_PLAYER,         // the id is not a player of the game
        NOT_USERS_PLAYER,  // he does not play for the current user's club
        ON_LOAN,           // his contract lies with the club that lent him
        NO_CONTRACT,       // the user's club holds no contract with him
        MOVE_UNDER_WAY,    // a transfer of his is being completed
        BAD_SEASONS,       // outside 1-5
        BAD_WAGE,          // 0, or more than the player's wage field holds
        BAD_BONUS,         // more than a payment of the most goals or clean sheets counted at once can hold
    };
    // A bonus is paid as the goals or clean sheets counted (at most 15, four bits) times the bonus, as money.
    static constexpr uint32_t MAX_BONUS = 0x7FFFFFFFu / 15u;

    // What the player would ask of the club for a new contract (a fresh offer's demands; draws from the game
    // generator as a fresh offer does). False, with `out` untouched, when the player or club does not exist.
    static bool Get_Contract_Wanted(cID player, cID club, cKT_Contract_Talk_Terms* out);

    // The agreed terms become the contract of a player of the current user's club: his wage, his bonus by
    // position, and an end on 30 June `seasons` years on with its renewal date. Anything but RENEWED changes
    // nothing and logs why.
    static Answer Renew_Contract(cID player, const cKT_Contract_Talk_Terms& terms);

    // The log line's text for an answer.
    static const char* Answer_Text(Answer answer);
};
