/** @file CKTE_Panes.cpp The browse tree and the property grid over the editor's records and name edits. */
#include "CKTE_Panes.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/settings.h>

#include <algorithm>

#include "cKTE_Records.h"
#include "cKTE_Search.h"
#include "kt_core.h"

namespace {

// Links two views of the editor's records: a browse tree filled from KTE_BuildTree and a property
// grid filled from KTE_MakeLayout. A left click on a tree item sends its record to the grid, and
// an accepted edit in the grid goes back through UpdateTreeLabel to relabel the tree item. The two
// panes reach each other through the pointers below, which the constructors set and the
// destructors clear, so callers have to expect null.
CPropertiesWnd* g_kte_panes_properties = nullptr;
CClassView* g_kte_panes_tree = nullptr;

constexpr int KTE_PANES_TREE_ID = 2;
constexpr int KTE_PANES_GRID_ID = 2;
constexpr int32_t KTE_PANES_CAPTION = 528;

class KTE_PanesItemData : public wxTreeItemData {
public:
    explicit KTE_PanesItemData(cID record) : id(record) {}
    cID id;
};

// Both indexes must be non-zero, so an ID with a type but item index 0 is refused like the null ID
// of a group.
bool KTE_PanesIsRecord(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// "  Ann \n" has its first non-blank at 2 and its last at 4, so 3 characters are kept. Text of
// blanks alone leaves early, because substr would throw on npos.
std::string KTE_PanesTrim(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The one 16-pixel image every item shows: a small green pitch with its halfway line.
wxBitmap KTE_PanesItemImage() {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    // Red is the key colour that the mask below makes transparent, so the picture itself must not
    // use it.
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(wxBrush(wxColour(40, 140, 60)));
    dc.DrawRectangle(1, 3, 14, 10);
    dc.DrawLine(8, 3, 8, 13);
    // The bitmap has to leave the DC before the mask is built from its pixels. The bitmap then
    // owns the mask.
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, *wxRED));
    return bitmap;
}

}  // namespace

// --- The tree control.

CViewTree::CViewTree(wxWindow* parent)
    : wxTreeCtrl(parent, KTE_PANES_TREE_ID, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_NONE) {
    Bind(wxEVT_LEFT_DOWN, &CViewTree::OnLButtonDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CViewTree::OnRightDown, this);
    // The pane shows no menu of its own.
    Bind(wxEVT_TREE_ITEM_MENU, [](wxTreeEvent&) {});
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

wxTreeItemId CViewTree::AppendRecord(const wxTreeItemId& parent, const wxString& label, cID id) {
    // The control owns the item data and deletes it with the item. The two zeros pick the single
    // image for the normal and the selected state.
    return AppendItem(parent, label, 0, 0, new KTE_PanesItemData(id));
}

cID CViewTree::GetItemRecord(const wxTreeItemId& item) const {
    // An invalid item, or one without our data, gives the same null ID as a group, so callers need
    // no separate test.
    const auto* data = item.IsOk() ? dynamic_cast<const KTE_PanesItemData*>(GetItemData(item)) : nullptr;
    return data != nullptr ? data->id : cID();
}

wxTreeItemId CViewTree::FindBelow(const wxTreeItemId& item, cID id) const {
    // The item is tested before its children, which makes the search depth first. A null ID would
    // match the root or a group, so UpdateRecordLabel refuses such IDs before searching.
    if (GetItemRecord(item) == id) return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const wxTreeItemId found = FindBelow(child, id);
        if (found.IsOk()) return found;
    }
    return wxTreeItemId();
}

wxTreeItemId CViewTree::FindItemByData(cID id) const {
    // The control has one top-level item, the root; its siblings would follow it.
    for (wxTreeItemId top = GetRootItem(); top.IsOk(); top = GetNextSibling(top)) {
        const wxTreeItemId found = FindBelow(top, id);
        if (found.IsOk()) return found;
    }
    return wxTreeItemId();
}

void CViewTree::OnLButtonDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // Only the icon or the label counts as a hit, so opening a branch by its button leaves the
    // grid alone. A group's null ID empties the grid.
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEM) != 0) {
        if (CPropertiesWnd* properties = KTE_PropertiesPane()) properties->ShowRecord(GetItemRecord(item));
    }
    // Without Skip the control would not do its own selecting and expanding.
    event.Skip();
}

// The event is not skipped, so selection and focus are set by hand here.
void CViewTree::OnRightDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEM) != 0) SelectItem(item);
    SetFocus();
}

