/** @file CMainFrame.cpp The editor's main window, its panes, menus and status bar, and its About box. */
#include "CMainFrame.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <iterator>
#include <set>

#include "CKTE_Panes.h"
#include "cFilterWnd.h"
#include "cID.h"
#include "cKTE_Editor.h"
#include "cKTE_Search.h"

namespace {
// Builds the main window: menus in one of five languages, a status bar with lock-key indicators,
// and three dockable panes around an empty centre. The constructor creates the panes and records
// their default layout, then loads the saved layout if it passes the checks, and binds the events
// last. The dock manager holds each pane's visibility, which the View menu reads and changes.
// Closing the window stores the layout for the next start, and reverting the database refills the
// tree and empties the property grid.
struct CMainFrame_MenuWords {
    const char* file;
    const char* revert;
    const char* exit;
    const char* view;
    const char* status_bar;
    const char* help;
    const char* about;
};

// Indexed by menu language 1-5.
constexpr CMainFrame_MenuWords CMAINFRAME_WORDS[] = {
    {"&File", "Revert Database", "E&xit", "&View", "&Status Bar", "&Help", "&About KTEditor..."},
    {"&File", "Revert Database", "E&xit", "&View", "&Status Bar", "&Help", "&About KTEditor..."},
    {"&Fichier", "&Restaurer la base de donn\xC3\xA9" "es", "&Quitter", "&Affichage", "&Barre d'\xC3\xA9tat", "&Aide",
     "\xC3\x80 &propos de KTEditor..."},
    {"&Datei", "Datenbank zur\xC3\xBC" "cksetzen", "&Beenden", "&Ansicht", "&Statusleiste", "&Hilfe",
     "&Info \xC3\xBC" "ber KTEditor..."},
    {"&File", "&Ripristina database", "&Esci", "&Visualizza", "Barra di &stato", "&?", "&Informazioni su KTEditor..."},
    {"&Archivo", "&Revertir base de datos", "&Salir", "&Ver", "Barra de &estado", "Ay&uda", "&Acerca de KTEditor..."},
};

// Core strings of the panes' titles.
constexpr int32_t CMAINFRAME_TREE_TITLE = 447;
constexpr int32_t CMAINFRAME_PROPERTIES_TITLE = 550;
constexpr int32_t CMAINFRAME_SEARCH_TITLE = 330;
constexpr int32_t CMAINFRAME_TITLE = 549;
constexpr int32_t CMAINFRAME_REVERT_TEXT = 527;
constexpr int32_t CMAINFRAME_REVERT_CAPTION = 528;

wxString CMainFrame_Text(int32_t core_string) { return wxString::FromUTF8(KTE_CoreText(core_string)); }

// The button needs no handler, since wxID_OK ends a modal dialog by itself.
class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About KTEditor") {
        auto* text = new wxBoxSizer(wxVERTICAL);
        text->Add(new wxStaticText(this, wxID_ANY, "KTEditor"), 0, wxBOTTOM, 4);
        text->Add(new wxStaticText(this, wxID_ANY, "Version 1.0"), 0);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(KTE_ProgramIcon())), 0, wxALL, 10);
        row->Add(text, 1, wxALL, 10);
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(row, 1, wxEXPAND);
        all->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
        // Hands the sizer tree to the dialog and sizes the window around its contents.
        SetSizerAndFit(all);
    }
};

// The pane names of a saved layout ("layout2|name=...;caption=...|...|dock_size(...)=...|").
std::set<wxString> CMainFrame_LayoutPanes(const wxString& perspective) {
    std::set<wxString> names;
    wxString input = perspective;
    // Escaped separators are swapped for control characters first, so that a caption cannot be
    // split. In "layout2|name=View;caption=A\|B|dock_size(5,0,0)=200|" the caption stays one pair,
    // and the result holds just "View".
    input.Replace("\\|", "\a");
    input.Replace("\\;", "\b");
    // Another header gives an empty set, which LayoutIsWhole then rejects.
    if (input.BeforeFirst('|').Trim(true).Trim(false) != "layout2") return names;
    input = input.AfterFirst('|');
    while (!input.empty()) {
        // Without a separator BeforeFirst returns the whole text and AfterFirst an empty one, so
        // the loop ends even if the closing bar is missing.
        const wxString part = input.BeforeFirst('|');
        input = input.AfterFirst('|');
        wxString rest = part;
        while (!rest.empty()) {
            const wxString pair = rest.BeforeFirst(';');
            rest = rest.AfterFirst(';');
            if (pair.BeforeFirst('=').Trim(true).Trim(false) == "name") names.insert(pair.AfterFirst('=').Trim(true).Trim(false));
        }
    }
    return names;
}
}  // namespace

