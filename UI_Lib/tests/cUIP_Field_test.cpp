/** @file cUIP_Field_test.cpp Cell fields: defaults, copies, the template chain, bands, records, priming, quads, dimming. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "NDS_PrimerHarness.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "ZPlaneFixtures.h"
#include "cBPC_CharMap.h"
#include "cBPC_Reader.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cRM_System.h"
#include "cUIP_Field.h"
#include "cUIP_Field_FreqBonus.h"
#include "cUIP_Field_Icon.h"
#include "cUIP_Field_Level.h"
#include "cUIP_Field_Progress.h"
#include "cUIP_Field_Text.h"
#include "cUIP_Frame.h"
#include "cUIP_GameLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// SetUp registers ScriptedPrimer under this pair and Cell() binds its models to it, so both uses
// have to stay on these constants for a cell to reach the script.
constexpr uint32_t kContext = 3, kField = 40;
// Players' IDs as the core numbers them.
constexpr uint16_t kPlayerType = 7003;

// The list that owns the cells: a frame with an ID store.
class TestList : public cUIP_Frame {
public:
    // The store is a member, so the pointer handed to the cells lasts as long as the list does.
    cNDS_Store* GetStore() override { return &store; }
    // The binding as a node header would give it: context, field and the send channel.
    void Bind(uint32_t context, uint32_t field, uint8_t send_channel = 255) {
        uint8_t block[48] = {};
        // Context sits in the low 6 bits and the field starts at bit 6: Bind(3, 1) gives 3 | 64 =
        // 67. A context of 64 or more would spill into the field number.
        const uint32_t word0 = context | (field << 6);
        std::memcpy(block, &word0, 4);
        block[40] = 255;
        // Byte 41 carries the send channel that a submitted text cell posts on; the text priming
        // test passes 7 here and then reads system context 7.
        block[41] = send_channel;
        binding.SetFromNodeHeader(block);
    }
    // Leaves the store holding exactly these items in this order, because Clear drops what an
    // earlier call put there.
    void Fill(const std::vector<cID>& items) {
        store.Create_Store(cNDS_Base_Store::ID);
        store.Clear();
        // Resize makes room without adding entries: Add still fills from index 0, and the tests
        // count on that when they expect the third item at row 2.
        store.Get_ID_List()->Resize(static_cast<int32_t>(items.size()));
        for (cID id : items) store.Get_ID_List()->Add(id);
    }
    cNDS_Store store;
};

// What the primer was asked and what it answers.
struct PrimerScript {
    // The members down to `calls` are written by the primer for the test to check; those from
    // `value` on are set by the test and handed to the cell. Row -1 means the primer has not been
    // asked yet.
    int32_t row = -1;
    cID source;
    bool submission = false;
    int32_t display_kind = -1;
    int32_t calls = 0;
    int32_t value = 0;
    int32_t value_2 = 0;
    int32_t view_mode = 0;
    float uv[4] = {0, 0, 1, 1};
    cID icon;
    // Colours are stored alpha first, so index 1 is 10 and index 3 is 30 in the checks further
    // down.
    uint8_t colour[4] = {255, 10, 20, 30};
};
// Global because the primer is registered as a plain function and has no object to keep state in.
// SetUp puts it back to its defaults, so no answer carries over from one test to the next.
PrimerScript g_script;

// Notes the request first, then fills in the answer from g_script and returns 1. Tests change
// g_script before Update to steer what a cell receives, and read it afterwards to see what the
// cell asked for.
int32_t ScriptedPrimer(cNDS_Prime* p) {
    ++g_script.calls;
    g_script.row = p->selection_index;
    g_script.source = p->source_id;
    g_script.submission = p->IsSubmission();
    g_script.display_kind = p->data_parameter;
    // The text depends on the row alone, so priming the same row twice gives the same text; the
    // check that an unchanged text needs no rebuild relies on this.
    p->text = "row " + std::to_string(p->selection_index);
    p->sort_value = g_script.value;
    p->second_value = g_script.value_2;
    // The linked item is simply the source item, which lets a test read from GetLinkedID which row
    // of the store the cell was primed from.
    p->linked_id = p->source_id;
    p->picture.SetViewMode(g_script.view_mode);
    p->picture.SetIconID(g_script.icon);
    std::memcpy(p->picture.uv, g_script.uv, sizeof g_script.uv);
    std::memcpy(p->colour, g_script.colour, 4);
    return 1;
}

class FakeGameLink : public cUIP_GameLink {
public:
    bool IsUserSidePlaying() const override { return playing; }
    UIP_SquadPlayerFacts FindSquadPlayer(cID player) const override {
        // Facts go out for the one known player; another ID gets default-made facts. The "not
        // found" case below keeps the player known and clears the found member of the facts
        // instead.
        return player == known ? facts : UIP_SquadPlayerFacts{};
    }
    int32_t CountUserSubstitutions() const override { return substitutions; }
    bool playing = true;
    cID known;
    UIP_SquadPlayerFacts facts;
    int32_t substitutions = 0;
};

// Sets up what a cell needs to be primed and drawn: the character map, a default font, the
// resource system, a registered primer and a list of 200 x 100 as owner. The pages and the list's
// items are left to the tests, since several of them check what happens without these.
class Fields : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        font->fonts.SetDefaultFont(Font());
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        // Cleared before registering, so that the scripted primer is the one entry the tests work
        // with.
        harness.System().Clear();
        ASSERT_EQ(harness.System().Register_Primer(kContext, kField, ScriptedPrimer), 1);
        g_script = PrimerScript();
        // The list's size matters for placing: half of it, 100 and 50, lies between its matrix
        // position and its top left corner.
        list.SetWidth(200);
        list.SetHeight(100);
        list.Bind(kContext, 1);
    }
    void TearDown() override {
        // The link a test installs is a local object of that test and is gone by now, so the
        // global pointer has to be dropped before another test draws.
        UI_SetGameLink(nullptr);
        rm.Reset();
        font.reset();
        cBPC_CharMap::Free();
        zplane::RecordingTest::TearDown();
    }
    cZE_Font* Font() { return font->fonts.GetFont(font->number); }
    // Texture page n, `size` texels square, of the current set.
    void Page(int32_t n, cZE_Texture& texture, int32_t size = 512) {
        // The GL name differs by page, 71 for page 1 and 72 for page 2. The texture belongs to the
        // caller and is compared by address in the drawn quads, so it has to stay alive while the
        // cells draw.
        texture.AdoptGLName(static_cast<GLuint>(70 + n), size, size);
        cRM_Resource* r = rm.CreateResource(1, n, RESOURCE_TEXPAGE, "page.tpg");
        // A fatal assertion needs a function returning void, and it leaves this helper without
        // ending the test that called it.
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&texture);
    }
    // A cell of the kind under a template of the same kind, owned by the list and bound to the scripted primer.
    template <class Kind>
    std::unique_ptr<Kind> Cell(Kind& model, float w = 100, float h = 20) {
        // The model is filled in before the copy, so the cell gets the owner, size and binding
        // both in its own members and through the template. The cell keeps a pointer to the model,
        // which therefore has to outlive it.
        model.SetOwner(&list);
        model.SetSize(w, h);
        model.SetBinding(kContext, kField);
        auto cell = std::make_unique<Kind>();
        cell->Assign(model);
        // After this the cell reads its shared properties from the model. Tests change the options
        // or size of the model to affect the cell; the same change on the cell itself would not
        // count.
        cell->SetTemplate(&model);
        return cell;
    }
    // The font log grows with each draw, so tests clear it first and can then count the quads of a
    // single Draw.
    std::vector<cZE_TextQuad>& Quads() { return font->log.static_quads; }

    cBPC_TypeID_System types;
    QualitySettings settings;
    cRM_System rm;
    std::unique_ptr<UI_TestFont> font;
    NDS_PrimerHarness harness;
    TestList list;
};

}  // namespace

TEST(FieldKinds, EachKindStartsFromItsDefaultsAndResetKeepsOnlyTheDirtyFlags) {
    struct Case {
        uint32_t kind;
        // Size in the menu file: 32 bytes shared by the kinds, plus 4 for an options word (36), or
        // plus 28 for the text members (60).
        size_t record;
        bool bands;
    };
    const Case cases[] = {{cUIP_Field::KIND_TEXT, 60, false},
                          {cUIP_Field::KIND_PROGRESS, 36, true},
                          {cUIP_Field::KIND_ICON, 32, false},
                          {cUIP_Field::KIND_FREQ_BONUS, 36, true},
                          {cUIP_Field::KIND_LEVEL, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<cUIP_Field> f = cUIP_Field::Create(c.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetKind(), c.kind);
        EXPECT_EQ(cUIP_Field::RecordSize(c.kind), c.record);
        EXPECT_EQ(f->UsesValueBands(), c.bands);
        // Raising bits 0 to 10 first shows what Reset clears as well as what it sets. The expected
        // 0x78 is 8 + 16 + 32 + 64, bits 3 to 6.
        for (uint32_t bit = 0; bit <= 10; ++bit) f->SetFlag(1u << bit, true);
        f->SetSize(50, 30);
        f->SetValue(7);
        f->Reset();
        // Bits 0, 1, 2, 7, 8, 9 and 10 cleared, 3, 4 and 5 set; 6 (priming) untouched; the kinds' own band default.
        EXPECT_EQ(f->GetFlags(), 0x78u | (c.bands ? cUIP_Field::FF_VALUE_BANDS : 0u));
        // The size goes back to 1 x 1 rather than to zero, and the value to 0, while the kind is
        // not touched.
        EXPECT_EQ(f->GetWidth(), 1.0f);
        EXPECT_EQ(f->GetHeight(), 1.0f);
        EXPECT_EQ(f->GetValue(), 0);
        EXPECT_EQ(f->GetKind(), c.kind);
    }
    // Kinds run from 1 to 5, so 0 and 6 are the first numbers outside on either side. They give a
    // null pointer and a record size of 0, which callers have to check for.
    EXPECT_EQ(cUIP_Field::Create(0), nullptr);
    EXPECT_EQ(cUIP_Field::Create(6), nullptr);
    EXPECT_EQ(cUIP_Field::RecordSize(6), 0u);

    cUIP_Field_Text text;
    EXPECT_EQ(text.GetText(), "Not Def");
    EXPECT_EQ(text.GetAlignment(), cUIP_Field_Text::ALIGN_CENTRE);
    const uint8_t black[4] = {255, 0, 0, 0}, white[4] = {255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(text.GetShadowColour(), black, 4), 0);
    EXPECT_EQ(std::memcmp(text.GetOwnTextColour(), white, 4), 0);
    EXPECT_EQ(cUIP_Field_Progress().GetOptions(), cUIP_Field_Progress::PO_SHADOW);
    EXPECT_EQ(cUIP_Field_FreqBonus().GetOptions(), cUIP_Field_FreqBonus::ALIGN_CENTRE);
}

TEST(FieldKinds, CopiesTakeTheSharedMembersAndEachKindsOwn) {
    TestList owner;
    cUIP_Field_Text model;
    model.SetOwner(&owner);
    model.SetPosition(4, 5);
    model.SetSize(80, 18);
    model.SetBinding(9, 300);
    // The alignment is a number inside the options word, so it is shifted into place; GetAlignment
    // takes it out again.
    model.SetOptions(cUIP_Field_Text::ALIGN_RIGHT << cUIP_Field_Text::TO_ALIGN_SHIFT);
    model.SetFontID(cID(5, 3));
    model.SetDisplayKind(4);
    model.SetText("Name");
    model.SetLinkedID(cID(12, 8));
    // The flags Assign carries over. The value band flag is missing because it is lowered on the
    // model below, and the submit flag because a copy must not repeat the user's action.
    const uint32_t copied = cUIP_Field::FF_SHOWS_SELECTION | cUIP_Field::FF_CURRENT | cUIP_Field::FF_BIT7 |
                            cUIP_Field::FF_COLOUR_FROM_DATA | cUIP_Field::FF_BIT10;
    for (uint32_t bit = 0; bit <= 10; ++bit) model.SetFlag(1u << bit, true);
    model.SetFlag(cUIP_Field::FF_VALUE_BANDS, false);
    // Lowering the rebuild flag on the model shows that the raised one on the copy comes from
    // Assign itself.
    model.ClearDirty();

    cUIP_Field_Text cell;
    cell.Assign(model);
    EXPECT_EQ(cell.GetOwnOwner(), &owner);
    EXPECT_EQ(cell.GetX(), 4.0f);
    EXPECT_EQ(cell.GetY(), 5.0f);
    EXPECT_EQ(cell.GetWidth(), 80.0f);
    EXPECT_EQ(cell.GetNDSField(), 300u);
    EXPECT_EQ(cell.GetNDSContext(), 9u);
    EXPECT_EQ(cell.GetLinkedID(), cID(12, 8));
    EXPECT_EQ(cell.GetAlignment(), cUIP_Field_Text::ALIGN_RIGHT);
    EXPECT_EQ(cell.GetFontID(), cID(5, 3));
    EXPECT_EQ(cell.GetDisplayKind(), 4);
    EXPECT_EQ(cell.GetText(), "Name");
    // The submit flag stays behind; the copy must be rebuilt, placed and primed.
    EXPECT_EQ(cell.GetFlags(), copied | 0x78u);

    // Copying a field onto itself has to do nothing. Run as a normal copy it would raise the dirty
    // flags, and the comparison with the earlier flags would fail.
    const uint32_t before = model.GetFlags();
    model.CopyFrom(model);
    EXPECT_EQ(model.GetFlags(), before);
    EXPECT_EQ(model.GetText(), "Name");

    cUIP_Field_Progress bar;
    bar.SetOptions(cUIP_Field_Progress::PO_SECOND_BAR);
    // The band flag is off on the source, yet the clone uses bands: a copied bar starts from its
    // kind's own band default instead of the source's setting.
    bar.SetFlag(cUIP_Field::FF_VALUE_BANDS, false);
    // Clone returns the base type but builds the source's kind, so the cast below is valid for as
    // long as the kind check holds.
    std::unique_ptr<cUIP_Field> bar_copy = bar.Clone();
    EXPECT_EQ(bar_copy->GetOwnKind(), cUIP_Field::KIND_PROGRESS);
    EXPECT_EQ(static_cast<cUIP_Field_Progress&>(*bar_copy).GetOptions(), cUIP_Field_Progress::PO_SECOND_BAR);
    EXPECT_TRUE(bar_copy->UsesValueBands());
    cUIP_Field_FreqBonus bonus;
    bonus.SetOptions(cUIP_Field_FreqBonus::ALIGN_RIGHT);
    std::unique_ptr<cUIP_Field> bonus_copy = bonus.Clone();
    EXPECT_EQ(static_cast<cUIP_Field_FreqBonus&>(*bonus_copy).GetOptions(), cUIP_Field_FreqBonus::ALIGN_RIGHT);
    EXPECT_EQ(cUIP_Field_Icon().Clone()->GetOwnKind(), cUIP_Field::KIND_ICON);
    EXPECT_EQ(cUIP_Field_Level().Clone()->GetOwnKind(), cUIP_Field::KIND_LEVEL);
}

TEST(FieldBands, ValuesPickTheirBandOnlyWhenTheChainUsesThem) {
    struct Case {
        int32_t value;
        bool bands;
        // Fourth byte of the colour and the one that tells the bands apart: 250 up to 60, 200 up
        // to 70, 150 up to 80, 100 up to 90 and 50 above that.
        uint8_t blue;
    };
    // The pairs 60/61, 70/71, 80/81 and 90/91 pin the upper end of a band as belonging to it.
    // Negative values fall into the first band; 250 and 31268 take the last one like 100. With
    // bands off the result is plain white.
    const Case cases[] = {{-5, true, 250},  {60, true, 250},  {61, true, 200},  {70, true, 200},    {71, true, 150},
                          {80, true, 150},  {81, true, 100},  {90, true, 100},  {91, true, 50},     {100, true, 50},
                          {250, true, 50},  {31268, true, 50}, {95, false, 255}, {0, false, 255}};
    cUIP_Field_Level model;
    cUIP_Field_Level cell;
    cell.SetTemplate(&model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cell's own band flag is not the one that counts.
        model.SetFlag(cUIP_Field::FF_VALUE_BANDS, c.bands);
        cell.SetFlag(cUIP_Field::FF_VALUE_BANDS, !c.bands);
        cell.SetValue(c.value);
        // GetBandColour is asked per corner, but a band has one colour for the four of them.
        for (int32_t corner = 0; corner < 4; ++corner) {
            uint8_t out[4];
            cell.GetBandColour(corner, out);
            const uint8_t expected[4] = {255, static_cast<uint8_t>(c.bands ? 254 : 255),
                                         static_cast<uint8_t>(c.bands ? 252 : 255), c.blue};
            EXPECT_EQ(std::memcmp(out, expected, 4), 0) << "corner " << corner;
        }
    }
}

TEST(FieldChain, CellsReadTheTemplatesPropertiesAndTheFirstColourFromData) {
    TestList owner;
    // The chain runs cell, middle, last. The three get different sizes and alignments so that a
    // value read from the wrong link shows up.
    cUIP_Field_Text last, middle, cell;
    last.SetOwner(&owner);
    last.SetSize(120, 24);
    last.SetOptions(cUIP_Field_Text::TO_UPPER | (cUIP_Field_Text::ALIGN_LEFT << cUIP_Field_Text::TO_ALIGN_SHIFT));
    last.SetDisplayKind(2);
    middle.SetSize(10, 10);
    // A right alignment in the middle of the chain must be ignored, since the last template's left
    // alignment is the one that counts.
    middle.SetOptions(cUIP_Field_Text::ALIGN_RIGHT << cUIP_Field_Text::TO_ALIGN_SHIFT);
    middle.SetTemplate(&last);
    cell.SetSize(5, 5);
    cell.SetTemplate(&middle);
    EXPECT_EQ(cell.GetWidth(), 120.0f);
    // Half of the last template's 24, not of the cell's own 5.
    EXPECT_EQ(cell.GetHalfHeight(), 12.0f);
    EXPECT_EQ(cell.GetOwner(), &owner);
    EXPECT_EQ(cell.GetAlignment(), cUIP_Field_Text::ALIGN_LEFT);
    EXPECT_EQ(cell.GetDisplayKind(), 2);
    // A change of the template is a change of every cell.
    last.SetSize(60, 24);
    last.SetFlag(cUIP_Field::FF_VALUE_BANDS, true);
    last.SetFlag(cUIP_Field::FF_SHOWS_SELECTION, true);
    EXPECT_EQ(cell.GetWidth(), 60.0f);
    EXPECT_TRUE(cell.UsesValueBands());
    EXPECT_TRUE(cell.ShowsSelection());
    // Upper case comes from the chain too.
    EXPECT_TRUE(cell.SetText("smith"));
    EXPECT_EQ(cell.GetText(), "SMITH");
    // SetText reports whether the stored text changed, and compares after the upper casing:
    // "smith" becomes "SMITH", which is already there.
    EXPECT_FALSE(cell.SetText("smith"));
    // Null is refused and leaves the text alone; the empty text after it still counts as a change,
    // so null had not emptied it.
    EXPECT_FALSE(cell.SetText(nullptr));
    EXPECT_TRUE(cell.SetText(""));
    EXPECT_EQ(cell.GetText(), "");

    const uint8_t own[4] = {255, 1, 1, 1}, mid[4] = {255, 2, 2, 2}, end[4] = {255, 3, 3, 3};
    cell.SetTextColour(own);
    middle.SetTextColour(mid);
    last.SetTextColour(end);
    struct Case {
        bool cell_data, middle_data, last_data;
        uint8_t expected;
    };
    // The search starts at the cell and stops at the first field whose colour comes from data.
    // When none is flagged, the last template's colour is used, which is why the two last rows
    // both expect 3.
    const Case cases[] = {{true, true, false, 1}, {false, true, false, 2}, {false, false, true, 3}, {false, false, false, 3}};
    for (const Case& c : cases) {
        cell.SetFlag(cUIP_Field::FF_COLOUR_FROM_DATA, c.cell_data);
        middle.SetFlag(cUIP_Field::FF_COLOUR_FROM_DATA, c.middle_data);
        last.SetFlag(cUIP_Field::FF_COLOUR_FROM_DATA, c.last_data);
        uint8_t out[4];
        cell.GetTextColour(out);
        EXPECT_EQ(out[1], c.expected);
    }
}

TEST_F(Fields, AChainWithoutAFontTakesTheDefaultFontAndKeepsIt) {
    cUIP_Field_Text model, cell;
    cell.SetTemplate(&model);
    EXPECT_EQ(cell.GetFont(), Font());
    // Asking through the cell writes the default font's handle into the model at the end of the
    // chain, so the other cells under that template find it there.
    EXPECT_EQ(model.GetFontID(), cID::FromValue(Font()->GetHandle()));
    EXPECT_EQ(cell.GetFontID(), model.GetFontID());
}

namespace {
// Writes the low byte first, as the records store it: 0x00050004 becomes 04 00 05 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    // The float's bits are copied as they are, which also lets NAN reach a record unchanged.
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
// Eight words of 4 bytes, 32 in all: flag word, x, y, width, height, a filler, field and context.
// The kinds with more members append theirs to this.
std::vector<uint8_t> BaseRecord(uint32_t word, float w, float h, uint32_t field, uint32_t context) {
    std::vector<uint8_t> out;
    PutU32(out, word);
    PutF32(out, 6);
    PutF32(out, 7);
    PutF32(out, w);
    PutF32(out, h);
    // A striking value in the word at offset 20. A reader that slipped by one word would take it
    // for the field number and refuse the record.
    PutU32(out, 0xDEADBEEF);
    PutU32(out, field);
    PutU32(out, context);
    return out;
}
std::vector<uint8_t> TextRecord(uint32_t string_and_options, uint32_t display_kind, uint32_t font) {
    // Selection in bit 0, kind 1 from bit 2 and colour from data in bit 8, together 0x105. What
    // follows adds 28 bytes, which brings the record to 60.
    std::vector<uint8_t> out = BaseRecord(1u | (1u << 2) | (1u << 8), 90, 22, 140, 2);
    PutU32(out, string_and_options);
    const uint8_t shadow[4] = {200, 1, 2, 3}, ink[4] = {255, 9, 8, 7};
    out.insert(out.end(), shadow, shadow + 4);
    out.insert(out.end(), ink, ink + 4);
    PutF32(out, 1.5f);
    PutF32(out, 2.5f);
    PutU32(out, display_kind);
    PutU32(out, font);
    return out;
}
}  // namespace

TEST_F(Fields, RecordsFillTheFieldFromTheMenuFileOrItsMemoryCopy) {
    // Flag word: selection, bands, kind 2, keep colours, colour from data; bits above 8 ignored.
    const uint32_t word = 1u | 2u | (2u << 2) | (1u << 7) | (1u << 8) | (1u << 12);
    std::vector<uint8_t> bytes = BaseRecord(word, 40, 12, 777, 21);
    PutU32(bytes, 3);  // the progress options word: shadow and second bar
    // The kind can be read from the flag word alone, before a field exists to read the rest of the
    // record.
    EXPECT_EQ(cUIP_Field::RecordKind(word), cUIP_Field::KIND_PROGRESS);
    cUIP_Field_Progress bar;
    cBPC_Reader file(bytes.data(), bytes.size());
    ASSERT_TRUE(bar.ReadOptionRecord(file));
    EXPECT_TRUE(file.AtEnd());
    // Bit 7 of the record, keep colours, ends up in a member of its own and not among the flags.
    // The 0x38 is the three dirty bits 3 to 5; the priming bit 6 stays down after a read.
    EXPECT_EQ(bar.GetFlags() & 0x3FFu, cUIP_Field::FF_SHOWS_SELECTION | cUIP_Field::FF_VALUE_BANDS |
                                           cUIP_Field::FF_COLOUR_FROM_DATA | 0x38u);
    EXPECT_EQ(bar.GetKeepColours(), 1u);
    EXPECT_EQ(bar.GetX(), 6.0f);
    EXPECT_EQ(bar.GetY(), 7.0f);
    EXPECT_EQ(bar.GetWidth(), 40.0f);
    EXPECT_EQ(bar.GetHeight(), 12.0f);
    EXPECT_EQ(bar.GetNDSField(), 777u);
    EXPECT_EQ(bar.GetNDSContext(), 21u);
    EXPECT_EQ(bar.GetOptions(), 3u);

    // A text record and then a level record, read one after the other from the scene's copy.
    cUI_Scene scene;
    // The first argument holds two things: bit 19 reads back as the upper case option, and the low
    // part is string number 0, which reads as a single blank here. The font word splits into type
    // 5 and number 4.
    std::vector<uint8_t> image = TextRecord(0x00080000u | 0, 3, 0x00050004u);
    const std::vector<uint8_t> level = BaseRecord(5u << 2, 30, 10, 5, 6);
    image.insert(image.end(), level.begin(), level.end());
    // The readers move this offset on by the record's size: 0, then 60 after the text record, then
    // 92 after the 32 bytes of the level record. That is how records stored back to back are
    // walked.
    size_t offset = 0;
    cUIP_Field_Text text;
    ASSERT_TRUE(text.ReadTextRecord(image.data(), image.size(), offset, &scene));
    EXPECT_EQ(offset, 60u);
    EXPECT_EQ(text.GetText(), " ");
    EXPECT_EQ(text.GetOptions(), cUIP_Field_Text::TO_UPPER);
    EXPECT_EQ(text.GetDisplayKind(), 3);
    EXPECT_EQ(text.GetFontID(), cID(5, 4));
    EXPECT_EQ(text.GetShadowColour()[0], 200);
    EXPECT_EQ(text.GetOwnTextColour()[3], 7);
    EXPECT_EQ(text.GetRecordFloats()[1], 2.5f);
    cUIP_Field_Level stars;
    ASSERT_TRUE(stars.ReadBaseRecord(image.data(), image.size(), offset));
    EXPECT_EQ(offset, 92u);
    EXPECT_EQ(stars.GetOwnKind(), cUIP_Field::KIND_LEVEL);

    // A string the scene's table does not hold.
    const std::vector<uint8_t> missing = TextRecord(0x00080000u | 12, 0, 0);
    cBPC_Reader missing_file(missing.data(), missing.size());
    ASSERT_TRUE(text.ReadTextRecord(missing_file, &scene));
    EXPECT_EQ(text.GetText(), "NOT LOCALISED");
    const std::vector<uint8_t> plain = TextRecord(12, 0, 0);
    cBPC_Reader no_scene(plain.data(), plain.size());
    ASSERT_TRUE(text.ReadTextRecord(no_scene, nullptr));
    EXPECT_EQ(text.GetText(), "Not Localised");
}

TEST_F(Fields, ShortOrDamagedRecordsAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t kind;
        const char* field;
    };
    // Kind 3 is the right one for the icon that reads it, so the width is the one thing wrong.
    std::vector<uint8_t> nan_width = BaseRecord(3u << 2, NAN, 10, 1, 1);
    const std::vector<uint8_t> text = TextRecord(1, 0, 0);
    const std::vector<uint8_t> base = BaseRecord(4u << 2, 10, 10, 1, 1);
    // The cuts are one byte short, to hit the last member: 31 of 32 bytes breaks the context at
    // offset 28, and 59 of 60 breaks the font at offset 56. The "options missing" record is a
    // whole base record of 32 bytes where 36 are needed.
    const Case cases[] = {
        {"base cut", std::vector<uint8_t>(base.begin(), base.begin() + 31), cUIP_Field::KIND_ICON, "field NDS context"},
        {"options missing", base, cUIP_Field::KIND_FREQ_BONUS, "field options"},
        {"text cut", std::vector<uint8_t>(text.begin(), text.begin() + 59), cUIP_Field::KIND_TEXT, "text font"},
        {"width not a number", nan_width, cUIP_Field::KIND_ICON, "field width"},
        {"field beyond the table", BaseRecord(3u << 2, 10, 10, 1278, 1), cUIP_Field::KIND_ICON, "field NDS field"},
        {"context beyond the table", BaseRecord(5u << 2, 10, 10, 1, 46), cUIP_Field::KIND_LEVEL, "field NDS context"},
        {"another kind's record", BaseRecord(5u << 2, 10, 10, 1, 1), cUIP_Field::KIND_ICON, "field kind"},
        {"no kind", BaseRecord(0, 10, 10, 1, 1), cUIP_Field::KIND_LEVEL, "field kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<cUIP_Field> f = cUIP_Field::Create(c.kind);
        cBPC_Reader file(c.bytes.data(), c.bytes.size());
        size_t offset = 0;
        bool read = false, read_copy = false;
        // Text has its own readers because it looks its string up in a scene. Kinds with a 36 byte
        // record go through the option readers, the rest through the base readers.
        if (c.kind == cUIP_Field::KIND_TEXT) {
            auto& t = static_cast<cUIP_Field_Text&>(*f);
            read = t.ReadTextRecord(file, nullptr);
            read_copy = t.ReadTextRecord(c.bytes.data(), c.bytes.size(), offset, nullptr);
        } else if (cUIP_Field::RecordSize(c.kind) == cUIP_Field::OPTION_RECORD_SIZE) {
            read = f->ReadOptionRecord(file);
            read_copy = f->ReadOptionRecord(c.bytes.data(), c.bytes.size(), offset);
        } else {
            read = f->ReadBaseRecord(file);
            read_copy = f->ReadBaseRecord(c.bytes.data(), c.bytes.size(), offset);
        }
        EXPECT_FALSE(read);
        EXPECT_FALSE(read_copy);
        // A refused record leaves the offset where it was, so a caller can tell that nothing was
        // consumed.
        EXPECT_EQ(offset, 0u);
        ASSERT_TRUE(file.Failed());
        EXPECT_STREQ(file.FailedField(), c.field);
    }
    // An offset beyond the copy reads nothing.
    size_t offset = 1000;
    cUIP_Field_Icon icon;
    EXPECT_FALSE(icon.ReadBaseRecord(base.data(), base.size(), offset));
    EXPECT_EQ(offset, 1000u);
}

TEST_F(Fields, ATextCellPrimesItsListRowAndPostsWhatTheUserChose) {
    list.Fill({cID(kPlayerType, 11), cID(kPlayerType, 12), cID(kPlayerType, 13)});
    // The list data shifts the row: the cell on row 1 is primed from 1 + 1 = 2, the third item.
    list.SetListData(1);
    list.Bind(kContext, 1, 7);
    cUIP_Field_Text model;
    model.SetDisplayKind(0);
    std::unique_ptr<cUIP_Field_Text> cell = Cell(model);
    g_script.value = 31268;
    ASSERT_TRUE(cell->NeedsPriming());
    // ClearDirty lowers the rebuild flag but leaves the priming flag up, so the Update below still
    // asks the primer.
    cell->ClearDirty();
    EXPECT_EQ(cell->Update(1, 0), 1);
    EXPECT_EQ(g_script.row, 2);
    EXPECT_EQ(g_script.source, cID(kPlayerType, 13));
    EXPECT_FALSE(g_script.submission);
    EXPECT_EQ(cell->GetText(), "row 2");
    EXPECT_EQ(cell->GetValue(), 31268);
    EXPECT_EQ(cell->GetLinkedID(), cID(kPlayerType, 13));
    EXPECT_FALSE(cell->NeedsPriming());
    EXPECT_TRUE(cell->NeedsRebuild());
    // Priming alone posts nothing; the send channel stays empty until the user submits.
    EXPECT_EQ(cUI_System::Get()->GetContext(7), cID());

    // Primed again to the same text: nothing to rebuild. Without the priming flag the primer is not asked.
    cell->ClearDirty();
    cell->SetNeedsPriming(true);
    EXPECT_EQ(cell->Update(1, 0), 1);
    EXPECT_FALSE(cell->NeedsRebuild());
    EXPECT_EQ(cell->Update(1, 0), 1);
    // Three updates so far but two calls, because the last one found the priming flag already
    // lowered.
    EXPECT_EQ(g_script.calls, 2);

    // The user acted on the cell: the primer hears it and the chosen item goes out on the send channel.
    cell->SetFlag(cUIP_Field::FF_SUBMIT, true);
    cell->SetNeedsPriming(true);
    EXPECT_EQ(cell->Update(0, 0), 1);
    EXPECT_TRUE(g_script.submission);
    // Row 0 plus the list data of 1 is the second item, player 12.
    EXPECT_EQ(cUI_System::Get()->GetContext(7), cID(kPlayerType, 12));
    // Update lowers the submit flag after passing it on, so one user action is sent once.
    EXPECT_EQ(cell->GetFlags() & cUIP_Field::FF_SUBMIT, 0u);

    // A row past the store shows an empty text and stands for nothing.
    cell->SetNeedsPriming(true);
    // Row 2 + 1 = 3 is past the three items. Update still returns 1 because the cell has reached a
    // valid state, the empty one, and the call count stays at 3 because the primer is left out.
    EXPECT_EQ(cell->Update(2, 0), 1);
    EXPECT_EQ(g_script.calls, 3);
    EXPECT_EQ(cell->GetText(), "");
    EXPECT_EQ(cell->GetLinkedID(), cID());
    EXPECT_TRUE(cell->NeedsRebuild());

    // Without a binding the cell cannot be primed.
    cell->SetBinding(0, kField);
    cell->SetNeedsPriming(true);
    // The cell's own binding counts for a text cell, as the model still has its context. The
    // failed update keeps the priming flag up, so the cell stays due for priming.
    EXPECT_EQ(cell->Update(0, 0), 0);
    EXPECT_TRUE(cell->NeedsPriming());
}

TEST_F(Fields, EachKindKeepsWhatItsPrimingGaveAndShowsItsEmptyFormPastTheStore) {
    cZE_Texture default_icon;
    default_icon.AdoptGLName(90, 32, 32);
    // Registered under the number the default icon resolves to, so that Draw can find a texture
    // once the icon cell falls back to it.
    cRM_Resource* r = rm.CreateResource(1, 10424, RESOURCE_ZTEXTURE, "cell.tex");
    ASSERT_NE(r, nullptr);
    r->SetLoaded(&default_icon);
    list.Fill({cID(kPlayerType, 4)});
    g_script.value = 31268;
    g_script.value_2 = 31268;
    g_script.view_mode = 2;
    g_script.uv[0] = 0.25f;
    g_script.uv[2] = 0.5f;

    cUIP_Field_Progress bar_model;
    std::unique_ptr<cUIP_Field_Progress> bar = Cell(bar_model);
    EXPECT_EQ(bar->Update(0, 0), 1);
    EXPECT_EQ(bar->GetValue(), 31268);
    // The primer answered 31268 for both values. The bar keeps the first as it came but turns the
    // second into 1, while the bonus cell below keeps both unchanged.
    EXPECT_EQ(bar->GetSecondValue(), 1);
    EXPECT_EQ(bar->GetSecondColour()[1], 10);

    cUIP_Field_FreqBonus bonus_model;
    std::unique_ptr<cUIP_Field_FreqBonus> bonus = Cell(bonus_model);
    bonus->SetFlag(cUIP_Field::FF_SUBMIT, true);
    EXPECT_EQ(bonus->Update(0, 0), 1);
    EXPECT_TRUE(g_script.submission);
    EXPECT_EQ(bonus->GetValue(), 31268);
    EXPECT_EQ(bonus->GetBonus(), 31268);
    EXPECT_EQ(bonus->GetFlags() & cUIP_Field::FF_SUBMIT, 0u);

    cUIP_Field_Level level_model;
    // Set on the model before Cell() copies it; with it the level takes its colour from the
    // primer, whose index 3 is 30.
    level_model.SetFlag(cUIP_Field::FF_COLOUR_FROM_DATA, true);
    std::unique_ptr<cUIP_Field_Level> level = Cell(level_model);
    EXPECT_EQ(level->Update(0, 0), 1);
    EXPECT_EQ(level->GetValue(), 31268);
    EXPECT_EQ(level->GetLevelColour()[3], 30);
    EXPECT_EQ(level->GetLinkedID(), cID(kPlayerType, 4));

    cUIP_Field_Icon icon_model;
    std::unique_ptr<cUIP_Field_Icon> icon = Cell(icon_model);
    EXPECT_EQ(icon->Update(0, 0), 1);
    // A view mode of 2 from the primer becomes page 2, with the primer's texture coordinates.
    EXPECT_EQ(icon->GetPageIndex(), 2);
    EXPECT_EQ(icon->GetUV()[0], 0.25f);
    EXPECT_EQ(icon->GetUV()[2], 0.5f);
    // An icon named by resource.
    g_script.view_mode = 0;
    g_script.icon = cID(3, 77);
    icon->SetNeedsPriming(true);
    EXPECT_EQ(icon->Update(0, 0), 1);
    EXPECT_EQ(icon->GetPageIndex(), 0);
    EXPECT_EQ(icon->GetIconID(), cID(3, 77));
    // The script still answers 0.5 for this coordinate, but an icon named by resource shows its
    // whole texture.
    EXPECT_EQ(icon->GetUV()[2], 1.0f);
    // Asking for a new priming drops a whole-texture icon.
    icon->SetNeedsPriming(true);
    // The ID is gone as soon as priming is asked for, before Update runs.
    EXPECT_EQ(icon->GetIconID(), cID());

    // Past the store: the default icon, no level, no number.
    list.SetListData(1);
    // The store holds one item, so row 0 plus the list data of 1 is past its end. The kinds report
    // success here and fall back to value 0 and no linked item.
    for (cUIP_Field* f : std::vector<cUIP_Field*>{bar.get(), bonus.get(), level.get(), icon.get()}) {
        f->SetNeedsPriming(true);
        EXPECT_EQ(f->Update(0, 0), 1);
        EXPECT_EQ(f->GetValue(), 0);
        EXPECT_EQ(f->GetLinkedID(), cID());
    }
    EXPECT_EQ(icon->GetIconID().GetValue(), cUIP_Field_Icon::DEFAULT_ICON);
    EXPECT_EQ(icon->Draw(0, 0, 0), 1);
    EXPECT_EQ(icon->GetIconTexture(), &default_icon);
    EXPECT_EQ(bonus->GetBonus(), 0);

    // With an empty store the bar, the icon and the level cannot be primed; the bonus shows its empty form.
    list.store.Clear();
    list.SetListData(0);
    for (cUIP_Field* f : std::vector<cUIP_Field*>{bar.get(), level.get(), icon.get()}) {
        f->SetNeedsPriming(true);
        // An empty store is a different case from a row past the end: here Update returns 0 for
        // these three kinds.
        EXPECT_EQ(f->Update(0, 0), 0);
    }
    bonus->SetNeedsPriming(true);
    EXPECT_EQ(bonus->Update(0, 0), 1);
    // The bar takes its context from the list's binding.
    list.store.Get_ID_List()->Add(cID(kPlayerType, 4));
    // The bar's own binding still has its context, so the failure shows that the list's context of
    // 0 is the one used. A text cell goes by its own binding instead.
    list.Bind(0, 1);
    bar->SetNeedsPriming(true);
    EXPECT_EQ(bar->Update(0, 0), 0);
}

TEST_F(Fields, TextIsPlacedByItsAlignmentOnTheBaselineWithALinkBarUnderLinkedItems) {
    Font()->SetUnderlineStrip(0, 0.5f, 1, 0.5f + 3.0f / 4096);
    Zmat4f at;
    // The matrix places the list's centre. With a size of 200 x 100 the top left is 300 - 100 =
    // 200 and 200 - 50 = 150.
    at.m[12] = 300;
    at.m[13] = 200;
    list.SetMatrix(at);
    struct Case {
        uint32_t align;
        bool selection;
        cID linked;
        // Left is the margin of 3, centre is (100 - 30) / 2 = 35, and right is 100 - 30 - 3 = 67.
        float x;  // of the text's start, within the cell
        // The bar needs both the selection flag and a linked item that is a real one; an ID with a
        // type but number 0 gets none.
        bool bar;
    };
    // "abc" is 30 pixels wide in a cell 100 x 20: the baseline at 10 + 6 - 2.
    const Case cases[] = {{cUIP_Field_Text::ALIGN_LEFT, true, cID(kPlayerType, 3), 3, true},
                          {cUIP_Field_Text::ALIGN_CENTRE, true, cID(kPlayerType, 0), 35, false},
                          {cUIP_Field_Text::ALIGN_RIGHT, false, cID(kPlayerType, 3), 67, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        cUIP_Field_Text model;
        model.SetOptions(c.align << cUIP_Field_Text::TO_ALIGN_SHIFT);
        model.SetFlag(cUIP_Field::FF_SHOWS_SELECTION, c.selection);
        // Alpha first, as 80. Packed for drawing the bytes run the other way, so 30, 20, 10 become
        // 0x1E140A and the low byte is the alpha, drawn as FF.
        const uint8_t faint[4] = {80, 10, 20, 30};
        model.SetTextColour(faint);
        std::unique_ptr<cUIP_Field_Text> cell = Cell(model);
        cell->SetText("abc");
        cell->SetLinkedID(c.linked);
        Quads().clear();
        ASSERT_EQ(cell->Draw(2, 20, 40), 1);
        // The cell sits at the list's top left (200, 150) plus its place, one pixel left.
        EXPECT_EQ(cell->GetPrimitive().GetTransform()[12], 219.0f);
        // Top of the list 150 plus the cell's y of 40; the one pixel shift applies to x alone, 200
        // + 20 - 1 = 219.
        EXPECT_EQ(cell->GetPrimitive().GetTransform()[13], 190.0f);
        EXPECT_EQ(cell->GetDrawnX(), 20.0f);
        ASSERT_EQ(Quads().size(), c.bar ? 4u : 3u);
        const cZE_TextQuad& first = Quads()[0];
        if (c.bar) {
            EXPECT_EQ(first.position[0], c.x);
            EXPECT_EQ(first.position[1], 14.0f);
            EXPECT_EQ(first.position[2], 30.0f);
            EXPECT_EQ(first.position[3], 3.0f);
        }
        // The bar is added before the letters and so lies underneath them, which moves the first
        // glyph to index 1.
        const cZE_TextQuad& glyph = Quads()[c.bar ? 1 : 0];
        EXPECT_EQ(glyph.position[0], c.x);
        EXPECT_EQ(glyph.position[1], 14.0f);
        // Opaque whatever the colour's own alpha, for the bar too.
        for (const cZE_TextQuad& q : Quads()) EXPECT_EQ(q.colour, 0x1E140AFFu);
        EXPECT_FALSE(cell->NeedsRebuild());
    }
    // No font anywhere: nothing drawn.
    cUIP_Field_Text orphan;
    // An ID for which no font exists. Without an ID the chain would take the default font and the
    // text would be drawn.
    orphan.SetFontID(cID(5, 999));
    orphan.SetText("x");
    Quads().clear();
    EXPECT_EQ(orphan.Draw(0, 0, 0), 0);
    EXPECT_TRUE(Quads().empty());
}

// A text wider than its whole cell (a long sender's name) is drawn up to its last whole letter that fits, from the
// cell's left edge whatever its alignment, and never into the next column; the cell keeps its whole text. One that
// fits is drawn where it always was.
TEST_F(Fields, TextsWiderThanTheirCellAreCutAtAWholeLetter) {
    const struct {
        uint32_t align;
        const char* text;
        // Sixteen letters would take 160 pixels, so 100 / 10 = 10 are drawn. In the text with a
        // blank the tenth place is the blank, which is dropped to leave 9.
        size_t glyphs;  // drawn, each 10 pixels wide in a cell 100 wide
        // A text that is cut starts at 0 without the margin of 3. One that fits keeps its place:
        // nine letters aligned right start at 100 - 90 - 3 = 7.
        float x;
    } cases[] = {
        {cUIP_Field_Text::ALIGN_LEFT, "abcdefghijklmnop", 10, 0},
        {cUIP_Field_Text::ALIGN_CENTRE, "abcdefghijklmnop", 10, 0},
        {cUIP_Field_Text::ALIGN_RIGHT, "abcdefghijk", 10, 0},
        {cUIP_Field_Text::ALIGN_LEFT, "abcdefghi klmnop", 9, 0},  // no space left hanging at the cut
        {cUIP_Field_Text::ALIGN_RIGHT, "abcdefghi", 9, 7},
        {cUIP_Field_Text::ALIGN_CENTRE, "abc", 3, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cUIP_Field_Text model;
        model.SetOptions(c.align << cUIP_Field_Text::TO_ALIGN_SHIFT);
        std::unique_ptr<cUIP_Field_Text> cell = Cell(model);
        cell->SetText(c.text);
        Quads().clear();
        ASSERT_EQ(cell->Draw(0, 0, 0), 1);
        ASSERT_EQ(Quads().size(), c.glyphs);
        EXPECT_EQ(Quads().front().position[0], c.x);
        EXPECT_LE(Quads().back().position[0] + 10, 100.0f) << "inside the cell";
        EXPECT_EQ(cell->GetText(), c.text);
    }
}

TEST_F(Fields, ProgressBarsScaleTheirWidthByValueAndOnlyDrawOnPageTwo) {
    cUIP_Field_Progress model;
    std::unique_ptr<cUIP_Field_Progress> cell = Cell(model);
    cell->SetValue(50);
    // Page 2 has not been made yet, so the bar has no texture and Draw reports 0.
    EXPECT_EQ(cell->Draw(0, 0, 0), 0);
    cZE_Texture page;
    Page(2, page);
    struct Case {
        int32_t value;
        // The full bar is the inner width less 2, 90 - 2 = 88, scaled by value / 100: 50 gives 44.
        // The value 31268 is drawn as if it were 1, so 0.88.
        float width;
    };
    // Cell 100 x 20: inner width 90 from (5, 5), bar height 10.
    const Case cases[] = {{50, 44.0f}, {31268, 0.88f}, {100, 88.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        cell->SetValue(c.value);
        // Repeated after each new value, because the corner colours checked below depend on the
        // value's band.
        cell->ApplyColours(cZE_QuadColours());
        Quads().clear();
        ASSERT_EQ(cell->Draw(0, 0, 0), 1);
        ASSERT_EQ(Quads().size(), 2u);
        const cZE_TextQuad& shadow = Quads()[0];
        EXPECT_EQ(shadow.position[0], 1.0f);
        EXPECT_EQ(shadow.position[1], 3.0f);
        // The shadow reaches 2 pixels past the full bar on each side: 88 + 4 = 92 wide and 10 + 4
        // = 14 high, starting at (3 - 2, 5 - 2). It does not shrink with the value.
        EXPECT_EQ(shadow.position[2], 92.0f);
        EXPECT_EQ(shadow.position[3], 14.0f);
        // Black with an alpha of 100, as the alpha is the low byte of the packed colour.
        EXPECT_EQ(shadow.colour, 100u);
        const cZE_TextQuad& bar = Quads()[1];
        EXPECT_EQ(bar.position[0], 3.0f);
        EXPECT_EQ(bar.position[1], 5.0f);
        EXPECT_FLOAT_EQ(bar.position[2], c.width);
        EXPECT_EQ(bar.position[3], 10.0f);
        EXPECT_EQ(bar.texture, &page);
        EXPECT_EQ(bar.tex[0], cUIP_Field_Progress::SOLID_UV[0]);
        // The band of the value on every corner.
        EXPECT_TRUE(bar.per_corner);
        // The top byte is the blue that marks the band. The band goes by the stored value, so
        // 31268 gets the colour of the highest band although its bar is drawn as narrow as that of
        // a 1.
        EXPECT_EQ(bar.corner_colours[0] >> 24, c.value >= 91 ? 50u : 250u);
    }
    // The second bar over the first, never narrower than 2; no shadow for a narrow bar.
    model.SetOptions(cUIP_Field_Progress::PO_SECOND_BAR);
    // A second value of 1 would give a width of 0.88, which is raised to 2. The shadow option is
    // off now, so the two quads are the two bars.
    cell->SetSecondValue(1);
    Quads().clear();
    ASSERT_EQ(cell->Draw(0, 0, 0), 1);
    ASSERT_EQ(Quads().size(), 2u);
    EXPECT_EQ(Quads()[1].position[2], 2.0f);
    model.SetOptions(cUIP_Field_Progress::PO_SHADOW);
    // Changed on the model, which the cell reads its width from. The inner width falls to 14 - 10
    // = 4 and the one quad left is the bar.
    model.SetSize(14, 20);
    Quads().clear();
    ASSERT_EQ(cell->Draw(0, 0, 0), 1);
    EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(Fields, IconsAreCentredAtTheirPixelSize) {
    cZE_Texture page;
    Page(2, page);
    list.Fill({cID(kPlayerType, 4)});
    g_script.view_mode = 2;
    g_script.uv[0] = 0.5f;
    g_script.uv[1] = 0.25f;
    g_script.uv[2] = 0.5625f;
    g_script.uv[3] = 0.28125f;
    cUIP_Field_Icon model;
    std::unique_ptr<cUIP_Field_Icon> cell = Cell(model, 100, 40);
    ASSERT_EQ(cell->Update(0, 0), 1);
    Quads().clear();
    ASSERT_EQ(cell->Draw(0, 0, 0), 1);
    ASSERT_EQ(Quads().size(), 1u);
    const cZE_TextQuad& q = Quads()[0];
    // The size comes from the coordinates on a page of 512: 0.0625 x 512 = 32 wide and 0.03125 x
    // 512 = 16 high. Centred in 100 x 40 this gives (100 - 32) / 2 = 34 and (40 - 16) / 2 = 12.
    EXPECT_EQ(q.position[0], 34.0f);
    EXPECT_EQ(q.position[1], 12.0f);
    EXPECT_EQ(q.position[2], 32.0f);
    EXPECT_EQ(q.position[3], 16.0f);
    EXPECT_EQ(q.tex[1], 0.25f);
    EXPECT_EQ(q.texture, &page);
    // An icon whose texture is not there draws nothing.
    g_script.view_mode = 9;
    cell->SetNeedsPriming(true);
    // Priming does not look for the texture, so it succeeds for page 9; the lack of it shows when
    // drawing.
    ASSERT_EQ(cell->Update(0, 0), 1);
    EXPECT_EQ(cell->Draw(0, 0, 0), 0);
}

TEST_F(Fields, BonusCellsShowTheNumberAndTheBonusIconOfTheirEntry) {
    cZE_Texture page;
    Page(1, page);
    struct Case {
        int32_t value, bonus;
        // Bonuses 1 to 8 map to entries 0 to 7, so 0 and 9 have no icon. Neither has a cell whose
        // value is 31268, even with a bonus of 3 that would otherwise show one.
        int entry;  // -1: no icon
    };
    const Case cases[] = {{5, 1, 0}, {5, 8, 7}, {5, 0, -1}, {5, 9, -1}, {31268, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        cUIP_Field_FreqBonus model;
        model.SetOptions(cUIP_Field_FreqBonus::ALIGN_LEFT);
        std::unique_ptr<cUIP_Field_FreqBonus> cell = Cell(model, 100, 20);
        cell->SetValue(c.value);
        cell->SetBonus(c.bonus);
        Quads().clear();
        ASSERT_EQ(cell->Draw(0, 0, 0), 1);
        // The number is one quad, and the icon the second where there is one.
        ASSERT_EQ(Quads().size(), c.entry >= 0 ? 2u : 1u);
        // The glyph (a missing glyph for character 182) starts 3 pixels in, on y 10 + 6 + 1.
        EXPECT_EQ(Quads()[0].position[0], 3.0f);
        EXPECT_EQ(Quads()[0].position[1], 17.0f);
        if (c.entry < 0) continue;
        const cZE_TextQuad& icon = Quads()[1];
        const float* uv = cUIP_Field_FreqBonus::BONUS_UV[c.entry];
        EXPECT_EQ(icon.texture, &page);
        EXPECT_EQ(std::memcmp(icon.tex, uv, sizeof icon.tex), 0);
        // The icon's texture is not the font's: it goes through the cell's second drawable, placed with the first.
        ASSERT_FALSE(font->log.begun.empty());
        // Being last in the log, the second drawable was begun after the one for the number.
        EXPECT_EQ(font->log.begun.back(), &cell->GetSecondPrimitive());
        EXPECT_EQ(cell->GetSecondPrimitive().GetTexture(), &page);
        EXPECT_EQ(cell->GetPrimitive().GetTexture(), Font()->GetTexture());
        EXPECT_EQ(cell->GetSecondPrimitive().GetTransform()[12], cell->GetPrimitive().GetTransform()[12]);
        // The icon 10 pixels after the number, 11 - 20 below the text's y.
        EXPECT_EQ(icon.position[0], 13.0f + Font()->GetTextWidth("5", -1.0f, 0));
        // The text's y of 17 plus 11 - 20 gives 8.
        EXPECT_EQ(icon.position[1], 8.0f);
        // The width is worked out with 256 although the page made here is 512 square, so the icon
        // comes out at half its size in page texels.
        EXPECT_FLOAT_EQ(icon.position[2], (uv[2] - uv[0]) * 256);
    }
    // A centred number makes room for the icon that follows it.
    cUIP_Field_FreqBonus model;
    std::unique_ptr<cUIP_Field_FreqBonus> cell = Cell(model, 100, 20);
    cell->SetValue(5);
    cell->SetBonus(2);
    Quads().clear();
    ASSERT_EQ(cell->Draw(0, 0, 0), 1);
    // The model keeps its default centre alignment. 16 pixels are set aside for the icon before
    // halving, and the result is cut to a whole pixel.
    EXPECT_EQ(Quads()[0].position[0], std::trunc((100.0f - 16.0f - Font()->GetTextWidth("5", -1.0f, 0)) / 2));
    // Without page 1 a due icon cannot be drawn.
    rm.Reset();
    ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
    // Resetting the resource system dropped page 1. The whole draw reports 0 because an icon is
    // due; with the bonus at 0 no page is needed and the number is drawn.
    EXPECT_EQ(cell->Draw(0, 0, 0), 0);
    cell->SetBonus(0);
    EXPECT_EQ(cell->Draw(0, 0, 0), 1);
}

TEST_F(Fields, LevelsDrawOneToEightIconsInACentredRow) {
    cUIP_Field_Level model;
    std::unique_ptr<cUIP_Field_Level> cell = Cell(model, 140, 20);
    cell->SetValue(3);
    // The value is valid, so it is the page not yet made that stops the drawing.
    EXPECT_EQ(cell->Draw(0, 0, 0), 0);
    cZE_Texture page;
    Page(2, page);
    // The values just outside 1 to 8, and 31268, draw nothing even though the page is now there.
    for (int32_t v : {0, 9, 31268}) {
        cell->SetValue(v);
        Quads().clear();
        EXPECT_EQ(cell->Draw(0, 0, 0), 0) << v;
        EXPECT_TRUE(Quads().empty());
    }
    cell->SetValue(3);
    ASSERT_EQ(cell->Draw(0, 0, 0), 1);
    ASSERT_EQ(Quads().size(), 3u);
    // Centres from 70 - 3.5 x 14 = 21, one icon width apart.
    for (int i = 0; i < 3; ++i) {
        // The row is centred as if it had eight icons, 8 x 14 = 112 wide, so it starts at (140 -
        // 112) / 2 = 14 whatever the level. Three icons fill the first three places and are not
        // centred themselves.
        EXPECT_EQ(Quads()[i].position[0], 14.0f + 14.0f * static_cast<float>(i));
        EXPECT_EQ(Quads()[i].position[1], 3.5f);
        // 14 x 13 pixels, which also gives the y above: (20 - 13) / 2 = 3.5.
        EXPECT_EQ(Quads()[i].position[2], 14.0f);
        EXPECT_EQ(Quads()[i].position[3], 13.0f);
    }
}

TEST_F(Fields, ColoursFollowTheKindsRulesUnlessTheChainKeepsItsOwn) {
    cZE_QuadColours owner;
    for (auto& corner : owner.corner) {
        corner[0] = 255;
        corner[1] = 128;
        corner[2] = 255;
        corner[3] = 0;
    }
    // The owner's colours reach the cells through the list, not through the argument of
    // ApplyColours.
    list.SetCornerColours(owner);
    cUIP_Field_Text text_model;
    const uint8_t ink[4] = {255, 255, 0, 255};
    text_model.SetTextColour(ink);
    std::unique_ptr<cUIP_Field_Text> text = Cell(text_model);
    text->ApplyColours(cZE_QuadColours());
    // The text's ink and the owner's colour are combined channel by channel: 255 with 128 gives
    // 128, and in the next channel 0 with 255 gives 0.
    EXPECT_EQ(text->GetColours().corner[2][1], 128);
    EXPECT_EQ(text->GetColours().corner[2][2], 0);
    cUIP_Field_Level level_model;
    std::unique_ptr<cUIP_Field_Level> level = Cell(level_model);
    level->ApplyColours(cZE_QuadColours());
    EXPECT_EQ(level->GetColours().corner[1][1], 128);
    // Set on the model, since the cell asks its chain. The 0 passed in next must then not reach
    // the cell, whose corner keeps its 255.
    level_model.SetKeepColours(1);
    cZE_QuadColours red;
    red.corner[0][2] = 0;
    level->ApplyColours(red);
    EXPECT_EQ(level->GetColours().corner[0][2], 255);
}

TEST_F(Fields, TheSquadListDimsPlayersTheLiveMatchHasNoUseFor) {
    FakeGameLink link;
    const cID player(kPlayerType, 21);
    link.known = player;
    cUIP_Field_Text model;
    std::unique_ptr<cUIP_Field_Text> cell = Cell(model);
    cell->SetText("abc");
    // Text and linked item are set by hand, and Draw runs without an Update, so no priming
    // replaces them.
    cell->SetLinkedID(player);
    struct Case {
        const char* what;
        // Field number in the list's binding; 509 is the one the dimming applies to, and 508
        // stands for a different list.
        uint32_t list_field;
        bool installed, playing, found, has_side, substituted;
        int32_t substitutions, row;
        uint32_t alpha;
    };
    // The first three rows have a player without a side, who would be dimmed in the squad list
    // during a match, so 255 there shows that the list, the link or the match switched it off. In
    // the same way "not found" uses row 12 after three substitutions. Rows are dimmed from 11 on
    // once three substitutions are made; row 10, or two substitutions, is not enough.
    const Case cases[] = {
        {"another list", 508, true, true, true, false, false, 0, 0, 255},
        {"no link", 509, false, true, true, false, false, 0, 0, 255},
        {"no match", 509, true, false, true, false, false, 0, 0, 255},
        {"not found", 509, true, true, false, false, false, 3, 12, 255},
        {"no side", 509, true, true, true, false, false, 0, 0, 100},
        {"substituted", 509, true, true, true, true, true, 1, 0, 100},
        {"row 11 after three", 509, true, true, true, true, false, 3, 11, 100},
        {"row 10 after three", 509, true, true, true, true, false, 3, 10, 255},
        {"row 11 after two", 509, true, true, true, true, false, 2, 11, 255},
        {"playing normally", 509, true, true, true, true, false, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Bind(kContext, c.list_field);
        UI_SetGameLink(c.installed ? &link : nullptr);
        link.playing = c.playing;
        // In the order found, has a side, substituted.
        link.facts = {c.found, c.has_side, c.substituted};
        link.substitutions = c.substitutions;
        Quads().clear();
        ASSERT_EQ(cell->Draw(c.row, 0, 0), 1);
        ASSERT_FALSE(Quads().empty());
        // The alpha is the low byte of the packed colour: 100 for a dimmed player, 255 otherwise.
        EXPECT_EQ(Quads()[0].colour & 0xFFu, c.alpha);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
