/** @file NDS_Player_Primers_test.cpp The player context's identity, status and injury fields over the sample world's players. */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Positions.h"
#include "KT_SeasonRun.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Player_Primers.h"
#include "NDS_Primers.h"
#include "cKT_Club.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cUI_System.h"
#include "cWB_Table.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using Colour = std::array<int32_t, 4>;
using Cell = std::array<int32_t, 4>;  // icon corners in texels; all -1: no icon
// Colours are red, green, blue, alpha from 0 to 255, in the order Colour_Of copies them out of a
// harness result.
constexpr Colour WHITE{255, 255, 255, 255};
constexpr Colour GOLD{255, 215, 0, 255};
// Stands for a result whose picture is not in view mode 2. It differs from BLANK, which is a real
// cell: the status and injury icon fields still set a picture when there is nothing to show.
constexpr Cell NO_ICON{-1, -1, -1, -1};
constexpr Cell BLANK{1010, 1010, 1024, 1024};
constexpr Cell STATUS{84, 856, 118, 890};
constexpr Cell STATUS_2{42, 856, 76, 890};
constexpr Cell RETIRING{166, 858, 188, 890};
constexpr Cell TREATED{126, 856, 160, 890};
constexpr Cell UNTREATED{126, 814, 160, 848};
// Game times and durations are counted in minutes, so a whole number of days is a multiple of
// this.
constexpr uint32_t DAY = KT_MINUTES_PER_DAY;

// Which ID a case expects in linked_id. Player and Source both resolve to the player's ID in
// Link_Of, because the cases prime with the player as source; a test cannot tell the two apart.
enum class Link { None, Player, Source, Contract_Club };

