/** @file cWB_Menus_display_test.cpp The built screens entered as a widget starts and drawn in a real window. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_Button.h"
#include "cUIP_FreqBonus.h"
#include "cUIP_Level.h"
#include "cUIP_Scaler.h"
#include "cUIP_ScrollBar.h"
#include "cUIP_SelectBox.h"
#include "cUIP_Spinner.h"
#include "cUIP_TabList.h"
#include "cUIP_TickBox.h"
#include "cUI_Base.h"
#include "cUI_CVEntryLink.h"
#include "cUI_ChartTargets.h"
#include "cUI_DataStoreLink.h"
#include "cUI_InputState.h"
#include "cUI_System.h"

// Last: it brings in X11's headers.
#include "MenuDisplaySuite.h"
#include "MenuPictures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace menu_harness;

// The background's deep blue, grass, the title's gold, and text drawn light on the dark screen.
bool IsBackground(const Rgb& p) { return p.b > p.r + 10 && p.b >= p.g && p.b < 130; }
bool IsGrass(const Rgb& p) { return p.g > p.r + 30 && p.g > p.b + 30; }
bool IsGold(const Rgb& p) { return p.r > 170 && p.g > 140 && p.b < 130 && p.r > p.b + 80; }
bool IsLight(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

// The core's skill entries as the type registry hands them out: item n is entries[n].
UI_CVEntryFacts g_entries[4];
void* ResolveEntry(const cID* id) {
    const uint16_t n = id->GetItemIndex();
    return n != 0 && n < 4 ? static_cast<void*>(&g_entries[n]) : nullptr;
}
class EntryLink : public cUI_CVEntryLink {
public:
    bool ReadCVEntry(const void* entry, UI_CVEntryFacts& out) const override {
        out = *static_cast<const UI_CVEntryFacts*>(entry);
        return true;
    }
};

class MenusDisplay : public MenuDisplaySuite {
protected:
    void SetUp() override {
        ASSERT_EQ(harness->failed, "");
        ASSERT_NE(description, nullptr);
        harness->stores.primer = nullptr;
        BPC_Error().ResetForTests();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
    // The menu entered and run through its entry sequences.
    void Show(const std::string& menu) {
        ASSERT_TRUE(harness->Enter(menu)) << harness->failed;
        harness->Frames(kEntryFrames);
    }

    static constexpr int32_t kEntryFrames = 60;
};

TEST_F(MenusDisplay, EnteringAMenuStartsItAsAWidgetsSceneStarts) {
    for (const char* menu : {"title", "text", "charts"}) {
        SCOPED_TRACE(menu);
        harness->UI().SetState(0);
        ASSERT_TRUE(harness->Enter(menu)) << harness->failed;
        cUI_Scene* scene = harness->Scene();
        EXPECT_EQ(harness->UI().GetCurrentScene(), scene);
        EXPECT_EQ(harness->UI().GetState(), cUI_System::STATE_MENUS);
        EXPECT_EQ(harness->flow.OpenMenuCount(), 1);
        cUI_Base* root = scene->FindElementByName("Root");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->IsActive()) << "the top level is activated";
        harness->Frame();
        EXPECT_FALSE(harness->UI().IsSceneBusy()) << "the draw ends the busy mark";
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
}

// Each probe names an element of the description and a place in it; the colour test has room for other drivers.
struct Probe {
    const char* element;
    const char* what;
    std::function<bool(const Rgb&)> match;
    int min_pixels;  // of the element's rectangle (inset by 2) that must match
};

void ExpectProbes(const MenuDescription& d, const std::string& menu, const std::vector<Probe>& probes) {
    const Picture picture;
    for (const Probe& p : probes) {
        const Rect r = d.Of(menu, p.element).Inset(2);
        ASSERT_GT(r.w, 0) << p.element << " is not in the " << menu << " menu's description";
        const int seen = picture.Count(r, p.match);
        EXPECT_GE(seen, p.min_pixels) << menu << "/" << p.element << ": " << p.what << "; centre "
                                      << picture.At(r.CentreX(), r.CentreY()).Text();
    }
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/" + menu + ".ppm");
}

TEST_F(MenusDisplay, TheTitleScreenShowsItsBackgroundHighlightTableAndCrowd) {
    Show("title");
    const Rgb crowd_red{150, 60, 70};
    ExpectProbes(*description, "title",
                 {{"Highlight", "the highlight's blue", [](const Rgb& p) { return p.b > 110 && p.b > p.r + 60; }, 10000},
                  {"TableStripe1", "a table stripe", [](const Rgb& p) { return p.b > 80 && p.b > p.r + 20; }, 7000},
                  {"Crowd1_1", "a crowd block faded in",
                   [crowd_red](const Rgb& p) {
                       return std::abs(p.r - crowd_red.r) < 24 && std::abs(p.g - crowd_red.g) < 24 &&
                              std::abs(p.b - crowd_red.b) < 24;
                   },
                   400}});
    const Picture picture;
    // Between the entries and the viewport nothing but the background is drawn.
    const Rect highlight = description->Of("title", "Highlight");
    const Rect pitch = description->Of("title", "Pitch");
    const Rect gap{highlight.x + highlight.w + 40, pitch.y, pitch.x - highlight.x - highlight.w - 80, pitch.h};
    ASSERT_GT(gap.w, 100);
    EXPECT_EQ(picture.Count(gap, IsBackground), gap.w * gap.h) << "background at " << picture.At(gap.x, gap.y).Text();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(MenusDisplay, TheTitleScreenShowsItsTitleAndEntries) {
    Show("title");
    const Rect title = description->Of("title", "Title");
    ExpectProbes(*description, "title",
                 {{"Title", "gold glyphs of the title", IsGold, title.w * title.h / 50},
                  {"Start", "the first entry's text", IsLight, 30},
                  {"TableRow1", "the table row moved in", IsLight, 30}});
}

// The match scene drawn, not only its buffer cleared: grass over most of the viewport, the sunlit pitch at its
// centre, and the lines and players in white.
TEST_F(MenusDisplay, TheTitleScreensViewportShowsThePitch) {
    Show("title");
    const Rect pitch = description->Of("title", "Pitch");
    const auto sunlit = [](const Rgb& p) { return IsGrass(p) && p.g > 90; };
    ExpectProbes(*description, "title",
                 {{"Pitch", "grass in the viewport", IsGrass, pitch.w * pitch.h / 2},
                  {"Pitch", "the sunlit pitch", sunlit, pitch.w * pitch.h / 8},
                  {"Pitch", "the lines and players", IsLight, 300}});
    const Picture picture;
    const Rgb centre = picture.At(pitch.CentreX(), pitch.CentreY());
    EXPECT_TRUE(sunlit(centre)) << centre.Text();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(MenusDisplay, TheTextScreenShowsItsTextsAndKeyboard) {
    Show("text");
    ExpectProbes(*description, "text",
                 {{"Heading", "the heading's glyphs", IsLight, 100},
                  {"Body", "the block text's glyphs", IsLight, 1000},
                  {"Ticker", "the ticker's glyphs", IsLight, 100},
                  {"Key_A", "a key's letter", IsLight, 20},
                  {"Key_Delete", "the delete key's label", IsLight, 20}});
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The primer's values reach the pie and the pentagram, the test entry's progress the spinner's stars: the high
// values show that chart larger than the low ones (taller bars, larger value marks, more stars lit), and the
// heading stays as it was.
TEST_F(MenusDisplay, TheChartScreenShowsThePrimersValuesAndTheEntry) {
    EntryLink link;
    UI_SetCVEntryLink(&link);
    ASSERT_TRUE(harness->Types().SetResolver(UI_KTCORE_TYPEID_CVEntry, ResolveEntry));
    for (uint32_t field : {41u, 42u}) harness->stores.field_flags[field] = cUI_DataStoreLink::FIELD_SUBMIT;
    const auto run = [&](float value, float points) {
        harness->stores.primer = [value](cNDS_Prime& prime) {
            cUI_ChartTargets* chart = UI_ChartTargetsOf(prime.element);
            if (chart == nullptr) return 0;
            for (int32_t i = 0; i < 5; ++i) chart->SetChartTarget(0, i, value);
            return 1;
        };
        g_entries[1] = UI_CVEntryFacts{0x100, 10.0f, points, 100.0f};
        ASSERT_TRUE(harness->Enter("charts")) << harness->failed;
        cUI_Base* spinner = harness->Scene()->FindElementByName("Spinner");
        ASSERT_NE(spinner, nullptr);
        spinner->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, 1));
        // The charts grow towards their values until they rest (some 90 frames).
        EXPECT_TRUE(harness->FramesUntilStill(kEntryFrames * 3)) << "the charts come to rest";
    };
    run(1.0f, 100.0f);
    const Picture high;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) high.Save(std::string(folder) + "/charts_high.ppm");
    run(0.1f, 0.0f);
    const Picture low;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) low.Save(std::string(folder) + "/charts_low.ppm");
    UI_SetCVEntryLink(nullptr);
    // The pentagram's value marks are the coloured pixels that are neither its light face, its gold posts nor the
    // dark ground.
    const auto mark = [](const Rgb& p) {
        const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        return !IsLight(p) && !(p.r > 150 && p.g > 120 && p.b < 110) && hi - lo > 30 && p.r + p.g + p.b > 150;
    };
    const struct {
        const char* element;
        const char* what;
        std::function<bool(const Rgb&)> match;
        int ratio;  // at least this many times the low values' count
    } charts[] = {{"Pie", "the bars", IsLight, 3}, {"Pentagram", "the value marks", mark, 2},
                  {"Spinner", "the lit stars (8 against 1)", IsLight, 4}};
    for (const auto& c : charts) {
        const Rect r = description->Of("charts", c.element).Inset(2);
        const int at_high = high.Count(r, c.match), at_low = low.Count(r, c.match);
        EXPECT_GT(at_low, 0) << c.element << ": " << c.what << " show at the low values too";
        EXPECT_GE(at_high, c.ratio * at_low) << c.element << ": " << c.what << ", " << at_high << " against " << at_low;
    }
    const Rect heading = description->Of("charts", "Heading");
    EXPECT_EQ(high.Differences(low, heading, 24), 0) << "the heading stays as it is";
    EXPECT_GT(high.Count(heading, IsGold), 50) << "the heading's glyphs";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The level bar of the panel screen at 3: its dark strip where no icon stands, a gold icon, and its caption drawn
// in the default font to its left, nothing between them.
TEST_F(MenusDisplay, ThePanelScreensLevelBarShowsItsStripIconsAndCaption) {
    cZE_FontManager& fonts = cZE_System::Get()->GetFontManager();
    cZE_Font* const before = fonts.GetDefaultFont();
    fonts.SetDefaultFont(fonts.GetFont(fonts.FindFont("KT_ARIAL_18.MET", 18, ZE_TYPEID_Font_Bitmap)));
    ASSERT_NE(fonts.GetDefaultFont(), nullptr);
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    auto* level = dynamic_cast<cUIP_Level*>(harness->Scene()->FindElementByName("FormLevel"));
    ASSERT_NE(level, nullptr);
    level->SetDataValue(3);
    harness->Frames(kEntryFrames);
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panels.ppm");
    fonts.SetDefaultFont(before);

    const Rect bar = description->Of("panels", "FormLevel");
    ASSERT_GT(bar.w, 0);
    const int cx = bar.CentreX(), cy = bar.CentreY();
    // Icons are 13 apart, the first 3.5 steps left of the centre; the strip is 105 wide.
    const auto is_strip = [](const Rgb& p) { return p.r > 15 && p.r < 60 && p.b >= p.r && p.b < 70; };
    const auto is_icon = [](const Rgb& p) { return p.r > 180 && p.g > 130 && p.b < 110; };
    EXPECT_TRUE(is_strip(picture.At(cx + 30, cy))) << "the strip past the icons: " << picture.At(cx + 30, cy).Text();
    EXPECT_TRUE(is_icon(picture.At(cx - 33, cy))) << "the second icon: " << picture.At(cx - 33, cy).Text();
    EXPECT_FALSE(is_icon(picture.At(cx - 7, cy))) << "no fourth icon: " << picture.At(cx - 7, cy).Text();
    EXPECT_EQ(picture.Count(Rect{cx - 52, cy - 5, 104, 10}, [](const Rgb& p) { return p.r + p.g + p.b < 10; }), 0)
        << "the strip covers the bar";
    // The caption: its pen 180 to the left of the bar and 8 below, its glyphs above that line.
    const Rect caption{cx - 182, cy - 18, 60, 30};
    EXPECT_GE(picture.Count(caption, IsLight), 20) << "the caption's glyphs";
    const Rect gap{cx - 110, cy - 20, 50, 40};
    EXPECT_EQ(picture.Count(gap, [](const Rgb& p) { return p.r + p.g + p.b > 30; }), 0) << "between caption and bar";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's tick box, flipped by the accept key going down and up, and its slider at 75 of 100: the tick
// over the box goes, the box and its caption stay; the fill ends where 75 of the track's 98 pixels end, in the
// band colour, and the number stands right of the track.
TEST_F(MenusDisplay, ThePanelScreensTickBoxFlipsAndItsSliderShowsItsValue) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    auto* tick = dynamic_cast<cUIP_TickBox*>(harness->Scene()->FindElementByName("SoundTick"));
    auto* slider = dynamic_cast<cUIP_Scaler*>(harness->Scene()->FindElementByName("PaceSlider"));
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(slider, nullptr);
    slider->SetDataValue(75);
    harness->Frames(kEntryFrames);
    const Picture ticked;

    tick->SetElementFlags(tick->GetElementFlags() | cUI_Base::EF_CLICKABLE);
    tick->OnFocusGained();
    harness->UI().SetFocusedElement(tick);
    harness->UI().ProcessInput(1, UI_INPUT_ACCEPT, 0);
    EXPECT_EQ(tick->GetTicked(), 1) << "the key going down alone";
    harness->UI().ProcessInput(0, UI_INPUT_ACCEPT, 0);
    EXPECT_EQ(tick->GetTicked(), 0);
    harness->Frames(4);
    const Picture unticked;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) unticked.Save(std::string(folder) + "/panels_tick.ppm");

    const Rect box = description->Of("panels", "SoundTick");
    ASSERT_GT(box.w, 0);
    const Rect inside{box.CentreX() - 8, box.CentreY() - 8, 16, 16};
    EXPECT_GT(ticked.Differences(unticked, inside, 24), 0) << "the tick is gone";
    const Rect around{box.CentreX() - 15, box.CentreY() - 15, 30, 30};
    EXPECT_GT(unticked.Count(around, [](const Rgb& p) { return p.r + p.g + p.b > 60; }), 20) << "the box stays";
    const Rect caption{box.CentreX() + 20, box.CentreY() - 10, 60, 30};
    EXPECT_GE(unticked.Count(caption, IsLight), 10) << "the caption to its right";

    const Rect gauge = description->Of("panels", "PaceSlider");
    ASSERT_GT(gauge.w, 0);
    const int left = gauge.CentreX() - 50, top = gauge.CentreY() - 6;
    // 75 of 100 fills round(98 x 0.75) = 74 pixels in the band's yellow, seen through the track laid over it.
    const auto sum = [](const Rgb& p) { return p.r + p.g + p.b; };
    const Rgb fill_end = unticked.At(left + 70, top + 5), past = unticked.At(left + 80, top + 5);
    EXPECT_GT(sum(fill_end), sum(past) + 40) << "the fill's end " << fill_end.Text() << " against " << past.Text();
    EXPECT_GT(fill_end.g, fill_end.b + 10) << "yellow: " << fill_end.Text();
    const Rect number{left + 104, top - 14, 40, 30};
    EXPECT_GE(unticked.Count(number, [](const Rgb& p) { return p.r + p.g + p.b > 300; }), 10) << "the number's glyphs";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(MenusDisplay, ThePanelScreensBoxesShowTheirFramesTabBandAndPlainColour) {
    Show("panels");
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panel_boxes.ppm");
    const Rect framed = description->Of("panels", "FramedBox");
    const Rect tabbed = description->Of("panels", "TabbedBox");
    const Rect band = description->Of("panels", "BandBox");
    const Rect plain = description->Of("panels", "PlainBox");
    ASSERT_GT(framed.w, 0);
    // Box sprites are near white, drawn at alpha 200 until focused.
    const auto is_box = [](const Rgb& p) { return p.r > 140 && p.g > 140 && p.b > 140; };
    EXPECT_TRUE(is_box(picture.At(framed.CentreX(), framed.CentreY()))) << "middle: " << picture.At(framed.CentreX(), framed.CentreY()).Text();
    EXPECT_TRUE(is_box(picture.At(framed.x + 4, framed.y + 4))) << "corner: " << picture.At(framed.x + 4, framed.y + 4).Text();
    EXPECT_TRUE(is_box(picture.At(framed.CentreX(), framed.y + 3))) << "top edge: " << picture.At(framed.CentreX(), framed.y + 3).Text();
    EXPECT_FALSE(is_box(picture.At(framed.x - 4, framed.CentreY()))) << "left of it: " << picture.At(framed.x - 4, framed.CentreY()).Text();
    // The tab sits above the tabbed box's top-left corner, and not above the framed one's.
    EXPECT_TRUE(is_box(picture.At(tabbed.x + 8, tabbed.y - 8))) << "tab: " << picture.At(tabbed.x + 8, tabbed.y - 8).Text();
    EXPECT_FALSE(is_box(picture.At(framed.x + 8, framed.y - 8))) << "no tab: " << picture.At(framed.x + 8, framed.y - 8).Text();
    // The band is dark across the top; the body below it light.
    const Rgb strip = picture.At(band.CentreX(), band.y + 24);
    EXPECT_LT(strip.r + strip.g + strip.b, 90) << "band: " << strip.Text();
    EXPECT_TRUE(is_box(picture.At(band.CentreX(), band.CentreY() + 10))) << "below the band";
    // A plain box has no green.
    const Rgb flat = picture.At(plain.CentreX(), plain.CentreY());
    EXPECT_GT(flat.r, 150) << flat.Text();
    EXPECT_LT(flat.g + 100, flat.r) << flat.Text();
    // The always-outlined band box wears its gold outline outside it: the corner's ring left of its top-left
    // corner, the edge down its right side; the framed box, neither focused nor outlined, has none.
    const auto is_gold = [](const Rgb& p) { return p.r > 90 && p.r > p.b + 50 && p.g > p.b + 30; };
    const struct {
        const char* what;
        int dx, dy;
    } outline_probes[] = {{"corner", -9, 3}, {"right edge", 202, 50}, {"bottom edge", 100, 103}};
    for (const auto& probe : outline_probes) {
        const Rgb on = picture.At(band.x + probe.dx, band.y + probe.dy);
        EXPECT_TRUE(is_gold(on)) << probe.what << ": " << on.Text();
        const Rgb off = picture.At(framed.x + probe.dx, framed.y + probe.dy);
        EXPECT_FALSE(is_gold(off)) << probe.what << " of the framed box: " << off.Text();
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's tab list over its three pages, before and after the right key: the current tab's bar is the
// light one and reaches the strip's top, the others are darker and two pixels lower; the current caption's glyphs
// are dark on its bar; only the current tab's page shows its coloured bar.
TEST_F(MenusDisplay, ThePanelScreensTabListSwitchesItsPageWithTheRightKey) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    auto* tabs = dynamic_cast<cUIP_TabList*>(harness->Scene()->FindElementByName("PageTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    harness->Frames(kEntryFrames);
    const Picture before;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) before.Save(std::string(folder) + "/panel_tabs.ppm");

    tabs->SetElementFlags(tabs->GetElementFlags() | cUI_Base::EF_CLICKABLE);
    tabs->OnFocusGained();
    harness->UI().SetFocusedElement(tabs);
    harness->UI().ProcessInput(1, UI_INPUT_RIGHT, 0);
    harness->UI().ProcessInput(0, UI_INPUT_RIGHT, 0);
    EXPECT_EQ(tabs->GetCurrent(), 1);
    harness->Frames(4);
    const Picture after;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) after.Save(std::string(folder) + "/panel_tabs_right.ppm");

    const Rect strip = description->Of("panels", "PageTabs");
    ASSERT_GT(strip.w, 0);
    const auto near = [](const Rgb& p, int grey) { return std::abs(p.r - grey) < 24 && std::abs(p.g - grey) < 24 && std::abs(p.b - grey) < 24; };
    const auto bar_x = [&](int32_t i, int dx) { return strip.x + tabs->GetTab(i)->strip_x + dx; };
    const auto light = [&](const Rgb& p) { return near(p, 183); };
    const auto dark = [&](const Rgb& p) { return near(p, 114); };
    // Tab 0 current, tab 1 not: the top row of the strip is the current bar only.
    EXPECT_TRUE(light(before.At(bar_x(0, 3), strip.y + 1))) << before.At(bar_x(0, 3), strip.y + 1).Text();
    EXPECT_TRUE(dark(before.At(bar_x(1, 3), strip.y + 10))) << before.At(bar_x(1, 3), strip.y + 10).Text();
    EXPECT_FALSE(dark(before.At(bar_x(1, 3), strip.y))) << "above the other bar: " << before.At(bar_x(1, 3), strip.y).Text();
    EXPECT_TRUE(light(after.At(bar_x(1, 3), strip.y + 1))) << after.At(bar_x(1, 3), strip.y + 1).Text();
    EXPECT_TRUE(dark(after.At(bar_x(0, 3), strip.y + 10))) << after.At(bar_x(0, 3), strip.y + 10).Text();
    // The captions' glyphs: darker than their bar, within the text's width.
    const Rect caption0{bar_x(0, 10), strip.y + 3, tabs->GetTab(0)->text_width, 15};
    const Rect caption1{bar_x(1, 10), strip.y + 3, tabs->GetTab(1)->text_width, 15};
    const auto glyph = [](const Rgb& p) { return p.r < 120 && p.g < 120 && p.b < 130 && p.r > 30; };
    EXPECT_GE(before.Count(caption0, glyph), 10) << "the first caption";
    EXPECT_GE(after.Count(caption1, glyph), 10) << "the second caption";
    // The page under the strip: the first page's green bar, then the second's orange one.
    const Rect page = description->Of("panels", "TabPage1Bar");
    ASSERT_GT(page.w, 0);
    const auto green = [](const Rgb& p) { return p.g > 150 && p.r < 90 && p.b < 110; };
    const auto orange = [](const Rgb& p) { return p.r > 180 && p.g > 90 && p.g < 160 && p.b < 80; };
    EXPECT_TRUE(green(before.At(page.CentreX(), page.CentreY()))) << before.At(page.CentreX(), page.CentreY()).Text();
    EXPECT_TRUE(orange(after.At(page.CentreX(), page.CentreY()))) << after.At(page.CentreX(), page.CentreY()).Text();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's skill badges bound to test entries, the focused one with a green ring (its state bit set),
// the other red; the five bonus badges show one icon in each rating band, bluer at the low ratings, the first with
// its caption.
TEST_F(MenusDisplay, ThePanelScreensSkillAndBonusBadgesShowTheirEntriesAndBands) {
    EntryLink link;
    UI_SetCVEntryLink(&link);
    ASSERT_TRUE(harness->Types().SetResolver(UI_KTCORE_TYPEID_CVEntry, ResolveEntry));
    g_entries[1] = UI_CVEntryFacts{0x100, 10.0f, 50.0f, 100.0f};
    g_entries[2] = UI_CVEntryFacts{0x000, 20.0f, 100.0f, 100.0f};
    // The caption is drawn in the default font.
    cZE_FontManager& fonts = cZE_System::Get()->GetFontManager();
    cZE_Font* const before = fonts.GetDefaultFont();
    fonts.SetDefaultFont(fonts.GetFont(fonts.FindFont("KT_ARIAL_18.MET", 18, ZE_TYPEID_Font_Bitmap)));
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    auto* focused = dynamic_cast<cUIP_Spinner*>(harness->Scene()->FindElementByName("SkillSpinner"));
    auto* other = dynamic_cast<cUIP_Spinner*>(harness->Scene()->FindElementByName("SkillSpinner2"));
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(other, nullptr);
    focused->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, 1));
    other->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, 2));
    focused->RefreshNDS();
    other->RefreshNDS();
    ASSERT_EQ(focused->GetEntry(), &g_entries[1]);
    focused->SetElementFlags(focused->GetElementFlags() | cUI_Base::EF_CLICKABLE);
    focused->OnFocusGained();
    harness->UI().SetFocusedElement(focused);
    const int32_t ratings[5] = {50, 65, 75, 85, 95};
    for (int32_t i = 0; i < 5; ++i) {
        auto* badge = dynamic_cast<cUIP_FreqBonus*>(harness->Scene()->FindElementByName(("Bonus" + std::to_string(i + 1)).c_str()));
        ASSERT_NE(badge, nullptr);
        badge->SetDataValue(ratings[i]);
        badge->SetDataValue2(4);
        badge->SetChangeFlags(badge->GetChangeFlags() | cUI_Base::CH_REDRAW);
    }
    harness->Frames(kEntryFrames);
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panel_badges.ppm");
    UI_SetCVEntryLink(nullptr);
    fonts.SetDefaultFont(before);

    // The ring sprite around each badge's middle, tinted by the entry's state bit: green, then red.
    const auto ring_pixels = [&](const char* name, const std::function<bool(const Rgb&)>& match) {
        const Rect r = description->Of("panels", name);
        return picture.Count(Rect{r.CentreX() - 20, r.CentreY() - 20, 40, 40}, match);
    };
    const auto green = [](const Rgb& p) { return p.g > 180 && p.r < 80 && p.b < 80; };
    const auto red = [](const Rgb& p) { return p.r > 180 && p.g < 80 && p.b < 80; };
    EXPECT_GT(ring_pixels("SkillSpinner", green), 40) << "the focused badge's green ring";
    EXPECT_EQ(ring_pixels("SkillSpinner", red), 0);
    EXPECT_GT(ring_pixels("SkillSpinner2", red), 40) << "the other badge's red ring";
    // The background sprite shows around the ring; the band differs between half way and full.
    const Rect a = description->Of("panels", "SkillSpinner"), b = description->Of("panels", "SkillSpinner2");
    const Rgb edge = picture.At(a.CentreX() + 28, a.CentreY());
    EXPECT_GT(edge.b, 150) << "the background: " << edge.Text();
    // Half way the band's picture is dark inside the ring, full it is the background's blue there.
    const Rgb inside_a = picture.At(a.CentreX() + 10, a.CentreY()), inside_b = picture.At(b.CentreX() + 10, b.CentreY());
    EXPECT_LT(inside_a.b, 80) << "band 4: " << inside_a.Text();
    EXPECT_GT(inside_b.b, 150) << "band 8: " << inside_b.Text();
    // The same icon loses blue as the rating climbs.
    int last_blue = 256;
    for (int32_t i = 0; i < 5; ++i) {
        const Rect r = description->Of("panels", ("Bonus" + std::to_string(i + 1)).c_str());
        const Rgb centre = picture.At(r.CentreX(), r.CentreY());
        EXPECT_LT(centre.b, last_blue) << "badge " << i + 1 << ": " << centre.Text();
        last_blue = centre.b;
    }
    // The first badge's caption stands above it.
    const Rect first = description->Of("panels", "Bonus1");
    EXPECT_GE(picture.Count(Rect{first.x - 10, first.y - 30, 70, 28}, IsLight), 20) << "the caption's glyphs";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's buttons: bars of left cap, middle and right cap in the normal, focused and pressed looks,
// captions to the left, centred and to the right, and an icon button's dark disc with its light ring.
TEST_F(MenusDisplay, ThePanelScreensButtonsShowTheirLooksCaptionsAndIcon) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    harness->Frames(kEntryFrames);
    const auto button = [](const char* name) { return dynamic_cast<cUIP_Button*>(harness->Scene()->FindElementByName(name)); };
    cUIP_Button* accept = button("AcceptButton");
    cUIP_Button* details = button("DetailsButton");
    cUIP_Button* back = button("BackButton");
    cUIP_Button* icon = button("IconButton");
    ASSERT_TRUE(accept != nullptr && details != nullptr && back != nullptr && icon != nullptr);
    const Picture normal;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) normal.Save(std::string(folder) + "/panel_buttons.ppm");

    // Each bar's top-left corner where it was drawn; the caption's glyphs are the only near-white on a bar.
    const auto left = [](cUIP_Button* b) { return static_cast<int>(b->GetTransform()[12]); };
    const auto top = [](cUIP_Button* b) { return static_cast<int>(b->GetTransform()[13]); };
    const auto is_bar = [](const Rgb& p) { return p.r > 170 && p.g > 170 && p.b > 170 && p.r < 250; };
    const auto is_glyph = [](const Rgb& p) { return p.r > 245 && p.g > 245 && p.b > 245; };
    // The panel screen has no backdrop.
    const auto is_empty = [](const Rgb& p) { return p.r + p.g + p.b < 30; };
    const int ax = left(accept), ay = top(accept);
    EXPECT_EQ(accept->GetWidth(), 124.0f) << "caps of 10 and a middle of 100 + 4";
    EXPECT_TRUE(is_bar(normal.At(ax + 5, ay + 6))) << "left cap: " << normal.At(ax + 5, ay + 6).Text();
    EXPECT_TRUE(is_bar(normal.At(ax + 100, ay + 6))) << "middle: " << normal.At(ax + 100, ay + 6).Text();
    EXPECT_TRUE(is_bar(normal.At(ax + 119, ay + 6))) << "right cap: " << normal.At(ax + 119, ay + 6).Text();
    EXPECT_TRUE(is_empty(normal.At(ax - 3, ay + 10))) << "left of it: " << normal.At(ax - 3, ay + 10).Text();
    EXPECT_TRUE(is_empty(normal.At(ax + 126, ay + 10))) << "right of it: " << normal.At(ax + 126, ay + 10).Text();

    // Captions: "Accept" from 12 in, "Details" about the middle, "Back" ending 26 before the right end.
    const int accept_w = static_cast<int>(accept->GetCaptionWidth());
    EXPECT_GE(normal.Count(Rect{ax + 10, ay + 2, accept_w + 4, 20}, is_glyph), 10) << "the left caption";
    EXPECT_EQ(normal.Count(Rect{ax + accept_w + 20, ay + 2, 124 - accept_w - 24, 20}, is_glyph), 0) << "right of it";
    const int dx = left(details), dy = top(details), details_w = static_cast<int>(details->GetCaptionWidth());
    EXPECT_GE(normal.Count(Rect{dx + 62 - details_w / 2 - 2, dy + 2, details_w + 4, 20}, is_glyph), 10) << "centred";
    EXPECT_EQ(normal.Count(Rect{dx + 2, dy + 2, 60 - details_w / 2 - 4, 20}, is_glyph), 0) << "left of the centred one";
    const int bx = left(back), by = top(back), back_w = static_cast<int>(back->GetCaptionWidth());
    EXPECT_EQ(back->GetWidth(), 164.0f);
    EXPECT_GE(normal.Count(Rect{bx + 164 - 26 - back_w - 2, by + 2, back_w + 4, 20}, is_glyph), 10) << "to the right";
    EXPECT_EQ(normal.Count(Rect{bx + 2, by + 2, 164 - 26 - back_w - 8, 20}, is_glyph), 0) << "left of the right one";

    // The icon: a dark disc with a light ring, as large as the element.
    const int ix = left(icon), iy = top(icon);
    const Rgb disc = normal.At(ix + 19, iy + 19);
    EXPECT_LT(disc.r + disc.g + disc.b, 200) << "the disc: " << disc.Text();
    EXPECT_GE(normal.Count(Rect{ix, iy + 15, 4, 9}, [](const Rgb& p) { return p.r > 170 && p.g > 170; }), 3) << "the ring";
    EXPECT_TRUE(is_empty(normal.At(ix + 19, iy + 44))) << "below it: " << normal.At(ix + 19, iy + 44).Text();

    // Focused: the warm bar, two pixels wider on its right cap.
    accept->SetFocused(1);
    harness->UI().SetFocusedElement(accept);
    harness->Frames(4);
    const Picture focused;
    const Rgb warm = focused.At(ax + 100, ay + 3), cool = normal.At(ax + 100, ay + 3);
    EXPECT_GT(warm.r, warm.b + 15) << "focused: " << warm.Text();
    EXPECT_LE(cool.r, cool.b + 5) << "normal: " << cool.Text();
    EXPECT_EQ(accept->GetWidth(), 126.0f);
    EXPECT_FALSE(is_empty(focused.At(ax + 125, ay + 10))) << "the wider cap: " << focused.At(ax + 125, ay + 10).Text();

    // Pressed while the accept key is down: the darker bar; released, the state has flipped.
    const int32_t before = accept->GetState();
    harness->UI().ProcessInput(1, UI_INPUT_ACCEPT, 0);
    harness->Frames(2);
    const Picture pressed;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) pressed.Save(std::string(folder) + "/panel_buttons_pressed.ppm");
    const Rgb down = pressed.At(ax + 100, ay + 3);
    EXPECT_LT(down.r + down.g + down.b + 100, cool.r + cool.g + cool.b) << "pressed: " << down.Text();
    EXPECT_EQ(accept->GetWidth(), 124.0f);
    harness->UI().ProcessInput(0, UI_INPUT_ACCEPT, 0);
    EXPECT_NE(accept->GetState(), before);
    harness->Frames(2);
    const Picture released;
    EXPECT_GT(released.At(ax + 100, ay + 3).r, released.At(ax + 100, ay + 3).b + 15) << "focused again";
    accept->SetFocused(0);
    harness->UI().SetFocusedElement(nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's scroll bar over 25 rows of its own, 10 in view: its grey caps at the ends, the dark track
// and the white thumb, 68 pixels of its 168 at the top; a press and release on the track's centre moves the
// window to row 7 and the thumb with it, and the down key one row further.
TEST_F(MenusDisplay, ThePanelScreensScrollBarFollowsAClickOnItsTrackAndTheDownKey) {
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    auto* bar = dynamic_cast<cUIP_ScrollBar*>(harness->Scene()->FindElementByName("PanelScroll"));
    ASSERT_NE(bar, nullptr);
    bar->SetRange(25);
    bar->SetChangeFlags(bar->GetChangeFlags() | cUI_Base::CH_REDRAW);
    harness->Frames(kEntryFrames);
    const Picture top;
    const Rect r = description->Of("panels", "PanelScroll");
    ASSERT_GT(r.w, 0);
    const int cx = r.CentreX(), cy = r.CentreY();
    const auto is_cap = [](const Rgb& p) { return p.r > 150 && p.r < 235 && p.b >= p.r; };
    const auto is_track = [](const Rgb& p) { return p.r > 40 && p.r < 110 && p.b >= p.r && p.b < 130; };
    const auto is_thumb = [](const Rgb& p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    EXPECT_TRUE(is_cap(top.At(cx, cy - 95))) << "top cap: " << top.At(cx, cy - 95).Text();
    EXPECT_TRUE(is_cap(top.At(cx, cy + 95))) << "bottom cap: " << top.At(cx, cy + 95).Text();
    EXPECT_TRUE(is_thumb(top.At(cx, cy - 60))) << "thumb at the top: " << top.At(cx, cy - 60).Text();
    EXPECT_TRUE(is_track(top.At(cx, cy + 20))) << "track below it: " << top.At(cx, cy + 20).Text();
    EXPECT_FALSE(is_thumb(top.At(cx + 12, cy - 60))) << "nothing right of the bar";

    bar->SetElementFlags(bar->GetElementFlags() | cUI_Base::EF_CLICKABLE);
    EXPECT_EQ(bar->OnClick(1, static_cast<float>(cx), static_cast<float>(cy)), 1);
    EXPECT_EQ(bar->OnClick(0, static_cast<float>(cx), static_cast<float>(cy)), 1);
    EXPECT_EQ(bar->GetDataIndex(), 7);
    harness->Frames(4);
    const Picture moved;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) moved.Save(std::string(folder) + "/panel_scroll.ppm");
    // Its top now 35 above the centre.
    EXPECT_TRUE(is_thumb(moved.At(cx, cy + 20))) << "thumb over the centre: " << moved.At(cx, cy + 20).Text();
    EXPECT_TRUE(is_track(moved.At(cx, cy - 60))) << "track above it: " << moved.At(cx, cy - 60).Text();

    harness->UI().SetFocusedElement(bar);
    harness->UI().ProcessInput(1, UI_INPUT_DOWN, 1.0f);
    harness->UI().ProcessInput(0, UI_INPUT_DOWN, 1.0f);
    EXPECT_EQ(bar->GetDataIndex(), 8);
    harness->UI().SetFocusedElement(nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's select boxes over the demo's five choices: the bar with its pieces, the level icon of page 2
// and its text centred, stepped by the right key in its focused look; the arrow look with its counter between them.
TEST_F(MenusDisplay, ThePanelScreensSelectBoxesStepThroughTheirChoices) {
    constexpr uint32_t kChoices = 1244;
    harness->stores.field_flags[kChoices] = cUI_DataStoreLink::FIELD_SUBMIT;
    harness->stores.primer = [](cNDS_Prime& p) {
        if (!p.IsSubmission()) return 5;  // the range
        p.text = "Choice " + std::to_string(p.selection_index + 1);
        p.picture.SetViewMode(2);
        const float icon[4] = {204, 119, 218, 132};
        for (int i = 0; i < 4; ++i) p.picture.uv[i] = icon[i] / 512;
        return 1;
    };
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    harness->Frames(kEntryFrames);
    auto* choice = dynamic_cast<cUIP_SelectBox*>(harness->Scene()->FindElementByName("ChoiceSelect"));
    auto* pages = dynamic_cast<cUIP_SelectBox*>(harness->Scene()->FindElementByName("PageSelect"));
    ASSERT_TRUE(choice != nullptr && pages != nullptr);
    EXPECT_EQ(choice->GetText(), "Choice 1");
    EXPECT_EQ(pages->GetText(), "1/5");
    const Picture normal;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) normal.Save(std::string(folder) + "/panel_selects.ppm");

    const auto is_bar = [](const Rgb& p) { return p.r > 170 && p.g > 170 && p.b > 170 && p.r < 250; };
    const auto is_glyph = [](const Rgb& p) { return p.r > 245 && p.g > 245 && p.b > 245; };
    const auto is_gold = [](const Rgb& p) { return p.r > 200 && p.g > 150 && p.b < 110; };
    const int cx = static_cast<int>(choice->GetTransform()[12]), cy = static_cast<int>(choice->GetTransform()[13]);
    // Left piece 19, middle 170 - 48 + 28 = 150, right piece 19; 23 high.
    EXPECT_TRUE(is_bar(normal.At(cx + 6, cy + 8))) << "left piece: " << normal.At(cx + 6, cy + 8).Text();
    EXPECT_TRUE(is_bar(normal.At(cx + 160, cy + 8))) << "middle: " << normal.At(cx + 160, cy + 8).Text();
    EXPECT_TRUE(is_bar(normal.At(cx + 180, cy + 8))) << "right piece: " << normal.At(cx + 180, cy + 8).Text();
    EXPECT_FALSE(is_bar(normal.At(cx + 192, cy + 8))) << "past it: " << normal.At(cx + 192, cy + 8).Text();
    const int text_w = static_cast<int>(choice->GetTextWidth());
    const int text_x = 85 - text_w / 2 + 10;
    EXPECT_GE(normal.Count(Rect{cx + text_x - 2, cy + 2, text_w + 4, 18}, is_glyph), 10) << "the text, centred";
    // The icon, 15 wide, 3 left of the text.
    EXPECT_GE(normal.Count(Rect{cx + text_x - 26, cy + 2, 18, 17}, is_gold), 10) << "the icon before the text";

    const int px = static_cast<int>(pages->GetTransform()[12]), py = static_cast<int>(pages->GetTransform()[13]);
    const auto is_grey_arrow = [](const Rgb& p) { return p.r > 180 && p.b > 180 && p.r < 240; };
    EXPECT_TRUE(is_grey_arrow(normal.At(px + 10, py + 15))) << "left arrow: " << normal.At(px + 10, py + 15).Text();
    EXPECT_TRUE(is_grey_arrow(normal.At(px + 152, py + 15))) << "right arrow: " << normal.At(px + 152, py + 15).Text();
    EXPECT_GE(normal.Count(Rect{px + 50, py + 10, 70, 30}, [](const Rgb& p) { return p.r + p.g + p.b > 600; }), 5)
        << "the counter between them";

    // Focused, the right key steps to the second choice.
    choice->SetFocused(1);
    harness->UI().SetFocusedElement(choice);
    harness->UI().ProcessInput(1, UI_INPUT_RIGHT, 0);
    harness->UI().ProcessInput(0, UI_INPUT_RIGHT, 0);
    harness->Frames(4);
    EXPECT_EQ(choice->GetText(), "Choice 2");
    const Picture stepped;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) stepped.Save(std::string(folder) + "/panel_selects_stepped.ppm");
    const Rgb warm = stepped.At(cx + 160, cy + 3);
    EXPECT_GT(warm.r, warm.b + 15) << "focused: " << warm.Text();
    EXPECT_GT(normal.Differences(stepped, Rect{cx + 30, cy + 2, 130, 18}, 24), 0) << "the text changed";
    choice->SetFocused(0);
    harness->UI().SetFocusedElement(nullptr);

    // The arrow look steps back from the first page to the last.
    pages->SetFocused(1);
    harness->UI().SetFocusedElement(pages);
    harness->UI().ProcessInput(1, UI_INPUT_LEFT, 0);
    harness->UI().ProcessInput(0, UI_INPUT_LEFT, 0);
    harness->Frames(4);
    EXPECT_EQ(pages->GetText(), "5/5");
    const Picture arrows;
    const Rgb yellow = arrows.At(px + 12, py + 17);
    EXPECT_GT(yellow.r, yellow.b + 80) << "the focused arrow: " << yellow.Text();
    pages->SetFocused(0);
    harness->UI().SetFocusedElement(nullptr);
    harness->stores.field_flags.erase(kChoices);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The panel screen's line graph's field.
constexpr uint32_t kPanelSeries = 1253;

// The panel screen's line graph with no series: its grid alone, six light grey lines 20 apart above its bottom
// axis, the left axis up its side, and nothing drawn between the lines.
TEST_F(MenusDisplay, ThePanelScreensLineGraphDrawsItsGridAndAxes) {
    // Its field lists nothing: the graph keeps no series of its own.
    harness->stores.field_flags[kPanelSeries] = cUI_DataStoreLink::FIELD_STORE;
    harness->stores.store_primer = [](cNDS_Store* store) {
        if (store->Create_Store(cNDS_Base_Store::INT) == 0 || store->Get_INT_List() == nullptr) return 0;
        store->Get_INT_List()->Clear();
        return 1;
    };
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    harness->Frames(kEntryFrames);
    harness->stores.store_primer = nullptr;
    harness->stores.field_flags.erase(kPanelSeries);
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panel_graph.ppm");
    const Rect r = description->Of("panels", "PanelGraph");
    ASSERT_GT(r.w, 0);
    const int bottom = r.y + r.h;
    const auto is_grid = [](const Rgb& p) {
        return p.r > 100 && std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 16;
    };
    const int inner = r.w - 40;
    for (int k = 0; k <= 6; ++k) {
        const int y = bottom - 20 * k;
        EXPECT_GE(picture.Count(Rect{r.x + 20, y - 3, inner, 6}, is_grid), inner) << "the line " << 20 * k << " up";
        EXPECT_EQ(picture.Count(Rect{r.x + 20, y - 13, inner, 6}, is_grid), 0) << "between the lines " << 20 * k;
    }
    EXPECT_GE(picture.Count(Rect{r.x - 3, r.y + 10, 6, r.h - 20}, is_grid), r.h - 20) << "the left axis";
    EXPECT_EQ(picture.Count(Rect{r.x + 20, r.y - 20, inner, 14}, is_grid), 0) << "no seventh line above the top";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The demo series the panel screen's graph is given, on its scale of 100.
constexpr int32_t kPanelSeriesItems[] = {20, 80, 40, 90, 10};
int32_t MenusDisplaySeries(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cBPC_Filter<int32_t>* list = p->store->Get_INT_List();
    if (list == nullptr) return 0;
    list->Resize(static_cast<int32_t>(std::size(kPanelSeriesItems)));
    for (int32_t v : kPanelSeriesItems) list->Add(v);
    return 1;
}

// The graph filled through the world's data stores by its field's primer: the series in green from point to point,
// its black shadow 4 pixels right and up where it crosses a grid line, and a white square round every point.
TEST_F(MenusDisplay, ThePanelScreensLineGraphDrawsTheSeriesItsPrimerListsWithShadowAndMarkers) {
    cUI_System& ui = harness->UI();
    cNDS_System* nds = ui.GetNDS();
    ASSERT_NE(nds, nullptr);
    ASSERT_EQ(nds->Load_Contexts(), BPC_ERR_OK);
    ASSERT_EQ(nds->Register_Primer(19, kPanelSeries, MenusDisplaySeries), 1);
    ui.SetDataStores(nds);
    ASSERT_TRUE(harness->Enter("panels")) << harness->failed;
    harness->Frames(kEntryFrames);
    const Picture picture;
    if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/panel_series.ppm");
    ui.SetDataStores(&harness->stores);
    nds->Clear();

    const Rect r = description->Of("panels", "PanelGraph");
    ASSERT_GT(r.w, 0);
    const int bottom = r.y + r.h;
    struct Point {
        double x, y;
    };
    std::vector<Point> points;
    for (size_t i = 0; i < std::size(kPanelSeriesItems); ++i)
        points.push_back({r.x + 100.0 * static_cast<double>(i), bottom - r.h * kPanelSeriesItems[i] / 100.0});
    const auto is_green = [](const Rgb& p) { return p.g > 150 && p.g > p.r + 80 && p.g > p.b + 80; };
    const auto is_white = [](const Rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; };
    const auto is_grid = [](const Rgb& p) {
        return p.r > 100 && p.r < 240 && std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 16;
    };
    const auto is_dark = [](const Rgb& p) { return p.r < 40 && p.g < 40 && p.b < 40; };
    const auto around = [](double x, double y) {
        return Rect{static_cast<int>(x) - 1, static_cast<int>(y) - 1, 3, 3};
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Each segment's middle, away from the markers.
        const double mx = (points[i].x + points[i + 1].x) / 2, my = (points[i].y + points[i + 1].y) / 2;
        EXPECT_GT(picture.Count(around(mx, my), is_green), 0) << "the series between points " << i << " and " << i + 1;
    }
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // The square's left and right sides, 5 pixels from the point.
        EXPECT_GT(picture.Count(around(points[i].x - 5, points[i].y), is_white), 0) << "the marker of point " << i;
        EXPECT_GT(picture.Count(around(points[i].x + 5, points[i].y), is_white), 0) << "the marker of point " << i;
    }
    // The falling segment from 90 to 10 crosses the grid lines; its shadow, 4 right and 4 up, crosses them about
    // 8 pixels right of the series and darkens the grey there, while the line further right stays grey.
    const Point a = points[3], b = points[4];
    int crossings = 0;
    for (int k = 1; k <= 6; ++k) {
        const double g = bottom - 20.0 * k;
        if (g <= a.y - 4 + 3 || g >= b.y - 4 - 3) continue;
        const double xs = a.x + 4 + (g - (a.y - 4)) / (b.y - a.y) * (b.x - a.x);
        ++crossings;
        EXPECT_GT(picture.Count(Rect{static_cast<int>(xs) - 1, static_cast<int>(g) - 1, 3, 3}, is_dark), 0)
            << "the shadow on the line " << 20 * k << " up";
        EXPECT_GT(picture.Count(Rect{static_cast<int>(xs) + 12, static_cast<int>(g) - 1, 4, 3}, is_grid), 0)
            << "the grey right of the shadow on the line " << 20 * k << " up";
    }
    EXPECT_GE(crossings, 3);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
