/** @file CMainFrame_display_test.cpp The editor's frame on the sample world in a real window: the panes' layout and
 * its restore, the title, a search typed into the search pane, a click on a row, Revert Database answered both ways. */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "CKTE_Panes.h"
#include "BPC_TypeIDs.h"
#include "CMainFrame.h"
#include "KT_Name_Overlay.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cDBSystem.h"
#include "cFilterWnd.h"
#include "cKTE_Editor.h"
#include "cKTE_Search.h"
#include "cSS_System.h"
#include "cWB_Builder.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Lets the toolkit and the X server catch up with what was done.
void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool SettleUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
        if (condition()) return true;
        Settle(1);
    }
    return condition();
}

// Answers every modal dialog with `reply`, keeping the message it asked.
class Answer : public wxModalDialogHook {
public:
    explicit Answer(int with) : reply(with) { Register(); }
    ~Answer() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        ++asked;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) message = box->GetMessage();
        return reply;
    }
    void Exit(wxDialog*) override {}

    int reply;
    int asked = 0;
    wxString message;
};

// The virtual screen as an image (ImageMagick's import reads the X server's root window).
wxImage Screen(const std::string& file) {
    const std::string command = "import -window root " + file;
    if (std::system(command.c_str()) != 0) return wxImage();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    return wxImage(file, wxBITMAP_TYPE_PNG);
}

// Pixels of a screen rectangle that differ from its most common colour (the background).
int TextPixels(const wxImage& screen, const wxRect& area) {
    std::map<uint32_t, int> colours;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
            ++colours[(uint32_t(screen.GetRed(x, y)) << 16) | (uint32_t(screen.GetGreen(x, y)) << 8) | screen.GetBlue(x, y)];
    int most = 0;
    int all = 0;
    for (const auto& [colour, count] : colours) {
        most = std::max(most, count);
        all += count;
    }
    return all - most;
}

class EditorFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new TestFolder;
        cWB_Builder::Build(KT_WORLD_FILE, world->Path("Data"));
        user = new TestFolder;  // XDG_DATA_HOME, the user's db folder
        saved_folder = fs::current_path();
        fs::current_path(world->Path("Data"));
        BPC_Error().ResetForTests();
        editor = new cKTE_Editor(std::chrono::milliseconds(20));
        const char* words[] = {"KTEditor"};
        editor->ParseCommandLine(1, words);
        editor->SelectLocale();
        started = editor->StartPlatformAndCore() && !editor->IsReadOnly();
    }
    static void TearDownTestSuite() {
        delete editor;
        editor = nullptr;
        SS_System().Clear_Sections();
        fs::current_path(saved_folder);
        delete user;
        delete world;
        BPC_Error().ResetForTests();
    }
    void SetUp() override {
        ASSERT_TRUE(started) << editor->StartupMessage();
        DB_System().RemoveAll();
        Revert_Name_Links();
    }
    void TearDown() override { Close(); }

    // A frame with its layout in `config`, shown and settled.
    CMainFrame& Open(const std::string& layout = "") {
        Close();
        config = std::make_unique<wxFileConfig>("KTEditor", "", folder.Path("editor.conf"), "", wxCONFIG_USE_LOCAL_FILE);
        if (!layout.empty()) config->Write(CMainFrame::LAYOUT_KEY, wxString::FromUTF8(layout));
        frame = new CMainFrame(1, config.get());
        frame->SetSize(0, 0, 1200, 700);
        frame->Show();
        frame->Raise();
        Settle();
        return *frame;
    }
    void Close() {
        if (frame == nullptr) return;
        frame->Close(true);
        frame = nullptr;
        Settle(5);
    }
    wxRect PaneRect(const char* name) { return frame->GetDockManager().GetPane(name).window->GetScreenRect(); }

    static inline TestFolder* world = nullptr;
    static inline TestFolder* user = nullptr;
    static inline fs::path saved_folder;
    static inline cKTE_Editor* editor = nullptr;
    static inline bool started = false;
    TestFolder folder;
    std::unique_ptr<wxFileConfig> config;
    CMainFrame* frame = nullptr;
};

// The first three letters of the first club's name, lower-cased.
std::string ClubLetters() {
    for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity(); ++line) {
        if (const cKT_Club* club = KT_Game_Core->clubs.Item_At(line)) {
            std::string name = std::string(club->Get_Short_Name()).substr(0, 3);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        }
    }
    return "";
}