// Fixture that primes single fields of context 1 through the harness and compares the answers. One
// started game serves the whole suite, so a change to a player, club, clock or option outlives the
// test that made it. SetUp therefore picks two clubs and a player and puts them in a known state
// with Plain, and TearDown does so again. Within a test the usual order is Plain, a setup step,
// Prime, then Expect; a new setup step that touches state outside Plain has to restore it itself.
class PlayerPrimers : public season_test::Season_Suite {
protected:
    // Hides the base's static function of the same name, so the base has to be called by hand, and
    // before the game is created.
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(1234), BPC_ERR_OK);
    }
    // Runs in the reverse order of the suite's set-up: the game goes first, then what the base
    // prepared. Clearing the pointer lets SetUp's null check work if the suite is set up again.
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        // Taken before anything moves the clock, since Retire_In shifts it for the shared game.
        saved_now = core.clock.now;
        // Two clubs with squads: the player's own and the one he may go to on loan.
        for (int32_t line = 1; line <= core.clubs.GetHighest() && loan_club == nullptr; ++line) {
            // Club lines count from 1, and a line may be empty. The first club with a squad
            // becomes own_club and the second loan_club, at which point the loop ends.
            cKT_Club* club = core.clubs.Get(line);
            if (club == nullptr || club->staff.squad.empty()) continue;
            (own_club == nullptr ? own_club : loan_club) = club;
        }
        // Covers both clubs: loan_club is filled only once own_club is set.
        ASSERT_NE(loan_club, nullptr);
        // A player a long way from retirement.
        for (cID id : own_club->staff.squad) {
            cKT_Player* candidate = core.players.Item_At(id.GetItemIndex());
            // The margin keeps the player clear of the 365-day retirement limit in ordinary cases
            // and lets Retire_In move the clock forward for 366, 365 and 30 days.
            if (candidate != nullptr && candidate->Get_Days_To_Retire() > 2000) {
                player = candidate;
                break;
            }
        }
        ASSERT_NE(player, nullptr);
        player_id = NDS_Player_ID_Of(*player);
        // Plain dereferences both clubs and the player, so it may run only after the asserts
        // above.
        Plain();
        NDS_InstallPrimers();
    }
    // GoogleTest calls this even when an assert ended SetUp early, so the clubs and the player may
    // still be null here. A non-null player implies both clubs were found, which is what Plain
    // needs.
    void TearDown() override {
        if (game != nullptr && game->core) game->core->clock.now = saved_now;
        if (own_club != nullptr) own_club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        if (loan_club != nullptr) loan_club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        if (player != nullptr) Plain();
        cNDS_System::Clear_Step_Registrars();
        // Plain leaves this option alone, and the case for the second icon set switches it to 2.
        game->core->options.mode = 1;
    }
    static cID NDS_Player_ID_Of(const cKT_Player& p) {
        cID id;
        p.Get_ID(&id);
        return id;
    }

    // The player at his own club, unlisted, not on loan, healthy, unmarked, never injured before.
    void Plain() {
        // The setters below give a fixed state, not the one the game started with. Position, the
        // skill field behind fitness, the clock and the options are not reset here.
        player->Set_Contract_Club_ID(own_club->id);
        // Clubs are passed by item index here, and 0 means none, as club lines start at 1.
        player->Set_Loan_Club(0);
        player->Set_Second_Club(0);
        player->Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
        // The two shirt numbers differ so that the shirt field reveals which one it read: 7 at his
        // own club, 23 on loan.
        player->Get_Attributes().shirt = 7;
        player->Get_Attributes().loan_shirt = 23;
        // Kind 0 means no earlier injury; field 1139 then answers with a dash and the value 0.
        player->Get_Attributes().last_injury_kind = 0;
        player->Get_Injury().Reset();
        // The mark can only be toggled, so it is tested first; an unconditional call would set it
        // on an unmarked player.
        if (player->Is_Marked()) player->Toggle_Mark();
        own_club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        loan_club->flags &= ~cKT_Club::FLAG_USER_CLUB;
    }
    // Sets both the club and the status word. The contract club stays own_club, which is why the
    // parent club field can still name it.
    void On_Loan() {
        player->Set_Loan_Club(loan_club->id.GetItemIndex());
        player->Set_Transfer_Status_Word(cKT_Player::TS_ON_LOAN);
    }
    // The clock moved so that the player retires in exactly `days` days.
    void Retire_In(int32_t days) {
        cKT_Core& core = *game->core;
        // The clock moves by the difference between the days left now and the days wanted. With
        // 2500 days left, Retire_In(365) adds 2135 days.
        const int32_t now_days = player->Get_Days_To_Retire();
        core.clock.now += static_cast<KT_GameTime>(now_days - days) * DAY;
        // A failed assert here leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_EQ(player->Get_Days_To_Retire(), days);
    }
    // Writes a complete, consistent record. Resetting first drops flags left by an earlier case,
    // such as a complication, and the end is start plus duration. Cases that need the times to
    // disagree change single fields afterwards.
    void Injure(int32_t kind, bool treated, uint32_t duration, float remaining) {
        cKT_Injury& injury = player->Get_Injury();
        injury.Reset();
        injury.kind = kind;
        injury.flags = treated ? cKT_Injury::FLAG_TREATED : 0u;
        // A start 300 minutes into day 10, and not on a day boundary, makes any cutting to whole
        // days visible in the expected values.
        injury.start = 10 * DAY + 300;
        injury.duration = duration;
        injury.expected_duration = duration;
        injury.remaining = remaining;
        injury.end = injury.start + duration;
    }

    // Runs one field of context 1, the player context, and returns what the harness recorded. A
    // submission stands for the user acting on the field; without it the field is only shown.
    NDS_HarnessResult Prime(uint32_t field, cID source, bool submit = false) {
        NDS_HarnessCase c;
        c.context = 1;
        c.field = field;
        c.source = source;
        if (submit) c.mode = NDS_HarnessMode::Submission;
        return harness.Run(c);
    }
    NDS_HarnessResult Prime(uint32_t field) { return Prime(field, player_id); }

    // Contract_Club gives own_club whether or not the player is out on loan. None gives the empty
    // ID, which is also what an unlinked result holds.
    cID Link_Of(Link link) const {
        switch (link) {
            case Link::Player: return player_id;
            case Link::Source: return player_id;
            case Link::Contract_Club: return own_club->id;
            case Link::None: break;
        }
        return cID();
    }
    Colour Position_Colour() const {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        // Mind the argument order: the position comes before the alpha pointer, not after it.
        Get_Position_Group_Colour(&r, &g, &b, player->Get_Position(), &a);
        return {r, g, b, a};
    }
    static Colour Colour_Of(const NDS_HarnessResult& r) { return {r.colour[0], r.colour[1], r.colour[2], r.colour[3]}; }
    // Turns the picture's texture coordinates back into texels of a 1024-wide page. Adding 0.5
    // before the cast rounds to the nearest texel, so 117.9998 reads as 118 and not 117.
    static Cell Cell_Of(const NDS_HarnessResult& r) {
        if (r.picture.ViewMode() != 2) return NO_ICON;
        Cell cell{};
        for (int i = 0; i < 4; ++i) cell[static_cast<size_t>(i)] = static_cast<int32_t>(r.picture.uv[i] * 1024.0f + 0.5f);
        return cell;
    }

    // What a case expects of one priming.
    struct Shown {
        // 1 when the field answered, 0 when it did not. The text cannot replace this, as a dash
        // appears with both results.
        int32_t result;
        std::string text;
        int32_t value;
        Link link;
        Colour colour;
        Cell cell;
    };
    // Uses non-fatal checks throughout, so one run reports all the parts that differ, each with
    // the case's name.
    void Expect(const NDS_HarnessResult& r, const Shown& e, const std::string& name) {
        EXPECT_EQ(r.result, e.result) << name;
        EXPECT_EQ(r.text, e.text) << name;
        EXPECT_EQ(r.value, e.value) << name;
        EXPECT_EQ(r.linked_id, Link_Of(e.link)) << name;
        EXPECT_EQ(Colour_Of(r), e.colour) << name;
        EXPECT_EQ(Cell_Of(r), e.cell) << name;
    }
    std::string Short_Name() const {
        char name[256] = {};
        player->Get_Short_Name(name, sizeof name);
        return name;
    }

    // Shared by the suite's tests; the members below it are not, because GoogleTest builds a new
    // fixture object for each test. SetUp's club search depends on that, as it expects both club
    // pointers to start null.
    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
    cKT_Club* own_club = nullptr;
    cKT_Club* loan_club = nullptr;
    cKT_Player* player = nullptr;
    cID player_id;
    KT_GameTime saved_now = 0;
};