wxIcon KTE_ProgramIcon() {
    wxBitmap bitmap(32, 32);
    {
        // The inner block destroys the DC, which releases the bitmap before the icon copies it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(20, 90, 40)));
        dc.Clear();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(3, 3, 26, 26);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText("KT", 7, 8);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

CMainFrame::CMainFrame(int menu_language, wxConfigBase* given_config)
    : wxFrame(nullptr, wxID_ANY, "KTEditor", wxDefaultPosition, wxSize(1024, 700)),
      config(given_config != nullptr ? given_config : wxConfigBase::Get()) {
    // A language outside 1-5 falls back to 1, so 0 and 6 both read row 1 of the table.
    const int index = menu_language >= 1 && menu_language <= 5 ? menu_language : 1;
    const CMainFrame_MenuWords& words = CMAINFRAME_WORDS[index];
    auto* file = new wxMenu;
    file->Append(ID_REVERT_DATABASE, wxString::FromUTF8(words.revert));
    file->AppendSeparator();
    file->Append(wxID_EXIT, wxString::FromUTF8(words.exit));
    auto* view = new wxMenu;
    view->AppendCheckItem(ID_VIEW_TREE, CMainFrame_Text(CMAINFRAME_TREE_TITLE));
    view->AppendCheckItem(ID_VIEW_PROPERTIES, CMainFrame_Text(CMAINFRAME_PROPERTIES_TITLE));
    view->AppendCheckItem(ID_VIEW_SEARCH, CMainFrame_Text(CMAINFRAME_SEARCH_TITLE));
    view->AppendCheckItem(ID_VIEW_STATUS_BAR, wxString::FromUTF8(words.status_bar));
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, wxString::FromUTF8(words.about));
    auto* bar = new wxMenuBar;
    bar->Append(file, wxString::FromUTF8(words.file));
    bar->Append(view, wxString::FromUTF8(words.view));
    bar->Append(help, wxString::FromUTF8(words.help));
    SetMenuBar(bar);
    SetIcon(KTE_ProgramIcon());

    // The message field and the Caps, Num and Scroll Lock indicators.
    CreateStatusBar(4);
    // The -1 gives the message field all the width the three 50-pixel indicators leave.
    const int widths[] = {-1, 50, 50, 50};
    GetStatusBar()->SetStatusWidths(static_cast<int>(std::size(widths)), widths);
    // Needs the status bar and its four fields, so it follows their creation.
    UpdateIndicators();

    CreateDockingWindows();
    // Relies on the panes and on default_layout from the call before, which is its fallback.
    RestoreLayout();
    OnUpdateFrameTitle();

    Bind(wxEVT_MENU, &CMainFrame::OnRevertDatabase, this, ID_REVERT_DATABASE);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, wxID_EXIT);
    // Bound to a range of IDs, so the three pane commands must be numbered together. PaneOf takes
    // anything it does not recognise for the search pane.
    Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, ID_VIEW_TREE, ID_VIEW_SEARCH);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdatePane, this, ID_VIEW_TREE, ID_VIEW_SEARCH);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleStatusBar, this, ID_VIEW_STATUS_BAR);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateStatusBar, this, ID_VIEW_STATUS_BAR);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // The lock keys are polled when idle, so a key pressed while another program had the focus is
    // noticed too. Skip lets other idle work go on.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        UpdateIndicators();
        event.Skip();
    });
}

// The manager has to let go of the frame before the frame is destroyed.
CMainFrame::~CMainFrame() { dock.UnInit(); }

