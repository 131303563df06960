/** @file cUI_MenuFile_test.cpp Menu files: strings, layers, node headers, links, indexes and every refusal. */
#include <gtest/gtest.h>

#include <random>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_TestElements.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class MenuFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The kinds have to be registered before a load, since the loader refuses a file with a
        // node of unknown kind.
        RegisterTestKinds();
        // The error state is shared by the whole program, so a failure left by one test would show
        // up in the next.
        BPC_Error().ResetForTests();
    }
    void TearDown() override {
        UI_ClearElementKinds();
        UI_SetEventSystemMaker(nullptr);
        BPC_Error().ResetForTests();
    }
    // Three strings, one layer with a batch, a parent defined after its child, names and event blocks.
    static WB_Menu Sample() {
        // The byte offsets in the damage tests depend on this exact content: three strings taking
        // 22 bytes, one layer with one batch, and the child as first node. Changing it means
        // working those offsets out again.
        WB_Menu menu;
        menu.strings = {"", "Screen_Hub", "Button_Go"};
        WB_MenuLayer layer;
        layer.layer = 3;
        layer.dynamic_capacity = 8;
        layer.static_capacity = 8;
        layer.batches.push_back({4001, 16, 16});
        menu.layers.push_back(layer);
        WB_MenuNode child = TestNode(7, 9, {11, 22, 33});
        child.name_hash = UI_NameHash("child");
        // An index into strings: 2 is Button_Go.
        child.callback_name = 2;
        AddEventBlock(child, 101);
        AddEventBlock(child, 5);
        WB_MenuNode parent = TestNode(9);
        parent.name_hash = UI_NameHash("parent");
        parent.callback_name = 1;
        parent.x = 300;
        parent.y = 200;
        WB_MenuNode other = TestNode(3);
        other.name_hash = UI_NameHash("other");
        menu.nodes = {child, parent, other};
        return menu;
    }
    // The name given here is what the loader's messages call the image; the row offset test
    // searches for it.
    int32_t Load(const std::vector<uint8_t>& image) { return scene.LoadMenuImage(image.data(), image.size(), "test.mnb"); }

    // Declared before the scene and so destroyed after it, because its pool holds the item numbers
    // of the scene's elements.
    cUI_System ui;
    cUI_Scene scene;
};

// The nodes of these tests share one kind, so an item number is enough to name an element.
cID TestID(uint16_t item) { return cID(RecordingElement::KIND, item); }
}  // namespace

TEST_F(MenuFile, LoadsTheSampleWhole) {
    TestFolder folder;
    const std::string path = folder.Path("hub.mnb");
    ASSERT_TRUE(WB_WriteMenuFile(path.c_str(), Sample()));
    // The extension given is replaced by "mnb".
    EXPECT_EQ(scene.LoadMenuFile(folder.Path("hub.menu").c_str()), 1);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    ASSERT_EQ(scene.GetElements().size(), 2u);  // the child went under its later parent
    cUI_Base* parent = scene.FindElementByID(TestID(9));
    cUI_Base* child = scene.FindElementByID(TestID(7));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(scene.FindElementByName("child"), child);
    EXPECT_EQ(scene.FindElementByName("other"), scene.FindElementByID(TestID(3)));
    EXPECT_EQ(scene.FindElementByName("nobody"), nullptr);
    EXPECT_EQ(scene.FindElementByID(TestID(8)), nullptr);
    EXPECT_STREQ(parent->GetCallbackName(), "Screen_Hub");
    EXPECT_STREQ(child->GetCallbackName(), "Button_Go");
    // A node without a callback name gets null, not an empty text.
    EXPECT_EQ(scene.FindElementByID(TestID(3))->GetCallbackName(), nullptr);

    auto* loaded = static_cast<RecordingElement*>(child);
    EXPECT_EQ(loaded->value, 1007u);
    // The records of the variable data keep the order in which they were written.
    EXPECT_EQ(loaded->records, (std::vector<uint32_t>{11, 22, 33}));
    auto* events = static_cast<TestEventSystem*>(child->GetEventSystem());
    ASSERT_NE(events, nullptr);
    // Event IDs keep the file's order, 101 before 5; they are not sorted.
    EXPECT_EQ(events->ids, (std::vector<int32_t>{101, 5}));
    // A node without event blocks gets no event system at all.
    EXPECT_EQ(parent->GetEventSystem(), nullptr);

    // Element table in tree order: a parent before its children.
    const std::vector<cUI_Base*>& table = scene.GetElementTable();
    // Three, where the top list has two: the table counts the child as well.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], parent);
    EXPECT_EQ(table[1], child);
    EXPECT_NE(scene.GetLayerSystem().GetPlaneOfLayer(3), nullptr);
    // Item numbers are held in the UI system's pool while the elements live.
    EXPECT_TRUE(ui.GetElementPool().IsUsed(9));
    // Deleting the elements must also give their item numbers back to the pool.
    scene.Reset();
    EXPECT_FALSE(ui.GetElementPool().IsUsed(9));
}

