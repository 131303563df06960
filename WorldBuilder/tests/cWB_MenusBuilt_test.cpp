/** @file cWB_MenusBuilt_test.cpp The sample world's menus loaded through the resource manager as the game loads them. */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RecordingGL.h"
#include "UI_MenuResource.h"
#include "UI_NameHash.h"
#include "UI_TypeIDs.h"
#include "WB_BuiltWorldTest.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cRM_Settings.h"
#include "cRM_System.h"
#include "cUIP_Level.h"
#include "cUIP_Title.h"
#include "cUI_3DGraph.h"
#include "cZE_Texture.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cBPC_System.h"
#include "cUIWGT_System.h"
#include "cUI_System.h"
#include "cWB_Builder.h"
#include "cWB_Description.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// A quality and a language of the game (1 English ... 6 Russian, the world's language order).
class Settings : public cRM_Settings {
public:
    // The parameters carry the fields' names; inside the initialiser list the name in brackets is
    // the parameter, so each field takes its argument.
    Settings(int32_t quality, int32_t language) : quality(quality), language(language) {}
    int32_t GetQuality() const override { return quality; }
    int32_t GetLanguage() const override { return language; }
    int32_t GetPlatform() const override { return 1; }
    bool IsSoundDisabled() const override { return true; }
    // Public and not const, so that LoadMenus can change them in place: the getters read them at
    // each call, and the manager keeps pointing at the same object.
    int32_t quality, language;
};

// What each screen must hold: names with their kinds, texts in string-table order, and the event blocks.
struct MenuWant {
    // Used only in the trace of a failing check; the screen itself is looked up by its number.
    const char* menu;
    uint16_t number;
    // The exact size of the scene's element table, so adding an element to a menu means changing
    // its row here, even when names doesn't list it.
    size_t elements;
    // A selection of the elements, each looked up by name and held to its type index.
    std::vector<std::pair<const char*, uint16_t>> names;
    // Compared by index from 0, so the order counts: in the title row "Start" must be string 2 and
    // "Quit" string 5. The scene may hold more strings after these.
    std::vector<std::string> strings;  // English
    // An element's name with an event block's number; the element's own ID completes the lookup.
    std::vector<std::pair<const char*, int32_t>> blocks;
};

// The table is built at the first call and lives until the program ends, so the reference stays
// valid in every test.
const std::vector<MenuWant>& Wants() {
    using K = UILIB_TYPEID;
    static const std::vector<MenuWant> wants = {
        {"title",
         101,
         219,
         {{"Root", K::Menu}, {"Background", K::Texture}, {"Pitch", K::PCViewPort}, {"Title", K::Text},
          {"Highlight", K::Poly}, {"Quit", K::Text}, {"TableRow6", K::Text}, {"News1", K::Text},
          {"Crowd6_32", K::Poly}},
         {"", "Kestrel Touchline", "Start", "Load Game", "Options", "Quit"},
         {{"Root", 102}, {"Background", 101}, {"Pitch", 101}, {"Title", 101}, {"Highlight", 101}, {"Quit", 101},
          {"TableRow1", 101}, {"Crowd1_1", 101}}},
        {"text",
         102,
         33,
         {{"Root", K::Menu}, {"Body", K::Text}, {"Ticker", K::Text}, {"Key_A", K::Text}, {"Key_Delete", K::Text}},
         {"", "News", "The transfer window opens on the first of July. Clubs may register new players until the end "
                      "of August, and any loan signed before then runs to the end of the season.",
          "Altburg 2 Brenmouth 1   Calder 0 Altburg 0   Brenmouth 3 Calder 3", "Name", "A"},
         {{"Root", 102}, {"Body", 101}}},
        {"charts",
         103,
         9,
         {{"Root", K::Menu}, {"Heading", K::Text}, {"Pentagram", K::Pent3D}, {"Pie", K::PieChart3D},
          {"Graph", K::Graph3D}, {"GraphPopup", K::Menu}, {"GraphValue", K::Text}, {"Spinner", K::Spinner3D}},
         {"", "Form"},
         {{"Root", 102}, {"Background", 101}, {"Pentagram", 101}, {"Pie", 101}, {"Graph", 101}, {"Spinner", 101}}},
        {"badge", 104, 3, {{"Root", K::Menu}, {"Master", K::Poly}, {"Label", K::Text}}, {"", "ALT"}, {}},
        {"panels", 106, 33,
         {{"Root", K::Menu}, {"FormLevel", K::PCLevel}, {"SoundTick", K::PCTickBox}, {"PaceSlider", K::PCScaler},
          {"FramedBox", K::PCBox}, {"TabbedBox", K::PCBox}, {"BandBox", K::PCBox}, {"PlainBox", K::PCBox},
          {"TabPage1", K::Menu}, {"TabPage2Bar", K::Poly}, {"PageTabs", K::PCTabList},
          {"SkillSpinner", K::PCSpinner}, {"Bonus5", K::PCFreqBonus}, {"AcceptButton", K::PCButton},
          {"DetailsButton", K::PCButton}, {"BackButton", K::PCButton}, {"IconButton", K::PCButton},
          {"ChoiceSelect", K::PCSelectBox}, {"PageSelect", K::PCSelectBox}, {"PanelScroll", K::PCScrollBar},
          {"PanelGraph", K::PCLineGraph}, {"SheetEmpty", K::Menu}, {"PanelSheet", K::PCSpreadSheet}},
         {"", "Form", "Pace", "Bonus", "Accept", "Details", "Back"},
         {}},
    };
    return wants;
}

