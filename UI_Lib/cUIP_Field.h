/** @file cUIP_Field.h One cell of a list column: its template chain, value bands, records, priming and quads. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cID.h"
#include "cZE_Primitive.h"
#include "cZE_ZPlane_Quad.h"

class cBPC_Reader;
class cUI_Base;
class cUIP_Frame;
class cZE_Font;
class cZE_Texture;
class cZE_ZPlane_Texture;
struct cZE_TextQuad;

// The drawable a cell places its quads through; it draws with its owner list's blend, filter and dynamic mode.
class cUIP_FieldPrimitive : public cZE_Primitive {
public:
    void SetOwner(const cUI_Base* list) { owner = list; }
    int32_t IsDynamic() override;
    int32_t IsDynamicNow() override { return IsDynamic(); }
    // A cell in a batch of its own texture draws only while its list is shown (a tab's page put away hides it).
    int32_t IsShown() override;
    GLenum GetBlendSrc() override;
    GLenum GetBlendDst() override;
    GLint GetTextureFilter() override;

private:
    const cUI_Base* owner = nullptr;
};

class cUIP_Field {
public:
    enum : uint32_t { KIND_TEXT = 1, KIND_PROGRESS = 2, KIND_ICON = 3, KIND_FREQ_BONUS = 4, KIND_LEVEL = 5 };
    // Field flags.
    enum : uint32_t {
        FF_SHOWS_SELECTION = 1u << 0,
        FF_VALUE_BANDS = 1u << 1,
        FF_CURRENT = 1u << 2,
        FF_REBUILD = 1u << 3,
        FF_MARKED = 1u << 4,
        FF_MOVED = 1u << 5,
        FF_NEEDS_PRIMING = 1u << 6,
        FF_BIT7 = 1u << 7,
        FF_SUBMIT = 1u << 8,
        FF_COLOUR_FROM_DATA = 1u << 9,
        FF_BIT10 = 1u << 10,
    };
    static constexpr size_t BASE_RECORD_SIZE = 32;
    static constexpr size_t OPTION_RECORD_SIZE = 36;
    static constexpr size_t TEXT_RECORD_SIZE = 60;
    static constexpr int32_t NO_NUMBER = 31268;
    // The squad list whose players the live match dims.
    static constexpr uint32_t SQUAD_LIST_FIELD = 509;
    static constexpr uint8_t DIMMED_ALPHA = 100;
    // The whole-row cursor bit of a list's panel flags.
    static constexpr uint32_t PANEL_ROW_CURSOR = 1u << 3;

    virtual ~cUIP_Field();
    cUIP_Field(const cUIP_Field&) = delete;
    cUIP_Field& operator=(const cUIP_Field&) = delete;

    // A new field of kind 1-5 with its defaults; null for any other kind.
    static std::unique_ptr<cUIP_Field> Create(uint32_t kind);
    // The kind a record's flag word names (bits 2-6), and the bytes that kind's record takes (0 outside 1-5).
    static uint32_t RecordKind(uint32_t flag_word) { return (flag_word >> 2) & 0x1Fu; }
    static size_t RecordSize(uint32_t kind);

    // --- slots, in order ---
    // Copies `source` into this field (nothing when it is this one): Reset, then the members a cell shares with
    // its source; the kinds then copy their own members from a source of their kind.
    virtual void CopyFrom(const cUIP_Field& source);                        // 1 (27)
    // A new field of the same kind with this one's members.
    virtual std::unique_ptr<cUIP_Field> Clone() const = 0;                  // 2
    cUIP_Field& Assign(const cUIP_Field& source);                           // 3 (28)
    virtual void Reset();                                                   // 4
    virtual int32_t Reserved() { return 1; }                                // 5
    // The block becomes the field's colours unless the chain keeps its own; then the band colour of corner 0
    // times each of the owner's corner colours (the picture kinds' rule; text and progress have their own).
    virtual void ApplyColours(const cZE_QuadColours& block);                // 6
    // Text: the block layout; the other kinds only settle their drawable.
    virtual int32_t DrawSimple(int32_t row, float x, float y);              // 7
    // The cell for the visible row at (x, y) from the owner's top left: 1, or 0 without the font or texture it needs.
    virtual int32_t Draw(int32_t row, float x, float y) = 0;                // 8
    virtual bool NeedsPriming() const { return (flags & FF_NEEDS_PRIMING) != 0; }  // 9
    virtual void SetNeedsPriming(bool on) { SetFlag(FF_NEEDS_PRIMING, on); }        // 10
    // Primes the cell of the visible row when it needs it: 1, or 0 without a binding or data.
    virtual int32_t Update(int32_t row, int32_t column);                    // 11
    virtual bool IsSelectedRow(int32_t row) const;                          // 12
    virtual int32_t Refresh() {                                             // 13
        ResetPrimitive();
        return 1;
    }
    virtual bool IsCurrent() const { return (flags & FF_CURRENT) != 0; }    // 14
    virtual void SetCurrent(bool on);                                       // 15
    virtual cZE_Primitive& GetPrimitive() { return primitive; }             // 16
    virtual void ResetPrimitive();                                          // 17
    virtual bool NeedsRebuild() const { return (flags & FF_REBUILD) != 0; } // 18
    virtual void SetNeedsRebuild(bool on) { SetFlag(FF_REBUILD, on); }      // 19
    virtual bool IsMarked() const { return (flags & FF_MARKED) != 0; }      // 20
    virtual void SetMarked(bool on) { SetFlag(FF_MARKED, on); }             // 21
    virtual bool IsMoved() const { return (flags & FF_MOVED) != 0; }        // 22
    virtual void SetMoved(bool on) { SetFlag(FF_MOVED, on); }               // 23
    virtual void ClearDirty() { flags &= ~(FF_REBUILD | FF_MARKED | FF_MOVED); }  // 24
    virtual const cZE_QuadColours& GetColours() const { return colours; }   // 25
    virtual void SetColours(const cZE_QuadColours& block) { colours = block; }  // 26

    // --- records (read from the menu file's reader or from the scene's memory copy at `offset`) ---
    // The 32 base bytes; false (the reader failed with the field named) when they are not all there, name a
    // primer outside the table or another kind than this field's.
    bool ReadBaseRecord(cBPC_Reader& file);
    bool ReadBaseRecord(const uint8_t* data, size_t size, size_t& offset);
    // The 36-byte record of the progress and frequency-bonus kinds: the base, then a word whose bits 0-1 are
    // the kind's options.
    bool ReadOptionRecord(cBPC_Reader& file);
    bool ReadOptionRecord(const uint8_t* data, size_t size, size_t& offset);

    // --- the template chain ---
    // The last field of the chain (this one without a template).
    const cUIP_Field& Last() const;
    cUIP_Field& Last();
    uint32_t GetKind() const { return Last().kind; }
    float GetWidth() const { return Last().width; }
    float GetHeight() const { return Last().height; }
    float GetHalfHeight() const { return Last().height / 2; }
    cUIP_Frame* GetOwner() const { return Last().owner; }
    bool ShowsSelection() const { return (Last().flags & FF_SHOWS_SELECTION) != 0; }
    bool UsesValueBands() const { return (Last().flags & FF_VALUE_BANDS) != 0; }
    bool HasOverride() const { return Last().keep_colours != 0; }
    // Band colour of a corner (alpha, red, green, blue) with the chain's bands on, else the palette's white.
    void GetBandColour(int32_t corner, uint8_t out[4]) const;
    // The band a value falls in, as a percentage clamped to 100.
    static void BandColourOf(int32_t value, uint8_t out[4]);
    // Whether the live match dims this cell's player on the visible row (the squad list's rule).
    bool IsDimmedSquadPlayer(int32_t row) const;

    // --- the cell's own members ---
    uint32_t GetOwnKind() const { return kind; }
    cUIP_Frame* GetOwnOwner() const { return owner; }
    void SetOwner(cUIP_Frame* list);
    cUIP_Field* GetTemplate() const { return template_field; }
    void SetTemplate(cUIP_Field* field) { template_field = field; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    void SetPosition(float px, float py) {
        x = px;
        y = py;
    }
    void SetSize(float w, float h) {
        width = w;
        height = h;
    }
    uint32_t GetKeepColours() const { return keep_colours; }
    void SetKeepColours(uint32_t on) { keep_colours = on != 0 ? 1 : 0; }
    int32_t GetValue() const { return value; }
    void SetValue(int32_t v) { value = v; }
    uint32_t GetFlags() const { return flags; }
    void SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    uint32_t GetNDSField() const { return nds_field; }
    uint32_t GetNDSContext() const { return nds_context; }
    void SetBinding(uint32_t context, uint32_t field) {
        nds_context = context;
        nds_field = field;
    }
    cID GetLinkedID() const { return linked_id; }
    void SetLinkedID(cID id) { linked_id = id; }
    float GetDrawnX() const { return drawn_x; }
    // The drawable of the quads of a second texture (the frequency-bonus icon); placed with the first.
    cZE_Primitive& GetSecondPrimitive() { return second_primitive; }
    float GetDrawnY() const { return drawn_y; }
    // A list that moves its cells by whole rows gives each place back the position drawn there.
    void SetDrawn(float px, float py) {
        drawn_x = px;
        drawn_y = py;
    }

protected:
    explicit cUIP_Field(uint32_t own_kind);
    // The prime outputs a kind keeps (Update's step 5); `in_store` false: the row lies past the store's count.
    struct Primed;
    // True when the cell must be rebuilt for what it took.
    virtual bool TakePrimed(const Primed& primed) = 0;
    // NDSField and NDSContext both given (the progress bar asks the owner's binding for the context).
    virtual bool HasBinding() const;
    // The options word of a 36-byte record.
    virtual void TakeRecordOptions(uint32_t) {}
    // Whether Update looks at the owner's linked element and sends its submit flag (text and frequency bonus).
    virtual bool PrimesWithSubmit() const { return false; }
    // Whether a binding and an item in the owner's store are needed before priming (progress, icon, level).
    virtual bool NeedsStoreItem() const { return true; }
    // The value-format of the text cell's priming; 0 for the others.
    virtual int32_t PrimeDisplayKind() const { return 0; }
    // Settles the drawable before a draw: reset when a rebuild is due, translation recomputed when moved (or the
    // owner redraws) to the owner's matrix at (px, py) from its top left, one pixel left, in whole pixels.
    void PlaceAt(float px, float py);
    // The quads of one draw go to the owner's layer batch through the font manager's quad sink: dynamic when the
    // owner draws dynamically and has a batch, else into the drawable's `quads` static slots.
    // Each drawable draws with one texture: a cell whose quads use two (the bonus icon) puts the second texture's
    // quads in its second drawable.
    struct Submission {
        cZE_ZPlane_Texture* batch = nullptr;
        bool dynamic = false;
        cUIP_FieldPrimitive* drawable = nullptr;
    };
    Submission BeginQuads(uint32_t quads, cZE_Texture* texture, bool second = false);
    void Emit(const Submission& s, const cZE_TextQuad& quad) const;
    void EndQuads(const Submission& s);
    // The block becomes the field's colours unless the chain keeps its own.
    void TakeColourBlock(const cZE_QuadColours& block);
    // The UI's default font (the 18-point bitmap font), or null.
    static cZE_Font* DefaultFont();
    // Texture page n's loaded texture, or null.
    static cZE_Texture* PageTexture(int32_t n);
    static uint32_t PackColour(const uint8_t c[4]);
    // A quad at (qx, qy) of (w, h) from the top left, textured by `uv` of `texture`.
    static cZE_TextQuad MakeQuad(float qx, float qy, float w, float h, cZE_Texture* texture, const float uv[4],
                                 uint32_t colour);

    uint32_t kind = 0;
    cUIP_Frame* owner = nullptr;
    float x = 0, y = 0;
    float width = 1, height = 1;
    uint32_t keep_colours = 0;
    cZE_QuadColours colours;
    int32_t value = 0;
    uint32_t flags = 0;
    cUIP_FieldPrimitive primitive;
    cUIP_FieldPrimitive second_primitive;
    cUIP_Field* template_field = nullptr;
    uint32_t nds_field = 0;
    uint32_t nds_context = 0;
    cID linked_id;
    float drawn_x = 0, drawn_y = 0;
};

// What a priming handed back, as each kind keeps it.
struct cUIP_Field::Primed {
    bool in_store = true;
    bool submitted = false;  // the priming carried the submit flag
    const char* text = "";
    int32_t value = 0;
    int32_t value_2 = 0;
    cID linked_id;
    uint8_t colour[4] = {255, 255, 255, 255};
    int32_t view_mode = 0;
    cID icon_id;
    float uv[4] = {0, 0, 1, 1};
};