void CMainFrame::SetReadOnly(bool on) {
    read_only = on;
    // The property pane must exist by now, so this can be called only after CreateDockingWindows.
    properties->SetReadOnly(on);
}

void CMainFrame::CreateDockingWindows() {
    // The manager must know its frame before panes are added to it.
    dock.SetManagedWindow(this);
    tree = new CClassView(this);
    properties = new CPropertiesWnd(this);
    search = new cFilterWnd(this);
    // The document's view carries nothing: the panes do all the work around it.
    dock.AddPane(new wxPanel(this), wxAuiPaneInfo().Name("View").CenterPane());
    // Settings shared by the three tool panes. A later BestSize in the chain replaces the 200 by
    // 200 given here.
    const auto pane = [](const char* name, int32_t title) {
        return wxAuiPaneInfo().Name(name).Caption(CMainFrame_Text(title)).BestSize(200, 200).MinSize(100, 100)
            .FloatingSize(250, 300).CloseButton(true).Floatable(true).Dockable(true).Movable(true).Resizable(true);
    };
    dock.AddPane(tree, pane(TREE_PANE, CMAINFRAME_TREE_TITLE).Left().Layer(0).Row(0).Position(0).BestSize(250, 200));
    dock.AddPane(properties, pane(PROPERTIES_PANE, CMAINFRAME_PROPERTIES_TITLE).Right().Layer(0).Row(0).Position(0)
                                 .BestSize(350, 300));
    // Same side, layer and row as the properties but position 1, so both share one column with the
    // search below.
    dock.AddPane(search, pane(SEARCH_PANE, CMAINFRAME_SEARCH_TITLE).Right().Layer(0).Row(0).Position(1)
                             .BestSize(350, 300));
    // Taken before a saved layout is loaded, so it describes the built-in arrangement. Nothing is
    // applied to the screen until RestoreLayout calls Update.
    default_layout = dock.SavePerspective();
}

bool CMainFrame::LayoutIsWhole(const wxString& perspective) const {
    // LoadPerspective hides panes that the text does not name, so a layout lacking one of the
    // three is refused as a whole. The centre pane is not checked.
    const std::set<wxString> names = CMainFrame_LayoutPanes(perspective);
    for (const char* name : {TREE_PANE, PROPERTIES_PANE, SEARCH_PANE}) {
        if (names.count(name) == 0) return false;
    }
    return true;
}

void CMainFrame::RestoreLayout() {
    wxString saved;
    // Each test runs only if the one before held, so a text with missing panes is not loaded.
    // Passing false puts off the redraw until the final Update.
    bool whole = config != nullptr && config->Read(LAYOUT_KEY, &saved) && LayoutIsWhole(saved) &&
                 dock.LoadPerspective(saved, false);
    // A pane docked nowhere, or floating off every screen, could not be found again.
    for (const char* name : {TREE_PANE, PROPERTIES_PANE, SEARCH_PANE}) {
        // Stops at the first bad pane, so that a good one after it cannot turn the result back to
        // true.
        if (!whole) break;
        const wxAuiPaneInfo& info = dock.GetPane(name);
        // A floating pane is probed 10 pixels inside its corner: at (-5, -5) the point is (5, 5),
        // still on a screen that starts at (0, 0). A docked pane needs a direction from top to
        // centre, which rules out the value for none.
        if (info.IsFloating())
            whole = wxDisplay::GetFromPoint(info.floating_pos + wxPoint(10, 10)) != wxNOT_FOUND;
        else
            whole = info.dock_direction >= wxAUI_DOCK_TOP && info.dock_direction <= wxAUI_DOCK_CENTER;
    }
    // A layout refused by the loop is already loaded, so the default has to overwrite it.
    if (!whole) dock.LoadPerspective(default_layout, false);
    // The captions are this run's language, whatever the saved layout held.
    dock.GetPane(TREE_PANE).Caption(CMainFrame_Text(CMAINFRAME_TREE_TITLE));
    dock.GetPane(PROPERTIES_PANE).Caption(CMainFrame_Text(CMAINFRAME_PROPERTIES_TITLE));
    dock.GetPane(SEARCH_PANE).Caption(CMainFrame_Text(CMAINFRAME_SEARCH_TITLE));
    // One update applies the layout and the captions together.
    dock.Update();
}

