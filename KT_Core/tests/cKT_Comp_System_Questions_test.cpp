/** @file cKT_Comp_System_Questions_test.cpp The competition questions over small source tables: which positions each takes, at and around its quotas. */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "KT_DrawWorld.h"
#include "TextFixtures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using comp_test::Comp_ID;
using comp_test::Cup;
using comp_test::League;
using people_test::Club_ID;
using Q = cKT_Comp_System;

// Asks the competition system's questions, one table position after another, whether a source's
// club may enter a destination, and compares the positions taken. The fixture builds a small world
// of nodes, definitions and clubs; helpers put clubs into Europe, name a title holder or set
// countries, and Taken then asks from position 1 up. The order matters, because quota questions
// keep their limit and count in counters on a competition between calls. Source clubs start at
// 101, so unless a test reorders the table, position p holds club 100 + p.
cID Country(uint16_t index) { return cID(KTCORE_TYPEID_Country, index); }

// Clubs 101-130 (country 29 unless told), the game's question table, a destination cup (node 1) and a source
// league (node 2, definition 3 of country 29, plugged in) with clubs 101-120 in this year's table.
class Questions : public draw_test::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        for (uint16_t club = 101; club <= 130; ++club) Add_Club(club);
        Reset();
    }
    // The clubs name table is global, so it is emptied here lest the countries of one test reach
    // the next.
    void TearDown() override {
        BPC_MSA_Clubs().Clear();
        DrawWorld::TearDown();
    }

public:
    // A fresh structure and definitions; the clubs stay.
    void Reset() {
        // The name table goes too, so a case that sets no countries does not inherit those of the
        // case before.
        BPC_MSA_Clubs().Clear();
        core().comp_system.Clear();
        core().pnp_comp_sys.Clear();
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
        // The tests use node numbers up to 2010, below the 2100 given here.
        ASSERT_EQ(core().comp_system.Create(2100), BPC_ERR_OK);
        ASSERT_EQ(core().comp_system.Create_Question_Table(Q::QUESTION_COUNT), 1);
        // Cases that need a user's club make one themselves; setting 0 undoes the choice of an
        // earlier case.
        Make_User(0);
        // The clubs outlive a reset, so their link to a competition has to be cleared by hand.
        for (uint16_t club = 101; club <= 130; ++club) Club(club).competition = cID();
        // No flags are given, yet the definition counts as plugged in; a case that wants an
        // unplugged source zeroes flags_a afterwards. Country 29 decides the start position in the
        // lower division rule.
        Define(League(3), 0, cPnP_Competition::B_LEAGUE_LEVEL)->country = Country(29);
        Define(Cup(6), 0);
        Node(1, 5, Cup(6), {});
        std::vector<uint16_t> twenty;
        for (uint16_t club = 101; club <= 120; ++club) twenty.push_back(club);
        Node(2, 1, League(3), twenty);
    }
