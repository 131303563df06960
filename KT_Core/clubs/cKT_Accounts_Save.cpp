/** @file cKT_Accounts_Save.cpp The accounts' 392-byte image in the user's record, and its checksum. */
#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "cKT_Accounts.h"

namespace {
// Converts the accounts to and from a fixed image and sums the same fields into a checksum.
// Writing and reading share the offsets below, so a field has to move in both directions together.
// Reading checks the club, the prices and the parachute bits straight from the image before it
// touches a member, which is why a refused image changes nothing. The checksum runs over the
// members, not the image bytes, and Serialise_In does not test it.
constexpr int32_t OFF_TALLIES = 4;
// Each offset follows from the sizes before it: 4 + 4 blocks * 17 categories * 4 bytes = 276, then
// twelve 4-byte sums reach 324. The last field, at 388, ends at 392, which is IMAGE_SIZE.
constexpr int32_t OFF_BALANCES = 276;
constexpr int32_t OFF_OPENING = 324;
constexpr int32_t OFF_PRICES = 328;
constexpr int32_t ACCOUNTS_SAVE_OFF_CLUB = 344;
constexpr int32_t OFF_OFFERS = 348;
// Three 4-byte values, one flag byte and three bytes of padding.
constexpr int32_t OFFER_SIZE = 16;
constexpr int32_t OFF_TRANSFER_PLAYER = 380;
constexpr int32_t OFF_SPONSORSHIP = 384;
constexpr int32_t ACCOUNTS_SAVE_OFF_FLAGS = 388;

// Unsigned addition wraps by definition where signed overflow would be undefined; -1 goes into the
// sum as 0xFFFFFFFF.
uint32_t U(int32_t value) { return static_cast<uint32_t>(value); }
}  // namespace

void cKT_Accounts::Serialise_Out(uint8_t* image) const {
    BPC_PutU32(image, 0);
    for (int32_t block = 0; block < BLOCKS; ++block)
        for (int32_t category = 0; category < CATEGORIES; ++category)
            BPC_PutI32(image + OFF_TALLIES + 4 * (block * CATEGORIES + category), tallies[block][category]);
    // The order here is the order in the image; the pointer list in Serialise_In has to match it
    // entry by entry.
    const KT_Money balances[12] = {current_balance, last_month_balance, season_balance, last_season_balance,
                                   income[0],       income[1],          income[2],      income[3],
                                   expenditure[0],  expenditure[1],     expenditure[2], expenditure[3]};
    for (int32_t i = 0; i < 12; ++i) BPC_PutI32(image + OFF_BALANCES + 4 * i, balances[i]);
    BPC_PutI32(image + OFF_OPENING, season_opening_balance);
    for (int32_t i = 0; i < PRICE_SETTINGS; ++i) BPC_PutI32(image + OFF_PRICES + 4 * i, price_settings[i]);
    BPC_PutU32(image + ACCOUNTS_SAVE_OFF_CLUB, club.GetValue());
    for (int32_t slot = 0; slot < OFFER_SLOTS; ++slot) {
        uint8_t* at = image + OFF_OFFERS + OFFER_SIZE * slot;
        BPC_PutU32(at, offers[slot].date);
        BPC_PutI32(at + 4, offers[slot].amount);
        BPC_PutI32(at + 8, offers[slot].zero);
        at[12] = offers[slot].flags;
        // The padding is written too, so the image holds no leftover bytes from the caller's
        // buffer.
        at[13] = at[14] = at[15] = 0;
    }
    BPC_PutU32(image + OFF_TRANSFER_PLAYER, transfer_player.GetValue());
    BPC_PutI32(image + OFF_SPONSORSHIP, last_sponsorship);
    // The whole word is written, but Serialise_In takes back only the FLAGS_KEPT bits.
    BPC_PutU32(image + ACCOUNTS_SAVE_OFF_FLAGS, flags);
}

