/** @file KTPC_languages_display_test.cpp The game started in another language by its command word and played as a new user plays. */
#include <gtest/gtest.h>
#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "KTPC_PlayedGame.h"
#include "cAPP_PC_Main.h"
#include "cKT_Club.h"
#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "BPC_TypeIDs.h"
#include "cNDS_Store.h"
#include "cUIP_Button.h"
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ktpc_play::PlayedGame;
using pixel_regions::Pixels;

// A text the world lacks: the builder's "#index", or the words the game shows for a missing string.
bool Unworded(const std::string& text) {
    static const std::regex index("#[0-9]+");
    return std::regex_search(text, index) || text.find("***NOT LOCALISED***") != std::string::npos ||
           text.find("Not Localised") != std::string::npos || text.find("Not Defined") != std::string::npos;
}

// Every text and caption the scene shows.
void ShownTexts(cUI_Base* e, std::vector<std::string>& out) {
    if (e == nullptr || !e->IsActive() || !e->IsVisible()) return;
    if (auto* t = dynamic_cast<cUI_Text*>(e)) out.push_back(t->GetText());
    if (auto* b = dynamic_cast<cUIP_Button*>(e)) out.push_back(b->GetCaption());
    for (cUI_Base* child : e->GetChildren()) ShownTexts(child, out);
}

// No text the scene that takes the input shows is one the world lacks; `stage` names the screen.
void ExpectWorded(const std::string& stage) {
    cUI_Scene* scene = cUI_System::Get() != nullptr ? cUI_System::Get()->GetCurrentScene() : nullptr;
    ASSERT_NE(scene, nullptr) << stage;
    std::vector<std::string> texts;
    for (cUI_Base* e : scene->GetElements()) ShownTexts(e, texts);
    EXPECT_FALSE(texts.empty()) << stage;
    for (const std::string& text : texts) EXPECT_FALSE(Unworded(text)) << stage << ": \"" << text << "\"";
}

// A language the game starts in, and the words its world shows along a new game's first days (code page 1252).
struct Language {
    const char* word;  // the command word, also the run's name
    const char* new_game;
    const char* load_game;
    const char* first_date;   // the desk's date on the new game's first day, then on the next
    const char* second_date;
    const char* next_day;     // the desk's day button
    const char* coach_asks;   // the coach's message asking for the season's talk
    const char* coach_line[2];  // the beginnings of the coach's line, in either wording
    const char* steady;       // the user's second answer
    const char* reply;        // the coach's reply to it
    const char* balance;      // the finances' label of the balance
    const char* amount = "-?[0-9][0-9 .]*\x80";  // the desk's balance: euros, the symbol after by default
    char euro = '\x80';                         // the euro's byte in the language's code page
};