TEST_F(MenuFile, NodeHeaderFields) {
    WB_Menu menu;
    // Two strings, so callback index 2 is the first one past the table.
    menu.strings = {"", "one"};
    struct Case {
        const char* what;
        void (*edit)(WB_MenuNode&);
        void (*check)(cUI_Base&);
    };
    // Layers 0 to 20 are kept and the two outside that range become 10. A plane key carries its
    // layer plus one in the thousands: 21999 belongs to layer 20 and is kept, 22001 would be layer
    // 21 and becomes 0, as does 999.
    const Case cases[] = {
        {"anchor 0 becomes 5", [](WB_MenuNode& n) { n.flags = 0; }, [](cUI_Base& e) { EXPECT_EQ(e.GetAnchor(), 5u); }},
        {"anchor and alignment", [](WB_MenuNode& n) { n.flags = 0x5 | (3u << 4); },
         [](cUI_Base& e) {
             // 0x5 | (3u << 4) is 0x35: the low four bits give alignment 5, the bits from 4 up
             // give anchor 3.
             EXPECT_EQ(e.GetAnchor(), 3u);
             EXPECT_EQ(e.GetAlignment(), 5u);
         }},
        {"layer above 20", [](WB_MenuNode& n) { n.layer = 21; }, [](cUI_Base& e) { EXPECT_EQ(e.GetLayer(), 10); }},
        {"negative layer", [](WB_MenuNode& n) { n.layer = -4; }, [](cUI_Base& e) { EXPECT_EQ(e.GetLayer(), 10); }},
        {"layer kept", [](WB_MenuNode& n) { n.layer = 20; }, [](cUI_Base& e) { EXPECT_EQ(e.GetLayer(), 20); }},
        {"plane key of layer 21", [](WB_MenuNode& n) { n.plane_key = 22001; }, [](cUI_Base& e) { EXPECT_EQ(e.GetPlaneKey(), 0u); }},
        {"plane key below 1000", [](WB_MenuNode& n) { n.plane_key = 999; }, [](cUI_Base& e) { EXPECT_EQ(e.GetPlaneKey(), 0u); }},
        {"plane key kept", [](WB_MenuNode& n) { n.plane_key = 21999; }, [](cUI_Base& e) { EXPECT_EQ(e.GetPlaneKey(), 21999u); }},
        {"callback index past the table", [](WB_MenuNode& n) { n.callback_name = 2; },
         [](cUI_Base& e) { EXPECT_STREQ(e.GetCallbackName(), "Not Localised"); }},
        {"inherit bits", [](WB_MenuNode& n) { n.flags = (1u << 13) | (1u << 14); },
         [](cUI_Base& e) {
             // With bits 13 and 14 set, entries 0 to 2 read false while 3 and 4 read true.
             EXPECT_FALSE(e.GetInherit(0));
             EXPECT_FALSE(e.GetInherit(1));
             EXPECT_FALSE(e.GetInherit(2));
             EXPECT_TRUE(e.GetInherit(3));
             EXPECT_TRUE(e.GetInherit(4));
         }},
        {"flag word to element and state bits", [](WB_MenuNode& n) { n.flags = (1u << 20) | (1u << 22) | (1u << 24) | (1u << 29) | (1u << 28); },
         [](cUI_Base& e) {
             EXPECT_TRUE(e.IsFocusable());
             EXPECT_NE(e.GetElementFlags() & cUI_Base::EF_PRIMER_COLOUR, 0u);
             EXPECT_NE(e.GetStateFlags() & cUI_Base::SF_NO_INFO, 0u);
             EXPECT_NE(e.GetStateFlags() & cUI_Base::SF_SILENT, 0u);
             EXPECT_EQ(e.GetFlags() & 1u, 1u);
             EXPECT_NE(e.GetElementFlags() & cUI_Base::EF_CLICKABLE, 0u);
         }},
        {"blend keeps its top byte", [](WB_MenuNode& n) { n.blend = 0xAB400102; },
         [](cUI_Base& e) {
             // 0xAB400102 reads back as 0x00400102: GetBlendWord gives the word without bits 24 to
             // 31.
             EXPECT_EQ(e.GetBlendWord(), 0x00400102u);
             EXPECT_EQ(e.GetBlendSrc(), static_cast<GLenum>(GL_ONE));
             EXPECT_EQ(e.GetBlendDst(), static_cast<GLenum>(GL_ZERO));
             EXPECT_EQ(e.GetTextureFilter(), GL_LINEAR);
         }},
        {"binding block", [](WB_MenuNode& n) {
             // The key packs three numbers: the context from bit 0, the field from bit 6 and the
             // data offset from bit 17. So 5, 9 and 3 come back separately below.
             n.binding.key = 5 | (9u << 6) | (3u << 17);
             n.binding.refresh_period = -5;
             n.binding.flow_if = 7;
             n.binding.context_slot = 12;
         },
         [](cUI_Base& e) {
             EXPECT_EQ(e.GetNDSID().GetContext(), 5u);
             EXPECT_EQ(e.GetNDSID().GetField(), 9u);
             EXPECT_EQ(e.GetNDSID().GetDataOffset(), 3);
             // The negative period of -5 is raised to 0.
             EXPECT_EQ(e.GetNDSID().GetRefreshPeriod(), 0);
             EXPECT_EQ(e.GetNDSID().GetWatchIndex(), 0);
             EXPECT_EQ(e.GetNDSID().GetContextSlot(), 12);
         }},
        {"sizes, orders, data", [](WB_MenuNode& n) {
             n.width = 300;
             n.height = 0xFFFF;
             n.focus_order = 999;
             n.second_order = 4;
             n.data_parameter = 77;
             n.resource_id = 0x30005;
         },
         [](cUI_Base& e) {
             EXPECT_FLOAT_EQ(e.GetWidth(), 300.0f);
             // A stored size of 0xFFFF reads back as -1, where 300 stays 300.
             EXPECT_FLOAT_EQ(e.GetHeight(), -1.0f);
             EXPECT_EQ(e.GetFocusOrder(), 999);
             EXPECT_EQ(e.GetSecondOrder(), 4);
             EXPECT_EQ(e.GetDataParameter(), 77u);
             EXPECT_EQ(e.GetResourceID().GetValue(), 0x30005u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WB_MenuNode n = TestNode(1);
        c.edit(n);
        menu.nodes = {n};
        // A load replaces what the one before put into the scene, hence the single element below
        // although nothing resets the scene between cases.
        ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
        ASSERT_EQ(scene.GetElements().size(), 1u);
        c.check(*scene.GetElements()[0]);
    }
}

TEST_F(MenuFile, ParentsThatWouldCloseALoopStayOnTop) {
    WB_Menu menu;
    WB_MenuNode self = TestNode(1, 1);
    WB_MenuNode a = TestNode(2, 3);
    WB_MenuNode b = TestNode(3, 2);
    WB_MenuNode missing = TestNode(4, 40);
    // Node 1 names itself as parent, 2 and 3 name each other, and 4 names a parent that is not in
    // the file.
    menu.nodes = {self, a, b, missing};
    ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
    EXPECT_EQ(scene.FindElementByID(TestID(1))->GetParent(), nullptr);
    EXPECT_EQ(scene.FindElementByID(TestID(4))->GetParent(), nullptr);
    // One of the pair goes under the other; the other stays on top.
    cUI_Base* ea = scene.FindElementByID(TestID(2));
    cUI_Base* eb = scene.FindElementByID(TestID(3));
    // Between two bools != holds when exactly one is true: the loop is cut at one link, not at
    // both.
    EXPECT_TRUE((ea->GetParent() == eb) != (eb->GetParent() == ea));
    // A refused parent costs the link and not the element, so all four are still there.
    EXPECT_EQ(scene.GetElementTable().size(), 4u);
}

TEST_F(MenuFile, DeepChainsStopAtTheDepthLimit) {
    WB_Menu menu;
    // Item n names n - 1 as its parent, a chain 199 links deep if nothing stopped it. Item 1 gets
    // parent 0, which is none.
    for (uint16_t i = 1; i <= 200; ++i) menu.nodes.push_back(TestNode(i, i > 1 ? static_cast<uint16_t>(i - 1) : 0));
    ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
    // Nodes beyond the depth limit are still loaded, just attached less deep.
    EXPECT_EQ(scene.GetElementTable().size(), 200u);
    for (cUI_Base* e : scene.GetElementTable()) {
        // Counts the links up to the top, so a top-level element has depth 0.
        int32_t depth = 0;
        for (cUI_Base* up = e->GetParent(); up != nullptr; up = up->GetParent()) ++depth;
        EXPECT_LE(depth, cUI_Scene::MAX_DEPTH);
    }
}

TEST_F(MenuFile, ThePointerListKeepsTheFirst200ElementsInFileOrderAndForgetsDeletedOnes) {
    WB_Menu menu;
    // Children come before their parents in the file; the list keeps file order, not tree order.
    menu.nodes.push_back(TestNode(2, 1));
    // Item 2 already stands first, so it is skipped here. The file order is 2, 1, 3, 4 and so on,
    // which makes list[199] item 200.
    for (uint16_t i = 1; i <= 230; ++i)
        if (i != 2) menu.nodes.push_back(TestNode(i));
    ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
    // A reference to the live list, so the checks after DeleteChild see the change without
    // fetching it again.
    const std::vector<cUI_Base*>& list = scene.GetPointerList();
    ASSERT_EQ(list.size(), static_cast<size_t>(cUI_Scene::POINTER_LIST_SIZE));
    EXPECT_EQ(list[0]->GetElementID(), TestID(2));
    EXPECT_EQ(list[1]->GetElementID(), TestID(1));
    EXPECT_EQ(list[199]->GetElementID(), TestID(200));
    // Item 230 was loaded as an element, but the full list turns it away.
    EXPECT_FALSE(scene.AddToPointerList(scene.FindElementByID(TestID(230))));

    ASSERT_EQ(scene.FindElementByID(TestID(1))->DeleteChild(TestID(2)), 1);
    // The gap closes and is not filled up from the elements left out: 199 remain, and item 1 moves
    // to index 0.
    EXPECT_EQ(list.size(), 199u);
    EXPECT_EQ(list[0]->GetElementID(), TestID(1));
    scene.Reset();
    EXPECT_TRUE(scene.GetPointerList().empty());
}

TEST_F(MenuFile, EmptyAndMissing) {
    // No name at all is answered 0, while a named file that does not exist counts as an empty
    // menu: 1, no elements and no error.
    EXPECT_EQ(scene.LoadMenuFile(nullptr), 0);
    EXPECT_EQ(scene.LoadMenuFile(""), 0);
    TestFolder folder;
    EXPECT_EQ(scene.LoadMenuFile(folder.Path("absent.mnb").c_str()), 1);
    EXPECT_TRUE(scene.GetElements().empty());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    WB_Menu none;
    // A menu without nodes is a valid file, and lookups in its empty indexes answer null.
    ASSERT_EQ(Load(WB_BuildMenuFile(none)), 1);
    EXPECT_TRUE(scene.GetElementTable().empty());
    EXPECT_EQ(scene.FindElementByID(TestID(1)), nullptr);
    EXPECT_EQ(scene.FindElementByName("a"), nullptr);
    EXPECT_EQ(scene.GetString(1), nullptr);
}

TEST_F(MenuFile, DamageIsRefusedAndLeavesTheSceneEmpty) {
    const std::vector<uint8_t> good = WB_BuildMenuFile(Sample());
    // Two leading words make 8 bytes, then the strings take 1 + 11 + 10 bytes: the block ends at
    // 30.
    const size_t strings_end = 8 + 22;  // "", "Screen_Hub", "Button_Go" with terminators
    // Three string offsets of 4 bytes each put the layers at 42.
    const size_t layer_at = strings_end + 12;
    // A 4-byte layer count, a 16-byte layer and its 12-byte batch: 42 + 32 = 74.
    const size_t header_at = layer_at + 4 + 16 + 12;
    // The scene header takes 12 bytes, so the first node starts at 86.
    const size_t first_node = header_at + 12;
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&, size_t);
        // Start of the part to damage; edit adds the field's own offset to it. The two string
        // cases write at the front of the file and ignore it.
        size_t at;
    };
    // The file has three nodes, so a node count of 4 claims one too many. Within a node the word
    // at 52 is the ID, 164 holds the event block count, and the variable data follows the 176-byte
    // header, which is why a cut after 100 bytes falls inside it.
    const Case cases[] = {
        {"string block past the end", [](std::vector<uint8_t>& f, size_t) { BPC_PutU32(f.data(), 0x7FFFFFF0u); }, 0},
        {"offset table past the end", [](std::vector<uint8_t>& f, size_t) { BPC_PutU32(f.data() + 4, 0xFFFFFFF0u); }, 0},
        {"layer out of range", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 4, 21); }, layer_at},
        {"layer count past the end", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at, 100000); }, layer_at},
        {"node count past the end", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 4, 4); }, header_at},
        {"unknown kind", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 52, 0x17770007u); }, first_node},
        {"variable data past the end", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 176 + 4, 0x40000000u); }, first_node},
        {"more event blocks than there are", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU16(f.data() + at + 164, 9); }, first_node},
        {"cut inside a header", [](std::vector<uint8_t>& f, size_t at) { f.resize(at + 100); }, first_node},
        {"cut inside the scene header", [](std::vector<uint8_t>& f, size_t at) { f.resize(at + 6); }, header_at},
        {"a position that is no number", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 64, 0x7FC00000u); }, first_node},
        {"an infinite scale", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 88, 0xFF800000u); }, first_node},
        {"a frame factor that is no number", [](std::vector<uint8_t>& f, size_t at) { BPC_PutU32(f.data() + at + 112, 0xFFC00000u); }, first_node},
        {"a row offset of the largest word", [](std::vector<uint8_t>& f, size_t at) { BPC_PutI32(f.data() + at + 36, INT32_MAX); }, first_node},
        {"a row offset before row 0", [](std::vector<uint8_t>& f, size_t at) { BPC_PutI32(f.data() + at + 36, -2); }, first_node},
        {"a row offset past row 1023 from the binding's row",
         [](std::vector<uint8_t>& f, size_t at) {
             // The binding's row starts at bit 17 of the key. 1000 + 24 is 1024, one past the last
             // row 1023.
             BPC_PutU32(f.data() + at, BPC_GetU32(f.data() + at) | (1000u << 17));
             BPC_PutI32(f.data() + at + 36, 24);
         },
         first_node},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy, so the damages do not add up.
        std::vector<uint8_t> bad = good;
        c.edit(bad, c.at);
        // Cleared before the load, so the error checked below was set by this very load.
        BPC_Error().ResetForTests();
        EXPECT_EQ(Load(bad), 0);
        EXPECT_TRUE(scene.GetElements().empty());
        EXPECT_TRUE(scene.GetElementTable().empty());
        EXPECT_EQ(scene.GetStringCount(), 0u);
        EXPECT_EQ(scene.FindElementByID(TestID(9)), nullptr);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
        // Nothing of the refused file holds an item number.
        EXPECT_FALSE(ui.GetElementPool().IsUsed(7));
    }
    BPC_Error().ResetForTests();
    // The same scene still takes a good file after all those refusals.
    EXPECT_EQ(Load(good), 1);
}

