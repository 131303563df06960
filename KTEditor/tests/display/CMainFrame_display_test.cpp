/** @file CMainFrame_display_test.cpp The editor's frame on the sample world in a real window: the panes' layout and
 * its restore, the title, a search typed into the search pane, a click on a row, Revert Database answered both ways,
 * a click in the browse tree and names typed into the property grid. */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/manager.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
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
#include "BuiltWorldCopy.h"
#include "CMainFrame.h"
#include "KT_Name_Overlay.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cDBSystem.h"
#include "cFilterWnd.h"
#include "cKTE_Editor.h"
#include "cKTE_Records.h"
#include "cKTE_Search.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Until `condition` holds, the toolkit handling its events between looks; whether it held within `limit`.
bool SettleUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
        if (condition()) return true;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// Paint events the toolkit delivers, to any window: a filter sees every event before its handlers.
class PaintCount : public wxEventFilter {
public:
    PaintCount() { wxEvtHandler::AddFilter(this); }
    ~PaintCount() override { wxEvtHandler::RemoveFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) ++paints;
        return Event_Skip;
    }
    int paints = 0;
};

// Until the toolkit has done everything asked of it and drawn it: each round handles the events and the idle work
// and paints the top window's invalid parts at once (Update); done when no round has painted anything or left
// anything pending for longer than GTK's frame clock waits between frames (~17 ms: a resize is laid out and
// painted on its beat, a theme's transition drawn frame by frame). Then a round trip to the X server (the pointer's
// place), so it has drawn everything sent before a screenshot reads it. Whether it came to rest within the limit.
bool Settle(const PaintCount& count, wxWindow* top) {
    constexpr auto quiet_for = std::chrono::milliseconds(50);
    const wxGUIEventLoop loop;
    auto quiet_since = Clock::now();
    for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
        const int painted = count.paints;
        wxYield();
        bool busy = wxTheApp->ProcessIdle();
        if (top != nullptr) top->Update();
        busy = busy || count.paints != painted || loop.Pending() || wxTheApp->HasPendingEvents();
        if (busy) {
            quiet_since = Clock::now();
        } else if (Clock::now() - quiet_since >= quiet_for) {
            static_cast<void>(wxGetMousePosition());
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Gives the window the keyboard; whether it has it. The simulator's keys go where the X server's focus is: the
// toolkit's focus counts only once its top window is active.
bool Focus(wxWindow* window) {
    window->SetFocus();
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    return SettleUntil([&] { return top != nullptr && top->IsActive() && wxWindow::FindFocus() == window; });
}

// Whether the window (or a child it hands its focus to, as the list does its rows' window) has the keyboard.
bool HasFocus(wxWindow* window) {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr && (focus == window || focus->GetParent() == window);
}

// Moves the pointer and waits until the X server has it there.
bool PointAt(wxUIActionSimulator& input, const wxPoint& point) {
    input.MouseMove(point);
    return SettleUntil([&] { return wxGetMousePosition() == point; });
}

// Whether the rectangle's left edge (the window's own coordinates) comes to lie inside what the window shows, once
// it has scrolled.
bool Shown(wxWindow* window, const std::function<bool(wxRect*)>& place) {
    return SettleUntil([&] {
        wxRect r;
        return place(&r) && window->GetClientRect().Contains(r.GetTopLeft()) &&
               window->GetClientRect().Contains(r.GetBottomLeft());
    });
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
        Copy_Built_World(KT_BUILT_WORLD, world->Path("Data"));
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
        EXPECT_TRUE(SettleUntil([&] { return frame->IsShownOnScreen(); }));
        EXPECT_TRUE(Settled());
        return *frame;
    }
    // Closes the frame and waits until it is gone: its panes are the editor's while it lives.
    void Close() {
        if (frame == nullptr) return;
        wxWindow* closing = frame;
        frame->Close(true);
        frame = nullptr;
        // Only compared, never used: the window is deleted on the toolkit's idle time.
        EXPECT_TRUE(SettleUntil([&] {
            return !wxTheApp->IsScheduledForDestruction(closing) && wxTopLevelWindows.Find(closing) == nullptr;
        }));
    }
    bool Settled() { return Settle(painted, frame); }
    wxRect PaneRect(const char* name) { return frame->GetDockManager().GetPane(name).window->GetScreenRect(); }

    static inline TestFolder* world = nullptr;
    static inline TestFolder* user = nullptr;
    static inline fs::path saved_folder;
    static inline cKTE_Editor* editor = nullptr;
    static inline bool started = false;
    PaintCount painted;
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
    ASSERT_TRUE(Settled());
    Close();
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
    ASSERT_TRUE(Focus(pane->GetEdit()));
    input.Text(letters.c_str());
    SettleUntil([&] { return pane->GetEdit()->GetValue().utf8_string() == letters; });
    EXPECT_EQ(pane->GetEdit()->GetValue().utf8_string(), letters);
    input.Char(WXK_RETURN);
    ASSERT_TRUE(SettleUntil([&] { return list->GetRowCount() > 0; }));
    EXPECT_EQ(list->GetItemCount(), list->GetRowCount());
    EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), "KTCORE_TYPEID_Club") << "clubs come first";
    EXPECT_EQ(list->GetItemText(0, 2).utf8_string(), list->GetRow(0).name);

    // The first row's text is drawn.
    ASSERT_TRUE(Settled());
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
    ASSERT_TRUE(PointAt(input, row.GetPosition() + wxPoint(20, row.height / 2)));
    input.MouseClick();
    ASSERT_TRUE(SettleUntil([&] { return properties->GetShownRecord() == list->GetRow(0).id; }));
    if (list->GetRowCount() > 1) {
        ASSERT_TRUE(SettleUntil([&] { return HasFocus(list); }));
        input.Char(WXK_DOWN);
        EXPECT_TRUE(SettleUntil([&] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == 1; }));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(properties->GetShownRecord(), list->GetRow(0).id);
    }

    // Enter while the list has the focus searches again with the edit box's text.
    pane->GetEdit()->ChangeValue("");
    list->SetFocus();
    ASSERT_TRUE(SettleUntil([&] { return frame->IsActive() && HasFocus(list); }));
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

