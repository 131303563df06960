/** @file cAPP_Panels.h What the game view asks of the panel kinds (trees, spreadsheets, select boxes, tab lists) and
 * of the pop-up element, beyond the element operations every element has. */
#pragma once

#include <cstdint>

class cUI_Base;

// The panel kinds implement these; until one exists its operations do what an element without them would do.
class cAPP_Panels {
public:
    virtual ~cAPP_Panels() = default;
    // A click on a tree gives the focus to this: its item, or the item's parent unless the item is a leaf.
    virtual cUI_Base* Tree_Focus_Target(cUI_Base* tree) { return tree; }
    // The tab list moves one tab on or back (while one follows or precedes).
    virtual void Next_Tab(cUI_Base*) {}
    virtual void Prev_Tab(cUI_Base*) {}
    // A select box is about to turn by the wheel: marked as changed by it, its selected row flagged in its scene.
    virtual void Select_Box_Wheel(cUI_Base*) {}
    // Spreadsheet row drags: the element of its dragged row exists; the row under the pointer remembered and the
    // drag started; the drag cancelled (its row element removed); the held row back to none; one line scrolled.
    virtual bool Has_Dragged_Row(cUI_Base*) { return false; }
    // A spreadsheet holds its cursor row and takes the drag icon at (x, y) (cAPP_Panels.cpp); other kinds nothing.
    virtual void Start_Row_Drag(cUI_Base* sheet, float x, float y);
    virtual void Cancel_Row_Drag(cUI_Base*) {}
    // A spreadsheet lets its held row go (cAPP_Panels.cpp); other kinds nothing.
    virtual void Clear_Held_Row(cUI_Base* sheet);
    virtual void Scroll_Line(cUI_Base*, bool) {}
    // The pop-up element leaves its scene and is deleted.
    virtual void Delete_Popup(cUI_Base* popup);
};

// The game's panel kinds: the tab lists, select boxes and spreadsheets of the UI library. The one dragged-row
// element is the program's drag icon, which follows the pointer; the view's drag flag keeps a second drag from
// starting, so a sheet is never asked to hold another.
class cAPP_Game_Panels : public cAPP_Panels {
public:
    // With its sound, unless the list is at its last (first) tab.
    void Next_Tab(cUI_Base* tab_list) override;
    void Prev_Tab(cUI_Base* tab_list) override;
    // The box is marked as changed and recorded in its scene's press slot while it has a row to select.
    void Select_Box_Wheel(cUI_Base* box) override;
    // The drag icon leaves the sheet it drags and the sheet's held row is let go: no row moves.
    void Cancel_Row_Drag(cUI_Base* sheet) override;
    // The sheet's window moves one row towards the list's start (`up`) or end while there is more that way.
    void Scroll_Line(cUI_Base* sheet, bool up) override;
};
