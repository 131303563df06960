/** @file cUIP_Spinner_test.cpp The skill badge: its band by progress, the turning ring and its colours, the glow, the icon. */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_MenuMutation.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cRM_System.h"
#include "cUIP_Spinner.h"
#include "cUI_CVEntryLink.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// The test's skill entries: item n of the CV-entry type is entries[n]; the icon of skill s is texture 11000 + s.
UI_CVEntryFacts g_spinner_entries[4];
// Index 0 and indices above 3 answer null, so element 0 of the table is never handed out. The
// pointer goes straight into the static table, which lets the tests compare entries by address.
void* SpinnerEntry(const cID* id) {
    const uint16_t n = id->GetItemIndex();
    return n != 0 && n < 4 ? static_cast<void*>(&g_spinner_entries[n]) : nullptr;
}
// Stands in for the game's CV entries. Both methods cast the opaque pointer back to
// UI_CVEntryFacts, so they may only be given pointers from SpinnerEntry or the address of an
// element of the table.
class SpinnerEntries : public cUI_CVEntryLink {
public:
    bool ReadCVEntry(const void* entry, UI_CVEntryFacts& out) const override {
        out = *static_cast<const UI_CVEntryFacts*>(entry);
        return true;
    }
    // Only the low byte of skill_word picks the icon: 0x002 gives 11002, and 0x103 gives 11003
    // because bit 8 is masked off. The answer is true for every entry, so a missing icon shows
    // only when its resource is looked up.
    bool SkillIconID(const void* entry, cID& out) const override {
        out = cID(3, static_cast<uint16_t>(11000 + (static_cast<const UI_CVEntryFacts*>(entry)->skill_word & 0xFFu)));
        return true;
    }
};

// A spinner on layer 10 at (200, 150).
WB_Menu SpinnerMenu() {
    WB_Menu menu;
    menu.strings = {""};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}, {11002, 8, 8}};
    menu.layers.push_back(layer);
    WB_MenuNode n;
    n.id = cID(K::PCSpinner, 1).GetValue();
    n.x = 200;
    n.y = 150;
    const uint32_t keys[4] = {0, 0, 0, 0};
    n.body = WB_BuildMenuPanelSpinnerBlock(WB_MenuFrameBlock{}, keys);
    menu.nodes.push_back(n);
    return menu;
}

// Gives each test a scene, a resource manager and the two links. A test calls Textures first and
// Placed second, because a menu with a spinner does not load without the page texture.
class Spinners : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        UI_SetCVEntryLink(&entries);
        ASSERT_TRUE(types.SetResolver(UI_KTCORE_TYPEID_CVEntry, SpinnerEntry));
        // Entry 1 is skill 2 at level 20 with bit 8 clear, halfway to its next level. Entry 2 is
        // skill 3 at level 0 with bit 8 set and its points complete.
        g_spinner_entries[1] = UI_CVEntryFacts{0x002, 20.0f, 50.0f, 100.0f};
        g_spinner_entries[2] = UI_CVEntryFacts{0x103, 0.0f, 100.0f, 100.0f};
    }
    void TearDown() override {
        // The scene goes first, while the links, the element kinds and the resources its elements
        // were built with are still in place.
        scene.Reset();
        UI_SetCVEntryLink(nullptr);
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // The GL names 77 to 79 are made up, and the page's size of 512 is what the texture
    // coordinates are later checked against. Skill 2 gets a texture as 11002; 11003 is left out on
    // purpose, so that entry 2 has no icon to find.
    void Textures() {
        page.AdoptGLName(77, 512, 512);
        icon.AdoptGLName(78, 80, 80);
        skill.AdoptGLName(79, 40, 40);
        const struct {
            int32_t number, kind;
            cZE_Texture* texture;
        } made[] = {{cUIP_Spinner::PAGE, RESOURCE_TEXPAGE, &page},
                    {cUIP_Spinner::DEFAULT_ICON, RESOURCE_ZTEXTURE, &icon},
                    {11002, RESOURCE_ZTEXTURE, &skill}};
        for (const auto& m : made) {
            cRM_Resource* r = rm.CreateResource(1, m.number, m.kind, ("t" + std::to_string(m.number) + ".png").c_str());
            ASSERT_NE(r, nullptr);
            // The resource refers to a texture owned by the fixture. Members are destroyed in
            // reverse order, the textures before rm, which is why TearDown resets rm while they
            // still exist.
            r->SetLoaded(m.texture);
        }
    }
    // Builds the menu, loads it and makes the spinner ready to draw: positions first, then the
    // static layers, then its batch. Answers null when the load is refused or the element is of
    // another type, so callers assert on the result.
    cUIP_Spinner* Placed() {
        const std::vector<uint8_t> image = WB_BuildMenuFile(SpinnerMenu());
        if (scene.LoadMenuImage(image.data(), image.size(), "spinners.mnb") == 0) return nullptr;
        auto* spinner = dynamic_cast<cUIP_Spinner*>(scene.FindElementByID(cID(K::PCSpinner, 1)));
        if (spinner == nullptr) return nullptr;
        spinner->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(spinner);
        return spinner;
    }
    // The colour (red, green, blue, alpha, 0-255) of a primitive's first vertex.
    std::vector<long> Colour(const cZE_Primitive& p) {
        // A primitive that has not been drawn has no buffer. The empty answer then fails a
        // comparison with four components.
        if (p.GetDynamicBuffer() == 0) return {};
        const std::vector<uint8_t>& bytes = gl.buffers[p.GetDynamicBuffer()];
        std::vector<long> out;
        // The colour is floats 8 to 11 of the vertex, bytes 32 to 47. Rounding after the scaling
        // by 255 gives back the whole number that was stored.
        for (size_t k = 8; k < 12; ++k) out.push_back(std::lround(BPC_GetF32(bytes.data() + 4 * k) * 255));
        return out;
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    SpinnerEntries entries;
    cUI_System ui;
    cUI_Scene scene;
    cZE_Texture page, icon, skill;
};
}  // namespace

