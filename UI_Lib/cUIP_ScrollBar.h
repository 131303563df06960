/** @file cUIP_ScrollBar.h The vertical scroll bar: a track and a thumb showing a list's window, of its owner list or its own. */
#pragma once

#include <cstdint>
#include <vector>

#include "cNDS_Store.h"
#include "cUIP_Frame.h"

class cBPC_Reader;
class cZE_Texture;

class cUIP_ScrollBar : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 20;
    static constexpr int32_t PAGE = 2;
    static constexpr float WIDTH = 14.0f;
    static constexpr float END_ZONE = 12.0f;
    // The pointer counts only this far left or right of the bar's centre.
    static constexpr float REACH = 6.0f;
    // Pieces of the track and the thumb: top left from the bar's centre, size, colour (alpha low, blue high).
    struct Piece {
        float x, y, w, h;
        float uv[4];
        uint32_t colour;
    };
    enum : int32_t { TOP_CAP = 0, MIDDLE, BOTTOM_CAP, THUMB, PIECE_KINDS };
    // Each piece's rectangle on the 512-texel page (left u, top v, right u, bottom v), before the half-texel step.
    static const float UV[PIECE_KINDS][4];

    cUIP_ScrollBar();
    ~cUIP_ScrollBar() override;

    int32_t IsShown() override;
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    int32_t CanDrawNow() override;
    void GetID(cID& out) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t RefreshNDS() override;
    cNDS_Store* GetStore() override { return &store; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnUp(int32_t state, float amount) override;
    int32_t OnDown(int32_t state, float amount) override;
    int32_t OnAccept(int32_t, float) override { return 1; }
    // A press or release at (px, py): the end zones scroll a row on the release, the track drags on both.
    int32_t OnClick(int32_t state, float px, float py) override;
    int32_t RefreshLook() override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_ScrollBar& operator=(const cUIP_ScrollBar& source);

    // The pointer moved to (px, py): while the button is held over the track, the window follows it. 0 when the
    // UI is not ready, the button is up or the pointer is off the bar's column.
    int32_t OnPointerMove(float px, float py, bool held);
    // The window moved in proportion to the pointer's y along the track.
    void DragTo(float py);
    int32_t Relayout();
    // The pieces a draw submits, by the numbers of the owner or the bar's own.
    std::vector<Piece> Pieces();

    // The list's length, rows in view and first row shown, as the bar draws and drags by them.
    int32_t ListLength() const;
    int32_t ListRows() const;
    int32_t ListOffset() const;

    cUIP_Frame* GetOwner() const { return owner; }
    void SetOwner(cUIP_Frame* list) { owner = list; }
    int32_t GetRange() const { return range; }
    void SetRange(int32_t value) { range = value; }
    int32_t GetPageRows() const { return page_rows; }
    void SetPageRows(int32_t value) { page_rows = value; }
    int32_t GetLastLength() const { return last_length; }
    int32_t GetLastOffset() const { return last_offset; }

    static cUI_Base* Create() { return new cUIP_ScrollBar(); }
    // The node header and frame block, the event blocks; 0 (the file failed) without texture page 2.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    static cZE_Texture* PageTexture();
    // The list the window belongs to: the owner, else the bar.
    cUI_Base& List() { return owner != nullptr ? static_cast<cUI_Base&>(*owner) : *this; }

    cUIP_Frame* owner = nullptr;
    int32_t last_length = -1;
    int32_t last_offset = -1;
    int32_t page_rows = 10;
    int32_t range = 1000;
    cNDS_Store store;
};