TEST_F(MenuFile, ARowOffsetIsRefusedByNameUnlessItsRowStaysInTheList) {
    // The sum of row and offset decides: 1000 + 23 = 1023 is the last row and 5 - 5 = 0 the first,
    // while 1000 + 24 = 1024 is refused. On row 0 an offset of -1 still loads, where the damage
    // cases above show -2 refused.
    const struct {
        uint32_t row;
        int32_t offset;
        bool loads;
    } cases[] = {{1000, 23, true}, {0, -1, true}, {5, -5, true}, {1000, 24, false}, {0, INT32_MAX, false}, {3, INT32_MIN, false}};
    for (const auto& c : cases) {
        WB_Menu menu = Sample();
        // The first node's key has no row yet, so OR is enough to set one.
        menu.nodes[0].binding.key |= c.row << 17;
        menu.nodes[0].binding.extra_offset = c.offset;
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        // Has to exist before the load to catch its messages.
        DebugCapture capture;
        BPC_Error().ResetForTests();
        EXPECT_EQ(Load(image), c.loads ? 1 : 0) << c.row << " + " << c.offset;
        if (c.loads) continue;
        // The file name and the reason must stand in the same line, so that the message alone
        // tells which file to look at.
        bool named = false;
        for (const std::string& line : capture.Get())
            named = named || (line.find("test.mnb") != std::string::npos && line.find("binding row offset") != std::string::npos);
        EXPECT_TRUE(named) << c.row << " + " << c.offset;
    }
}