// A new game from the title through the desk, a talk answered in the inbox, and a hub screen, in the language.
void PlayNewGameIn(const Language& language) {
    PlayedGame game(language.word);
    game.language = language.word;
    game.Fresh_Folder(std::string(language.word) + "-user");
    ASSERT_TRUE(game.Start()) << game.failed;

    // The title menu.
    ASSERT_EQ(game.ActiveMenu(), "frontend_title");
    game.CheckStage("title", [&](const Pixels& p) {
        game.ExpectText(p, "NewGame", language.new_game);
        game.ExpectText(p, "LoadGame", language.load_game);
    });
    ExpectWorded("the title");

    // A new game: the name typed, the first club's post taken.
    ASSERT_TRUE(game.Click("NewGame"));
    ASSERT_TRUE(game.ReachMenu("name_entry", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.FramesUntil([&] { return cUI_System::Get()->GetFocusedElement() == game.Element("txt_EnterName"); }, 60));
    ASSERT_TRUE(game.Type("Anne Roux"));
    ExpectWorded("the name entry");
    ASSERT_TRUE(game.Click("BTN_CONTINUE"));
    ASSERT_TRUE(game.ReachMenu("club_selection", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(5));
    ExpectWorded("the club selection");
    ASSERT_TRUE(game.Click("Confirm"));
    ASSERT_TRUE(game.ReachMenu("home", 400)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));

    // The desk: the date of the first day, the balance in euros, the day button's caption.
    const std::string balance = game.TextOf("TXT_Finances");
    game.CheckStage("desk", [&](const Pixels& p) {
        game.ExpectText(p, "TXT_Date", language.first_date);
        game.ExpectText(p, "TXT_Finances", balance);
        game.ExpectText(p, "PCB_Next_Day", language.next_day);
    });
    EXPECT_TRUE(std::regex_match(balance, std::regex(language.amount))) << balance << ": euros in the language's place";
    ExpectWorded("the desk");

    // The coach asks for a talk, delivered the next day; every other message of the day is answered or read first.
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    const cKT_Club* own = KT_Find_Club(ktpc_play::UserClub());
    ASSERT_NE(own, nullptr);
    cKT_IMBase* asked = KT_Informer_Queries().Add_Message(own->staff.coach, cKT_User::MESSAGE_COACH_SEASON, nullptr, 0);
    ASSERT_NE(asked, nullptr) << "the coach's message posted";
    asked->Delay = 1;
    ASSERT_TRUE(game.Click("PCB_Next_Day"));
    ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Date") == language.second_date; }, 100)) << game.TextOf("TXT_Date");
    const int32_t line = inbox.Find_Message_By_Type(cKT_User::MESSAGE_COACH_SEASON);
    ASSERT_GT(line, 0);
    ASSERT_EQ(inbox.Get_Message(line)->Delay, 0) << "the talk delivered";
    ASSERT_TRUE(game.Frames(5));
    ExpectWorded("the desk's second day");

    // The inbox: a module of the desk accepted opens it, the coach's message chosen in its list.
    ASSERT_TRUE(game.Click("tex_Module1"));
    ASSERT_TRUE(game.ReachMenu("inbox", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(30));
    ExpectWorded("the inbox");
    const std::string title = inbox.Get_Message(line)->Short_Text;
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("SEL_Messages"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetStore(), nullptr);
    int32_t row = -1;
    for (int32_t r = 0; r < sheet->GetStore()->GetCount(); ++r)
        if (sheet->GetStore()->Get_ID_List()->GetAt(r) == cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line))) row = r;
    ASSERT_GE(row, 0) << "the coach's message listed";
    const pixel_regions::Rect box = ktpc_play::BoxOf(*sheet);
    const int32_t height = sheet->GetRowHeightPixels();
    ASSERT_TRUE(game.ClickAt(box.x + 20, box.y + sheet->GetHeaderHeightPixels() + row * height + height / 2));
    ASSERT_TRUE(game.FramesUntil([&] { return game.TextOf("TXT_Message_Title") == title; }, 30)) << game.TextOf("TXT_Message_Title");
    game.CheckStage("inbox", [&](const Pixels& p) { game.ExpectText(p, "TXT_Message_Title", title); });
    EXPECT_EQ(title, language.coach_asks) << "the coach's message in the language";

    // The talk: accepted, the opening said, the second answer chosen with the keys; the coach answers.
    cKT_Communicator& talk = KT_Current_User()->communicator;
    ASSERT_TRUE(game.Click("BUT_Accept"));
    ASSERT_TRUE(game.FramesUntil([&] { return talk.Script_Number == 15 && !talk.Is_Idle(); }, 60)) << "the talk starts";
    cUI_Base* theirs = game.Element("Conversation(TheirText)");
    cUI_Base* options = game.Element("SEL_Options");
    ASSERT_TRUE(theirs != nullptr && dynamic_cast<cUIP_SelectBox*>(options) != nullptr);
    cUI_Base* yours = game.Element("Conversation(YourText)");
    ASSERT_NE(yours, nullptr);
    // Both lines have entered and the user may answer.
    const auto settled = [&] {
        return theirs->IsActive() && (talk.Request.Line_Count == 0 || yours->IsActive()) &&
               theirs->IsEvent401Running() == 0 && yours->IsEvent401Running() == 0;
    };
    ASSERT_TRUE(game.FramesUntil(settled, 200));
    ASSERT_TRUE(game.Frames(4));
    ASSERT_TRUE(game.Click("BUT_Continue_Your"));
    ASSERT_TRUE(game.FramesUntil([&] { return talk.Request.Line_Count == 4 && settled(); }, 600)) << "the four answers: node " << talk.Current << ", lines " << talk.Request.Line_Count << ", theirs \""
        << game.TextOf("Conversation(TheirText)") << "\", active " << theirs->IsActive();
    ASSERT_TRUE(game.Frames(4));
    const std::string coach = game.TextOf("Conversation(TheirText)");
    EXPECT_TRUE(coach.rfind(language.coach_line[0], 0) == 0 || coach.rfind(language.coach_line[1], 0) == 0) << coach;
    for (int step = 0; step < 3 && cUI_System::Get()->GetFocusedElement() != options; ++step) ASSERT_TRUE(game.Key(WXK_UP));
    ASSERT_EQ(cUI_System::Get()->GetFocusedElement(), options) << "the answers take the keys";
    ASSERT_TRUE(game.Key(WXK_RIGHT));
    EXPECT_EQ(dynamic_cast<cUIP_SelectBox*>(options)->GetText(), language.steady);
    ExpectWorded("the talk");
    ASSERT_TRUE(game.Key(WXK_RETURN));
    const std::string reply = language.reply;
    ASSERT_TRUE(game.FramesUntil([&] { return talk.Current == 0 && game.TextOf("Conversation(TheirText)") == reply && settled(); }, 200))
        << "the coach's reply: " << game.TextOf("Conversation(TheirText)");
    game.CheckStage("talk", [&](const Pixels& p) { game.ExpectText(p, "Conversation(TheirText)", reply); });
    ASSERT_TRUE(game.Click("BUT_Continue_Your"));
    ASSERT_TRUE(game.FramesUntil([&] { return talk.Is_Idle() != 0; }, 100)) << "the talk over";
    EXPECT_LT(inbox.Find_Message_By_Type(cKT_User::MESSAGE_COACH_SEASON), 1) << "the answered message gone";

    // Back on the desk by the right button, the inbox's way back; then a hub screen: the manager's finances.
    for (int step = 0; step < 4 && game.ActiveMenu() != "home"; ++step) {
        game.SendMouse(wxEVT_MOTION, 8, 8);
        ASSERT_TRUE(game.Frames(1));
        game.SendMouse(wxEVT_RIGHT_DOWN, 8, 8);
        ASSERT_TRUE(game.Frames(1));
        game.SendMouse(wxEVT_RIGHT_UP, 8, 8);
        game.FramesUntil([&] { return game.ActiveMenu() == "home"; }, 60);
    }
    ASSERT_EQ(game.ActiveMenu(), "home");
    ASSERT_TRUE(ktpc_play::OpenFromHub(game, "mnu_tb_manager", "nmanager2_7", "club_finances")) << "at " << game.ActiveMenu();
    ExpectWorded("the finances");
    std::vector<std::string> texts;
    for (cUI_Base* e : game.Scene()->GetElements()) ShownTexts(e, texts);
    bool label = false, euros = false;
    for (const std::string& text : texts) {
        label = label || text == language.balance;
        euros = euros || (text.find(language.euro) != std::string::npos && text.find('\xA3') == std::string::npos);
    }
    EXPECT_TRUE(label) << "the balance's label";
    EXPECT_TRUE(euros) << "an amount in euros";
    game.CheckStage("finances", [](const Pixels&) {});
    EXPECT_TRUE(game.Quit());
}