class BuiltMenus : public WB_BuiltWorldTest<zplane::RecordingTest> {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        PointPaths();
        rm = cRM_System::Get();
        rm->ResetForTests();
    }
    void TearDown() override {
        rm->ResetForTests();
        // The manager outlives this test; its settings must not name the test's.
        rm->SetSettings(nullptr);
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
        zplane::RecordingTest::TearDown();
    }
    // The menus of one quality and language, loaded through the resource manager; no error may be left.
    void LoadMenus(int32_t quality, int32_t language) {
        // The quality also serves as the set number below: 0 reads the low list into set 0, and 1
        // reads the medium list into set 1. Scene must be asked for that same set.
        settings.quality = quality;
        settings.language = language;
        rm->ResetForTests();
        rm->SetSettings(&settings);
        // A failing ASSERT leaves only this function, not the test that called it, which is why
        // the tests check each scene for null before using it. The macro also needs the function
        // to return void.
        ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
        // Registered before LoadResources, which needs these callbacks to make a scene of each
        // menu and to unload it.
        rm->SetCallbacks(RESOURCE_UIMENU, Create_Menu_Scene, UI_UnloadMenuScene, nullptr, 0);
        const int32_t set = settings.quality;
        ASSERT_EQ(rm->ParseResourceList(set == 0 ? "resource_list_low.txt" : "resource_list_medium.txt", set),
                  BPC_ERR_OK);
        // The panels draw from texture page 2, which the game loads before the menus; a stand-in takes its place.
        cRM_Resource* page = rm->FindResourceInSet(cID(RESOURCE_TEXPAGE, 2), set);
        ASSERT_NE(page, nullptr);
        // The record gets the address of a fixture member, which the fixture goes on owning. The
        // level bar test compares its texture with this same address.
        page->SetLoaded(&panel_page);
        ASSERT_EQ(rm->LoadResources(set, RESOURCE_UIMENU), BPC_ERR_OK);
        // Catches an error that was recorded although each call above returned OK.
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
    // Null both when the set has no such menu and when the menu is listed but not loaded. The cast
    // is unchecked; it holds because only RESOURCE_UIMENU records are looked up, whose loaded
    // object is a scene.
    cUI_Scene* Scene(uint16_t number, int32_t set) const {
        const cRM_Resource* r = rm->FindResourceInSet(cID(RESOURCE_UIMENU, number), set);
        return r != nullptr ? static_cast<cUI_Scene*>(r->GetLoaded()) : nullptr;
    }

    cRM_System* rm = nullptr;
    Settings settings{1, 1};
    cZE_Texture panel_page;
    cUI_System ui;
};