TEST_F(PlayerPrimers, NamesNumbersPositionsAndFitness) {
    // The expected texts are read once, before any setup step runs. That holds because the cases
    // change neither the player's name nor his position.
    const std::string name = Short_Name();
    const Colour position = Position_Colour();
    const std::string short_position = Get_Position_Short_Name(player->Get_Position());
    const std::string long_position = Get_Position_Name(player->Get_Position());
    const Colour LOAN{110, 210, 255, 255};
    struct Case {
        const char* name;
        std::function<void()> setup;
        uint32_t field;
        Shown shown;
    };
    // The shirt shows as text only from 1 to 99 and only with a contract club; otherwise the text
    // is a single blank while the value keeps the raw number, as with 100. Fitness is capped and
    // not scaled: 127 gives 100, but 88 stays 88, where scaling by 100/127 would give 69. The
    // parent club field links to the contract club even at home, where its text is a dash.
    const std::vector<Case> cases = {
        {"short name", [] {}, 1088, {1, name, 0, Link::Player, WHITE, NO_ICON}},
        {"name at a computer club", [] {}, 71, {1, name, 0, Link::Player, WHITE, NO_ICON}},
        {"name at a user's club", [&] { own_club->flags |= cKT_Club::FLAG_USER_CLUB; }, 71,
         {1, name, 0, Link::Player, GOLD, NO_ICON}},
        {"name on loan", [&] { On_Loan(); }, 71, {1, name, 0, Link::Player, LOAN, NO_ICON}},
        // The loan colour comes before the highlight of the user's club, whichever club that is.
        {"on loan from a user's club", [&] { On_Loan(); own_club->flags |= cKT_Club::FLAG_USER_CLUB; }, 70,
         {1, name, 0, Link::Player, LOAN, NO_ICON}},
        {"on loan to a user's club", [&] { On_Loan(); loan_club->flags |= cKT_Club::FLAG_USER_CLUB; }, 71,
         {1, name, 0, Link::Player, LOAN, NO_ICON}},
        {"position short name", [] {}, 1, {1, short_position, 0, Link::Player, position, NO_ICON}},
        {"position name", [] {}, 1045, {1, long_position, 0, Link::Player, position, NO_ICON}},
        {"own shirt", [] {}, 47, {1, "7", 7, Link::Player, position, NO_ICON}},
        {"loan shirt", [&] { On_Loan(); }, 47, {1, "23", 23, Link::Player, position, NO_ICON}},
        {"shirt 0", [&] { player->Get_Attributes().shirt = 0; }, 47, {1, " ", 0, Link::Player, position, NO_ICON}},
        {"shirt 99", [&] { player->Get_Attributes().shirt = 99; }, 47, {1, "99", 99, Link::Player, position, NO_ICON}},
        {"shirt 100", [&] { player->Get_Attributes().shirt = 100; }, 47,
         {1, " ", 100, Link::Player, position, NO_ICON}},
        {"shirt without a club", [&] { player->Set_Contract_Club_ID(cID()); }, 47,
         {1, " ", 7, Link::Player, position, NO_ICON}},
        {"parent club at home", [] {}, 1106, {1, "-", 0, Link::Contract_Club, WHITE, NO_ICON}},
        {"parent club on loan", [&] { On_Loan(); }, 1106,
         {1, own_club->Get_Short_Name(), 0, Link::Contract_Club, WHITE, NO_ICON}},
        {"fitness", [&] { player->Set_Skill_Field_1(88); }, 1256, {1, "88", 88, Link::Player, WHITE, NO_ICON}},
        {"full fitness", [&] { player->Set_Skill_Field_1(127); }, 1256,
         {1, "100", 100, Link::Player, WHITE, NO_ICON}},
        {"placeholder", [] {}, 693, {1, "-", 0, Link::None, WHITE, NO_ICON}},
    };
    for (const Case& c : cases) {
        // The cases share one player, so each must start from the plain state or it would inherit
        // the loan or user club flag of the one before.
        Plain();
        c.setup();
        Expect(Prime(c.field), c.shown, c.name);
    }
    // The user's club shows in the palette's highlight, whatever it holds.
    Plain();
    own_club->flags |= cKT_Club::FLAG_USER_CLUB;
    // The packed colour holds alpha in the top byte, then red, green and blue: 0x80, 0x10, 0x20,
    // 0x30 become 128, 16, 32, 48. This must follow the table above, whose user club case expects
    // the gold highlight.
    UI_Palette[UI_PALETTE_HIGHLIGHT] = 0x80102030u;
    Expect(Prime(71), {1, name, 0, Link::Player, {16, 32, 48, 128}, NO_ICON}, "another highlight");
}

