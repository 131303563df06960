/** @file cNDS_ID.h The data binding every element embeds: context, field, linked elements, context slots. */
#pragma once

#include <cstdint>
#include <memory>

#include "cID.h"

class cNDS_Prime;
struct cNDS_Field_Entry;
class cUI_Base;
class cUI_Scene;

class cNDS_ID {
public:
    static constexpr uint32_t KEY_KEPT = 1u << 31;
    static constexpr uint32_t KEY_DEFAULT = 1u << 30;
    static constexpr uint32_t KEY_EXCEPTION_EXIT = 1u << 24;
    static constexpr uint32_t KEY_PRIMED = 1u << 26;
    static constexpr uint32_t KEY_SELECTION_FROM_LINKED = 1u << 27;
    static constexpr uint32_t KEY_FOCUS_TAKES_LINKED = 1u << 28;
    static constexpr uint32_t KEY_DRIVES_TARGET = 1u << 29;
    static constexpr uint32_t KEY_EXIT_BROADCASTS = 1u << 30;

    cNDS_ID() { Reset(); }
    cNDS_ID(const cNDS_ID&) = delete;
    cNDS_ID& operator=(const cNDS_ID&) = delete;

    // Context slot and extra offset -1, both context bytes 255, key bits 0-29 clear and bit 30 set (31 kept).
    int32_t Reset();
    // Reset, then the copied members of `other` (not the change counter, focus target, selection slot, refresh counter or
    // cached linked element, which belongs to the source's place in its tree).
    cNDS_ID& Assign(const cNDS_ID& other);
    // Fills the binding from the 48-byte binding block at the start of a node header.
    int32_t SetFromNodeHeader(const uint8_t* block);
    // The linked element (cached), or null; a binding without a complete linked ID drops its cache.
    cUI_Base* GetLinkedElement(cUI_Scene* scene);
    // The focus moves to this binding's focus target (or the default focus of the menu holding it); 1 when it did.
    int32_t FocusLinked(cUI_Base& element);
    // Adds 1 to the change counter of every binding along the chain of cached linked elements.
    void BumpChainCounters();
    // The three element IDs' item halves as the UI's element index pool has them: unchanged while in use,
    // 0 above its highest index. Returns the binding.
    cNDS_ID& Rebind();
    // Each of the three element IDs equal to `from` becomes `to`.
    void ReplaceElementID(cID from, cID to);
    // The context ID of a type: the element's data ID, else the linked element's answer, else the scene's flow
    // node's context, else the scene's selected ID.
    cID ResolveContextID(uint16_t type, cUI_Base* element);
    // The object a priming shows: the listen channel's value; else, from the linked element, the item at its
    // selected row plus the row offset, the item in a selection slot (or its linked field) or the item at the
    // fixed row; else the given ID, the flow node's context, the scene's selected ID and the current user, in
    // that order. A fallback never replaces an ID of the NDS type, and only the scene's selected ID replaces one
    // without an element. Null without the record's element (the channel aside).
    cID ResolveSourceID(const cNDS_Prime* record);
    // A new binding with this one's copied members (as Assign); null when no memory is left.
    std::unique_ptr<cNDS_ID> Clone() const;
    // The field's entry of the data-store system's field table; null without one.
    const cNDS_Field_Entry* Get_Field_Entry() const;

    uint32_t GetKey() const { return key; }
    uint32_t GetContext() const { return key & 0x3Fu; }
    uint32_t GetField() const { return (key >> 6) & 0x7FFu; }
    bool HasContextOrField() const { return (key & 0x1FFFFu) != 0; }
    int32_t GetDataOffset() const { return data_offset; }
    int32_t GetExtraOffset() const { return extra_offset; }
    // Scripts move the row the binding reads past its linked element's selected row (-1: none).
    void SetExtraOffset(int32_t value) { extra_offset = value; }
    uint32_t GetLinkedValue() const { return linked_value; }
    cID GetLinkedID() const { return linked_id; }
    cID GetFocusTarget() const { return focus_target; }
    cID GetTargetID() const { return target_id; }
    int32_t GetSelectionSlot() const { return selection_slot; }
    int32_t GetContextSlot() const { return context_slot; }
    int32_t GetRefreshPeriod() const { return refresh_period; }
    uint8_t GetWatchContext() const { return watch_context; }
    uint8_t GetWriteContext() const { return write_context; }
    // 1: the element primes again whenever the game reports changed data.
    int32_t GetWatchIndex() const { return flow_if; }
    int32_t GetChangeCounter() const { return change_counter; }
    bool HasKeyBit(uint32_t bit) const { return (key & bit) != 0; }
    void SetKeyBit(uint32_t bit, bool on) { key = on ? (key | bit) : (key & ~bit); }
    // Key bits 0-16 (context and field) equal: 1, else 0; Other_Field the negation.
    int32_t Same_Field(const cNDS_ID& other) const { return ((key ^ other.key) & 0x1FFFFu) == 0 ? 1 : 0; }
    int32_t Other_Field(const cNDS_ID& other) const { return Same_Field(other) != 0 ? 0 : 1; }
    // Key bits 17-23: the exit plug.
    int32_t Get_Offset() const { return static_cast<int32_t>((key >> 17) & 0x7Fu); }
    void Set_Offset(int32_t value) { key = (key & ~(0x7Fu << 17)) | ((static_cast<uint32_t>(value) & 0x7Fu) << 17); }
    // Key bit 24.
    int32_t Get_Flag() const { return static_cast<int32_t>((key >> 24) & 1u); }
    void Set_Flag(int32_t value) { key = (key & ~(1u << 24)) | ((static_cast<uint32_t>(value) & 1u) << 24); }
    void SetLinkedValue(uint32_t value) { linked_value = value; }
    // Context (0-63) and field (0-2047) of the primer, as a cell's own binding names them.
    void SetContextField(uint32_t context, uint32_t field) {
        key = (key & ~0x1FFFFu) | (context & 0x3Fu) | ((field & 0x7FFu) << 6);
    }
    // The row a priming hands its primer.
    void SetDataOffset(int32_t row) { data_offset = row; }
    cID GetSourceID() const { return source_id; }
    void SetSourceID(cID value) { source_id = value; }
    // One more frame of the refresh period; true (the counter back to 0) when the period is reached.
    bool CountRefreshFrame() {
        if (++refresh_counter < refresh_period) return false;
        refresh_counter = 0;
        return true;
    }
    void AddChange() { ++change_counter; }
    cUI_Base* GetCachedLinked() const { return cached_linked; }
    void DropCache() { cached_linked = nullptr; }

private:
    uint32_t key = KEY_DEFAULT;
    int32_t change_counter = 0;
    int32_t data_offset = 0;
    int32_t extra_offset = -1;
    uint32_t linked_value = 0;
    cID linked_id;
    cID focus_target;
    cID target_id;
    int32_t selection_slot = 0;
    int32_t context_slot = -1;
    int32_t refresh_period = 0;
    int32_t refresh_counter = 0;
    uint8_t watch_context = 255;
    uint8_t write_context = 255;
    int32_t flow_if = 0;
    cUI_Base* cached_linked = nullptr;
    cID source_id;
    uint32_t walk_stamp = 0;  // the chain walk that last passed (never copied or reset)
};