public:
    cKT_Competition& Node(uint16_t index, uint32_t format, cID definition, const std::vector<uint16_t>& this_year,
                          const std::vector<uint16_t>& last_year = {}) {
        // The class follows the format: 17 makes a pool, 1 a league, and other formats such as 5
        // or 16 the plain class 7.
        const uint32_t kind = format == 17 ? Q::CLASS_POOL : format == 1 ? Q::CLASS_LEAGUE : 7;
        // An existing node is reused and keeps the class it was created with; only its rules,
        // definition and tables are replaced. That lets a test call a helper twice for the same
        // node.
        cKT_Competition* node = core().comp_system.Get_Competition(index);
        if (node == nullptr) node = static_cast<cKT_Competition*>(core().comp_system.Create_Node(kind, Comp_ID(index)));
        EXPECT_NE(node, nullptr);
        node->Set_Rule(cKT_Competition::ROUND_TYPE, format);
        node->Set_Rule(cKT_Competition::TEAM_AMOUNT, 40);
        node->definition = definition;
        Fill(node->Get_Table(), *node, this_year);
        // Last year's table is replaced even when no list is given, so a caller that wants to keep
        // it must pass it again.
        Fill(node->Get_Last_Year_Table(), *node, last_year);
        return *node;
    }
    cKT_Competition& Comp(int32_t index) { return *core().comp_system.Get_Competition(index); }
    // Clubs' countries through the clubs name table; the others have none.
    void Countries(const std::map<uint16_t, uint32_t>& countries) {
        std::vector<fixtures::Record> rows;
        for (const auto& [club, country] : countries) {
            // A row has 14 columns, and the country goes in column 4; the others stay zero. Each
            // call writes and loads a whole new table, so it must list every club whose country
            // matters.
            std::vector<uint32_t> columns(14, 0u);
            columns[4] = country;
            rows.push_back({club, columns});
        }
        const auto [text, offsets] = fixtures::StringTable({"(none)"});
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, rows)).c_str()), BPC_ERR_OK);
    }
    // A European tournament's stage (definition 31 or 32) holding the clubs.
    void In_Europe(uint16_t node, uint16_t definition, const std::vector<uint16_t>& clubs) {
        // The definition is made once and shared by later stages of the same tournament. Format 5
        // keeps such a stage apart from the format-16 one that names the title holder.
        if (core().pnp_comp_sys.Get(definition) == nullptr) Define(Cup(definition), cPnP_Competition::A_EUROPEAN);
        Node(node, 5, Cup(definition), clubs);
    }
    // Last season's title holder: first in last year's table of definition 32's format-16 stage.
    void Title_Holder(uint16_t club) {
        if (core().pnp_comp_sys.Get(32) == nullptr) Define(Cup(32), cPnP_Competition::A_EUROPEAN);
        // This year's table stays empty, so being the holder does not by itself put the club in
        // Europe; a case that needs both calls In_Europe as well. A second call replaces the
        // holder.
        Node(60, 16, Cup(32), {}, {club});
    }
    // A definition's main running competition.
    cKT_Competition& Main(uint16_t definition, uint16_t node, const std::vector<uint16_t>& this_year,
                          const std::vector<uint16_t>& last_year = {}) {
        cPnP_Competition* found = core().pnp_comp_sys.Get(definition);
        if (found == nullptr) found = Define(League(definition), 0, cPnP_Competition::B_LEAGUE_LEVEL);
        // Questions about a division reach its table through this link, so it is set even if the
        // definition already existed.
        found->main_competition = Comp_ID(node);
        return Node(node, 1, found->id, this_year, last_year);
    }
    // The positions of the source's this year's table that the question takes, asked from 1 up.
    std::vector<int32_t> Taken(int32_t question, cKT_Competition& destination, cKT_Competition& source) {
        // A question missing from the table gives an empty list, the same as one that takes
        // nobody.
        const KT_Comp_Question ask = core().comp_system.Get_Question(question);
        std::vector<int32_t> out;
        if (ask == nullptr) return out;
        const cKT_Comp_Table& table = source.Get_Table();
        for (int32_t position = 1; position <= table.GetHighest(); ++position) {
            // A club that is taken is not entered in the destination. With three home clubs drawn,
            // the fewer-than-four question therefore goes on accepting: the destination still
            // shows three at every position.
            if (ask(&destination, &source, core().clubs.Find(table.Get_Club_At(position)), position) != 0)
                out.push_back(position);
        }
        return out;
    }
};

// Both ends are included; a first above last gives an empty list.
std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> out;
    for (int32_t p = first; p <= last; ++p) out.push_back(p);
    return out;
}
// The first list is taken by value and extended, so the result keeps the order of its arguments;
// callers pass ascending parts to match Taken.
std::vector<int32_t> Join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The counters are read after the last position. A quota that was filled is expected to leave both
// at 0, while the unfilled one in the table ends with limit 999 and count 19.
struct Case {
    const char* what;
    int32_t question;
    std::function<void(Questions&)> arrange;
    std::vector<int32_t> taken;  // positions of the source (node 2) taken into the destination (node 1)
    int32_t limit = 0, count = 0;  // the source's counters afterwards
};