TEST_F(PlayerPrimers, WithoutAPlayerOnlyTheDashedNameAnswers) {
    // Four sources that name no player: the empty ID, index 0, an index beyond the players, and a
    // club ID carrying the real player's index. The last one fails if a field looks only at the
    // index and ignores the type.
    for (cID source : {cID(), cID(KTCORE_TYPEID_Player, 0), cID(KTCORE_TYPEID_Player, 65000),
                       cID(KTCORE_TYPEID_Club, player_id.GetItemIndex())}) {
        const NDS_HarnessResult dashed = Prime(70, source);
        EXPECT_EQ(dashed.result, 1);
        EXPECT_EQ(dashed.text, "-");
        EXPECT_EQ(dashed.linked_id, cID());
        // These fields leave the dash as their text but return 0, so the result is what separates
        // them from field 70, which answers 1 with the same dash.
        for (uint32_t field : {1088u, 71u, 1u, 47u, 692u, 325u, 1106u, 621u, 1256u, 22u, 1090u, 1097u, 1139u}) {
            const NDS_HarnessResult r = Prime(field, source);
            EXPECT_EQ(r.result, 0) << field;
            EXPECT_EQ(r.text, "-") << field;
        }
    }
    // Nothing names the current player, so its two fields show nothing.
    for (uint32_t field : {699u, 700u}) EXPECT_EQ(Prime(field).result, 0) << field;
}

