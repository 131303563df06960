/** @file cKT_InformerSystem_test.cpp Making messages through the handlers, the user filter, the day, searches and removals. */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_MessageFolder.h"
#include "KT_WorldTest.h"
#include "cKT_Clock.h"
#include "cKT_InformerSystem.h"
#include "cKT_Informer_World.h"
#include "cKT_Text_Context.h"
#include "KT_Handler_Blocks.h"
#include "KT_InformerFake.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The user, clubs and players the filter reads.
class cFakeWorld : public cKT_Informer_World {
public:
    // An empty id means that the user has no club, which is how the tests start until they set
    // user_club.
    cID Get_User_Club() override { return user_club; }
    // An unknown club returns false and leaves the caller's facts untouched. The map is keyed by
    // the id's whole value, so tests must fill it with GetValue().
    bool Get_Club(cID club, cKT_Informer_Club_Facts* facts) override {
        const auto it = clubs.find(club.GetValue());
        if (it == clubs.end()) return false;
        *facts = it->second;
        return true;
    }
    bool Get_Player(cID player, cKT_Informer_Player_Facts* facts) override {
        const auto it = players.find(player.GetValue());
        if (it == players.end()) return false;
        *facts = it->second;
        return true;
    }
    // The map goes one way, from a club to the club it plays next. A fixture between two clubs
    // that both should know about needs two entries.
    cID Get_Next_League_Opponent(cID club) override {
        const auto it = opponents.find(club.GetValue());
        return it != opponents.end() ? it->second : cID();
    }
    // Being a key in the map is what counts; the stored bool is not read.
    bool Is_On_User_Shortlist(cID player) override { return shortlist.count(player.GetValue()) != 0; }

    cID user_club;
    std::map<uint32_t, cKT_Informer_Club_Facts> clubs;
    std::map<uint32_t, cKT_Informer_Player_Facts> players;
    std::map<uint32_t, cID> opponents;
    std::map<uint32_t, bool> shortlist;
};

// Handlers are plain functions without a context argument, so they reach the inbox and the test's
// settings through these globals. SetUp sets the pointer and TearDown clears it.
cKT_InformerSystem* g_inbox = nullptr;
int32_t g_template = 0;      // what the test handler draws
bool g_no_open = false;      // the handler asks for no open action
int32_t g_nested_type = 0;   // a type the handler posts from inside itself
// SetUp does not reset this count, so a test must compare it with a value it took earlier.
int32_t g_player_handler_runs = 0;
// The types of the messages whose accept action ran, in the order of the calls.
std::vector<int32_t> g_actions;

cID Player(uint16_t i) { return cID(KTCORE_TYPEID_Player, i); }
cID Club(uint16_t i) { return cID(KTCORE_TYPEID_Club, i); }

// Argument 0 must be a player; argument 1 is a number shown as %b.
int32_t Player_Handler(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // Counted before the argument is checked, so a refused call counts as a run too.
    ++g_player_handler_runs;
    const cID player = args.At(0);
    // A result other than 0 refuses the message. Item index 0 is no player, which also catches an
    // argument read past the count.
    if (player.GetItemIndex() == 0 || player.GetTypeIndex() != KTCORE_TYPEID_Player) return 1;
    if (g_nested_type != 0) {
        const int32_t nested = g_nested_type;
        // Cleared before the post below. The nested type may use this same handler, which would
        // otherwise post again without end.
        g_nested_type = 0;
        const cID none[] = {Player(1)};
        // Passes one argument on purpose: the nested run reads argument 1 past the count and gets
        // 0.
        g_inbox->Add_Message(cID(KTCORE_TYPEID_News, 1), nested, none, 1);
    }
    // The tokens are shared by all posts, and a nested post clears and rewrites them. They must
    // therefore be written after the nested call, or the outer message would show the nested one's
    // values.
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = player;
    tokens.numbers[0] = static_cast<int32_t>(args.At(1).GetValue());
    *out = g_inbox->Get_Template(g_template);
    // The request is written on the shared template, not on a message. The null check is needed
    // because g_template may name a line without a template, and the handler still returns 0 then.
    if (*out != nullptr && g_no_open) (*out)->Flags |= KT_TEMPLATE_NO_OPEN_ACTION;
    return 0;
}

