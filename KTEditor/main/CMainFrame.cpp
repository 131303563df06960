/** @file CMainFrame.cpp The editor's main window and its About box. */
#include "CMainFrame.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {
// The labels of one language, as UTF-8 literals that the frame converts with FromUTF8; "&" marks
// the letter used as keyboard shortcut.
struct CMainFrame_MenuWords {
    const char* file;
    const char* exit;
    const char* help;
    const char* about;
};

// Indexed by menu language 1-5.
constexpr CMainFrame_MenuWords CMAINFRAME_WORDS[] = {
    {"&File", "E&xit", "&Help", "&About KTEditor..."},
    {"&File", "E&xit", "&Help", "&About KTEditor..."},
    {"&Fichier", "&Quitter", "&Aide", "\xC3\x80 &propos de KTEditor..."},
    {"&Datei", "&Beenden", "&Hilfe", "&Info \xC3\xBC" "ber KTEditor..."},
    {"&File", "&Esci", "&?", "&Informazioni su KTEditor..."},
    {"&Archivo", "&Salir", "Ay&uda", "&Acerca de KTEditor..."},
};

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
        // The stock ID wxID_OK lets the dialog end its modal loop without a handler here.
        all->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
        SetSizerAndFit(all);
    }
};
}  // namespace

// Draws the icon in code, so no image file has to be found at run time; the frame and the About
// box share it.
wxIcon KTE_ProgramIcon() {
    wxBitmap bitmap(32, 32);
    {
        // The inner block ends the DC's life, which releases the bitmap before the icon is copied
        // from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(20, 90, 40)));
        dc.Clear();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Covers pixels 3 to 28 each way, leaving a margin of 3 on every side of the 32.
        dc.DrawRectangle(3, 3, 26, 26);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText("KT", 7, 8);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

CMainFrame::CMainFrame(int menu_language) : wxFrame(nullptr, wxID_ANY, "KTEditor", wxDefaultPosition, wxSize(1024, 700)) {
    // A language outside 1-5 falls back to 1, English, so the table is never read out of bounds; 3
    // picks the "&Datei" entry.
    const int index = menu_language >= 1 && menu_language <= 5 ? menu_language : 1;
    const CMainFrame_MenuWords& words = CMAINFRAME_WORDS[index];
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, wxString::FromUTF8(words.exit));
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, wxString::FromUTF8(words.about));
    auto* bar = new wxMenuBar;
    bar->Append(file, wxString::FromUTF8(words.file));
    bar->Append(help, wxString::FromUTF8(words.help));
    // The frame takes over the bar, and the bar its menus, so none of them is deleted here.
    SetMenuBar(bar);
    SetIcon(KTE_ProgramIcon());
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, wxID_EXIT);
}

void CMainFrame::RaiseForSecondStart() {
    // A minimised window is restored first, since raising alone would not bring it back.
    if (IsIconized()) Iconize(false);
    Show(true);
    Raise();
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    CAboutDlg about(this);
    about.ShowModal();
}

// True forces the close: a close handler cannot veto it.
void CMainFrame::OnExit(wxCommandEvent&) { Close(true); }