// Checks field 325, the icon, and field 692, the text, against the same player state, so the two
// cannot drift apart on when a player counts as retiring.
TEST_F(PlayerPrimers, TheStatusIconAndTheRetirementText) {
    const std::string retiring = KT_Get_Core_String(514);
    // White at about half opacity, expected when a player open to approaches already has a second
    // club.
    const Colour FADED{255, 255, 255, 128};
    struct Case {
        const char* name;
        std::function<void()> setup;
        Shown icon;
        bool retiring_text;
    };
    // The table fixes an order of precedence. Retirement within 365 days beats a listing, and a
    // listing beats being open to approaches, so 0x200 | 0x10 shows gold and not white. A player
    // without a contract club gets the same colour as one on the free list. The value is 1
    // whenever an icon other than the blank one shows.
    const std::vector<Case> cases = {
        {"nothing to show", [] {}, {1, "-", 0, Link::Player, WHITE, BLANK}, false},
        {"retiring in 366 days", [&] { Retire_In(366); }, {1, "-", 0, Link::Player, WHITE, BLANK}, false},
        {"retiring in 365 days", [&] { Retire_In(365); }, {1, "-", 1, Link::Player, WHITE, RETIRING}, true},
        {"retiring and listed",
         [&] {
             // The clock moves to 30 days before retirement and the player is listed as well, so
             // both reasons for an icon hold at once.
             Retire_In(30);
             player->Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
         },
         {1, "-", 1, Link::Player, WHITE, RETIRING}, true},
        {"listed 0x08", [&] { player->Set_Transfer_Status_Word(0x08); }, {1, "-", 1, Link::Player, GOLD, STATUS}, false},
        {"listed 0x10", [&] { player->Set_Transfer_Status_Word(0x10); }, {1, "-", 1, Link::Player, GOLD, STATUS}, false},
        {"listed 0x20", [&] { player->Set_Transfer_Status_Word(0x20); }, {1, "-", 1, Link::Player, GOLD, STATUS}, false},
        {"listed 0x2000", [&] { player->Set_Transfer_Status_Word(0x2000); }, {1, "-", 1, Link::Player, GOLD, STATUS},
         false},
        {"open to approaches", [&] { player->Set_Transfer_Status_Word(0x200); },
         {1, "-", 1, Link::Player, WHITE, STATUS}, false},
        {"open to approaches with a second club",
         [&] {
             player->Set_Transfer_Status_Word(0x200);
             // Only the second club differs from the case before, so the faded colour must come
             // from it.
             player->Set_Second_Club(loan_club->id.GetItemIndex());
         },
         {1, "-", 1, Link::Player, FADED, STATUS}, false},
        {"open to approaches and listed", [&] { player->Set_Transfer_Status_Word(0x200 | 0x10); },
         {1, "-", 1, Link::Player, GOLD, STATUS}, false},
        {"free", [&] { player->Set_Transfer_Status_Word(cKT_Player::TS_FREE_LIST); },
         {1, "-", 1, Link::Player, {255, 100, 50, 255}, STATUS}, false},
        {"free for want of a club", [&] { player->Set_Contract_Club_ID(cID()); },
         {1, "-", 1, Link::Player, {255, 100, 50, 255}, STATUS}, false},
        {"loan-listed", [&] { player->Set_Transfer_Status_Word(cKT_Player::TS_LOAN_64); },
         {1, "-", 1, Link::Player, {110, 210, 255, 255}, STATUS}, false},
        {"the second icon set",
         [&] {
             player->Set_Transfer_Status_Word(0x08);
             // The status word alone would give STATUS; the option picks the other cell with the
             // same colour.
             game->core->options.mode = 2;
         },
         {1, "-", 1, Link::Player, GOLD, STATUS_2}, false},
    };
    for (const Case& c : cases) {
        Plain();
        // Plain does not touch the clock or the option. Without this line the cases after
        // "retiring and listed" would still be 30 days from retirement and show that icon instead
        // of their own.
        game->core->clock.now = saved_now;
        game->core->options.mode = 1;
        c.setup();
        Expect(Prime(325), c.icon, c.name);
        const NDS_HarnessResult text = Prime(692);
        EXPECT_EQ(text.result, 1) << c.name;
        // Read after the setup step, because the player's status text depends on the status word
        // just set.
        EXPECT_EQ(text.text, c.retiring_text ? retiring : std::string(player->Get_Transfer_Status_Text())) << c.name;
        EXPECT_EQ(text.linked_id, cID()) << c.name;
    }
}

// The calls form one sequence and rely on the mark carrying over, so no Plain may come between
// them. A submission already answers with the new state, and the plain priming after it shows that
// displaying the field does not flip the mark.
TEST_F(PlayerPrimers, TheMarkTogglesOnASubmissionOnly) {
    const Colour YES{100, 255, 100, 255};
    const Colour NO{255, 100, 100, 255};
    const std::string yes = KT_Get_Core_String(199);
    const std::string no = KT_Get_Core_String(200);
    Expect(Prime(621), {1, no, 0, Link::None, NO, NO_ICON}, "unmarked");
    Expect(Prime(621, player_id, true), {1, yes, 1, Link::None, YES, NO_ICON}, "marked by the user");
    EXPECT_TRUE(player->Is_Marked());
    Expect(Prime(621), {1, yes, 1, Link::None, YES, NO_ICON}, "still marked");
    Expect(Prime(621, player_id, true), {1, no, 0, Link::None, NO, NO_ICON}, "unmarked by the user");
    EXPECT_FALSE(player->Is_Marked());
}

