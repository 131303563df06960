/** @file FR_Screens_Staff_display_test.cpp The world's staff, player and fixture screens, each opened by its flow
 * node over the title menu with the object the hub or a tool tip gives it, drawn by the game's primers over a
 * running game: bound texts read from the UI tree equal the core's, their glyphs lie in their boxes, and the back
 * button hands the stack back to the menu below. Without the person, or with an object of another kind, the same
 * screens draw their empty answers. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Screens.h"
#include "KTME_Headless.h"
#include "KT_SeasonRun.h"
#include "NDS_Primers.h"
#include "UI_TypeIDs.h"
#include "WB_ImageWriters.h"
#include "NDS_Staff_Hire_Primers.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cKT_NG_Staff.h"
#include "cESYS_Base.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_Injury.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SelectBox.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"
#include "ScreenSheets.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

constexpr uint16_t kTitleNode = 100;

bool IsDrawn(const Rgb& p) { return p.r + p.g + p.b > 30; }

// The element's box in window pixels.
Rect BoxOf(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
}

std::string ShortName(cID id) {
    const auto* person = dynamic_cast<const cKT_Person*>(ESYS_ResolveEntity(id));
    if (person == nullptr) return "(no person " + std::to_string(id.GetValue()) + ")";
    char name[256] = {};
    person->Get_Short_Name(name, sizeof name);
    return name;
}

std::string TextOf(cUI_Base* e) {
    const char* text = e != nullptr ? e->GetTextPtr() : nullptr;
    return text != nullptr ? text : "";
}

// The frame as a PNG in the test's working folder, for a failing screen.
void SaveScreen(const std::string& name) {
    const Picture picture;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = picture.At(x, y);
            rgb.insert(rgb.end(), {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b)});
        }
    const std::string path = (std::filesystem::current_path() / ("staff_screen_" + name + ".png")).string();
    EXPECT_TRUE(WB_WritePNG(path.c_str(), rgb.data(), kWidth, kHeight, 3)) << path;
}

// A bound element and the core's value it must show.
struct Probe {
    const char* element;
    std::string want;
};

struct Screen {
    uint16_t node;
    const char* name;
    cID context;
    std::vector<Probe> probes;
};

// A text one of a screen's spreadsheet rows shows in the column.
struct CellProbe {
    const char* screen;
    const char* sheet;
    int32_t column;
    std::string want;
};

// The game on the sample world with the user at the first club of the home league, the data stores primed by the
// game's primers, the flow's project loaded with the title menu open.
class StaffScreensDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
        harness.UI().GetClock().SetAveraging(false);
        UI_ClearScreenCallbacks();
        ASSERT_TRUE(FR_Register_Screen_Callbacks());
        game.steps = KTME_Game_Steps();
        ASSERT_EQ(game.Start(4321), BPC_ERR_OK);
        game.Take_Home_Club();
        user_club = KT_Current_User() != nullptr ? KT_Current_User()->Get_Club() : nullptr;
        ASSERT_NE(user_club, nullptr);

        primers = std::make_unique<FR_DisplayGamePrimers>(harness.UI());
        ASSERT_TRUE(primers->ready);

        flow = std::make_unique<cFR_Flow>();
        flow->Install(harness.UI());
        ASSERT_EQ(flow->Load_Project(), 1);
        for (int32_t i = 0; i < 3; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        title = dynamic_cast<cFR_Menu*>(flow->Get_System().Get(0));
        ASSERT_NE(title, nullptr);
        ASSERT_EQ(title->Get_ID(), cID(UILIB_TYPEID::FlowBox, kTitleNode));
    }
    void TearDown() override {
        if (flow) {
            flow->Clear();
            flow.reset();
        }
        harness.UI().SetCurrentScene(nullptr);
        harness.UI().SetFocusedElement(nullptr);
        primers.reset();
        UI_ClearScreenCallbacks();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The user's club's coach, scout or physio as the hub gives him: the person's ID, null without one.
    cID Staff(cID held) const {
        const cESYS_Base* person = ESYS_ResolveEntity(held);
        if (person == nullptr) return cID();
        cID id;
        person->Get_ID(&id);
        return id;
    }

    // The screen opened by its node over the title menu and drawn until its primers answered and it holds still.
    cFR_Menu* Open(const Screen& s) {
        cFR_Base* node = flow->Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, s.node));
        EXPECT_NE(node, nullptr) << "no flow node " << s.node;
        if (node == nullptr) return nullptr;
        auto* menu = dynamic_cast<cFR_Menu*>(flow->Get_System().Open_Menu(node, nullptr, s.context));
        EXPECT_NE(menu, nullptr) << s.name;
        if (menu == nullptr) return nullptr;
        menu->Set_Active(1);
        EXPECT_TRUE(FR_DisplayUntilSettled(*flow, [&] { FR_DisplayFrame(harness.UI(), *flow, true); }, 40))
            << s.name << " settles";
        EXPECT_NE(menu->GetScene(), nullptr) << s.name;
        return menu->GetScene() != nullptr ? menu : nullptr;
    }

    // The element's text drawn, then blanked: the pixels that change are its glyphs. Inside: those in its box;
    // all: those in the whole window.
    struct Glyphs {
        int inside = 0, all = 0;
    };
    Glyphs GlyphsOf(cUI_Base* e) {
        const Picture with;
        const std::string text = TextOf(e);
        e->SetDataText(" ");
        for (int32_t i = 0; i < 2; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        const Picture without;
        e->SetDataText(text.c_str());
        for (int32_t i = 0; i < 2; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        // The box's foot is the text's base line: a descender (a J's hook, a g's tail) reaches six pixels below
        // it, a glyph's overhang two pixels past its sides.
        Rect box = BoxOf(e).Inset(-2);
        box.h += 4;
        return {with.Differences(without, box, 40), with.Differences(without, Rect{0, 0, kWidth, kHeight}, 40)};
    }

    // The row of the sheet in view whose cell of the column shows `want`, its text drawn, then blanked: the pixels
    // that change are its glyphs (inside: those in the cell's box; all: those in the whole window). Row -1 when no
    // row in view shows it.
    struct CellGlyphs {
        int32_t row = -1;
        Glyphs glyphs;
    };
    CellGlyphs FindCell(cUIP_SpreadSheet& sheet, int32_t column, const std::string& want) {
        CellGlyphs found;
        const int32_t rows = std::min<int32_t>(sheet.GetRows(), sheet.GetStore()->GetCount());
        for (int32_t row = 0; row < rows && found.row < 0; ++row) {
            auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet.GetCell(column, row));
            if (cell != nullptr && cell->GetText() == want) found.row = row;
        }
        if (found.row < 0) return found;
        auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet.GetCell(column, found.row));
        // The cursor's cell takes its primer's text afresh every frame: the cursor steps aside while it is looked at.
        const int16_t cursor = static_cast<int16_t>(sheet.GetCursorColumn());
        if (cursor == column && sheet.GetColumnCount() > 1) {
            sheet.SetCursorColumn(static_cast<int16_t>(column + 1 < sheet.GetColumnCount() ? column + 1 : column - 1));
            for (int32_t i = 0; i < 2; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        }
        const Picture with;
        cell->SetText(" ");
        for (int32_t i = 0; i < 2; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        const Picture without;
        cell->SetText(want.c_str());
        for (int32_t i = 0; i < 2; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        // A descender reaches below the row's foot into the next row's top.
        Rect box = SheetCellBox(sheet, column, found.row).Inset(-2);
        box.h += 4;
        found.glyphs = {with.Differences(without, box, 40), with.Differences(without, Rect{0, 0, kWidth, kHeight}, 40)};
        // The cursor's bar slides back to its column.
        sheet.SetCursorColumn(cursor);
        EXPECT_TRUE(FR_DisplayUntilSettled(*flow, [&] { FR_DisplayFrame(harness.UI(), *flow, true); }, 40))
            << "the cursor's bar settles";
        return found;
    }

    // The back button leaves the screen: the stack is the title menu alone again.
    void Leave(cFR_Menu* menu, const char* name) {
        cUI_Base* back = menu->GetScene()->FindElementByName("Back");
        ASSERT_NE(back, nullptr) << name;
        harness.UI().SetFocusedElement(back);
        harness.UI().ProcessInput(1, UI_INPUT_ACCEPT, 1.0f);
        harness.UI().ProcessInput(0, UI_INPUT_ACCEPT, 1.0f);
        for (int32_t i = 0; i < 20 && flow->Get_System().Count() > 1; ++i) FR_DisplayFrame(harness.UI(), *flow, true);
        EXPECT_EQ(flow->Get_System().Count(), 1) << name << ": the back button closes the screen";
        EXPECT_EQ(flow->Get_System().Get(0), title) << name;
        harness.UI().SetFocusedElement(nullptr);
    }

    Harness harness;
    cKTME_Game_Engine engine;
    season_test::Game game;
    cKT_Club* user_club = nullptr;
    std::unique_ptr<FR_DisplayGamePrimers> primers;
    std::unique_ptr<cFR_Flow> flow;
    cFR_Menu* title = nullptr;
};

TEST_F(StaffScreensDisplay, EachScreenShowsItsObjectsCoreValuesAndLeavesByItsBackButton) {
    // The competitions draw their fixtures once the season runs; the days run before the scene is set.
    for (int32_t day = 0; day < 40 && KT_Fixtures().Get_Days().empty(); ++day) ASSERT_TRUE(game.Play_Day());
    const cID coach = Staff(user_club->staff.coach), scout = Staff(user_club->staff.scout),
              physio = Staff(user_club->staff.physio);
    ASSERT_TRUE(coach.GetItemIndex() != 0 && scout.GetItemIndex() != 0 && physio.GetItemIndex() != 0)
        << "the sample world's clubs have their staff";
    ASSERT_GE(user_club->staff.squad.size(), 2u);

    // An injured player of the user's club.
    const cID injured = user_club->staff.squad[1];
    auto* player = dynamic_cast<cKT_Player*>(ESYS_ResolveEntity(injured));
    ASSERT_NE(player, nullptr);
    cKT_Injury& injury = player->Get_Injury();
    injury.kind = 1;
    injury.start = KT_Game_Core->clock.now;
    injury.duration = 20 * KT_MINUTES_PER_DAY;
    injury.remaining = 10.0f * KT_MINUTES_PER_DAY;
    injury.flags = cKT_Injury::FLAG_TREATED;

    // Another club's player, and a played fixture of two other clubs: 2 - 1.
    cKT_Fix* fix = nullptr;
    for (const auto& day : KT_Fixtures().Get_Days())
        for (cKT_Fix* f : day->fixtures) {
            const cKT_Club* h = f->Get_Home_Club();
            const cKT_Club* a = f->Get_Away_Club();
            if (fix == nullptr && h != nullptr && a != nullptr && h != user_club && a != user_club &&
                h->staff.squad.size() >= 2 && a->staff.squad.size() >= 2)
                fix = f;
        }
    ASSERT_NE(fix, nullptr) << "the season's fixtures are drawn";
    fix->result.Clear();
    fix->result.Mark_Played(12345);
    const auto squad_index = [](const cKT_Club* club, size_t n) { return club->staff.squad[n].GetItemIndex(); };
    fix->result.Result_Add_Goal(squad_index(fix->Get_Home_Club(), 0), 0u, 0, 10u);
    fix->result.Result_Add_Goal(squad_index(fix->Get_Home_Club(), 1), 0u, 0, 40u);
    fix->result.Result_Add_Goal(squad_index(fix->Get_Away_Club(), 0), 0u, 1, 55u);
    const std::string score =
        std::to_string(fix->result.Count_Goals(0)) + " - " + std::to_string(fix->result.Count_Goals(1));
    ASSERT_EQ(score, "2 - 1");
    cID fixture;
    fix->Get_ID(&fixture);
    const cID other_player = fix->Get_Away_Club()->staff.squad[0];

    // The scout's task aimed at the fixture's home club.
    auto* scouting = dynamic_cast<cKT_NG_Scout*>(ESYS_ResolveEntity(scout));
    ASSERT_NE(scouting, nullptr);
    cKT_NG_Scout_Task task;
    task.kind = KT_SCOUT_TASK_CLUB;
    task.club = fix->Get_Home_Club_ID();
    cKT_NG_Scout_Task* added = scouting->Get_Task_Slot(scouting->Add_Task(task));
    ASSERT_NE(added, nullptr);
    added->Resolve_Target();
    char target[256] = {};
    added->Get_Description(target, sizeof target);
    ASSERT_NE(std::string(target), "");

    // The physio treats the injured player in a slot, and has treated another player before.
    auto* physiotherapist = dynamic_cast<cKT_NG_Physio*>(ESYS_ResolveEntity(physio));
    ASSERT_NE(physiotherapist, nullptr);
    sKT_Physio_Slot treatment;
    treatment.kind = 1;
    treatment.target = injured;
    const cID slot = physiotherapist->Assign_Slot(-1, treatment);
    ASSERT_NE(slot.GetItemIndex(), 0);
    const cID treated = user_club->staff.squad[0];
    cKT_Injury healed;
    healed.kind = 2;
    healed.start = KT_Game_Core->clock.now - 30 * KT_MINUTES_PER_DAY;
    healed.duration = 12 * KT_MINUTES_PER_DAY;
    ASSERT_NE(physiotherapist->Add_History(treated, healed).GetItemIndex(), 0);

    // The post being filled is the coach's: the staff search lists the coaches who would come.
    NDS_Choose_Staff_Type(KTCORE_TYPEID_Coach);
    cBPC_Filter<cID> candidates;
    ASSERT_GT(cKT_NG_Staff::Get_Staff_Candidates(&candidates, KTCORE_TYPEID_Coach), 0) << "coaches to hire";

    const std::string coach_name = ShortName(coach), scout_name = ShortName(scout), physio_name = ShortName(physio);
    const std::string any = KT_Get_Core_String(224);
    const Screen screens[] = {
        {807, "coach_profile", coach, {{"Value_name", coach_name}}},
        {245, "coach_tasks", coach, {{"Value_name", coach_name}}},
        // The search form comes up on its "any" options.
        {177,
         "staff_search",
         coach,
         {{"Value_name", coach_name},
          {"List_search_experience_band", any},
          {"List_search_age_band", any},
          {"List_search_nationality", any}}},
        {1203, "scout_profile", scout, {{"Value_name", scout_name}}},
        {247, "scout_tasks", scout, {{"Value_name", scout_name}}},
        {1202, "scout_search", scout, {{"Value_name", scout_name}}},
        {1382, "physio_profile", physio, {{"Value_name", physio_name}}},
        {246, "physio_tasks", physio, {{"Value_name", physio_name}}},
        {176, "physio_history", physio, {{"Value_name", physio_name}}},
        {1442, "injuries", physio, {{"Value_name", physio_name}}},
        {113, "player_own", injured, {{"Value_name", ShortName(injured)}}},
        {114, "player_other", other_player, {{"Value_name", ShortName(other_player)}}},
        {981, "fixture_result", fixture, {{"Value_result", score}}},
    };
    // The lists drawn as spreadsheets: a row shows the object in the column.
    const CellProbe cells[] = {
        {"injuries", "List", 0, ShortName(injured)},
        {"physio_tasks", "List", 1, ShortName(injured)},
        {"physio_history", "List", 0, ShortName(treated)},
        {"scout_tasks", "List", 0, target},
        {"staff_search", "Candidates", 0, ShortName(candidates.GetAt(0))},
        {"fixture_result", "Home_events", 0, ShortName(fix->Get_Home_Club()->staff.squad[0])},
        {"fixture_result", "Away_events", 0, ShortName(fix->Get_Away_Club()->staff.squad[0])},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        cFR_Menu* menu = Open(s);
        if (menu == nullptr) continue;
        cUI_Scene* scene = menu->GetScene();
        bool good = true;
        for (const CellProbe& c : cells) {
            if (std::string(c.screen) != s.name) continue;
            SCOPED_TRACE(std::string(c.sheet) + " column " + std::to_string(c.column));
            auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName(c.sheet));
            EXPECT_NE(sheet, nullptr);
            if (sheet == nullptr) {
                good = false;
                continue;
            }
            const CellGlyphs found = FindCell(*sheet, c.column, c.want);
            EXPECT_GE(found.row, 0) << "no row in view shows " << c.want;
            EXPECT_GT(found.glyphs.inside, 20) << c.want << ": its glyphs drawn";
            EXPECT_EQ(found.glyphs.all, found.glyphs.inside) << c.want << ": its glyphs inside its cell";
            good = good && found.row >= 0 && found.glyphs.inside > 20 && found.glyphs.all == found.glyphs.inside;
        }
        // The coach's tasks with a skill set are the tasks sheet's rows, each named by its skill.
        if (std::string(s.name) == "coach_tasks") {
            auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("List_tasks"));
            EXPECT_NE(sheet, nullptr) << "the tasks as a spreadsheet";
            const auto* coaching = dynamic_cast<const cKT_NG_Coach*>(ESYS_ResolveEntity(coach));
            int32_t set = 0;
            for (int32_t group = 1; coaching != nullptr && group < cKT_NG_Coach::GROUPS; ++group)
                for (const sKT_Training_Entry& t : coaching->groups[group]) set += t.skill != 0 ? 1 : 0;
            if (sheet != nullptr) {
                EXPECT_EQ(sheet->GetStore()->GetCount(), set) << "the tasks with a skill";
                if (set > 0) {
                    auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(0, 0));
                    EXPECT_TRUE(cell != nullptr && !cell->GetText().empty()) << "the first task's skill";
                } else {
                    EXPECT_TRUE(scene->FindElementByName("Tasks_empty_text")->IsActive()) << "the empty-list notice";
                }
                good = good && sheet->GetStore()->GetCount() == set;
            }
        }
        {
            const Picture picture;
            const int drawn = picture.Count(Rect{0, 0, kWidth, kHeight}, IsDrawn);
            EXPECT_GT(drawn, kWidth * kHeight / 5) << "not blank";
            good = good && drawn > kWidth * kHeight / 5;
        }
        for (const Probe& p : s.probes) {
            cUI_Base* e = scene->FindElementByName(p.element);
            EXPECT_NE(e, nullptr) << p.element;
            if (e == nullptr) {
                good = false;
                continue;
            }
            EXPECT_EQ(TextOf(e), p.want) << p.element;
            good = good && TextOf(e) == p.want;
            // A list's bar holds its chosen row's text in the tree; its caption's drawing is the select box's own.
            if (dynamic_cast<cUIP_SelectBox*>(e) != nullptr) continue;
            const Glyphs glyphs = GlyphsOf(e);
            EXPECT_GT(glyphs.inside, 20) << p.element << ": its glyphs drawn";
            EXPECT_EQ(glyphs.all, glyphs.inside) << p.element << ": its glyphs inside its box";
            good = good && glyphs.inside > 20 && glyphs.all == glyphs.inside;
        }
        if (!good) SaveScreen(s.name);
        Leave(menu, s.name);
    }
    NDS_Choose_Staff_Type(0);
    scouting->Clear_Task(added->id);
    physiotherapist->Clear_Slots(injured, 1);
    fix->result.Clear();
    injury.Reset();
}

// A club without its scout and physio opens their screens with the null context, as the hub does; a bookmark may
// name a person gone since or an object of another kind; the own player's screen may be given another club's
// player. Each screen draws, shows no name of anybody, and leaves by its back button.
TEST_F(StaffScreensDisplay, WithoutTheObjectOrWithOneOfAnotherKindTheScreensDrawTheirEmptyAnswers) {
    const cID saved_scout = user_club->staff.scout, saved_physio = user_club->staff.physio;
    user_club->staff.scout = cID();
    user_club->staff.physio = cID();
    const cID club_id = user_club->id;
    const cID gone_coach(KTCORE_TYPEID_Coach, 0xFFF0);
    const Screen empty[] = {
        {1203, "scout_profile", Staff(user_club->staff.scout), {{"Value_name", ""}}},
        {247, "scout_tasks", cID(), {{"Value_name", ""}}},
        {1202, "scout_search", cID(), {{"Value_name", ""}}},
        {1382, "physio_profile", Staff(user_club->staff.physio), {{"Value_name", ""}}},
        {246, "physio_tasks", cID(), {{"Value_name", ""}}},
        {176, "physio_history", cID(), {{"Value_name", ""}}},
        {1442, "injuries", cID(), {{"Value_name", ""}}},
        {807, "coach_profile, a coach gone", gone_coach, {{"Value_name", ""}}},
        {1203, "scout_profile, a club", club_id, {{"Value_name", ""}}},
        {981, "fixture_result, a club", club_id, {{"Value_result", ""}}},
        {114, "player_other, a club", club_id, {{"Value_name", ""}}},
    };
    for (const Screen& s : empty) {
        SCOPED_TRACE(s.name);
        cFR_Menu* menu = Open(s);
        if (menu == nullptr) continue;
        cUI_Scene* scene = menu->GetScene();
        {
            const Picture picture;
            EXPECT_GT(picture.Count(Rect{0, 0, kWidth, kHeight}, IsDrawn), kWidth * kHeight / 5) << "drawn";
        }
        for (const Probe& p : s.probes) {
            cUI_Base* e = scene->FindElementByName(p.element);
            ASSERT_NE(e, nullptr) << p.element;
            const std::string shown = TextOf(e);
            EXPECT_TRUE(shown.empty() || shown == " " || shown == "-") << p.element << " shows \"" << shown << "\"";
        }
        Leave(menu, s.name);
    }

    // Another club's player on the own player's screen: his own name, drawn.
    const cKT_Club* other = game.core->clubs.Find(game.First_Club_Of(season_test::HOME_FIRST_LEAGUE + 1));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, user_club);
    ASSERT_FALSE(other->staff.squad.empty());
    const cID theirs = other->staff.squad[0];
    const Screen own{113, "player_own, another club's player", theirs, {}};
    if (cFR_Menu* menu = Open(own)) {
        EXPECT_EQ(TextOf(menu->GetScene()->FindElementByName("Value_name")), ShortName(theirs));
        Leave(menu, own.name);
    }
    user_club->staff.scout = saved_scout;
    user_club->staff.physio = saved_physio;
}

}  // namespace KT_UNITY_FILE
}  // namespace
