/** @file cKT_Player_Bot.cpp A bot player: a generated identity and skills copied a little weaker from a real player. */
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Collection.h"
#include "cKT_Club_Queries.h"
#include "cKT_Name_Generator.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Builds a bot in two halves: first an identity from random draws (birth date, nationality,
// names), then abilities taken from a randomly picked model player. The club the bot holds on
// entry steers the nationality and the rating band in which a model is sought, so it is read
// before it is cleared. Skills are copied slightly lowered, and the potential and ability factor
// are worked out after them. The bot is made active only at the very end, once a model has been
// found.
constexpr uint32_t MONTHS = 12;
constexpr uint32_t AGE_SPREAD = 18;  // birth years this year - 17 .. this year - 34
constexpr uint32_t PLAYER_BOT_YOUNGEST = 17;
constexpr uint32_t FOREIGN_ODDS = 7;  // one draw in seven picks a random country
constexpr int32_t TEMPLATE_PICKS = 10001;
constexpr int32_t NO_CLUB_LOW = 38, NO_CLUB_HIGH = 58;
constexpr int32_t BASE_ABILITY_DROP = 8, BASE_ABILITY_MIN = 22;
constexpr int32_t SKILL_DROP = 2;
constexpr int32_t PLAYER_BOT_SKILL_FLOOR = 15;
constexpr uint32_t PLAYER_BOT_WAGE_DATA_FLAG = 1u << 21;

// The cast to unsigned keeps the remainders taken from a draw from being negative.
uint32_t Player_Bot_Draw() { return static_cast<uint32_t>(Random_Next()); }

int32_t Player_Bot_Hold(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

bool Is_Country(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Country; }
bool Player_Bot_Is_Club(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Club; }

bool Has_Tables(cID country) { return KT_Name_Generator != nullptr && KT_Name_Generator->Country_Has_Pools(country); }
cID Random_Name_Country() { return KT_Name_Generator != nullptr ? KT_Name_Generator->Random_Country() : cID(); }

// An imposed country wins outright, with no draw and no look at its name pools. Without a club the
// country is random. With one, the league's country is preferred, then the club's own, each only
// if it has name pools, and one draw in seven goes to a random country instead.
cID Choose_Nationality(cID imposed, cID club) {
    if (Is_Country(imposed)) return imposed;
    if (!Player_Bot_Is_Club(club)) return Random_Name_Country();
    const cID league_country = KT_Club_Queries().Get_League_Country(club);
    if (Is_Country(league_country) && Has_Tables(league_country))
        return Player_Bot_Draw() % FOREIGN_ODDS != 0 ? league_country : Random_Name_Country();
    if (Player_Bot_Draw() % FOREIGN_ODDS == 0) return Random_Name_Country();
    const cID home = KT_Club_Queries().Get_Club_Country(club);
    return Has_Tables(home) ? home : Random_Name_Country();
}

KT_GameTime Random_Birth_Date() {
    BPC_PackedTime today = 0;
    Decompose_Time(KT_Now(), &today);
    // Three separate draws in a fixed order: month, year, day. In 2024, draws of 13, 20 and 30
    // give month 2, year 2024 - 2 - 17 = 2005 and day 30 % 28 + 1 = 3, so 3 February 2005.
    const uint32_t x1 = Player_Bot_Draw(), x2 = Player_Bot_Draw(), x3 = Player_Bot_Draw();
    const uint32_t month = x1 % MONTHS + 1;
    const uint32_t year = Packed_Year(today) - x2 % AGE_SPREAD - PLAYER_BOT_YOUNGEST;
    const uint32_t length = static_cast<uint32_t>(Get_Days_In_Month_MY(static_cast<int32_t>(month), static_cast<int32_t>(year)));
    // The day is drawn within the real length of the month; a length of 0 counts as 1 so that the
    // remainder never divides by zero.
    const BPC_PackedTime birth = Make_Packed_Time(x3 % (length == 0 ? 1 : length) + 1, month, year);
    return Recompose_Time(&birth);
}

}  // namespace