// Takes its template from the club in argument 0 only.
int32_t Club_Handler(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (args.At(0).GetTypeIndex() != KTCORE_TYPEID_Club || args.At(0).GetItemIndex() == 0) return 2;
    KT_Text_Context().clubs[0] = args.At(0);
    *out = g_inbox->Get_Template(g_template);
    return 0;
}

// Records the type the message was posted with, which can differ from the line of its template.
int32_t Accept(cKT_IMBase* message) {
    g_actions.push_back(message->Type);
    return 0;
}

// The program's handler table and the handlers' inbox as a test found them, put back when it ends: a handler
// left behind answers the messages of the tests that run after it.
class cSaved_Handlers {
public:
    // Reads the whole table, types 0 to TYPE_COUNT - 1, before SetUp changes it. An entry's
    // position in the vector is its type.
    cSaved_Handlers() : inbox(KT_Handler_Inbox()) {
        for (int32_t type = 0; type < cKT_InformerSystem::TYPE_COUNT; ++type)
            handlers.push_back(cKT_InformerSystem::Get_Handler(type));
    }
    // Writes back every entry, including those a test never touched, so a test may set further
    // handlers without undoing them itself.
    ~cSaved_Handlers() {
        for (int32_t type = 0; type < cKT_InformerSystem::TYPE_COUNT; ++type)
            cKT_InformerSystem::Set_Handler(type, handlers[static_cast<size_t>(type)]);
        KT_Set_Handler_Inbox(inbox);
    }
    // A copy would restore the table a second time when it is destroyed, perhaps over handlers set
    // in between.
    cSaved_Handlers(const cSaved_Handlers&) = delete;
    cSaved_Handlers& operator=(const cSaved_Handlers&) = delete;

private:
    std::vector<KT_MessageHandlerFunction> handlers;
    cKT_InformerSystem* inbox;
};

// Gives each test an inbox with seven small templates, test handlers in place of the registered
// ones, and a fake world for the user filter. A test posts a type, its handler fills the tokens
// and draws template g_template, and the inbox makes the message from that template or refuses it.
class Informer : public world_test::WorldTest {
protected:
    // Record bits for flag bits 25 and 26: wanted with or without a user club.
    static constexpr uint32_t ALWAYS = 1u << 3 | 1u << 11;

    void SetUp() override {
        // Goes first because the files below are written to the folder of the base fixture.
        WorldTest::SetUp();
        const std::string path = informer_test::Write_Message_Files(
            folder, "english",
            informer_test::Messages_Bin({
                {.line = 19, .kind = 3, .first = 3, .second = 2, .byte12_bits = ALWAYS},
                {.line = 25, .kind = 2, .first = 3, .second = 2, .byte12_bits = ALWAYS},
                {.line = 38, .kind = 1, .delay = 2, .first = 1, .second = 2, .third = 4, .byte12_bits = ALWAYS},
                {.line = 40, .kind = 0, .first = 3, .second = 2, .byte12_bits = ALWAYS},
                {.line = 41, .kind = 0, .first = 3, .second = 2},
                {.line = 248, .kind = 3, .first = 3, .second = 2, .byte12_bits = ALWAYS},
                {.line = 250, .kind = 3, .first = 3, .second = 2, .byte12_bits = ALWAYS},
            }),
            {"", "player %b signs", "short", "plain", "extra"});
        ASSERT_EQ(inbox.Create(), BPC_ERR_OK);
        ASSERT_EQ(inbox.Load_Templates_From(path.c_str()), BPC_ERR_OK);
        // Must come before the Set_Handler calls, so that the test handlers replace the registered
        // ones and not the other way round.
        inbox.Register_Message_Handlers();
        // Type 37 gets a handler but has no template of its own, which lets tests tell a message's
        // type from its template line.
        for (int32_t type : {19, 25, 37, 38, 40, 41, 248, 250, 3236}) cKT_InformerSystem::Set_Handler(type, Player_Handler);
        cKT_InformerSystem::Set_Handler(500, Club_Handler);
        g_inbox = &inbox;
        g_template = 38;
        g_no_open = false;
        g_nested_type = 0;
        g_actions.clear();
        // A post does not clear the fourth club and the staff token, so values from an earlier
        // test would stay without this reset.
        KT_Text_Context() = cKT_Text_Context();
        // The filter reaches the world through a program-wide pointer to a member of this fixture;
        // TearDown takes it out before the member is destroyed.
        KT_Set_Informer_World(&world);
    }
    void TearDown() override {
        KT_Set_Informer_World(nullptr);
        g_inbox = nullptr;
        WorldTest::TearDown();
    }