TEST_F(BuiltMenus, EveryScreenReadsBackAsDescribed) {
    // The wanted strings are English, hence language 1 in both passes. LoadMenus resets the
    // manager each time, so scenes are fetched anew and none is kept from the pass before.
    for (int32_t quality : {0, 1}) {
        LoadMenus(quality, 1);
        for (const MenuWant& want : Wants()) {
            SCOPED_TRACE(std::string(want.menu) + " in set " + std::to_string(quality));
            cUI_Scene* scene = Scene(want.number, quality);
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->GetElementTable().size(), want.elements);
            for (const auto& [name, kind] : want.names) {
                cUI_Base* element = scene->FindElementByName(name);
                ASSERT_NE(element, nullptr) << name;
                EXPECT_EQ(element->GetElementID().GetTypeIndex(), kind) << name;
                EXPECT_EQ(element->GetNameHash(), UI_NameHash(name)) << name;
            }
            // Fatal, because the loop below indexes the scene's strings up to the wanted count; a
            // title screen with only five strings would otherwise be asked for a sixth.
            ASSERT_GE(scene->GetStringCount(), want.strings.size());
            for (size_t i = 0; i < want.strings.size(); ++i)
                EXPECT_EQ(std::string(scene->GetString(static_cast<uint32_t>(i))), want.strings[i]) << i;
            for (const auto& [name, block] : want.blocks) {
                cUI_Base* element = scene->FindElementByName(name);
                ASSERT_NE(element, nullptr) << name;
                // The lookup takes the block's number together with the element's ID, so a block
                // attached to another element doesn't count.
                EXPECT_NE(scene->FindEventBlock(block, element->GetElementID()), nullptr) << name << " " << block;
            }
            // Children hang under the root menu: one top-level element.
            EXPECT_EQ(scene->GetElements().size(), 1u);
        }
    }
}

// The graph's record names its pop-up elements by their IDs in this menu and keeps its bar colour and options.
TEST_F(BuiltMenus, TheChartScreensGraphFindsItsPopup) {
    LoadMenus(1, 1);
    cUI_Scene* scene = Scene(103, 1);
    ASSERT_NE(scene, nullptr);
    // The cast checks nothing and keeps a null pointer null. The null check and the type check
    // below must both come before the first call that only a graph has.
    auto* graph = static_cast<cUI_3DGraph*>(scene->FindElementByName("Graph"));
    cUI_Base* popup = scene->FindElementByName("GraphPopup");
    cUI_Base* value = scene->FindElementByName("GraphValue");
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(graph->GetElementID().GetTypeIndex(), UILIB_TYPEID::Graph3D);
    EXPECT_EQ(graph->GetPopupMenuID(), popup->GetElementID());
    EXPECT_EQ(graph->GetTextID(), value->GetElementID());
    // The getter gives a pointer to four bytes; copying them into a vector compares the values,
    // where comparing pointers would compare addresses.
    EXPECT_EQ(std::vector<uint8_t>(graph->GetFixedColour(), graph->GetFixedColour() + 4),
              (std::vector<uint8_t>{255, 40, 160, 220}));
    using F = cUI_3DGraph;
    // The mask takes in three flags but only two are expected, so GF_ZONES must be clear. Flags
    // outside the mask are not looked at.
    EXPECT_EQ(graph->GetGraphFlags() & (F::GF_SCALE_TO_MAX | F::GF_ZONES | F::GF_FIXED_COLOUR),
              F::GF_SCALE_TO_MAX | F::GF_FIXED_COLOUR);
}