// Returns 1 for a finished bot, and 0 for a null bot or when no model can be drawn. In the second
// case the identity and the club have already been changed, but the bot has not been activated
// here.
int32_t cKT_Player::Create_Bot(cKT_Player* bot, cID nationality, cBPC_Collection<cKT_Player>* templates) {
    if (bot == nullptr) return 0;
    cKT_Player_Attributes& a = bot->attributes;
    a.Set_Field(cKT_Player_Attributes::RECORDED_AGE, 0);
    const KT_GameTime birth = Random_Birth_Date();
    bot->Set_DOB(birth);

    const cID club = bot->Get_Club_ID(nullptr);
    bot->Set_Nationality_ID(Choose_Nationality(nationality, club));
    const cID country = bot->Get_Nationality_ID();
    if (KT_Name_Generator != nullptr) {
        // A country without pools leaves the names as they are.
        const int32_t first = KT_Name_Generator->Random_Firstname(country, static_cast<int32_t>(Player_Bot_Draw() + birth + KT_Now()));
        const int32_t last = KT_Name_Generator->Random_Lastname(country, static_cast<int32_t>(Player_Bot_Draw() + birth + KT_Now()));
        if (first > 0) bot->Set_Firstname(first);
        if (last > 0) bot->Set_lastname(last);
    }

    a.reserved_half = 0;
    int32_t low = NO_CLUB_LOW, high = NO_CLUB_HIGH;
    cKT_Club_Player_Facts facts;
    if (Player_Bot_Is_Club(club) && KT_Club_Queries().Get_Player_Facts(club, &facts)) {
        // A club rated 70 looks for models of 38 to 68; one rated 50 gets 30 to 48, as 18 is
        // raised to 30. The limits keep the band at least ten points wide.
        low = Player_Bot_Hold(facts.rating - 32, 30, 70);
        high = Player_Bot_Hold(facts.rating - 2, 40, 80);
    }
    // The club has served its purpose by now. An empty club also puts the bot on the free list,
    // through Set_Club.
    bot->Set_Club(cID());
    bot->loan_club = 0;

    if (templates == nullptr && KT_Game_Core != nullptr) templates = &KT_Game_Core->players;
    const cKT_Player* model = templates != nullptr ? templates->Get_Random() : nullptr;
    // Without a player to copy there is no bot.
    if (model == nullptr) return 0;
    // At most 10000 ratings are tested. If none fits the band, the player drawn last is used
    // whatever his rating, so the search always ends.
    for (int32_t pick = 1; pick < TEMPLATE_PICKS; ++pick) {
        const int32_t rating = model->Get_Rating();
        if (rating >= low && rating <= high) break;
        model = templates->Get_Random();
    }

    a.position = Normalise_Position(model->Get_Position());
    a.shirt = static_cast<uint8_t>(model->Get_Shirt_Number());
    bot->Set_Skill_Field_1(100);
    bot->SetMorale(100.0f);
    // A model rated 70 gives 62; one rated below 30 gives 22.
    bot->Set_Base_Ability(model->Get_Rating() - BASE_ABILITY_DROP < BASE_ABILITY_MIN ? BASE_ABILITY_MIN
                                                                                     : model->Get_Rating() - BASE_ABILITY_DROP);
    for (int32_t field = cKT_Player_Attributes::FIRST_SKILL; field <= cKT_Player_Attributes::LAST_SKILL; ++field) {
        const int32_t e = model->Get_Effective_Skill(field);
        // A skill of 60 becomes 58 and one of 3 becomes 1, while 2 or less is copied unchanged, so
        // the drop never brings a skill down to 0.
        a.Set_Field(field, bot->Set_Skill_From_Display(e >= SKILL_DROP + 1 ? e - SKILL_DROP : e));
        // The check reads the skill back as it takes effect on the bot, not the figure just passed
        // in. One under 15 is replaced by a single draw of 10 to 19.
        if (bot->Get_Effective_Skill(field) < PLAYER_BOT_SKILL_FLOOR)
            a.Set_Field(field, bot->Set_Skill_From_Display(10 + static_cast<int32_t>(Player_Bot_Draw() % 10)));
    }
    bot->Set_Potential(bot->Calc_Potential());
    bot->Calc_Ability_Factor();
    bot->wage_word &= ~PLAYER_BOT_WAGE_DATA_FLAG;
    bot->Set_Active(1);
    return 1;
}