TEST_F(MenuFile, AStringOffsetAtOrPastTheBlocksEndGivesNoText) {
    // Skips the 8 leading bytes, the strings and two offsets of 4 bytes each: 38 is where the
    // third string's offset lies.
    const size_t third_offset = 8 + 22 + 8;  // the offset table follows the 22-byte string block
    const struct {
        uint32_t offset;
        const char* text;  // null: no text
    } cases[] = {{12, "Button_Go"}, {16, "on_Go"}, {21, ""}, {22, nullptr}, {23, nullptr}, {0xFFFFFFFFu, nullptr}};
    // Button_Go starts at 12, after 1 + 11 bytes; 16 is four letters into it and 21 is its
    // terminator, an empty text. 22 equals the block's size and is the first offset to give null.
    for (const auto& c : cases) {
        std::vector<uint8_t> image = WB_BuildMenuFile(Sample());
        BPC_PutU32(image.data() + third_offset, c.offset);
        BPC_Error().ResetForTests();
        // A string offset out of range costs just that text; the file still loads.
        ASSERT_EQ(Load(image), 1) << c.offset;
        if (c.text == nullptr) {
            EXPECT_EQ(scene.GetString(2), nullptr) << c.offset;
        } else {
            EXPECT_STREQ(scene.GetString(2), c.text) << c.offset;
        }
    }
}

