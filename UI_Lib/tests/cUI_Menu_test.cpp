/** @file cUI_Menu_test.cpp Menu and poly elements: the menu record, scripts, insets, the show condition, accepting a poly. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cUI_ElementKinds.h"
#include "cNDS_Store.h"
#include "cUI_Menu.h"
#include "cUI_Poly.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Asked with the value and the menu, answers `answer`.
class ConditionFlow : public FakeFlow {
public:
    // Notes the condition's index and the value it was asked with, ignores the menu, and gives the
    // same answer until a test changes it.
    int32_t CallCondition(int32_t index, cID value, cUI_Base*) override {
        asked.push_back({index, value});
        return answer;
    }
    int32_t answer = 0;
    // One entry for each question, in order. Tests use the length to tell whether a menu asked at
    // all and whether it asked again.
    std::vector<std::pair<int32_t, cID>> asked;
};

// A list element of any kind: a store of IDs, a first shown row, panel flags.
class ListElement : public cUI_Base {
public:
    // The kind is a parameter because the menu treats a spreadsheet differently from other lists,
    // and this one class plays both. The store must be created as an ID store before rows can be
    // added.
    ListElement(uint16_t kind, uint16_t item) {
        SetElementID(cID(kind, item));
        store.Create_Store(cNDS_Base_Store::ID);
    }
    cNDS_Store* GetStore() override { return &store; }
    uint32_t GetPanelFlags() const override { return panel_flags; }
    cNDS_Store store;
    uint32_t panel_flags = 0;
};

// Fixture for menu behaviour without drawing: the flow, ready check and scene link are fakes, and
// menus come either from a built file through LoadOne() or bare through Make().
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_ClearElementKinds();
        UI_SetSceneLink(&link);
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
    }
    void TearDown() override {
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
    }
    // A 200 by 100 menu node. The ID holds the kind in its upper 16 bits and the item in its lower
    // 16, and a parent of 0 leaves the menu at top level.
    static WB_MenuNode MenuNode(uint16_t item, const WB_MenuMenuBlock& block, uint16_t parent = 0) {
        WB_MenuNode n;
        n.id = (static_cast<uint32_t>(K::Menu) << 16) | item;
        if (parent != 0) n.parent_id = (static_cast<uint32_t>(K::Menu) << 16) | parent;
        n.width = 200;
        n.height = 100;
        n.body = WB_BuildMenuMenuBlock(block);
        return n;
    }
    static WB_MenuNode PolyNode(uint16_t item, uint16_t parent) {
        WB_MenuNode n;
        n.id = (static_cast<uint32_t>(K::Poly) << 16) | item;
        n.parent_id = (static_cast<uint32_t>(K::Menu) << 16) | parent;
        n.width = 20;
        n.height = 20;
        return n;
    }
    // One menu loaded from a file holding `node`.
    cUI_Menu* LoadOne(const WB_MenuNode& node) {
        WB_Menu menu;
        menu.nodes.push_back(node);
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        // A non-fatal check, since a function that returns a value cannot use the fatal kind. The
        // result is null if no menu with the node's ID is found, so callers check it first.
        EXPECT_EQ(scene.LoadMenuImage(image.data(), image.size(), "menu.mnb"), 1);
        return dynamic_cast<cUI_Menu*>(scene.FindElementByID(cID::FromValue(node.id)));
    }
    // A top-level menu of the scene, not loaded from a file.
    cUI_Menu* Make(uint16_t item) {
        // Ownership passes to the scene with push_back. Nothing from a record is applied, so a
        // test sets the condition, flags and binding it needs.
        auto* m = new cUI_Menu();
        m->SetElementID(cID(K::Menu, item));
        m->SetScene(&scene);
        scene.GetElements().push_back(m);
        return m;
    }

    FakeSceneLink link;
    ConditionFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    // Declared last and so destroyed first, while the system and the fakes it may still reach
    // exist.
    cUI_Scene scene;
};
}  // namespace

TEST_F(Menus, RecordFieldsTable) {
    struct Case {
        const char* what;
        int32_t condition;
        uint32_t flags;
        std::string script;
        int32_t want_condition;
        uint32_t want_flags;
        std::string want_script;
    };
    // The flag rows show that the low five bits survive: 0x0F is kept whole, and 0xFFFFFFF0
    // shrinks to bit 4, the clip flag. For conditions, 98 is the highest value kept, while 99 and
    // -4 both become 0.
    const Case cases[] = {
        {"plain", 5, 0x0F, "front.lua", 5, 0x0F, "front.lua"},
        {"clip from bit 4, other bits ignored", 98, 0xFFFFFFF0u, "", 98, cUI_Menu::MF_CLIP, ""},
        {"condition 99 and more is none", 99, 0, "", 0, 0, ""},
        {"a negative condition is none", -4, 0, "", 0, 0, ""},
        {"folders dropped", 1, 2, "scripts/menus/front.lua", 1, 2, "front.lua"},
        {"no way out of the Lua folder", 1, 2, "..\\..\\..\\etc/evil.lua", 1, 2, "evil.lua"},
        {"a name that is only a way up", 1, 2, "a/..", 1, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WB_MenuMenuBlock block;
        block.condition = c.condition;
        block.flags = c.flags;
        // Four different values, so that a swapped pair would show.
        block.inset_left = 1;
        block.inset_right = 2;
        block.inset_top = 3;
        block.inset_bottom = 4;
        block.script = c.script;
        cUI_Menu* m = LoadOne(MenuNode(1, block));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetCondition(), c.want_condition);
        EXPECT_EQ(m->GetMenuFlags(), c.want_flags);
        EXPECT_EQ(m->GetScriptName(), c.want_script);
        const float* in = m->GetInsets();
        // The record is filled as left, right, top, bottom, but the menu keeps left, top, right,
        // bottom. Hence 1, 2, 3, 4 is read back as 1, 3, 2, 4.
        EXPECT_EQ((std::vector<float>{in[0], in[1], in[2], in[3]}), (std::vector<float>{1, 3, 2, 4}));
        if (!c.want_script.empty()) {
            const std::string path = m->GetScriptPath();
            // Compares the end of the path including the slash before the name. For "front.lua", 9
            // characters, that is the last 10, so a name merely ending in it would not pass.
            EXPECT_EQ(path.substr(path.size() - c.want_script.size() - 1), "/" + c.want_script);
            EXPECT_EQ(path.find('\\'), std::string::npos);
        }
    }
}

TEST_F(Menus, ScriptNameIsBoundedByItsField) {
    // Eight bytes longer than the field and filled without a terminator, so a reader that looks
    // for the end of the string would run past the limit and return too long a name.
    uint8_t field[cUI_Menu::SCRIPT_NAME_SIZE + 8];
    std::memset(field, 'a', sizeof field);
    EXPECT_EQ(cUI_Menu::ScriptNameFromRecord(field).size(), cUI_Menu::SCRIPT_NAME_SIZE);
}

TEST_F(Menus, MarkerColourReadsAsWhite) {
    WB_MenuNode n = MenuNode(1, {});
    // The two colours differ in the last byte alone, which shows that all four bytes must match
    // before the colour is replaced by opaque white.
    const uint8_t marker[4] = {25, 0, 255, 0};
    const uint8_t near[4] = {25, 0, 255, 1};
    std::memcpy(n.colours[0], marker, 4);
    std::memcpy(n.colours[1], near, 4);
    cUI_Menu* m = LoadOne(n);
    ASSERT_NE(m, nullptr);
    uint8_t c0[4], c1[4];
    m->GetCornerColour(0, c0);
    m->GetCornerColour(1, c1);
    EXPECT_EQ((std::vector<uint8_t>(c0, c0 + 4)), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<uint8_t>(c1, c1 + 4)), (std::vector<uint8_t>(near, near + 4)));
}

TEST_F(Menus, ClipInsetsAtTwoLayouts) {
    struct Case {
        int32_t mode, variant;
        float left, top, right, bottom;
    };
    // Mode 1 with variant 0 scales the insets: 100 * 0.5625 = 56.25 across and 50 * 0.8 = 40 down.
    // The other two rows leave them at 100 and 50, so both the mode and the variant matter.
    const Case cases[] = {{1, 0, 56.25f, 40, 56.25f, 40}, {0, 0, 100, 50, 100, 50}, {1, 1, 100, 50, 100, 50}};
    for (const Case& c : cases) {
        // Gives 10, 0 and 11 as labels for the three cases.
        SCOPED_TRACE(c.mode * 10 + c.variant);
        WB_MenuMenuBlock block;
        // Bit 4, the clip flag.
        block.flags = 0x10;
        block.inset_left = block.inset_right = 100;
        block.inset_top = block.inset_bottom = 50;
        cUI_Menu* m = LoadOne(MenuNode(1, block));
        ASSERT_NE(m, nullptr);
        m->SetAspect(c.mode, c.variant);
        const float* in = m->GetInsets();
        EXPECT_FLOAT_EQ(in[0], c.left);
        EXPECT_FLOAT_EQ(in[1], c.top);
        EXPECT_FLOAT_EQ(in[2], c.right);
        EXPECT_FLOAT_EQ(in[3], c.bottom);
        cUI_ClipRect r;
        EXPECT_TRUE(m->GetClipRect(r));
        // The clip rectangle counts y from the bottom of the window while the element counts from
        // the top, so each y is taken from the height. That is why the bottom inset is added where
        // the top one is subtracted.
        const float h = ui.GetHeight();
        EXPECT_FLOAT_EQ(r.inner[0], m->GetLeft() + c.left);
        EXPECT_FLOAT_EQ(r.inner[1], h - m->GetTop() - c.top);
        EXPECT_FLOAT_EQ(r.inner[2], m->GetRight() - c.right);
        EXPECT_FLOAT_EQ(r.inner[3], h - m->GetBottom() + c.bottom);
        // The outer rectangle is the menu's edge without any inset.
        EXPECT_FLOAT_EQ(r.outer[3], h - m->GetBottom());
    }
}

TEST_F(Menus, ConditionTable) {
    struct Case {
        const char* what;
        int32_t condition;
        uint32_t flags;
        int32_t answer;
        bool start_active;
        bool want_active;
        // How often the condition must have been asked: 0 when the menu is left alone, 1 when it
        // is hidden, 2 when it is shown, because becoming active asks once more.
        size_t asked;
    };
    // With this flag the menu shows on a true answer, without it on a false one. The first four
    // rows go through both settings with both answers.
    const uint32_t when_true = cUI_Menu::MF_SHOW_WHEN_TRUE;
    const Case cases[] = {
        {"bit 1 set, answer 1: shown (switching on asks again)", 4, when_true, 1, false, true, 2},
        {"bit 1 set, answer 0: hidden", 4, when_true, 0, true, false, 1},
        {"bit 1 clear, answer 0: shown", 4, 0, 0, false, true, 2},
        {"bit 1 clear, answer 1: hidden", 4, 0, 1, true, false, 1},
        {"needs a value and has none: left alone", 4, when_true | cUI_Menu::MF_NEEDS_VALUE, 1, false, false, 0},
        {"no condition, not bound: left alone", 0, when_true, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        // Cleared before the menu is set up, so questions raised by SetActive below would count
        // too.
        flow.asked.clear();
        cUI_Menu* m = Make(1);
        m->SetCondition(c.condition);
        m->SetMenuFlags(c.flags);
        m->SetActive(c.start_active ? 1 : 0);
        // Set after SetActive, so that the starting state does not depend on this case's answer.
        flow.answer = c.answer;
        m->Refresh();
        EXPECT_EQ(m->IsActive(), c.want_active);
        EXPECT_EQ(flow.asked.size(), c.asked);
    }
}

TEST_F(Menus, BoundValueShowsAndHidesAndReentryRunsOnlyWhenShownAgain) {
    cUI_Menu* m = Make(1);
    auto* source = new cUI_Base();
    source->SetElementID(cID(K::Geometry, 7));
    source->SetScene(&scene);
    scene.GetElements().push_back(source);
    uint8_t block[48] = {};
    // Offset 12 of the header names the element the value is read from. The context at offset 0
    // stays 0, so the row index at offset 36 is not used.
    BPC_PutU32(block + 12, source->GetElementID().GetValue());
    m->GetNDSID().SetFromNodeHeader(block);
    // No condition is set, so whether the bound value exists decides by itself.
    m->SetMenuFlags(cUI_Menu::MF_SHOW_WHEN_TRUE);
    m->SetFocusMemory(cID(K::Geometry, 9));

    // An empty linked ID counts as no value, which hides the menu.
    source->SetLinkedField(cID());
    m->Refresh();
    EXPECT_FALSE(m->IsActive());

    source->SetLinkedField(cID(40, 3));
    m->Refresh();
    EXPECT_TRUE(m->IsActive());
    // Going from hidden to shown sends one broadcast and queues one message. The refresh below,
    // with the menu already visible, must add no broadcast.
    EXPECT_EQ(flow.broadcasts, std::vector<int32_t>{538});
    EXPECT_EQ(scene.GetMessages().GetQueueSize(), 1u);  // to every descendant, next frame
    m->Refresh();
    EXPECT_EQ(flow.broadcasts.size(), 1u);  // already shown: no re-entry

    source->SetLinkedField(cID(40, 0));  // half an ID is no value
    // Set again so that the check after hiding proves it was cleared by the hiding itself.
    m->SetFocusMemory(cID(K::Geometry, 9));
    m->Refresh();
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(m->GetFocusMemory(), cID());

    // Switched on from outside (a command, Lua): the menu asks its condition again and hides itself.
    cUI_Base* as_element = m;
    // Called through the base type, as outside code would do it, so the menu's own handling has to
    // be reached by virtual dispatch. The source still holds half an ID, so the menu does not stay
    // on.
    as_element->SetActive(1);
    EXPECT_FALSE(m->IsActive());
}

TEST_F(Menus, TheValueComesFromTheLinkedListsRowOrSelection) {
    const cID a(40, 1), b(40, 2), c(40, 3), own(40, 9);
    struct Case {
        const char* what;
        uint16_t kind;
        // A context of 0 switches the row index off, and the value then comes from the selection.
        uint32_t context;
        int32_t row_index;
        // Added to the row index to find the row: index 1 with first row 1 gives row 2, which is
        // c. Index 2 gives row 3, past the three rows, and index -2 gives -1, so both yield no
        // value.
        int32_t first_shown;
        int32_t cursor;  // the selection slot's row, -1 none
        uint32_t panel_flags;
        cID want;
    };
    const Case cases[] = {
        {"row index with a context: first shown row 1 + 1", K::Geometry, 3, 1, 1, 0, 0, c},
        {"row index past the list: no value", K::Geometry, 3, 2, 1, 0, 0, cID()},
        {"row index before the list: no value", K::Geometry, 3, -2, 1, 0, 0, cID()},
        {"row index without a context: the selection", K::Geometry, 0, 1, 1, 1, 0, b},
        {"nothing selected: no value", K::Geometry, 0, -1, 0, -1, 0, cID()},
        {"spreadsheet with nothing selected: its own linked ID", K::PCSpreadSheet, 0, -1, 0, -1, 0, own},
        {"spreadsheet whose panel bit 1 is set: no value", K::PCSpreadSheet, 0, -1, 0, -1, 2, cID()},
        {"spreadsheet with a selection: the selection", K::PCSpreadSheet, 0, -1, 0, 0, 0, a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        scene.Reset();
        flow.asked.clear();
        cUI_Menu* m = Make(1);
        auto* list = new ListElement(k.kind, 7);
        list->SetScene(&scene);
        scene.GetElements().push_back(list);
        list->store.Get_ID_List()->Resize(3);
        // Fills rows 0, 1 and 2 with a, b and c, the numbering the expected values rely on.
        for (cID item : {a, b, c}) list->store.Get_ID_List()->Add(item);
        list->store.GetTyped()->Set_Cursor(0, k.cursor);
        list->SetListData(k.first_shown);
        // Set in each case, although one row alone expects it. In the others it would betray a
        // fallback to the list's linked ID where none is wanted.
        list->SetLinkedField(own);
        list->panel_flags = k.panel_flags;
        uint8_t block[48] = {};
        BPC_PutU32(block, k.context);
        BPC_PutU32(block + 12, list->GetElementID().GetValue());
        // The cast keeps the bits of a negative index, so -2 is stored as 0xFFFFFFFE and reads
        // back as -2.
        BPC_PutU32(block + 36, static_cast<uint32_t>(k.row_index));
        m->GetNDSID().SetFromNodeHeader(block);
        // The condition is there so that the menu asks the flow, which notes the value it was
        // given. No flag demands a value, so the question comes even when the value is empty.
        m->SetCondition(5);
        m->Refresh();
        ASSERT_FALSE(flow.asked.empty());
        // The first question is the one that counts, since a menu that becomes visible asks again.
        EXPECT_EQ(flow.asked.front().second, k.want);
    }
}

TEST_F(Menus, AMenuReadingARowCountsAsNotBound) {
    // Without a condition a menu shows itself only for a bound value: a row's value leaves it as it is.
    cUI_Menu* m = Make(1);
    auto* list = new ListElement(K::Geometry, 7);
    list->SetScene(&scene);
    scene.GetElements().push_back(list);
    list->store.Get_ID_List()->Resize(1);
    list->store.Get_ID_List()->Add(cID(40, 1));
    uint8_t block[48] = {};
    BPC_PutU32(block, 3);
    BPC_PutU32(block + 12, list->GetElementID().GetValue());
    // Row index 0 is a real row, so with context 3 the value comes from the list's first row.
    BPC_PutU32(block + 36, 0);
    m->GetNDSID().SetFromNodeHeader(block);
    // Starts hidden, so still being hidden after the refresh shows that the row's value was not
    // taken as a binding.
    m->SetActive(0);
    m->Refresh();
    EXPECT_FALSE(m->IsActive());
    BPC_PutU32(block + 36, 0xFFFFFFFFu);  // no row index: bound to the list's selection
    list->store.GetTyped()->Set_Cursor(0, 0);
    // Changing the bytes is not enough: the header has to be handed to the menu again before the
    // refresh.
    m->GetNDSID().SetFromNodeHeader(block);
    m->Refresh();
    EXPECT_TRUE(m->IsActive());
}

TEST_F(Menus, PolyAcceptOnRelease) {
    auto* poly = new cUI_Poly();
    poly->SetElementID(cID(K::Poly, 2));
    poly->SetScene(&scene);
    scene.GetElements().push_back(poly);
    // A first argument of 1 is the press: it answers 0, makes no sound and selects nothing. The
    // calls with 0 below are the release, which does the work.
    EXPECT_EQ(poly->OnAccept(1, 0), 0);
    EXPECT_TRUE(link.sounds.empty());
    EXPECT_EQ(poly->GetPendingSelect(), 0);
    poly->OnAccept(0, 0);
    poly->OnAccept(0, 0);
    // Each release plays the sound, but the pending select is a flag and not a count: it stays 1
    // after two releases until it is cleared.
    EXPECT_EQ(link.sounds, (std::vector<uint16_t>{14002, 14002}));
    EXPECT_EQ(poly->GetPendingSelect(), 1);
    EXPECT_NE(poly->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
    poly->ClearPendingSelect();
    EXPECT_EQ(poly->GetPendingSelect(), 0);
    EXPECT_EQ(poly->GetEffectCode(), cUI_Poly::EFFECT_CODE);
}

TEST_F(Menus, SeededMutationsOfAMenuWithPolys) {
    WB_Menu menu;
    WB_MenuMenuBlock block;
    block.condition = 3;
    block.flags = 0x16;
    block.inset_left = 10;
    block.script = "menus/front.lua";
    menu.nodes.push_back(MenuNode(1, block));
    // Menu 2 lies inside menu 1 and holds poly 3, while poly 4 hangs directly on menu 1, so
    // mutated bytes can hit parent links at two depths.
    menu.nodes.push_back(MenuNode(2, block, 1));
    menu.nodes.push_back(PolyNode(3, 2));
    menu.nodes.push_back(PolyNode(4, 1));
    const std::vector<uint8_t> good = WB_BuildMenuFile(menu);
    // The unchanged image must load first. Otherwise refusals further down could come from the
    // image itself and not from the mutations.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "menus.mnb"), 1);
    ASSERT_NE(dynamic_cast<cUI_Poly*>(scene.FindElementByID(cID(K::Poly, 3))), nullptr);
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 4409, 1500, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            // The cast gives null for elements of other kinds, such as the polys, which are passed
            // over.
            if (auto* m = dynamic_cast<cUI_Menu*>(e)) {
                // Whatever the bytes say, a loaded menu keeps its condition within 0 to CONDITIONS
                // - 1 and its script name within the field and free of folder separators.
                EXPECT_GE(m->GetCondition(), 0);
                EXPECT_LT(m->GetCondition(), cUI_Menu::CONDITIONS);
                EXPECT_LE(m->GetScriptName().size(), cUI_Menu::SCRIPT_NAME_SIZE);
                EXPECT_EQ(m->GetScriptName().find_first_of("/\\"), std::string::npos);
                // No result is checked: the refresh just has to get through with whatever
                // condition, flags and links the mutated record left.
                m->Refresh();
            }
        }
    }, refused, loaded);
    // Both outcomes must occur. If no image were refused, or none loaded, one of the two paths
    // would have gone untested.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