TEST_F(Questions, EachQuestionTakesItsPositionsOfTheSourceTable) {
    const Case cases[] = {
        {"in Europe, not drawn", Q::IS_IN_EUROPE,
         [](Questions& t) {
             // 102 and 103 are both in Europe, but 103 is already in the destination, which leaves
             // position 2.
             t.In_Europe(40, 31, {102, 103});
             t.Fill(t.Comp(1).Get_Table(), t.Comp(1), {103});
         },
         {2}},
        {"not in Europe, not drawn", Q::IS_NOT_IN_EUROPE,
         [](Questions& t) {
             // 102 drops out for Europe and 101 for being drawn already, so the positions from 3
             // on remain.
             t.In_Europe(40, 32, {102});
             t.Fill(t.Comp(1).Get_Table(), t.Comp(1), {101});
         },
         Join({3}, Range(4, 20))},
        {"twelve without the user's club", Q::FIRST_12_WITH_USER_CLUB, [](Questions&) {}, Range(1, 12)},
        {"twelve, the user's club among them", Q::FIRST_12_WITH_USER_CLUB_B, [](Questions& t) { t.Make_User(103); },
         Range(1, 12)},
        {"fourteen with the user's club at 18", Q::FIRST_14_WITH_USER_CLUB, [](Questions& t) { t.Make_User(118); },
         Join(Range(1, 13), {18})},
        {"the user's club from another source comes on top", Q::FIRST_14_WITH_USER_CLUB,
         [](Questions& t) { t.Make_User(125); }, Range(1, 14)},
        {"from a plugged-in source", Q::IS_FROM_PLUGGED_COMP, [](Questions& t) { t.Fill(t.Comp(1).Get_Table(), t.Comp(1), {101}); },
         Range(2, 20)},
        {"not from an unplugged source", Q::IS_FROM_UNPLUGGED_COMP, [](Questions&) {}, {}},
        {"from an unplugged source", Q::IS_FROM_UNPLUGGED_COMP,
         [](Questions& t) { t.core().pnp_comp_sys.Get(3)->flags_a = 0; }, Range(1, 20)},
        {"a source without definition is neither", Q::IS_FROM_PLUGGED_COMP,
         [](Questions& t) { t.Comp(2).definition = cID(); }, {}},
        {"not in tournament 31", Q::IS_NOT_IN_TOURNAMENT_31, [](Questions& t) { t.In_Europe(40, 31, {101, 102}); },
         Range(3, 20)},
        {"tournament 32's stage does not count for 31", Q::IS_NOT_IN_TOURNAMENT_31,
         [](Questions& t) { t.In_Europe(40, 32, {101}); }, Range(1, 20)},
        {"the holder plays in tournament 31", Q::IS_HOLDER_IN_TOURNAMENT_31,
         [](Questions& t) {
             // The holder 125 is not in the source table. The question looks at the holder and not
             // at the club offered, so the answer is the same for all twenty positions.
             t.Title_Holder(125);
             t.In_Europe(40, 31, {125});
         },
         Range(1, 20)},
        {"the holder does not", Q::IS_HOLDER_IN_TOURNAMENT_31, [](Questions& t) { t.Title_Holder(125); }, {}},
        {"no holder", Q::IS_HOLDER_IN_TOURNAMENT_31, [](Questions& t) { t.In_Europe(40, 31, {125}); }, {}},
        {"not yet drawn", Q::IS_NOT_YET_DRAWN, [](Questions& t) { t.Fill(t.Comp(1).Get_Table(), t.Comp(1), {120, 101}); },
         Range(2, 19)},
        {"twelve neither drawn, in Europe nor in node 468", Q::FIRST_12_NOT_IN_EUROPE,
         [](Questions& t) {
             // Positions 3 and 4 are skipped without using up the quota: 1 and 2 plus the ten from
             // 5 to 14 make twelve.
             t.In_Europe(40, 31, {103});
             t.Node(468, 17, cID(), {104});
         },
         Join({1, 2}, Range(5, 14))},
        {"no European club in division 18: no limit", Q::FIRST_13_IF_EUROPE_IN_DIV_18,
         [](Questions& t) {
             // Division 18 holds only 121, who is not in Europe, so the limit becomes 999. Of the
             // twenty, 102 is refused for being in Europe and 19 are counted.
             t.Main(18, 80, {121});
             t.In_Europe(40, 31, {102});
         },
         Join({1}, Range(3, 20)), 999, 19},
        {"a European club in division 18: thirteen", Q::FIRST_13_IF_EUROPE_IN_DIV_18,
         [](Questions& t) {
             // Now 121 plays in Europe and the limit is thirteen: position 1 plus the twelve from
             // 3 to 14.
             t.Main(18, 80, {121});
             t.In_Europe(40, 31, {121, 102});
         },
         Join({1}, Range(3, 14))},
        {"new to a plugged-in destination's definition", Q::IS_NEW_TO_COMPETITION,
         [](Questions& t) { t.Node(41, 5, Cup(6), {101, 102}); }, Range(3, 20)},
        {"a destination without definition takes nobody", Q::IS_NEW_TO_COMPETITION,
         [](Questions& t) { t.Comp(1).definition = cID(); }, {}},
        {"fewer than four home clubs drawn", Q::IS_FEWER_THAN_4_HOME_CLUBS,
         [](Questions& t) {
             // Home means country 29 here. 121 to 123 count and 124 does not, so three are drawn
             // and the source stays open, except for 105, who is in Europe.
             t.Countries({{121, 29}, {122, 29}, {123, 29}, {124, 45}});
             t.Fill(t.Comp(1).Get_Table(), t.Comp(1), {121, 122, 123, 124});
             t.In_Europe(40, 32, {105});
         },
         Join(Range(1, 4), Range(6, 20))},
        {"four home clubs drawn already", Q::IS_FEWER_THAN_4_HOME_CLUBS,
         [](Questions& t) {
             // Moving 124 to country 29 makes the fourth home club, and every position is refused.
             t.Countries({{121, 29}, {122, 29}, {123, 29}, {124, 29}});
             t.Fill(t.Comp(1).Get_Table(), t.Comp(1), {121, 122, 123, 124});
         },
         {}},
        {"the holder from a minor country", Q::HOLDER_FROM_MINOR_COUNTRY,
         [](Questions& t) {
             // The next three cases differ only in the holder's country: 50 lets every position
             // through, while 9 and 29 each refuse them all.
             t.Countries({{125, 50}});
             t.Title_Holder(125);
         },
         Range(1, 20)},
        {"the holder from an excluded country", Q::HOLDER_FROM_MINOR_COUNTRY,
         [](Questions& t) {
             t.Countries({{125, 9}});
             t.Title_Holder(125);
         },
         {}},
        {"the holder from a main country", Q::HOLDER_FROM_MINOR_COUNTRY,
         [](Questions& t) {
             t.Countries({{125, 29}});
             t.Title_Holder(125);
         },
         {}},
        {"last season's cup winners are passed over", Q::IS_NOT_LAST_CUP_WINNER,
         [](Questions& t) { t.Node(2010, 17, cID(), {105}); }, Join(Range(1, 4), Range(6, 20))},
        {"without the winners' pool every club is taken", Q::IS_NOT_LAST_CUP_WINNER, [](Questions&) {}, Range(1, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases change flags, definitions, countries and the user's club, so each starts from a
        // fresh world.
        Reset();
        c.arrange(*this);
        // Taken must run before the counters are compared, because asking is what sets them.
        EXPECT_EQ(Taken(c.question, Comp(1), Comp(2)), c.taken);
        EXPECT_EQ(Comp(2).question_counters[0], c.limit);
        EXPECT_EQ(Comp(2).question_counters[1], c.count);
    }
}

TEST_F(Questions, TheLowerDivisionRuleSetsItsLimitAtItsCountrysStartPosition) {
    // Country 29: the European clubs of divisions 2-5, counted at position 16.
    Main(2, 80, {121, 122});
    Main(4, 81, {123});
    // 121 and 123 give a limit of 2. 122 is not in Europe, and 116 is in Europe but belongs to the
    // source and not to the lower divisions, so neither adds to it.
    In_Europe(40, 31, {121, 123, 116});
    // Positions 1-15 meet a fresh limit of 0; at 16 the limit is 2: 116 is in Europe, 17 and 18 are taken.
    EXPECT_EQ(Taken(Q::IS_A_LOWER_DIV_TEAM_IN_EUROPE, Comp(1), Comp(2)), (std::vector<int32_t>{17, 18}));
    // The second club taken, at 18, fills the limit, and the counter is back at 0 for the next
    // run.
    EXPECT_EQ(Comp(2).question_counters[0], 0);

    // More than four is reported and still the limit.
    Main(5, 82, {124, 125, 126, 127});
    // Four more clubs at another node raise the limit to 2 + 4 = 6. Only positions 17 to 20 are
    // left after the start, so four are taken.
    In_Europe(41, 32, {124, 125, 126, 127});
    // The capture has to exist before the question is asked, or the report would be missed.
    DebugCapture capture;
    EXPECT_EQ(Taken(Q::IS_A_LOWER_DIV_TEAM_IN_EUROPE, Comp(1), Comp(2)), Join({17, 18, 19, 20}, {}));
    EXPECT_TRUE(capture.Has("Comp Question: IS_A_LOWER_DIV_TEAM_IN_EUROPE: asking for 6 teams - Max is 4"));
}

TEST_F(Questions, OneCupWinnerFromDefinition29AndOneFromAllOtherSources) {
    // The top league of country 29 (definition 1) finished with 105 and 106 at places 5 and 6.
    Main(1, 80, {}, {121, 122, 123, 124, 105, 106});
    Define(Cup(29), 0)->country = Country(29);
    Define(Cup(8), 0)->country = Country(29);
    // The table order sets the positions: the two league qualifiers come first, then 101 at 3 and
    // 102 at 4.
    cKT_Competition& winners_29 = Node(3, 5, Cup(29), {105, 106, 101, 102});
    cKT_Competition& winners_8 = Node(4, 5, Cup(8), {103, 104});
    DebugCapture capture;
    // 105 and 106 qualified through the league; 101 is the cup winner; 102 finds the place taken.
    EXPECT_EQ(Taken(Q::IS_CUP_WINNER_NOT_QUALIFIED, Comp(1), winners_29), (std::vector<int32_t>{3}));
    // This quota is kept on the destination, so it carries over from one source to the next. It
    // reads 2 once definition 29's winner is in, and 3 when a winner from another source has
    // joined.
    EXPECT_EQ(Comp(1).question_counters[0], 2);
    EXPECT_TRUE(capture.Has("Question Needs Direct Ref to World - Continental Cup Winner - Was 22494 - then 2010"));
    EXPECT_EQ(Taken(Q::IS_CUP_WINNER_NOT_QUALIFIED, Comp(1), winners_8), (std::vector<int32_t>{1}));
    EXPECT_EQ(Comp(1).question_counters[0], 3);
    // The same source asked again finds its place used, so even 103, taken a moment ago, is
    // refused.
    EXPECT_EQ(Taken(Q::IS_CUP_WINNER_NOT_QUALIFIED, Comp(1), winners_8), (std::vector<int32_t>{}));
}

TEST_F(Questions, TheHolderTakesTheLastPlaceOfItsLeagueWhenItFinishedBelowIt) {
    // The holder 108 plays in the source's league (definition 3, country 29).
    Title_Holder(108);
    // This ties the holder to the source's definition.
    Club(108).competition = League(3);
    Fill(Comp(2).Get_Last_Year_Table(), Comp(2), {101, 102, 103, 104, 105, 106, 107, 108});
    // In the first case the holder finished eighth last year, so position 6 is refused to make
    // room. In the second it finished first and needs no room. In the third it stands at 8 this
    // year, which is the last place itself, so no one gives way.
    const struct {
        int32_t question;
        std::vector<uint16_t> last_year, this_year;
        std::vector<int32_t> taken;  // of this year's table 101-120
    } cases[] = {
        {Q::HOLDER_TAKES_LAST_PLACE, {101, 102, 103, 104, 105, 106, 107, 108}, {}, Join(Range(1, 5), Range(7, 20))},
        {Q::HOLDER_TAKES_LAST_PLACE, {108, 101}, {}, Range(1, 20)},
        {Q::HOLDER_TAKES_LAST_PLACE_NOW, {}, {}, Range(1, 20)},
    };
    for (const auto& c : cases) {
        // An empty list keeps the table of the case before, so the third case still runs with 108
        // and 101 in last year's table.
        if (!c.last_year.empty()) Fill(Comp(2).Get_Last_Year_Table(), Comp(2), c.last_year);
        // The definition stays unplugged for the check after the loop too, as no reset comes
        // between.
        if (c.question == Q::HOLDER_TAKES_LAST_PLACE_NOW) core().pnp_comp_sys.Get(3)->flags_a = 0;
        EXPECT_EQ(Taken(c.question, Comp(1), Comp(2)), c.taken) << c.question;
    }
    // This year's table has the holder at 9: the offered place 8 is refused.
    std::vector<uint16_t> twenty{101, 102, 103, 104, 105, 106, 107, 109, 108};
    // Clubs 108 and 109 have changed places, so 109 is at 8 and the holder just below. The rest
    // follow in order, which keeps the table at twenty.
    for (uint16_t club = 110; club <= 120; ++club) twenty.push_back(club);
    Fill(Comp(2).Get_Table(), Comp(2), twenty);
    EXPECT_EQ(Taken(Q::HOLDER_TAKES_LAST_PLACE_NOW, Comp(1), Comp(2)), Join(Range(1, 7), Range(9, 20)));
}

TEST_F(Questions, TheHolderMustHaveQualifiedThroughItsCountrysTopLeague) {
    Countries({{125, 29}, {126, 45}});
    Main(1, 80, {}, {101, 102, 103, 104, 105, 106, 125});
    const struct {
        uint16_t holder;
        std::vector<int32_t> taken;
    } cases[] = {
        {125, {}},            // seventh in the top league
        {126, Range(1, 20)},  // of another country
    };
    for (const auto& c : cases) {
        // Each pass replaces the holder at the same node, so the two holders do not exist side by
        // side.
        Title_Holder(c.holder);
        EXPECT_EQ(Taken(Q::HOLDER_QUALIFIED_BY_LEAGUE, Comp(1), Comp(2)), c.taken) << c.holder;
    }
    // Sixth is high enough.
    Fill(Comp(80).Get_Last_Year_Table(), Comp(80), {101, 102, 103, 104, 105, 125});
    // The loop ended with 126 as holder, so 125 is named again. It now stands sixth in last year's
    // top league instead of seventh, and the answer turns from no position to all twenty.
    Title_Holder(125);
    EXPECT_EQ(Taken(Q::HOLDER_QUALIFIED_BY_LEAGUE, Comp(1), Comp(2)), Range(1, 20));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