// --- The browse-tree pane.

CClassView::CClassView(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    tree = new CViewTree(this);
    // Needs the tree control, so it comes after its creation.
    OnChangeVisualStyle();
    g_kte_panes_tree = this;
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        AdjustLayout();
        event.Skip();
    });
    Bind(wxEVT_PAINT, &CClassView::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { tree->SetFocus(); });
    FillTree();
}

CClassView::~CClassView() {
    // Clears the pointer only if it is still this pane's, so that a pane created later stays
    // registered.
    if (g_kte_panes_tree == this) g_kte_panes_tree = nullptr;
    // SetImageList leaves ownership with the caller, unlike AssignImageList, so the pane deletes
    // the list.
    delete images;
}

void CClassView::OnChangeVisualStyle() {
    auto* list = new wxImageList(16, 16, true, 1);
    list->Add(KTE_PanesItemImage());
    // The new list is installed before the old one is deleted, so the control does not point at
    // freed images. On the first call the old pointer is null and the delete does nothing.
    tree->SetImageList(list);
    delete images;
    images = list;
}

void CClassView::AdjustLayout() {
    const wxSize size = GetClientSize();
    // Leaves a one-pixel margin for the frame OnPaint draws. A client area of 100 by 80 gives a
    // tree of 98 by 78 at (1, 1), and max stops a tiny pane from giving a negative size.
    tree->SetSize(1, 1, std::max(size.x - 2, 0), std::max(size.y - 2, 0));
}

void CClassView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Growing the tree's rectangle by one pixel on each side puts the outline exactly on the
    // margin from AdjustLayout.
    const wxRect frame = tree->GetRect().Inflate(1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
}

void CClassView::FillTree() {
    if (KT_Game_Core == nullptr) return;
    const std::vector<cKTE_TreeItem> items = KTE_BuildTree();
    tree->Freeze();
    tree->DeleteAllItems();
    // DeleteAllItems has made the old root invalid, and an empty result must not leave it to be
    // expanded below.
    root = wxTreeItemId();
    // The last item of each level: an item's parent is the last one of the level above.
    std::vector<wxTreeItemId> last;
    for (const cKTE_TreeItem& item : items) {
        const wxString label = wxString::FromUTF8(item.label);
        const size_t level = static_cast<size_t>(item.level);
        if (level == 1) {
            root = tree->AddRoot(label, 0, 0, new KTE_PanesItemData(item.id));
            tree->SetItemBold(root);
            last.assign(1, root);
            continue;
        }
        // The size of the list is the level of the latest item, so an item that skips a level has
        // no parent and is left out: level 4 straight after level 2 gives 3 > 2.
        if (level < 2 || level - 1 > last.size()) continue;
        // Drops the branches the new item closes. After levels 1, 2, 3 a new level 2 cuts the list
        // to the root alone, takes last[0] as parent and becomes the second entry.
        last.resize(level - 1);
        last.push_back(tree->AppendRecord(last[level - 2], label, item.id));
    }
    if (root.IsOk()) tree->Expand(root);
    tree->Thaw();
}

bool CClassView::UpdateRecordLabel(const std::string& utf8_text, cID id) {
    // True means the ID and text were usable, not that a label changed: a record with no item in
    // the tree also returns true.
    if (!KTE_PanesIsRecord(id)) return false;
    const std::string text = KTE_PanesTrim(utf8_text);
    if (text.empty()) return false;
    const wxTreeItemId item = tree->FindItemByData(id);
    if (item.IsOk()) tree->SetItemText(item, wxString::FromUTF8(text));
    return true;
}

// --- The property pane.

CPropertiesWnd::CPropertiesWnd(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    grid = new wxPropertyGridManager(this, KTE_PANES_GRID_ID, wxDefaultPosition, wxDefaultSize,
                                     wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER);
    grid->AddPage();
    grid->Bind(wxEVT_PG_CHANGED, &CPropertiesWnd::OnPropertyChanged, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        grid->SetSize(GetClientSize());
        event.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { grid->SetFocus(); });
    // Clears page 0, so the page must have been added before this call.
    ShowRecord(cID());
    g_kte_panes_properties = this;
}

CPropertiesWnd::~CPropertiesWnd() {
    if (g_kte_panes_properties == this) g_kte_panes_properties = nullptr;
}

void CPropertiesWnd::Clear() {
    // The entries point at properties that the page is about to delete, so both are emptied
    // together.
    editable.clear();
    grid->GetPage(0)->Clear();
}