    // Type and template are separate, so a test can post one type and draw another line. The
    // number travels as the raw value of an id, and the handler reads it back with GetValue(). The
    // source is News 1 for every message posted this way.
    cKT_IMBase* Post(int32_t type, int32_t template_index, cID player = Player(3), uint32_t number = 7) {
        g_template = template_index;
        const cID args[] = {player, cID::FromValue(number)};
        return inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), type, args, 2);
    }

    cSaved_Handlers saved_handlers;  // made before the inbox, put back after it is gone
    cKT_InformerSystem inbox;
    cFakeWorld world;
};

TEST_F(Informer, AMessageTakesTheDrawnTemplatesKindDelayAndTextsAndKeepsThePostedType) {
    cKT_IMBase* m = Post(37, 38);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Type, 37);
    ASSERT_NE(m->Template, nullptr);
    EXPECT_EQ(m->Template->Index, 38);
    EXPECT_TRUE(m->Is_News());
    EXPECT_EQ(m->Delay, 2);
    EXPECT_EQ(m->Source_ID, cID(KTCORE_TYPEID_News, 1));
    // "player %b signs" with the number 7: the token is replaced and the first letter becomes a
    // capital.
    EXPECT_EQ(m->Text, "Player 7 signs");
    EXPECT_EQ(m->Short_Text, "short");
    EXPECT_EQ(m->Extra_Text, "extra");
    EXPECT_EQ(m->Extra_ID, 0u);
    EXPECT_EQ(inbox.Get_Message(1), m);
    EXPECT_EQ(m->Get_ID(), cID(KTCORE_TYPEID_Message, 1));
    EXPECT_EQ(inbox.Find_Message(37, cID(KTCORE_TYPEID_News, 1)), 1);
    EXPECT_EQ(inbox.Find_Message_By_Template(38), 1);
    // The template search compares the drawn line, not the posted type, so 37 is found by the
    // search above and not by this one.
    EXPECT_EQ(inbox.Find_Message_By_Template(37), cKT_Informer_Queries::NOT_FOUND);
}

TEST_F(Informer, RefusedMessagesAreNullAndMakeNothing) {
    const struct {
        const char* what;
        int32_t type;
        // The array below holds two arguments in every case. With a count of 0 the handler must
        // see none of them, although they are in memory.
        int32_t args;  // how many of the two arguments are passed
        cID first;
        int32_t template_index;
    } cases[] = {
        {"no handler", 39, 2, Player(3), 38},
        {"a type outside the table", 3294, 2, Player(3), 38},
        {"a negative type", -1, 2, Player(3), 38},
        {"the handler refuses the argument", 37, 2, Club(3), 38},
        {"the handler reads past the count", 37, 0, Player(3), 38},
        {"the handler draws no template", 37, 2, Player(3), 39},
        {"the filter drops it (no user club, no bit 26)", 37, 2, Player(3), 41},
    };
    for (const auto& c : cases) {
        g_template = c.template_index;
        const cID args[] = {c.first, cID::FromValue(7)};
        EXPECT_EQ(inbox.Add_Message(cID(), c.type, args, c.args), nullptr) << c.what;
        // Checked after each case: a refused message must not leave a line in use, or later cases
        // would start from a changed inbox.
        EXPECT_EQ(inbox.GetLines().GetUsed(), 0) << c.what;
    }
}

TEST_F(Informer, AFullInboxRefusesBeforeAnyHandlerRunsAndAFreedLineTakesTheNextMessage) {
    // Template 40 carries ALWAYS, so no post is lost to the filter and the 100 posts fill 100
    // lines.
    for (int32_t i = 0; i < 100; ++i) ASSERT_NE(Post(40, 40), nullptr) << i;
    EXPECT_TRUE(inbox.Is_Full());
    // Handlers draw from the game's stream: a message the inbox cannot take must not run one.
    const int32_t runs = g_player_handler_runs;
    EXPECT_EQ(Post(40, 40), nullptr);
    EXPECT_EQ(g_player_handler_runs, runs);
    EXPECT_EQ(inbox.GetLines().GetUsed(), 100);
    // Frees a line in the middle. It is the one gap, so the next message must land on 57 and not
    // behind the last one.
    inbox.Remove_Message(inbox.Get_Message(57));
    cKT_IMBase* again = Post(40, 40);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(inbox.Get_Message(57), again);
}

