/** @file cDLG_Alert.h The game's own message box: one centred line under the game's name, OK and Cancel. */
#pragma once

#include <wx/dialog.h>

#include <cstdint>

class wxButton;
class wxStaticText;

class cDLG_Alert : public wxDialog {
public:
    // `view`: the window the dialog is centred on (and owned by); may be null.
    explicit cDLG_Alert(wxWindow* view);

    // A missing or empty text answers 0 and shows nothing; else the dialog runs modally: 1 for OK, 0 for Cancel,
    // Esc or the close box. Without `question` the OK button is hidden (the information form).
    int32_t Ask(const char* text, int32_t question);
    int32_t GetAnswer() const { return answer; }
    wxButton* GetOK() const { return ok; }
    wxStaticText* GetTextControl() const { return text_control; }

private:
    void Prepare();

    wxWindow* view;
    wxString text;
    int32_t answer = 1;
    int32_t question = 1;
    wxStaticText* text_control = nullptr;
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
};
