/** @file cUIP_TabList.h A strip of captioned tabs, each showing one page element of the scene while current. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cID.h"
#include "cUIP_Frame.h"
#include "cZE_Primitive.h"

class cBPC_Reader;
class cZE_Font;
class cZE_Texture;

// One tab: its caption, its page and where the strip placed it.
class cUIP_Tab {
public:
    static constexpr int32_t CAPTION_BYTES = 64;
    enum : uint32_t { TF_REDRAW = 1u << 2, TF_PLACE = 1u << 3, TF_KEPT = 0x3u };

    cUIP_Tab();
    ~cUIP_Tab();
    // Everything but the drawables, which are reset; marked to be placed and drawn again.
    cUIP_Tab& operator=(const cUIP_Tab& source);
    cUIP_Tab(const cUIP_Tab&) = delete;

    // At most 63 characters are kept.
    void SetCaption(const char* text, size_t length);

    uint32_t tab_flags = TF_REDRAW | TF_PLACE;
    cZE_Primitive drawable;
    cZE_Primitive spare_drawable;
    int32_t width = 0;
    int32_t text_width = -1;
    char caption[CAPTION_BYTES] = {};
    cID target_id;
    cUI_Base* target = nullptr;
    int32_t strip_x = 0;
};

class cUIP_TabList : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 24;
    static constexpr uint32_t TAB_RECORD = 68;
    static constexpr int32_t MAX_TABS = 20;
    static constexpr int32_t PAGE = 2;
    static constexpr int32_t PAGE_EVENT = 420;
    static constexpr uint16_t BAR_TEXTURE = 10000;
    static constexpr uint16_t LEFT_SOUND = 14008;  // of sound resources (kind 4)
    static constexpr uint16_t RIGHT_SOUND = 14009;
    static constexpr float BAR_UV[4] = {0.987060546875f, 0.21044921875f, 0.98876953125f, 0.212158203125f};
    static constexpr uint32_t CURRENT_BAR = 0xB7B7B7FFu;  // alpha, red, green, blue from the lowest byte
    static constexpr uint32_t OTHER_BAR = 0x747270FFu;
    static constexpr uint32_t CAPTION_COLOUR = 0x4B453EFFu;

    cUIP_TabList();
    ~cUIP_TabList() override;

    int32_t PreRender() override { return cZE_Primitive::PreRender(); }
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    int32_t GetQuadCount() override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    // The frame's pulse does not run.
    int32_t Tick(int32_t) override { return 1; }
    int32_t Invalidate() override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnLeft(int32_t state, float) override { return MoveLeft(1, static_cast<float>(state)); }
    int32_t OnRight(int32_t state, float) override { return MoveRight(1, static_cast<float>(state)); }
    // Acts on the release: the tab under the pointer's x becomes current; 0 when none is hit.
    int32_t OnClick(int32_t state, float x, float y) override;
    int32_t Activate() override;
    void OnSceneEnter() override;
    void ReplaceID(cID from, cID to) override;
    int32_t CollectTexts(cUI_TextList& list) override;
    int32_t RefreshLook() override;
    int32_t MoveRight(int32_t count, float down) override;
    int32_t MoveLeft(int32_t count, float down) override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_TabList& operator=(const cUIP_TabList& source);

    int32_t Relayout();
    int32_t MoveToFirstRow(int32_t down);
    int32_t MoveToLastRow(int32_t down);
    // The element's position with x at the current tab's middle, for focus moves.
    ZVec3f GetFocusPosition() const;
    // A tab added at the end (the first 20 take part); for loading and tests.
    cUIP_Tab& AddTab(const char* caption, cID target);
    int32_t BuildTabTable();
    int32_t LayoutTabs();
    cZE_Font* GetTabFont(int32_t index);
    int32_t PlaceTab(int32_t index);
    int32_t DrawTab(int32_t index);

    int32_t GetCurrent() const { return current; }
    int32_t GetTabCount() const { return tab_count; }
    cUIP_Tab* GetTab(int32_t index) const { return index >= 0 && index < tab_count ? tab_table[index] : nullptr; }
    size_t GetStoredTabCount() const { return tabs.size(); }
    float GetStripOffset() const { return strip_offset; }
    float GetStripTarget() const { return strip_target; }
    float GetStripOverflow() const { return strip_overflow; }
    // Moves make no sound while set.
    void SetSilent(int32_t on) { SetStateBit(SF_SILENT, on); }

    static cUI_Base* Create() { return new cUIP_TabList(); }
    // The node header and frame block, the tab records (the first 20 kept), the event blocks; 0 when a tab record
    // is cut short or without texture page 2.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    void CacheTarget(cUIP_Tab& tab);
    void SwitchPage(int32_t from, int32_t to);
    void RestartPage(cUI_Base& page, bool recursive);
    void MarkTab(int32_t index);
    // The pop-up open, if any, is closed by the one that opened it.
    static void ClosePopup();
    static cZE_Texture* PageTexture();
    static cZE_Texture* BarTexture();

    std::vector<std::unique_ptr<cUIP_Tab>> tabs;
    cUIP_Tab* tab_table[MAX_TABS] = {};
    int32_t current = 0;
    int32_t tab_count = 0;
    float strip_offset = 0.0f;
    float strip_target = 0.0f;
    float strip_overflow = 0.0f;
    cZE_Font* tab_font = nullptr;
    cZE_Font* current_tab_font = nullptr;
};
