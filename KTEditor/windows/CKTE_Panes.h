/** @file CKTE_Panes.h The browse-tree and property panes as far as the frame and the search pane reach them. */
#pragma once

#include <wx/panel.h>

#include "cID.h"

// The left pane: the browse tree of the world's records.
class CClassView : public wxPanel {
public:
    explicit CClassView(wxWindow* parent);
    // Builds the tree again from the core (after Revert Database the names read their tables again).
    void FillTree();
};

// The property pane: the names of the record shown.
class CPropertiesWnd : public wxPanel {
public:
    explicit CPropertiesWnd(wxWindow* parent);
    ~CPropertiesWnd() override;
    // Shows a record's names for editing; the null ID empties the grid.
    void ShowRecord(cID id);
    cID GetShownRecord() const { return shown; }

private:
    cID shown;
};

// The property pane while it exists (the other panes show records through it), else null.
CPropertiesWnd* KTE_PropertiesPane();
