/** @file CKTE_Panes.h The browse-tree pane and the property pane, where names are edited. */
#pragma once

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "cID.h"

class wxImageList;
class wxPGProperty;
class wxPropertyGridEvent;
class wxPropertyGridManager;

// The tree control: each item's data is the record it shows (0 for the root and the groups).
class CViewTree : public wxTreeCtrl {
public:
    explicit CViewTree(wxWindow* parent);
    // The first item, depth first from the first top-level item, whose record is `id`; not ok when none.
    wxTreeItemId FindItemByData(cID id) const;
    cID GetItemRecord(const wxTreeItemId& item) const;
    wxTreeItemId AppendRecord(const wxTreeItemId& parent, const wxString& label, cID id);

private:
    wxTreeItemId FindBelow(const wxTreeItemId& item, cID id) const;
    // A left click shows the record of the item hit; the keyboard only selects.
    void OnLButtonDown(wxMouseEvent& event);
    // A right click selects the item under it and shows no menu.
    void OnRightDown(wxMouseEvent& event);
};

// The left pane: the browse tree of the world's records.
class CClassView : public wxPanel {
public:
    explicit CClassView(wxWindow* parent);
    ~CClassView() override;
    // Builds the tree again from the core (after Revert Database the names read their tables again); nothing
    // without a core.
    void FillTree();
    // Relabels the first item of the record with the trimmed text; false for an empty text or a record without a
    // type or an item index.
    bool UpdateRecordLabel(const std::string& utf8_text, cID id);
    CViewTree* GetTree() { return tree; }

private:
    void AdjustLayout();
    void OnChangeVisualStyle();
    void OnPaint(wxPaintEvent& event);

    wxTreeItemId root;
    CViewTree* tree = nullptr;
    wxImageList* images = nullptr;
};

// The property pane: the names of the record shown, the edit group above the read-only group.
class CPropertiesWnd : public wxPanel {
public:
    explicit CPropertiesWnd(wxWindow* parent);
    ~CPropertiesWnd() override;
    // Shows a record's names for editing; showing the record already shown keeps the values typed; the null ID and
    // a record that is no manager, player, club or league empty the grid.
    void ShowRecord(cID id);
    cID GetShownRecord() const { return shown; }
    // After a fatal start-up error no name is editable.
    void SetReadOnly(bool on);
    wxPropertyGridManager* GetGrid() { return grid; }

private:
    struct Editable {
        wxPGProperty* property;
        int32_t kind;
        wxString shown_value;
    };
    void Clear();
    void OnPropertyChanged(wxPropertyGridEvent& event);
    void EditName(const Editable& edit, wxPGProperty* property);

    cID shown;
    bool read_only = false;
    std::vector<Editable> editable;
    wxPropertyGridManager* grid = nullptr;
};

// The panes while they exist (the other panes reach them through these), else null.
CPropertiesWnd* KTE_PropertiesPane();
CClassView* KTE_ClassViewPane();
// Trims the text and relabels the record's tree item; false when the text is empty or there is no tree.
bool UpdateTreeLabel(const std::string& utf8_text, cID id);
