/*
 * Exercises the widget system end to end: widget records and strings are written as files into a
 * temporary language folder, loaded by a fresh system, and looked up as widgets by ID. The fixture
 * supplies what a load leans on, namely menu resources, a scene link, a core link and the quality
 * setting. Several of these are process-wide, so set-up installs them before a load and tear-down
 * clears them once the system is gone. Later tests drive the render calls frame by frame and read
 * flags, frame buffers and recorded draw state. Tests that use a local scene must drop the system
 * before that scene goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_LanguageFolder.h"
#include "UI_NameHash.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "WB_WidgetWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cRM_System.h"
#include "cUIWGT_CoreLink.h"
#include "cUIWGT_System.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Display.h"
#include "cZE_FrameBuffer_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// A string table read as the core reads its own: texts and a "sof" file of offsets.
class FakeStrings : public cUIWGT_Strings {
public:
    // Swaps the last three characters of the path for "sof" to find the offsets, so both files
    // must share a base name. Offsets are appended, not replaced, which is why one object should
    // be initialised only once; up to three leftover bytes at the end of the offsets file are
    // ignored.
    int32_t Initialise(const char* path) override {
        std::string text_path = path;
        std::ifstream text(text_path, std::ios::binary);
        std::ifstream offsets(text_path.substr(0, text_path.size() - 3) + "sof", std::ios::binary);
        if (!text || !offsets) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
        texts.assign(std::istreambuf_iterator<char>(text), {});
        const std::string o(std::istreambuf_iterator<char>(offsets), {});
        for (size_t at = 0; at + 4 <= o.size(); at += 4) starts.push_back(BPC_GetU32(reinterpret_cast<const uint8_t*>(o.data() + at)));
        return 1;
    }
    // Checks the index first and then the offset it gives, so a negative index, one past the table
    // or an offset past the texts gives the fallback string. The pointer runs to the next zero
    // byte and points into `texts`, so it lasts only as long as that string is unchanged.
    const char* Get_String(int32_t index) const override {
        if (index < 0 || static_cast<size_t>(index) >= starts.size() || starts[static_cast<size_t>(index)] >= texts.size())
            return UIWGT_NOT_LOCALISED;
        return texts.c_str() + starts[static_cast<size_t>(index)];
    }
    std::string texts;
    std::vector<uint32_t> starts;
};

// Stands in for the core during a load and a render: it hands the system a new string table and
// answers whether a user is current. Tests flip `current_user` to stop rendering.
class FakeCore : public cUIWGT_CoreLink {
public:
    bool HasCurrentUser() const override { return current_user; }
    std::unique_ptr<cUIWGT_Strings> NewStrings() override { return std::make_unique<FakeStrings>(); }
    bool current_user = true;
};

// Leaves both name numbers at the record's defaults; a test that cares about names sets them
// afterwards. `first` ends up as bit 0 of the loaded widget's flags, beside the category bits.
WB_WidgetRecord Record(uint32_t number, uint32_t menu, uint32_t categories = 0, bool first = false) {
    WB_WidgetRecord r;
    r.number = number;
    r.menu_item = menu;
    r.categories = categories;
    r.first_group = first;
    return r;
}

// Keeps everything a load needs alive around the system under test. Tests call Write, then Load,
// then look widgets up through Widget.
class Widgets : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        UI_UseLanguageFolder(folder);
        // A failed assertion in a helper returns only from that helper, so the fixture has to ask
        // for it here before going on with a folder that may not be set up.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        cUIWGT_System::SetCoreLink(&core);
        // The filter mode is a global that tests change, so each test starts again from mode 1.
        UIWGT_FilterMode = 1;
        // Menus 7, 8 and 9 exist but hold no scene: enough for a record to be accepted, while a
        // test that needs something drawn adds a menu with a scene.
        for (uint16_t item : {7, 8, 9}) Menu(item, nullptr);
    }
    void TearDown() override {
        // The system goes first, while the core link, the scene link and the resources it was
        // loaded with are still in place.
        system.reset();
        cUIWGT_System::SetCoreLink(nullptr);
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        BPC_Paths().Clear();
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        BPC_Error().ResetForTests();
        zplane::RecordingTest::TearDown();
    }
    cRM_Resource* Menu(uint16_t item, cUI_Scene* scene) {
        cRM_Resource* r = rm.CreateResource(1, item, RESOURCE_UIMENU, ("m" + std::to_string(item) + ".mnb").c_str());
        if (r != nullptr) r->SetLoaded(scene);
        return r;
    }
    std::string Language(const std::string& name) const { return folder.Path("english/" + name); }
    // The default table has three strings, so name indices 0 to 2 resolve and 3 is the first one
    // that does not.
    void Write(const std::vector<WB_WidgetRecord>& records, const std::vector<std::string>& strings = {"none", "Badge", "Kit"}) {
        ASSERT_TRUE(WB_WriteWidgetFiles(folder.Path("english") + "/", records, strings));
    }
    int32_t Load() {
        // The member is set before Initialise runs, so a test can still inspect the system after a
        // failed load. On a repeated Load the new system is constructed before the old one is
        // destroyed.
        system = std::make_unique<cUIWGT_System>();
        return system->Initialise();
    }
    // Searches the current system, so Load must have run. A number without a widget gives null.
    cUIWGT_Widget* Widget(uint16_t number) const { return system->FindWidget(cID(K::Widget, number)); }
    // Widget 1 over menu 21, a scene whose Master is a 48 x 24 poly at (x, y).
    void MasterWidget(cUI_Scene& scene, float x, float y) {
        WB_Menu file;
        WB_MenuNode poly;
        poly.id = cID(K::Poly, 1).GetValue();
        poly.flags = (1u << 1) | (1u << 2);
        poly.x = x;
        poly.y = y;
        poly.width = 48;
        poly.height = 24;
        // The name hash is what makes this poly the widget's Master, whose size later sets the
        // frame buffer's size.
        poly.name_hash = UI_NameHash("Master");
        file.nodes.push_back(poly);
        const std::vector<uint8_t> image = WB_BuildMenuFile(file);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "widget.mnb"), 1);
        // Menu 21 only points at the caller's scene. The caller must therefore reset the system
        // before its local scene is destroyed, which happens before TearDown runs.
        Menu(21, &scene);
        Write({Record(1, 21)});
        ASSERT_EQ(Load(), BPC_ERR_OK);
    }

    TestFolder folder;
    QualitySettings settings;
    cRM_System rm;
    FakeBufferLink link;
    FakeCore core;
    cUI_System ui;
    std::unique_ptr<cUIWGT_System> system;
};

// Sets all eight category bits plus the first group on one widget, which gives the flags 0x7F8 | 1
// = 0x7F9, and a single category bit on the other, which gives 0x10. The third record is refused,
// so the load ends with an error although two widgets exist.
TEST_F(Widgets, RecordFieldsRoundTrip) {
    WB_WidgetRecord a = Record(1, 7, 0xFFu << 3, true);
    a.name1 = 0xFFFF;
    a.name2 = 1;
    WB_WidgetRecord b = Record(2, 9, 1u << 4);
    b.name1 = 2;
    b.name2 = 0x8001;
    const struct {
        WB_WidgetRecord record;
    } cases[] = {{a}, {b}, {Record(3, 0x3FFF)}};
    // Menu 0x3FFF does not exist: that record is refused.
    Write({a, b, Record(3, 0x3FFF)});
    Load();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
    for (const auto& c : cases) {
        const WB_WidgetRecord& r = c.record;
        cUIWGT_Widget* w = Widget(static_cast<uint16_t>(r.number));
        if (r.menu_item == 0x3FFF) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr) << r.number;
        EXPECT_EQ(w->GetID(), cID(K::Widget, static_cast<uint16_t>(r.number)));
        EXPECT_EQ(w->GetMenuID(), cID(RESOURCE_UIMENU, static_cast<uint16_t>(r.menu_item)));
        EXPECT_EQ(w->GetFlags(), r.categories | (r.first_group ? 1u : 0u)) << r.number;
        EXPECT_EQ(w->GetNameIndex1(), static_cast<int32_t>(r.name1));
        EXPECT_EQ(w->GetNameIndex2(), static_cast<int32_t>(r.name2));
    }
    // Of the strings none, Badge and Kit, index 1 is Badge and index 2 is Kit. Index 0xFFFF lies
    // far beyond them and falls back, as do -1 and 3, the nearest indices on either side of the
    // range.
    EXPECT_STREQ(Widget(1)->GetName2(), "Badge");
    EXPECT_STREQ(Widget(2)->GetName1(), "Kit");
    EXPECT_STREQ(Widget(1)->GetName1(), UIWGT_NOT_LOCALISED);
    EXPECT_STREQ(system->GetString(-1), UIWGT_NOT_LOCALISED);
    EXPECT_STREQ(system->GetString(3), UIWGT_NOT_LOCALISED);
    EXPECT_EQ(system->GetHighest(), 2);
}

TEST_F(Widgets, KeepsTheMenuLoadedAndMarksItsScene) {
    cUI_Scene scene;
    Menu(20, &scene);
    Write({Record(1, 20)});
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_TRUE(rm.FindResource(cID(RESOURCE_UIMENU, 20))->IsKeptLoaded());
    EXPECT_FALSE(rm.FindResource(cID(RESOURCE_UIMENU, 7))->IsKeptLoaded());
    EXPECT_EQ(Widget(1)->GetScene(), &scene);
    EXPECT_TRUE(scene.IsWidgetScene());
    // The scene is a local and dies at the end of the body, before TearDown, so the system that
    // refers to it has to go now.
    system.reset();
}

// Six records make 6 the highest number allowed, so 9 is refused. The first record to claim number
// 2 keeps it, which is why its menu is 7 and not 8. Widget 1 comes last and still loads after the
// refusals.
TEST_F(Widgets, RefusedRecordsLeaveTheOthersLoaded) {
    // An empty record, a number beyond the count, a number taken twice, a missing menu.
    Write({Record(0, 7), Record(2, 7), Record(9, 8), Record(2, 8), Record(4, 30), Record(1, 9)});
    Load();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
    ASSERT_NE(Widget(2), nullptr);
    EXPECT_EQ(Widget(2)->GetMenuID().GetItemIndex(), 7);
    ASSERT_NE(Widget(1), nullptr);
    EXPECT_EQ(Widget(4), nullptr);
    EXPECT_EQ(Widget(9), nullptr);
    EXPECT_EQ(system->FindWidget(cID(K::Widget, 0)), nullptr);
    // An ID of another type finds nothing even though its item number, 1, belongs to a loaded
    // widget.
    EXPECT_EQ(system->FindWidget(cID(K::Texture, 1)), nullptr);
}

// Five records carry the first-group mark and the group holds four. Taking them in file order
// gives 5, 1, 2, 4 and leaves out 6; sorting by number would give another list, and the unmarked
// widget 3 takes no slot.
TEST_F(Widgets, TheFirstGroupTakesFourInFileOrder) {
    Write({Record(5, 7, 0, true), Record(3, 7), Record(1, 7, 0, true), Record(2, 8, 0, true), Record(4, 9, 0, true),
           Record(6, 9, 0, true)});
    ASSERT_EQ(Load(), BPC_ERR_OK);
    std::vector<cID> group;
    EXPECT_EQ(system->ListWidgetsOfGroup(&group), 4);
    const std::vector<cID> expected = {cID(K::Widget, 5), cID(K::Widget, 1), cID(K::Widget, 2), cID(K::Widget, 4)};
    EXPECT_EQ(group, expected);
    EXPECT_NE(Widget(6), nullptr);  // loaded, not in the group
}

// Modes 1 to 4 select widgets 1 to 4, modes 5 to 7 select 6 to 8, and mode 8 selects 5. Mode 5,
// for instance, looks at bit 8, which is 2 + 6 and so belongs to widget 6. Modes 0, 9 and -1 list
// nothing.
TEST_F(Widgets, EachFilterModeListsItsCategory) {
    // Widget n has only the category bit 2 + n (bits 3-10).
    std::vector<WB_WidgetRecord> records;
    for (uint32_t n = 1; n <= 8; ++n) records.push_back(Record(n, 7, 1u << (2 + n)));
    Write(records);
    ASSERT_EQ(Load(), BPC_ERR_OK);
    const struct {
        int32_t mode;
        int32_t widget;  // 0: none
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {9, 0}, {-1, 0}};
    for (const auto& c : cases) {
        UIWGT_FilterMode = c.mode;
        std::vector<cID> list;
        const int32_t count = system->ListWidgets(&list);
        if (c.widget == 0) {
            EXPECT_EQ(count, 0) << c.mode;
            EXPECT_TRUE(list.empty()) << c.mode;
        } else {
            EXPECT_EQ(count, 1) << c.mode;
            EXPECT_EQ(list, std::vector<cID>{cID(K::Widget, static_cast<uint16_t>(c.widget))}) << c.mode;
        }
    }
    EXPECT_EQ(system->ListWidgets(nullptr), 0);
}

// At low quality a load succeeds without creating widgets, even though the record on disk is good
// and would otherwise be in the group and in a category.
TEST_F(Widgets, LowQualityLoadsAndListsNothing) {
    Write({Record(1, 7, 1u << 3, true)});
    BPC_System().SetQuality(BPC_QUALITY_LOW);
    EXPECT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(Widget(1), nullptr);
    // The list starts with an entry so that the test shows it being emptied, not merely left
    // without additions.
    std::vector<cID> list{cID(K::Widget, 9)};
    EXPECT_EQ(system->ListWidgetsOfGroup(&list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(system->ListWidgets(&list), 0);
    EXPECT_EQ(system->RenderDirtyWidgets(), 0);
}

// The record count sits at byte 8. Two records are written, so a count of 3 asks for more than the
// file has, and 0xFFFFFFFF is a count whose product with a record size would not fit in 32 bits.
// Each case must leave no widget at all, unlike a single bad record, which costs only itself.
TEST_F(Widgets, BadFilesAreRefusedWhole) {
    const std::vector<uint8_t> whole = WB_BuildWidgetsFile({Record(1, 7), Record(2, 8)});
    std::vector<uint8_t> short_count = whole;
    BPC_PutU32(short_count.data() + 8, 3);
    std::vector<uint8_t> huge_count = whole;
    BPC_PutU32(huge_count.data() + 8, 0xFFFFFFFFu);
    const struct {
        const char* what;
        bool present;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"header cut", true, std::vector<uint8_t>(whole.begin(), whole.begin() + 12)},
        {"record cut", true, std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"count beyond the file", true, short_count},
        {"huge count", true, huge_count},
    };
    for (const auto& c : cases) {
        // Each case must raise its own fatal error, so the previous one is cleared and the
        // previous file removed; otherwise the missing-file case would read old bytes.
        BPC_Error().ResetForTests();
        std::filesystem::remove(Language("widgets.bin"));
        if (c.present) folder.Write("english/widgets.bin", std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(Load(), BPC_ERR_FONT_FILE) << c.what;
        EXPECT_TRUE(BPC_Error().IsFatal()) << c.what;
        EXPECT_EQ(system->GetHighest(), 0) << c.what;
        EXPECT_EQ(Widget(1), nullptr) << c.what;
    }
}

// The widgets are loaded although the string table is not: the load reports the failure, widget 1
// can be found, and string lookups give the fallback.
TEST_F(Widgets, AMissingStringTableFailsAsTheCoreTablesDo) {
    Write({Record(1, 7)});
    std::filesystem::remove(Language("widgets.sin"));
    EXPECT_EQ(Load(), BPC_ERR_FILE_LOAD);
    EXPECT_NE(Widget(1), nullptr);
    EXPECT_STREQ(system->GetString(0), UIWGT_NOT_LOCALISED);
}

// Flips one to four bits per round and shortens the file in about a quarter of the rounds. The
// load result is left open; what must hold is that any widget found has a number within the file's
// count, an existing menu and the ID it was looked up by.
TEST_F(Widgets, SeededMutationsNeverLoadAnImpossibleWidget) {
    std::vector<WB_WidgetRecord> records;
    for (uint32_t n = 1; n <= 6; ++n) records.push_back(Record(n, 7 + n % 3, n << 3, (n & 1) != 0));
    const std::vector<uint8_t> whole = WB_BuildWidgetsFile(records);
    Write(records);
    // The generator's sequence is fixed by the standard, so a failing round number can be
    // reproduced from this seed.
    std::mt19937 random(9201);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = whole;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        folder.Write("english/widgets.bin", std::string(bytes.begin(), bytes.end()));
        BPC_Error().ResetForTests();
        Load();
        // The limit comes from the mutated bytes, because a flip may have changed the count
        // itself. A file too short to hold a count allows no widget beyond number 0.
        const uint32_t count = bytes.size() >= 12 ? BPC_GetU32(bytes.data() + 8) : 0;
        for (uint16_t n = 0; n <= 40; ++n) {
            cUIWGT_Widget* w = Widget(n);
            if (w == nullptr) continue;
            ASSERT_LE(n, count) << round;
            ASSERT_NE(rm.FindResource(w->GetMenuID()), nullptr) << round;
            ASSERT_EQ(w->GetID(), cID(K::Widget, n)) << round;
        }
        std::vector<cID> group;
        system->ListWidgetsOfGroup(&group);
        for (const cID& id : group) {
            // A zero ID marks an empty slot in the group and is skipped; other entries must lead
            // to a loaded widget.
            if (id.GetValue() != 0) {
                ASSERT_NE(system->FindWidget(id), nullptr) << round;
            }
        }
    }
}

// The two empty records bring the count to 5, which is what lets number 5 in. The first render
// call handles all widgets, returns 0 and sets the limited flag; from then on a call serves one
// widget that asked.
TEST_F(Widgets, TheFirstCallRendersAllThenOneRequesterPerFrame) {
    Write({Record(2, 7), Record(5, 8), Record(0, 0), Record(3, 9), Record(0, 0)});
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(system->RenderDirtyWidgets(), 0);
    for (uint16_t n : {2, 3, 5}) EXPECT_TRUE(Widget(n)->IsReady()) << n;
    EXPECT_NE(system->GetFlags() & cUIWGT_System::SF_LIMITED, 0u);
    // Shown through the texture elements' finder.
    UI_FindWidget(5)->MarkShownByTexture();
    UI_FindWidget(2)->MarkShownByTexture();
    EXPECT_EQ(UI_FindWidget(4), nullptr);
    // Widget 5 asked first, yet widget 2 is served first, so the order of the requests does not
    // decide. Widget 5 keeps its request for the next call.
    EXPECT_EQ(system->RenderDirtyWidgets(), 1);
    EXPECT_EQ(Widget(2)->GetFlags() & cUIWGT_Widget::WF_WANTS_RENDER, 0u);
    EXPECT_NE(Widget(5)->GetFlags() & cUIWGT_Widget::WF_WANTS_RENDER, 0u);
    EXPECT_EQ(system->RenderDirtyWidgets(), 1);
    EXPECT_EQ(Widget(5)->GetFlags() & cUIWGT_Widget::WF_WANTS_RENDER, 0u);
    EXPECT_EQ(system->RenderDirtyWidgets(), 0);
}

// A call without a user or a core returns before the first-call work: the flags stay 0 and the
// widget is not ready.
TEST_F(Widgets, NothingRendersWithoutACurrentUserOrCore) {
    Write({Record(1, 7)});
    ASSERT_EQ(Load(), BPC_ERR_OK);
    core.current_user = false;
    EXPECT_EQ(system->RenderDirtyWidgets(), 0);
    cUIWGT_System::SetCoreLink(nullptr);
    EXPECT_EQ(system->RenderDirtyWidgets(), 0);
    EXPECT_FALSE(Widget(1)->IsReady());
    EXPECT_EQ(system->GetFlags(), 0u);
}

// Rendering a widget works on the widget's own scene, so the test makes another scene current
// beforehand and checks that it is current again afterwards.
TEST_F(Widgets, AStartedWidgetRendersIntoAFrameBufferSizedByMaster) {
    ui.SetWindowSize(1280, 720);
    cUI_Scene scene;
    cUI_Scene other;
    ui.SetCurrentScene(&other);
    MasterWidget(scene, 0, 0);
    if (HasFatalFailure()) return;
    system->RenderDirtyWidgets();
    cUIWGT_Widget* w = Widget(1);
    EXPECT_NE(w->GetFlags() & cUIWGT_Widget::WF_STARTED, 0u);
    EXPECT_EQ(w->GetMaster(), scene.FindElementByID(cID(K::Poly, 1)));
    ASSERT_NE(w->GetMaster(), nullptr);
    ASSERT_EQ(link.asked.size(), 1u);
    EXPECT_EQ(link.asked[0].w, w->GetMaster()->GetScaledWidth());
    EXPECT_EQ(link.asked[0].h, w->GetMaster()->GetScaledHeight());
    EXPECT_EQ(link.asked[0].samples, 1.0f);
    EXPECT_NE(w->GetColourTexture(), nullptr);
    // What a texture element showing widget 1 finds.
    EXPECT_EQ(UI_FindWidget(1), w);
    EXPECT_TRUE(UI_FindWidget(1)->IsReady());
    EXPECT_EQ(w->GetClock(), 2.0f);
    EXPECT_EQ(ui.GetCurrentScene(), &other);
    // Nobody asks for it: the next render call lets its frame go.
    system->RenderDirtyWidgets();
    // The second system call had no request for the widget, so this frame finds it unwanted and
    // its frame buffer is released.
    w->Render(false);
    EXPECT_EQ(w->GetFrameBuffer(), nullptr);
    system.reset();
}

// What the 2D pass sees while a widget's scene draws its layers.
class DrawWatchLink : public FakeBufferLink {
public:
    // Reads the display and the draw offset at the moment the layers are drawn, since both are put
    // back before the render call returns. A current display must exist, which is why the test
    // creates one first.
    void DrawLayers(cUI_Scene&) override {
        const cZE_Display* display = cZE_Display::GetCurrent();
        seen.push_back({display->GetWidth(), display->GetHeight(), UI_DrawOffset[0], UI_DrawOffset[1]});
    }
    void Begin2D(int32_t widget_scene) override { begins.push_back(widget_scene); }
    struct Seen {
        int32_t w, h;
        float x, y;
    };
    std::vector<Seen> seen;
    std::vector<int32_t> begins;
};

// Master is placed by its centre: at (600, 400) with a size of 48 x 24 its corner is (600 - 24,
// 400 - 12) = (576, 388). That corner becomes the draw offset and 48 x 24 the display size.
TEST_F(Widgets, TheWidgetDrawsAtMastersSizeWithMastersCornerAsItsOrigin) {
    zplane::SizedDisplay display(1280, 720);
    ui.SetWindowSize(1280, 720);
    DrawWatchLink watch;
    UI_SetSceneLink(&watch);
    cUI_Scene scene;
    MasterWidget(scene, 600, 400);
    if (HasFatalFailure()) return;
    system->RenderDirtyWidgets();
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0].w, 48);
    EXPECT_EQ(watch.seen[0].h, 24);
    EXPECT_EQ(watch.seen[0].x, 576.0f);
    EXPECT_EQ(watch.seen[0].y, 388.0f);
    // Afterwards the screen's 2D pass is back.
    EXPECT_EQ(display.GetWidth(), 1280);
    EXPECT_EQ(display.GetHeight(), 720);
    EXPECT_EQ(UI_DrawOffset[0], 0.0f);
    EXPECT_EQ(UI_DrawOffset[1], 0.0f);
    ASSERT_FALSE(watch.begins.empty());
    // The last 2D pass begun must be the screen's, passed as 0, or drawing after the widget would
    // go on with widget settings.
    EXPECT_EQ(watch.begins.back(), 0);
    system.reset();
    // The watching link is a local, so the fixture's own link is put back before it is destroyed.
    UI_SetSceneLink(&link);
}

// Widget 1 takes slot 0 at the load through its mark. Slots 1 and 3 are then filled by hand, and
// the list still has four entries, with a zero ID for the empty slot 2.
TEST_F(Widgets, PlacingAWidgetInAFirstGroupSlot) {
    Write({Record(1, 7, 0, true), Record(2, 8), Record(3, 9)});
    ASSERT_EQ(Load(), BPC_ERR_OK);
    const cID first(K::Widget, 1), second(K::Widget, 2), third(K::Widget, 3);
    EXPECT_TRUE(system->PlaceInGroup(1, second));
    EXPECT_TRUE(system->PlaceInGroup(3, third));
    // A slot outside 0-3 or a widget that does not exist changes nothing.
    EXPECT_FALSE(system->PlaceInGroup(4, third));
    EXPECT_FALSE(system->PlaceInGroup(-1, third));
    EXPECT_FALSE(system->PlaceInGroup(0, cID(K::Widget, 9)));
    EXPECT_FALSE(system->PlaceInGroup(2, cID(K::Poly, 1)));
    std::vector<cID> group;
    EXPECT_EQ(system->ListWidgetsOfGroup(&group), 4);
    EXPECT_EQ(group, (std::vector<cID>{first, second, cID(), third}));
}

// The menu-entry and re-entry broadcasts reach the scenes of the started widgets only, whose top level they mark
// to be primed again (entry also replays its event blocks).
TEST_F(Widgets, TheEntryAndReentryBroadcastsReachStartedWidgetsScenesOnly) {
    cUI_Scene scene;
    MasterWidget(scene, 0, 0);
    if (HasFatalFailure()) return;
    cUI_Base* master = scene.FindElementByID(cID(K::Poly, 1));
    ASSERT_NE(master, nullptr);
    // Clears the refresh mark before broadcasting, so a true result can come only from this event
    // and not from an earlier one.
    const auto marked = [&](int32_t event) {
        master->SetElementFlags(master->GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
        system->Broadcast_Event(event);
        return (master->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH) != 0;
    };
    for (const int32_t event : {cUI_Message::MESSAGE_ON_CREATE, cUI_Message::MESSAGE_ON_REENTRY})
        EXPECT_FALSE(marked(event)) << event << ": a widget not yet started is left alone";
    system->RenderDirtyWidgets();
    ASSERT_NE(Widget(1)->GetFlags() & cUIWGT_Widget::WF_STARTED, 0u);
    for (const int32_t event : {cUI_Message::MESSAGE_ON_CREATE, cUI_Message::MESSAGE_ON_REENTRY})
        EXPECT_TRUE(marked(event)) << event;
    // As elsewhere, the system must go before the local scene it refers to.
    system.reset();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