TEST_F(Informer, TheTokensAreClearedExceptClubFourAndStaffBeforeTheHandlerRuns) {
    cKT_Text_Context& tokens = KT_Text_Context();
    // The tokens checked for clearing are ones that Player_Handler does not write. If they are
    // empty afterwards, the inbox cleared them and the handler did not overwrite them.
    tokens.clubs[0] = Club(1);
    tokens.clubs[3] = Club(4);
    tokens.staff = cID(KTCORE_TYPEID_Coach, 2);
    tokens.players[1] = Player(9);
    tokens.money = 500;
    // Template 39 does not exist: refused, but the tokens were cleared first.
    ASSERT_EQ(Post(37, 39), nullptr);
    EXPECT_EQ(tokens.clubs[0], cID());
    EXPECT_EQ(tokens.players[1], cID());
    EXPECT_EQ(tokens.money, 0);
    EXPECT_EQ(tokens.clubs[3], Club(4));
    EXPECT_EQ(tokens.staff, cID(KTCORE_TYPEID_Coach, 2));
}

// Both posts draw template 40. The inbox must move the handler's request from the template to bit
// 0 of the message and then take it off the template, or the second message would inherit it.
TEST_F(Informer, TheNoOpenActionRequestMarksOnlyTheMessageItWasMadeFor) {
    g_no_open = true;
    cKT_IMBase* first = Post(40, 40);
    g_no_open = false;
    cKT_IMBase* second = Post(40, 40);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Flags & 1u, 1u);
    EXPECT_EQ(second->Flags & 1u, 0u);
    EXPECT_EQ(inbox.Get_Template(40)->Flags & KT_TEMPLATE_NO_OPEN_ACTION, 0u);
}

TEST_F(Informer, AHandlerMayPostAnotherMessageFromInsideItself) {
    g_nested_type = 40;
    cKT_IMBase* outer = Post(37, 38, Player(5), 12);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(inbox.GetLines().GetUsed(), 2);
    EXPECT_EQ(inbox.Find_Message_By_Type(40), 1) << "the nested message is made first";
    EXPECT_EQ(inbox.Get_Message(1)->Text, "Player 0 signs") << "its handler read past its one argument";
    EXPECT_EQ(outer, inbox.Get_Message(2));
    EXPECT_EQ(outer->Text, "Player 12 signs") << "the outer handler writes its tokens after the nested call";
}

