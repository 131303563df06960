/** @file cKT_Informer_Queries_test.cpp The informer seam: a game without an inbox, and the recording inbox tests use. */
#include <gtest/gtest.h>

#include "KT_InformerFake.h"
#include "KT_WorldTest.h"
#include "cKT_IMBase.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using informer_test::cRecordingInformer;

namespace {

// Checks the inbox seam from both sides: what callers get from KT_Informer_Queries() while no
// inbox is installed, and how the recording inbox stores, finds and removes messages. A test that
// installs an inbox holds it as a local of its own body, so TearDown sets the seam back to null
// before the base fixture goes down; otherwise the next caller would reach a destroyed object.
class InformerSeam : public world_test::WorldTest {
protected:
    void TearDown() override {
        KT_Set_Informer_Queries(nullptr);
        WorldTest::TearDown();
    }
    cID Club(uint16_t index) const { return cID(KTCORE_TYPEID_Club, index); }
    cID News() const { return cID(KTCORE_TYPEID_News, 0); }
};

TEST_F(InformerSeam, WithoutAnInboxEveryMessageIsRefusedAndNothingIsFound) {
    cKT_Informer_Queries& none = KT_Informer_Queries();
    const cID args[] = {Club(3)};
    EXPECT_EQ(none.Add_Message(News(), 38, args, 1), nullptr);
    EXPECT_EQ(none.Find_Message(38, News()), cKT_Informer_Queries::NOT_FOUND);
    EXPECT_EQ(none.Find_Message_By_Value(38, 1), cKT_Informer_Queries::NOT_FOUND);
    EXPECT_EQ(none.Count_Messages(38, News(), false), 0);
    EXPECT_TRUE(none.Is_Full());
}

TEST_F(InformerSeam, RecordingInboxKeepsMessagesFindsThemAndRemovesThemByTheInboxRules) {
    cRecordingInformer inbox;
    KT_Set_Informer_Queries(&inbox);
    // Type 182 is turned down: Add_Message gives null for it, yet the call is still recorded, so
    // calls has four entries while only three lines are taken.
    inbox.refused.insert(182);
    const cID player(KTCORE_TYPEID_Player, 9);
    const cID offer(KTCORE_TYPEID_TransOffer, 4);
    const cID args[] = {player, Club(3)};

    cKT_IMBase* news = KT_Informer_Queries().Add_Message(News(), 38, args, 2);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(KT_Informer_Queries().Add_Message(Club(3), 182, args, 1), nullptr);
    cKT_IMBase* bid = KT_Informer_Queries().Add_Message(Club(3), 225, args, 1);
    bid->Extra_ID = offer.GetValue();
    cKT_IMBase* kept = KT_Informer_Queries().Add_Message(Club(3), 31, args, 0);
    kept->Extra_ID = offer.GetValue();
    // Only the bid gets a delay. That is what the count with true below picks out: it finds the
    // bid, but not the news.
    bid->Delay = 2;

    ASSERT_EQ(inbox.calls.size(), 4u);
    EXPECT_EQ(inbox.calls[1].type, 182);
    EXPECT_EQ(inbox.calls[1].message, nullptr);
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{player, Club(3)}));
    EXPECT_EQ(inbox.Made(38).size(), 1u);

    // Lines count from 1 and a refused message takes none: the news is on 1, the bid on 2, type 31
    // on 3.
    EXPECT_EQ(inbox.Find_Message(38, News()), 1);
    EXPECT_EQ(inbox.Find_Message(38, Club(3)), cKT_Informer_Queries::NOT_FOUND);
    EXPECT_EQ(inbox.Find_Message_By_Value(225, offer.GetValue()), 2);
    EXPECT_EQ(inbox.Count_Messages(225, Club(3), true), 1);
    EXPECT_EQ(inbox.Count_Messages(38, News(), true), 0);

    // The offer is matched through Extra_ID, which both the bid and the type 31 message carry.
    inbox.Remove_Messages_Attached_To(offer);
    EXPECT_EQ(inbox.Find_Message_By_Value(225, offer.GetValue()), cKT_Informer_Queries::NOT_FOUND);
    EXPECT_EQ(inbox.Find_Message_By_Value(31, offer.GetValue()), 3);  // types 31-33 always stay
    // A freed line is taken again.
    EXPECT_EQ(inbox.At(2), nullptr);
    KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_Scout, 2), 519, args, 0);
    EXPECT_EQ(inbox.Find_Message(519, cID(KTCORE_TYPEID_Scout, 2)), 2);

    inbox.Remove_Messages_On_Club_Change(Club(3));
    EXPECT_EQ(inbox.Held(), 2);  // the news and type 31
    EXPECT_EQ(inbox.Find_Message(31, Club(3)), 3);
}

TEST_F(InformerSeam, RecordingInboxRefusesWhenItsHundredLinesAreFull) {
    cRecordingInformer inbox;
    for (int32_t i = 0; i < cRecordingInformer::LINES; ++i) ASSERT_NE(inbox.Add_Message(News(), 38, nullptr, 0), nullptr);
    EXPECT_TRUE(inbox.Is_Full());
    EXPECT_EQ(inbox.Add_Message(News(), 38, nullptr, 0), nullptr);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
