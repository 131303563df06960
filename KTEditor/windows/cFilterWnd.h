/** @file cFilterWnd.h The search pane: an edit box for a piece of a name and the list of records found. */
#pragma once

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cKTE_Search.h"

class cFilterWnd;

// The search text.
class CFilterEdit : public wxTextCtrl {
public:
    explicit CFilterEdit(wxWindow* parent);
};

// The records found, one row each: a virtual list, so tens of thousands of rows cost only the visible ones.
class cFilterList : public wxListCtrl {
public:
    explicit cFilterList(wxWindow* parent);

    void DeleteAllRows();
    // Adds a record's row at the top; nothing unless the ID has both halves.
    void AddRecordRow(cID id);
    // Done after a batch of AddRecordRow.
    void RefreshRows();
    int32_t GetRowCount() const { return static_cast<int32_t>(rows.size()); }
    const cKTE_RecordRow& GetRow(int32_t row) const { return rows[static_cast<size_t>(rows.size()) - 1 - static_cast<size_t>(row)]; }

private:
    wxString OnGetItemText(long item, long column) const override;
    // A left click on a row shows its record; keyboard moves only select.
    void OnClick(wxMouseEvent& event);

    // Kept last row first, so a row "inserted at the top" is a push at the back.
    std::vector<cKTE_RecordRow> rows;
};

class cFilterWnd : public wxPanel {
public:
    explicit cFilterWnd(wxWindow* parent);

    CFilterEdit* GetEdit() { return edit; }
    cFilterList* GetList() { return list; }
    void AdjustLayout();

private:
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnFocus(wxFocusEvent& event);

    CFilterEdit* edit = nullptr;
    cFilterList* list = nullptr;
};

// Refills the pane's list with every club, manager and player whose name holds `text`; the number of players found.
int32_t RunNameSearch(const wxString& text, cFilterWnd* pane);