// Calls the filter directly with hand-made templates and tokens, so no handler or file takes part.
// Each case sets the user's club, the option bits, the first player and the first club.
TEST_F(Informer, TheUserFilterFollowsTheTemplatesBits) {
    const cID mine = Club(1), rival = Club(2), abroad = Club(3);
    // The user's club has rating 70. Player 1 with 74 is 4 away and counts as near; player 4 with
    // 40 is 30 away and does not.
    world.clubs[mine.GetValue()] = {.rating = 70, .league = 11, .country = cID(KTCORE_TYPEID_Country, 1)};
    world.clubs[rival.GetValue()] = {.rating = 50, .league = 11, .country = cID(KTCORE_TYPEID_Country, 1)};
    // The club abroad differs from the user's club in both league and country, and the rival in
    // neither, so one pair of clubs serves both tests.
    world.clubs[abroad.GetValue()] = {.rating = 50, .league = 12, .country = cID(KTCORE_TYPEID_Country, 2)};
    world.players[Player(1).GetValue()] = {.club = rival, .rating = 74, .bot = false};
    world.players[Player(2).GetValue()] = {.club = abroad, .rating = 90, .bot = false};
    world.players[Player(3).GetValue()] = {.club = abroad, .rating = 40, .bot = true};
    world.players[Player(4).GetValue()] = {.club = abroad, .rating = 40, .bot = false};
    // The rating doubles as the player's index, so Player(85) is the player rated 85. The three
    // values stand on both sides of the limit and on it.
    for (uint16_t rating : {84, 85, 86}) world.players[Player(rating).GetValue()] = {.club = abroad, .rating = rating, .bot = false};
    // The two entries cover both directions of the next-opponent rule: the user's club plays
    // abroad next, and the rival plays the user's club next.
    world.opponents[mine.GetValue()] = abroad;
    world.opponents[rival.GetValue()] = mine;
    world.shortlist[Player(4).GetValue()] = true;

    const struct {
        const char* what;
        bool user_has_club;
        uint32_t bits;
        cID person;
        cID club;
        bool wanted;
    } cases[] = {
        {"no user club, no bit 26", false, KT_TEMPLATE_USER_CLUB, Player(1), cID(), false},
        {"no user club, bit 26", false, KT_TEMPLATE_NO_USER_CLUB, Player(1), cID(), true},
        {"a bot player is dropped", true, KT_TEMPLATE_USER_CLUB, Player(3), cID(), false},
        {"bots allowed", true, KT_TEMPLATE_USER_CLUB | KT_TEMPLATE_BOTS_ALLOWED, Player(3), cID(), true},
        {"a bot is dropped even with bit 26", false, KT_TEMPLATE_NO_USER_CLUB, Player(3), cID(), false},
        {"bit 25", true, KT_TEMPLATE_USER_CLUB, cID(), cID(), true},
        {"bit 18", true, KT_TEMPLATE_ANY_USER_CLUB, cID(), cID(), true},
        {"no bits with a user club", true, 0, Player(1), rival, false},
        {"same league, club", true, KT_TEMPLATE_SAME_LEAGUE, cID(), rival, true},
        {"same league, club abroad", true, KT_TEMPLATE_SAME_LEAGUE, cID(), abroad, false},
        {"same league, the player's club", true, KT_TEMPLATE_SAME_LEAGUE, Player(1), cID(), true},
        {"same league: Club1 decides over Person1", true, KT_TEMPLATE_SAME_LEAGUE, Player(1), abroad, false},
        {"same country", true, KT_TEMPLATE_SAME_COUNTRY, cID(), rival, true},
        {"same country abroad", true, KT_TEMPLATE_SAME_COUNTRY, cID(), abroad, false},
        {"the club plays the user's club next", true, KT_TEMPLATE_NEXT_OPPONENT, cID(), rival, true},
        {"the player's club is the user's next opponent", true, KT_TEMPLATE_NEXT_OPPONENT, Player(2), cID(), true},
        {"rating within five", true, KT_TEMPLATE_NEAR_RATING, Player(1), cID(), true},
        {"rating far off", true, KT_TEMPLATE_NEAR_RATING, Player(4), cID(), false},
        {"rating 85 or more", true, KT_TEMPLATE_TOP_RATING, Player(2), cID(), true},
        {"rating below 85", true, KT_TEMPLATE_TOP_RATING, Player(1), cID(), false},
        {"rating 84", true, KT_TEMPLATE_TOP_RATING, Player(84), cID(), false},
        {"rating 85", true, KT_TEMPLATE_TOP_RATING, Player(85), cID(), true},
        {"rating 86", true, KT_TEMPLATE_TOP_RATING, Player(86), cID(), true},
        {"on the shortlist", true, KT_TEMPLATE_SHORTLIST, Player(4), cID(), true},
        {"not on the shortlist", true, KT_TEMPLATE_SHORTLIST, Player(1), cID(), false},
        {"player bits need a player", true, KT_TEMPLATE_TOP_RATING, cID(), rival, false},
    };
    for (const auto& c : cases) {
        // Set again for every case, because the world keeps the club of the case before.
        world.user_club = c.user_has_club ? mine : cID();
        // A new template each time, with nothing but the bits of this case in it.
        cKT_ISMessageTemplate drawn;
        drawn.Flags = c.bits;
        KT_Text_Context().players[0] = c.person;
        KT_Text_Context().clubs[0] = c.club;
        EXPECT_EQ(inbox.Is_Message_Wanted(drawn), c.wanted) << c.what;
    }
    cKT_ISMessageTemplate any;
    // The source id decides here: a News source is accepted even with item index 0, and a Stadium
    // source is not.
    EXPECT_TRUE(inbox.Concerns_User(cID(KTCORE_TYPEID_News, 0), any));
    EXPECT_FALSE(inbox.Concerns_User(cID(KTCORE_TYPEID_Stadium, 2), any));
}

