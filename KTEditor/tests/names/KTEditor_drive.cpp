/** @file KTEditor_drive.cpp The name editor's own application, started on a built world under a virtual X server and
 * driven as a user would: a search typed into the search pane, a click on the club's row, its new name typed into
 * the property grid; a click on the player in the browse tree and his new last name typed; then File > Exit, whose
 * last save pass writes the user's overlay.
 *
 * KTEditor_drive --club TEXT|--clear [--last TEXT]
 *   --club TEXT  the club's new name (UTF-8); --clear empties the club's name, which clears its rename
 *   --last TEXT  the new last name of the club's player (UTF-8); without it the player is left alone
 * The working folder is the data folder; XDG_DATA_HOME the user's. Exit status 0 when everything held. */
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/propgrid/manager.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

// The editor's application class is taken as the program builds it; this program supplies its own main.
#undef wxIMPLEMENT_APP
#define wxIMPLEMENT_APP(app) static_assert(true)
#include "CKTEditorApp.cpp"  // NOLINT(bugprone-suspicious-include)

#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "BPC_TypeIDs.h"
#include "KT_Names_Choice.h"
#include "cDBSystem.h"
#include "cFilterWnd.h"
#include "kt_core.h"

namespace {

int g_drive_failures = 0;
std::string g_club_name, g_last_name;
bool g_rename_player = false;

bool DriveCheck(bool holds, const std::string& what) {
    if (!holds) {
        ++g_drive_failures;
        std::fprintf(stderr, "KTEditor_drive: FAILED: %s\n", what.c_str());
    }
    return holds;
}

// Until `condition` holds, the toolkit handling its events between looks; whether it held within `limit`.
bool DriveUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        if (condition()) return true;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// Gives the window the keyboard; whether it has it. The simulator's keys go where the X server's focus is: the
// toolkit's focus counts only once its top window is active.
bool DriveFocus(wxWindow* window) {
    window->SetFocus();
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    return DriveUntil([&] { return top != nullptr && top->IsActive() && wxWindow::FindFocus() == window; });
}

// Types a UTF-8 text into the box, whose text it replaces; whether the box then holds it. ASCII through the
// simulator's keys; the virtual server's keyboard has no key for a letter outside ASCII, so each of those is
// entered by its code, as the toolkit's text boxes take it, once the box holds everything before it.
bool TypeText(wxUIActionSimulator& input, wxTextCtrl* box, const std::string& utf8) {
    std::string ascii;
    wxString typed;
    const auto holds = [&] { return DriveUntil([&] { return box->GetValue() == typed; }, std::chrono::seconds(5)); };
    for (wxUniChar c : wxString::FromUTF8(utf8)) {
        if (c.GetValue() < 0x80) {
            ascii.push_back(static_cast<char>(c.GetValue()));
            typed += c;
            continue;
        }
        if (!ascii.empty()) input.Text(ascii.c_str());
        ascii.clear();
        if (!typed.empty() && !holds()) return false;
        // The toolkit's own entry of a character by its code: Ctrl+Shift+U, the hexadecimal digits, space.
        input.Char('u', wxMOD_CONTROL | wxMOD_SHIFT);
        input.Text(wxString::Format("%x", static_cast<unsigned>(c.GetValue())).utf8_string().c_str());
        input.Char(WXK_SPACE);
        typed += c;
    }
    if (!ascii.empty()) input.Text(ascii.c_str());
    return holds();
}

// The first four ASCII letters in a row of the name, lower-cased: what a user types to find it.
std::string SearchLetters(const std::string& name) {
    for (size_t at = 0; at + 4 <= name.size(); ++at) {
        bool letters = true;
        for (size_t i = at; i < at + 4; ++i) letters = letters && std::isalpha(static_cast<unsigned char>(name[i]));
        if (!letters) continue;
        std::string part = name.substr(at, 4);
        for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return part;
    }
    return name.substr(0, 3);
}

// A click once the X server has the pointer there.
void ClickAt(wxUIActionSimulator& input, const wxPoint& point) {
    input.MouseMove(point);
    DriveUntil([&] { return wxGetMousePosition() == point; }, std::chrono::seconds(5));
    input.MouseClick();
}

// Whether the rectangle (the window's own coordinates) lies inside what the window shows, once it has scrolled.
bool DriveShown(wxWindow* window, const std::function<bool(wxRect*)>& place) {
    return DriveUntil([&] {
        wxRect r;
        return place(&r) && window->GetClientRect().Contains(r.GetTopLeft()) &&
               window->GetClientRect().Contains(r.GetTopLeft() + wxPoint(0, r.height - 1));
    });
}

// Types the text into the grid's row `name` of the shown record and presses Enter; an empty text clears it.
void TypeIntoGrid(wxUIActionSimulator& input, const char* name, const std::string& text) {
    CPropertiesWnd* properties = KTE_PropertiesPane();
    wxPropertyGrid* grid = properties->GetGrid()->GetGrid();
    wxPGProperty* property = grid->GetProperty(name);
    if (!DriveCheck(property != nullptr, std::string("the grid's row ") + name)) return;
    grid->SelectProperty(property, true);
    wxTextCtrl* box = nullptr;
    DriveUntil([&] { return (box = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl())) != nullptr; });
    if (!DriveCheck(box != nullptr, "the grid's text box")) return;
    if (!DriveCheck(DriveFocus(box), "the grid's text box has the keyboard")) return;
    box->SelectAll();
    if (text.empty()) {
        input.Char(WXK_DELETE);
        DriveCheck(DriveUntil([&] { return box->IsEmpty(); }), "the grid's text box emptied");
    } else {
        const bool typed = TypeText(input, box, text);
        DriveCheck(typed, "the grid's text box holds \"" + text + "\", not \"" + box->GetValue().utf8_string() + "\"");
    }
    input.Char(WXK_RETURN);
}

