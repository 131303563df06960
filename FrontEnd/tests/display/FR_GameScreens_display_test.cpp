/** @file FR_GameScreens_display_test.cpp The world's game screens over a running game: each opened by its flow node
 * with the context the hub or a tool tip gives it, drawn through the world's primers, its bound texts the core's. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "NDS_Primers.h"
#include "UI_TypeIDs.h"
#include "WB_ImageWriters.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_Accounts.h"
#include "KT_PnP_Lookups.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Countries.h"
#include "cKT_Country.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cKT_User.h"
#include "cKT_UserList.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "cUI_Scene.h"
#include "cUI_InputState.h"
#include "cUI_SceneLink.h"
#include "cUI_Text.h"
#include "cUIP_Column.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SpreadSheet.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After MenuPictures.h, which brings the GL names.
#include "FR_DisplayFrame.h"
#include "ScreenSheets.h"
// After MenuPictures.h, as it takes the pixel regions from it.
#include "CaptionInk.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

// The object a screen is opened for, as the hub or a tool tip hands it over.
enum class Given { USER, USER_CLUB, LEAGUE_CLUB, COUNTRY };

// A bound text and what the core holds for it.
struct Probe {
    const char* element;
    std::function<std::string(cID)> expected;  // from the screen's context
};

struct Screen {
    uint16_t node;
    const char* menu;
    Given given;
    std::vector<Probe> probes;
};

const cKT_Club* UserClub() {
    const cKT_User* user = KT_Current_User();
    return user != nullptr ? KT_Game_Core->clubs.Find(user->Get_Club_ID(nullptr)) : nullptr;
}

// The first club of another league than the user's.
const cKT_Club* LeagueClub() {
    const cKT_Club* mine = UserClub();
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest(); ++line) {
        const cKT_Club* club = KT_Game_Core->clubs.Get(line);
        if (club != nullptr && mine != nullptr && club->id != mine->id && club->competition.GetItemIndex() != 0 &&
            club->competition != mine->competition)
            return club;
    }
    return nullptr;
}

std::string UserName(cID) {
    char name[256] = {};
    KT_Current_User()->Get_Full_Name(name, sizeof name);
    return name;
}
std::string UserClubName(cID) { return UserClub()->Get_Short_Name(); }
std::string ClubName(cID club) { return KT_Game_Core->clubs.Find(club)->Get_Short_Name(); }
// A club's league by its full name.
std::string LeagueOf(const cKT_Club& club) {
    const cPnP_Competition* league = KT_Game_Core->pnp_comp_sys.Get(club.competition.GetItemIndex());
    return league != nullptr ? league->Get_Full_Name() : "(no league)";
}
std::string UserLeague(cID) { return LeagueOf(*UserClub()); }
std::string ClubLeague(cID club) { return LeagueOf(*KT_Game_Core->clubs.Find(club)); }
// The user's club's balance as its accounts hold it, in digits; the money's symbol and separators are the locale's.
std::string UserBalance(cID) {
    const cKT_Club* club = UserClub();
    const cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(club->id);
    return std::to_string(accounts != nullptr ? accounts->current_balance : club->balance);
}
// A club's place in its league's table as the core sorts it, out of the table's clubs.
std::string ClubPosition(cID club) {
    const cKT_Club* in_league = KT_Game_Core->clubs.Find(club);
    const cPnP_Competition* league = KT_Game_Core->pnp_comp_sys.Get(in_league->competition.GetItemIndex());
    cKT_Competition* running = league != nullptr ? KT_Get_Running_Competition(league->Get_Index()) : nullptr;
    if (running == nullptr) return "(no table)";
    cKT_Comp_Table sorted;
    sorted.Copy_And_Sort(running->Get_Active_Table(), cKT_Comp_Table::SORT_LEAGUE);
    for (int32_t line = 1; line <= sorted.GetHighest(); ++line)
        if (const cKT_Comp_Table_Entry* entry = sorted.Item_At(line); entry != nullptr && entry->Get_Club_ID() == club)
            return std::to_string(line) + " / " + std::to_string(sorted.GetHighest());
    return "(not in the table)";
}
std::string CountryName(cID country) { return KT_Game_Core->countries.Item_At(country.GetItemIndex())->Get_Name(); }

// The main countries the hub's club column lists, by their collection's index.
constexpr int32_t kMainCountries[] = {29, 34, 36, 45, 76, 82};

cID CountryAt(int32_t index) {
    const auto* country = KT_Game_Core->countries.Item_At(index);
    if (country == nullptr) return cID();
    cID id;
    country->Get_ID(&id);
    return id;
}

cID ContextOf(Given given, int32_t country) {
    switch (given) {
    case Given::USER: return Get_User_ID(nullptr);
    case Given::USER_CLUB: return UserClub()->id;
    case Given::LEAGUE_CLUB: return LeagueClub()->id;
    case Given::COUNTRY: return CountryAt(country);
    }
    return cID();
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {1447, "manager_profile", Given::USER, {{"Name", UserName}, {"Club", UserClubName}}},
        {1448, "manager_record", Given::USER, {{"Name", UserName}}},
        {754, "manager_cv", Given::USER, {{"Name", UserName}}},
        {1445, "manager_jobs", Given::USER, {{"Name", UserName}, {"Club", UserClubName}}},
        {110, "manager_contract", Given::USER, {{"Name", UserName}, {"Club", UserClubName}}},
        {175, "squad", Given::USER, {{"Club", UserClubName}}},
        {1201, "board", Given::USER, {{"Club", UserClubName}}},
        {1444, "club_finances", Given::USER, {{"Club", UserClubName}, {"Balance", UserBalance}}},
        {1510, "country", Given::COUNTRY, {{"Name", CountryName}}},
        {5668, "club_facilities", Given::USER, {}},
        {144, "club_user", Given::USER_CLUB, {{"Name", ClubName}}},
        {145,
         "club_league",
         Given::LEAGUE_CLUB,
         {{"Name", ClubName}, {"Competition", ClubLeague}, {"Position", ClubPosition}}},
        {6023, "club_other", Given::LEAGUE_CLUB, {{"Name", ClubName}}},
        {174, "competition_table", Given::USER, {{"Club", UserClubName}, {"League", UserLeague}}},
        {172, "competition_fixtures", Given::USER, {{"Club", UserClubName}, {"League", UserLeague}}},
        {173, "competition_stats", Given::USER, {{"Club", UserClubName}, {"League", UserLeague}}},
        {2231, "rank", Given::USER, {{"Name", UserName}}},
        {4066, "bookmark_removed", Given::USER, {}},
        {4067, "bookmark_added", Given::USER, {}},
        {4068, "bookmark_full", Given::USER, {}},
    };
    return screens;
}

// A spreadsheet's column and the texts the core holds for its rows, top first.
struct SheetProbe {
    const char* menu;
    const char* sheet;
    int32_t column;
    std::function<std::vector<std::string>(cID, cUIP_SpreadSheet&)> expected;
};

// A league's table as the core sorts it: the clubs' names in table order.
std::vector<std::string> TableClubs(const cPnP_Competition* league) {
    std::vector<std::string> names;
    cKT_Competition* running = league != nullptr ? KT_Get_Running_Competition(league->Get_Index()) : nullptr;
    if (running == nullptr) return names;
    cKT_Comp_Table sorted;
    sorted.Copy_And_Sort(running->Get_Active_Table(), cKT_Comp_Table::SORT_LEAGUE);
    for (int32_t line = 1; line <= sorted.GetHighest(); ++line)
        if (const cKT_Comp_Table_Entry* entry = sorted.Item_At(line))
            names.emplace_back(KT_Game_Core->clubs.Find(entry->Get_Club_ID())->Get_Short_Name());
    return names;
}
std::vector<std::string> LeagueTableClubs(cID, cUIP_SpreadSheet&) {
    return TableClubs(KT_Game_Core->pnp_comp_sys.Get(UserClub()->competition.GetItemIndex()));
}
// The table of the league the country's league list has chosen.
std::vector<std::string> ChosenLeagueClubs(cID, cUIP_SpreadSheet& sheet) {
    cUI_Base* leagues = sheet.GetScene() != nullptr ? sheet.GetScene()->FindElementByName("Leagues") : nullptr;
    EXPECT_NE(leagues, nullptr);
    const cNDS_Store* list = leagues != nullptr ? leagues->GetStore() : nullptr;
    if (list == nullptr || leagues->GetDataIndex() < 0 || leagues->GetDataIndex() >= list->GetCount()) return {};
    const cID chosen = cID::FromValue(list->GetAt(leagues->GetDataIndex()));
    return TableClubs(KT_Game_Core->pnp_comp_sys.Get(chosen.GetItemIndex()));
}

// The club's squad: the sheet's rows are its players, each named as the core names him.
std::vector<std::string> SquadNames(cID club_id, cUIP_SpreadSheet& sheet) {
    const cNDS_Store& rows = *sheet.GetStore();
    const cKT_Club* club = KT_Game_Core->clubs.Find(club_id);
    std::vector<cID> squad = club->staff.squad, shown;
    std::vector<std::string> names;
    for (int32_t row = 0; row < rows.GetCount(); ++row) {
        const cID id = cID::FromValue(rows.GetAt(row));
        shown.push_back(id);
        const cKT_Player* player = KT_Game_Core->players.Item_At(id.GetItemIndex());
        char name[256] = {};
        if (player != nullptr) player->Get_Short_Name(name, sizeof name);
        names.emplace_back(name);
    }
    const auto by_value = [](cID a, cID b) { return a.GetValue() < b.GetValue(); };
    std::sort(squad.begin(), squad.end(), by_value);
    std::sort(shown.begin(), shown.end(), by_value);
    EXPECT_EQ(shown, squad) << "the sheet's rows are the club's squad";
    return names;
}

// The user's squad, the user being the screen's object.
std::vector<std::string> UserSquadNames(cID, cUIP_SpreadSheet& sheet) { return SquadNames(UserClub()->id, sheet); }

// Each row's player's rating as the core holds it (1-99).
std::vector<std::string> UserSquadRatings(cID, cUIP_SpreadSheet& sheet) {
    std::vector<std::string> ratings;
    const cNDS_Store& rows = *sheet.GetStore();
    for (int32_t row = 0; row < rows.GetCount(); ++row) {
        const cKT_Player* player = KT_Game_Core->players.Item_At(cID::FromValue(rows.GetAt(row)).GetItemIndex());
        ratings.emplace_back(player != nullptr ? std::to_string(player->Get_Rating() & 0xFF) : "(no player)");
    }
    return ratings;
}

// The week the fixtures' selector shows: the sheet's rows are the core's fixtures of the user's league in that week,
// the earlier kick-off first, each shown by a club's name (the home club's, or the away club's).
std::vector<std::string> WeekFixtureClubs(cUIP_SpreadSheet& sheet, bool home) {
    std::vector<std::string> names;
    const cUI_Base* selector = sheet.GetScene() != nullptr ? sheet.GetScene()->FindElementByName("Week") : nullptr;
    EXPECT_NE(selector, nullptr);
    if (selector == nullptr) return names;
    const int32_t week = selector->GetDataIndex() + 1;
    const cPnP_Competition* league = KT_Game_Core->pnp_comp_sys.Get(UserClub()->competition.GetItemIndex());
    std::vector<uint32_t> held, shown;
    for (const auto& day : KT_Fixtures().Get_Days())
        for (const cKT_Fix* fix : day->fixtures)
            if (fix->Get_PnP_Competition() == league && fix->Get_Week() == week) {
                cID id;
                fix->Get_ID(&id);
                held.push_back(id.GetValue());
            }
    const cNDS_Store& rows = *sheet.GetStore();
    KT_GameTime previous = 0;
    for (int32_t row = 0; row < rows.GetCount(); ++row) {
        const cKT_Fix* fix = KT_Fixtures().Get_Fixture(cID::FromValue(rows.GetAt(row)));
        EXPECT_NE(fix, nullptr) << "row " << row << " is a fixture";
        if (fix == nullptr) return names;
        shown.push_back(rows.GetAt(row));
        EXPECT_GE(fix->Get_Time(), previous) << "row " << row << " kicks off before the row above";
        previous = fix->Get_Time();
        const cKT_Club* club = home ? fix->Get_Home_Club() : fix->Get_Away_Club();
        names.emplace_back(club != nullptr ? club->Get_Short_Name() : "(no club)");
    }
    std::sort(held.begin(), held.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, held) << "the sheet's rows are the league's fixtures of week " << week;
    return names;
}
std::vector<std::string> WeekHomeClubs(cID, cUIP_SpreadSheet& sheet) { return WeekFixtureClubs(sheet, true); }
std::vector<std::string> WeekAwayClubs(cID, cUIP_SpreadSheet& sheet) { return WeekFixtureClubs(sheet, false); }

// The clubs that would give the user a job, as the core finds them: the sheet's rows, each shown by its name.
std::vector<std::string> JobClubs(cID, cUIP_SpreadSheet& sheet) {
    cBPC_Filter<cID> found;
    KT_Game_Core->countries.Find_Job_Clubs(&found);
    std::vector<uint32_t> held, shown;
    for (int32_t i = 0; i < found.GetCount(); ++i) held.push_back(found.GetAt(i).GetValue());
    std::vector<std::string> names;
    const cNDS_Store& rows = *sheet.GetStore();
    for (int32_t row = 0; row < rows.GetCount(); ++row) {
        shown.push_back(rows.GetAt(row));
        const cKT_Club* club = KT_Game_Core->clubs.Find(cID::FromValue(rows.GetAt(row)));
        names.emplace_back(club != nullptr ? club->Get_Short_Name() : "(no club)");
    }
    std::sort(held.begin(), held.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, held) << "the sheet's rows are the clubs offering a job";
    return names;
}

const std::vector<SheetProbe>& SheetProbes() {
    static const std::vector<SheetProbe> probes = {
        {"competition_table", "Table", 1, LeagueTableClubs},
        {"club_user", "SquadList", 0, SquadNames},
        {"club_other", "SquadList", 0, SquadNames},
        {"club_league", "SquadList", 0, SquadNames},
        {"squad", "List", 0, UserSquadNames},
        {"squad", "List", 4, UserSquadRatings},
        {"country", "Table", 1, ChosenLeagueClubs},
        {"competition_fixtures", "Fixtures", 0, WeekHomeClubs},
        {"competition_fixtures", "Fixtures", 3, WeekAwayClubs},
    };
    return probes;
}

// A select box's or a button's caption, drawn inside the panel's box in its line's colour.
struct CaptionProbe {
    const char* menu;
    const char* element;
    bool named = true;  // the caption names an item (a list without items keeps the box's own text)
};

const std::vector<CaptionProbe>& CaptionProbes() {
    static const std::vector<CaptionProbe> probes = {
        {"country", "Competitions"},
        {"country", "Leagues"},
        {"country", "Back"},
        {"competition_fixtures", "Week"},
        {"board", "AskFunds"},
        {"manager_profile", "Back"},
    };
    return probes;
}

// The texts' white glyphs, brighter than the panel frame's greys.
bool IsWhite(const Rgb& p) { return p.r > 235 && p.g > 235 && p.b > 235; }
// A missing look's colour: strong red and blue without green.
bool IsMagenta(const Rgb& p) { return p.r > 200 && p.b > 200 && p.g < 60; }

// The element's box in window pixels.
Rect Box(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
}

// The window's picture as a PNG in the test's output folder.
void SavePicture(const std::string& name) {
    const std::vector<uint8_t> rgba = built3d::ReadFrame(kWidth, kHeight);
    std::vector<uint8_t> rows(rgba.size());
    const size_t stride = static_cast<size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(kHeight - 1 - y)), stride,
                    rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)));
    const std::filesystem::path file = std::filesystem::current_path() / ("game_screen_" + name + ".png");
    WB_WritePNG(file.string().c_str(), rows.data(), kWidth, kHeight, 4);
}

// The screen opened by its node with `context` over an empty stack and drawn until its primers have answered and it
// holds still (every screen's primers answer within three frames); null when it does not.
cFR_Menu* OpenScreen(cUI_System& ui, cFR_Flow& flow, uint16_t node, cID context) {
    auto* menu = dynamic_cast<cFR_Menu*>(
        flow.Get_System().Open_Menu(flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, node)), nullptr, context));
    if (menu == nullptr) return nullptr;
    menu->Set_Active(1);
    if (!FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(ui, flow); }, 40)) {
        ADD_FAILURE() << "screen " << node << " does not settle";
        return nullptr;
    }
    return menu;
}

class GameScreensDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
        harness.UI().GetClock().SetAveraging(false);
        UI_ClearScreenCallbacks();
        ASSERT_TRUE(FR_Register_Screen_Callbacks());
    }
    void TearDown() override { UI_ClearScreenCallbacks(); }

    // Every screen of the table opened for `given` (its own object when null) and drawn; `probe` checks its texts.
    void EveryScreen(const std::function<cID(const Screen&, int32_t)>& given, bool probe) {
        const FR_DisplayGamePrimers primers(harness.UI());
        ASSERT_TRUE(primers.ready);
        for (const Screen& s : Screens()) {
            const std::vector<int32_t> countries =
                s.given == Given::COUNTRY ? std::vector<int32_t>(std::begin(kMainCountries), std::end(kMainCountries))
                                          : std::vector<int32_t>{0};
            for (const int32_t country : countries) {
                SCOPED_TRACE(std::string(s.menu) + " " + std::to_string(country));
                const int failures_before = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                // A project of its own for each screen, as the start-up loads it (its title menu below).
                cFR_Flow flow;
                flow.Install(harness.UI());
                ASSERT_EQ(flow.Load_Project(), 1);
                CheckScreen(flow, s, given(s, country), probe);
                flow.Clear();
                harness.UI().SetCurrentScene(nullptr);
                harness.UI().SetFocusedElement(nullptr);
                // Every screen's picture on request (a developer's look), else the failed ones'.
                if (std::getenv("KT_MENU_PICTURES") != nullptr ||
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures_before)
                    SavePicture(std::string(s.menu) + (probe ? "" : "_empty") + (country != 0 ? "_" + std::to_string(country) : ""));
            }
        }
    }

    void CheckScreen(cFR_Flow& flow, const Screen& s, cID context, bool probe) {
        cFR_Menu* menu = OpenScreen(harness.UI(), flow, s.node, context);
        ASSERT_NE(menu, nullptr) << "node " << s.node;
        EXPECT_EQ(menu->Get_File_Name(), s.menu);
        cUI_Scene* scene = menu->GetScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(harness.UI().GetCurrentScene(), scene);
        const Picture picture;
        // Not blank: the frame's box and the title's glyphs.
        const Rect frame = Box(scene->FindElementByName("Frame")).Inset(40);
        EXPECT_GT(picture.Count(frame, [](const Rgb& p) { return p.r + p.g + p.b > 30; }), frame.w * frame.h / 2)
            << "the panel frame";
        EXPECT_GT(picture.Count(Box(scene->FindElementByName("Title")), IsWhite), 30) << "the title's glyphs";
        if (!probe) {
            // A club or country screen given another type shows its name's empty answer.
            auto* name = dynamic_cast<cUI_Text*>(scene->FindElementByName("Name"));
            if (empty_names && s.given != Given::USER && name != nullptr) {
                EXPECT_EQ(name->GetText(), "-");
            }
            // Without a club the user's screens show the club's empty answer and no money (the balance's primer
            // gives no answer at all: the text stays blank).
            if (without_club && s.given == Given::USER) {
                if (auto* club = dynamic_cast<cUI_Text*>(scene->FindElementByName("Club"))) {
                    EXPECT_EQ(club->GetText(), "-");
                }
                if (auto* balance = dynamic_cast<cUI_Text*>(scene->FindElementByName("Balance"))) {
                    EXPECT_EQ(balance->GetText().find_first_of("0123456789"), std::string::npos) << balance->GetText();
                }
            }
            return;
        }
        for (const Probe& p : s.probes) {
            auto* text = dynamic_cast<cUI_Text*>(scene->FindElementByName(p.element));
            ASSERT_NE(text, nullptr) << p.element;
            std::string shown = text->GetText();
            // Money is read by its digits.
            if (std::string(p.element) == "Balance")
                std::erase_if(shown, [](char c) { return (c < '0' || c > '9') && c != '-'; });
            EXPECT_EQ(shown, p.expected(context)) << p.element;
            const Rect box = Box(text);
            const int inside = picture.Count(box, IsWhite);
            EXPECT_GT(inside, 30) << "the glyphs of " << p.element << " in its box";
            // Around the box (rows are further apart) only a descender's few pixels: the glyphs are the box's own.
            const Rect around{box.x - 3, box.y - 3, box.w + 6, box.h + 6};
            EXPECT_GE(inside * 10, picture.Count(around, IsWhite) * 9) << p.element << " drawn outside its box";
        }
        for (const SheetProbe& p : SheetProbes())
            if (std::string(p.menu) == s.menu) CheckSheet(scene, p, context, picture);
        for (const CaptionProbe& p : CaptionProbes())
            if (std::string(p.menu) == s.menu) CheckCaption(scene, p, picture);
        // The favourites' notices are dialogs; the back (or close) button finishes every screen: the title below is
        // active again.
        const bool notice = s.node >= 4066 && s.node <= 4068;
        EXPECT_EQ(menu->Is_Dialog(), notice);
        cUI_Base* back = scene->FindElementByName("Back");
        ASSERT_NE(back, nullptr);
        harness.UI().SetFocusedElement(back);
        harness.UI().ProcessInput(1, UI_INPUT_ACCEPT, 1.0f);
        harness.UI().ProcessInput(0, UI_INPUT_ACCEPT, 1.0f);
        for (int frame = 0; frame < 10 && flow.Get_System().Count() > 1; ++frame) FR_DisplayFrame(harness.UI(), flow);
        EXPECT_NE(flow.Get_Active_Menu(), menu) << "the back button left the screen open";
        EXPECT_EQ(flow.Get_System().Count(), 1) << "the title alone";
    }

    // The sheet's first rows: each cell's text the core's and its glyphs inside the cell.
    static void CheckSheet(cUI_Scene* scene, const SheetProbe& p, cID context, const Picture& picture) {
        SCOPED_TRACE(p.sheet);
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName(p.sheet));
        ASSERT_NE(sheet, nullptr);
        if (const char* folder = std::getenv("KT_MENU_PICTURES"))
            picture.Save(std::string(folder) + "/game_screen_sheet_" + p.menu + ".ppm");
        const std::vector<std::string> expected = p.expected(context, *sheet);
        ASSERT_GT(expected.size(), 3u) << "rows to show";
        ASSERT_EQ(sheet->GetStore()->GetCount(), static_cast<int32_t>(expected.size()));
        ASSERT_NE(sheet->GetColumnAt(p.column), nullptr);
        const int32_t shown = std::min<int32_t>(sheet->GetRows(), static_cast<int32_t>(expected.size()));
        EXPECT_GT(shown, 3) << "rows in view";
        // The rows lie on the panel's greys: nothing of the area below the header is a bare key colour.
        const Rect box = SheetBox(*sheet);
        const Rect rows{box.x, box.y + sheet->GetHeaderHeightPixels(), box.w, box.h - sheet->GetHeaderHeightPixels()};
        EXPECT_EQ(picture.Count(rows, IsMagenta), 0) << "magenta in the rows' area";
        for (int32_t row = 0; row < shown; ++row) {
            auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(p.column, row));
            ASSERT_NE(cell, nullptr) << "row " << row;
            EXPECT_EQ(cell->GetText(), expected[static_cast<size_t>(row)]) << "row " << row;
            // The first row lies under the cursor's white bar: the glyphs are looked for in the rows below it.
            if (row == 0 || row > 3) continue;
            const Rect inside_cell = SheetCellBox(*sheet, p.column, row);
            const int inside = picture.Count(inside_cell, IsWhite);
            EXPECT_GT(inside, 20) << "the glyphs of row " << row;
            // Left and right of the cell the columns' gaps: the glyphs are the cell's own.
            const Rect around{inside_cell.x - 2, inside_cell.y, inside_cell.w + 4, inside_cell.h};
            EXPECT_EQ(picture.Count(around, IsWhite), inside) << "row " << row << " drawn outside its cell";
        }
    }

    // The panel's caption line holds its text, and its glyphs are in the window inside the panel's box.
    static void CheckCaption(cUI_Scene* scene, const CaptionProbe& p, const Picture& picture) {
        SCOPED_TRACE(p.element);
        cUI_Base* element = scene->FindElementByName(p.element);
        ASSERT_NE(element, nullptr);
        const cUIP_TextLine* line = caption_ink::LineOf(element);
        ASSERT_NE(line, nullptr) << "a panel with a caption line";
        ASSERT_FALSE(line->GetText().empty()) << "a caption to show";
        // A select box's own text until its items name themselves.
        if (p.named) {
            EXPECT_NE(line->GetText(), "No Data") << "the panel's item named";
        } else {
            ASSERT_NE(element->GetStore(), nullptr);
            EXPECT_EQ(element->GetStore()->GetCount(), 0) << "no items to name";
        }
        EXPECT_GE(caption_ink::Count(picture, element, *line), caption_ink::Expected(line->GetText()))
            << "the glyphs of \"" << line->GetText() << "\" in " << caption_ink::InkOf(*line).Text();
    }

    Harness harness;
    bool empty_names = false;
    bool without_club = false;
};

// Every binding of the screens' menus, and every column of their spreadsheets, names a field the game's primers
// answer: a binding to a field without one would show nothing for ever. The staff, player and fixture screens are
// held to it too.
TEST_F(GameScreensDisplay, EveryBindingHasItsPrimer) {
    const FR_DisplayGamePrimers primers(harness.UI());
    ASSERT_TRUE(primers.ready);
    const cNDS_System* nds = harness.UI().GetNDS();
    const MenuDescription description(KT_WORLD_FILE);
    std::vector<std::string> menus;
    for (const Screen& s : Screens()) menus.emplace_back(s.menu);
    for (const char* staff : {"coach_profile", "coach_tasks", "staff_search", "scout_profile", "scout_tasks",
                              "scout_search", "physio_profile", "physio_tasks", "physio_history", "injuries",
                              "player_own", "player_other", "fixture_result"})
        menus.emplace_back(staff);
    int32_t bindings = 0, columns = 0;
    for (const std::string& menu : menus) {
        const WB_MenuDef* def = nullptr;
        for (const WB_MenuDef& m : description.world.menus.menus)
            if (m.name == menu) def = &m;
        ASSERT_NE(def, nullptr) << menu;
        for (const WB_MenuElement& e : def->elements) {
            const uint32_t context = e.node.binding.key & 0x3Fu, field = (e.node.binding.key >> 6) & 0x7FFu;
            if (field != 0) {
                ++bindings;
                EXPECT_NE(nds->Get_Primer(context, field), nullptr)
                    << menu << " " << e.name << ": " << context << "/" << field;
            }
            for (const WB_MenuPage& page : e.sheet.pages)
                for (size_t c = 0; c < page.columns.size(); ++c) {
                    const WB_MenuField& cell = page.columns[c].cell;
                    if (cell.nds_field == 0) continue;
                    ++columns;
                    EXPECT_NE(nds->Get_Primer(cell.nds_context, cell.nds_field), nullptr)
                        << menu << " " << e.name << " column " << c << ": " << cell.nds_context << "/"
                        << cell.nds_field;
                }
        }
    }
    EXPECT_GT(bindings, 50);
    EXPECT_GT(columns, 30);
}

TEST_F(GameScreensDisplay, EveryScreenShowsTheCoresValuesForItsContext) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    ASSERT_NE(UserClub(), nullptr);
    ASSERT_NE(LeagueClub(), nullptr);
    // The competitions draw their fixtures once the season runs: the fixtures screen has a week to show.
    for (int32_t day = 0; day < 40 && KT_Fixtures().Get_Days().empty(); ++day) ASSERT_TRUE(game.Play_Day());
    ASSERT_FALSE(KT_Fixtures().Get_Days().empty());
    EveryScreen([](const Screen& s, int32_t country) { return ContextOf(s.given, country); }, true);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The texts of a sheet's column, its rows top first.
std::vector<std::string> ColumnTexts(cUIP_SpreadSheet& sheet, int32_t column) {
    std::vector<std::string> texts;
    const int32_t count = sheet.GetStore() != nullptr ? sheet.GetStore()->GetCount() : 0;
    for (int32_t row = 0; row < std::min<int32_t>(count, sheet.GetRows()); ++row) {
        auto* cell = dynamic_cast<cUIP_Field_Text*>(sheet.GetCell(column, row));
        texts.emplace_back(cell != nullptr ? cell->GetText() : "(no cell)");
    }
    return texts;
}

// A sheet without rows, its empty-list notice's text shown and drawn instead.
void ExpectEmptySheet(cUI_Scene& scene, cUIP_SpreadSheet& sheet, const char* notice_text, const Picture& picture) {
    SCOPED_TRACE(notice_text);
    EXPECT_EQ(sheet.GetStore()->GetCount(), 0) << "no rows";
    cUI_Base* notice = scene.FindElementByName(notice_text);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsActive());
    EXPECT_GT(picture.Count(Box(notice), IsWhite), 30) << "the empty-list notice's glyphs";
}

// The league's statistics: the tab list shows the chosen tab's sheet alone, the key moving it to the next; before the
// season's first match the scorers' and the form table's sheets show their empty-list notices; once the league has
// played, the scorers' sheet names the core's top scorers and the form table the league's clubs.
TEST_F(GameScreensDisplay, TheStatisticsTabsShowTheChosenSheetAlone) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    const FR_DisplayGamePrimers primers(harness.UI());
    ASSERT_TRUE(primers.ready);
    const cPnP_Competition* league = KT_Game_Core->pnp_comp_sys.Get(UserClub()->competition.GetItemIndex());
    ASSERT_NE(league, nullptr);
    const auto screen = [this, league](bool played) {
        SCOPED_TRACE(played ? "after matches" : "before the first match");
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_Menu* menu = OpenScreen(harness.UI(), flow, 173, Get_User_ID(nullptr));
        ASSERT_NE(menu, nullptr);
        cUI_Scene* scene = menu->GetScene();
        ASSERT_NE(scene, nullptr);
        auto* scorers = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("Scorers"));
        auto* form = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("Form"));
        ASSERT_NE(scorers, nullptr);
        ASSERT_NE(form, nullptr);
        // The form table's "played" header lies where the scorers' sheet has no header text.
        const Rect played_header = SheetCellBox(*form, 2, -1);
        const Picture on_scorers;
        {
            const Picture& picture = on_scorers;
            EXPECT_TRUE(scene->FindElementByName("PageScorers")->IsActive());
            EXPECT_FALSE(scene->FindElementByName("PageForm")->IsActive());
            EXPECT_FALSE(scene->FindElementByName("PageStages")->IsActive());
            if (!played) {
                // Nobody has scored.
                ExpectEmptySheet(*scene, *scorers, "ScorersEmptyText", picture);
            } else {
                cBPC_Filter<cID> top;
                KT_Game_Core->players.List_Top_Scorers(&top, league->id, 100);
                std::vector<std::string> names;
                for (int32_t i = 0; i < std::min<int32_t>(top.GetCount(), scorers->GetRows()); ++i) {
                    char name[256] = {};
                    KT_Game_Core->players.Item_At(top.GetAt(i).GetItemIndex())->Get_Short_Name(name, sizeof name);
                    names.emplace_back(name);
                }
                ASSERT_FALSE(names.empty()) << "the league's scorers";
                EXPECT_EQ(ColumnTexts(*scorers, 0), names);
                if (names.size() > 1) {
                    EXPECT_GT(picture.Count(SheetCellBox(*scorers, 0, 1), IsWhite), 20) << "the second scorer's glyphs";
                }
            }
            if (HasFailure()) SavePicture(std::string("competition_stats_scorers") + (played ? "_played" : ""));
        }
        // The key moves the tab list on to the form table: its sheet alone is shown.
        harness.UI().SetFocusedElement(scene->FindElementByName("StatTabs"));
        harness.UI().ProcessInput(1, UI_INPUT_RIGHT, 1.0f);
        harness.UI().ProcessInput(0, UI_INPUT_RIGHT, 1.0f);
        EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(harness.UI(), flow); }, 40)) << "the tabs settle";
        {
            const Picture picture;
            EXPECT_FALSE(scene->FindElementByName("PageScorers")->IsActive());
            EXPECT_TRUE(scene->FindElementByName("PageForm")->IsActive());
            // One sheet's headers at a time: the scorers' "player" header went, the form table's "played" came.
            EXPECT_GT(picture.Differences(on_scorers, SheetCellBox(*scorers, 0, -1), 10), 5) << "the scorers' header";
            EXPECT_GT(picture.Differences(on_scorers, played_header, 10), 5) << "the form table's header";
            if (!played) {
                // No match, no form: the notice, not rows of nothing.
                ExpectEmptySheet(*scene, *form, "FormEmptyText", picture);
            } else {
                // The league's clubs, numbered down the table.
                std::vector<std::string> clubs = ColumnTexts(*form, 1);
                std::vector<std::string> expected = TableClubs(KT_Game_Core->pnp_comp_sys.Get(UserClub()->competition.GetItemIndex()));
                ASSERT_GT(clubs.size(), 3u) << "the form table's rows";
                const std::vector<std::string> positions = ColumnTexts(*form, 0);
                for (size_t row = 0; row < clubs.size(); ++row) EXPECT_EQ(positions[row], std::to_string(row + 1)) << "row " << row;
                if (clubs.size() == expected.size()) {
                    std::sort(clubs.begin(), clubs.end());
                    std::sort(expected.begin(), expected.end());
                    EXPECT_EQ(clubs, expected) << "the league's clubs";
                }
                EXPECT_GT(picture.Count(SheetCellBox(*form, 1, 1), IsWhite), 20) << "the second club's glyphs";
            }
            if (HasFailure()) SavePicture(std::string("competition_stats_form") + (played ? "_played" : ""));
        }
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
        harness.UI().SetFocusedElement(nullptr);
    };
    screen(false);
    // Days played until the league has its first scorer.
    cBPC_Filter<cID> top;
    for (int32_t day = 0; day < 120 && top.GetCount() == 0; ++day) {
        ASSERT_TRUE(game.Play_Day());
        KT_Game_Core->players.List_Top_Scorers(&top, league->id, 100);
    }
    ASSERT_GT(top.GetCount(), 0) << "a goal in the league";
    screen(true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The user's squad (node 175) opened over a new game with the user at his home club.
class SquadScreenDisplay : public GameScreensDisplay {
protected:
    void SetUp() override {
        GameScreensDisplay::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        primers = std::make_unique<FR_DisplayGamePrimers>(harness.UI());
        ASSERT_TRUE(primers->ready);
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        squad = OpenScreen(harness.UI(), flow, 175, Get_User_ID(nullptr));
        ASSERT_NE(squad, nullptr);
    }
    void TearDown() override {
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
        harness.UI().SetFocusedElement(nullptr);
        primers.reset();
        GameScreensDisplay::TearDown();
    }
    // The player's own screen the flow goes on to, drawn until it is shown; null when it is not.
    cFR_Menu* PlayerScreen() {
        auto* shown = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
        for (int frame = 0; frame < 60 && (shown == nullptr || shown->Get_File_Name() != "player_own"); ++frame) {
            FR_DisplayFrame(harness.UI(), flow);
            shown = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
        }
        return shown != nullptr && shown->Get_File_Name() == "player_own" ? shown : nullptr;
    }

    season_test::Game game;
    std::unique_ptr<FR_DisplayGamePrimers> primers;
    cFR_Flow flow;
    cFR_Menu* squad = nullptr;
};

// The squad: Enter on a row opens that player's own screen (node 113), which shows his name, age, rating and skills
// as the core holds them.
TEST_F(SquadScreenDisplay, EnterOnASquadRowOpensThatPlayer) {
    auto* list = dynamic_cast<cUIP_SpreadSheet*>(squad->GetScene()->FindElementByName("List"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetStore()->GetCount(), 2);
    // The third row, reached by the keys.
    harness.UI().SetFocusedElement(list);
    for (int i = 0; i < 2; ++i) {
        harness.UI().ProcessInput(1, UI_INPUT_DOWN, 1.0f);
        harness.UI().ProcessInput(0, UI_INPUT_DOWN, 1.0f);
        FR_DisplayFrame(harness.UI(), flow);
    }
    ASSERT_EQ(list->GetSelectedRow(), 2) << "the cursor moved down";
    const cID chosen = cID::FromValue(list->GetStore()->GetAt(list->GetSelectedRow()));
    const cKT_Player* player = KT_Game_Core->players.Item_At(chosen.GetItemIndex());
    ASSERT_NE(player, nullptr);
    harness.UI().ProcessInput(1, UI_INPUT_ACCEPT, 1.0f);
    harness.UI().ProcessInput(0, UI_INPUT_ACCEPT, 1.0f);
    cFR_Menu* shown = PlayerScreen();
    ASSERT_NE(shown, nullptr) << "Enter on the row";
    EXPECT_EQ(shown->Get_Context_ID(), chosen) << "the row's player";
    EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(harness.UI(), flow); }, 40));
    cUI_Scene* scene = shown->GetScene();
    ASSERT_NE(scene, nullptr);
    const auto text_of = [&](const std::string& name) {
        auto* t = dynamic_cast<cUI_Text*>(scene->FindElementByName(name.c_str()));
        EXPECT_NE(t, nullptr) << name;
        return t != nullptr ? t->GetText() : std::string();
    };
    char name[256] = {};
    player->Get_Short_Name(name, sizeof name);
    EXPECT_EQ(text_of("Value_name"), name);
    EXPECT_EQ(text_of("Value_age"), std::to_string(player->Get_Age()));
    EXPECT_EQ(text_of("Value_rating"), std::to_string(player->Get_Rating() & 0xFF));
    // His own player's skills are all known: each a number.
    for (int field = 90; field <= 109; ++field) {
        const std::string skill = text_of("Value_skill_" + std::to_string(field));
        EXPECT_FALSE(skill.empty()) << field;
        EXPECT_EQ(skill.find_first_not_of("0123456789"), std::string::npos) << field << ": " << skill;
    }
    if (HasFailure()) SavePicture("player_own_from_squad");
}

// The squad's skills tab: the same players, each skill column (fields 90-109) the skill the core holds for him, drawn
// inside its cell; the keys go from the tab into the shown sheet, and Enter there opens the row's player.
TEST_F(SquadScreenDisplay, TheSquadsSkillsTabShowsTheSkillsTheCoreHolds) {
    // The player's skill behind each of the fields 90-109, in the fields' order.
    constexpr int32_t kSkillOfField[20] = {19, 18, 20, 22, 21, 13, 12, 14, 6, 8, 4, 9, 10, 17, 3, 16, 11, 7, 5, 15};
    cUI_Scene* scene = squad->GetScene();
    auto* players = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("List"));
    auto* skills = dynamic_cast<cUIP_SpreadSheet*>(scene->FindElementByName("Skills"));
    cUI_Base* tabs = scene->FindElementByName("PageTabs");
    ASSERT_NE(players, nullptr);
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(scene->FindElementByName("PagePlayers")->IsActive());
    EXPECT_FALSE(scene->FindElementByName("PageSkills")->IsActive()) << "one page at a time";
    const auto press = [&](int32_t input) {
        harness.UI().ProcessInput(1, input, 1.0f);
        harness.UI().ProcessInput(0, input, 1.0f);
        FR_DisplayFrame(harness.UI(), flow);
    };
    harness.UI().SetFocusedElement(tabs);
    scene->GetFocusSystem().SetFocus(tabs);
    press(UI_INPUT_RIGHT);
    EXPECT_TRUE(FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrame(harness.UI(), flow); }, 40)) << "the tabs settle";
    ASSERT_TRUE(scene->FindElementByName("PageSkills")->IsActive()) << "the key moved the tabs on";
    EXPECT_FALSE(scene->FindElementByName("PagePlayers")->IsActive());
    const Picture picture;
    const cNDS_Store& rows = *skills->GetStore();
    ASSERT_EQ(rows.GetCount(), players->GetStore()->GetCount()) << "the same players on both tabs";
    const int32_t shown = std::min<int32_t>(skills->GetRows(), rows.GetCount());
    ASSERT_GT(shown, 3);
    std::vector<std::string> names = UserSquadNames(cID(), *skills);
    names.resize(static_cast<size_t>(shown));
    EXPECT_EQ(ColumnTexts(*skills, 0), names) << "named as the core names them";
    for (int32_t row = 0; row < shown; ++row) {
        const cKT_Player* player = KT_Game_Core->players.Item_At(cID::FromValue(rows.GetAt(row)).GetItemIndex());
        ASSERT_NE(player, nullptr) << "row " << row;
        for (int32_t column = 1; column <= 20; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + ", field " + std::to_string(89 + column));
            auto* cell = dynamic_cast<cUIP_Field_Text*>(skills->GetCell(column, row));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetText(), std::to_string(player->Get_Effective_Skill(kSkillOfField[column - 1])));
            // Rows below the cursor's: each number's glyphs in its own cell and nowhere beside it.
            if (row == 0 || row > 3) continue;
            const Rect box = SheetCellBox(*skills, column, row);
            const int inside = picture.Count(box, IsWhite);
            EXPECT_GT(inside, 10) << "the glyphs";
            const Rect around{box.x - 2, box.y, box.w + 4, box.h};
            EXPECT_EQ(picture.Count(around, IsWhite), inside) << "drawn outside its cell";
        }
    }
    // Down leaves the tab for the sheet it shows, not the hidden one; Enter opens the row's player.
    press(UI_INPUT_DOWN);
    ASSERT_EQ(scene->GetFocusSystem().GetCurrent(), skills) << "the keys reach the shown sheet";
    press(UI_INPUT_DOWN);
    const int32_t chosen_row = skills->GetSelectedRow();
    ASSERT_GE(chosen_row, 0);
    const cID chosen = cID::FromValue(rows.GetAt(chosen_row));
    press(UI_INPUT_ACCEPT);
    const cFR_Menu* opened = PlayerScreen();
    ASSERT_NE(opened, nullptr) << "Enter on the skills row";
    EXPECT_EQ(opened->Get_Context_ID(), chosen) << "the row's player";
    if (HasFailure()) SavePicture("squad_skills");
}

// A context of another type (a country for the user's screens, the user for the others), as a save or a bookmark may
// give it: every screen draws its empty answers.
TEST_F(GameScreensDisplay, AContextOfTheWrongTypeDrawsEmptyScreens) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    empty_names = true;
    EveryScreen(
        [](const Screen& s, int32_t) {
            return s.given == Given::USER ? CountryAt(kMainCountries[0]) : Get_User_ID(nullptr);
        },
        false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A new user without a club (between jobs).
void AddUserWithoutAClub(season_test::Game& game) {
    cKT_New_User details;
    std::string("Ada").copy(details.first_name, sizeof details.first_name - 1);
    std::string("Moss").copy(details.surname, sizeof details.surname - 1);
    details.nationality = cID(KTCORE_TYPEID_Country, kMainCountries[0]);
    ASSERT_NE(cKT_UserList::Add_User(game.core->users, details).GetItemIndex(), 0);
    ASSERT_NE(KT_Current_User(), nullptr);
    ASSERT_EQ(UserClub(), nullptr);
}

// A user without a club (between jobs): his screens draw, the club, finance and facility ones empty.
TEST_F(GameScreensDisplay, AUserWithoutAClubSeesHisScreensDrawn) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    ASSERT_NO_FATAL_FAILURE(AddUserWithoutAClub(game));
    without_club = true;
    const cID any_club = KT_Game_Core->clubs.Get(1) != nullptr ? KT_Game_Core->clubs.Get(1)->id : cID();
    EveryScreen(
        [any_club](const Screen& s, int32_t country) {
            if (s.given == Given::COUNTRY) return CountryAt(country);
            return s.given == Given::USER ? Get_User_ID(nullptr) : any_club;
        },
        false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A user between jobs is offered the clubs he noted: the jobs sheet's rows are those clubs, drawn by name.
TEST_F(GameScreensDisplay, AUserBetweenJobsSeesTheClubsHeNotedOffered) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    ASSERT_NO_FATAL_FAILURE(AddUserWithoutAClub(game));
    int32_t noted = 0;
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && noted < 6; ++line)
        if (const cKT_Club* club = KT_Game_Core->clubs.Get(line);
            club != nullptr && KT_Current_User()->Club_List_Add(club->id))
            ++noted;
    ASSERT_EQ(noted, 6);
    const FR_DisplayGamePrimers primers(harness.UI());
    ASSERT_TRUE(primers.ready);
    cFR_Flow flow;
    flow.Install(harness.UI());
    ASSERT_EQ(flow.Load_Project(), 1);
    const cID user = Get_User_ID(nullptr);
    cFR_Menu* menu = OpenScreen(harness.UI(), flow, 1445, user);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetScene(), nullptr);
    const Picture picture;
    CheckSheet(menu->GetScene(), SheetProbe{"manager_jobs", "Jobs", 0, JobClubs}, user, picture);
    if (HasFailure()) SavePicture("manager_jobs_noted");
    flow.Clear();
    harness.UI().SetCurrentScene(nullptr);
    harness.UI().SetFocusedElement(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