TEST(SpinnerBands, ProgressPicksTheHighestThresholdReached) {
    const struct {
        float points, next;
        int32_t band;
    } cases[] = {{0, 100, 1},   {-3, 100, 1},  {4.9f, 100, 1}, {5, 100, 1},   {14.9f, 100, 1}, {15, 100, 2},  {24.9f, 100, 2},
                 {25, 100, 3},  {37.9f, 100, 3}, {38, 100, 4}, {50, 100, 4},  {54.9f, 100, 4}, {55, 100, 5},  {64.9f, 100, 5},
                 {65, 100, 6},  {79.9f, 100, 6}, {80, 100, 7}, {99.9f, 100, 7}, {100, 100, 8}, {150, 100, 8}, {10, 0, 8}};
    // The cases sit on both sides of each threshold: 14.9 of 100 is band 1 and 15 is band 2, and
    // the later steps come at 25, 38, 55, 65, 80 and 100. Negative points stay in band 1, points
    // beyond the next level stay in band 8, and a next level of 0 also gives band 8.
    for (const auto& c : cases)
        EXPECT_EQ(cUIP_Spinner::BandIndex(UI_CVEntryFacts{0, 1.0f, c.points, c.next}), c.band) << c.points << " of " << c.next;
}

TEST_F(Spinners, TheRingTurnsByLevelAndShowsTheStateBit) {
    Textures();
    cUIP_Spinner* spinner = Placed();
    ASSERT_NE(spinner, nullptr);
    // The width of 64 belongs to a spinner made by its constructor alone, before a menu gives it
    // anything.
    EXPECT_EQ(cUIP_Spinner().GetWidth(), 64.0f);
    const struct {
        const char* what;
        const void* entry;
        float turn;
        std::vector<long> colour;
    } cases[] = {{"no entry", nullptr, 0.0f, {255, 255, 255, 255}},
                 {"level 20, state bit clear", &g_spinner_entries[1], 3.0f, {255, 0, 0, 255}},
                 {"level 0, state bit set", &g_spinner_entries[2], 0.0f, {0, 255, 0, 255}}};
    // Every case starts from 10 degrees, so the angle shows the turn of a single update: level 20
    // ends at 13, while level 0 and no entry stay at 10.
    for (const auto& c : cases) {
        spinner->SetEntry(c.entry);
        spinner->SetAngle(10.0f);
        spinner->UpdateRing();
        EXPECT_FLOAT_EQ(spinner->GetAngle(), 10.0f + c.turn) << c.what;
        // The ring is made to write its vertices again, so that the buffer read below holds this
        // case's colour and not the previous one's.
        spinner->GetRing().MarkRebuild();
        ASSERT_EQ(spinner->GetRing().Draw(), 1) << c.what;
        EXPECT_EQ(Colour(spinner->GetRing()), c.colour) << c.what;
    }
    spinner->SetEntry(&g_spinner_entries[1]);
    // 358 plus the 3 degrees of level 20 would be 361. The ring starts again at exactly 0 and does
    // not carry the extra degree over.
    spinner->SetAngle(358.0f);
    spinner->UpdateRing();
    EXPECT_FLOAT_EQ(spinner->GetAngle(), 0.0f) << "back to 0 at 360";
}

TEST_F(Spinners, TheGlowShowsAndPulsesOnlyWithTheFocus) {
    Textures();
    cUIP_Spinner* spinner = Placed();
    ASSERT_NE(spinner, nullptr);
    spinner->SetActive(1);
    spinner->SetVisible(1);
    EXPECT_EQ(spinner->GetGlow().IsEnabled(), 0);
    // The pulse is compared with this starting value twice: it must be equal without the focus and
    // greater with it.
    const float before = spinner->GetPulseValue();
    // The layers leave a disabled glow undrawn: its pulse stands still.
    for (int i = 0; i < 3; ++i) spinner->Draw();
    EXPECT_EQ(spinner->GetPulseValue(), before);

    spinner->SetFocused(1);
    EXPECT_EQ(spinner->GetGlow().IsEnabled(), 1);
    // Drawing the spinner only marks the glow. The test then draws the glow itself, as the layers
    // would, before it looks at the pulse.
    spinner->Draw();
    EXPECT_TRUE(spinner->GetGlow().IsMarked());
    ASSERT_EQ(spinner->GetGlow().Draw(), 1);
    EXPECT_GT(spinner->GetPulseValue(), before);
    // The glow's alpha is the pulse cut to a whole number and then to its low byte, so a pulse of
    // 37.6 would be stored as 37.
    EXPECT_EQ(Colour(spinner->GetGlow())[3], static_cast<long>(static_cast<int32_t>(spinner->GetPulseValue()) & 0xFF));
}