TEST_F(MenuFile, EventBlocksNeedAnEventSystem) {
    // Sample's child has two event blocks. With no maker to create their event system the whole
    // file is refused, not loaded without its events.
    UI_SetEventSystemMaker(nullptr);
    EXPECT_EQ(Load(WB_BuildMenuFile(Sample())), 0);
    EXPECT_TRUE(scene.GetElements().empty());
}

TEST_F(MenuFile, SeededMutationsRefuseOrLoadWellFormed) {
    const std::vector<uint8_t> good = WB_BuildMenuFile(Sample());
    // The fixed seed gives the same 3000 files on each run, so a failing round can be repeated.
    std::mt19937 random(20121);
    int refused = 0;
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bad = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < edits; ++i) {
            switch (random() % 3) {
                case 0: bad[random() % bad.size()] = static_cast<uint8_t>(random()); break;
                // The new size is below the old one and can be 0.
                case 1: bad.resize(random() % bad.size()); break;
                default: {
                    // Too short to hold a word. This break leaves the switch, not the loop over
                    // the edits.
                    if (bad.size() < 4) break;
                    // Picks a whole word at a multiple of 4, so the write stays inside the buffer:
                    // with 10 bytes left, at is 0 or 4.
                    const size_t at = (random() % (bad.size() / 4)) * 4;
                    BPC_PutU32(bad.data() + at, static_cast<uint32_t>(random()));
                }
            }
            // Another edit would take a remainder by a size of 0.
            if (bad.empty()) break;
        }
        BPC_Error().ResetForTests();
        if (Load(bad) == 0) {
            ++refused;
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        // Well formed: every element of the table is found by its ID and its parent holds it.
        for (cUI_Base* e : scene.GetElementTable()) {
            EXPECT_NE(scene.FindElementByID(e->GetElementID()), nullptr);
            if (e->GetParent() != nullptr) {
                // Checks the link from both ends: the child names its parent, and the parent's
                // list must hold the child.
                const auto& siblings = e->GetParent()->GetChildren();
                EXPECT_NE(std::find(siblings.begin(), siblings.end(), e), siblings.end());
            }
            EXPECT_GE(e->GetLayer(), 0);
            EXPECT_LE(e->GetLayer(), 20);
        }
        // Runs a frame over whatever was accepted, since a damaged menu that loads must also get
        // through an update.
        scene.Update();
    }
    // Both outcomes have to occur, or half of the checks above would not have run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

