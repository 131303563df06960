/** @file cUIP_TickBox.h The tick box: an on/off switch with a caption, flipped by the accept key and bound to its primer. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"
#include "cUIP_Frame.h"
#include "cUIP_TextLine.h"

class cBPC_Reader;
class cZE_Font;
class cZE_Texture;

class cUIP_TickBox : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 100;
    static constexpr int32_t CAPTION_BYTES = 64;
    static constexpr uint32_t CLICK_SOUND = 14002;  // of sound resources (kind 4)
    enum : int32_t { PLACE_LEFT = 0, PLACE_BELOW = 1, PLACE_RIGHT = 2, PLACE_ABOVE = 3 };
    // The class-wide looks, texture rectangles (u0, v0, u1, v1) of a 512-texel page, and the caption's spacing.
    struct Style {
        float box[4];
        float focused[4];
        float tick[4];
        float gap;
        float drop;
    };
    static Style style;
    static void ResetStyle();

    cUIP_TickBox();
    ~cUIP_TickBox() override;

    // Rebuilds the box, the tick and the caption when marked; 0 when unmarked or without the look's page.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t* GetValuePtr() override { return &ticked; }
    // Priming sets the state; it is no submission.
    void SetDataValue(int32_t value) override { ticked = value; }
    int32_t GetPendingSelect() override { return submit_pending; }
    void ClearPendingSelect() override { submit_pending = 0; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    // On the release: flips the state, clicks, and hands the new state to the primer at once.
    int32_t OnAccept(int32_t state, float amount) override;
    int32_t CollectTexts(cUI_TextList& list) override;
    int32_t RefreshLook() override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_TickBox& operator=(const cUIP_TickBox& source);

    // A new caption measured in the caption's font; empty or null: none.
    void SetCaption(const char* text);
    // FontID's font, or the default font (whose ID is then kept); null without a font manager or such a font.
    cZE_Font* GetFont();
    int32_t GetTicked() const { return ticked; }
    const std::string& GetCaption() const { return caption; }
    float GetCaptionWidth() const { return caption_width; }
    int32_t GetCaptionPlace() const { return caption_place; }
    void SetCaptionPlace(int32_t place) { caption_place = place; }
    const uint8_t* GetCaptionColour() const { return caption_colour; }
    cID GetFontID() const { return font_id; }
    void SetFontID(cID id) { font_id = id; }
    int32_t GetPageIndex() const { return page_index; }
    const cUIP_TextLine& GetCaptionLine() const { return caption_line; }

    static cUI_Base* Create() { return new cUIP_TickBox(); }
    // The node header and frame block, the caption, its place, colour and font, the event blocks; 0 (the file
    // failed) without the look's texture page.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    cZE_Texture* PageTexture() const;

    int32_t ticked = 1;
    cZE_Font* font = nullptr;
    std::string caption;
    float caption_width = 0;
    int32_t page_index = 2;
    int32_t caption_place = PLACE_BELOW;
    int32_t submit_pending = 0;
    uint8_t caption_colour[4] = {255, 0, 0, 0};
    cID font_id;
    cUIP_TextLine caption_line;
};
