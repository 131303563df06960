/** @file cUIP_TabList_test.cpp The tab list: its record, the strip's layout and quads, moves, clicks and page switches. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_MenuMutation.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_FontWriters.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cRM_System.h"
#include "cUIP_TabList.h"
#include "cUI_ElementKinds.h"
#include "cUI_EventSystem.h"
#include "cUI_EVB.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// What happened, in order: menus refreshed, page blocks stopped and restarted, sounds.
std::vector<std::string> g_tabs_log;

// An event system with one block, 420, that logs what is done to it under its owner's item number.
class PageEvents : public cUI_EventSystem {
public:
    // Keeps the element as a plain pointer. The item number is read when an entry is logged, not
    // here, so the element may get its ID afterwards.
    explicit PageEvents(cUI_Base* element) : owner(element) { block.SetID(cUIP_TabList::PAGE_EVENT); }
    cUI_EventSystem* Clone(cUI_Base* element) const override { return new PageEvents(element); }
    void ResetBlocks(cUI_Base*) override {}
    bool ReadBlocks(cBPC_Reader&, int32_t) override { return true; }
    void RunStep(float, float, int32_t) override {}
    void RestartBlock(int32_t id) override { Log("restart", id); }
    // A negative time is how a block is stopped, so it is logged as "stop"; other times are logged
    // as "clock".
    void SetBlockClock(int32_t id, float t) override { Log(t < 0 ? "stop" : "clock", id); }
    void StopAll() override {}
    void SetAllClocks(float) override {}
    void SetAspect(int32_t, int32_t) override {}
    // Other IDs answer nullptr, as for an element without such a block.
    cUI_EVB* FindBlock(int32_t id) override { return id == cUIP_TabList::PAGE_EVENT ? &block : nullptr; }
    bool IsRunning(int32_t) override { return false; }
    bool Restart(int32_t, bool) override { return true; }
    void Activate() override { Log("activate", 0); }
    void Rearm() override {}
    void ReplaceID(cID, cID) override {}

private:
    // Entries read as action, block, item: "restart 420 13" is block 420 of page 13.
    void Log(const char* what, int32_t id) {
        g_tabs_log.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(owner->GetElementID().GetItemIndex()));
    }
    cUI_Base* owner;
    cUI_EVB block;
};

// Writes menu refreshes into the same log as the page events, so that a test can check the order
// between the two.
class TabsLink : public FakeSceneLink {
public:
    void RefreshMenu(cUI_Base& menu) override { g_tabs_log.push_back("refresh " + std::to_string(menu.GetElementID().GetItemIndex())); }
};

// Answers each request with a bare element, which is enough for the holder to have a pop-up open.
class TabsTips : public cUI_ToolTipLink {
public:
    bool UserHasClub() override { return true; }
    cUI_Base* ShowForElement(cID, cUI_Base&) override { return new cUI_Base(); }
    void Place(cUI_Base&) override {}
};

// One rectangle read back from the vertex buffer, with its corners put in order and the colour of
// its first vertex.
struct DrawnQuad {
    float left, top, width, height;
    uint8_t colour[4];  // red, green, blue, alpha
};

// A tab list (item 1) at (400, 100), 768 wide, with its tabs' records; page elements are added by the tests.
WB_Menu TabsMenu(const std::vector<WB_MenuTab>& tabs) {
    WB_Menu menu;
    menu.strings = {""};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}};
    menu.layers.push_back(layer);
    WB_MenuNode n;
    n.id = cID(K::PCTabList, 1).GetValue();
    // The position is the strip's centre, so its left edge is at 400 - 384 = 16, from which the
    // click test measures.
    n.x = 400;
    n.y = 100;
    n.width = 768;
    n.height = 20;
    n.body = WB_BuildMenuTabListBlock(WB_MenuFrameBlock{}, tabs);
    menu.nodes.push_back(n);
    return menu;
}

// Captions of 40, 60 and 50 pixels in the test's 14-point font (every letter advances 10), pages 11-13.
const std::vector<WB_MenuTab> kThreeTabs = {{"aaaa", cID(K::Menu, 11).GetValue()},
                                            {"bbbbbb", cID(K::Geometry, 12).GetValue()},
                                            {"ccccc", cID(K::Menu, 13).GetValue()}};

// A test calls WithPages for a list whose pages exist and log their events, or Pages and Load for
// the record alone. The log is global, so SetUp clears it and tests clear it again before the step
// they look at.
class TabLists : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        g_tabs_log.clear();
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        UI_SetToolTipLink(&tips);
        std::vector<WB_MetGlyph> glyphs;
        for (int c = 'a'; c <= 'z'; ++c) glyphs.push_back({c, 0, 0, 8, 12, 10.0f, 1.0f, -2.0f});
        font->folder.Write("kt_arial_14.met", WB_MetText("ui.png", 0, 0, glyphs));
        // The font is asked for in capitals though its file was written in small letters, so
        // finding it must not depend on case.
        ASSERT_NE(font->fonts.AddFont("KT_ARIAL_14.MET", 14, false, ZE_TYPEID_Font_Bitmap), 0u);
    }
    void TearDown() override {
        // The pop-up is closed while the tool tip link and the scene are still there; both go in
        // the steps below.
        holder.Close();
        scene.Reset();
        UI_SetToolTipLink(nullptr);
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Registers the texture page and the bar's texture as already loaded, under made-up GL names,
    // so no image files are needed. It must run before Load: without these resources a menu with a
    // tab list is refused.
    void Pages() {
        page.AdoptGLName(77, 512, 512);
        atlas.AdoptGLName(78, 4096, 4096);
        cRM_Resource* r = rm.CreateResource(1, cUIP_TabList::PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
        r = rm.CreateResource(1, cUIP_TabList::BAR_TEXTURE, RESOURCE_ZTEXTURE, "atlas.png");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&atlas);
    }
    // Answers 1 when the menu is taken and 0 when it is refused.
    int32_t Load(const std::vector<uint8_t>& image) { return scene.LoadMenuImage(image.data(), image.size(), "tabs.mnb"); }
    cUIP_TabList* Tabs() { return dynamic_cast<cUIP_TabList*>(scene.FindElementByID(cID(K::PCTabList, 1))); }
    // The three-tab list with its pages, each with an event block 420 and one child with one too; page 11 active.
    cUIP_TabList* WithPages() {
        Pages();
        if (Load(WB_BuildMenuFile(TabsMenu(kThreeTabs))) == 0) return nullptr;
        for (const WB_MenuTab& t : kThreeTabs) {
            auto* p = new cUI_Base();
            // The page gets the ID that the tab's record names, which is how a tab finds its page.
            p->SetElementID(cID::FromValue(t.target_id));
            p->SetScene(&scene);
            p->SetEventSystem(new PageEvents(p));
            p->SetActive(t.target_id == kThreeTabs[0].target_id ? 1 : 0);
            auto* child = new cUI_Base();
            // A child's item number is its page's plus 10, so entries for 21, 22 and 23 in the log
            // belong to the children of 11, 12 and 13.
            child->SetElementID(cID(K::Geometry, static_cast<uint16_t>(p->GetElementID().GetItemIndex() + 10)));
            child->SetEventSystem(new PageEvents(child));
            p->AddChild(child, &scene);
            scene.GetElements().push_back(p);
        }
        // The pages went straight into the scene's element list, so the scene has to be told that
        // it changed.
        scene.MarkChanged();
        return Tabs();
    }
    cUI_Base* PageOf(uint16_t item, uint16_t kind) { return scene.FindElementByID(cID(kind, item)); }
    // Reads back what the last Draw sent to the recording GL. A primitive without a buffer gives
    // no quads, and bytes that do not fill a whole quad are left out.
    std::vector<DrawnQuad> Quads(const cZE_Primitive& p) {
        std::vector<DrawnQuad> out;
        if (p.GetDynamicBuffer() == 0) return out;
        const std::vector<uint8_t>& bytes = gl.buffers[p.GetDynamicBuffer()];
        constexpr size_t kQuad = 4 * ZE_ZPLANE_VERTEX_BYTES;
        for (size_t at = 0; at + kQuad <= bytes.size(); at += kQuad) {
            const uint8_t* v = bytes.data() + at;
            const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(v + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
            // Vertices 0 and 2 are opposite corners; taking the smaller value and the absolute
            // difference gives the same box whichever of the two comes first.
            DrawnQuad q{std::min(f(0, 0), f(2, 0)), std::min(f(0, 1), f(2, 1)), std::abs(f(2, 0) - f(0, 0)),
                        std::abs(f(2, 1) - f(0, 1)), {}};
            // Colour is four floats from the ninth on, each from 0 to 1. Rounding, and not
            // cutting, brings back the exact byte: 183 / 255 may return as slightly less than 183.
            for (int k = 0; k < 4; ++k) q.colour[k] = static_cast<uint8_t>(std::lround(f(0, 8 + k) * 255));
            out.push_back(q);
        }
        return out;
    }

    QualitySettings settings;
    cRM_System rm;
    TabsLink link;
    TabsTips tips;
    cUI_System ui;
    cUI_Scene scene;
    cZE_Texture page;
    cZE_Texture atlas;
    cUI_ToolTipHolder holder;
};
}  // namespace

// A tab is its caption plus 20 wide and the next starts 4 further on: 40 + 20 = 60, so the second
// starts at 64; 64 + 80 + 4 = 148 for the third.
TEST_F(TabLists, LayoutPlacesTabsFourApartAndClicksHitByTheirRightEdges) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    const struct {
        int32_t strip_x, width;
    } want[] = {{0, 60}, {64, 80}, {148, 70}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->GetTab(i)->strip_x, want[i].strip_x) << i;
        EXPECT_EQ(tabs->GetTab(i)->width, want[i].width) << i;
        EXPECT_EQ(tabs->GetTab(i)->text_width, want[i].width - 20) << i;
    }
    // The strip's length counts a gap after the last tab too: 148 + 70 + 4 = 222, and 222 - 768 =
    // -546. A negative overflow means that the tabs fit.
    EXPECT_FLOAT_EQ(tabs->GetStripOverflow(), -546.0f);
    EXPECT_EQ(tabs->GetHeight(), 20.0f);

    tabs->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    const float left = 400.0f - 384.0f;
    // State 0, the release, is what selects. A tab is found by the first right edge beyond the
    // click, so 62, in the gap between 60 and 64, belongs to the second tab, and 221 is past the
    // last edge at 218.
    const struct {
        const char* what;
        int32_t state;
        float x;
        int32_t answer, current;
    } clicks[] = {{"a press is not taken", 1, left + 62, 0, 0},
                  {"62 from the left edge: the second tab", 0, left + 62, 1, 1},
                  {"the current tab again", 0, left + 70, 1, 1},
                  {"221: past the last tab", 0, left + 221, 0, 1},
                  {"59: the first tab", 0, left + 59, 1, 0}};
    for (const auto& c : clicks) {
        EXPECT_EQ(tabs->OnClick(c.state, c.x, 100), c.answer) << c.what;
        EXPECT_EQ(tabs->GetCurrent(), c.current) << c.what;
    }
    ASSERT_FALSE(link.focus_requests.empty()) << "a click takes the focus";
    EXPECT_EQ(link.focus_requests.back(), tabs);
}

// The rows run in order on one list, each starting from the tab the row before left current. A
// move that changes the tab plays 14009 to the right or 14008 to the left, unless the list is
// silent.
TEST_F(TabLists, MovesClampAtTheEndsAndSoundOnlyWhenTheyMove) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    cUI_Base* first = PageOf(11, K::Menu);
    cUI_Base* second = PageOf(12, K::Geometry);
    cUI_Base* third = PageOf(13, K::Menu);
    ASSERT_NE(third, nullptr);
    const struct {
        const char* what;
        // The answers differ at the two ends: left on the first tab gives 0, while right on the
        // last gives 1 though nothing moves.
        bool right;
        int32_t state;
        bool silent;
        int32_t answer, current;
        std::vector<uint16_t> sounds;
        cUI_Base* active;
    } moves[] = {
        {"left on the first tab", false, 1, false, 0, 0, {}, first},
        {"a release of right", true, 0, false, 1, 0, {}, first},
        {"right", true, 1, false, 1, 1, {14009}, second},
        {"right again, silent", true, 1, true, 1, 2, {}, third},
        {"right on the last tab", true, 1, false, 1, 2, {}, third},
        {"a release of left", false, 0, false, 1, 2, {}, third},
        {"left", false, 1, false, 1, 1, {14008}, second},
    };
    for (const auto& m : moves) {
        link.sounds.clear();
        tabs->SetSilent(m.silent ? 1 : 0);
        EXPECT_EQ(m.right ? tabs->OnRight(m.state, 1.0f) : tabs->OnLeft(m.state, 1.0f), m.answer) << m.what;
        EXPECT_EQ(tabs->GetCurrent(), m.current) << m.what;
        EXPECT_EQ(link.sounds, m.sounds) << m.what;
        // After each step, moved or not, the current tab's page is active and the other two are
        // not.
        for (cUI_Base* p : {first, second, third}) EXPECT_EQ(p->IsActive(), p == m.active) << m.what;
    }
}

// The new page: a menu refreshed first, then its block 420 stopped and started, its children's restarted; the
// message 420 is on its way to the page's children.
TEST_F(TabLists, ASwitchRefreshesAMenuPageBeforeItsEventRuns) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    // Two tabs at once, from page 11 to page 13, which is a menu and so must be refreshed.
    ASSERT_EQ(tabs->MoveRight(2, 1.0f), 1);
    ASSERT_GE(g_tabs_log.size(), 4u);
    // The first four entries are compared and later ones are allowed.
    const std::vector<std::string> head(g_tabs_log.begin(), g_tabs_log.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"refresh 13", "stop 420 13", "restart 420 13", "restart 420 23"}));
    // The message to the page goes on to all its children with the next delivery.
    ASSERT_EQ(scene.GetMessages().GetQueueSize(), 1u);
    const cUI_Message* sent = scene.GetMessages().GetQueued(0);
    EXPECT_EQ(sent->id, 420);
    EXPECT_EQ(sent->source, cID(K::Menu, 13));
    // The message has the page as its source and a special target kind that stands for all of its
    // children, not one element's ID.
    EXPECT_EQ(sent->target.GetTypeIndex(), K::MessAllChildren);

    // A page that is no menu is not refreshed.
    g_tabs_log.clear();
    // Page 12 is of kind Geometry, so the log must open with the stop and have no refresh before
    // it.
    ASSERT_EQ(tabs->MoveLeft(1, 1.0f), 1);
    ASSERT_FALSE(g_tabs_log.empty());
    EXPECT_EQ(g_tabs_log.front(), "stop 420 12");
}

TEST_F(TabLists, ActivateShowsOnlyTheFirstPageAndRestartsIt) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    // Moves off the first tab beforehand, so that going back to tab 0 is seen to be Activate's
    // work.
    tabs->MoveRight(2, 1.0f);
    g_tabs_log.clear();
    tabs->SetActive(1);
    tabs->SetVisible(1);
    ASSERT_EQ(tabs->Activate(), 1);
    EXPECT_EQ(tabs->GetCurrent(), 0);
    EXPECT_TRUE(PageOf(11, K::Menu)->IsActive());
    EXPECT_FALSE(PageOf(12, K::Geometry)->IsActive());
    EXPECT_FALSE(PageOf(13, K::Menu)->IsActive());
    ASSERT_GE(g_tabs_log.size(), 5u);
    const std::vector<std::string> head(g_tabs_log.begin(), g_tabs_log.begin() + 5);
    // Stopped and started, the child restarted, then the page and child stopped, the page's block again.
    EXPECT_EQ(head, (std::vector<std::string>{"stop 420 11", "restart 420 11", "restart 420 21", "stop 420 11", "stop 420 21"}));

    // Hidden, the first page stays inactive; without tabs nothing is done.
    PageOf(11, K::Menu)->SetActive(0);
    tabs->SetVisible(0);
    tabs->Activate();
    EXPECT_FALSE(PageOf(11, K::Menu)->IsActive());
    cUIP_TabList empty;
    EXPECT_EQ(empty.Activate(), 0);
}

TEST_F(TabLists, AMoveClosesTheOpenPopUp) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    cUI_Base owner;
    // Opens a pop-up for an element outside the scene; the move must then clear both the global
    // pointer and the holder's own.
    ASSERT_EQ(holder.Toggle(owner, 0, 0), 1);
    ASSERT_NE(UI_OpenToolTip, nullptr);
    tabs->MoveRight(1, 1.0f);
    EXPECT_EQ(UI_OpenToolTip, nullptr);
    EXPECT_EQ(holder.Get(), nullptr);
}

// The current tab's bar is 20 high at the top and light, the others 18 high from y 2 and darker; each caption's
// glyphs stand from 10 right of the bar's left edge on the line 18 below its top, in the caption colour.
TEST_F(TabLists, DrawSubmitsABarAndTheCaptionsGlyphsPerTab) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    tabs->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    // The list needs a batch in its layer before Draw has a buffer to fill.
    scene.GetLayerSystem().RebuildStatic();
    scene.GetLayerSystem().AssignBatch(tabs);
    ASSERT_EQ(tabs->Draw(), 1);
    const std::vector<DrawnQuad> quads = Quads(*tabs);
    // Each tab gives its bar and then one quad per letter, so the bars are quads 0, 1 + 4 = 5 and
    // 5 + 1 + 6 = 12.
    ASSERT_EQ(quads.size(), 3u + 4 + 6 + 5);
    // A glyph starts one pixel past the pen because of its left bearing: 0 + 10 + 1 = 11, the next
    // letter 10 further at 21, and the second caption at 64 + 10 + 1 = 75.
    const struct {
        size_t quad;
        float left, top, width, height;
        uint8_t r, g, b;
    } want[] = {{0, 0, 0, 60, 20, 183, 183, 183},   {1, 11, 4, 8, 13, 62, 69, 75},  {2, 21, 4, 8, 13, 62, 69, 75},
                {5, 64, 2, 80, 18, 112, 114, 116}, {6, 75, 4, 8, 13, 62, 69, 75}, {12, 148, 2, 70, 18, 112, 114, 116}};
    for (const auto& w : want) {
        const DrawnQuad& q = quads[w.quad];
        EXPECT_FLOAT_EQ(q.left, w.left) << w.quad;
        EXPECT_FLOAT_EQ(q.top, w.top) << w.quad;
        EXPECT_FLOAT_EQ(q.width, w.width) << w.quad;
        EXPECT_FLOAT_EQ(q.height, w.height) << w.quad;
        EXPECT_EQ(q.colour[0], w.r) << w.quad;
        EXPECT_EQ(q.colour[1], w.g) << w.quad;
        EXPECT_EQ(q.colour[2], w.b) << w.quad;
        EXPECT_EQ(q.colour[3], 255) << w.quad;
    }
    EXPECT_EQ(tabs->Draw(), 0) << "nothing asked for";
    tabs->MoveRight(1, 1.0f);
    ASSERT_EQ(tabs->Draw(), 1);
    const std::vector<DrawnQuad> after = Quads(*tabs);
    ASSERT_EQ(after.size(), quads.size());
    // The move swaps the looks of the two bars: the first drops to 18 high and the second grows to
    // 20, with the same number of quads.
    EXPECT_FLOAT_EQ(after[0].height, 18.0f);
    EXPECT_FLOAT_EQ(after[5].height, 20.0f);
}

TEST_F(TabLists, RecordsBeyondTwentyAreReadAndDropped) {
    Pages();
    std::vector<WB_MenuTab> many;
    // None of the items 100 to 120 exists in the scene, so a tab whose page cannot be found does
    // not keep the menu from loading.
    for (int i = 0; i < 21; ++i) many.push_back({"t" + std::to_string(i), cID(K::Menu, static_cast<uint16_t>(100 + i)).GetValue()});
    // A 64-byte caption without its terminator keeps 63 characters.
    many[1].caption = std::string(64, 'x');
    WB_Menu menu = TabsMenu(many);
    // A node behind the tab list shows that the 21st record was read past: if its bytes were left
    // over, this node would be read from the wrong place.
    WB_MenuNode after;
    after.id = cID(K::Poly, 9).GetValue();
    menu.nodes.push_back(after);
    ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
    cUIP_TabList* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), 20);
    EXPECT_EQ(tabs->GetStoredTabCount(), 20u);
    EXPECT_STREQ(tabs->GetTab(19)->caption, "t19");
    EXPECT_EQ(std::string(tabs->GetTab(1)->caption), std::string(63, 'x'));
    EXPECT_NE(scene.FindElementByID(cID(K::Poly, 9)), nullptr) << "the node after the records is read";
}

// Refused first because the texture page is not registered, then, with it registered, because the
// image is ten bytes short.
TEST_F(TabLists, AShortRecordOrAMissingPageRefusesTheMenu) {
    std::vector<uint8_t> image = WB_BuildMenuFile(TabsMenu(kThreeTabs));
    const int32_t without_page = Load(image);
    EXPECT_EQ(without_page, 0);
    Pages();
    scene.Reset();
    // Clears the error of the first refusal, so that the code checked below comes from the short
    // image.
    BPC_Error().ResetForTests();
    image.resize(image.size() - 10);
    EXPECT_EQ(Load(image), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
    // A refused load must leave no half-read elements behind in the scene.
    EXPECT_TRUE(scene.GetElements().empty());
}

TEST_F(TabLists, CopiesTakeTheTabsAndStartAtTheFirst) {
    cUIP_TabList* tabs = WithPages();
    ASSERT_NE(tabs, nullptr);
    // The original stands on its second tab, so a current tab of 0 in the copy shows that the
    // selection is not copied.
    tabs->MoveRight(1, 1.0f);
    std::unique_ptr<cUI_Base> copy(tabs->Clone());
    auto* c = dynamic_cast<cUIP_TabList*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetTabCount(), 3);
    EXPECT_EQ(c->GetCurrent(), 0);
    EXPECT_STREQ(c->GetTab(1)->caption, "bbbbbb");
    EXPECT_EQ(c->GetTab(2)->target_id, cID(K::Menu, 13));
    EXPECT_EQ(c->GetTab(2)->strip_x, 148);
    EXPECT_NE(c->GetTab(0), tabs->GetTab(0)) << "tabs of its own";

    cUI_TextList texts(8);
    // The three captions are added once; asked again with the same list, the tabs add nothing and
    // answer 0.
    EXPECT_EQ(tabs->CollectTexts(texts), 3);
    EXPECT_EQ(tabs->CollectTexts(texts), 0) << "held already";

    // Tabs refer to pages by ID, so when a page gets a new one the tabs that name it must follow.
    tabs->ReplaceID(cID(K::Menu, 13), cID(K::Menu, 14));
    EXPECT_EQ(tabs->GetTab(2)->target_id, cID(K::Menu, 14));
    tabs->ReleaseMembers();
    EXPECT_EQ(tabs->GetTabCount(), 0);
    EXPECT_EQ(tabs->GetTab(0), nullptr);
    // Releasing drops the tabs but keeps the element's own frame.
    EXPECT_EQ(tabs->GetWidth(), 768.0f);
}

// The image holds the tab list without its pages, so the moves and clicks on a list that loads
// also run against targets that find no element.
TEST_F(TabLists, SeededMutationsRefuseOrLoadWellFormed) {
    Pages();
    const std::vector<uint8_t> good = WB_BuildMenuFile(TabsMenu(kThreeTabs));
    std::mt19937 random(141);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bad = good;
        UI_MutateMenuImage(bad, random);
        BPC_Error().ResetForTests();
        scene.Reset();
        if (Load(bad) == 0) {
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* tabs = dynamic_cast<cUIP_TabList*>(e);
            if (tabs == nullptr) continue;
            EXPECT_LE(tabs->GetTabCount(), cUIP_TabList::MAX_TABS);
            // A caption field is 64 bytes, so a length below 64 means that the terminator is there
            // even when the damaged bytes had none.
            for (int32_t i = 0; i < tabs->GetTabCount(); ++i) EXPECT_LT(std::strlen(tabs->GetTab(i)->caption), 64u);
            // Three tabs to the right is past the end of a list of three and must also be harmless
            // for one whose damaged count leaves it with none.
            tabs->MoveRight(3, 1.0f);
            tabs->OnClick(0, 500, 100);
        }
    }
    // If each round were refused, the checks on loaded lists would not have run at all.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
