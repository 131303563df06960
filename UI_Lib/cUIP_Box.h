/** @file cUIP_Box.h The framed box of texture page 2 (corners, tabs, edges, an optional title band) and its outline. */
#pragma once

#include <cstdint>
#include <vector>

#include "cUIP_Frame.h"
#include "cUI_ToolTipLink.h"
#include "cZE_ZPlane_Quad.h"

class cBPC_Reader;
class cUIP_Box;
class cZE_Texture;
class cZE_ZPlane;

class cUIP_BoxOutline;
class cZE_ZPlane_System;

// One of the outline's pieces drawn from a picture of its own: its quads in the batch of that picture, which a
// batch of another texture cannot draw. The outline builds its vertices with its own.
class cUIP_BoxOutlinePart : public cZE_Primitive {
public:
    explicit cUIP_BoxOutlinePart(cUIP_BoxOutline* of) : outline(of) {}

    int32_t IsShown() override;
    int32_t IsEnabled() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void GetID(cID& out) override;
    // The outline's drawing, which builds every part's vertices once marked.
    int32_t Draw() override;
    // The batch of the owner's layer system that holds it; null when none does.
    cZE_ZPlane_Texture* GetBatch() override;
    // Into the batch of its picture in the outline's plane; false when the plane has none for it.
    bool Join();
    // Out of its batch; nothing once out.
    void Leave(cZE_ZPlane_System& layers);

private:
    cUIP_BoxOutline* outline;
};

// The frame drawn around a box from outside while it has the focus, or always. Its corners are its own quads;
// the two edges are parts of their own, each picture in its own batch.
class cUIP_BoxOutline : public cZE_Primitive {
public:
    static constexpr uint32_t QUADS = 8;
    // Texture resources (kind 3) of the corner, the horizontal and the vertical edge.
    static constexpr uint16_t CORNER_ITEM = 10218;
    static constexpr uint16_t HORIZONTAL_ITEM = 10320;
    static constexpr uint16_t VERTICAL_ITEM = 10216;
    enum : uint32_t { MIRROR_X = 1u << 0, MIRROR_Y = 1u << 1 };
    enum Picture : uint8_t { CORNER, HORIZONTAL, VERTICAL };
    struct Piece {
        Picture picture;
        uint32_t mirror;
        float x, y, w, h;
    };

    // Its quad slots are made by its reset, once the owner is built.
    explicit cUIP_BoxOutline(cUIP_Box* owner_box) : owner(owner_box) {}
    cUIP_BoxOutline(const cUIP_BoxOutline&) = delete;
    cUIP_BoxOutline& operator=(const cUIP_BoxOutline&) = delete;

    void Reset() override;
    int32_t IsShown() override;
    int32_t NeedsRebuild() override;
    // 0 without an owner, when unmarked, or while an outline texture is missing.
    int32_t Draw() override;
    int32_t IsDynamic() override;
    int32_t IsDynamicNow() override;
    // The layers draw it only while visible.
    int32_t IsEnabled() override { return IsVisible() ? 1 : 0; }
    void GetID(cID& out) override;
    int32_t GetQuadCount() override { return static_cast<int32_t>(QUADS); }
    // The batch of the owner's layer system that holds it (looked up: a scene's batches go before its elements).
    cZE_ZPlane_Texture* GetBatch() override;
    void ReleaseVertexBuffer() override;

    // The three pictures looked up again: the corner becomes the outline's texture, the edges their parts'; false
    // while one is missing (the textures then stay as they were).
    bool FindPictures();
    // The plane it draws in: its plane key's, else its owner's layer's; null without the owner's layer system.
    cZE_ZPlane* Plane() const;
    // The corner and both edges into their pictures' batches of its plane; the pictures are looked up first, and
    // while one is missing the corners wait in the owner's batch (drawing nothing) and the edges stay out.
    void Join(cZE_ZPlane_System& layers);
    // Out of every batch.
    void Leave(cZE_ZPlane_System& layers);
    cUIP_BoxOutlinePart& GetPart(Picture edge) { return edge == VERTICAL ? vertical : horizontal; }

    // Visible when the owner is shown and always outlined or focused.
    bool IsVisible();
    // One pulse step of the fade while the owner has the focus.
    void Pulse();
    // The alpha factor e (0-255) of the owner's corner colour 0.
    int32_t AlphaFactor();
    // The eight pieces around a W x H box, from a corner cw x ch, a vertical edge aw wide, a horizontal edge bh high.
    static std::vector<Piece> Pieces(float w, float h, float cw, float ch, float aw, float bh);