// Template 41 has no option bits, so the switch alone decides whether it passes. The switch is
// program-wide, and setting it back to 1 also leaves the filter on for the tests that follow.
TEST_F(Informer, TheFilterSwitchOffLetsEveryTemplateThrough) {
    KT_Informer_Filter_Switch = 0;
    EXPECT_NE(Post(41, 41), nullptr);
    KT_Informer_Filter_Switch = 1;
    EXPECT_EQ(Post(41, 41), nullptr);
}

TEST_F(Informer, DelaysCountDownOnlyOnNewDays) {
    cKT_IMBase* m = Post(38, 38);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Delay, 2);
    // Any value other than 0 would do: it shows whether Process_Day did its new-day work, which
    // sets the request to 0.
    inbox.front_end_request = 5;
    inbox.Process_Day(0);
    EXPECT_EQ(m->Delay, 2);
    EXPECT_EQ(inbox.front_end_request, 5u) << "no new day, nothing happens";
    EXPECT_EQ(inbox.Count_Delivered(), 0);
    inbox.Process_Day(KT_CLOCK_NEW_DAY);
    EXPECT_EQ(m->Delay, 1);
    EXPECT_EQ(inbox.front_end_request, 0u);
    // The new-day bit is tested by itself, so other clock flags beside it must not stop the
    // countdown. The delay goes from 1 to 0, and at 0 the message counts as delivered.
    inbox.Process_Day(KT_CLOCK_NEW_DAY | KT_CLOCK_WEEK_MARK);
    EXPECT_EQ(m->Delay, 0);
    EXPECT_EQ(inbox.Count_Delivered(), 1);
    // A delivered message stays at 0 and must not go on to -1.
    inbox.Process_Day(KT_CLOCK_NEW_DAY);
    EXPECT_EQ(m->Delay, 0);
}

// Types 19 and 25 have an accept action and type 40 has none. All three messages are removed, and
// the actions run first, in line order.
TEST_F(Informer, TheResetRequestRunsTheAutomaticActionsAndEmptiesTheInboxOnTheNextDay) {
    inbox.Get_Template(19)->Set_Accept_Action(Accept);
    inbox.Get_Template(25)->Set_Accept_Action(Accept);
    ASSERT_NE(Post(19, 19), nullptr);
    ASSERT_NE(Post(25, 25), nullptr);
    ASSERT_NE(Post(40, 40), nullptr);
    inbox.flags |= KT_INFORMER_RESET_REQUEST;
    // Without a new day the request stays pending and the messages stay where they are.
    inbox.Process_Day(0);
    EXPECT_EQ(inbox.GetLines().GetUsed(), 3);
    inbox.Process_Day(KT_CLOCK_NEW_DAY);
    EXPECT_EQ(g_actions, (std::vector<int32_t>{19, 25}));
    EXPECT_EQ(inbox.GetLines().GetUsed(), 0);
    EXPECT_EQ(inbox.flags & KT_INFORMER_RESET_REQUEST, 0u);
    // The reset must leave the inbox open for messages, so the accepting flag stays set while the
    // request is cleared.
    EXPECT_NE(inbox.flags & KT_INFORMER_ACCEPTING, 0u);
}

TEST_F(Informer, JobOffersAreAcceptedThroughTheirTypesTemplateAndRemoved) {
    inbox.Get_Template(248)->Set_Accept_Action(Accept);
    inbox.Get_Template(250)->Set_Accept_Action(Accept);
    ASSERT_NE(Post(248, 248), nullptr);
    ASSERT_NE(Post(40, 40), nullptr);
    // Type 250 drawn from template 248: the type's own template holds the action that runs.
    ASSERT_NE(Post(250, 248), nullptr);
    inbox.Resolve_Job_Offers();
    // Accept records the posted type, so the second message shows as 250 although it was drawn
    // from 248.
    EXPECT_EQ(g_actions, (std::vector<int32_t>{248, 250}));
    EXPECT_EQ(inbox.GetLines().GetUsed(), 1);
    EXPECT_EQ(inbox.Find_Message_By_Type(40), 2);
}