TEST_F(PlayerPrimers, InjuryTextsIconsAndTimes) {
    constexpr int32_t KIND = 5;
    // The general name is what an untreated injury shows; the specific one, from the short name
    // table, appears once it is treated.
    const std::string general = cKT_Injury::Get_Kind_Name(KIND);
    const std::string specific = cKT_Injury::Get_Kind_Short_Name(KIND);
    // Singular and plural are separate strings, so the day counts 1 and 2 below test both.
    const std::string day = KT_Get_Core_String(155);
    const std::string days = KT_Get_Core_String(151);
    struct Case {
        const char* name;
        std::function<void()> setup;
        Shown shown;
    };
    // Field 22 has four outcomes: no injury, treated with a day count, untreated with the general
    // name and no count, and healed, where nothing remains and the icon goes blank although the
    // kind is still reported. For the count, 2879 / 1440 gives 1 and 2880 / 1440 gives 2.
    const std::vector<Case> cases = {
        {"not injured", [] {}, {1, cKT_Injury::Get_Kind_Name(0), 0, Link::None, WHITE, BLANK}},
        // Whole days, truncated: 2879 minutes are one day.
        {"treated, 2879 minutes", [&] { Injure(KIND, true, 2879, 100.0f); },
         {1, specific + " (1 " + day + ")", KIND, Link::None, WHITE, TREATED}},
        {"treated, 2880 minutes", [&] { Injure(KIND, true, 2880, 100.0f); },
         {1, specific + " (2 " + days + ")", KIND, Link::None, WHITE, TREATED}},
        {"untreated", [&] { Injure(KIND, false, 2880, 100.0f); }, {1, general, KIND, Link::None, WHITE, UNTREATED}},
        {"treated and healed", [&] { Injure(KIND, true, 2880, 0.0f); }, {1, specific, KIND, Link::None, WHITE, BLANK}},
    };
    for (const Case& c : cases) {
        Plain();
        c.setup();
        Expect(Prime(22), c.shown, c.name);
    }

    // The record's times: started at day 10 + 300 minutes, expected to last 3 days and 2000 minutes.
    Plain();
    // Set here so that the expected values can be read from the record before the table is built.
    // The loop repeats the same call, which keeps them valid.
    Injure(KIND, true, 3 * DAY + 2000, 50.0f);
    cKT_Injury& injury = player->Get_Injury();
    const int32_t start = static_cast<int32_t>(injury.start);
    // In minutes: the start is 14700, the expected end 14700 + 6320 = 21020, and cutting that to
    // the day gives 20160.
    const int32_t expected_day = static_cast<int32_t>(14 * DAY);  // day 14 + 860 minutes, cut to the day
    const int32_t fitness = injury.Get_Fitness_Percent(player);
    struct Time_Case {
        uint32_t field;
        std::function<void()> setup;
        int32_t value;
        std::string text;
        Link link;
    };
    // Most times come back in the value with a dash as text; the time saved, field 1097, and the
    // fitness fields also print the number. Time saved counts from the expected day and not the
    // exact expected end: 20160 - 18660 = 1500, a day and an hour. An end at 28800 lies past 20160
    // and gives 0.
    const std::vector<Time_Case> times = {
        {1091, [] {}, start, "-", Link::Source},
        {1100, [] {}, static_cast<int32_t>(3 * DAY + 2000), "-", Link::Player},
        {1094, [] {}, expected_day, "-", Link::Player},
        // Ended a day and an hour before the expected day: the time saved.
        {1097, [&] { injury.end = 13 * DAY - 60; }, static_cast<int32_t>(DAY + 60),
         std::to_string(DAY + 60), Link::Player},
        // Ended after it: never below 0.
        {1097, [&] { injury.end = 20 * DAY; }, 0, "0", Link::Player},
        {1097, [&] { injury.expected_duration = 0; }, 0, "0", Link::Player},
        {1095, [] {}, fitness, std::to_string(fitness), Link::Player},
        {1096, [] {}, fitness, std::to_string(fitness), Link::Player},
        {1098, [] {}, 0, "-", Link::Player},
        {1099, [] {}, start + static_cast<int32_t>(3 * DAY + 2000), "-", Link::Player},
        {1102, [] {}, static_cast<int32_t>(3 * DAY + 2000), "-", Link::Player},
        {1093, [] {}, 0, KT_Get_Core_String(200), Link::Source},
        {1093, [&] { injury.flags |= cKT_Injury::FLAG_COMPLICATION; }, 1, KT_Get_Core_String(199), Link::Source},
        {1090, [] {}, KIND, specific, Link::Source},
        {1090, [&] { injury.flags = 0; }, KIND, general, Link::Source},
        {1092, [] {}, cKT_Injury::Get_Kind(KIND).grade, injury.Get_Grade_Text(), Link::Source},
    };
    for (const Time_Case& c : times) {
        // These cases alter only the injury record, so rewriting it is enough to undo the one
        // before.
        Injure(KIND, true, 3 * DAY + 2000, 50.0f);
        c.setup();
        const NDS_HarnessResult r = Prime(c.field);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
        EXPECT_EQ(r.linked_id, Link_Of(c.link)) << c.field;
    }
}

