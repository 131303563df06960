/** @file cUIP_ScrollBar_test.cpp Scroll bars: the thumb's length and place, drags, end zones, keys, loading and drawing. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Store.h"
#include "cRM_System.h"
#include "cUIP_Column.h"
#include "cUIP_ScrollBar.h"
#include "cUI_DataStoreLink.h"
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

// The list that owns a bar: `length` items, `rows` in view, and the keys it was handed.
class BarOwner : public cUIP_Frame {
public:
    // An owned bar answers with this ID from its own GetID, which the end zone test compares.
    BarOwner() { SetElementID(cID(K::PCSpreadSheet, 40)); }
    // Puts the three numbers behind the thumb where the bar looks for them: the length in the data
    // result, the rows in view in the frame's row count, and the first row shown in the data
    // index.
    void Set(int32_t length, int16_t in_view, int32_t offset) {
        SetDataResult(length);
        SetRows(in_view);
        SetListData(offset);
    }
    cNDS_Store* GetStore() override { return &store; }
    cID GetEmptyNoticeID() const override { return notice; }
    cUIP_Page* GetCurrentPage() override { return &page; }
    // The key is written down and the window stays where it is, so tests see the call and not a
    // scroll. The answer 7, against 8 for OnDown and the bar's own 1, tells who replied.
    int32_t OnUp(int32_t state, float amount) override {
        keys.push_back("up " + std::to_string(state) + " " + std::to_string(amount));
        return 7;
    }
    int32_t OnDown(int32_t state, float amount) override {
        keys.push_back("down " + std::to_string(state) + " " + std::to_string(amount));
        return 8;
    }
    cNDS_Store store;
    cID notice;
    cUIP_Page page;
    std::vector<std::string> keys;
};

// A bar of the given height centred at (500, 300), owned by `owner` (null: stand-alone).
class Bars : public UI_DefaultFontTest {
protected:
    // The resource manager, the scene link and the current scene are in place before any bar
    // exists, because Bar() places its element at once.
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        ui.SetCurrentScene(&scene);
        // Elements are placed only while the UI is ready.
        flow.open_menus = 1;
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
    }
    // Undoes SetUp from the UI inwards: the UI lets go of the fakes and the scene first, then the
    // scene drops its elements while the scene link and resource manager still stand.
    void TearDown() override {
        ui.SetReadyCheck(nullptr);
        ui.SetFlow(nullptr);
        ui.SetCurrentScene(nullptr);
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Registers the fixture's texture under the page number the bar asks for, with a made-up GL
    // name of 77. Tests that load a menu call this first, since the load is refused without the
    // page.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, cUIP_ScrollBar::PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }
    // The owner, height and position have to be set before UpdateTree, which places the bar from
    // them. With height 200 the bar covers y 200 to 400 and, being 14 wide, x 493 to 507.
    std::unique_ptr<cUIP_ScrollBar> Bar(float height, cUIP_Frame* owner) {
        auto bar = std::make_unique<cUIP_ScrollBar>();
        bar->SetOwner(owner);
        bar->SetHeight(height);
        bar->SetPositionF(500, 300, 0);
        bar->UpdateTree(cUI_Base::CH_EVERYTHING, nullptr, nullptr, nullptr, nullptr);
        return bar;
    }
    // The thumb is the fourth piece, after two caps and the middle; three pieces mean no thumb.
    // The result points into the given vector, so with a temporary it is good for the one
    // expression.
    static const cUIP_ScrollBar::Piece* Thumb(const std::vector<cUIP_ScrollBar::Piece>& pieces) {
        return pieces.size() == 4 ? &pieces[3] : nullptr;
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    FakeFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    cUI_Scene scene;
    cZE_Texture page;
    BarOwner owner;
};

// Builds a menu of `bars` scroll bars on layer 10, with items numbered from 1 and centres 100
// pixels apart.
WB_Menu BarMenu(int bars) {
    WB_Menu menu;
    menu.strings = {""};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 64;
    layer.batches = {{11001, 64, 64}};
    menu.layers.push_back(layer);
    for (int i = 1; i <= bars; ++i) {
        WB_MenuNode n;
        n.id = cID(K::PCScrollBar, static_cast<uint16_t>(i)).GetValue();
        n.flags = (1u << 1) | (1u << 2);
        n.x = 100.0f * i;
        n.y = 300;
        // Differs from the bar's fixed width of 14 on purpose: the load test expects 14 all the
        // same.
        n.width = 40;
        n.height = 200;
        WB_MenuFrameBlock frame;
        // Comes back as GetRows() in the load test, which shows that the frame block was read.
        frame.rows = 4;
        n.body = WB_BuildMenuScrollBarBlock(frame);
        menu.nodes.push_back(n);
    }
    return menu;
}
}  // namespace

TEST_F(Bars, TheThumbShowsTheWindowsShareAndPlace) {
    // The track is the height less 32, so 168 pixels for a bar of 200. Ten rows of 25 take 67.2 of
    // them, expected as 68. The top is trunc(share * (168 - 68) - 82.5): offset 0 gives -82,
    // offset 15 of 15 gives 17, and offset 7 gives 46.67 - 82.5, cut to -35. A list shorter than
    // its page loses the thumb and has the track's low byte drop to 7F; an exact fit loses just
    // the thumb.
    const struct Case {
        const char* what;
        int32_t length, rows, offset;
        float height;
        bool thumb;
        float thumb_y, thumb_h;
        uint32_t track;
    } cases[] = {
        {"25 rows, 10 in view, at the top", 25, 10, 0, 200, true, -82, 68, 0xFFFFFFFFu},
        {"at the last offset", 25, 10, 15, 200, true, 17, 68, 0xFFFFFFFFu},
        {"half way", 25, 10, 7, 200, true, -35, 68, 0xFFFFFFFFu},
        {"a list that fits its page", 25, 30, 0, 200, false, 0, 0, 0xFFFFFF7Fu},
        {"a list that exactly fills its page", 25, 25, 0, 200, false, 0, 0, 0xFFFFFFFFu},
        {"a very long list: at least 3 pixels", 100000, 10, 0, 200, true, -82, 3, 0xFFFFFFFFu},
        {"a bar of 32 pixels", 25, 10, 0, 32, true, 0, 3, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.Set(c.length, static_cast<int16_t>(c.rows), c.offset);
        auto bar = Bar(c.height, &owner);
        const std::vector<cUIP_ScrollBar::Piece> pieces = bar->Pieces();
        ASSERT_EQ(pieces.size(), c.thumb ? 4u : 3u);
        // The caps at the ends, the middle stretched between them 2 pixels apart.
        EXPECT_EQ(pieces[0].y, -c.height / 2);
        EXPECT_EQ(pieces[0].h, 12.0f);
        EXPECT_EQ(pieces[1].y, -c.height / 2 + 14);
        EXPECT_EQ(pieces[1].h, c.height - 24);
        EXPECT_EQ(pieces[2].y, c.height / 2 - 8);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pieces[static_cast<size_t>(i)].w, 14.0f);
            EXPECT_EQ(pieces[static_cast<size_t>(i)].colour, c.track) << i;
        }
        // On a page 512 pixels wide 1/1024 is half a texel. 0.5 is then pixel 256 and 0.0546875 is
        // pixel 28, each moved to the texel's centre.
        EXPECT_FLOAT_EQ(pieces[0].uv[0], 0.5f + 1.0f / 1024);
        EXPECT_FLOAT_EQ(pieces[2].uv[3], 0.0546875f + 1.0f / 1024);
        if (!c.thumb) continue;
        const cUIP_ScrollBar::Piece& thumb = pieces[3];
        EXPECT_EQ(thumb.x, 1.0f);
        EXPECT_EQ(thumb.w, 13.0f);
        EXPECT_EQ(thumb.h, c.thumb_h);
        // The row for the 32 pixel bar has no expected place for its thumb; the 0 in the table is
        // a filler.
        if (c.height == 200) {
            EXPECT_EQ(thumb.y, c.thumb_y);
        }
        EXPECT_EQ(thumb.colour, 0xFFFFFFFFu);
    }
}

TEST_F(Bars, DraggingMovesTheOwnersWindowInProportion) {
    // The track covers y 216 to 384, and the last offset is 25 - 10 = 15. The pointer's share of
    // the track times 15 is cut to a whole row, so the centre gives 7.5 and then 7. Places beyond
    // either end are held to 0 and 15.
    const struct Case {
        const char* what;
        float y;
        int32_t offset;
    } cases[] = {
        {"the centre: half of 15", 300, 7},
        {"the track's top", 300 - 84, 0},
        {"above the track", 120, 0},
        {"the track's end", 300 + 84, 15},
        {"below the track", 480, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 3 makes a move to either end visible. The flags and the page's mark are
        // cleared so that the checks after the drag do not see those of an earlier case.
        owner.Set(25, 10, 3);
        owner.SetChangeFlags(0);
        owner.page.SetChanged(false);
        auto bar = Bar(200, &owner);
        bar->DragTo(c.y);
        EXPECT_EQ(owner.GetDataIndex(), c.offset);
        EXPECT_TRUE(owner.page.IsChanged());
        EXPECT_EQ(owner.GetChangeFlags() & cUI_Base::CH_EVERYTHING, cUI_Base::CH_EVERYTHING);
    }
    // A bar too short for a track takes the window to the top.
    owner.Set(25, 10, 3);
    // A height of 32 leaves 32 - 32 = 0 pixels of track and a height of 20 leaves -12, so there is
    // no length to take a share of.
    auto short_bar = Bar(32, &owner);
    short_bar->DragTo(300);
    EXPECT_EQ(owner.GetDataIndex(), 0);
    auto shorter = Bar(20, &owner);
    // The drag before left the owner at 0, so it is moved away again; otherwise this check would
    // pass without a drag.
    owner.SetListData(5);
    shorter->DragTo(280);
    EXPECT_EQ(owner.GetDataIndex(), 0);
}

TEST_F(Bars, EndZonesScrollARowOnTheReleaseAndTheTrackDragsOnBoth) {
    // An end zone takes the press without acting and, on the release, hands the owner a key with
    // state 1 and amount 1. The owner here just records it, so the offset stays 3. On the track
    // both states drag to 7. Across the bar, 494 and 505 count as hits, while 493.5 and 507 do not
    // and are answered with 0.
    const struct Case {
        const char* what;
        int32_t state;
        float x, y;
        int32_t answer;
        std::vector<std::string> keys;
        int32_t offset;
    } cases[] = {
        {"pressing the top zone", 1, 500, 205, 1, {}, 3},
        {"releasing the top zone", 0, 500, 205, 1, {"up 1 1.000000"}, 3},
        {"pressing the bottom zone", 1, 500, 395, 1, {}, 3},
        {"releasing the bottom zone", 0, 500, 395, 1, {"down 1 1.000000"}, 3},
        {"pressing the track's centre", 1, 505, 300, 1, {}, 7},
        {"releasing on the track's centre", 0, 494, 300, 1, {}, 7},
        {"right of the bar's column", 1, 507, 300, 0, {}, 3},
        {"left of it", 0, 493.5f, 300, 0, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.Set(25, 10, 3);
        owner.keys.clear();
        auto bar = Bar(200, &owner);
        EXPECT_EQ(bar->OnClick(c.state, c.x, c.y), c.answer);
        EXPECT_EQ(owner.keys, c.keys);
        EXPECT_EQ(owner.GetDataIndex(), c.offset);
    }
    // The keys go to the owner, a release returning 1 without going there.
    auto bar = Bar(200, &owner);
    owner.keys.clear();
    // 8 and 7 are the owner's answers passed back, with state and amount unchanged.
    EXPECT_EQ(bar->OnDown(1, 2.0f), 8);
    EXPECT_EQ(bar->OnUp(1, 1.0f), 7);
    EXPECT_EQ(bar->OnUp(0, 1.0f), 1);
    EXPECT_EQ(owner.keys, (std::vector<std::string>{"down 1 2.000000", "up 1 1.000000"}));
    EXPECT_EQ(bar->OnAccept(1, 0), 1);
    cID id;
    bar->GetID(id);
    EXPECT_EQ(id, owner.GetElementID()) << "an owned bar answers its owner's ID";
}

TEST_F(Bars, HoldingTheButtonAlongTheTrackDrags) {
    owner.Set(25, 10, 3);
    auto bar = Bar(200, &owner);
    // Pointer moves are ignored while the UI is not ready, so the checks below would mean nothing
    // without this.
    ASSERT_TRUE(ui.IsReady());
    {
        EXPECT_EQ(bar->OnPointerMove(500, 300, false), 0) << "the button is up";
        EXPECT_EQ(owner.GetDataIndex(), 3);
        EXPECT_EQ(bar->OnPointerMove(510, 300, true), 0) << "off the column";
        // The move is still claimed with 1 although the offset stays 3; an end zone acts through
        // OnClick, on the release.
        EXPECT_EQ(bar->OnPointerMove(500, 205, true), 1) << "in the end zone: nothing moves";
        EXPECT_EQ(owner.GetDataIndex(), 3);
        EXPECT_EQ(bar->OnPointerMove(500, 300, true), 1);
        EXPECT_EQ(owner.GetDataIndex(), 7);
    }
    ready.engine = false;
    // At y 384, the track's end, a working drag would give offset 15, so the 7 that remains shows
    // that nothing moved.
    EXPECT_EQ(bar->OnPointerMove(500, 384, true), 0) << "the UI is not ready";
    EXPECT_EQ(owner.GetDataIndex(), 7);
}

// Without an owner the bar scrolls by its own range and page rows, and OnUp and OnDown change its
// index themselves.
TEST_F(Bars, AStandAloneBarKeepsItsOwnNumbers) {
    auto bar = Bar(200, nullptr);
    EXPECT_EQ(bar->GetRange(), 1000);
    EXPECT_EQ(bar->GetPageRows(), 10);
    EXPECT_EQ(bar->GetWidth(), 14.0f);
    // The amount is cut to whole rows: 3.7 moves by 3.
    EXPECT_EQ(bar->OnDown(1, 3.7f), 1);
    EXPECT_EQ(bar->GetDataIndex(), 3);
    EXPECT_EQ(bar->OnDown(0, 3.0f), 1);
    EXPECT_EQ(bar->GetDataIndex(), 3) << "a release moves nothing";
    // 3 - 10 is below zero and is held at the first row.
    EXPECT_EQ(bar->OnUp(1, 10.0f), 1);
    EXPECT_EQ(bar->GetDataIndex(), 0);
    bar->SetListData(985);
    bar->OnDown(1, 20.0f);
    // 985 + 20 = 1005 is held at 1000 - 10, so that the last page stays full.
    EXPECT_EQ(bar->GetDataIndex(), 990) << "the last page's first row";
    ASSERT_NE(Thumb(bar->Pieces()), nullptr);
    // At the last offset the share is 1. Ten rows of 1000 would be 1.68 pixels, raised to the
    // least height of 3, so the thumb's top is trunc(82.5) = 82.
    EXPECT_EQ(Thumb(bar->Pieces())->y, std::trunc(1.0f * (168 - 3) - 99 + 16.5f));

    // Five items and ten rows: nowhere to go and no thumb.
    bar->SetRange(5);
    bar->SetListData(0);
    bar->OnDown(1, 1.0f);
    EXPECT_EQ(bar->GetDataIndex(), 0);
    EXPECT_EQ(bar->Pieces().size(), 3u);
    EXPECT_EQ(bar->Pieces()[0].colour, 0xFFFFFFFFu) << "only an owned list fades its track";
    bar->SetRange(10);
    // This differs from an owned list, where an exact fit has no thumb.
    EXPECT_EQ(bar->Pieces().size(), 4u) << "a page of exactly the range";
    // A drag on a stand-alone bar moves its own window and marks it primed.
    bar->SetRange(25);
    // Cleared first, so that the flag found after the drag was set by it.
    bar->SetElementFlags(bar->GetElementFlags() & ~cUI_Base::EF_PRIMED);
    bar->DragTo(300);
    EXPECT_EQ(bar->GetDataIndex(), 7);
    EXPECT_NE(bar->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);

    // Copies take the numbers.
    cUIP_ScrollBar copy;
    copy = *bar;
    EXPECT_EQ(copy.GetRange(), 25);
    // Clone hands over a new element that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<cUI_Base> clone(bar->Clone());
    EXPECT_EQ(static_cast<cUIP_ScrollBar*>(clone.get())->GetPageRows(), 10);
}

TEST_F(Bars, AnOwnedBarHidesWithItsOwnersEmptyNotice) {
    // The bar goes away in two cases: its owner is hidden, or its owner names an empty notice
    // while its store holds no items. An empty store alone does not hide it.
    const struct Case {
        const char* what;
        bool notice;
        int32_t items;
        bool owner_shown;
        bool shown;
    } cases[] = {
        {"no notice, no items", false, 0, true, true},
        {"a notice and no items", true, 0, true, false},
        {"a notice and items", true, 3, true, true},
        {"a hidden owner", false, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.notice = c.notice ? cID(K::Menu, 9) : cID();
        owner.store.Create_Store(cNDS_Base_Store::ID);
        owner.store.Clear();
        // Resize makes room and Add brings in the items, so the count comes from the loop; with 0
        // items the store exists but is empty.
        owner.store.Get_ID_List()->Resize(c.items);
        for (int32_t i = 0; i < c.items; ++i) owner.store.Get_ID_List()->Add(cID(7003, static_cast<uint16_t>(i + 1)));
        owner.SetElementFlags(c.owner_shown ? cUI_Base::EF_ACTIVE | cUI_Base::EF_VISIBLE : 0);
        // Built after the owner's notice, store and flags are set, since Bar() updates the element
        // straight away.
        auto bar = Bar(200, &owner);
        EXPECT_EQ(bar->IsShown() != 0, c.shown);
    }
}

TEST_F(Bars, AStandAloneBarTakesItsRangeFromItsStore) {
    FakeDataStores stores;
    ui.SetDataStores(&stores);
    stores.field_flags[40] = cUI_DataStoreLink::FIELD_STORE;
    int32_t items = 5;
    // Stands in for the game's data: each fill rebuilds the list with the present value of
    // `items`, which is captured by reference so that the test can change it later.
    stores.store_primer = [&items](cNDS_Store* store) {
        store->Create_Store(cNDS_Base_Store::ID);
        store->Clear();
        store->Get_ID_List()->Resize(items);
        for (int32_t i = 0; i < items; ++i) store->Get_ID_List()->Add(cID(7003, static_cast<uint16_t>(i + 1)));
        return 1;
    };
    auto bar = Bar(200, nullptr);
    bar->SetScene(&scene);
    uint8_t block[48] = {};
    // The low six bits hold the context, 3, and the field, 40, starts at bit 6, giving 2563. Field
    // 40 is the one flagged as a store above.
    const uint32_t word0 = 3u | (40u << 6);
    std::memcpy(block, &word0, 4);
    block[40] = 255;
    block[41] = 255;
    bar->GetNDSID().SetFromNodeHeader(block);
    // Away from the top, so that the fill's return to 0 can be seen.
    bar->SetListData(4);
    bar->SetElementFlags(bar->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_EQ(bar->RefreshNDS(), 1);
    EXPECT_EQ(bar->GetRange(), 5);
    EXPECT_EQ(bar->GetDataIndex(), 0) << "a fill starts at the top";
    EXPECT_EQ(bar->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    // Nothing asks for a fill: the range stays.
    items = 9;
    bar->RefreshNDS();
    EXPECT_EQ(bar->GetRange(), 5);
    // `stores` belongs to this test body, and TearDown runs after it is gone, so the UI has to let
    // go of it here.
    ui.SetDataStores(nullptr);
}

TEST_F(Bars, LoadsFromTheMenuAndDrawsOnlyWhenItsListChanged) {
    Page();
    const std::vector<uint8_t> image = WB_BuildMenuFile(BarMenu(2));
    ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "bars.mnb"), 1);
    auto* bar = dynamic_cast<cUIP_ScrollBar*>(scene.FindElementByID(cID(K::PCScrollBar, 1)));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWidth(), 14.0f) << "whatever the node says";
    EXPECT_EQ(bar->GetHeight(), 200.0f);
    EXPECT_EQ(bar->GetRows(), 4) << "the frame block";
    EXPECT_EQ(bar->GetTexture(), &page);

    // Draw needs a batch to write into, so the bar is updated, the layer system rebuilt and the
    // batch assigned, in this order, before the first Draw.
    bar->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    scene.GetLayerSystem().RebuildStatic();
    scene.GetLayerSystem().AssignBatch(bar);
    EXPECT_EQ(bar->Draw(), 1);
    EXPECT_EQ(bar->Draw(), 0) << "nothing changed";
    // Owned: a move of the owner's window redraws it.
    owner.Set(25, 10, 0);
    bar->SetOwner(&owner);
    owner.SetChangeFlags(0);
    EXPECT_EQ(bar->Draw(), 0) << "the owner has no batch";
    // The owner's length and offset are noted even though Draw could not write anything.
    EXPECT_EQ(bar->GetLastLength(), 25);
    EXPECT_EQ(bar->GetLastOffset(), 0);
    bar->SetOwner(nullptr);
    EXPECT_EQ(bar->Draw(), 1) << "its rebuild was asked for";
    EXPECT_EQ(bar->Draw(), 0);
    bar->SetRange(10);
    // The redraw flag is good for one Draw; the next returns 0 again.
    bar->SetChangeFlags(cUI_Base::CH_REDRAW);
    EXPECT_EQ(bar->Draw(), 1);
    EXPECT_EQ(bar->Draw(), 0);
}

TEST_F(Bars, AMenuWithoutThePageIsRefused) {
    // Page() is left out here, so the bar cannot find its texture and the whole load fails with an
    // error set.
    const std::vector<uint8_t> image = WB_BuildMenuFile(BarMenu(1));
    EXPECT_EQ(scene.LoadMenuImage(image.data(), image.size(), "bars.mnb"), 0);
    EXPECT_NE(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Bars, SeededMutationsRefuseOrLoadWellFormed) {
    Page();
    const std::vector<uint8_t> good = WB_BuildMenuFile(BarMenu(3));
    // A fixed seed gives the same sequence of numbers in each run, so a failing round can be
    // repeated.
    std::mt19937 random(113);
    int loaded = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = good;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // About one round in six is also cut short, to anything from 0 bytes to one less than the
        // full size.
        if (random() % 6 == 0) bytes.resize(random() % bytes.size());
        BPC_Error().ResetForTests();
        scene.Reset();
        // A refusal is a fine outcome; the rest of the round is for images that still load.
        if (scene.LoadMenuImage(bytes.data(), bytes.size(), "bars.mnb") != 1) continue;
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* bar = dynamic_cast<cUIP_ScrollBar*>(e);
            // A changed byte may have altered an element's kind, so the table can hold something
            // other than bars.
            if (bar == nullptr) continue;
            EXPECT_EQ(bar->GetWidth(), 14.0f);
            // The results are not compared: with damaged sizes and rows the calls just have to
            // come through.
            bar->Pieces();
            bar->DragTo(300);
            bar->OnDown(1, 1.0f);
        }
    }
    // Guards against a loader that refuses everything, with which the loop would check nothing.
    EXPECT_GT(loaded, 0);
    BPC_Error().ResetForTests();
}

}  // namespace KT_UNITY_FILE
}  // namespace