TEST_F(Informer, RemovalsKeepTheAlwaysKeptTypesAndFindNothingQuietly) {
    // SetUp gives test handlers to few types. The ones used here must have one that accepts Player
    // 3, or Post would return null and the loop below would write through it.
    for (int32_t type : {31, 32, 33, 37, 340}) cKT_InformerSystem::Set_Handler(type, Player_Handler);
    const cID offer(KTCORE_TYPEID_TransOffer, 4);
    for (int32_t type : {31, 32, 33, 37}) Post(type, 40)->Extra_ID = offer.GetValue();
    // An empty id matches none of the four messages and must not be taken as "all".
    inbox.Remove_Messages_Attached_To(cID());
    EXPECT_EQ(inbox.GetLines().GetUsed(), 4);
    inbox.Remove_Messages_Attached_To(offer);
    EXPECT_EQ(inbox.GetLines().GetUsed(), 3);
    EXPECT_EQ(inbox.Find_Message_By_Type(37), cKT_Informer_Queries::NOT_FOUND);

    const cID scout(KTCORE_TYPEID_Scout, 2);
    // Post has a fixed source, so the template is set here and the messages are added directly
    // with sources of their own.
    g_template = 40;
    const cID args[] = {Player(3)};
    inbox.Add_Message(scout, 37, args, 1);
    inbox.Add_Message(Club(8), 37, args, 1);
    inbox.Add_Message(Club(9), 37, args, 1);
    inbox.Add_Message(Club(9), 340, args, 1);
    inbox.Remove_Messages_On_Club_Change(Club(8));
    EXPECT_EQ(inbox.GetLines().GetUsed(), 4);
    EXPECT_EQ(inbox.Find_Message(37, Club(9)), 6) << "another club's message stays";

    inbox.Remove_Message_By_Template(999);
    EXPECT_FALSE(BPC_ISFATAL()) << "nothing to remove is no reason to stop the game";
    inbox.Remove_Message_By_Template(40);
    EXPECT_EQ(inbox.GetLines().GetUsed(), 3) << "only the first match goes";
}

TEST_F(Informer, TheReservedLineTakesAMessageOnlyWhenItIsFree) {
    cKT_IMBase* first = Post(40, 40);
    cKT_IMBase* second = Post(40, 40);
    inbox.Move_To_Reserved_Line(first);
    EXPECT_EQ(inbox.Get_Message(99), first);
    EXPECT_EQ(inbox.Get_Message(1), nullptr);
    EXPECT_EQ(first->Get_ID(), cID(KTCORE_TYPEID_Message, 99));
    inbox.Move_To_Reserved_Line(second);
    EXPECT_EQ(inbox.Get_Message(2), second) << "line 99 is taken";
    cKT_IMBase outsider;
    // This message was never in the inbox and lives on the stack. It must be ignored: taking it in
    // would leave the inbox with a pointer to a local variable.
    inbox.Move_To_Reserved_Line(&outsider);
    EXPECT_EQ(inbox.GetLines().GetUsed(), 2);
}