TEST_F(Spinners, AnEntrysSkillIconReplacesTheDefaultAndOtherFieldsKeepTheEntry) {
    Textures();
    cUIP_Spinner* spinner = Placed();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->GetIcon().GetTexture(), &icon);
    // The field goes the whole way on refresh: the type resolver turns item 1 into the entry, the
    // link turns its skill 2 into 11002, and the resource manager supplies that texture.
    spinner->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, 1));
    EXPECT_EQ(spinner->RefreshNDS(), 1);
    EXPECT_EQ(spinner->GetEntry(), &g_spinner_entries[1]);
    EXPECT_EQ(spinner->GetIcon().GetTexture(), &skill);

    // A field that is no entry: the entry stays, the icon is the default one.
    spinner->SetLinkedField(cID(K::Text, 4));
    EXPECT_EQ(spinner->RefreshNDS(), 1);
    EXPECT_EQ(spinner->GetEntry(), &g_spinner_entries[1]);
    EXPECT_EQ(spinner->GetIcon().GetTexture(), &icon);

    // An entry whose skill has no icon resource: 0, the icon as it was.
    spinner->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, 2));
    EXPECT_EQ(spinner->RefreshNDS(), 0);
    EXPECT_EQ(spinner->GetIcon().GetTexture(), &icon);
}

TEST_F(Spinners, DrawIsTheBackgroundQuadAndCopiesDropTheEntry) {
    Textures();
    cUIP_Spinner* spinner = Placed();
    ASSERT_NE(spinner, nullptr);
    ASSERT_EQ(spinner->Draw(), 1);
    ASSERT_NE(spinner->GetDynamicBuffer(), 0u);
    const std::vector<uint8_t>& bytes = gl.buffers[spinner->GetDynamicBuffer()];
    ASSERT_EQ(bytes.size(), 4 * ZE_ZPLANE_VERTEX_BYTES);
    // Reads float k of a vertex. Float 0 is the x position and float 5 a texture coordinate;
    // vertices 0 and 2 are opposite corners, and abs and min keep the checks free of which corner
    // comes first.
    const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(bytes.data() + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
    EXPECT_FLOAT_EQ(std::abs(f(2, 0) - f(0, 0)), 64.0f);
    EXPECT_FLOAT_EQ(std::min(f(0, 5), f(2, 5)), 68.0f / 512.0f);
    EXPECT_TRUE(spinner->GetBand().IsMarked()) << "the clumps are drawn again with it";
    spinner->GetBand().Draw();
    EXPECT_EQ(Colour(spinner->GetBand()), (std::vector<long>{255, 255, 255, 255}));

    // The entry is set on the original first, so a null entry in the copy shows that it was
    // dropped and not merely never there. The textures are shared with the original.
    spinner->SetEntry(&g_spinner_entries[1]);
    std::unique_ptr<cUI_Base> copy(spinner->Clone());
    auto* c = dynamic_cast<cUIP_Spinner*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetEntry(), nullptr);
    EXPECT_EQ(c->GetIcon().GetTexture(), spinner->GetIcon().GetTexture());
    EXPECT_EQ(c->GetRing().GetTexture(), &page);
}

TEST_F(Spinners, NoPageRefusesTheMenuAndMutationsLoadWellFormed) {
    const std::vector<uint8_t> good = WB_BuildMenuFile(SpinnerMenu());
    // Textures has not been called yet, so the page is missing and even the well-formed image is
    // refused.
    EXPECT_EQ(scene.LoadMenuImage(good.data(), good.size(), "spinners.mnb"), 0);
    Textures();
    // A fixed seed gives the same thousand mutations on every run, so a failing round can be
    // repeated.
    std::mt19937 random(117);
    int loaded = 0;
    for (int round = 0; round < 1000; ++round) {
        std::vector<uint8_t> bad = good;
        UI_MutateMenuImage(bad, random);
        BPC_Error().ResetForTests();
        scene.Reset();
        // A damaged image may be refused, but then it must leave no elements behind.
        if (scene.LoadMenuImage(bad.data(), bad.size(), "spinners.mnb") == 0) {
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        // An image that does load must give spinners that can be drawn. Nothing is compared here:
        // the check is that drawing the spinner and its four clumps gets through.
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* spinner = dynamic_cast<cUIP_Spinner*>(e);
            if (spinner == nullptr) continue;
            spinner->Draw();
            for (cUIP_SpinnerClump* clump : {&spinner->GetRing(), &spinner->GetGlow(), &spinner->GetIcon(), &spinner->GetBand()}) clump->Draw();
        }
    }
    // If every mutation were refused, the drawing above would never run and the test would pass
    // without testing it.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