bool cKT_Accounts::Serialise_In(const uint8_t* image) {
    // A raw value of 0 is accepted as "no club"; any other value needs the Club type and a
    // non-zero index.
    const cID saved_club = cID::FromValue(BPC_GetU32(image + ACCOUNTS_SAVE_OFF_CLUB));
    // The club is looked up by the day's steps, the prices index their table.
    if (saved_club.GetValue() != 0 &&
        (saved_club.GetTypeIndex() != KTCORE_TYPEID_Club || saved_club.GetItemIndex() == 0))
        return false;
    for (int32_t i = 0; i < PRICE_SETTINGS; ++i) {
        const int32_t setting = BPC_GetI32(image + OFF_PRICES + 4 * i);
        if (setting < 0 || setting > HIGHEST_PRICE) return false;
    }
    const uint32_t saved_flags = BPC_GetU32(image + ACCOUNTS_SAVE_OFF_FLAGS);
    // The two-bit field can hold 0-3, but 3 is no known state: 0x4000 gives 2 and passes, 0x6000
    // gives 3 and is refused.
    if (((saved_flags >> PARACHUTE_SHIFT) & 0x3u) == 3) return false;

    // Nothing below can refuse the image, so a new check belongs above this point.
    for (int32_t block = 0; block < BLOCKS; ++block)
        for (int32_t category = 0; category < CATEGORIES; ++category)
            tallies[block][category] = BPC_GetI32(image + OFF_TALLIES + 4 * (block * CATEGORIES + category));
    KT_Money* balances[12] = {&current_balance, &last_month_balance, &season_balance, &last_season_balance,
                              &income[0],       &income[1],          &income[2],      &income[3],
                              &expenditure[0],  &expenditure[1],     &expenditure[2], &expenditure[3]};
    for (int32_t i = 0; i < 12; ++i) *balances[i] = BPC_GetI32(image + OFF_BALANCES + 4 * i);
    season_opening_balance = BPC_GetI32(image + OFF_OPENING);
    for (int32_t i = 0; i < PRICE_SETTINGS; ++i) price_settings[i] = BPC_GetI32(image + OFF_PRICES + 4 * i);
    club = saved_club;
    for (int32_t slot = 0; slot < OFFER_SLOTS; ++slot) {
        const uint8_t* at = image + OFF_OFFERS + OFFER_SIZE * slot;
        offers[slot].date = BPC_GetU32(at);
        offers[slot].amount = BPC_GetI32(at + 4);
        offers[slot].zero = BPC_GetI32(at + 8);
        offers[slot].flags = at[12];
    }
    transfer_player = cID::FromValue(BPC_GetU32(image + OFF_TRANSFER_PLAYER));
    last_sponsorship = BPC_GetI32(image + OFF_SPONSORSHIP);
    // The upper 16 bits stay those of the live object: flags 0xABCD1234 with a saved 0x55558000
    // become 0xABCD8000.
    flags = (flags & ~FLAGS_KEPT) | (saved_flags & FLAGS_KEPT);
    return true;
}

uint32_t cKT_Accounts::Get_Checksum() const {
    uint32_t sum = 0;
    for (const auto& block : tallies)
        for (KT_Money tally : block) sum += U(tally);
    sum += U(current_balance) + U(last_month_balance) + U(season_balance) + U(last_season_balance);
    for (int32_t block = 0; block < BLOCKS; ++block) sum += U(income[block]) + U(expenditure[block]);
    sum += U(season_opening_balance);
    for (int32_t setting : price_settings) sum += U(setting);
    // The flag word counts as five small fields of 6, 6, 1, 2 and 1 bits, not as one number:
    // 0xB000 adds 1 + 1 + 1 = 3. Bits above the low 16 are left out.
    sum += (flags & 0x3Fu) + ((flags >> 6) & 0x3Fu) + ((flags >> 12) & 0x1u) + ((flags >> 13) & 0x3u) +
           ((flags >> 15) & 0x1u);
    for (const Offer& offer : offers) {
        sum += offer.date + U(offer.amount) + U(offer.zero);
        sum += (offer.flags & 0x1u) + ((offer.flags >> 1) & 0x1u) + ((offer.flags >> 2) & 0x3u);
    }
    sum += club.GetValue() + transfer_player.GetValue() + U(last_sponsorship);
    return sum;
}