TEST_F(Informer, ListsAndCountsSeeOnlyDeliveredMessages) {
    world.user_club = Club(1);
    // Empty facts are enough: the entry must exist for Get_Club to return true.
    world.clubs[Club(1).GetValue()] = {};
    world.players[Player(3).GetValue()] = {.club = Club(1), .rating = 50, .bot = false};
    cBPC_Filter<cID> list;
    EXPECT_EQ(inbox.Get_News_List(&list), 0);
    EXPECT_EQ(list.GetCount(), 0);
    cKT_IMBase* news = Post(38, 38);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(inbox.Get_News_List(&list), 0) << "not delivered yet";
    // Delivers the message by hand instead of running two new days.
    news->Delay = 0;
    ASSERT_NE(Post(19, 19), nullptr);
    const cID args[] = {Player(3)};
    g_template = 40;
    inbox.Add_Message(Player(3), 40, args, 1);
    EXPECT_EQ(inbox.Get_News_List(&list), 1);
    EXPECT_EQ(list.GetAt(0), cID(KTCORE_TYPEID_Message, 1));
    EXPECT_EQ(inbox.Count_Delivered(), 3);
    EXPECT_EQ(inbox.Has_Blocking_Message(), 1);
    EXPECT_EQ(inbox.Find_Delivered_Accept_Reject_Message(0), 2);
    // Message 2 has a News source, yet the search finds nothing for that type, while 0 finds the
    // message.
    EXPECT_EQ(inbox.Find_Delivered_Accept_Reject_Message(KTCORE_TYPEID_News), cKT_Informer_Queries::NOT_FOUND);
    // News and plain text are counted together here, and the accept or reject message is counted
    // as the action.
    EXPECT_EQ(inbox.Count_Text_Messages(), 2);
    EXPECT_EQ(inbox.Count_Action_Messages(), 1);
    EXPECT_EQ(inbox.Get_Messages_By_Source_Type(KTCORE_TYPEID_Player, &list), 1) << "a player of the user's club";
    EXPECT_EQ(inbox.Get_Messages_By_Source_Type(KTCORE_TYPEID_Club, nullptr), 0);
    // List_Delivered does not grow the list it is given: without room it writes nothing and
    // returns 0. Get_News_List above did fill a list that had not been sized.
    cBPC_Filter<cID> unsized;
    EXPECT_EQ(inbox.List_Delivered(&unsized), 0);
    cBPC_Filter<cID> room;
    room.Reallocate(8);
    EXPECT_EQ(inbox.List_Delivered(&room), 3);
    EXPECT_EQ(room.GetAt(2), cID(KTCORE_TYPEID_Message, 3));
}

// Uses the calls the rest of the program makes through cKT_Informer_Queries. Has_Message looks for
// the message's first argument, here Player 3, and not for its source, Club 5.
TEST_F(Informer, TheSeamPostsFindsAndReportsTheCurrentMessage) {
    inbox.Post_Message(37, Club(5), Player(3), cID());
    EXPECT_TRUE(inbox.Has_Message(37, Player(3)));
    EXPECT_FALSE(inbox.Has_Message(37, Player(4)));
    EXPECT_TRUE(inbox.Post_Numbers_Message(37, Club(5), Player(6), 21, 3));
    // The number 21 reaches the handler as argument 1 and is shown as %b.
    EXPECT_EQ(inbox.Get_Message(2)->Text, "Player 21 signs");
    cKT_Message_Facts facts;
    EXPECT_FALSE(inbox.Get_Current_Message(&facts));
    inbox.current_message = 1;
    ASSERT_TRUE(inbox.Get_Current_Message(&facts));
    EXPECT_EQ(facts.first, Club(5));
    EXPECT_EQ(facts.reference, Player(3).GetValue());
}

TEST_F(Informer, TheRunningCoresInboxAnswersTheSeamAndCountsDownInItsDayStage) {
    cKT_Core core(KT_Core_Default_Steps());
    // The cast gives the address of the same base part that the function returns; the address of
    // the whole object need not be equal to it.
    EXPECT_EQ(&KT_Informer_Queries(), static_cast<cKT_Informer_Queries*>(&core.informer));
    informer_test::cRecordingInformer fake;
    KT_Set_Informer_Queries(&fake);
    EXPECT_EQ(&KT_Informer_Queries(), static_cast<cKT_Informer_Queries*>(&fake)) << "an installed inbox wins";
    // Uninstalls the fake before it goes out of scope, since the installed pointer would otherwise
    // outlive it.
    KT_Set_Informer_Queries(nullptr);

    ASSERT_EQ(core.informer.Create(), BPC_ERR_OK);
    cKT_IMBase* waiting = KT_New_Message(KT_MESSAGE_TEXT);
    ASSERT_EQ(core.informer.Insert_At(waiting, 4), 4);
    waiting->Delay = 1;
    // A week mark without the new-day bit must leave the delay alone. The stage takes its flags
    // from the core's clock.
    core.clock.flags = KT_CLOCK_WEEK_MARK;
    EXPECT_EQ(core.steps.informer_day(&core), BPC_ERR_OK);
    EXPECT_EQ(waiting->Delay, 1);
    core.clock.flags = KT_CLOCK_NEW_DAY;
    EXPECT_EQ(core.steps.informer_day(&core), BPC_ERR_OK);
    EXPECT_EQ(waiting->Delay, 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