TEST_F(MenuFile, LookupsFollowTheTreeAfterItChanges) {
    ASSERT_EQ(Load(WB_BuildMenuFile(Sample())), 1);
    cUI_Base* parent = scene.FindElementByID(TestID(9));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->DeleteChild(TestID(7)), 1);
    // The index built at load no longer answers for the deleted child.
    EXPECT_EQ(scene.FindElementByID(TestID(7)), nullptr);
    EXPECT_EQ(scene.FindElementByName("child"), nullptr);
    // Elements that were not deleted are still found, by ID and by name, before any update.
    EXPECT_EQ(scene.FindElementByID(TestID(3)), scene.FindElementByName("other"));
    scene.Update();
    // After the frame the table holds just 9 and 3.
    EXPECT_EQ(scene.GetElementTable().size(), 2u);
    EXPECT_EQ(scene.FindElementByID(TestID(9)), parent);
}

namespace {
// At namespace scope because the callbacks are plain functions; the tests that use it set it to 0
// first.
int32_t g_screen_calls = 0;
int32_t CountScreenCalls(cUI_Base*, int32_t) {
    ++g_screen_calls;
    return 1;
}
}  // namespace

TEST_F(MenuFile, DeletedElementsLeaveNoPointerInTheScene) {
    // 9 on top holds 7 (the screen element, bound by its field, linked from 3), which holds 8 (bound).
    WB_Menu menu;
    menu.strings = {"", "Screen_Hub"};
    WB_MenuNode top = TestNode(9);
    WB_MenuNode screen = TestNode(7, 9);
    screen.callback_name = 1;
    // A key with just a field number is enough to make the element bound.
    screen.binding.key = 4u << 6;
    WB_MenuNode below = TestNode(8, 7);
    below.binding.key = 5u << 6;
    WB_MenuNode linker = TestNode(3);
    // A linked ID alone does not make an element bound: the bound list below holds two entries, 7
    // and 8.
    linker.binding.linked_id = TestID(7).GetValue();
    menu.nodes = {top, screen, below, linker};
    UI_RegisterScreenCallback("Screen_Hub", CountScreenCalls);
    g_screen_calls = 0;
    ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
    // After this frame the scene points at 7 as its screen element, in the bound list and in the
    // linker's cache. The deletion below has to clear all three.
    scene.Update();
    ASSERT_EQ(scene.GetScreenElement(), scene.FindElementByID(TestID(7)));
    ASSERT_EQ(scene.GetBoundList().size(), 2u);
    cUI_Base* linker_element = scene.FindElementByID(TestID(3));
    ASSERT_EQ(linker_element->GetNDSID().GetCachedLinked(), scene.GetScreenElement());
    EXPECT_EQ(g_screen_calls, 1);

    // Takes 8 along with its parent 7, which is why the bound list ends up empty.
    ASSERT_EQ(scene.FindElementByID(TestID(9))->DeleteChild(TestID(7)), 1);
    EXPECT_EQ(scene.GetScreenElement(), nullptr);
    EXPECT_TRUE(scene.GetBoundList().empty());
    EXPECT_EQ(linker_element->GetNDSID().GetCachedLinked(), nullptr);
    // A fresh lookup by ID finds nothing either, so the link cannot fill its cache again.
    EXPECT_EQ(linker_element->GetNDSID().GetLinkedElement(&scene), nullptr);
    // The next frame neither refreshes nor calls back the deleted elements.
    scene.Update();
    EXPECT_EQ(g_screen_calls, 1);
    // The registration is kept outside the scene, so it is taken back here for the tests that
    // follow.
    UI_ClearScreenCallbacks();
}