// A kind or a position no table holds reads as none: the cells show what a player without one shows.
TEST_F(PlayerPrimers, KindsAndPositionsOutsideTheirTablesReadAsNone) {
    const std::string days = KT_Get_Core_String(151);
    // Kind 99 lies outside the table. The name falls back to kind 0, but the value still reports
    // the raw 99, and the day count is unaffected.
    Injure(99, true, 2880, 100.0f);
    const NDS_HarnessResult text = Prime(22);
    EXPECT_EQ(text.text, std::string(cKT_Injury::Get_Kind_Short_Name(0)) + " (2 " + days + ")");
    EXPECT_EQ(text.value, 99);
    const NDS_HarnessResult grade = Prime(1092);
    EXPECT_EQ(grade.text, KT_Get_Core_String(159));
    EXPECT_EQ(grade.value, 0);
    // A negative kind tests the lower side of the same range check.
    player->Get_Attributes().last_injury_kind = -3;
    const NDS_HarnessResult fresh = Prime(1139);
    EXPECT_EQ(fresh.text, cKT_Injury::Get_Kind_Name(0));
    EXPECT_GE(fresh.value, static_cast<int32_t>(2 * DAY));  // the two to seven days of a kind without weeks
    EXPECT_LE(fresh.value, static_cast<int32_t>(7 * DAY));

    // Kept for the last line of the test, because Plain does not restore the position and the
    // player is shared. The checks in between are non-fatal, so that line is reached even when one
    // fails.
    const uint8_t position = player->Get_Position();
    player->Set_Position(200);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    // The expected colour is the one for no position, and the three fields below all take their
    // colour from the position.
    Get_Position_Group_Colour(&r, &g, &b, KT_POSITION_NONE, &a);
    for (uint32_t field : {1u, 1045u, 47u}) {
        const NDS_HarnessResult shown = Prime(field);
        EXPECT_EQ(shown.result, 1) << field;
        EXPECT_EQ(Colour_Of(shown), (Colour{r, g, b, a})) << field;
    }
    EXPECT_EQ(Prime(1).text, Get_Position_Short_Name(KT_POSITION_NONE));
    EXPECT_EQ(Prime(1045).text, Get_Position_Name(KT_POSITION_NONE));
    player->Set_Position(position);
}

TEST_F(PlayerPrimers, AFreshInjuryOfTheLastKindHealed) {
    // Plain has set the last kind to 0, so this is the player who was never injured: a dash, no
    // duration and no link.
    const NDS_HarnessResult never = Prime(1139);
    EXPECT_EQ(never.result, 1);
    EXPECT_EQ(never.text, "-");
    EXPECT_EQ(never.value, 0);
    EXPECT_EQ(never.linked_id, cID());

    constexpr int32_t KIND = 5;
    player->Get_Attributes().last_injury_kind = KIND;
    const sKT_Injury_Kind& row = cKT_Injury::Get_Kind(KIND);
    const NDS_HarnessResult shown = Prime(1139);
    EXPECT_EQ(shown.result, 1);
    EXPECT_EQ(shown.text, cKT_Injury::Get_Kind_Name(KIND));
    EXPECT_EQ(shown.linked_id, player_id);
    // A duration of whole weeks within the kind's range.
    const int32_t week = static_cast<int32_t>(7 * DAY);
    EXPECT_EQ(shown.value % week, 0);
    EXPECT_GE(shown.value / week, row.weeks_min);
    EXPECT_LE(shown.value / week, row.weeks_max);
    // The player's own injury is not touched.
    EXPECT_EQ(player->Get_Injury().kind, 0);
}