    cUIP_Box* GetOwner() const { return owner; }
    void SetOwner(cUIP_Box* box) { owner = box; }
    float GetFade() const { return fade; }
    void SetFade(float value) { fade = value; }
    float GetFadeTarget() const { return fade_target; }
    void SetFadeTarget(float value) { fade_target = value; }
    void MarkRebuild() { flags |= FLAG_REBUILD; }

private:
    cUIP_Box* owner;
    float fade = 0.0f;
    float fade_target = 1.0f;
    cUIP_BoxOutlinePart horizontal{this};
    cUIP_BoxOutlinePart vertical{this};
};

class cUIP_Box : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 56;
    static constexpr int32_t DEFAULT_PAGE = 2;
    static constexpr int32_t SIDES = 5;
    static constexpr float BLEND = 0.13333334f;
    static constexpr uint16_t FOCUS_SOUND = 14005;
    static constexpr uint16_t CLICK_SOUND = 14002;
    enum : uint32_t { BF_TITLE_BAND = 1u << 0, BF_ALWAYS_OUTLINED = 1u << 1 };
    // Texel rectangles (left, top, right, bottom) of the piece kinds on the 512-texel page.
    static constexpr int32_t KIND_TEXELS[5][4] = {{0, 12, 7, 19}, {30, 0, 45, 15}, {113, 0, 174, 60}, {11, 0, 26, 15}, {49, 0, 110, 59}};

    struct Piece {
        float x, y, w, h;
        float uv[4];
        // The title band is black at the alpha of corner colour 0.
        bool band = false;
    };
    struct SideRect {
        float uv[4];
        float w, h;
    };

    cUIP_Box();
    ~cUIP_Box() override;

    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    int32_t GetQuadCount() override { return CountPieces(); }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override;
    int32_t RefreshLook() override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Box& operator=(const cUIP_Box& source);
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnAccept(int32_t state, float amount) override;
    int32_t OnInfo(int32_t state, float amount) override;
    int32_t OnLeft(int32_t state, float amount) override;
    int32_t OnRight(int32_t state, float amount) override;
    int32_t OnUp(int32_t state, float amount) override;
    int32_t OnDown(int32_t state, float amount) override;
    int32_t OnBack(int32_t state) override;

    // Quads the box draws; the band forces the top corners to kind 1 first. Re-allocates the quad slots.
    int32_t CountPieces();
    // The side's rectangle, mirrored for its side and moved by half a texel, with the unmirrored size.
    SideRect SideUV(int32_t side) const;
    // The same with the kind-0 rectangle whatever the side's kind.
    SideRect TabUV(int32_t side) const;
    void SetPieceKind1(int32_t side);
    void PulseOutline();
    // The pieces of a W x H box in drawing order, the band's first.
    std::vector<Piece> Pieces(float w, float h) const;
    std::vector<Piece> TitleBandPieces() const;

    uint32_t GetBoxFlags() const { return box_flags; }
    void SetBoxFlags(uint32_t value) { box_flags = value; }
    int32_t GetPieceKind(int32_t side) const { return piece_kinds[side]; }
    // A kind outside 0-4 is taken as 0.
    void SetPieceKind(int32_t side, int32_t kind);
    bool IsPlain() const { return plain != 0; }
    void SetPlain(bool on) { plain = on ? 1 : 0; }
    int32_t GetTextureIndex() const { return texture_index; }
    bool IsActivated() const { return activated != 0; }
    void ClearActivated() { activated = 0; }
    bool IsDynamicDrawing() const { return dynamic_drawing; }
    void SetDynamicDrawing(bool on) { dynamic_drawing = on; }
    cUIP_BoxOutline& GetOutline() { return outline; }
    cUI_Base* GetPopup() const { return tool_tip.Get(); }
    void ClosePopup() { tool_tip.Close(); }

    static cUI_Base* Create() { return new cUIP_Box(); }
    // The node header, frame block and box record, the event blocks; 0 without the texture page.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    static SideRect KindUV(int32_t kind, int32_t side);
    cZE_Texture* PageTexture() const;
    void SetAllCorners(uint8_t alpha);
    void SubmitPieces(cZE_ZPlane_Texture* batch, float w, float h);

    uint32_t box_flags = 0;
    int32_t texture_index = DEFAULT_PAGE;
    int32_t piece_kinds[SIDES] = {};
    int32_t plain = 0;
    bool dynamic_drawing = true;
    cUIP_BoxOutline outline{this};
    int32_t activated = 0;
    cUI_ToolTipHolder tool_tip;
};
