/** @file cKTME_Core_Link_Remark_test.cpp A staff remark's text built by the core's inbox: the type's template expanded for its subject, no message made. */
#include <gtest/gtest.h>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_MessageFolder.h"
#include "KTME_MatchWorld.h"
#include "TestFolder.h"
#include "cKTME_Core_Link.h"
#include "cKT_InformerSystem.h"
#include "cKT_Text_Context.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

constexpr int32_t REMARK = 1130;
int32_t g_arguments = -1;  // how many ids the stand-in handler was given
cKT_Text_Context g_seen;    // the tokens it found

// Stands in for the informer's wording chooser of the remark type.
int32_t Remark_Stand_In(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    g_arguments = args.count;
    g_seen = KT_Text_Context();
    *out = KT_Game_Core->informer.Get_Template(REMARK);
    return 0;
}

class RemarkText : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        const std::string path = informer_test::Write_Message_Files(
            folder, "english", informer_test::Messages_Bin({{.line = REMARK, .kind = 0, .first = 1, .second = 2}}),
            {"", "keep going", "short"});
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        ASSERT_EQ(inbox.Create(), BPC_ERR_OK);
        ASSERT_EQ(inbox.Load_Templates_From(path.c_str()), BPC_ERR_OK);
        cKT_InformerSystem::Set_Handler(REMARK, Remark_Stand_In);
        g_arguments = -1;
    }
    void TearDown() override {
        KT_Game_Core->informer.Register_Message_Handlers();
        KT_Game_Core->informer.Clear();
        MatchWorld::TearDown();
    }
    TestFolder folder;
    cKTME_Core_Link core;  // the core's own answers
};

TEST_F(RemarkText, TheSubjectTakesThePlayerOrClubArgumentOfClearedTokens) {
    struct Case {
        cID subject;
        cID player, club;
    };
    const cID player = club_test::Player_ID(4);
    const cID club = Club_ID(HOME);
    for (const Case& c : {Case{player, player, cID()}, Case{club, cID(), club}, Case{cID(), cID(), cID()}}) {
        SCOPED_TRACE(c.subject.GetValue());
        KT_Text_Context().clubs[0] = Club_ID(AWAY);  // left by an earlier message
        KT_Text_Context().players[1] = club_test::Player_ID(9);
        std::string text = "old";
        ASSERT_TRUE(core.Build_Remark_Text(REMARK, c.subject, &text));
        EXPECT_EQ(text, "Keep going");  // the expansion opens with a capital
        EXPECT_EQ(g_arguments, 0);
        EXPECT_EQ(g_seen.players[0], c.player);
        EXPECT_EQ(g_seen.clubs[0], c.club);
        EXPECT_EQ(g_seen.players[1], cID());
        EXPECT_EQ(KT_Game_Core->informer.Count_Delivered(), 0);
    }
}

TEST_F(RemarkText, ATypeWithoutTemplateOrHandlerMakesNoText) {
    DebugCapture capture;
    std::string text = "old";
    EXPECT_FALSE(core.Build_Remark_Text(4000, cID(), &text));
    EXPECT_FALSE(capture.Get().empty());  // the collection's own report
    EXPECT_FALSE(core.Build_Remark_Text(1, cID(), &text));
    cKT_InformerSystem::Set_Handler(REMARK, nullptr);
    EXPECT_FALSE(core.Build_Remark_Text(REMARK, cID(), &text));
    EXPECT_EQ(text, "old");
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
