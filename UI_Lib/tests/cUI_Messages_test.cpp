/** @file cUI_Messages_test.cpp Messages: posting and sending, the forward rule, routing kinds, delivery and reports back. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cUI_EVB.h"
#include "cUI_Event_Sys.h"
#include "cUI_Mess_Sys.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
constexpr uint16_t R = RecordingElement::KIND;

// What the elements' named handler heard: (element number, message id); the "entered" call is left out.
std::vector<std::pair<uint16_t, int32_t>>& Heard() {
    static std::vector<std::pair<uint16_t, int32_t>> heard;
    return heard;
}
int32_t Listen(cUI_Base* element, int32_t id) {
    if (id != 0) Heard().emplace_back(element->GetElementID().GetItemIndex(), id);
    return 1;
}

class Messages : public ::testing::Test {
protected:
    // The tree: menu 1 { 2 { 3 { 4 } }, 5 }, and 6 at the top; groups 2, 3 and 6 are 5, element 5's is 7. Every
    // element listens and holds an empty sequence for 401 and 402.
    void SetUp() override {
        BPC_Error().ResetForTests();
        RegisterTestKinds();
        UI_SetEventSystemMaker(cUI_Event_Sys::Make);
        UI_SetSceneLink(nullptr);  // messages go through the scene's own system
        UI_RegisterScreenCallback("listen", Listen);
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        Heard().clear();
        WB_Menu menu;
        menu.strings = {"", "listen"};
        struct Node {
            uint16_t item, parent;
            int16_t group;
        };
        const Node nodes[] = {{1, 0, -1}, {2, 1, 5}, {3, 2, 5}, {4, 3, -1}, {5, 1, 7}, {6, 0, 5}};
        for (const Node& n : nodes) {
            WB_MenuNode node = TestNode(n.item, 0, {}, n.item == 1 ? TestMenu::KIND : R);
            if (n.parent != 0)
                node.parent_id = cID(n.parent == 1 ? TestMenu::KIND : R, n.parent).GetValue();
            if (n.item == 1) node.body.resize(152);  // a menu's block is larger
            node.second_order = n.group;
            node.callback_name = 1;
            node.event_blocks = 2;
            for (uint32_t id : {401u, 402u}) {
                const std::vector<uint8_t> block = WB_BuildMenuEventBlock(id, 0, {0, 0, 0, 0});
                node.body.insert(node.body.end(), block.begin(), block.end());
            }
            menu.nodes.push_back(node);
        }
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "messages.mnb"), 1);
    }
    void TearDown() override {
        scene.Reset();
        ui.SetCurrentScene(nullptr);
        ui.SetFlow(nullptr);
        ui.SetReadyCheck(nullptr);
        UI_ClearScreenCallbacks();
        UI_SetEventSystemMaker(nullptr);
        UI_ClearElementKinds();
        BPC_Error().ResetForTests();
    }
    cID ID(uint16_t item) const { return cID(item == 1 ? TestMenu::KIND : R, item); }
    cUI_Base* E(uint16_t item) { return scene.FindElementByID(ID(item)); }
    cUI_EVB* Block(uint16_t item, int32_t id) { return E(item)->FindEventBlock(id); }
    cUI_Mess_Sys& M() { return scene.GetMessages(); }
    // Who heard message `id`, in order.
    static std::vector<uint16_t> Receivers(int32_t id) {
        std::vector<uint16_t> out;
        for (const auto& [item, heard] : Heard())
            if (heard == id) out.push_back(item);
        return out;
    }

    FakeFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    cUI_Scene scene;
};
}  // namespace

TEST_F(Messages, RoutingKindsReachTheirElementsAndOnlyThem) {
    struct Case {
        const char* what;
        cID target;
        uint16_t source;
        std::vector<uint16_t> reached;
    };
    const Case cases[] = {
        {"every element", cID(K::Global, 0), 2, {1, 2, 3, 4, 5, 6}},
        {"immediate children", cID(K::MessImmediateChildren, 0), 1, {2, 5}},
        {"all children", cID(K::MessAllChildren, 0), 2, {3, 4}},
        {"the parent", cID(K::MessParent, 0), 3, {2}},
        {"all parents, never the source", cID(K::MessAllParents, 0), 4, {3, 2, 1}},
        {"group 5", cID(K::Grouping, 5), 1, {2, 3, 6}},
        {"one element", cID(R, 5), 1, {5}},
        {"a focus group is no routing kind", cID(K::MessFocusGroup, 0), 1, {}},
        {"a missing source reaches nobody", cID(K::MessAllChildren, 0), 9, {}},
    };
    int32_t id = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        EXPECT_EQ(M().SendMessage(id, ID(c.source), c.target, cID(), 0, 0, 0, -1), 1);
        EXPECT_EQ(Receivers(id), c.reached);
        // The target test gives the same answer element by element.
        cUI_Message m(id, ID(c.source), c.target, cID(), 0, 0, 0, -1);
        for (uint16_t item = 1; item <= 6; ++item) {
            const bool reached = std::find(c.reached.begin(), c.reached.end(), item) != c.reached.end();
            EXPECT_EQ(cUI_Message::IsTargetElement(E(item), m), reached) << item;
            EXPECT_EQ(cUI_Message::IsTargetID(m, ID(item)), reached) << item;
        }
    }
    // The focus element.
    ui.SetFocusedElement(E(4));
    M().SendMessage(150, cID(K::User, 1), cID(K::MessFocus, 0), cID(), 0, 0, 0, -1);
    EXPECT_EQ(Receivers(150), (std::vector<uint16_t>{4}));
    ui.SetFocusedElement(nullptr);
}

TEST_F(Messages, PostsOfOneFrameAreDeliveredNewestFirst) {
    EXPECT_EQ(M().PostMessage(401, cID(K::User, 1), ID(2), cID(), 0, 7, 8, 9), 1);
    EXPECT_EQ(M().PostMessage(401, cID(K::User, 1), ID(5), cID(), 0, 0, 0, -1), 1);
    EXPECT_EQ(M().PostMessage(401, cID(K::User, 1), ID(6), cID(), 0, 0, 0, -1), 1);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(M().Update(), 1);
    EXPECT_EQ(Receivers(401), (std::vector<uint16_t>{6, 5, 2}));
    // Each started its block with the message's parameters, waiting for the next time step.
    EXPECT_TRUE(Block(2, 401)->IsRunning());
    EXPECT_EQ(Block(2, 401)->GetParams()[0], 7);
    EXPECT_EQ(Block(2, 401)->GetParams()[2], 9);
    EXPECT_EQ(M().GetQueueSize(), 3u);
    // Not ready to run menus: nothing moves.
    ui.SetState(0);
    EXPECT_EQ(M().Update(), 0);
    ui.SetState(cUI_System::STATE_MENUS);
}

TEST_F(Messages, AGlobalPostThatStartsNoBlockGoesAfterTheNextUpdate) {
    M().PostMessage(777, cID(K::User, 1), cID(K::Global, 0), cID(), 0, 0, 0, -1);
    M().Update();
    EXPECT_EQ(Receivers(777).size(), 6u);
    ASSERT_EQ(M().GetQueueSize(), 1u);
    EXPECT_NE(M().GetQueued(0)->flags & cUI_Message::MF_DELIVERED, 0u);
    M().Update();
    EXPECT_EQ(M().GetQueueSize(), 0u);
    EXPECT_EQ(Receivers(777).size(), 6u);  // delivered once
}

TEST_F(Messages, AMessageStaysUntilEveryBlockItStartedReportsBack) {
    M().PostMessage(402, cID(K::User, 1), cID(K::Grouping, 7), cID(), 0, 0, 0, -1);
    M().PostMessage(401, cID(K::User, 1), cID(K::MessAllChildren, 0), cID(), 0, 0, 0, -1);
    M().Update();
    ASSERT_EQ(M().GetQueueSize(), 2u);
    // The children of a source that is no element: nobody, so it goes at the next update.
    M().Update();
    ASSERT_EQ(M().GetQueueSize(), 1u);
    cUI_Message* m = M().GetQueued(0);
    EXPECT_EQ(m->id, 402);
    EXPECT_EQ(m->receivers, 1);
    M().MessageDone(402, ID(4));  // not one it reached
    EXPECT_EQ(M().GetQueueSize(), 1u);
    M().MessageDone(402, ID(5));
    EXPECT_EQ(M().GetQueueSize(), 0u);

    M().PostMessage(401, ID(1), cID(K::MessImmediateChildren, 0), cID(), 0, 0, 0, -1);
    M().Update();
    ASSERT_EQ(M().GetQueueSize(), 1u);
    EXPECT_EQ(M().GetQueued(0)->receivers, 2);
    M().MessageDone(401, ID(2));
    EXPECT_EQ(M().GetQueueSize(), 1u);
    // The blocks run in the next step: the empty sequences finish and report back.
    E(5)->AdvanceTime(0, 1, 1, 0);
    EXPECT_EQ(M().GetQueueSize(), 0u);
}

TEST_F(Messages, ABusyBlockDropsTheMessageAndKeepsItsParameters) {
    M().PostMessage(401, cID(K::User, 1), ID(3), cID(), 0, 1, 1, 1);
    M().Update();
    M().PostMessage(401, cID(K::User, 1), ID(3), cID(), 0, 2, 2, 2);
    M().PostMessage(403, cID(K::User, 1), ID(3), cID(), 0, 0, 0, 0);  // no such block
    M().PostMessage(401, cID(K::User, 1), cID(R, 99), cID(), 0, 0, 0, 0);  // no such element
    M().Update();
    EXPECT_EQ(M().GetQueueSize(), 1u);  // only the first, still waiting for its block
    EXPECT_EQ(Block(3, 401)->GetParams()[0], 1);
}

TEST_F(Messages, PostsNeedTypedAddressesAndTheForwardRuleQueues) {
    EXPECT_EQ(M().PostMessage(402, cID(0, 1), ID(2), cID(), 0, 0, 0, -1), 0);
    EXPECT_EQ(M().PostMessage(402, cID(K::User, 1), cID(0, 2), cID(), 0, 0, 0, -1), 0);
    EXPECT_EQ(M().GetQueueSize(), 0u);
    EXPECT_EQ(M().SendMessage(402, cID(0, 1), ID(2), cID(), 0, 0, 0, -1), 1);
    EXPECT_EQ(Receivers(402), (std::vector<uint16_t>{2}));
    // A send to the menu with a forward kind is queued and reaches every descendant of the menu.
    EXPECT_EQ(M().SendMessage(401, cID(K::User, 1), ID(1), cID(K::MessAllChildren, 1), 0, 0, 0, -1), 1);
    EXPECT_TRUE(Receivers(401).empty());
    ASSERT_EQ(M().GetQueueSize(), 1u);
    EXPECT_EQ(M().GetQueued(0)->source, ID(1));
    M().Update();
    EXPECT_EQ(Receivers(401), (std::vector<uint16_t>{2, 3, 4, 5}));
    // Other kinds of target are not forwarded.
    EXPECT_EQ(M().Forward(401, cID(K::User, 1), ID(2), cID(K::MessParent, 1), 0, 0, 0, -1), 0);
}

TEST_F(Messages, AMenuBlockThatReportsBackDuringDeliveryLeavesTheQueueWhole) {
    // The menu's own block for the message runs first; its sequence finishes at once and reports back.
    static_cast<TestMenu*>(E(1))->menu_flags = 4;
    M().PostMessage(402, cID(K::User, 1), cID(K::Global, 0), cID(), 0, 0, 0, -1);
    M().PostMessage(401, cID(K::User, 1), ID(6), cID(), 0, 0, 0, -1);
    M().Update();
    EXPECT_EQ(Receivers(402).size(), 6u);
    EXPECT_EQ(Receivers(401), (std::vector<uint16_t>{6}));
    for (int frame = 0; frame < 3; ++frame) {
        for (cUI_Base* e : scene.GetElements()) e->AdvanceTime(static_cast<float>(frame), 1, frame == 0 ? 1 : 0, 0);
        M().Update();
    }
    EXPECT_EQ(M().GetQueueSize(), 0u);
}

TEST_F(Messages, AnImmediateSendRunsTheBlockAtOnce) {
    // An immediate send starts the block at once: the empty sequence finishes in the same call.
    M().SendMessage(401, ID(6), ID(6), cID(), 0, 0, 0, -1);
    EXPECT_EQ(Receivers(401), (std::vector<uint16_t>{6}));
    EXPECT_FALSE(Block(6, 401)->IsRunning());
}

}  // namespace KT_UNITY_FILE
}  // namespace