// The panel screen's level bar keeps its strip and its caption, placed as described.
TEST_F(BuiltMenus, ThePanelScreensLevelBarHasItsCaption) {
    LoadMenus(1, 1);
    cUI_Scene* scene = Scene(106, 1);
    ASSERT_NE(scene, nullptr);
    // The dynamic cast gives null for a missing element and for one of another class, so the one
    // check below covers both.
    auto* level = dynamic_cast<cUIP_Level*>(scene->FindElementByName("FormLevel"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLevelFlags() & cUIP_Level::LF_STRIP, cUIP_Level::LF_STRIP);
    EXPECT_EQ(level->GetTexture(), &panel_page);
    const cUIP_Title* title = level->GetTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Form");
    EXPECT_FLOAT_EQ(title->GetLayout()[0], -180);
    EXPECT_FLOAT_EQ(title->GetLayout()[1], 8);
    EXPECT_EQ(title->GetPlaneKey(), 0u);
}

// Every menu of the description, in every language: the elements it names, with numbers no other menu uses.
TEST_F(BuiltMenus, ElementNumbersAreUniqueAcrossTheWorld) {
    const WB_World world = cWB_Description::Load(KT_WORLD_FILE);
    // With no menus the loops below would pass without having checked anything.
    ASSERT_FALSE(world.menus.menus.empty());
    // Languages count from 1, so the last one equals the size of the list and the comparison
    // includes it.
    for (int32_t language = 1; language <= static_cast<int32_t>(world.languages.size()); ++language) {
        LoadMenus(1, language);
        // Started afresh for each language, since the same element may well carry the same number
        // in each; kept across passes, the set would report those as duplicates.
        std::set<uint16_t> numbers;
        for (const WB_MenuDef& menu : world.menus.menus) {
            // Stays -1 when no resource entry has the menu's name. The cast below turns that into
            // 65535, and the null check on the scene then stops the test unless a menu has that
            // number.
            int32_t number = -1;
            for (const WB_UiResource& e : world.ui.resources.entries)
                if (e.name == menu.resource) number = e.number;
            cUI_Scene* scene = Scene(static_cast<uint16_t>(number), 1);
            ASSERT_NE(scene, nullptr) << menu.name << " in language " << language;
            ASSERT_EQ(scene->GetElementTable().size(), menu.elements.size()) << menu.name;
            for (const WB_MenuElement& e : menu.elements) {
                cUI_Base* element = scene->FindElementByName(e.name.c_str());
                ASSERT_NE(element, nullptr) << menu.name << "/" << e.name;
                EXPECT_EQ(element->GetElementID().GetTypeIndex(), e.kind) << e.name;
                // The insert reports false when the number is already there, whether from this
                // menu or an earlier one. The set spans all menus of the language, so two menus
                // that both use 7 fail at the second.
                EXPECT_TRUE(numbers.insert(element->GetElementID().GetItemIndex()).second) << menu.name << "/" << e.name;
                for (const WB_MenuEvents& block : e.events)
                    EXPECT_NE(scene->FindEventBlock(static_cast<int32_t>(block.id), element->GetElementID()), nullptr)
                        << e.name << " " << block.id;
            }
        }
        // Checked once every menu has added its numbers: 0 may not be the number of any element.
        EXPECT_EQ(numbers.count(0), 0u);
    }
}

// The sample widget's record read back by the widget system from the language folder, on its built menu.
TEST_F(BuiltMenus, TheSampleWidgetLoadsOnItsMenu) {
    // This quality belongs to BPC_System and is separate from the fixture's settings. It is set to
    // medium to agree with the medium menus loaded next, and the old value is put back on the last
    // line.
    const int32_t quality = BPC_System().GetQuality();
    BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
    // The menus come before the widget system starts, as the badge is expected to hold the scene
    // already loaded for menu 104.
    LoadMenus(1, 1);
    cUIWGT_System& widgets = ui.GetWidgets();
    ASSERT_EQ(widgets.Initialise(), BPC_ERR_OK);
    const cUIWGT_Widget* badge = widgets.FindWidget(cID(UILIB_TYPEID::Widget, 1));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetMenuID(), cID(RESOURCE_UIMENU, 104));
    ASSERT_NE(badge->GetScene(), nullptr);
    // Compares pointers: the widget must use the manager's own scene, not a second one built from
    // the same menu.
    EXPECT_EQ(badge->GetScene(), Scene(104, 1));
    EXPECT_NE(badge->GetScene()->FindElementByName("Master"), nullptr);
    // Category 1 is bit 3, value 8. The mask keeps the category bits alone, so a second category
    // would fail the check while other flags are ignored.
    EXPECT_EQ(badge->GetFlags() & cUIWGT_Widget::WF_CATEGORIES, 1u << 3) << "category 1 only";
    std::vector<cID> first;
    EXPECT_EQ(widgets.ListWidgetsOfGroup(&first), 4);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], badge->GetID()) << "the first group's first slot";
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // Shut down while the menus are still loaded, since the widget refers to a scene that
    // TearDown's reset of the manager comes to later.
    widgets.Shutdown();
    BPC_System().SetQuality(quality);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