TEST_F(EditorFrame, OpensWithTheTreeLeftOfThePropertyAndSearchPanesAndItsTitle) {
    CMainFrame& f = Open();
    EXPECT_EQ(f.GetTitle().utf8_string(), KTE_CoreText(549));
    EXPECT_NE(KTE_CoreText(549), "***NOT LOCALISED***");
    const wxRect tree = PaneRect(CMainFrame::TREE_PANE);
    const wxRect properties = PaneRect(CMainFrame::PROPERTIES_PANE);
    const wxRect search = PaneRect(CMainFrame::SEARCH_PANE);
    for (const wxRect& r : {tree, properties, search}) EXPECT_GT(r.width * r.height, 0);
    EXPECT_LE(tree.GetRight(), properties.GetLeft());
    EXPECT_LE(tree.GetRight(), search.GetLeft());
    EXPECT_LE(properties.GetBottom(), search.GetTop()) << "the property pane above the search pane";
    const wxMenuItem* revert = f.GetMenuBar()->FindItem(CMainFrame::ID_REVERT_DATABASE);
    ASSERT_NE(revert, nullptr);
    EXPECT_EQ(revert->GetItemLabelText(), "Revert Database");
}

// A layout the user left is restored; a damaged one, or one without a pane, gives the default layout with every
// pane shown.
TEST_F(EditorFrame, TheSavedLayoutIsRestoredUnlessItIsDamaged) {
    CMainFrame& first = Open();
    wxAuiPaneInfo& moved = first.GetDockManager().GetPane(CMainFrame::SEARCH_PANE);
    moved.Bottom();
    first.GetDockManager().Update();
    Settle();
    first.Close(true);
    frame = nullptr;
    Settle(5);
    wxString saved;
    ASSERT_TRUE(config->Read(CMainFrame::LAYOUT_KEY, &saved));
    const std::string kept = saved.utf8_string();

    CMainFrame& again = Open(kept);
    EXPECT_EQ(again.GetDockManager().GetPane(CMainFrame::SEARCH_PANE).dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_GE(PaneRect(CMainFrame::SEARCH_PANE).GetTop(), PaneRect(CMainFrame::TREE_PANE).GetBottom());

    std::string without_search = kept;
    const size_t at = without_search.find("name=Search;");
    ASSERT_NE(at, std::string::npos);
    without_search.replace(at, 12, "name=Gone;");
    const std::string cases[] = {
        "garbled \x01 layout",
        "layout2|name=BrowseTree;caption=x;state=0;dir=99|",
        without_search,
        "layout2|" + std::string(4000, '|'),
        "layout2|name=BrowseTree;dir=4|name=Properties;dir=2|name=Search;state=1;dir=2;floatx=-90000;floaty=-90000|",
    };
    for (const std::string& layout : cases) {
        CMainFrame& f = Open(layout);
        wxAuiManager& dock = f.GetDockManager();
        for (const char* name : {CMainFrame::TREE_PANE, CMainFrame::PROPERTIES_PANE, CMainFrame::SEARCH_PANE}) {
            EXPECT_TRUE(dock.GetPane(name).IsShown()) << name << " in " << layout.substr(0, 60);
            EXPECT_FALSE(dock.GetPane(name).IsFloating()) << name << " in " << layout.substr(0, 60);
        }
        EXPECT_EQ(dock.GetPane(CMainFrame::TREE_PANE).dock_direction, wxAUI_DOCK_LEFT) << layout.substr(0, 60);
        EXPECT_EQ(dock.GetPane(CMainFrame::SEARCH_PANE).dock_direction, wxAUI_DOCK_RIGHT) << layout.substr(0, 60);
        EXPECT_LE(PaneRect(CMainFrame::TREE_PANE).GetRight(), PaneRect(CMainFrame::SEARCH_PANE).GetLeft());
    }
}

TEST_F(EditorFrame, TypedTextAndEnterSearchAndOnlyAClickShowsARecord) {
    CMainFrame& f = Open();
    cFilterWnd* pane = f.GetFilterWnd();
    cFilterList* list = pane->GetList();
    const std::string letters = ClubLetters();
    ASSERT_EQ(letters.size(), 3u);

    wxUIActionSimulator input;
    pane->GetEdit()->SetFocus();
    Settle();
    input.Text(letters.c_str());
    Settle();
    EXPECT_EQ(pane->GetEdit()->GetValue().utf8_string(), letters);
    input.Char(WXK_RETURN);
    ASSERT_TRUE(SettleUntil([&] { return list->GetRowCount() > 0; }));
    EXPECT_EQ(list->GetItemCount(), list->GetRowCount());
    EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), "KTCORE_TYPEID_Club") << "clubs come first";
    EXPECT_EQ(list->GetItemText(0, 2).utf8_string(), list->GetRow(0).name);

    // The first row's text is drawn.
    Settle();
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    row.SetPosition(list->ClientToScreen(row.GetPosition()));
    const wxImage screen = Screen(folder.Path("screen.png"));
    ASSERT_TRUE(screen.IsOk());
    EXPECT_GT(TextPixels(screen, row.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()))), 20);

    // A click shows the row's record; moving by keyboard does not.
    CPropertiesWnd* properties = KTE_PropertiesPane();
    ASSERT_NE(properties, nullptr);
    properties->ShowRecord(cID());
    input.MouseMove(row.GetPosition() + wxPoint(20, row.height / 2));
    Settle();
    input.MouseClick();
    ASSERT_TRUE(SettleUntil([&] { return properties->GetShownRecord() == list->GetRow(0).id; }));
    if (list->GetRowCount() > 1) {
        input.Char(WXK_DOWN);
        Settle();
        EXPECT_EQ(properties->GetShownRecord(), list->GetRow(0).id);
    }

    // Enter while the list has the focus searches again with the edit box's text.
    pane->GetEdit()->ChangeValue("");
    list->SetFocus();
    Settle();
    input.Char(WXK_RETURN);
    EXPECT_TRUE(SettleUntil([&] { return list->GetRowCount() == 0; }));
}

