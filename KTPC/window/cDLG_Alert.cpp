/** @file cDLG_Alert.cpp The alert dialog. */
#include "cDLG_Alert.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cAPP_Dialogs.h"
#include "cBPC_CharMap.h"

// Builds one modal box and refits it for each message. The constructor makes the label and both
// buttons; Ask converts the text and stores it with its form, Prepare fits the controls to them,
// and the modal result becomes the answer. Escape is tied to Cancel, which both forms show.
cDLG_Alert::cDLG_Alert(wxWindow* view_window)
    : wxDialog(view_window, wxID_ANY, wxString::FromUTF8(APP_ALERT_TITLE), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      view(view_window) {
    text_control = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    ok = new wxButton(this, wxID_OK, "OK");
    cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(cancel, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(18);
    column->Add(text_control, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
    column->Add(buttons, 0, wxEXPAND | wxALL, 12);
    SetSizer(column);
    SetClientSize(wxDLG_UNIT(this, wxSize(247, 76)));
    SetEscapeId(wxID_CANCEL);
}

int32_t cDLG_Alert::Ask(const char* given, int32_t question_flag) {
    SetTitle(wxString::FromUTF8(APP_ALERT_TITLE));
    if (given == nullptr || given[0] == '\0') return 0;
    // The game's texts are in the language's code page.
    text = wxString::FromUTF8(cBPC_CharMap::ToUTF8(given).c_str());
    // Prepare reads the form and the text from the fields, so both are set before it runs.
    question = question_flag;
    answer = 1;
    Prepare();
    answer = ShowModal() == wxID_OK ? 1 : 0;
    return answer;
}

void cDLG_Alert::Prepare() {
    ok->Enable(question != 0);
    ok->Show(question != 0);
    // The constructor made OK the default; with OK hidden, Enter has to land on Cancel.
    if (question == 0) cancel->SetDefault();
    text_control->SetLabel(text);
    // Hiding a button changes the row, so the sizers are run again.
    Layout();
    if (view != nullptr) {
        const wxRect area = view->GetScreenRect();
        const wxSize size = GetSize();
        // Screen coordinates: a view at x 100, 1280 wide, puts a dialog 400 wide at 100 + 880 / 2
        // = 540.
        SetPosition(wxPoint(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2));
    } else {
        CentreOnScreen();
    }
}