void CMainFrame::SaveLayout() {
    // Without a configuration the layout is not kept, and RestoreLayout then uses the default.
    if (config == nullptr) return;
    config->Write(LAYOUT_KEY, dock.SavePerspective());
    // Writes the entry out at once instead of waiting for the configuration object to be
    // destroyed.
    config->Flush();
}

void CMainFrame::OnUpdateFrameTitle() { SetTitle(CMainFrame_Text(CMAINFRAME_TITLE)); }

void CMainFrame::OnAreYouMe() {
    // Restored first, because raising a minimised window would not bring it back on screen.
    if (IsIconized()) Iconize(false);
    Show(true);
    Raise();
}

void CMainFrame::OnRevertDatabase(wxCommandEvent&) {
    wxMessageDialog question(this, CMainFrame_Text(CMAINFRAME_REVERT_TEXT), CMainFrame_Text(CMAINFRAME_REVERT_CAPTION),
                             wxOK | wxCANCEL | wxICON_QUESTION);
    // Anything but OK, closing the box included, leaves the database as it is.
    if (question.ShowModal() != wxID_OK) return;
    KTE_RevertDatabase();
    // Comes after the revert, because the tree takes its labels from the core as it builds.
    tree->FillTree();
    // The null ID also makes the pane forget its record. Otherwise a click on the same record
    // would count as already shown and keep the old names.
    properties->ShowRecord(cID());
}

void CMainFrame::UpdateIndicators() {
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr) return;
    const bool caps = wxGetKeyState(WXK_CAPITAL);
    const bool num = wxGetKeyState(WXK_NUMLOCK);
    const bool scroll = wxGetKeyState(WXK_SCROLL);
    // Packs the three states into one text to compare, for example "CN-" for Caps and Num on with
    // Scroll off. Idle events come often, so the fields are set only when it differs.
    const std::string now{caps ? 'C' : '-', num ? 'N' : '-', scroll ? 'S' : '-'};
    if (now == indicators) return;
    indicators = now;
    status->SetStatusText(caps ? "CAP" : "", 1);
    status->SetStatusText(num ? "NUM" : "", 2);
    status->SetStatusText(scroll ? "SCRL" : "", 3);
}

const char* CMainFrame::PaneOf(int command) const {
    if (command == ID_VIEW_TREE) return TREE_PANE;
    if (command == ID_VIEW_PROPERTIES) return PROPERTIES_PANE;
    return SEARCH_PANE;
}

void CMainFrame::OnTogglePane(wxCommandEvent& event) {
    wxAuiPaneInfo& info = dock.GetPane(PaneOf(event.GetId()));
    // Changes only the manager's record of the pane. The window follows at Update.
    info.Show(!info.IsShown());
    dock.Update();
}

// Reads the state from the manager, so the tick is right also after a pane was closed by its own
// button.
void CMainFrame::OnUpdatePane(wxUpdateUIEvent& event) { event.Check(dock.GetPane(PaneOf(event.GetId())).IsShown()); }

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
    GetStatusBar()->Show(!GetStatusBar()->IsShown());
    // Makes the frame lay itself out again, so the panes take or give up the space of the status
    // bar.
    SendSizeEvent();
}

void CMainFrame::OnUpdateStatusBar(wxUpdateUIEvent& event) { event.Check(GetStatusBar()->IsShown()); }

void CMainFrame::OnAbout(wxCommandEvent&) {
    CAboutDlg about(this);
    about.ShowModal();
}

// A forced close still sends the close event, so OnClose stores the layout on this path too.
void CMainFrame::OnExit(wxCommandEvent&) { Close(true); }

void CMainFrame::OnClose(wxCloseEvent& event) {
    // The flag limits saving to the first close event. The panes are still managed at this point,
    // which SavePerspective needs.
    if (!layout_saved) SaveLayout();
    layout_saved = true;
    // Passes the event on to the default handler, which destroys the window.
    event.Skip();
}
