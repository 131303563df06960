/** @file cAPP_Dialogs_test.cpp The alert's rules, the saved-game name check and the close question, through the
 * scripted dialogs. */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestFolder.h"
#include "cAPP_Dialogs.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cKT_User.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        APP_SetDialogs(&scripted);
    }
    void TearDown() override {
        // The pointer handed over in SetUp leads to a member of this fixture, so it must go before
        // the fixture is destroyed.
        APP_SetDialogs(nullptr);
        BPC_Error().ResetForTests();
    }
    cAPP_ScriptedDialogs scripted;
};

TEST_F(Dialogs, TheAlertAnswersOnlyOKToAQuestionAndShowsNothingForAnEmptyText) {
    using A = cAPP_ScriptedDialogs;
    struct Case {
        const char* what;
        const char* text;
        int32_t question;
        A::Action action;
        int32_t answer;
        bool shown;
    };
    // OK gives 1 only when question is 1: the information form is also closed with OK, yet answers
    // 0.
    const Case cases[] = {
        {"OK", "Quit?", 1, A::PRESS_OK, 1, true},
        {"Cancel", "Quit?", 1, A::PRESS_CANCEL, 0, true},
        {"Esc", "Quit?", 1, A::PRESS_ESC, 0, true},
        {"close box", "Quit?", 1, A::CLOSE_BOX, 0, true},
        {"information form", "Saved.", 0, A::PRESS_OK, 0, true},
        {"empty text", "", 1, A::PRESS_OK, 0, false},
        {"no text", nullptr, 1, A::PRESS_OK, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.shown.clear();
        // Assigning replaces the whole list, so an action left over from a case that shows nothing
        // cannot answer the next one.
        scripted.actions = {c.action};
        EXPECT_EQ(APP_Ask(c.text, c.question), c.answer);
        // An assertion rather than an expectation, because shown[0] is read next and must exist.
        ASSERT_EQ(scripted.shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(scripted.shown[0].text, c.text);
            EXPECT_EQ(scripted.shown[0].question, c.question);
        }
    }
    // With no dialogs installed a question counts as not confirmed.
    APP_SetDialogs(nullptr);
    EXPECT_EQ(APP_Ask("Quit?", 1), 0);
}

TEST_F(Dialogs, ASaveNameMustFitTheCoresBufferAndLieInTheSaveFolder) {
    TestFolder folder;
    const std::string paths = folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
    ASSERT_EQ(BPC_System().GetPaths().Initialise(paths.c_str()), BPC_ERR_OK);
    const std::string saves = BPC_System().GetPaths().GetSaveFolder().c_str();
    struct Case {
        std::string path;
        bool accepted;
    };
    // Folder, filler and the four characters of ".sav" add up to NAME_SIZE - 1, leaving one byte
    // for the terminator; the extra "b" below takes that byte.
    const std::string fits(static_cast<size_t>(cKT_Core::NAME_SIZE) - 1 - saves.size() - 4, 'a');
    const Case cases[] = {
        {saves + "game.sav", true},
        {saves + fits + ".sav", true},
        {saves + fits + "b.sav", false},  // one past the core's buffer
        {saves + "../game.sav", false},
        {saves + "deeper/game.sav", false},
        {folder.Path("game.sav"), false},
        {saves, false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, the error of a refused name would still stand when a later accepted one is
        // checked.
        BPC_Error().ResetForTests();
        EXPECT_EQ(APP_Check_Save_Name(c.path), c.accepted);
        EXPECT_EQ(BPC_Error().GetCurrent() == BPC_ERR_BAD_PARAMS, !c.accepted);
    }
    // The scripted dialogs pass their names through the same check.
    scripted.save_names = {saves + "../x.sav", saves + "x.sav", ""};
    std::string chosen;
    // The three calls take the three names in order: outside the folder, valid, empty.
    EXPECT_FALSE(scripted.Choose_Save_Name(&chosen));
    EXPECT_TRUE(scripted.Choose_Save_Name(&chosen));
    EXPECT_EQ(chosen, saves + "x.sav");
    EXPECT_FALSE(scripted.Choose_Save_Name(&chosen));
    EXPECT_FALSE(scripted.Choose_Open_Name(&chosen));
    BPC_System().GetPaths().Clear();
}

TEST_F(Dialogs, TheCloseQuestionIsAskedOnlyForARunningGame) {
    auto core = std::make_unique<cKT_Core>();
    cKT_User user;
    struct Case {
        const char* what;
        bool user;
        cAPP_ScriptedDialogs::Action action;
        bool may_close;
        bool asked;
    };
    // The first case scripts Cancel, so a question wrongly asked there would also turn may_close
    // false.
    const Case cases[] = {
        {"no game", false, cAPP_ScriptedDialogs::PRESS_CANCEL, true, false},
        {"a game, yes", true, cAPP_ScriptedDialogs::PRESS_OK, true, true},
        {"a game, no", true, cAPP_ScriptedDialogs::PRESS_CANCEL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core->users.current_user = c.user ? &user : nullptr;
        scripted.shown.clear();
        scripted.actions = {c.action};
        EXPECT_EQ(APP_May_Close(), c.may_close);
        EXPECT_EQ(scripted.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(scripted.shown[0].question, 1);
        }
    }
    // The user is declared after the core and so destroyed first; the core must not keep its
    // address.
    core->users.current_user = nullptr;
}

}  // namespace KT_UNITY_FILE
}  // namespace
