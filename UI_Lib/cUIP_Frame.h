/** @file cUIP_Frame.h Base of the panels a menu holds: grid cursor, highlight pulse, scroll request, the frame block. */
#pragma once

#include <cstdint>

#include "cBPC_UIDSystem.h"
#include "cUI_Base.h"

class cUIP_Field;
class cUIP_Page;

class cUIP_Frame : public cUI_Base {
public:
    static constexpr uint32_t FRAME_BLOCK_SIZE = 20;
    static constexpr int32_t ID_POOL_SIZE = 100;
    enum : uint32_t {
        FF_LAID_OUT = 1u << 0,
        FF_SMOOTH_SCROLL = 1u << 1,
        // Kept and copied for the panels; the frame itself never reads it.
        FF_OPTION2 = 1u << 2,
    };

    cUIP_Frame();
    ~cUIP_Frame() override;

    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    // One step of the highlight pulse; frame -1 is no frame (0, nothing changes).
    int32_t Tick(int32_t frame) override;
    int32_t GetSelectedIndex() override { return GetSelectedRow(); }

    // --- the frame's own slots, in the panels' order ---
    // Bits 0-2 and the grid; the range, the pulse, the scroll request and the pool stay the destination's.
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Frame& operator=(const cUIP_Frame& source);
    virtual int32_t RefreshLook() { return 1; }
    virtual float GetRangeLow() const { return range_low; }
    virtual void SetRangeLow(float value) { range_low = value; }
    virtual float GetRangeHigh() const { return range_high; }
    virtual void SetRangeHigh(float value) { range_high = value; }
    virtual float GetPulseValue() const { return pulse_value; }
    virtual void SetPulseValue(float value) { pulse_value = value; }
    virtual float GetPulseTarget() const { return pulse_target; }
    virtual void SetPulseTarget(float value) { pulse_target = value; }
    virtual bool IsSmoothScroll() const { return (frame_flags & FF_SMOOTH_SCROLL) != 0; }
    virtual void SetSmoothScroll(bool on) { SetFrameFlag(FF_SMOOTH_SCROLL, on); }
    virtual bool IsLaidOut() const { return (frame_flags & FF_LAID_OUT) != 0; }
    virtual void SetLaidOut(bool on) { SetFrameFlag(FF_LAID_OUT, on); }
    virtual int16_t GetColumns() const { return columns; }
    virtual void SetColumns(int16_t value) { columns = value; }
    virtual int16_t GetRows() const { return rows; }
    virtual void SetRows(int16_t value) { rows = value; }
    virtual int32_t GetCellCount() const { return static_cast<int32_t>(columns) * rows; }
    virtual void SetCursorColumn(int16_t value) { cursor_column = value; }
    virtual int16_t GetCursorColumn() const { return cursor_column; }
    virtual void SetCursorRow(int16_t value) { cursor_row = value; }
    virtual int16_t GetCursorRow() const { return cursor_row; }
    virtual void SetColumnLimit(int16_t value) { column_limit = value; }
    virtual int16_t GetColumnLimit() const { return column_limit; }
    // How many columns fit: the lists that lay out their columns answer it.
    virtual int32_t LayoutColumns() { return 0; }
    // The cursor's row within the page plus the first row shown.
    virtual int32_t GetSelectedRow() { return cursor_row + GetDataIndex(); }
    // Cursor moves: lists move, a plain frame takes the key and changes nothing.
    virtual int32_t MoveDown(int32_t, float) { return 1; }
    virtual int32_t MoveUp(int32_t, float) { return 1; }
    virtual int32_t MoveRight(int32_t, float) { return 1; }
    virtual int32_t MoveLeft(int32_t, float) { return 1; }
    virtual int32_t PageUp(int32_t, int32_t) { return 1; }
    virtual int32_t PageDown(int32_t, int32_t) { return 1; }
    virtual int32_t GoToRow(int32_t) { return 1; }
    virtual cUIP_Field* GetCell(int32_t, int32_t) { return nullptr; }
    // Lists with smooth scrolling record the request; a plain frame ignores it.
    virtual int32_t StartScrollTo(int32_t, int32_t, void*) { return 1; }

    // --- what a list's columns and its scroll bar ask of the list that owns them ---
    // Header strip and row heights of the list's columns.
    virtual float GetHeaderHeight() const { return 28.0f; }
    virtual float GetRowHeight() const { return 20.0f; }
    // The element shown instead of an empty list (the null ID: none), and the page of columns in view.
    virtual cID GetEmptyNoticeID() const { return cID(); }
    virtual cUIP_Page* GetCurrentPage() { return nullptr; }
    // Whether the list draws this frame; its scroll bar draws with it.
    virtual int32_t CanDrawNow() { return 1; }
    // The batch a cell's quads from `texture` draw through: the list's own unless it keeps one per texture.
    virtual cZE_ZPlane_Texture* GetCellBatch(cZE_Primitive& cell, cZE_Texture* texture) {
        (void)cell;
        (void)texture;
        return GetBatch();
    }

    // Node header, then the frame block behind it (the record holds at least its 20 bytes). 1.
    int32_t LoadFrame(const uint8_t* node, cUI_Scene* in_scene);

    uint32_t GetFrameFlags() const { return frame_flags; }
    cBPC_UIDSystem& GetIDPool() { return id_pool; }
    int32_t GetScrollTarget() const { return scroll_target; }
    int32_t GetScrollValue() const { return scroll_value; }
    void* GetScrollData() const { return scroll_data; }
    void SetScrollRequest(int32_t target, int32_t value, void* data) {
        scroll_target = target;
        scroll_value = value;
        scroll_data = data;
    }

    // One pulse step on any value and target (a spinner pulses its glow the same way): eases towards the target
    // by the clock's frame step, turning down at 254 and up again at 50.905.
    static void StepPulse(float& value, float& target);

protected:
    // One piece of a panel drawn from its texture page: w x h from (x, 0) of the element's drawing origin, the
    // rectangle `uv` of a 512-texel page sampled at its texels' centres, the element's corner colours.
    void SubmitPagePiece(cZE_ZPlane_Texture* batch, const float uv[4], float x, float w, float h);
    void SetFrameFlag(uint32_t bit, bool on) { frame_flags = on ? (frame_flags | bit) : (frame_flags & ~bit); }

    uint32_t frame_flags = 0;
    cBPC_UIDSystem id_pool;
    int16_t columns = 0;
    int16_t rows = 0;
    int16_t cursor_column = 0;
    int16_t cursor_row = 0;
    int16_t column_limit = 0;
    float range_low = 0.0f;
    float range_high = 255.0f;
    float pulse_value = 0.0f;
    float pulse_target = 255.0f;
    int32_t scroll_target = -1;
    int32_t scroll_value = 0;
    void* scroll_data = nullptr;
};