TEST(PlayLanguages, ANewGameInFrenchShowsFrenchTextsDatesMoneyAndTalks) {
    PlayNewGameIn({"french", "Nouvelle partie", "Charger une partie", "Lun. 20.juin.2011", "Mar. 21.juin.2011", "Jour suivant",
                   "Le pr\xE9parateur veut vous parler", {"Bien s\xFBr, coach.", "Pas de souci, coach."},
                   "Restons sages : finir bien \xE0 l'abri de la zone rouge.",
                   "C'est raisonnable. Un d\xE9" "but tranquille fera du bien aux jeunes, et on construira \xE0 partir de l\xE0.",
                   "Solde"});
}

TEST(PlayLanguages, ANewGameInGermanShowsGermanTextsDatesMoneyAndTalks) {
    PlayNewGameIn({"german", "Neues Spiel", "Spiel laden", "Mo. 20.Jun.2011", "Di. 21.Jun.2011", "N\xE4" "chster Tag",
                   "Der Co-Trainer bittet um ein Gespr\xE4" "ch", {"Nat\xFCrlich, Chef.", "Klar, Chef."},
                   "Ruhig angehen lassen: sicher weg von den Abstiegspl\xE4tzen.",
                   "Vern\xFCnftig. Ein ruhiger Start tut den Jungen gut, und darauf k\xF6nnen wir aufbauen.", "Kontostand"});
}