// Compares the slots the registrar fills with a full list of fields, then primes the placeholders.
// Adding or removing a field means changing both the list and the count below.
TEST_F(PlayerPrimers, TheRegistrarFillsItsSlotsAndThePlaceholdersWarn) {
    const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(NDS_Register_Player_Primers);
    // Pairs of context and field. Filled from a sorted set, they come out in ascending field
    // order, and the comparison with the report depends on that order.
    std::vector<std::pair<int32_t, int32_t>> expected;
    std::set<int32_t> fields = {1,    22,   47,   70,   71,   325,  326,  436,  621,  622,  630,  632,  633,
                                690,  692,  693,  694,  695,  699,  700,  1045, 1088, 1090, 1091, 1092, 1093,
                                1094, 1095, 1096, 1097, 1098, 1099, 1100, 1102, 1106, 1139, 1256, 1069};
    // Scouting knowledge, the report, the watch list and the disclosed facts.
    for (int32_t field : {872, 871, 870, 869, 995, 996, 992, 991, 990, 989, 988, 987, 875, 876, 877, 89, 93, 99, 100,
                          411, 487, 497, 498, 689, 335, 469, 479, 489, 327, 328, 90, 91, 92, 94, 95, 96, 97, 98, 101,
                          102, 103, 104, 105, 106, 107, 108, 109, 334, 468, 478, 488})
        fields.insert(field);
    // This run and the three after it add seven fields each, 28 in all, which with the 51 listed
    // above make the 79 of this group.
    for (int32_t field = 336; field <= 342; ++field) fields.insert(field);
    for (int32_t field = 470; field <= 476; ++field) fields.insert(field);
    for (int32_t field = 480; field <= 486; ++field) fields.insert(field);
    for (int32_t field = 490; field <= 496; ++field) fields.insert(field);
    // Value, offer, loan, statistics, ban and unity.
    for (int32_t field : {434, 110, 1063, 645, 647, 646, 1107, 505, 1169, 1170, 1171, 1172, 1177, 1174, 1175, 1176,
                          324, 1268, 1265, 1266, 1267, 1269})
        fields.insert(field);
    // The player lists and the player graph.
    for (int32_t field : {1252, 10, 1138, 873, 81, 620, 536, 1198, 1038}) fields.insert(field);
    // The set would silently swallow a number listed twice; the sum of the four groups, 148,
    // exposes it before the comparison.
    ASSERT_EQ(fields.size(), 38u + 79u + 22u + 9u);
    for (int32_t field : fields) expected.emplace_back(1, field);
    EXPECT_EQ(report.slots, expected);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(20), &NDS_Register_Player_Primers);

    const std::vector<std::pair<uint32_t, std::string>> warnings = {
        {326, "need to get the resource id for NDS_LP_PLAYER_SHIRT_TEXTURE"},
        {436, "need to get the resource id for NDS_LP_PLAYER_SHORTS_TEXTURE"},
        {690, "need to get the resource id for NDS_LP_PLAYER_ROLE_GFX"},
        {630, "not used NDS_LP_PLAYER_TOP_3_YOUTH_LIST"},
        {632, "not used NDS_LP_PLAYER_TOP_3_YOUTH_PROMOTE"},
        {633, "not used NDS_LP_PLAYER_TOP_3_YOUTH_PROMOTE_SUBMIT_LIST"},
    };
    for (const auto& [field, text] : warnings) {
        // A new capture for each field keeps the messages of one out of the count of the next.
        DebugCapture capture;
        // Primed twice to show that the warning comes with every priming and not just the first;
        // hence exactly two matching lines below.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Prime(field).result, 0) << field;
        int32_t seen = 0;
        for (const std::string& line : capture.Get()) seen += line.find(text) != std::string::npos ? 1 : 0;
        EXPECT_EQ(seen, 2) << field;
    }
    // These placeholders behave the other way round: they answer 1 with a dash and log nothing.
    for (uint32_t field : {622u, 693u, 694u, 695u}) {
        DebugCapture capture;
        const NDS_HarnessResult r = Prime(field);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, "-") << field;
        EXPECT_TRUE(capture.Get().empty()) << field;
    }
}


// Every icon the fields show is a sprite of the panels' page, whose 512 texels the cells' 1024 halve.
TEST(PlayerIcons, EveryIconTheFieldsShowIsASpriteOfThePage) {
    const std::filesystem::path sprites = std::filesystem::path(KT_WORLD_FILE).parent_path() / "ui" / "sprites.toml";
    const WB_Value root = WB_Parse(sprites.string());
    // Whole rectangles are stored, so a cell has to match one sprite in all four numbers; lying
    // inside a larger sprite is not enough.
    std::set<Cell> rects;
    for (const WB_Value& sprite : root.as_table().at("sprites").as_array()) {
        const auto& r = sprite.as_table().at("rect").as_array();
        rects.insert({static_cast<int32_t>(r.at(0).as_integer()), static_cast<int32_t>(r.at(1).as_integer()),
                      static_cast<int32_t>(r.at(2).as_integer()), static_cast<int32_t>(r.at(3).as_integer())});
    }
    // STATUS {84, 856, 118, 890} must be found as {42, 428, 59, 445}. The cells' coordinates are
    // all even, so halving loses nothing; an odd one would be rounded down and could match the
    // wrong edge.
    for (const Cell& cell : {BLANK, STATUS, STATUS_2, RETIRING, TREATED, UNTREATED})
        EXPECT_EQ(rects.count({cell[0] / 2, cell[1] / 2, cell[2] / 2, cell[3] / 2}), 1u) << cell[0] << "," << cell[1];
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
