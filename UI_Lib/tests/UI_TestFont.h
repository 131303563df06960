/** @file UI_TestFont.h A small bitmap font the text tests load through the font manager, and a sink recording its quads. */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cZE_GL.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "cBPC_CharMap.h"
#include "cBPC_System.h"
#include "cID.h"
#include "cZE_FontManager.h"
#include "cZE_TextZPlaneSink.h"

// English and the western character map, which upper-cases and maps typed characters; false when it did not load.
inline bool UI_LoadWesternMap() {
    BPC_System().SetLanguage(1);
    const std::string map = fixtures::WesternMap();
    return cBPC_CharMap::LoadFromMemory(1252, reinterpret_cast<const uint8_t*>(map.data()), map.size());
}

// What the font handed on: the static quads between BeginStatic and EndStatic, the dynamic ones.
class TextQuadLog : public cZE_TextZPlaneSink {
public:
    void BeginStatic(cZE_Primitive& p) override {
        begun.push_back(&p);
        cZE_TextZPlaneSink::BeginStatic(p);
    }
    void EndStatic() override {
        ++ended;
        cZE_TextZPlaneSink::EndStatic();
    }
    void SubmitStatic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) override {
        static_quads.push_back(quad);
        cZE_TextZPlaneSink::SubmitStatic(quad, batch);
    }
    void SubmitDynamic(const cZE_TextQuad& quad, cZE_ZPlane_Texture* batch) override {
        dynamic_quads.push_back(quad);
        cZE_TextZPlaneSink::SubmitDynamic(quad, batch);
    }
    std::vector<cZE_Primitive*> begun;
    int ended = 0;
    std::vector<cZE_TextQuad> static_quads;
    std::vector<cZE_TextQuad> dynamic_quads;
};

// Lower-case letters advance 10, upper-case 20 (glyphs 8 x 12 and 16 x 12 of an opaque 64 x 64 page), the blank 5;
// the line is 12 high. The caller keeps a GL (recording or real) for the font's texture.
class UI_TestFont {
public:
    UI_TestFont() {
        const std::string dir = folder.Path() + "/";
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        if (!WB_WritePNG((dir + "ui.png").c_str(), pixels.data(), 64, 64, 4)) throw std::runtime_error("no font page");
        std::vector<WB_MetGlyph> glyphs;
        for (int c = 'a'; c <= 'z'; ++c) glyphs.push_back({c, 0, 0, 8, 12, 10.0f, 0.0f, 0.0f});
        for (int c = 'A'; c <= 'Z'; ++c) glyphs.push_back({c, 16, 16, 16, 12, 20.0f, 0.0f, 0.0f});
        glyphs.push_back({' ', 0, 0, 0, 0, 5.0f, 0.0f, 0.0f});
        folder.Write("ui.met", WB_MetText("ui.png", 0, 0, glyphs));
        WB_FontListWriter list;
        list.Font("ui.met", 10, "MET");
        if (!list.Write((dir + "fonts.txt").c_str())) throw std::runtime_error("no font list");
        fonts.SetQuadSink(&log);
        fonts.LoadFonts(dir.c_str(), dir.c_str());
        number = fonts.FindFont("ui.met", 10, ZE_TYPEID_Font_Bitmap);
        if (fonts.GetFont(number) == nullptr) throw std::runtime_error("the test font did not load");
    }
    // The ID a text element names the font by (its item is the manager's number).
    cID ID() const { return cID(7, static_cast<uint16_t>(number)); }

    TestFolder folder;
    TextQuadLog log;
    cZE_FontManager fonts;
    uint32_t number = 0;
};

// A test on the recording GL with the western map, the type registry and the test font as the default font.
class UI_DefaultFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        font->fonts.SetDefaultFont(font->fonts.GetFont(font->number));
    }
    void TearDown() override {
        font.reset();
        cBPC_CharMap::Free();
        ZE_GL().ResetCache();
        BPC_Error().ResetForTests();
    }

    cBPC_TypeID_System types;
    RecordingGL gl;
    std::unique_ptr<UI_TestFont> font;
};
