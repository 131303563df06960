/** @file NDS_Player_Scouting_Primers_test.cpp The player context's scouting, value, offer, statistics, ban and unity
 * fields over a game on the sample world with a user and his scout. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_SeasonRun.h"
#include "KT_Staff_Common.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Player_Scouting_Primers.h"
#include "NDS_Player_Value_Primers.h"
#include "NDS_Primers.h"
#include "UIP_ValueFormat.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_Locale.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cKT_PlayerUnity.h"
#include "cKT_UnityLayer.h"
#include "cKT_UnityRegistry.h"
#include "cKT_User.h"
#include "cKT_User_Team_Queries.h"
#include "cWB_Table.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The parentheses choose the count-and-character constructor, giving a text of exactly one mark.
// Braces would choose the initializer list and build a two-character string.
const std::string HIDDEN(1, cKT_NG_Disclosers::HIDDEN_MARK);
constexpr int32_t HIDDEN_VALUE = cKT_NG_Disclosers::HIDDEN_VALUE;

// The text is made at the moment of the call. The tables below therefore hold their expected
// strings before any case's setup has run.
std::string Short_Money(int32_t amount) {
    char text[64] = {};
    KT_Locale().Format_Money_Short(text, sizeof text, amount);
    return text;
}
// Rounds to the money step before formatting, unlike Short_Money, which formats the amount as
// given. The ends of an estimated range are expected in this form, a single amount in the other.
std::string Stepped_Short(int32_t amount) {
    char text[64] = {};
    FormatMoneyShort(RoundToMoneyStep(amount), text, sizeof text);
    return text;
}

// One started game serves the whole suite, because gtest runs the suite functions once and builds
// a new fixture object for each test. Every change a test makes to a club, a player or the locale
// therefore outlives it, unless the test, SetUp or TearDown undoes it.
class ScoutingPrimers : public season_test::Season_Suite {
protected:
    // This static function hides the base class's one of the same name, so the base has to be
    // called by hand, and first, before a game is created.
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(2468), BPC_ERR_OK);
        ASSERT_NE(game->Take_Home_Club().GetItemIndex(), 0);
    }
    // Runs in the reverse order of the set-up: the game goes first, then what the base suite
    // prepared. The pointer is cleared so that it never refers to a deleted game.
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        // Lines count from 1 and the highest is included; an empty line gives null and is skipped.
        // The first club with a squad that is not the user's wins. A squad of bots alone would
        // pass here and be caught by the check on the player below.
        for (int32_t line = 1; line <= core.clubs.GetHighest() && other_club == nullptr; ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club != nullptr && club != user_club && !club->Is_User_Club() && !club->staff.squad.empty())
                other_club = club;
        }
        ASSERT_NE(other_club, nullptr);
        player = First_Player(*other_club);
        own = First_Player(*user_club);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(own, nullptr);
        player_id = Id_Of(*player);
        own_id = Id_Of(*own);
        // These three are read before anything is changed, since TearDown writes them back. A line
        // that changes one of them has to stay below this block.
        saved_real_players = core.players.real_players;
        saved_scout = user_club->staff.scout;
        saved_money = KT_Locale().money;
        // The user's club is given a scout by ID, whether or not it had one, so that
        // Get_User_Scout has one to find on the next line. The watch list can be emptied only
        // after that.
        user_club->staff.scout = cID(KTCORE_TYPEID_Scout, 1);
        scout = Get_User_Scout();
        ASSERT_NE(scout, nullptr);
        Empty_Watch_List();
        // A reference of exactly 10: progress figures below are whole tenths of it.
        core.players.real_players = 10950;
        Plain(*player);
        Plain(*own);
        // Registers the primers that the harness then runs. TearDown clears the step registrars
        // again, so each test starts from one installation.
        NDS_InstallPrimers();
    }
    // gtest calls this even when an ASSERT in SetUp stopped the set-up half way, hence the null
    // checks on whatever SetUp may not have reached. The watch list is emptied through the kept
    // scout pointer, so it works even after a test has taken the scout from the club.
    void TearDown() override {
        cKT_Core& core = *game->core;
        core.players.real_players = saved_real_players;
        if (user_club != nullptr) user_club->staff.scout = saved_scout;
        if (scout != nullptr) Empty_Watch_List();
        if (player != nullptr) Plain(*player);
        if (own != nullptr) Plain(*own);
        KT_Locale().money = saved_money;
        cNDS_System::Clear_Step_Registrars();
    }

    static cID Id_Of(const cKT_Player& p) {
        cID id;
        p.Get_ID(&id);
        return id;
    }
    // Skips IDs that resolve to no player, and bots, whose money facts stay hidden whatever is
    // known. Returns null for a squad without a real player; SetUp asserts against that.
    static cKT_Player* First_Player(const cKT_Club& club) {
        for (cID id : club.staff.squad) {
            cKT_Player* p = cKT_Player::Resolve(id);
            if (p != nullptr && !p->Is_Bot()) return p;
        }
        return nullptr;
    }
    // Loops over a copy, because each removal changes the scout's own list and would disturb an
    // iteration over it.
    void Empty_Watch_List() {
        const std::vector<cID> listed = scout->Get_Scouted_Players();
        for (cID id : listed) scout->Remove_Scouted_Player(id);
    }
    // Unknown, unlisted, no cached value or estimate, no statistics.
    static void Plain(cKT_Player& p) {
        p.Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B, false);
        p.Set_Scouting_Progress(0.0f);
        // Here -1 means that no value is cached. A 0 would not do: the offer primer takes 0 as a
        // cached amount and raises it to the minimum of 500.
        p.Set_Value_Cache(-1);
        p.Set_Value_Estimate(0, 0);
        p.Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
        p.Get_Stats().Clear_All();
    }
    // Sets both status bits as well as the progress, undoing what Plain clears. With SetUp's
    // reference of 10, a progress of 5.0 is 50 percent known. Progress 0 is a case of its own:
    // scouted, yet nothing learned.
    void Scouted(float progress) {
        player->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B, true);
        player->Set_Scouting_Progress(progress);
    }

    // Runs one field of the player context through the harness and returns what the primer left
    // behind. With submit the field is run as a pressed button instead of being shown, which is
    // how the tests tell a display from an action.
    NDS_HarnessResult Prime(uint32_t field, cID source, bool submit = false) {
        NDS_HarnessCase c;
        c.context = 1;
        c.field = field;
        c.source = source;
        if (submit) c.mode = NDS_HarnessMode::Submission;
        return harness.Run(c);
    }
    // With primed false the field loads its amount from the player, with primed true it goes on
    // from the working amount. A store kind of 0 stands for a field without a store.
    NDS_HarnessResult Offer(int32_t step, bool primed = false, int32_t store_kind = cNDS_Base_Store::INT) {
        NDS_HarnessCase c;
        c.context = 1;
        c.field = 645;
        c.source = player_id;
        c.store_kind = store_kind;
        c.step = step;
        c.primed = primed;
        return harness.Run(c);
    }

    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
    cKT_Club* user_club = nullptr;
    cKT_Club* other_club = nullptr;
    cKT_Player* player = nullptr;  // at a computer club
    cKT_Player* own = nullptr;     // at the user's club
    cID player_id, own_id, saved_scout;
    cKT_NG_Scout* scout = nullptr;
    int32_t saved_real_players = 0;
    // The locale holds only a pointer to its money options. A test that points it at a local
    // object must put this one back before that object goes out of scope.
    const KT_MoneyOptions* saved_money = nullptr;
};

// Each case resets the player, applies its setup and reads four fields, each checked as a number,
// as text and for its link. The last part checks the scout's estimate and a player ID that
// resolves to nobody.
TEST_F(ScoutingPrimers, KnowledgeLevelsAndWhatIsStillToLearn) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool user;  // the user's own player
        int32_t level, to_next, percent, progress;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The half case by the same sums: 0.5 x 5 + 0.0005 truncates to level 2, and the next level, 3
    // x 2 - 5 + 0.5, leaves 1 still to learn. From level 5 on nothing is left. The user's own
    // player has a progress of 0 from Plain and still reads as level 5 and 100 percent.
    const std::vector<Case> cases = {
        {"unknown", [] {}, false, 0, 2, 0, 0},
        {"half", [&] { Scouted(5.0f); }, false, 2, 1, 50, 5},
        // 0.9 x 5 + 0.0005 truncates to 4; 5 x 2 - 9 + 0.5 to 1.
        {"nine tenths", [&] { Scouted(9.0f); }, false, 4, 1, 90, 9},
        {"fully known", [&] { Scouted(10.0f); }, false, 5, 0, 100, 10},
        {"beyond the reference", [&] { Scouted(12.0f); }, false, 6, 0, 120, 12},
        {"progress not a number", [&] { Scouted(nan); }, false, 0, 2, 0, 0},
        {"progress infinite", [&] { Scouted(std::numeric_limits<float>::infinity()); }, false,
         0, 2, 0, 0},
        {"no non-bot players",
         [&] {
             // Without non-bot players there is no reference to measure against, so level,
             // remainder and percentage are 0, while the raw progress of 3 is still shown.
             Scouted(3.0f);
             game->core->players.real_players = 0;
         },
         false, 0, 0, 0, 3},
        {"at the user's club", [] {}, true, 5, 5, 100, 100},
    };
    for (const Case& c : cases) {
        // Both resets are needed in every round: the setups leave their progress on the player,
        // and one of them sets the count of real players to 0.
        Plain(*player);
        game->core->players.real_players = 10950;
        c.setup();
        const cID source = c.user ? own_id : player_id;
        const int32_t expected[] = {c.level, c.to_next, c.percent, c.progress};
        // The order must match the expected array above: level, still to learn, percent, progress.
        // The two are paired by index.
        const uint32_t fields[] = {872, 871, 870, 869};
        for (size_t i = 0; i < 4; ++i) {
            const NDS_HarnessResult r = Prime(fields[i], source);
            EXPECT_EQ(r.result, 1) << c.name << " " << fields[i];
            EXPECT_EQ(r.value, expected[i]) << c.name << " " << fields[i];
            EXPECT_EQ(r.text, std::to_string(expected[i])) << c.name << " " << fields[i];
            EXPECT_EQ(r.linked_id, source) << c.name << " " << fields[i];
        }
    }
    // The last case left the player plain, so this also shows that the estimate appears as stored
    // for a player nobody has scouted.
    player->Set_Scout_Estimate(77);
    EXPECT_EQ(Prime(995, player_id).value, 77);
    EXPECT_EQ(Prime(995, player_id).text, "77");
    // No player stands behind this ID, so each of these fields has to report 0 instead of filling
    // anything.
    for (uint32_t field : {872u, 871u, 870u, 869u, 995u, 996u, 875u, 876u, 89u, 327u, 1063u, 434u})
        EXPECT_EQ(Prime(field, cID(KTCORE_TYPEID_Player, 65000)).result, 0) << field;
}

// The expected figures come from Scout_Report itself, so the test ties each field to its group and
// to one of the two figures without fixing the numbers the report computes.
TEST_F(ScoutingPrimers, TheReportShowsTheKnownShareAndAccuracyOfEachGroup) {
    const cKT_NG_Disclosers* table = KT_Disclosers();
    ASSERT_NE(table, nullptr);
    struct Field {
        uint32_t field;
        int32_t group;
        bool accuracy;
    };
    // A row names the field, the report group it belongs to, and whether it shows the accuracy or
    // the known share. Group 0 has only a share field here.
    const Field fields[] = {{996, 0, false}, {992, 3, false}, {991, 3, true}, {990, 2, false},
                            {989, 2, true},  {988, 1, false}, {987, 1, true}};
    // Nothing known: nothing shown; the user's own player: every fact known.
    for (const Field& f : fields) {
        const NDS_HarnessResult unknown = Prime(f.field, player_id);
        EXPECT_EQ(unknown.value, 0) << f.field;
        EXPECT_EQ(unknown.text, "0") << f.field;
        EXPECT_EQ(unknown.linked_id, player_id) << f.field;
        // For the user's own player the share is full but the accuracy reads 0, so a 0 in an
        // accuracy field does not by itself mean that nothing is known.
        EXPECT_EQ(Prime(f.field, own_id).value, f.accuracy ? 0 : 100) << f.field;
    }
    // Half known: each field shows its own group's figure.
    Scouted(6.0f);
    for (const Field& f : fields) {
        // The starting -1 cannot pass for a real figure. Were the report to write nothing, the
        // field would be compared with -1 or with 100 - (-1) = 101.
        int32_t accuracy = -1, hidden = -1;
        table->Scout_Report(f.group, player_id, &accuracy, &hidden);
        // The report counts what is hidden and the field shows what is known: 40 hidden would read
        // as 60.
        EXPECT_EQ(Prime(f.field, player_id).value, f.accuracy ? accuracy : 100 - hidden) << f.field;
    }
    // Guards the loop above. If all the groups gave the same figure, a field tied to the wrong
    // group would pass unnoticed.
    int32_t accuracy = 0, hidden_all = 0, hidden_3 = 0;
    table->Scout_Report(0, player_id, &accuracy, &hidden_all);
    table->Scout_Report(3, player_id, &accuracy, &hidden_3);
    EXPECT_NE(hidden_all, hidden_3) << "the groups tell apart";
}

// Field 875 tells whether the player is listed, 876 adds him and 877 removes him. Each button is
// first shown, which must leave the list alone, and then submitted.
TEST_F(ScoutingPrimers, TheWatchListOfTheUsersScout) {
    const std::string yes = KT_Get_Core_String(199), no = KT_Get_Core_String(200);
    NDS_HarnessResult shown = Prime(875, player_id);
    EXPECT_EQ(shown.text, no);
    EXPECT_EQ(shown.value, 0);
    const NDS_HarnessResult watch = Prime(876, player_id);
    EXPECT_EQ(watch.text, KT_Get_Core_String(360));
    EXPECT_EQ(watch.linked_id, player_id);
    EXPECT_EQ(Prime(877, player_id).text, KT_Get_Core_String(312));
    EXPECT_TRUE(scout->Get_Scouted_Players().empty()) << "showing the buttons changes nothing";

    // Twice submitted, listed once; the submission fills nothing.
    const NDS_HarnessResult added = Prime(876, player_id, true);
    EXPECT_EQ(added.result, 1);
    EXPECT_EQ(added.text, "-");
    // The list keeps a player once, so repeating the submission must leave the size at 1.
    Prime(876, player_id, true);
    ASSERT_EQ(scout->Get_Scouted_Players().size(), 1u);
    shown = Prime(875, player_id);
    EXPECT_EQ(shown.text, yes);
    EXPECT_EQ(shown.value, 1);
    Prime(877, player_id, true);
    EXPECT_TRUE(scout->Get_Scouted_Players().empty());
    EXPECT_EQ(Prime(875, player_id).value, 0);

    // A full list takes nobody more.
    for (uint16_t i = 1; i <= cKT_NG_Scout::MAX_SCOUTED; ++i)
        ASSERT_EQ(scout->Add_Scouted_Player(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(60000 + i))), 1);
    // With every place taken the submission is dropped without pushing anyone out: the size stays
    // at the maximum and the player still reads as not listed.
    Prime(876, player_id, true);
    EXPECT_EQ(scout->Get_Scouted_Players().size(), static_cast<size_t>(cKT_NG_Scout::MAX_SCOUTED));
    EXPECT_EQ(Prime(875, player_id).value, 0);
    Empty_Watch_List();

    // Without a scout nothing is listed, and nothing shows as listed.
    scout->Add_Scouted_Player(player_id);
    user_club->staff.scout = cID();
    EXPECT_EQ(Prime(875, player_id).text, no);
    // The other player is submitted here, because player_id is already on the list and adding him
    // again would not show in its size.
    EXPECT_EQ(Prime(876, own_id, true).result, 1);
    EXPECT_EQ(Prime(877, player_id, true).result, 1);
    EXPECT_EQ(scout->Get_Scouted_Players().size(), 1u);
}

TEST_F(ScoutingPrimers, DisclosedFactsByFamily) {
    const cKT_NG_Disclosers* table = KT_Disclosers();
    ASSERT_NE(table, nullptr);
    // Asks the disclosers directly, so that the badges below are compared with the table's own
    // answer and not with a fixed number. A fact that is not disclosed fails the test at once.
    auto Disclosed = [&](int32_t fact, cID id) {
        int32_t value = 0;
        EXPECT_EQ(table->Disclose(fact, id, 0, &value), 1) << fact;
        return value;
    };
    // Shots in every competition: public, so shown even for an unknown player.
    player->Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::SHOTS_ON_TARGET, 6);
    player->Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::SHOTS_OFF_TARGET, 3);
    struct Case {
        const char* name;
        uint32_t field;
        cID source;
        std::string text;
        int32_t value;
        int32_t result;
    };
    const int32_t own_skill = own->Get_Effective_Skill_22();
    const std::vector<Case> cases = {
        {"plain, shown", 93, own_id, std::to_string(own_skill), own_skill, 1},
        {"plain, hidden", 93, player_id, HIDDEN, HIDDEN_VALUE, 1},
        {"fitness, hidden", 89, player_id, HIDDEN, HIDDEN_VALUE, 1},
        {"fitness, shown", 89, own_id, std::to_string(own->Get_Skill_Field_1()), own->Get_Skill_Field_1(), 1},
        {"public statistic", 411, player_id, "9", 9, 1},
        {"public statistic, league", 498, player_id, "9", 9, 1},
        {"no player: a list cell shows 0", 411, cID(KTCORE_TYPEID_Player, 65000), "0", 0, 0},
        {"no player: a plain cell shows -", 336, cID(KTCORE_TYPEID_Player, 65000), "-", 0, 0},
        {"money, hidden by knowledge", 327, player_id, HIDDEN, HIDDEN_VALUE, 1},
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = Prime(c.field, c.source);
        EXPECT_EQ(r.result, c.result) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.value, c.value) << c.name;
        // Only a result of 1 promises a link; the two cases without a player have nobody to link
        // to.
        if (c.result == 1) {
            EXPECT_EQ(r.linked_id, c.source) << c.name;
        }
    }
    // Fitness clears its second value.
    EXPECT_EQ(Prime(89, own_id).value_2, 0);

    // Skill badges: the badge whatever is known; the coaching bonus only once the skill is.
    const NDS_HarnessResult hidden = Prime(90, player_id);
    EXPECT_EQ(hidden.value, HIDDEN_VALUE);
    EXPECT_EQ(hidden.value_2, 0);
    EXPECT_EQ(hidden.picture.IconID().GetValue(), 206890u);
    EXPECT_EQ(hidden.picture.TextureID(0).GetValue(), 206890u);
    EXPECT_EQ(hidden.picture.SceneID().GetValue(), 75336u);
    EXPECT_EQ(hidden.picture.AnimationID().GetValue(), 140972u);
    struct Badge {
        uint32_t field;
        int32_t fact, key;
        uint32_t texture;
    };
    // Each row joins a field to its disclosed fact, the key of its coaching bonus and its badge
    // texture. The user's own player is used, since for him value and bonus are both shown.
    for (const Badge& b : {Badge{90, 25, 1, 206890}, Badge{98, 33, 14, 207073}, Badge{101, 36, 15, 207074},
                           Badge{104, 39, 7, 206876}, Badge{109, 44, 5, 206886}}) {
        const NDS_HarnessResult r = Prime(b.field, own_id);
        EXPECT_EQ(r.value, Disclosed(b.fact, own_id)) << b.field;
        EXPECT_EQ(r.value_2, own->Get_Coaching_Bonus(b.key)) << b.field;
        EXPECT_EQ(r.picture.IconID().GetValue(), b.texture) << b.field;
    }
}

TEST_F(ScoutingPrimers, ThousandthsAndMoneyFacts) {
    // One league appearance at 7.3: 7300 thousandths, shown with a point.
    player->Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 1);
    // The entry holds the sum of the ratings over all appearances, so the average is 7.3 / 1. With
    // a second appearance and the same sum it would be 3.65.
    player->Get_Stats().entries[KT_STATS_LEAGUE].performance = 7.3f;
    for (uint32_t field : {335u, 469u}) {
        const NDS_HarnessResult r = Prime(field, player_id);
        EXPECT_EQ(r.value, 7300) << field;
        EXPECT_EQ(r.text, "7.3") << field;
        EXPECT_EQ(r.linked_id, player_id) << field;
    }
    // With no rating behind it this field shows a plain 0, without a decimal point.
    const NDS_HarnessResult none = Prime(479, player_id);
    EXPECT_EQ(none.value, 0);
    EXPECT_EQ(none.text, "0");

    // Money: bots and players without a club are hidden whatever is known.
    const cKT_NG_Disclosers* table = KT_Disclosers();
    ASSERT_NE(table, nullptr);
    int32_t amount = 0;
    // The user's own player is asked, since the same money fact is hidden for an unscouted one. An
    // amount of -1 is possible and is shown as a dash.
    ASSERT_EQ(table->Disclose(90, own_id, 0, &amount), 1);
    const NDS_HarnessResult shown = Prime(327, own_id);
    EXPECT_EQ(shown.value, amount);
    KT_MoneyOptions pounds;
    EXPECT_EQ(shown.text, amount == -1 ? std::string("-") : KT_Locale().Format_Money(amount, pounds, 1).c_str());
    KT_MoneyOptions euros;
    euros.currency = 2;
    euros.euro_factor = 1.5f;
    // From here the locale points at a local object, until the saved options are put back below.
    // Only EXPECT checks stand between, so a failure cannot skip that line.
    KT_Locale().money = &euros;
    const NDS_HarnessResult converted = Prime(327, own_id);
    EXPECT_EQ(converted.value, amount) << "the value stays unconverted";
    if (amount != -1) {
        // The product is truncated, not rounded: 101 x 1.5 = 151.5 is shown as 151.
        EXPECT_EQ(converted.text, KT_Locale().Format_Money(static_cast<int32_t>(amount * 1.5), euros, 1).c_str());
    }
    KT_Locale().money = saved_money;

    // First_Player never picks a bot, so setting the flag back to false restores the player
    // exactly.
    own->Set_Bot(true);
    EXPECT_EQ(Prime(328, own_id).text, HIDDEN);
    EXPECT_EQ(Prime(328, own_id).value, HIDDEN_VALUE);
    own->Set_Bot(false);
    // The club is taken away for a single priming and given back before the checks. The result is
    // hidden but still links to the player.
    const cID club = own->Get_Contract_Club_ID(nullptr);
    own->Set_Contract_Club_ID(cID());
    const NDS_HarnessResult clubless = Prime(328, own_id);
    own->Set_Contract_Club_ID(club);
    EXPECT_EQ(clubless.text, HIDDEN);
    EXPECT_EQ(clubless.value, HIDDEN_VALUE);
    EXPECT_EQ(clubless.linked_id, own_id);
}

// Field 1063 shows a dash, the exact value or the estimated range, depending on what the user
// knows. For a range the stored value remains the base value and only the text carries the
// estimate; for a single amount the value is the estimate.
TEST_F(ScoutingPrimers, ValueOrTheUsersEstimate) {
    const int32_t base = player->Get_Base_Value();
    // A base value of 0 could not be told apart from the 0 of the cases that show nothing.
    ASSERT_GT(base, 0);
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::string text;
        int32_t value;
        cID linked;
    };
    const std::vector<Case> cases = {
        {"unscouted", [] {}, "-", 0, cID()},
        {"scouted without progress", [&] { Scouted(0.0f); }, "-", 0, cID()},
        {"listed", [&] { player->Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8); }, Short_Money(base), base,
         player_id},
        {"fully known", [&] { Scouted(10.0f); }, Short_Money(base), base, player_id},
        {"a range whose ends round alike",
         [&] {
             Scouted(5.0f);
             player->Set_Value_Estimate(1010000, 1020000);
         },
         Stepped_Short(1010000) + "-" + Stepped_Short(1020000), base, player_id},
        {"a low end below 2000 reads 0",
         [&] {
             Scouted(5.0f);
             player->Set_Value_Estimate(1500, 9000);
         },
         Stepped_Short(0) + "-" + Stepped_Short(9000), base, player_id},
        {"a low end of exactly 2000 is shown",
         [&] {
             Scouted(5.0f);
             player->Set_Value_Estimate(2000, 9000);
         },
         Stepped_Short(2000) + "-" + Stepped_Short(9000), base, player_id},
        {"a low end of 1999 reads 0",
         [&] {
             Scouted(5.0f);
             player->Set_Value_Estimate(1999, 9000);
         },
         Stepped_Short(0) + "-" + Stepped_Short(9000), base, player_id},
        {"one amount",
         [&] {
             Scouted(5.0f);
             player->Set_Value_Estimate(750000, 750000);
         },
         Short_Money(750000), 750000, player_id},
        {"low above high, as stored",
         [&] {
             Scouted(5.0f);
             player->Set_Value_Estimate(900000, 600000);
         },
         Stepped_Short(900000) + "-" + Stepped_Short(600000), base, player_id},
        {"an estimate beyond the money range",
         [&] {
             Scouted(5.0f);
             // The high end is unsigned and exceeds what a signed amount can hold. It must be cut
             // to 2147483647 and not wrap to a negative number.
             player->Set_Value_Estimate(5000000, 0xFFFFFFF0u);
         },
         Stepped_Short(5000000) + "-" + Stepped_Short(std::numeric_limits<int32_t>::max()), base, player_id},
    };
    for (const Case& c : cases) {
        Plain(*player);
        c.setup();
        const NDS_HarnessResult r = Prime(1063, player_id);
        EXPECT_EQ(r.result, 1) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.value, c.value) << c.name;
        EXPECT_EQ(r.linked_id, c.linked) << c.name;
    }
    EXPECT_NE(Stepped_Short(1010000) + "-" + Stepped_Short(1020000), Short_Money(1000000)) << "still a range";
    // Were these two texts equal, the cases for 1999 and 2000 could not show where the floor lies.
    EXPECT_NE(Stepped_Short(2000), Stepped_Short(0)) << "the floor is shown apart from nothing";
    EXPECT_EQ(Prime(1063, own_id).text, Short_Money(own->Get_Base_Value())) << "the user's own player";
    // The player still has the last case's half progress and wide estimate, yet both fields show
    // the exact base value: they take no account of scouting.
    for (uint32_t field : {434u, 110u}) {
        const NDS_HarnessResult r = Prime(field, player_id);
        EXPECT_EQ(r.value, base) << field;
        EXPECT_EQ(r.text, Short_Money(base)) << field;
        EXPECT_EQ(r.linked_id, player_id) << field;
    }
    // Without a club: the base value is 0, and a scouted player shows the free agent's text.
    Plain(*player);
    Scouted(5.0f);
    const cID club = player->Get_Contract_Club_ID(nullptr);
    player->Set_Contract_Club_ID(cID());
    const NDS_HarnessResult clubless = Prime(1063, player_id);
    player->Set_Contract_Club_ID(club);
    EXPECT_EQ(clubless.text, KT_Get_Core_String(171));
    EXPECT_EQ(clubless.value, 0);
}

// The working amount lives in NDS_Offer and carries over from one run to the next. The test
// follows it through loading, stepping, storing as the player's cached value, and resetting.
TEST_F(ScoutingPrimers, TheWorkingOfferAmount) {
    struct Case {
        const char* name;
        int32_t cached;
        int32_t step;
        int32_t amount;
    };
    // The amount is kept between 500 and 99000000, and the size of a step depends on the amount:
    // 20000 goes up by 1000, while 1000000 goes down by 100000.
    const std::vector<Case> cases = {
        {"down from the minimum", 500, cNDS_Prime::STEP_BACK, 500},
        {"up to the maximum", 98999999, cNDS_Prime::STEP_FORWARD, 99000000},
        {"beyond the maximum", 250000000, cNDS_Prime::STEP_NONE, 99000000},
        {"a cached 0", 0, cNDS_Prime::STEP_FORWARD, 500},
        {"a negative cache from a save", -7, cNDS_Prime::STEP_NONE, 500},
        {"a step of its band", 20000, cNDS_Prime::STEP_FORWARD, 21000},
        {"a step down", 1000000, cNDS_Prime::STEP_BACK, 900000},
    };
    for (const Case& c : cases) {
        player->Set_Value_Cache(c.cached);
        const NDS_HarnessResult r = Offer(c.step);
        EXPECT_EQ(r.result, 1) << c.name;
        EXPECT_EQ(r.value, c.amount) << c.name;
        EXPECT_EQ(r.text, Short_Money(c.amount)) << c.name;
        EXPECT_EQ(NDS_Offer().amount, c.amount) << c.name;
    }
    // Later primings step the working amount, whatever the player's cache holds.
    player->Set_Value_Cache(20000);
    Offer(cNDS_Prime::STEP_NONE);
    // A very different cache shows whether the primed runs read it. They must not: the amount goes
    // from 20000 to 21000 and then to 22000.
    player->Set_Value_Cache(7000000);
    EXPECT_EQ(Offer(cNDS_Prime::STEP_FORWARD, true).value, 21000);
    EXPECT_EQ(Offer(cNDS_Prime::STEP_FORWARD, true).value, 22000);
    // Stored as the player's cached value.
    const NDS_HarnessResult stored = Prime(647, player_id, true);
    EXPECT_EQ(stored.text, KT_Get_Core_String(319));
    EXPECT_EQ(stored.value, 22000);
    EXPECT_EQ(player->Get_Value_Cache(), 22000);
    // Reset: the next first priming loads the value computed afresh.
    const NDS_HarnessResult reset = Prime(646, player_id, true);
    EXPECT_EQ(reset.text, KT_Get_Core_String(340));
    EXPECT_EQ(reset.value, -1);
    EXPECT_EQ(NDS_Offer().amount, -1);
    const int32_t base = player->Get_Base_Value();
    // The 22000 stored a moment ago must not come back: the amount is the base value, held within
    // the limits.
    EXPECT_EQ(Offer(cNDS_Prime::STEP_NONE).value, std::clamp(base, 500, 99000000));
    // Shown without a store: loaded, neither stepped nor shown.
    player->Set_Value_Cache(40000);
    // The forward step is asked for but must have no effect, so the amount stays at the loaded
    // 40000.
    const NDS_HarnessResult bare = Offer(cNDS_Prime::STEP_FORWARD, false, 0);
    EXPECT_EQ(bare.result, 1);
    EXPECT_EQ(bare.text, "-");
    EXPECT_EQ(NDS_Offer().amount, 40000);
    // A source that is no player changes nothing.
    NDS_HarnessCase c;
    c.context = 1;
    c.field = 645;
    c.source = other_club->id;
    c.store_kind = cNDS_Base_Store::INT;
    EXPECT_EQ(harness.Run(c).result, 1);
    EXPECT_EQ(NDS_Offer().amount, 40000);
}

TEST_F(ScoutingPrimers, StatisticsInTheScreensCompetition) {
    const cID league = other_club->competition;
    // The fields take their competition by the type of its ID, so the test has a meaning only if
    // this club plays in a League.
    ASSERT_EQ(league.GetTypeIndex(), KTCORE_TYPEID_League);
    cKT_PlayerStats& stats = player->Get_Stats();
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 4);
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::YELLOW_CARDS, 2);
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::RED_CARDS, 1);
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 3);
    // A sum over the 4 appearances added above: 26 / 4 gives the 6.5 expected from field 1172.
    stats.entries[KT_STATS_LEAGUE].performance = 26.0f;
    // Like Prime, but with the IDs the screen supplies besides the source. The fields need a
    // player and a competition and may find either in either place.
    auto Run = [&](uint32_t field, std::vector<cID> contexts, cID source) {
        NDS_HarnessCase c;
        c.context = 1;
        c.field = field;
        c.source = source;
        c.contexts = std::move(contexts);
        return harness.Run(c);
    };
    const std::vector<std::pair<uint32_t, std::string>> shown = {
        {505, "4"}, {1169, "2"}, {1170, "1"}, {1171, "3"}, {1172, "6.5"}};
    for (const auto& [field, text] : shown) {
        const NDS_HarnessResult r = Run(field, {league}, player_id);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, text) << field;
        // These fields fill only the text, so the number stays 0 even where the text shows a
        // count.
        EXPECT_EQ(r.value, 0) << field;
        EXPECT_EQ(r.linked_id, player_id) << field;
        // The player may come from the screen and the competition be the source.
        EXPECT_EQ(Run(field, {player_id}, league).text, text) << field;
        // Neither a League nor a Cup: nothing.
        EXPECT_EQ(Run(field, {}, player_id).result, 0) << field;
        EXPECT_EQ(Run(field, {league}, cID()).result, 0) << field;
    }
    const std::vector<std::pair<uint32_t, std::string>> retired = {
        {1177, "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_RATING"},
        {1174, "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_YELLOW_CARDS"},
        {1175, "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_RED_CARDS"},
        {1176, "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_GOALS_SCORED"}};
    for (const auto& [field, warning] : retired) {
        // Created anew for each field, so that the count below covers the output of this one run
        // and the warning must appear exactly once.
        DebugCapture capture;
        const NDS_HarnessResult r = Run(field, {league}, player_id);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, "-") << field;
        int32_t seen = 0;
        for (const std::string& line : capture.Get()) seen += line.find(warning) != std::string::npos ? 1 : 0;
        EXPECT_EQ(seen, 1) << field;
    }
}

TEST_F(ScoutingPrimers, BanIconForTheNextMatch) {
    // Turns the texture coordinates back into cells of a 1024 grid. The added 0.5 rounds to the
    // nearest cell, since a plain cast would lose one wherever the float lies just below the whole
    // number.
    const auto Cell = [](const NDS_HarnessResult& r) {
        return std::vector<int32_t>{static_cast<int32_t>(r.picture.uv[0] * 1024.0f + 0.5f),
                                    static_cast<int32_t>(r.picture.uv[1] * 1024.0f + 0.5f),
                                    static_cast<int32_t>(r.picture.uv[2] * 1024.0f + 0.5f),
                                    static_cast<int32_t>(r.picture.uv[3] * 1024.0f + 0.5f)};
    };
    const std::vector<int32_t> blank{1010, 1010, 1024, 1024};
    NDS_HarnessResult r = Prime(324, player_id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.picture.ViewMode(), 2);
    EXPECT_EQ(Cell(r), blank);
    EXPECT_EQ(r.linked_id, cID()) << "no link";
    // A club with no fixture left: blank, even with a ban in force.
    ASSERT_EQ(KT_Fixtures().Get_Next_Unplayed_Fixture(other_club->id, cID(), 0, 0), nullptr);
    // A reference into the player, so the writes below take effect at once; the copy beside it is
    // what restores the ban at the end.
    cKT_Ban& ban = player->Get_Ban();
    const cKT_Ban saved = ban;
    // Both starts lie before the current time, so the ban has already begun when the field is
    // primed. It stays set for the check without a club as well.
    ban.local_start = ban.external_start = game->core->clock.now - 2 * 1440;
    r = Prime(324, player_id);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(Cell(r), blank);
    // Without a club: blank, whatever the ban.
    const cID club = player->Get_Contract_Club_ID(nullptr);
    player->Set_Contract_Club_ID(cID());
    r = Prime(324, player_id);
    player->Set_Contract_Club_ID(club);
    ban = saved;
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(Cell(r), blank);
}

// The ban icon is a sprite of the panels' page, whose 512 texels the cells' 1024 halve.
TEST(PlayerBanIcon, IsASpriteOfThePage) {
    const std::filesystem::path sprites = std::filesystem::path(KT_WORLD_FILE).parent_path() / "ui" / "sprites.toml";
    const WB_Value root = WB_Parse(sprites.string());
    int32_t found = 0;
    for (const WB_Value& sprite : root.as_table().at("sprites").as_array()) {
        const auto& r = sprite.as_table().at("rect").as_array();
        // All the cell numbers are even, so halving them loses nothing: 814, 34 and 848 become
        // 407, 17 and 424.
        if (r.at(0).as_integer() == 0 && r.at(1).as_integer() == 814 / 2 && r.at(2).as_integer() == 34 / 2 &&
            r.at(3).as_integer() == 848 / 2)
            ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(ScoutingPrimers, UnityRampAndFields) {
    struct Ramp {
        float unity;
        int32_t red, green;
    };
    // Up to 0.5 the colour stays red. Above it green rises while red is still full at 0.8, and at
    // 1.0 red has gone.
    for (const Ramp& c : {Ramp{0.0f, 200, 0}, Ramp{0.3f, 200, 0}, Ramp{0.5f, 200, 0}, Ramp{0.66f, 200, 96},
                          Ramp{0.8f, 200, 181}, Ramp{1.0f, 0, 200}}) {
        const NDS_Unity_Colour colour = NDS_Unity_Ramp(c.unity);
        EXPECT_EQ(colour.red, c.red) << c.unity;
        EXPECT_EQ(colour.green, c.green) << c.unity;
    }
    // A player away from the user's club has no unity object: nothing is shown.
    ASSERT_EQ(player->Get_Unity_Object(), nullptr);
    for (uint32_t field : {1268u, 1265u, 1266u, 1267u, 1269u}) EXPECT_EQ(Prime(field, player_id).result, 0) << field;
    // The time at the club drives field 1269 directly.
    cKT_PlayerUnity* unity = own->Get_Unity();
    ASSERT_NE(unity, nullptr);
    const float saved = unity->time_at_club;
    // At 1.0 the first figure equals the full rating and the colour is pure green; at 0.5 below it
    // is half the rating and the colour pure red.
    unity->time_at_club = 1.0f;
    const int32_t rating = own->Calc_Current_Rating();
    NDS_HarnessResult r = Prime(1269, own_id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.value, rating);
    EXPECT_EQ(r.value_2, rating);
    EXPECT_EQ(r.text, std::to_string(rating) + " / " + std::to_string(rating));
    EXPECT_EQ(r.linked_id, own_id);
    EXPECT_EQ(r.colour[0], 0);
    EXPECT_EQ(r.colour[1], 200);
    EXPECT_EQ(r.colour[2], 0);
    EXPECT_EQ(r.colour[3], 255);
    unity->time_at_club = 0.5f;
    r = Prime(1269, own_id);
    // Integer division matches the field's truncation: a rating of 71 is expected as 35 / 71.
    EXPECT_EQ(r.value_2, rating / 2);
    EXPECT_EQ(r.text, std::to_string(rating / 2) + " / " + std::to_string(rating));
    EXPECT_EQ(r.colour[0], 200);
    EXPECT_EQ(r.colour[1], 0);
    unity->time_at_club = saved;
}

// The user's team as the unity values ask for it: a tactic of formation 1 with the one starter.
class OneStarterTeam : public cKT_User_Team_Queries {
public:
    explicit OneStarterTeam(cID starter) {
        team.has_tactic = true;
        team.formation = 1;
        team.starters[0] = starter;
        KT_Set_User_Team_Queries(this);
    }
    // Clears the registration instead of restoring an earlier one, so two of these must not
    // overlap.
    ~OneStarterTeam() override { KT_Set_User_Team_Queries(nullptr); }
    OneStarterTeam(const OneStarterTeam&) = delete;
    OneStarterTeam& operator=(const OneStarterTeam&) = delete;
    // The facts are copied out only if the caller passes a place for them; with null the call just
    // answers that there is a team.
    bool Get_User_Team(cKT_User_Team_Facts* facts) override {
        if (facts != nullptr) *facts = team;
        return true;
    }
    cKT_User_Team_Facts team;
};

// A starter rated 71 at a unity of exactly one half: the overall field rounds (35.5 to 36), the others truncate.
TEST_F(ScoutingPrimers, TheOverallUnityRoundsAndTheTacticUnityTruncates) {
    cKT_PlayerUnity* unity = own->Get_Unity();
    ASSERT_NE(unity, nullptr);
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->tactics.Get_Tactic(1), nullptr);
    const cID saved_tactic = user->Get_Tactic_ID();
    // The user's tactic, the team's formation and the entry of the unity's tactic array set below
    // all use the number 1. They have to agree for the tactic field to read the 0.5.
    user->Set_Tactic_ID(user->tactics.Get_Tactic(1)->id);
    const OneStarterTeam team(own_id);
    const int32_t potential = own->Get_Potential();
    const int32_t ability = own->Get_Ability_Factor();
    // These two settings together yield the rating of 71 that is checked below. An odd rating is
    // needed, as half of an even one would be whole and hide the difference.
    own->Set_Potential(71);
    own->Set_Ability_Factor(255);
    // The game's layers weigh nothing; one without a function (1.0) weighs one half.
    cKT_UnityRegistry& layers = KT_UnityRegistry();
    // Remembers each layer with its weight, since the registry is shared with the rest of the
    // suite.
    std::vector<std::pair<cKT_UnityLayer*, float>> weights;
    for (int32_t index = 0; index < cKT_UnityRegistry::CAPACITY; ++index)
        if (cKT_UnityLayer* layer = layers.GetByID(index)) {
            weights.emplace_back(layer, layer->weight);
            layer->weight = 0.0f;
        }
    // Created after the loop, so it is neither set to 0 nor remembered. It contributes 1.0 x 0.5,
    // and with all the others at 0 the sum is 0.5.
    cKT_UnityLayer* half = layers.Create_Layer(cID());
    ASSERT_NE(half, nullptr);
    half->weight = 0.5f;
    const float tactic = unity->tactic[1];
    unity->tactic[1] = 0.5f;

    EXPECT_EQ(own->Calc_Current_Rating(), 71);
    // An exact comparison is right here, because 0.5 has an exact binary form.
    EXPECT_EQ(unity->Calc_Overall_Unity(), 0.5f);
    const NDS_HarnessResult overall = Prime(1268, own_id);
    EXPECT_EQ(overall.result, 1);
    EXPECT_EQ(overall.value_2, 36);
    EXPECT_EQ(overall.text, "36");
    const NDS_HarnessResult tactic_field = Prime(1266, own_id);
    EXPECT_EQ(tactic_field.result, 1);
    EXPECT_EQ(tactic_field.value_2, 35);
    EXPECT_EQ(tactic_field.text, "35 / 71");

    unity->tactic[1] = tactic;
    // The added layer has to go as well: left in place, it would add its half to every unity
    // computed afterwards.
    layers.Delete(half->id);
    for (const auto& [layer, weight] : weights) layer->weight = weight;
    own->Set_Ability_Factor(ability);
    own->Set_Potential(potential);
    user->Set_Tactic_ID(saved_tactic);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