TEST_F(EditorFrame, RevertDatabaseAsksThenThrowsEveryRenameAway) {
    CMainFrame& f = Open();
    cKT_Player* player = nullptr;
    for (int32_t line = 1; line < KT_Game_Core->players.GetCapacity() && player == nullptr; ++line)
        player = KT_Game_Core->players.Item_At(line);
    ASSERT_NE(player, nullptr);
    cID player_id;
    player->Get_ID(&player_id);
    const std::string table_name = player->Get_Lastname_Text();
    const int32_t index = DB_System().SetOverlayEntry(player_id, DB_KIND_LAST_NAME, "Renamedson");
    player->Get_Lastname_DBString()->SetOverlayIndex(index);
    ASSERT_STREQ(player->Get_Lastname_Text(), "Renamedson");
    cKT_Club* club = KT_Game_Core->clubs.Item_At(1);
    ASSERT_NE(club, nullptr);
    club->Get_DB_Name()->SetOverlayIndex(DB_System().SetOverlayEntry(cID(KTCORE_TYPEID_Club, 1), DB_KIND_CLUB_NAME, "Renamed FC"));
    ASSERT_STREQ(club->Get_Short_Name(), "Renamed FC");
    RunNameSearch("renamedson", f.GetFilterWnd());
    ASSERT_EQ(f.GetFilterWnd()->GetList()->GetRowCount(), 1);
    KTE_PropertiesPane()->ShowRecord(player_id);

    const auto revert = [&](int reply) {
        Answer answer(reply);
        wxCommandEvent command(wxEVT_MENU, CMainFrame::ID_REVERT_DATABASE);
        f.ProcessWindowEvent(command);
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.message.utf8_string(), KTE_CoreText(527));
    };
    revert(wxID_CANCEL);
    EXPECT_STREQ(player->Get_Lastname_Text(), "Renamedson");
    EXPECT_STREQ(club->Get_Short_Name(), "Renamed FC");
    EXPECT_EQ(DB_System().GetCount(), 2);
    EXPECT_EQ(KTE_PropertiesPane()->GetShownRecord(), player_id);

    ASSERT_TRUE(editor->StartSaveWorker(nullptr));
    revert(wxID_OK);
    EXPECT_EQ(player->Get_Lastname_Text(), table_name);
    EXPECT_STREQ(club->Get_Short_Name(), club->Get_Stored_Name());
    EXPECT_EQ(DB_System().GetCount(), 0);
    EXPECT_EQ(KTE_PropertiesPane()->GetShownRecord(), cID());
    EXPECT_EQ(f.GetFilterWnd()->GetList()->GetRowCount(), 1) << "the rows stay until the next search";
    const std::string overlay = editor->OverlayPath();
    EXPECT_TRUE(SettleUntil([&] { return fs::exists(overlay) && fs::file_size(overlay) == cDBSystem::HEADER_SIZE; }));
    EXPECT_EQ(TestFolder::Read(overlay).substr(8, 4), std::string(4, '\0')) << "a count of 0";
}

}  // namespace KT_UNITY_FILE
}  // namespace
