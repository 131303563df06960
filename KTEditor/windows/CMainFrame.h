/** @file CMainFrame.h The editor's main window: menus, status bar, the three docking panes and their layout, Revert
 * Database, and the answer to a second start. */
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/icon.h>

#include <string>

class wxConfigBase;
class CClassView;
class CPropertiesWnd;
class cFilterWnd;

class CMainFrame : public wxFrame {
public:
    // Command numbers fit in 16 signed bits, as the toolkit requires.
    static constexpr int ID_REVERT_DATABASE = 10771;
    static constexpr int ID_VIEW_TREE = 10800;
    static constexpr int ID_VIEW_PROPERTIES = 10801;
    static constexpr int ID_VIEW_SEARCH = 10802;
    static constexpr int ID_VIEW_STATUS_BAR = 10803;
    // The panes' names in the saved layout.
    static constexpr const char* TREE_PANE = "BrowseTree";
    static constexpr const char* PROPERTIES_PANE = "Properties";
    static constexpr const char* SEARCH_PANE = "Search";
    // The layout's entry in the configuration.
    static constexpr const char* LAYOUT_KEY = "/MainFrame/Perspective";

    // `menu_language` 1-5 chooses the menus' words; the layout is read from and written to `config` (the
    // application's configuration when null).
    explicit CMainFrame(int menu_language, wxConfigBase* config = nullptr);
    ~CMainFrame() override;

    // After a fatal start-up error no rename is accepted, so none is typed that would be lost.
    void SetReadOnly(bool on);
    bool IsReadOnly() const { return read_only; }
    // A second start asked for this window: brought to the front, restored when minimised.
    void OnAreYouMe();
    // The window title: core string 549.
    void OnUpdateFrameTitle();
    // The question, then every rename thrown away.
    void OnRevertDatabase(wxCommandEvent& event);
    // Writes the pane layout to the configuration (done when the window closes).
    void SaveLayout();

    wxAuiManager& GetDockManager() { return dock; }
    CClassView* GetClassView() { return tree; }
    CPropertiesWnd* GetPropertiesWnd() { return properties; }
    cFilterWnd* GetFilterWnd() { return search; }

private:
    void CreateDockingWindows();
    // The saved layout when it is whole, else the default one.
    void RestoreLayout();
    bool LayoutIsWhole(const wxString& perspective) const;
    void UpdateIndicators();
    void OnAbout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTogglePane(wxCommandEvent& event);
    void OnUpdatePane(wxUpdateUIEvent& event);
    void OnToggleStatusBar(wxCommandEvent& event);
    void OnUpdateStatusBar(wxUpdateUIEvent& event);
    const char* PaneOf(int command) const;

    wxAuiManager dock;
    wxConfigBase* config = nullptr;
    CClassView* tree = nullptr;
    CPropertiesWnd* properties = nullptr;
    cFilterWnd* search = nullptr;
    wxString default_layout;
    bool read_only = false;
    bool layout_saved = false;
    std::string indicators;
};

// The program's icon, drawn rather than read from a file.
wxIcon KTE_ProgramIcon();