TEST(PlayLanguages, ANewGameInItalianShowsItalianTextsDatesMoneyAndTalks) {
    PlayNewGameIn({"italian", "Nuova partita", "Carica partita", "lun. 20.giu.2011", "mar. 21.giu.2011", "Giorno dopo",
                   "Il collaboratore tecnico chiede un colloquio", {"Certo, mister.", "Certo, mister."},
                   "Andiamo con calma: chiudere ben lontani dalla zona retrocessione.",
                   "Giusto. Una partenza tranquilla far\xE0 bene ai giovani, e da l\xEC potremo crescere.", "Saldo",
                   "-?\x80[0-9][0-9.]*"});
}

TEST(PlayLanguages, ANewGameInSpanishShowsSpanishTextsDatesMoneyAndTalks) {
    PlayNewGameIn({"spanish", "Nueva partida", "Cargar partida", "lun. 20.jun.2011", "mar. 21.jun.2011", "D\xED" "a siguiente",
                   "El t\xE9" "cnico quiere hablar", {"Claro, m\xEDster.", "Por supuesto, m\xEDster."},
                   "Vamos con calma: acabar lejos de la zona de descenso.",
                   "Sensato. Un comienzo tranquilo les vendr\xE1 bien a los j\xF3venes, y a partir de ah\xED podemos crecer.",
                   "Saldo"});
}

// Code page 1251: the euro is byte 136, before the amount.
TEST(PlayLanguages, ANewGameInRussianShowsRussianTextsDatesMoneyAndTalks) {
    PlayNewGameIn({"russian", "\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0", "\xC7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC \xE8\xE3\xF0\xF3",
                   "\xEF\xED. 20.\xE8\xFE\xED.2011", "\xE2\xF2. 21.\xE8\xFE\xED.2011",
                   "\xD1\xEB\xE5\xE4\xF3\xFE\xF9\xE8\xE9 \xE4\xE5\xED\xFC",
                   "\xD2\xF0\xE5\xED\xE5\xF0 \xEF\xF0\xEE\xF1\xE8\xF2 \xF0\xE0\xE7\xE3\xEE\xE2\xEE\xF0\xE0",
                   {"\xCA\xEE\xED\xE5\xF7\xED\xEE, \xF8\xE5\xF4.", "\xCA\xEE\xED\xE5\xF7\xED\xEE, \xF8\xE5\xF4."},
                   "\xC4\xE0\xE2\xE0\xE9 \xE1\xE5\xE7 \xEB\xE8\xF8\xED\xE5\xE3\xEE \xF0\xE8\xF1\xEA\xE0: \xE7\xE0\xEA\xEE\xED\xF7\xE8\xF2\xFC "
                   "\xF1\xE5\xE7\xEE\xED \xEF\xEE\xE4\xE0\xEB\xFC\xF8\xE5 \xEE\xF2 \xE7\xEE\xED\xFB \xE2\xFB\xEB\xE5\xF2\xE0.",
                   "\xD0\xE0\xE7\xF3\xEC\xED\xEE. \xD1\xEF\xEE\xEA\xEE\xE9\xED\xEE\xE5 \xED\xE0\xF7\xE0\xEB\xEE \xEF\xEE\xE9\xE4\xB8\xF2 "
                   "\xEC\xEE\xEB\xEE\xE4\xFB\xEC \xED\xE0 \xEF\xEE\xEB\xFC\xE7\xF3, \xE0 \xE4\xE0\xEB\xFC\xF8\xE5 \xE1\xF3\xE4\xE5\xEC \xF0\xE0\xF1\xF2\xE8.",
                   "\xC1\xE0\xEB\xE0\xED\xF1", "-?\x88 ?[0-9][0-9 .]*", '\x88'});
}

}  // namespace KT_UNITY_FILE
}  // namespace