// The rightmost column of a screen rectangle that differs from its first pixel's colour (its background), -1 if none.
int RightmostInk(const wxImage& screen, const wxRect& area) {
    const wxRect r = area.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
    const auto colour = [&](int x, int y) {
        return (uint32_t(screen.GetRed(x, y)) << 16) | (uint32_t(screen.GetGreen(x, y)) << 8) | screen.GetBlue(x, y);
    };
    int rightmost = -1;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            if (colour(x, y) != colour(r.GetRight() - 1, y)) rightmost = std::max(rightmost, x);
    return rightmost;
}

// A player of a club, listed in the tree.
cID ListedPlayer() {
    for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity(); ++line) {
        const cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
        if (club == nullptr || club->competition.GetItemIndex() == 0) continue;
        for (cID player : club->staff.squad) {
            const cKT_Player* p = KT_Game_Core->players.Item_At(player.GetItemIndex());
            if (p != nullptr && !p->Is_Bot()) return player;
        }
    }
    return cID();
}

TEST_F(EditorFrame, AClickInTheTreeShowsARecordAndTypedNamesGoIntoTheOverlayTheTreeAndItsFile) {
    CMainFrame& f = Open();
    CViewTree* tree = f.GetClassView()->GetTree();
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()).utf8_string(), KTE_CoreText(519));
    EXPECT_TRUE(tree->IsBold(tree->GetRootItem()));
    const cID player = ListedPlayer();
    ASSERT_NE(player.GetItemIndex(), 0);
    const wxTreeItemId item = tree->FindItemByData(player);
    ASSERT_TRUE(item.IsOk());
    tree->EnsureVisible(item);
    ASSERT_TRUE(Shown(tree, [&](wxRect* r) { return tree->GetBoundingRect(item, *r, true); }));
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(item, label, true));
    label.SetPosition(tree->ClientToScreen(label.GetPosition()));
    // The tree's row across what it shows, its scroll bar left out.
    const wxRect row(tree->ClientToScreen(wxPoint(0, 0)).x, label.y, tree->GetClientSize().x, label.height);

    CPropertiesWnd* properties = KTE_PropertiesPane();
    ASSERT_NE(properties, nullptr);
    ASSERT_EQ(properties->GetShownRecord(), cID());
    wxUIActionSimulator input;
    ASSERT_TRUE(PointAt(input, label.GetPosition() + wxPoint(label.width / 2, label.height / 2)));
    input.MouseClick();
    ASSERT_TRUE(SettleUntil([&] { return properties->GetShownRecord() == player; }));
    // Moving by keyboard only selects.
    const wxTreeItemId next = tree->GetNextVisible(item);
    ASSERT_TRUE(next.IsOk());
    ASSERT_TRUE(SettleUntil([&] { return HasFocus(tree) && tree->GetSelection() == item; }));
    input.Char(WXK_DOWN);
    EXPECT_TRUE(SettleUntil([&] { return tree->GetSelection() == next; }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(properties->GetShownRecord(), player);

    // The edit group's caption row is drawn above the read-only group's.
    wxPropertyGrid* grid = properties->GetGrid()->GetGrid();
    wxPGProperty* edit = grid->GetProperty("edit");
    wxPGProperty* stored = grid->GetProperty("stored");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(edit->GetLabel().utf8_string(), KTE_CoreText(538));
    EXPECT_EQ(stored->GetLabel().utf8_string(), KTE_CoreText(537));
    ASSERT_TRUE(Settled());
    const auto screen_rect = [&](wxPGProperty* property) {
        wxRect r = grid->GetPropertyRect(property, property);
        r.SetPosition(grid->ClientToScreen(grid->CalcScrolledPosition(r.GetPosition())));
        return r;
    };
    const wxRect edit_row = screen_rect(edit);
    const wxRect stored_row = screen_rect(stored);
    EXPECT_LT(edit_row.GetBottom(), stored_row.GetTop());
    const wxImage before = Screen(folder.Path("before.png"));
    ASSERT_TRUE(before.IsOk());
    EXPECT_GT(TextPixels(before, edit_row), 20);
    EXPECT_GT(TextPixels(before, stored_row), 20);
    const int ink_before = RightmostInk(before, row);

    // A last name typed into the grid: in the overlay, in the player and in the tree.
    wxPGProperty* last_name = grid->GetProperty("edit1");
    ASSERT_NE(last_name, nullptr);
    // Types the text over the property's value and presses Enter once the box holds it.
    const auto type_into = [&](wxPGProperty* property, const char* text) {
        grid->SelectProperty(property, true);
        wxTextCtrl* box = nullptr;
        SettleUntil([&] { return (box = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl())) != nullptr; });
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Focus(box));
        box->SelectAll();
        input.Text(text);
        ASSERT_TRUE(SettleUntil([&] { return box->GetValue() == text; })) << box->GetValue();
        input.Char(WXK_RETURN);
    };
    type_into(last_name, "zedsonlongername");
    ASSERT_TRUE(SettleUntil([&] { return DB_System().FindOverlayEntry(player, DB_KIND_LAST_NAME) >= 0; }));
    EXPECT_STREQ(DB_System().GetText(DB_System().FindOverlayEntry(player, DB_KIND_LAST_NAME)), "zedsonlongername");
    EXPECT_EQ(tree->GetItemText(item).utf8_string(), KTE_LabelAfterEdit(player, DB_KIND_LAST_NAME));
    EXPECT_NE(tree->GetItemText(item).utf8_string().find("zedsonlongername"), std::string::npos);
    ASSERT_TRUE(Settled());
    const wxImage after = Screen(folder.Path("after.png"));
    ASSERT_TRUE(after.IsOk());
    EXPECT_GT(RightmostInk(after, row), ink_before) << "the relabelled item is drawn wider";

    // A name over the limit is refused with the message and the property shows its first value again.
    const wxString shown_first = grid->GetProperty("edit0")->GetValueAsString();
    {
        Answer answer(wxID_OK);
        type_into(grid->GetProperty("edit0"), "abcdefghijk");
        EXPECT_TRUE(SettleUntil([&] { return answer.asked > 0; }));
        EXPECT_TRUE(Settled());
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.message.utf8_string(), KTE_TooLongMessage(10));
    }
    EXPECT_EQ(grid->GetProperty("edit0")->GetValueAsString(), shown_first);
    EXPECT_EQ(DB_System().FindOverlayEntry(player, DB_KIND_FIRST_NAME), -1);
    EXPECT_EQ(DB_System().GetCount(), 1);

    // The save worker writes the rename into the user's file (an earlier test may have started it already).
    editor->StartSaveWorker(nullptr);
    const std::string overlay = editor->OverlayPath();
    EXPECT_TRUE(SettleUntil([&] {
        return fs::exists(overlay) && TestFolder::Read(overlay).find("zedsonlongername") != std::string::npos;
    }));
}

TEST_F(EditorFrame, AReadOnlyEditorEditsNoName) {
    CMainFrame& f = Open();
    f.SetReadOnly(true);
    CPropertiesWnd* properties = KTE_PropertiesPane();
    properties->ShowRecord(ListedPlayer());
    wxPropertyGrid* grid = properties->GetGrid()->GetGrid();
    for (const char* name : {"edit0", "edit1", "edit2", "stored0"}) {
        ASSERT_NE(grid->GetProperty(name), nullptr) << name;
        EXPECT_TRUE(grid->GetProperty(name)->HasFlag(wxPG_PROP_READONLY)) << name;
    }
    f.SetReadOnly(false);
    EXPECT_FALSE(grid->GetProperty("edit0")->HasFlag(wxPG_PROP_READONLY));
    EXPECT_TRUE(grid->GetProperty("stored0")->HasFlag(wxPG_PROP_READONLY));
}

}  // namespace KT_UNITY_FILE
}  // namespace
