/** @file cFilterWnd.cpp The search pane: Enter searches, a click on a row shows its record. */
#include "cFilterWnd.h"

#include <algorithm>

#include "CKTE_Panes.h"

namespace {
// Turns a piece of a name into a clickable list of records. Enter in the pane passes the edit
// box's text to RunNameSearch, which empties the list, adds rows for the IDs found and tells the
// control the new count; a click on a row then passes that row's ID to the properties pane. The
// control holds no cell text of its own but asks OnGetItemText for it, so `rows` and the item
// count must be kept in step.
constexpr int FILTERWND_EDIT_ID = 1;
constexpr int FILTERWND_LIST_ID = 2;
constexpr int FILTERWND_EDIT_HEIGHT = 20;
}  // namespace

CFilterEdit::CFilterEdit(wxWindow* parent)
    : wxTextCtrl(parent, FILTERWND_EDIT_ID, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER) {}

cFilterList::cFilterList(wxWindow* parent)
    : wxListCtrl(parent, FILTERWND_LIST_ID, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES) {
    AppendColumn("ID", wxLIST_FORMAT_LEFT, 50);
    AppendColumn(wxString::FromUTF8(KTE_CoreText(525)), wxLIST_FORMAT_LEFT, 100);
    AppendColumn(wxString::FromUTF8(KTE_CoreText(523)), wxLIST_FORMAT_LEFT, 250);
    AppendColumn(wxString::FromUTF8(KTE_CoreText(524)), wxLIST_FORMAT_LEFT, 250);
    // The rows' own window gets the mouse (the header's clicks are not row clicks); its class is private to the
    // toolkit, so it is found among the children by its address.
    for (wxWindow* child : GetChildren()) {
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin))
            child->Bind(wxEVT_LEFT_UP, &cFilterList::OnClick, this);
    }
}

void cFilterList::DeleteAllRows() {
    rows.clear();
    SetItemCount(0);
    Refresh();
}

// Leaves the control's item count alone, so the row shows only after RefreshRows. An ID that
// KTE_MakeRecordRow turns down is dropped without notice.
void cFilterList::AddRecordRow(cID id) {
    cKTE_RecordRow row;
    if (KTE_MakeRecordRow(id, &row)) rows.push_back(std::move(row));
}

void cFilterList::RefreshRows() {
    SetItemCount(static_cast<long>(rows.size()));
    Refresh();
}

wxString cFilterList::OnGetItemText(long item, long column) const {
    // GetRow counts back from the end and checks nothing, so an item outside the rows must stop
    // here: of three rows, item 0 is rows[2], and item 3 would wrap below zero.
    if (item < 0 || item >= static_cast<long>(rows.size())) return "";
    const cKTE_RecordRow& row = GetRow(static_cast<int32_t>(item));
    switch (column) {
        case 0: return wxString::FromUTF8(row.index);
        case 1: return wxString::FromUTF8(row.type);
        case 2: return wxString::FromUTF8(row.name);
        case 3: return wxString::FromUTF8(row.club);
        default: return "";
    }
}

void cFilterList::OnClick(wxMouseEvent& event) {
    // Skipped first, so the control still handles the click itself whichever way this returns.
    event.Skip();
    int flags = 0;
    const long item = HitTest(event.GetPosition(), flags);
    if (item < 0 || item >= static_cast<long>(rows.size()) || (flags & wxLIST_HITTEST_ONITEM) == 0) return;
    if (CPropertiesWnd* properties = KTE_PropertiesPane()) properties->ShowRecord(GetRow(static_cast<int32_t>(item)).id);
}

cFilterWnd::cFilterWnd(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    edit = new CFilterEdit(this);
    list = new cFilterList(this);
    list->DeleteAllRows();
    Bind(wxEVT_CHAR_HOOK, &cFilterWnd::OnCharHook, this);
    Bind(wxEVT_SIZE, &cFilterWnd::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &cFilterWnd::OnFocus, this);
    AdjustLayout();
}

void cFilterWnd::AdjustLayout() {
    const wxSize size = GetClientSize();
    edit->SetSize(0, 0, size.x, FILTERWND_EDIT_HEIGHT);
    // A pane lower than the edit box would give a negative height: 15 - 20 is -5, held at 0.
    list->SetSize(0, FILTERWND_EDIT_HEIGHT, size.x, std::max(0, size.y - FILTERWND_EDIT_HEIGHT));
}

// Enter anywhere in the pane, the list included, searches for the edit box's text.
void cFilterWnd::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        RunNameSearch(edit->GetValue(), this);
        return;
    }
    event.Skip();
}

void cFilterWnd::OnSize(wxSizeEvent& event) {
    AdjustLayout();
    event.Skip();
}

void cFilterWnd::OnFocus(wxFocusEvent&) { list->SetFocus(); }

int32_t RunNameSearch(const wxString& text, cFilterWnd* pane) {
    std::vector<cID> found;
    const int32_t count = KTE_SearchNames(text.utf8_string(), &found);
    cFilterList* list = pane->GetList();
    list->DeleteAllRows();
    // Walked backwards because GetRow reverses the order again: A, B, C found are pushed as C, B,
    // A, and row 0 is the last one pushed, A.
    for (auto id = found.rbegin(); id != found.rend(); ++id) list->AddRecordRow(*id);
    list->RefreshRows();
    return count;
}
