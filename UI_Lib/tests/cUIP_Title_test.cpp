/** @file cUIP_Title_test.cpp The caption primitive: its text and width, its quads in the default font and where they start. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_TypeID_System.h"
#include "cUIP_Title.h"
#include "cUI_Text.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Font.h"
#include "cZE_GL.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// The 32-byte title record: colour, offsets, scales, shadow, plane key, string index and its bits.
std::vector<uint8_t> TitleRecord(uint16_t string, uint16_t bits, float offset_x, float offset_y) {
    std::vector<uint8_t> r(32, 0);
    const uint8_t colour[4] = {200, 10, 20, 30};
    std::memcpy(r.data(), colour, 4);
    BPC_PutF32(r.data() + 4, offset_x);
    BPC_PutF32(r.data() + 8, offset_y);
    BPC_PutF32(r.data() + 12, 1);
    BPC_PutF32(r.data() + 16, 1);
    r[20] = 255;
    BPC_PutU16(r.data() + 28, string);
    BPC_PutU16(r.data() + 30, bits);
    return r;
}

class TitleDrawing : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        if (HasFatalFailure()) return;
        UI_SetSceneLink(&link);
        WB_Menu file;
        file.strings = {"", "ab", "   ", "Top of the league"};
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.dynamic_capacity = layer.static_capacity = 4;
        layer.batches = {{11001, 8, 8}, {11002, 8, 8}};
        file.layers.push_back(layer);
        WB_MenuNode owner_node;
        owner_node.id = cID(K::Poly, 1).GetValue();
        owner_node.flags = (1u << 1) | (1u << 2);
        file.nodes.push_back(owner_node);
        // A text element whose caption names the layer's second batch.
        WB_MenuNode text_node;
        text_node.id = cID(K::Text, 2).GetValue();
        WB_MenuTextBlock text;
        text.title_string = 1;
        text.title_plane_key = 11002;
        text.string_index = 3;
        text.font_id = font->ID().GetValue();
        text_node.body = WB_BuildMenuTextBlock(text);
        file.nodes.push_back(text_node);
        const std::vector<uint8_t> image = WB_BuildMenuFile(file);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "titles.mnb"), 1);
        owner = scene.FindElementByID(cID(K::Poly, 1));
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        title.reset();
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        UI_DefaultFontTest::TearDown();
    }
    // A title of the owner loaded from a record, joined to the layer's batch for the font's page, at (400, 300).
    cUIP_Title& Load(uint16_t string, uint16_t bits, float offset_x) {
        // The layers are laid out afresh for each title, as a scene lays them out when it is entered.
        scene.GetLayerSystem().RebuildStatic();
        title = std::make_unique<cUIP_Title>();
        const std::vector<uint8_t> record = TitleRecord(string, bits, offset_x, 8);
        cBPC_Reader file(record.data(), record.size());
        EXPECT_EQ(title->Load(record.data(), owner, file), 1);
        scene.GetLayerSystem().AssignBatch(title.get());
        title->GetTransform()[12] = 400;
        title->GetTransform()[13] = 300;
        return *title;
    }
    // Corner 0 (x, y) of the title's quad in slot i, as written to its batch's vertex buffer.
    std::pair<float, float> QuadAt(uint32_t i) {
        const ZE_QuadSlot& slot = title->GetQuadSlots()[i];
        const std::vector<uint8_t>& bytes = gl.buffers[slot.batch->GetVertexBuffer()];
        const size_t at = static_cast<size_t>(slot.first_vertex) * ZE_ZPLANE_VERTEX_BYTES;
        if (bytes.size() < at + 8) return {-1, -1};
        return {BPC_GetF32(bytes.data() + at), BPC_GetF32(bytes.data() + at + 4)};
    }
    size_t SubDataCalls() const {
        size_t n = 0;
        for (const GLCall& c : gl.calls) n += c.name == "glBufferSubDataARB" ? 1 : 0;
        return n;
    }

    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* owner = nullptr;
    std::unique_ptr<cUIP_Title> title;
};
}  // namespace

TEST_F(TitleDrawing, TheRecordAndTheTextsWidth) {
    cUIP_Title& t = Load(3, 2 | 4, -50);
    EXPECT_EQ(t.GetText(), "Top of the league");
    // Letters advance 10, capitals 20, blanks 5.
    EXPECT_FLOAT_EQ(t.GetTextWidth(), 20 + 13 * 10 + 3 * 5);
    EXPECT_EQ(t.GetAlignment(), 2u);
    EXPECT_NE(t.GetTitleFlags() & cUIP_Title::TF_OPTION4, 0u);
    EXPECT_EQ(t.GetColour()[0], 200);
    EXPECT_EQ(t.GetTexture(), font->fonts.GetDefaultFont()->GetTexture());
    EXPECT_EQ(t.GetQuadCount(), 14);
    cID id;
    t.GetID(id);
    EXPECT_EQ(id, owner->GetElementID());

    // An index the scene's table does not hold.
    EXPECT_EQ(Load(40, 0, 0).GetText(), "Not Localised");

    // Null and empty texts keep the caption and its width.
    cUIP_Title& kept = Load(1, 0, 0);
    kept.SetText(nullptr);
    kept.SetText("");
    EXPECT_EQ(kept.GetText(), "ab");
    EXPECT_FLOAT_EQ(kept.GetTextWidth(), 20);
    EXPECT_FALSE(kept.IsDynamic());
}

TEST_F(TitleDrawing, EachLetterIsAQuadAndBlanksOnlyAdvance) {
    owner->SetChangeFlags(0);
    cUIP_Title& t = Load(3, 0, -50.7f);
    ASSERT_EQ(t.GetQuadSlotCount(), 14u);
    ASSERT_NE(t.GetQuadSlots()[0].batch, nullptr);
    gl.Take();
    EXPECT_EQ(t.Draw(), 1);
    EXPECT_EQ(SubDataCalls(), 14u);
    // The pen starts at the transform of (offset x, offset y), cut to whole pixels.
    EXPECT_EQ(QuadAt(0), (std::pair<float, float>{349, 308}));
    EXPECT_FLOAT_EQ(QuadAt(1).first, 349 + 20);  // after the capital
    EXPECT_FLOAT_EQ(QuadAt(3).first, 349 + 45);  // 'o' of "of", after "Top "
    EXPECT_FLOAT_EQ(QuadAt(13).first, 349 + 155);
    EXPECT_EQ(t.GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);

    // Unmarked, nothing is written again; the owner's redraw mark brings it back.
    gl.Take();
    EXPECT_EQ(t.Draw(), 1);
    EXPECT_EQ(SubDataCalls(), 0u);
    owner->SetChangeFlags(owner->GetChangeFlags() | cUI_Base::CH_REDRAW);
    EXPECT_EQ(t.Draw(), 1);
    EXPECT_EQ(SubDataCalls(), 14u);
}

TEST_F(TitleDrawing, NothingToDrawOrNoFont) {
    cUIP_Title& blanks = Load(2, 0, 0);
    EXPECT_EQ(blanks.GetQuadCount(), 0);
    gl.Take();
    EXPECT_EQ(blanks.Draw(), 1);
    EXPECT_EQ(SubDataCalls(), 0u);

    cUIP_Title& t = Load(1, 0, 0);
    font->fonts.SetDefaultFont(nullptr);
    EXPECT_EQ(t.Draw(), 0);
    EXPECT_NE(t.GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);  // kept for when a font comes
    t.SetOwner(nullptr);
    EXPECT_EQ(t.Draw(), 1);
    EXPECT_EQ(SubDataCalls(), 0u);
}

TEST_F(TitleDrawing, AlignmentMovesTheStartOnlyAtAnOwnersScaleAboveOne) {
    struct Case {
        float scale;
        uint16_t alignment;
        float start;  // from the offset; "ab" is 20 wide
    } const cases[] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {2, 0, 0}, {2, 1, -10}, {2, 2, -20}, {2, 3, -10},
                       {1.5f, 2, -10}};
    for (const Case& c : cases) {
        owner->SetScale(ZVec3f{c.scale, 1, 1});
        cUIP_Title& t = Load(1, c.alignment, -50);
        ASSERT_EQ(t.Draw(), 1);
        EXPECT_FLOAT_EQ(QuadAt(0).first, 350 + c.start) << c.scale << " " << c.alignment;
    }
}

TEST_F(TitleDrawing, ATextsCaptionJoinsItsOwnBatch) {
    auto* text = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(K::Text, 2)));
    ASSERT_NE(text, nullptr);
    cUIP_Title* caption = text->GetTitle();
    ASSERT_EQ(caption->GetText(), "ab");
    scene.GetLayerSystem().RebuildStatic();
    scene.GetLayerSystem().AssignBatch(text);
    ASSERT_EQ(caption->GetQuadSlotCount(), 2u);
    ASSERT_NE(caption->GetQuadSlots()[0].batch, nullptr);
    EXPECT_EQ(caption->GetQuadSlots()[0].batch->GetKey(), 11002u);
    EXPECT_EQ(caption->GetQuadSlots()[0].batch->GetTexture(), font->fonts.GetDefaultFont()->GetTexture());
}

TEST_F(TitleDrawing, ACopyIsMarkedAndMeasured) {
    cUIP_Title& source = Load(3, 1 | 4, -30);
    cUIP_Title copy;
    copy.SetTitleFlags(0);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetText(), "Top of the league");
    EXPECT_FLOAT_EQ(copy.GetTextWidth(), source.GetTextWidth());
    EXPECT_EQ(copy.GetAlignment(), 1u);
    EXPECT_EQ(copy.GetTitleFlags() & 0x3Cu, cUIP_Title::TF_INVALID | cUIP_Title::TF_MATRIX | cUIP_Title::TF_OPTION4 |
                                                cUIP_Title::TF_COLOURS);
    EXPECT_FLOAT_EQ(copy.GetLayout()[0], -30);
    EXPECT_EQ(copy.GetColour()[3], 30);
    EXPECT_EQ(copy.GetQuadSlotCount(), 17u);  // a slot per character until laid out
    EXPECT_EQ(copy.GetOwner(), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
