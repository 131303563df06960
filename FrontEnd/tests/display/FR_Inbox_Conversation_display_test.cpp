/** @file FR_Inbox_Conversation_display_test.cpp The coach's season talk that a new game's user finds in his inbox,
 * held in the window by clicks and keys alone: the message opened from the inbox screen, the coach's line read on
 * screen, an answer chosen and the coach's reply to that answer shown, with the core's conversation and inbox
 * agreeing at each step. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FR_Screen_Inbox.h"
#include "cAPP_View.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"
#include "DeskRun.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

constexpr int32_t kCoachSeasonTalk = 3189;

bool IsLightInk(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

// The element's box in window pixels, a little inside its edges.
Rect InnerBox(const cUI_Base& e) {
    return Rect{static_cast<int>(e.GetLeft()) + 2, static_cast<int>(e.GetTop()) + 2,
                static_cast<int>(e.GetRight() - e.GetLeft()) - 4, static_cast<int>(e.GetBottom() - e.GetTop()) - 4};
}

std::string TextOf(const cUI_Base* e) {
    if (const auto* text = dynamic_cast<const cUI_Text*>(e)) return text->GetText();
    if (const auto* box = dynamic_cast<const cUIP_SelectBox*>(e)) return box->GetText();
    return "<no text>";
}

// The new game's user at the home club: the season's start has his coach ask for the talk (the core's own message,
// held back until July), and the days run on, as "Next Day" runs them, until it is delivered. The day's other
// messages are read and cleared on the way, so the talk is the inbox's only one.
void Coach_Talk_Delivered(season_test::Game& game) {
    game.Take_Home_Club();
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    inbox.Remove_All_Messages();
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    user->Coach_Season_Message();
    const int32_t line = inbox.Find_Message_By_Type(kCoachSeasonTalk);
    ASSERT_GT(line, 0) << "the coach asks for the season's talk";
    for (int32_t day = 0; day < 40 && inbox.Get_Message(line)->Delay != 0; ++day) {
        ASSERT_TRUE(game.Play_Day());
        for (int32_t other = 1; other <= inbox.GetCapacity(); ++other)
            if (cKT_IMBase* m = inbox.Get_Message(other); m != nullptr && other != line) inbox.Remove_Object(m);
    }
    ASSERT_EQ(inbox.Get_Message(line)->Delay, 0) << "the talk delivered";
    ASSERT_EQ(inbox.Count_Delivered(), 1);
}

TEST(InboxConversationDisplay, TheCoachsSeasonTalkIsAnsweredInTheWindow) {
    FR_Run_On_The_Desk(
        [](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene*, cFR_Base*,
           cUI_Scene* desk_scene) {
            cKT_InformerSystem& inbox = KT_Game_Core->informer;
            cKT_Communicator& talk = KT_Current_User()->communicator;
            const int32_t line = inbox.Find_Message_By_Type(kCoachSeasonTalk);
            ASSERT_GT(line, 0) << "the new game's user has the coach's season talk";
            const std::string title = inbox.Get_Message(line)->Short_Text;
            ASSERT_FALSE(title.empty());
            EXPECT_NE(title[0], '#') << title << ": the world's own title";
            ASSERT_TRUE(talk.Is_Idle());

            // A message module of the desk accepted: the inbox screen opens.
            cUI_Base* module = desk_scene->FindElementByName("tex_Module1");
            ASSERT_NE(module, nullptr);
            FR_DisplayClick(view, ui, flow, nds, module);
            ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "inbox")) << "at " << FR_DisplayActiveFile(flow);
            ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40)) << "the inbox settles";
            cUI_Scene* scene = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu())->GetScene();
            ASSERT_NE(scene, nullptr);
            const auto find = [scene](const char* name) {
                cUI_Base* e = scene->FindElementByName(name);
                EXPECT_NE(e, nullptr) << name;
                return e;
            };
            auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(find("SEL_Messages"));
            cUI_Base* accept = find("BUT_Accept");
            cUI_Base* theirs = find("Conversation(TheirText)");
            cUI_Base* yours = find("Conversation(YourText)");
            cUI_Base* options = find("SEL_Options");
            cUI_Base* continue_your = find("BUT_Continue_Your");
            ASSERT_TRUE(sheet != nullptr && accept != nullptr && theirs != nullptr && yours != nullptr && options != nullptr &&
                        continue_your != nullptr);

            // The coach's message, the only one, under the sheet's cursor.
            const cNDS_Store* store = sheet->GetStore();
            ASSERT_NE(store, nullptr);
            ASSERT_EQ(store->GetCount(), 1);
            ASSERT_NE(store->Get_ID_List(), nullptr);
            EXPECT_EQ(store->Get_ID_List()->GetAt(0), cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)));
            EXPECT_EQ(sheet->GetSelectedRow(), 0);
            EXPECT_EQ(TextOf(find("TXT_Message_Title")), title) << "the coach's message shown";

            // "Yes" clicked: the message opens the coach's conversation in the core, and its panel shows.
            FR_DisplayClick(view, ui, flow, nds, accept);
            ASSERT_NE(talk.Node_Count, 0) << "the conversation's script loaded";
            EXPECT_EQ(talk.Script_Number, 15);
            EXPECT_EQ(talk.Current, 1);
            EXPECT_TRUE(find("Conversations")->IsActive());
            EXPECT_FALSE(find("Messages_Dialog")->IsActive());

            // Frames until both lines have entered and the user may answer.
            const auto Settle = [&] {
                const auto Ready = [&] {
                    const bool answers = talk.Request.Line_Count == 0 || yours->IsActive();
                    return theirs->IsActive() && answers && theirs->IsEvent401Running() == 0 &&
                           yours->IsEvent401Running() == 0;
                };
                for (int32_t i = 0; i < 200 && !Ready(); ++i) FR_DisplayFrames(ui, flow, nds, 1);
                EXPECT_TRUE(Ready()) << "the lines entered";
                FR_DisplayFrames(ui, flow, nds, 4);
            };
            Settle();
            EXPECT_EQ(TextOf(theirs), title) << "the talk opens on the message's title";

            // The user's opening said by a click on "Continue": the coach's first line, the four answers.
            FR_DisplayClick(view, ui, flow, nds, continue_your);
            Settle();
            const std::string coach = talk.Request.Lines[0];
            ASSERT_EQ(talk.Request.Line_Count, 4) << coach;
            EXPECT_TRUE(coach.rfind("Of course, boss.", 0) == 0 || coach.rfind("Sure, boss.", 0) == 0) << coach;
            EXPECT_EQ(TextOf(theirs), coach) << "the coach's line on screen";
            {
                const Picture picture;
                EXPECT_GT(picture.Count(InnerBox(*theirs), IsLightInk), 200) << "the coach's line drawn";
            }

            // The second answer chosen with the keys: the select box focused, stepped right, then Enter.
            for (int32_t i = 0; i < 3 && ui.GetFocusedElement() != options; ++i)
                FR_DisplayKey(view, ui, flow, nds, APP_KEY_UP);
            ASSERT_EQ(ui.GetFocusedElement(), options) << "the answers take the keys";
            const Picture first_answer;
            FR_DisplayKey(view, ui, flow, nds, APP_KEY_RIGHT);
            EXPECT_EQ(TextOf(options), "Let's keep it steady: finish safely clear of the bottom.");
            const Picture second_answer;
            EXPECT_GT(second_answer.Differences(first_answer, InnerBox(*options), 60), 50) << "the answer shown changes";
            FR_DisplayKey(view, ui, flow, nds, APP_KEY_ENTER);
            Settle();

            // The coach's reply to that answer, in the core and on screen; the talk has ended in the core.
            const std::string reply = "Sensible. A calm start will do the young ones good, and we can build from there.";
            EXPECT_EQ(std::string(talk.Request.Lines[0]), reply) << "the core heard the second answer";
            EXPECT_EQ(talk.Current, 0) << "the reply ends the talk";
            EXPECT_EQ(talk.Request.Line_Count, 0);
            EXPECT_EQ(TextOf(theirs), reply);
            {
                const Picture picture;
                EXPECT_GT(picture.Count(InnerBox(*theirs), IsLightInk), 200) << "the reply drawn";
            }
            EXPECT_EQ(inbox.Find_Message_By_Type(kCoachSeasonTalk), line) << "the message stays while the reply shows";

            // The reply read: the conversation is over, its message answered and gone from the inbox.
            FR_DisplayClick(view, ui, flow, nds, continue_your);
            EXPECT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40)) << "the inbox settles";
            EXPECT_TRUE(talk.Is_Idle());
            EXPECT_LT(inbox.Find_Message_By_Type(kCoachSeasonTalk), 1) << "the answered message removed";
            EXPECT_FALSE(find("Conversations")->IsActive());
        },
        Coach_Talk_Delivered);
}

}  // namespace KT_UNITY_FILE
}  // namespace
