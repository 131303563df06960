/** @file FE_ToolTips_test.cpp The pop-ups' item texts, the installed fillers, the fixture and player-link menus, the shortlist. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "FE_ToolTips.h"
#include "FR_Questions.h"
#include "KT_Core_Helpers.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "cBPC_System.h"
#include "KT_Staff_Common.h"
#include "cKT_Club.h"
#include "cKT_InformerSystem.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cUIP_Tree.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A core string table whose text `index` is `text` and every other "s<n>".
void WriteTipStrings(const TestFolder& folder, int32_t count, int32_t index, const std::string& special) {
    // Builds the two halves of a table: the texts one after another, each ended by a nul, and a
    // 4-byte offset for each text. With count 3, index 1 and special "ab" the texts are "s0", "ab"
    // and "s2", and the offsets 0, 3 and 6.
    std::string text, offsets;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t word[4];
        // The offset is the length so far, so it must be taken before the text is appended;
        // afterwards it would point at the next text.
        BPC_PutU32(word, static_cast<uint32_t>(text.size()));
        offsets.append(reinterpret_cast<const char*>(word), 4);
        // The nul is added as a single character, which std::string stores; as a string literal it
        // would count as empty and the texts would run together.
        text += (i == index ? special : "s" + std::to_string(i)) + '\0';
    }
    folder.Write("core.sin", text);
    folder.Write("core.sof", offsets);
}

// The element on whose behalf the pop-ups are opened; it adds nothing to the base class.
class Owner : public cUI_Base {};
}  // namespace

TEST(ToolTipTexts, AnItemTakesAtMost63CharactersOfItsCoreString) {
    // KT_CoreStrings is global while the table below is local to this test. The old pointer has to
    // be put back before the table is destroyed, and it is replaced only after the ASSERT, so that
    // a failed load leaves it untouched.
    cKT_Strings* const saved = KT_CoreStrings;
    TestFolder folder;
    WriteTipStrings(folder, 500, 426, std::string(100, 'x'));
    cKT_Strings strings;
    ASSERT_EQ(strings.Initialise(folder.Path("core.sin").c_str()), 1);
    KT_CoreStrings = &strings;
    UIP_InfoItem item{};
    // Fills the buffer with a character that is in none of the texts. Comparing equal to exactly
    // 63 x's then needs a nul straight after them; without it the z's would show up in the string.
    std::memset(item.text, 'z', sizeof item.text);
    Tool_Tip_Item_SetText(item, 426);
    EXPECT_EQ(std::string(item.text), std::string(63, 'x'));
    Tool_Tip_Item_SetText(item, 191);
    EXPECT_STREQ(item.text, "s191");
    // The table holds texts 0 to 499, so 500 is the first index past its end and gives the
    // placeholder text.
    Tool_Tip_Item_SetText(item, 500);
    EXPECT_STREQ(item.text, "***NOT LOCALISED***") << "past the table";
    KT_CoreStrings = saved;
}

TEST(ToolTipTable, TheFillersAndTheDispatcherAreInstalledByKind) {
    // The fillers are static and shared by all tests. Emptying them first means that what is found
    // afterwards was put there by the install call, and that the null for kind 6 shows it installs
    // nothing there.
    for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
    Install_Tool_Tip_Fillers();
    for (int32_t kind : {2, 4, 5, 7}) EXPECT_EQ(cUIP_Tree::GetFiller(kind), &ToolTip_Empty) << kind;
    EXPECT_EQ(cUIP_Tree::GetFiller(10), &ToolTip_Fixture);
    EXPECT_EQ(cUIP_Tree::GetFiller(1), &ToolTip_Player);
    EXPECT_EQ(cUIP_Tree::GetFiller(8), &ToolTip_Competition);
    EXPECT_EQ(cUIP_Tree::GetFiller(6), nullptr);
    // Codes without an object: 2, 12 and 13 done, 27 refused; an action on a mismatched ID refused.
    BPC_System().GetTypes().Initialise();
    // No game is started here, so the table shows what the ID alone decides. Action 20 answers 999
    // for a scout or physio with index 2, but 0 for a player, whose type does not fit, and for a
    // coach with index 0, whose type fits but whose line is empty.
    const struct {
        int32_t action;
        cID id;
        int32_t answer;
    } answers[] = {{2, cID(KTCORE_TYPEID_Club, 3), 1},   {12, cID(), 1},
                   {13, cID(KTCORE_TYPEID_Club, 3), 1},  {27, cID(KTCORE_TYPEID_Player, 3), 0},
                   {1, cID(KTCORE_TYPEID_Club, 3), 0},   {11, cID(KTCORE_TYPEID_Club, 3), 0},
                   {10, cID(KTCORE_TYPEID_Coach, 3), 0}, {20, cID(KTCORE_TYPEID_Scout, 2), 999},
                   {20, cID(KTCORE_TYPEID_Physio, 2), 999}, {20, cID(KTCORE_TYPEID_Player, 2), 0},
                   {20, cID(KTCORE_TYPEID_Coach, 0), 0}, {23, cID(KTCORE_TYPEID_Scout, 1), 1},
                   {25, cID(KTCORE_TYPEID_Coach, 1), 0}, {99, cID(KTCORE_TYPEID_Player, 3), 0}};
    for (const auto& a : answers) {
        UIP_InfoItem item{};
        item.linked_id = a.id;
        EXPECT_EQ(ToolTip_Run_Action(a.action, item), a.answer) << a.action << " on " << a.id.GetValue();
    }
    // Undoes the install for the tests that follow: the fillers kind by kind, then the dispatcher
    // for item actions, which is held separately.
    for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
    cUIP_Tree::SetItemActions(nullptr);
}

// The built sample world's game with the user at the first club of the home league.
class ToolTipGame : public season_test::Season_Suite {
protected:
    void SetUp() override {
        // The error state is shared, so it is reset before the platform starts. If the start
        // fails, the ASSERT keeps the test body from running.
        BPC_Error().ResetForTests();
        ASSERT_EQ(season_test::Game::Start_Platform(), BPC_ERR_OK);
        ui.SetFlow(&flow);
        owner.SetScene(&scene);
    }
    void TearDown() override { ui.SetFlow(nullptr); }
    // A player of a club other than the user's.
    static cID Other_Player(cID user_club) {
        // Lines are counted from 1, as index 0 stands for an empty ID. Unused lines, the user's
        // club and clubs without a squad are passed over, and the first player of the first club
        // left is taken. If there is none the result is an empty ID, whose index is 0.
        for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest(); ++line) {
            const cKT_Club* club = KT_Game_Core->clubs.Get(line);
            if (club == nullptr || club->id == user_club) continue;
            if (!club->staff.squad.empty()) return club->staff.squad.front();
        }
        return cID();
    }

    // The order of these members matters when they are destroyed, last to first: the owner goes
    // before the scene it is set to, and the UI system before the flow it uses.
    FakeFlow flow;
    cUI_System ui;
    cUI_Scene scene;
    Owner owner;
};

TEST_F(ToolTipGame, TheShortlistItemAddsThenRemovesThePlayer) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    UIP_InfoItem item{};
    // A well-formed player ID, so the refusal that follows is due to the missing user and not to
    // the item.
    item.linked_id = cID(KTCORE_TYPEID_Player, 1);
    EXPECT_EQ(ToolTip_Run_Action(1, item), 0) << "no user yet";
    game.Take_Home_Club();
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    const cID club = user->Get_Club_ID(nullptr);
    item.linked_id = Other_Player(club);
    ASSERT_NE(item.linked_id.GetItemIndex(), 0);
    const int32_t before = user->Get_Shortlist_Count();
    // The same action code works as a switch, and its answer tells which way it went: 1 when the
    // player was added, 999 when he was taken off.
    EXPECT_EQ(ToolTip_Run_Action(1, item), 1);
    EXPECT_TRUE(user->Shortlist_Has(item.linked_id));
    EXPECT_EQ(ToolTip_Run_Action(1, item), 999);
    EXPECT_FALSE(user->Shortlist_Has(item.linked_id));
    EXPECT_EQ(user->Get_Shortlist_Count(), before);
    // An ID of another type, or of no player, is refused.
    for (cID wrong : {cID(KTCORE_TYPEID_Club, item.linked_id.GetItemIndex()), cID(KTCORE_TYPEID_Player, 0),
                      cID(KTCORE_TYPEID_Player, 65000)}) {
        item.linked_id = wrong;
        EXPECT_EQ(ToolTip_Run_Action(1, item), 0) << wrong.GetValue();
    }
    EXPECT_EQ(user->Get_Shortlist_Count(), before);
}

// Another club's player: shortlist, offer and approach, the scout's item when the club has a scout, his link; the
// user's own player: listing, loan listing, a word, his status and his link.
TEST_F(ToolTipGame, APlayersMenuDependsOnWhoseClubHeIsAt) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    const ZVec3f at{300, 300, 0};
    UIP_InfoItem asked{};
    asked.enabled = 1;
    asked.linked_id = cID(KTCORE_TYPEID_Player, 1);
    // The filler is called directly here, without an install, to see its own answer: without a
    // user it cannot tell whose club the player is at, and it answers 0.
    EXPECT_EQ(ToolTip_Player(*std::make_unique<cUIP_Tree>(), &owner, asked), 0) << "no user";
    game.Take_Home_Club();
    cKT_User* user = KT_Current_User();
    const cID club = user->Get_Club_ID(nullptr);
    Install_Tool_Tip_Fillers();
    // Goes through CreateInfoTree, so the filler installed for kind 1 is used as it is in play.
    // The tree belongs to the caller, hence the unique_ptr. Each call builds a new tree from the
    // state at that moment.
    const auto menu = [&](cID player) {
        asked.linked_id = player;
        return std::unique_ptr<cUIP_Tree>(cUIP_Tree::CreateInfoTree(1, &owner, asked, &at));
    };
    const cID other = Other_Player(club);
    auto tree = menu(other);
    ASSERT_NE(tree, nullptr);
    // Four or five items: three fixed actions, the scout's item if there is one, then the link.
    // That is why the link is looked up from the end and the scout's item is checked only when
    // there are five.
    const int32_t n = tree->GetItemCount();
    ASSERT_GE(n, 4);
    const struct {
        int32_t action;
        const char* text;
    } first[] = {{1, "Add to shortlist"}, {5, "Make an offer"}, {3, "Ask to take on loan"}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tree->GetItem(i)->type, UIP_InfoItem::TYPE_ACTION) << i;
        EXPECT_EQ(tree->GetItem(i)->action, first[i].action) << i;
        EXPECT_STREQ(tree->GetItem(i)->text, first[i].text) << i;
        EXPECT_EQ(tree->GetItem(i)->linked_id, other) << i;
    }
    EXPECT_EQ(tree->GetItem(0)->enabled, 1);
    const UIP_InfoItem& link = *tree->GetItem(n - 1);
    EXPECT_EQ(link.type, UIP_InfoItem::TYPE_FLOW_LINK);
    EXPECT_STREQ(link.text, "Details");
    EXPECT_EQ(link.flow_node, static_cast<int32_t>(cID(UILIB_TYPEID::FlowBox, FE_TIP_OTHER_PLAYER_SCREEN).GetValue()));
    if (n == 5) {
        EXPECT_EQ(tree->GetItem(3)->action, 30) << "the scout's item";
    }
    // Accepting the shortlist item through the pop-up: he is on the list, and the next menu offers his removal.
    EXPECT_EQ(tree->OnAccept(0, 1.0f), 1);
    EXPECT_TRUE(user->Shortlist_Has(other));
    // Texts are chosen while a menu is being built, so the change is looked for in a new one. The
    // temporary tree lives until the end of the whole statement, which keeps the text valid for
    // the comparison.
    EXPECT_STREQ(menu(other)->GetItem(0)->text, "Remove from shortlist");
    user->Remove_From_Shortlist(other);

    // His own club's player.
    const cKT_Club* own = KT_Game_Core->clubs.Find(club);
    ASSERT_NE(own, nullptr);
    ASSERT_FALSE(own->staff.squad.empty());
    auto mine = menu(own->staff.squad.front());
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->GetItemCount(), 5);
    // Codes for the user's own player in menu order. They share none with the other club's menu
    // above, and the link follows them at position 4.
    const int32_t actions[] = {6, 7, 8, 9};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(mine->GetItem(i)->action, actions[i]) << i;
    EXPECT_EQ(mine->GetItem(4)->flow_node, static_cast<int32_t>(cID(UILIB_TYPEID::FlowBox, FE_TIP_PLAYER_SCREEN).GetValue()));
    // Each listing item names what it does; the transfer list's next menu offers to undo it.
    const cID own_player = own->staff.squad[1];
    cKT_Player* player = cKT_Player::Resolve(own_player);
    ASSERT_NE(player, nullptr);
    auto shown = menu(own_player);
    EXPECT_STREQ(shown->GetItem(0)->text, "Transfer list");
    EXPECT_STREQ(shown->GetItem(1)->text, "Put on the loan list");
    EXPECT_EQ(shown->OnAccept(0, 1.0f), 1);
    EXPECT_TRUE(player->Is_Transfer_Listed());
    // Action 6 switches the listing, so accepting the first item of this menu takes him off again,
    // although the code is the same as before.
    auto listed = menu(own_player);
    EXPECT_STREQ(listed->GetItem(0)->text, "Remove from the transfer list");
    EXPECT_EQ(listed->OnAccept(0, 1.0f), 1);
    EXPECT_FALSE(player->Is_Transfer_Listed());
    EXPECT_STREQ(menu(own_player)->GetItem(0)->text, "Transfer list");
    // During the user's match: only the link.
    FR_Questions().selected_fixture = cID(KTCORE_TYPEID_Fixture, 1);
    auto during = menu(other);
    FR_Questions().selected_fixture = cID();
    ASSERT_NE(during, nullptr);
    ASSERT_EQ(during->GetItemCount(), 1);
    EXPECT_EQ(during->GetItem(0)->type, UIP_InfoItem::TYPE_FLOW_LINK);
    for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
    cUIP_Tree::SetItemActions(nullptr);
}

// The user's scout takes a competition on from its pop-up, and the next pop-up offers to stop; accepting again
// cancels his task.
TEST_F(ToolTipGame, AScoutItemTakesACompetitionOnAndCancelsItsTask) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    const cID league(KTCORE_TYPEID_League, 1);
    UIP_InfoItem asked{};
    asked.linked_id = league;
    asked.enabled = 1;
    // Passed straight to the filler for the two cases that must be refused; pop-ups with items
    // come from open() instead.
    cUIP_Tree empty;
    EXPECT_EQ(ToolTip_Competition(empty, &owner, asked), 0) << "no user";
    EXPECT_EQ(ToolTip_Run_Action(33, asked), 0);
    game.Take_Home_Club();
    cKT_NG_Scout* scout = Get_User_Scout();
    // Leaving here is possible without any clean-up, because the fillers are installed only
    // further down.
    if (scout == nullptr) GTEST_SKIP() << "the sample world's home club has no scout";
    Install_Tool_Tip_Fillers();
    const ZVec3f at{300, 300, 0};
    // The asked item is captured by reference and keeps the league's ID, so each call shows the
    // same competition with the scout's tasks as they then stand.
    const auto open = [&] { return std::unique_ptr<cUIP_Tree>(cUIP_Tree::CreateInfoTree(8, &owner, asked, &at)); };
    auto first = open();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetItemCount(), 1);
    EXPECT_EQ(first->GetItem(0)->action, 33);
    EXPECT_STREQ(first->GetItem(0)->text, "Scout");
    EXPECT_EQ(first->OnAccept(0, 1.0f), 1);
    // The task is looked up by the competition's own ID. Whether it exists decides the text of the
    // next menu and whether accepting starts or cancels it.
    EXPECT_NE(scout->Find_Task(league), nullptr);
    auto second = open();
    EXPECT_STREQ(second->GetItem(0)->text, "Stop scouting");
    EXPECT_EQ(second->GetItem(0)->enabled, 1);
    EXPECT_EQ(second->OnAccept(0, 1.0f), 1);
    EXPECT_EQ(scout->Find_Task(league), nullptr) << "the covered target's task is cancelled";
    // A club's ID is no competition.
    UIP_InfoItem club{};
    // Both entry points are tried with the wrong type, as each has to check it for itself: the
    // action can be run without the filler having built the menu.
    club.linked_id = cID(KTCORE_TYPEID_Club, 2);
    EXPECT_EQ(ToolTip_Run_Action(33, club), 0);
    EXPECT_EQ(ToolTip_Competition(empty, &owner, club), 0);
    for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
    cUIP_Tree::SetItemActions(nullptr);
}

TEST_F(ToolTipGame, APlayersLinkLeadsToHisScreenUnlessItShowsHimAlready) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    const cID player = Other_Player(KT_Current_User()->Get_Club_ID(nullptr));
    UIP_InfoItem asked{};
    asked.linked_id = player;
    asked.enabled = 1;
    const ZVec3f at{300, 300, 0};
    // Puts the plain link filler in the place of the full player menu for kind 1, so the tree can
    // hold nothing but the link.
    cUIP_Tree::SetFiller(1, ToolTip_Player_Link);
    FakeFlowNode screen(cID(UILIB_TYPEID::FlowBox, FE_TIP_PLAYER_SCREEN));
    // The link is dropped only when both conditions hold: the player screen is active and its
    // context is this very player. With no active screen, or with the screen showing player 2, it
    // still leads somewhere new and must be there.
    const struct {
        cUI_FlowNode* active;
        cID context;
        bool shown;
    } cases[] = {{nullptr, cID(), true}, {&screen, player, false}, {&screen, cID(KTCORE_TYPEID_Player, 2), true}};
    for (const auto& c : cases) {
        flow.active = c.active;
        screen.context = c.context;
        std::unique_ptr<cUIP_Tree> tree(cUIP_Tree::CreateInfoTree(1, &owner, asked, &at));
        // A link that is not wanted means no tree at all, not a tree without items.
        ASSERT_EQ(tree != nullptr, c.shown);
        if (!c.shown) continue;
        ASSERT_EQ(tree->GetItemCount(), 1);
        const UIP_InfoItem& link = *tree->GetItem(0);
        EXPECT_EQ(link.type, UIP_InfoItem::TYPE_FLOW_LINK);
        EXPECT_EQ(link.linked_id, player);
        EXPECT_EQ(link.flow_node, static_cast<int32_t>(cID(UILIB_TYPEID::FlowBox, FE_TIP_PLAYER_SCREEN).GetValue()));
        EXPECT_EQ(link.enabled, 1);
    }
    // The flow outlives the local screen node, so it must stop pointing at it before the test
    // ends.
    flow.active = nullptr;
    cUIP_Tree::SetFiller(1, nullptr);
    // A fixture not yet played has no result to show.
    UIP_InfoItem fixture{};
    // The season has only just begun, so fixture 1 has not been played; the filler refuses and no
    // pop-up is created.
    fixture.linked_id = cID(KTCORE_TYPEID_Fixture, 1);
    cUIP_Tree::SetFiller(10, ToolTip_Fixture);
    EXPECT_EQ(cUIP_Tree::CreateInfoTree(10, &owner, fixture, &at), nullptr);
    cUIP_Tree::SetFiller(10, nullptr);
}

// The menus of the user, clubs and people: (linked object, active menu) → the items' actions or link targets.
TEST_F(ToolTipGame, TheUserClubsAndPeopleHaveTheirMenus) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    Install_Tool_Tip_Fillers();
    const ZVec3f at{300, 300, 0};
    UIP_InfoItem asked{};
    asked.enabled = 1;
    // The kind picks the filler and the ID the object it is about. A null result means the filler
    // refused; a tree without items is a different outcome, and the table below keeps the two
    // apart.
    const auto open = [&](int32_t kind, cID id) {
        asked.linked_id = id;
        return std::unique_ptr<cUIP_Tree>(cUIP_Tree::CreateInfoTree(kind, &owner, asked, &at));
    };
    EXPECT_EQ(open(11, cID(KTCORE_TYPEID_User, 1)), nullptr) << "no user";
    EXPECT_EQ(open(3, cID(KTCORE_TYPEID_Chairman, 1)), nullptr) << "no user";
    game.Take_Home_Club();
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    const cKT_Club* own = KT_Game_Core->clubs.Find(user->Get_Club_ID(nullptr));
    ASSERT_NE(own, nullptr);
    const cKT_Club* other = nullptr;
    // Besides being another club, it must have a manager, because one of the rows opens his menu.
    // The search stops at the first club that fits.
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && other == nullptr; ++line) {
        const cKT_Club* c = KT_Game_Core->clubs.Get(line);
        if (c != nullptr && c != own && c->staff.manager.GetItemIndex() != 0) other = c;
    }
    ASSERT_NE(other, nullptr);
    // Decides what another club's menu should be: with a scout it offers his item and the club
    // link, without one there is no pop-up.
    const bool scout = Get_User_Scout() != nullptr;
    // A positive entry is an action, a negative one a link to that flow box.
    const struct {
        const char* what;
        int32_t kind;
        cID id;
        uint16_t active;
        std::vector<int32_t> items;  // empty: an empty menu; {0}: no pop-up
    } cases[] = {
        {"the user", 11, user->Get_Person_ID(), 0, {14, 15, 16, -FE_TIP_USER_SCREEN}},
        {"the user on his screen", 11, user->Get_Person_ID(), FE_TIP_USER_SCREEN, {14, 15, 16}},
        {"a club's ID as the user", 11, own->id, 0, {0}},
        {"his club", 9, own->id, 0, {-FE_TIP_OWN_CLUB_SCREEN, 14, 15, 16}},
        {"his club on a club screen", 9, own->id, FE_TIP_CLUB_SCREEN, {14, 15, 16}},
        {"another club", 9, other->id, 0, scout ? std::vector<int32_t>{34, -FE_TIP_CLUB_SCREEN} : std::vector<int32_t>{0}},
        {"his chairman", 3, Get_Chairman_ID_Of(own), 0, {14, 15, 16}},
        {"another club's manager", 3, other->staff.manager, 0, {20}},
        {"his scout", 3, own->staff.scout, 0, {21, 22, -FE_TIP_SCOUT_SCREEN}},
        {"his scout on the scout screen", 3, own->staff.scout, FE_TIP_SCOUT_SCREEN, {21, 22}},
        {"his coach", 3, own->staff.coach, 0, {21, 22, 26, -FE_TIP_COACH_SCREEN}},
        {"his physio", 3, own->staff.physio, 0, {21, 22, 31, -FE_TIP_PHYSIO_SCREEN}},
        {"his business manager", 3, own->staff.business_manager, 0, {}},
        {"a stadium", 3, cID(KTCORE_TYPEID_Stadium, 1), 0, {0}},
        {"a facility", 2, cID(KTCORE_TYPEID_Facility, 1), 0, {}},
        {"a player as a person", 3, own->staff.squad.front(), 0, {0}},
        {"an empty line", 9, cID(KTCORE_TYPEID_Club, 0), 0, {0}},
    };
    FakeFlowNode screen(cID(UILIB_TYPEID::FlowBox, 1));
    for (const auto& c : cases) {
        // Only people are skipped. The last row has index 0 on purpose, but under kind 9, so it
        // still runs and checks that an empty club line gives no pop-up.
        if (c.id.GetItemIndex() == 0 && c.kind == 3) continue;  // the sample club lacks that member of staff
        // One node plays each screen in turn by taking on its ID; an active value of 0 means that
        // no screen is active.
        screen.id = cID(UILIB_TYPEID::FlowBox, c.active);
        flow.active = c.active != 0 ? &screen : nullptr;
        auto tree = open(c.kind, c.id);
        if (c.items == std::vector<int32_t>{0}) {
            EXPECT_EQ(tree, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(tree, nullptr) << c.what;
        ASSERT_EQ(tree->GetItemCount(), static_cast<int32_t>(c.items.size())) << c.what;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const UIP_InfoItem& e = *tree->GetItem(static_cast<int32_t>(i));
            // Each item must carry the object the pop-up was opened for, since the dispatcher
            // receives nothing but the item to act on.
            EXPECT_EQ(e.linked_id, c.id) << c.what << " " << i;
            if (c.items[i] > 0) {
                EXPECT_EQ(e.type, UIP_InfoItem::TYPE_ACTION) << c.what << " " << i;
                EXPECT_EQ(e.action, c.items[i]) << c.what << " " << i;
            } else {
                EXPECT_EQ(e.type, UIP_InfoItem::TYPE_FLOW_LINK) << c.what << " " << i;
                // The entry's sign only marks it as a link; turned positive again it is the index
                // of the flow box, and the item stores the packed value of the whole ID.
                EXPECT_EQ(e.flow_node, static_cast<int32_t>(cID(UILIB_TYPEID::FlowBox, static_cast<uint16_t>(-c.items[i])).GetValue()))
                    << c.what << " " << i;
                EXPECT_EQ(e.enabled, 1) << c.what << " " << i << ": a link the tree may follow";
            }
        }
    }
    // The screen node is local to this test, and the menus opened from here on are meant to have
    // no active screen.
    flow.active = nullptr;
    // Asking the board for funds disables that request until a month has passed.
    auto before = open(11, user->Get_Person_ID());
    EXPECT_EQ(before->GetItem(0)->enabled, 1);
    // Asks through the user object, not through the item, so it is the remembered request that
    // disables the item in the next menu. The tree opened earlier was built before it and is used
    // only for its text.
    user->Ask_Board_For_Funds();
    EXPECT_EQ(open(11, user->Get_Person_ID())->GetItem(0)->enabled, 0);
    EXPECT_STREQ(before->GetItem(0)->text, "Ask the board for funds");
    for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
    cUIP_Tree::SetItemActions(nullptr);
}

// The item actions on the user's own player, the board, his staff: their answers and what they change; an item
// whose ID has the wrong type or an empty line is refused.
TEST_F(ToolTipGame, TheItemActionsChangeTheGameForTheirObjectOnly) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    UIP_InfoItem item{};
    // One item is used again and again with only its linked ID replaced, so the code and that ID
    // are the only things that differ between calls.
    const auto run = [&](int32_t action, cID id) {
        item.linked_id = id;
        return ToolTip_Run_Action(action, item);
    };
    EXPECT_EQ(run(14, cID(KTCORE_TYPEID_Club, 1)), 0) << "no user";
    game.Take_Home_Club();
    cKT_User* user = KT_Current_User();
    const cKT_Club* own = KT_Game_Core->clubs.Find(user->Get_Club_ID(nullptr));
    ASSERT_NE(own, nullptr);
    // Looks for a player whose switches are all off: not on loan, on neither list and with none of
    // the tested status bits set. Otherwise the first call of 6 or 7 could take him off a list
    // instead of putting him on it.
    cKT_Player* mine = nullptr;
    for (cID id : own->staff.squad) {
        cKT_Player* p = cKT_Player::Resolve(id);
        if (p != nullptr && !p->Is_Bot() && !p->Is_On_Loan() && !p->Is_Transfer_Listed() && !p->Is_Loan_Listed() &&
            (p->Get_Transfer_Status() & (0x10u | 0x20u | 0x2000u)) == 0) {
            mine = p;
            break;
        }
    }
    ASSERT_NE(mine, nullptr);
    // The search above kept the object and not its ID, so the ID is found again by resolving the
    // squad's entries until one leads to the same player.
    cID mine_id;
    for (cID id : own->staff.squad)
        if (cKT_Player::Resolve(id) == mine) mine_id = id;
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    // The message is looked up by its type and the player's ID as its value, so news about other
    // players cannot be mistaken for his.
    const auto news = [&] { return inbox.Find_Message_By_Value(225, mine_id.GetValue()) != cKT_Informer_Queries::NOT_FOUND; };

    // Listing, then taking him off the list: the news of it is given once however often he comes off.
    EXPECT_EQ(run(6, mine_id), 1);
    EXPECT_TRUE(mine->Is_Transfer_Listed());
    EXPECT_FALSE(news());
    EXPECT_EQ(run(6, mine_id), 1);
    EXPECT_FALSE(mine->Is_Transfer_Listed());
    EXPECT_TRUE(news());
    const int32_t line = inbox.Find_Message_By_Value(225, mine_id.GetValue());
    EXPECT_EQ(run(6, mine_id), 1);
    EXPECT_EQ(run(6, mine_id), 1);
    EXPECT_FALSE(mine->Is_Transfer_Listed());
    EXPECT_EQ(inbox.Find_Message_By_Value(225, mine_id.GetValue()), line);
    // Loan listing toggles.
    EXPECT_EQ(run(7, mine_id), 1);
    EXPECT_TRUE(mine->Is_Loan_Listed());
    EXPECT_EQ(run(7, mine_id), 1);
    EXPECT_FALSE(mine->Is_Loan_Listed());

    // The board's requests from the user's menu are remembered.
    EXPECT_FALSE(user->Asked_For_Funds_Recently());
    EXPECT_EQ(run(14, user->Get_Person_ID()), 1);
    EXPECT_TRUE(user->Asked_For_Funds_Recently());
    const cID chairman = Get_Chairman_ID_Of(own);
    // The chairman may give any of three answers, depending on how the user's job stands. The test
    // accepts each of them and only asks that one has arrived from this chairman.
    const auto answered = [&] {
        for (int32_t type : {cKT_User::MESSAGE_JOB_SAFE, cKT_User::MESSAGE_JOB_AT_RISK, cKT_User::MESSAGE_JOB_BACKED})
            if (inbox.Find_Message(type, chairman) != cKT_Informer_Queries::NOT_FOUND) return true;
        return false;
    };
    // Checked before the request, so that a message already in the inbox cannot pass for the
    // answer.
    EXPECT_FALSE(answered());
    // Here the request is made with the club's ID, and the one before it with the user's: the same
    // items appear in both menus, so both kinds of ID have to work.
    EXPECT_EQ(run(15, own->id), 1);
    EXPECT_TRUE(answered()) << "the chairman answers";

    // The coach's and the physio's automatic flags flip, each for his own kind only.
    cKT_NG_Coach* coach = Get_User_Coach();
    cKT_NG_Physio* physio = Get_User_Physio();
    ASSERT_NE(coach, nullptr);
    ASSERT_NE(physio, nullptr);
    // The starting values are read and not assumed, so the checks hold whichever way the sample
    // world sets them.
    const bool coach_auto = coach->Is_User_Hire();
    const bool physio_auto = physio->Is_User_Hire();
    EXPECT_EQ(run(26, own->staff.coach), 1);
    EXPECT_EQ(coach->Is_User_Hire(), !coach_auto);
    EXPECT_EQ(run(31, own->staff.physio), 1);
    EXPECT_EQ(physio->Is_User_Hire(), !physio_auto);
    // The physio's ID with the coach's action must be refused, and must not flip the physio's flag
    // by way of the wrong object.
    EXPECT_EQ(run(26, own->staff.physio), 0);
    EXPECT_EQ(physio->Is_User_Hire(), !physio_auto);
    // A second call brings the coach back to his starting value, while the physio stays flipped.
    // The checks at the end of the test therefore expect coach_auto but !physio_auto.
    EXPECT_EQ(run(26, own->staff.coach), 1);
    EXPECT_EQ(coach->Is_User_Hire(), coach_auto);
    EXPECT_EQ(run(21, own->staff.scout), 1);
    EXPECT_EQ(run(22, own->staff.coach), 1);

    // Mismatched or empty IDs change nothing.
    const uint16_t status = mine->Get_Transfer_Status();
    // Three ways for an ID to be wrong: another type, such as a club for action 3; the right type
    // with index 0; and a player index, 65000, that leads to no player. An answer of 0 alone would
    // not show that nothing happened, so the status and both flags are compared afterwards.
    const struct {
        int32_t action;
        cID id;
    } refused[] = {{3, own->id},  {4, own->staff.coach},     {5, cID(KTCORE_TYPEID_Player, 0)},
                   {6, own->id},  {7, cID(KTCORE_TYPEID_Player, 65000)}, {8, own->id},
                   {9, own->staff.scout}, {14, mine_id},       {16, own->staff.coach},
                   {21, mine_id}, {22, own->id},             {26, cID(KTCORE_TYPEID_Coach, 0)},
                   {31, own->staff.coach}};
    for (const auto& r : refused) EXPECT_EQ(run(r.action, r.id), 0) << r.action << " on " << r.id.GetValue();
    EXPECT_EQ(mine->Get_Transfer_Status(), status);
    EXPECT_EQ(coach->Is_User_Hire(), coach_auto);
    EXPECT_EQ(physio->Is_User_Hire(), !physio_auto);
}

// The scout's item on another club's player marks him scouted before his new task and cancels a covered one; a
// player about to retire has his club's items, and another club's offer and loan items, disabled.
TEST_F(ToolTipGame, AScoutedPlayerIsMarkedAndARetiringPlayersItemsAreDisabled) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_User* user = KT_Current_User();
    const cKT_Club* own = KT_Game_Core->clubs.Find(user->Get_Club_ID(nullptr));
    ASSERT_NE(own, nullptr);
    cKT_NG_Scout* scout = Get_User_Scout();
    ASSERT_NE(scout, nullptr);
    const cID other = Other_Player(own->id);
    cKT_Player* him = cKT_Player::Resolve(other);
    ASSERT_NE(him, nullptr);
    constexpr uint32_t scouted = cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B;
    // Clears both marks first, so that finding them set shows the action put them there.
    him->Set_Status_Bit(scouted, false);
    UIP_InfoItem item{};
    item.linked_id = other;
    ASSERT_EQ(scout->Find_Task(other), nullptr);
    // Action 30 answers 999 both when it starts a task and when it cancels one, so the answer
    // cannot tell the two apart; the scout's task list and the player's marks do.
    EXPECT_EQ(ToolTip_Run_Action(30, item), 999);
    EXPECT_EQ(him->Get_Status_Word() & scouted, scouted);
    EXPECT_NE(scout->Find_Task(other), nullptr);
    // The first call left the marks set. Without clearing them here, the check that cancelling
    // marks nobody could not pass.
    him->Set_Status_Bit(scouted, false);
    EXPECT_EQ(ToolTip_Run_Action(30, item), 999);
    EXPECT_EQ(scout->Find_Task(other), nullptr) << "the covered player's task is cancelled";
    EXPECT_EQ(him->Get_Status_Word() & scouted, 0u) << "a cancelled task marks nobody";

    // Retiring: born long ago, his retirement is within a year (the first season's end, a few days on).
    Install_Tool_Tip_Fillers();
    const ZVec3f at{300, 300, 0};
    UIP_InfoItem asked{};
    asked.enabled = 1;
    const auto menu = [&](cID id) {
        asked.linked_id = id;
        return std::unique_ptr<cUIP_Tree>(cUIP_Tree::CreateInfoTree(1, &owner, asked, &at));
    };
    // Picks a player who is still at least 366 days from retiring, so that his menu starts out
    // enabled and the later change can only come from his age and the clock.
    cID mine_id;
    for (cID id : own->staff.squad) {
        const cKT_Player* p = cKT_Player::Resolve(id);
        if (p != nullptr && !p->Is_Bot() && p->Get_Days_To_Retire() >= 366) {
            mine_id = id;
            break;
        }
    }
    ASSERT_NE(mine_id.GetItemIndex(), 0);
    cKT_Player* mine = cKT_Player::Resolve(mine_id);
    // Collects the flags in item order, so that a whole menu can be compared at once whatever its
    // length.
    const auto enabled = [](cUIP_Tree& tree) {
        std::vector<int32_t> flags;
        for (int32_t i = 0; i < tree.GetItemCount(); ++i) flags.push_back(tree.GetItem(i)->enabled);
        return flags;
    };
    auto young = menu(mine_id);
    ASSERT_NE(young, nullptr);
    EXPECT_EQ(young->GetItem(young->GetItemCount() - 1)->enabled, 1) << "his link";
    // Game time counts minutes: 60 years of 365 days are 21,900 days, or 31,536,000 minutes,
    // before now.
    const KT_GameTime long_ago = KT_Now() - static_cast<KT_GameTime>(60) * 365 * 24 * 60;
    // Both are aged: the user's own player for the first menu, the other club's for the second.
    for (cKT_Player* p : {mine, him}) p->Set_DOB(long_ago);
    // One week, 10,080 minutes. The check that follows makes sure the player is now under the
    // limit of 366 days that he was chosen for being above.
    KT_Game_Core->clock.now += 7 * 24 * 60;
    ASSERT_LT(mine->Get_Days_To_Retire(), 366);
    auto old = menu(mine_id);
    ASSERT_NE(old, nullptr);
    // As many zeros as the menu has items, so each one must be disabled, including the link that
    // was enabled while he was young.
    EXPECT_EQ(enabled(*old), std::vector<int32_t>(static_cast<size_t>(old->GetItemCount()), 0)) << "his own club's items";
    auto theirs = menu(other);
    ASSERT_NE(theirs, nullptr);
    // Only the first three items are checked, and they are always there; the scout's item after
    // them depends on the club.
    ASSERT_GE(theirs->GetItemCount(), 3);
    EXPECT_EQ(theirs->GetItem(0)->enabled, 1) << "the shortlist stays open";
    EXPECT_EQ(theirs->GetItem(1)->enabled, 0) << "no offer";
    EXPECT_EQ(theirs->GetItem(2)->enabled, 0) << "no loan";
    // Clears the shared fillers and the dispatcher again, so that the next test does not start
    // with these installed.
    for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
    cUIP_Tree::SetItemActions(nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