// The flag is kept for the rows ShowRecord makes later, while the loop changes those on show.
// Stored rows are not in the list, so switching the flag off leaves them locked.
void CPropertiesWnd::SetReadOnly(bool on) {
    read_only = on;
    for (const Editable& edit : editable) grid->SetPropertyReadOnly(edit.property, on);
}

void CPropertiesWnd::ShowRecord(cID id) {
    cKTE_GridLayout layout;
    // Because of this shortcut, reloading a record whose data changed elsewhere takes a call with
    // the null ID first.
    if (KTE_PanesIsRecord(id) && KT_Game_Core != nullptr && id == shown) return;
    // The tests run in order, so a layout is requested only for a usable ID with a core present.
    if (!KTE_PanesIsRecord(id) || KT_Game_Core == nullptr || !KTE_MakeLayout(id, &layout)) {
        Clear();
        shown = cID();
        Refresh();
        grid->Refresh();
        grid->Update();
        return;
    }
    shown = id;
    Clear();
    wxPropertyGridPage* page = grid->GetPage(0);
    // Appended rows fall under the latest category, so each category must go in before its own
    // rows.
    page->Append(new wxPropertyCategory(wxString::FromUTF8(layout.edit_caption), "edit"));
    int32_t number = 0;
    for (const cKTE_GridRow& row : layout.edit) {
        const wxString value = wxString::FromUTF8(row.value);
        // Properties are found by name, so the rows are numbered "edit0", "edit1" and so on,
        // whatever their labels.
        wxPGProperty* property = page->Append(
            new wxStringProperty(wxString::FromUTF8(row.label), wxString::Format("edit%d", number++), value));
        if (read_only) grid->SetPropertyReadOnly(property, true);
        // Keeps the text as shown, so that EditName can recognise a change and put the old value
        // back.
        editable.push_back({property, row.kind, value});
    }
    page->Append(new wxPropertyCategory(wxString::FromUTF8(layout.read_caption), "stored"));
    number = 0;
    for (const cKTE_GridRow& row : layout.read_only) {
        wxPGProperty* property = page->Append(new wxStringProperty(
            wxString::FromUTF8(row.label), wxString::Format("stored%d", number++), wxString::FromUTF8(row.value)));
        grid->SetPropertyReadOnly(property, true);
        grid->EnableProperty(property, false);
    }
    grid->Refresh();
}

void CPropertiesWnd::OnPropertyChanged(wxPropertyGridEvent& event) {
    wxPGProperty* property = event.GetProperty();
    if (property == nullptr) return;
    for (const Editable& edit : editable) {
        if (edit.property == property) {
            // Copied: a refusal's message box runs events that may show another record.
            const Editable chosen = edit;
            EditName(chosen, property);
            return;
        }
    }
}

void CPropertiesWnd::EditName(const Editable& edit, wxPGProperty* property) {
    const wxString typed = property->GetValueAsString();
    // Only a value that differs from the one shown is an edit.
    if (typed == edit.shown_value) return;
    // Taken once, so that the edit and the new tree label concern the same record.
    const cID record = shown;
    std::string message;
    switch (KTE_EditName(record, edit.kind, std::string(typed.utf8_str()), &message)) {
        // The label comes from the editor rather than from the typed text, and an empty one leaves
        // the tree item as it was.
        case cKTE_EditResult::ACCEPTED: UpdateTreeLabel(KTE_LabelAfterEdit(record, edit.kind), record); return;
        case cKTE_EditResult::NO_RECORD: return;
        case cKTE_EditResult::TOO_LONG:
        case cKTE_EditResult::BAD_CHARACTER: break;
    }
    // The old value goes back before the message box opens, because events run by the box may show
    // another record and delete this property. Resetting the modified status removes the bold
    // type.
    property->SetValueFromString(edit.shown_value);
    property->SetModifiedStatus(false);
    grid->RefreshProperty(property);
    wxMessageBox(wxString::FromUTF8(message), wxString::FromUTF8(KTE_CoreText(KTE_PANES_CAPTION)), wxOK, this);
}

CPropertiesWnd* KTE_PropertiesPane() { return g_kte_panes_properties; }
CClassView* KTE_ClassViewPane() { return g_kte_panes_tree; }

bool UpdateTreeLabel(const std::string& utf8_text, cID id) {
    const std::string text = KTE_PanesTrim(utf8_text);
    if (text.empty() || g_kte_panes_tree == nullptr) return false;
    return g_kte_panes_tree->UpdateRecordLabel(text, id);
}