void Drive(CMainFrame& frame) {
    wxUIActionSimulator input;
    cKT_Core* core = KT_Game_Core;
    cID club_id, player_id;
    if (!DriveCheck(core != nullptr && KT_Names_Choose(*core, &club_id, &player_id), "a club with a player")) return;
    cKT_Club* club = core->clubs.Item_At(club_id.GetItemIndex());
    frame.Raise();

    // The search pane: part of the name the club shows now, then Enter.
    cFilterWnd* pane = frame.GetFilterWnd();
    cFilterList* list = pane->GetList();
    if (!DriveCheck(DriveFocus(pane->GetEdit()), "the search box has the keyboard")) return;
    input.Text(SearchLetters(club->Get_Short_Name()).c_str());
    input.Char(WXK_RETURN);
    int32_t row = -1;
    DriveUntil([&] {
        for (int32_t i = 0; i < list->GetRowCount() && row < 0; ++i)
            if (list->GetRow(i).id == club_id) row = i;
        return row >= 0;
    });
    if (!DriveCheck(row >= 0, "the club's row after the search for \"" + SearchLetters(club->Get_Short_Name()) + "\""))
        return;
    list->EnsureVisible(row);
    wxRect rect;
    if (!DriveCheck(DriveShown(list, [&](wxRect* r) { return list->GetItemRect(row, *r); }), "the row in view") ||
        !DriveCheck(list->GetItemRect(row, rect), "the row's place"))
        return;
    CPropertiesWnd* properties = KTE_PropertiesPane();
    ClickAt(input, list->ClientToScreen(rect.GetPosition()) + wxPoint(20, rect.height / 2));
    if (!DriveCheck(DriveUntil([&] { return properties->GetShownRecord() == club_id; }), "the club shown after the click"))
        return;
    TypeIntoGrid(input, "edit0", g_club_name);
    std::string expected;
    DriveCheck(KT_Names_ToCodePage(g_club_name, &expected), "the club's name in the code page");
    if (g_club_name.empty()) {
        DriveCheck(DriveUntil([&] { return DB_System().FindOverlayEntry(club_id, DB_KIND_CLUB_NAME) < 0; }),
                   "the club's rename cleared");
    } else {
        DriveCheck(DriveUntil([&] {
                       const int32_t at = DB_System().FindOverlayEntry(club_id, DB_KIND_CLUB_NAME);
                       return at >= 0 && expected == DB_System().GetText(at);
                   }),
                   "the club's new name in the overlay, in code-page bytes");
    }

    if (g_rename_player) {
        CViewTree* tree = frame.GetClassView()->GetTree();
        const wxTreeItemId item = tree->FindItemByData(player_id);
        if (!DriveCheck(item.IsOk(), "the player in the browse tree")) return;
        tree->EnsureVisible(item);
        wxRect label;
        if (!DriveCheck(DriveShown(tree, [&](wxRect* r) { return tree->GetBoundingRect(item, *r, true); }),
                        "the player's label in view") ||
            !DriveCheck(tree->GetBoundingRect(item, label, true), "the player's label"))
            return;
        ClickAt(input, tree->ClientToScreen(label.GetPosition()) + wxPoint(label.width / 2, label.height / 2));
        if (!DriveCheck(DriveUntil([&] { return properties->GetShownRecord() == player_id; }),
                        "the player shown after the click"))
            return;
        TypeIntoGrid(input, "edit1", g_last_name);
        std::string last;
        DriveCheck(KT_Names_ToCodePage(g_last_name, &last), "the last name in the code page");
        DriveCheck(DriveUntil([&] {
                       const int32_t at = DB_System().FindOverlayEntry(player_id, DB_KIND_LAST_NAME);
                       return at >= 0 && last == DB_System().GetText(at);
                   }),
                   "the player's new last name in the overlay");
    }
}

// The editor's application, driven once its window is up; File > Exit when done.
class CKTEditorDriveApp : public CKTEditorApp {
public:
    bool OnInit() override {
        if (!CKTEditorApp::OnInit()) return false;
        CallAfter([this] {
            auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow());
            if (DriveCheck(frame != nullptr, "the editor's window") &&
                DriveCheck(DriveUntil([&] { return frame->IsShownOnScreen(); }), "the editor's window shown")) {
                Drive(*frame);
                wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
                frame->GetEventHandler()->ProcessEvent(exit);
            }
        });
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CKTEditorDriveApp);

int main(int argc, char** argv) {
    bool club_given = false, usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        const std::string word = argv[i];
        if (word == "--clear") {
            g_club_name.clear();
            club_given = true;
        } else if ((word == "--club" || word == "--last") && i + 1 < argc) {
            (word == "--club" ? g_club_name : g_last_name) = argv[++i];
            club_given = club_given || word == "--club";
            g_rename_player = g_rename_player || word == "--last";
        } else {
            usage = true;
        }
    }
    if (!club_given || usage) {
        std::fprintf(stderr, "usage: KTEditor_drive --club TEXT|--clear [--last TEXT]\n");
        return 2;
    }
    static_cast<void>(&wxGetApp);  // the macro's accessor, which nothing here needs
    char* editor_argv[] = {argv[0], nullptr};
    int editor_argc = 1;
    const int status = wxEntry(editor_argc, editor_argv);
    if (status == 0 && g_drive_failures == 0) std::printf("KTEditor_drive: all held\n");
    return g_drive_failures == 0 ? status : 1;
}