namespace {
int32_t DeleteOwnElement(cUI_Base* e, int32_t) {
    ++g_screen_calls;
    // e is gone after this call, so nothing may use it any more. It is reached through its parent,
    // so the callback suits an element below the top level.
    e->GetParent()->DeleteChild(e->GetElementID());
    return 1;
}
}  // namespace

TEST_F(MenuFile, AScreenCallbackMayDeleteItsOwnElement) {
    WB_Menu menu;
    menu.strings = {"", "Screen_Hub"};
    WB_MenuNode screen = TestNode(7, 9);
    screen.callback_name = 1;
    // The screen element sits under 9 because its callback deletes it through the parent.
    menu.nodes = {TestNode(9), screen};
    UI_RegisterScreenCallback("Screen_Hub", DeleteOwnElement);
    g_screen_calls = 0;
    ASSERT_EQ(Load(WB_BuildMenuFile(menu)), 1);
    // The element disappears while the scene is in the middle of this update, which has to finish
    // without touching it again.
    scene.Update();
    EXPECT_EQ(g_screen_calls, 1);
    EXPECT_EQ(scene.FindElementByID(TestID(7)), nullptr);
    EXPECT_EQ(scene.GetScreenElement(), nullptr);
    scene.Update();
    // Still 1: the second frame finds no screen element to call back for.
    EXPECT_EQ(g_screen_calls, 1);
    EXPECT_EQ(scene.GetElementTable().size(), 1u);
    UI_ClearScreenCallbacks();
}

TEST_F(MenuFile, AnErrorLeftFromElsewhereDoesNotRefuseAGoodFile) {
    BPC_SETERROR(BPC_ERR_FILE_LOAD);  // some other file failed earlier and nobody cleared the error
    // The loader has to judge the file by its own reading and not by whatever error happens to be
    // set.
    EXPECT_EQ(Load(WB_BuildMenuFile(Sample())), 1);
    EXPECT_EQ(scene.GetElements().size(), 2u);
    // The layers must have been built as well, not just the elements.
    EXPECT_NE(scene.GetLayerSystem().GetPlaneOfLayer(3), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
