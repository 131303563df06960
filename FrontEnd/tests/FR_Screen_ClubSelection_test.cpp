/** @file FR_Screen_ClubSelection_test.cpp The club-selection screen on a small countries map the test writes. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FR_Screen_ClubSelection.h"
#include "KT_Kit_Colours.h"
#include "UI_NameHash.h"
#include "UI_SceneFixtures.h"
#include "UI_TypeIDs.h"
#include "UI_WidgetFixture.h"
#include "WB_MenuWriter.h"
#include "WB_SceneWriter.h"
#include "cWB_Scenes.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ViewPort.h"
#include "cZE_AniDriver.h"
#include "cZE_Animation.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using K = UILIB_TYPEID;
// Load gives the countries viewport this number when MenuShape asks for a viewport without a
// scene. The fixture registers 41 for the flag and 50 upwards for the maps, so 39 stays free.
constexpr uint16_t kMissingScene = 39;
constexpr uint16_t kFlagScene = 41;
constexpr uint16_t kClubType = 0x0C0B;
constexpr uint16_t kLeagueType = 0x0C0C;
constexpr uint16_t kCountryType = 0x0C0D;
const cID kLeagueA(kLeagueType, 1);
const cID kLeagueB(kLeagueType, 2);

// Clubs by item index; index 0 holds none.
class FakeClubs : public cFR_ClubSelection_Clubs {
public:
    struct Club {
        uint32_t kit;
        cID league;
        // False makes Get refuse the index while Count still includes it, which is how club 4
        // keeps a bound marker that no update colours.
        bool resolves;
    };
    std::vector<Club> clubs;
    // The unused slot 0 is not counted. Five entries give 4, which is also the highest valid
    // index.
    int32_t Count() const override { return static_cast<int32_t>(clubs.size()) - 1; }
    bool Get(int32_t index, cID& id, uint32_t& kit_word, cID& league) const override {
        // The bounds are tested before the subscript, so an index such as 9 or -1 is refused
        // without reading the vector. On refusal the three outputs keep what the caller had in
        // them.
        if (index <= 0 || index >= static_cast<int32_t>(clubs.size()) || !clubs[index].resolves) return false;
        id = Club_ID(index);
        kit_word = clubs[index].kit;
        league = clubs[index].league;
        return true;
    }
    // Static, and without a range check, so that tests can also build ids for clubs that do not
    // exist, such as indexes 0 and 9.
    static cID Club_ID(int32_t index) { return cID(kClubType, static_cast<uint16_t>(index)); }
};

// What the map leaves out, to see set-up refuse it.
struct MapShape {
    bool camera = true;
    bool england = true;
};

// A box of the given size on the scene's node `on` (an index).
void GiveBox(WB_Scene& file, size_t on, float sx, float sy, float sz) {
    // Replaces the scene's whole mesh list, so a scene holds one box and a second call would drop
    // the first. The node refers to the mesh by its key, 10, so the two numbers have to stay
    // equal. `on` counts nodes in the order they were added, the root being 0.
    WB_SceneMesh box;
    box.number = 1;
    box.key = 10;
    box.parts.push_back(WB_MeshBox(sx, sy, sz));
    file.meshes = {box};
    file.nodes[on].meshes = {{10, {0}}};
}

// The countries, a decoy country, the camera 5 from England looking along (0.48, 0.6, 0.64), a second Spain past
// the camera (the walk has stopped by then), and the markers on a group raised by 0.1 with names that are not
// quite marker names.
WB_Scene MapScene(const MapShape& shape) {
    WB_Scene file;
    WB_SceneAddNode(file, "Map", 0, 0, 0, 0);
    // Copied by value, because nodes are added to the list afterwards and a reference into it
    // might not survive that.
    const uint32_t root = file.nodes.front().key;
    // Comes before the optional England node and is added in every shape, so index 1, which gets
    // the box at the end, is the same node whatever the shape leaves out.
    WB_SceneAddNode(file, "Wal_Camera_Node", root, -3, 0, 0);
    if (shape.england) WB_SceneAddNode(file, "Eng_Camera_Node", root, 0, 0, 0);
    WB_SceneAddNode(file, "Fra_Camera_Node", root, 3, 0, 2);
    WB_SceneAddNode(file, "Ger_Camera_Node", root, 4, 0, 0);
    WB_SceneAddNode(file, "Ita_Camera_Node", root, 4, 0, 3);
    WB_SceneAddNode(file, "Scot_Camera_Node", root, 0, 0, -3);
    WB_SceneAddNode(file, "Spa_Camera_Node", root, 1, 0, 4);
    if (shape.camera) {
        WB_SceneCamera camera;
        camera.key = 7;
        file.cameras = {camera};
        // The place (0, 4, 3) lies sqrt(16 + 9) = 5 from England at the origin, which is the
        // distance set-up has to measure. The reference is used up before the next node is added.
        WB_SceneNode& eye = WB_SceneAddNode(file, "Camera01-node", root, 0, 4, 3);
        // Three axes, each followed by a zero. The third is the viewing direction and has length
        // one: 0.2304 + 0.36 + 0.4096 = 1.
        const float rows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0.48f, 0.6f, 0.64f, 0};
        std::copy(rows, rows + 12, eye.matrix);
        eye.cameras = {7};
    }
    WB_SceneAddNode(file, "Spa_Camera_Node_Late", root, 9, 9, 9);
    const uint32_t pins = WB_SceneAddNode(file, "Pins", root, 0, 0.1f, 0).key;
    // The decoys take child positions 0 to 4 of the group, so the real markers begin at 5. The
    // set-up test addresses them by position, and a decoy added or removed here shifts its
    // indexes.
    for (const char* decoy : {"cp_01-node", "cp_1-node_old", "xcp_2-node", "cp_-1-node", "cp_1-nod"}) WB_SceneAddNode(file, decoy, pins, 7, 7, 7);
    WB_SceneAddNode(file, "cp_1-node", pins, 1, 0, 0);
    WB_SceneAddNode(file, "cp_2-node", pins, 2, 0, 1);
    WB_SceneAddNode(file, "cp_3-node", pins, 3, 0, 1);
    // A second node with the same name, at position 8 of the group. The first one has to win, so
    // marker 4 is found at position 9.
    WB_SceneAddNode(file, "cp_3-node", pins, 8, 8, 8);
    WB_SceneAddNode(file, "cp_4-node", pins, 4, 0, 4);
    // Well formed, but its number lies past the six marker slots that four clubs give, so it has
    // to stay unbound and visible.
    WB_SceneAddNode(file, "cp_12-node", pins, 5, 0, 5);
    GiveBox(file, 1, 0.1f, 0.1f, 0.1f);
    return file;
}

// The name "Cloth" has to match the driver that SetUp adds to the flag animation. Its rest place
// (0, 1, 0) is what the flag test expects back after the animation is released.
WB_Scene FlagScene() {
    WB_Scene file;
    WB_SceneAddNode(file, "Flag", 0, 0, 0, 0);
    WB_SceneAddNode(file, "Cloth", file.nodes.front().key, 0, 1, 0);
    GiveBox(file, 1, 1, 1, 0.1f);
    return file;
}

// Test cases fill this by position, so the order of the fields matters: {true, true, false, ""}
// leaves out the flag viewport and nothing else.
struct MenuShape {
    bool countries_scene = true;  // false: a scene number no resource has
    bool countries = true;
    bool flag = true;
    const char* missing_list = "";
};

// Loads a small menu of two viewports and three lists over scenes written by the test, then drives
// the screen through its entry function and its separate steps. The screen's state is global and
// keeps pointers into the loaded menu and map, so it is cleared before each test, before each new
// load and before the base class tears down.
class ClubSelectionScreen : public UI_WidgetTest {
protected:
    void SetUp() override {
        UI_WidgetTest::SetUp();
        ClubSelection_Screen_Clear();
        // Club 1 packs three values into its kit word, 5 in the lowest six bits, and the marker
        // colours have to come from that 5 alone. Club 3 has a kit without a palette entry, and
        // club 4 does not resolve. Two leagues let a test hide one pair of markers while showing
        // the other.
        clubs.clubs = {{0, cID(), false},
                       {5u | (9u << 6) | (3u << 15), kLeagueA, true},
                       {12, kLeagueA, true},
                       {40, kLeagueB, true},
                       {7, kLeagueB, false}};
        // The screen gets the address of a fixture member, so TearDown takes it back with nullptr
        // before the fixture is destroyed.
        ClubSelection_Set_Clubs(&clubs);
        AddSceneResource(rm, kFlagScene, FlagScene());
        flag_animation.Initialise();
        flag_animation.AddDriver("Cloth");
    }
    // State, club source and focus are let go first, since they refer to elements and data that go
    // away with the fixture and its base class.
    void TearDown() override {
        ClubSelection_Screen_Clear();
        ClubSelection_Set_Clubs(nullptr);
        ui.SetFocusedElement(nullptr);
        UI_WidgetTest::TearDown();
    }
    // Takes the node by value and returns the changed copy, so it can wrap a temporary. The hash
    // set here is what lets View and List find the element by its plain name later.
    static WB_MenuNode Named(WB_MenuNode n, const char* name) {
        n.name_hash = UI_NameHash(name);
        return n;
    }
    // Writes and registers a map, builds the menu from the two shapes and loads it. It may be
    // called several times in one test, each call replacing the menu. A caller that needs the map
    // has to ask for a shape that includes the countries viewport and its scene.
    void Load(const MapShape& map = {}, const MenuShape& menu = {}) {
        // Each load its own map resource: the manager keeps the earlier ones.
        const uint16_t map_number = next_map++;
        AddSceneResource(rm, map_number, MapScene(map));
        // A fatal assertion inside a helper only leaves that helper, so the caller has to ask
        // before going on.
        if (HasFatalFailure()) return;
        // The state may still point into the previous menu and map, so it is emptied before they
        // are replaced.
        ClubSelection_Screen_Clear();
        std::vector<WB_MenuNode> nodes;
        if (menu.countries)
            nodes.push_back(Named(WidgetNode(K::PCViewPort, 1, menu.countries_scene ? map_number : kMissingScene,
                                              WB_BuildMenuViewportBlock({})), "VP_Countries"));
        if (menu.flag) nodes.push_back(Named(WidgetNode(K::PCViewPort, 2, kFlagScene, WB_BuildMenuViewportBlock({})), "VP_Flag"));
        uint16_t item = 3;
        for (const char* list : {"SEL_Country", "SEL_Comp", "SEL_Club"}) {
            // Skipped before the item number is taken, so the remaining lists stay numbered
            // without a gap: without "SEL_Comp", "SEL_Club" gets 4 instead of 5.
            if (std::string(list) == menu.missing_list) continue;
            WB_MenuNode poly;
            poly.id = cID(K::Poly, item++).GetValue();
            poly.flags = (1u << 1) | (1u << 2);
            poly.width = 20;
            poly.height = 20;
            nodes.push_back(Named(poly, list));
        }
        LoadMenu(nodes);
        if (HasFatalFailure()) return;
        // The expected camera targets are world places. Marker 2 has y = 0 of its own and reaches
        // 0.1 only when the raised group's matrix is worked in.
        if (cZE_Scene* s = Map()) s->GetRoot()->UpdateWorldMatrix();
        // Every load with a flag viewport starts with the animation attached, so that set-up has
        // something to release.
        if (cUI_ViewPort* f = View("VP_Flag")) f->SetAnimation(&flag_animation, cID(RESOURCE_ZANIMATION, 9));
    }
    cUI_ViewPort* View(const char* name) { return dynamic_cast<cUI_ViewPort*>(scene.FindElementByName(name)); }
    cUI_Base* List(const char* name) { return scene.FindElementByName(name); }
    // Null both when the viewport was left out and when its scene number has no resource.
    cZE_Scene* Map() {
        cUI_ViewPort* v = View("VP_Countries");
        return v != nullptr ? v->Get3DScene() : nullptr;
    }
    // Needs a loaded map: the result of Map() is used without a test.
    cZE_Node* Node(const char* name) { return Map()->FindNode(name); }
    // Kind 0 is set-up. The first element of the menu is enough, because the screen reaches the
    // rest by name through that element's scene.
    int32_t SetUpScreen() { return ClubSelection_Screen(scene.GetElements().front(), 0); }
    // The camera's place.
    static std::vector<float> Place(const cZE_Node* node) {
        // Elements 12 to 14 of the matrix hold the translation. The cast only lets a const node be
        // read here, and nothing is written through it.
        const float* m = const_cast<cZE_Node*>(node)->GetLocalMatrix().m;
        return {m[12], m[13], m[14]};
    }
    static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " [" << i << "]";
    }
    // The linked field stands for the row a list currently shows. The screen reads its choice of
    // country, competition or club from there.
    void Link(const char* list, cID id) { List(list)->SetLinkedField(id); }
    void Focus(const char* list) { ui.SetFocusedElement(list != nullptr ? List(list) : nullptr); }

    FakeClubs clubs;
    cZE_Animation flag_animation;
    // Starts above the flag's 41 and only grows, so no map number meets another scene's.
    uint16_t next_map = 50;
};

// The map is full of near misses, so the test tells exact name matching from looser matching. A
// bound node is hidden by set-up, which makes visibility a second sign of what was and was not
// taken.
TEST_F(ClubSelectionScreen, SetUpBindsTheSixCountriesTheCameraAndTheMarkersByExactName) {
    Load();
    ASSERT_EQ(SetUpScreen(), 1);
    const ClubSelection_State& s = ClubSelection();
    const char* countries[] = {"Eng_Camera_Node", "Fra_Camera_Node", "Ger_Camera_Node",
                               "Ita_Camera_Node", "Scot_Camera_Node", "Spa_Camera_Node"};
    for (int32_t i = 0; i < ClubSelection_State::COUNTRIES; ++i) {
        EXPECT_EQ(s.country_nodes[i], Node(countries[i])) << countries[i];
        EXPECT_FALSE(s.country_nodes[i]->IsVisible()) << countries[i];
    }
    EXPECT_TRUE(Node("Wal_Camera_Node")->IsVisible()) << "a country of none of the six is passed over";
    EXPECT_TRUE(Node("Spa_Camera_Node_Late")->IsVisible()) << "the walk stops once seven are found";
    cZE_Node* eye = Node("Camera01-node");
    EXPECT_EQ(s.camera_node, eye);
    EXPECT_EQ(eye->GetDriver(), nullptr);
    ASSERT_NE(Map()->GetActiveCamera(), nullptr);
    EXPECT_EQ(s.camera, Map()->GetActiveCamera()->GetCamera());
    EXPECT_NE(s.camera->GetCameraFlags() & CLUBSELECTION_CAMERA_FLAG, 0);
    EXPECT_FLOAT_EQ(s.distance, 5.0f);
    // The file's axis has x = 0.48 while the state holds -0.48. The camera targets subtract this
    // direction, which is why they add 0.48 x 13.75 in x and subtract in y and z.
    ExpectNear({s.direction[0], s.direction[1], s.direction[2]}, {-0.48f, 0.6f, 0.64f}, "direction");
    ExpectNear(Place(eye), {0, 4, 3}, "the camera starts on its saved place");
    EXPECT_EQ(s.camera_placed, 1);
    EXPECT_EQ(s.saved_camera.m[12], 0.0f);
    EXPECT_EQ(s.saved_camera.m[13], 4.0f);
    EXPECT_EQ(s.country_list, List("SEL_Country"));
    EXPECT_EQ(s.comp_list, List("SEL_Comp"));
    EXPECT_EQ(s.club_list, List("SEL_Club"));
    // Four clubs: indexes 0 to 5, the first "cp_3-node" taken, the decoys and "cp_12-node" left alone.
    ASSERT_EQ(s.marker_count, 6);
    // Collected in child order rather than looked up by name, since two of the nodes share the
    // name "cp_3-node".
    std::vector<cZE_Node*> pins;
    for (cZE_Node* n = Node("Pins")->GetFirstChild(); n != nullptr; n = n->GetNext()) pins.push_back(n);
    ASSERT_EQ(pins.size(), 11u);
    // Slot r holds the marker numbered r. Slots 0 and 5 have no node and stay null, so code that
    // walks the markers has to test each one.
    const std::vector<cZE_Node*> want = {nullptr, pins[5], pins[6], pins[7], pins[9], nullptr};
    for (int32_t r = 0; r < s.marker_count; ++r) EXPECT_EQ(s.markers[r], want[r]) << r;
    for (size_t i = 0; i < pins.size(); ++i) {
        const bool bound = i == 5 || i == 6 || i == 7 || i == 9;
        EXPECT_EQ(pins[i]->IsVisible(), !bound) << pins[i]->GetName().c_str() << " " << i;
    }
}

TEST_F(ClubSelectionScreen, SetUpRefusesWhatTheMapCannotDoWithout) {
    // Each row takes away exactly one thing, so a refusal can be blamed on it.
    const struct {
        const char* what;
        MapShape map;
        MenuShape menu;
    } cases[] = {
        {"no countries viewport", {}, {true, false, true, ""}},
        {"a countries viewport without a scene", {}, {false, true, true, ""}},
        {"no camera", {false, true}, {}},
        {"no England", {true, false}, {}},
        {"no country list", {}, {true, true, true, "SEL_Country"}},
        {"no competition list", {}, {true, true, true, "SEL_Comp"}},
        {"no club list", {}, {true, true, true, "SEL_Club"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.map, c.menu);
        // Load has already cleared the state. A value other than zero has to be put back here, or
        // the check below could not tell that set-up empties it.
        ClubSelection().pulse_value = 0.5f;
        EXPECT_EQ(SetUpScreen(), 0);
        EXPECT_EQ(ClubSelection().markers, nullptr);
        EXPECT_EQ(ClubSelection().camera_node, nullptr);
        EXPECT_EQ(ClubSelection().pulse_value, 0.0f) << "the state is emptied";
        // The steps then do nothing.
        ClubSelection_Screen_Update_Markers();
        ClubSelection_Screen_Update_Camera();
    }
    // Without an element or a scene the state is not touched.
    ClubSelection().pulse_value = 0.5f;
    EXPECT_EQ(ClubSelection_Screen(nullptr, 0), 0);
    cUI_Base loose;
    EXPECT_EQ(ClubSelection_Screen(&loose, 0), 0);
    EXPECT_EQ(ClubSelection().pulse_value, 0.5f);
}

TEST_F(ClubSelectionScreen, AMissingFlagViewOnlySkipsTheFlagAndTheFlagIsReleasedToItsRestPose) {
    Load({}, {true, true, false, ""});
    EXPECT_EQ(SetUpScreen(), 1);
    Load();
    cUI_ViewPort* flag = View("VP_Flag");
    cZE_Node* cloth = flag->Get3DScene()->FindNode("Cloth");
    // Shows that the driver was attached in the first place. Without this the null check after
    // set-up would prove nothing.
    ASSERT_NE(cloth->GetDriver(), nullptr);
    flag->Get3DScene()->SetFlag(cUI_ViewPort::SCENE_ANIMATED, true);
    cloth->GetLocalMatrix().m[12] = 3;  // a pose the animation left
    ASSERT_EQ(SetUpScreen(), 1);
    EXPECT_EQ(flag->GetAnimation(), nullptr);
    EXPECT_EQ(flag->GetAnimationID(), cID());
    EXPECT_EQ(flag->Get3DScene()->GetAnimation(), nullptr);
    EXPECT_EQ(flag->Get3DScene()->GetAnimationTime(), 0.0);
    EXPECT_EQ(cloth->GetDriver(), nullptr);
    EXPECT_EQ(flag->Get3DScene()->GetFlags() & cUI_ViewPort::SCENE_ANIMATED, 0u);
    // Read from the world matrix, so set-up has to restore the local pose and also carry it
    // through to the world: x from 3 back to 0, y at 1.
    EXPECT_EQ(cloth->GetWorldMatrix().m[12], 0.0f);
    EXPECT_EQ(cloth->GetWorldMatrix().m[13], 1.0f);
}

// Each step closes 6 % of the distance to the target and snaps when little is left, then the
// target turns. The first step finds 0 already on target 0, so it only turns the target to 1.
// After that come 0.06 and 0.06 + 0.94 x 0.06 = 0.1164.
TEST_F(ClubSelectionScreen, ThePulseStartsUpClimbsSnapsFallsAndSnapsBack) {
    ClubSelection_State& s = ClubSelection();
    ClubSelection_Screen_Pulse(1.0f);
    EXPECT_EQ(s.pulse_value, 0.0f);
    EXPECT_EQ(s.pulse_target, 1.0f);
    ClubSelection_Screen_Pulse(1.0f);
    EXPECT_FLOAT_EQ(s.pulse_value, 0.06f);
    ClubSelection_Screen_Pulse(1.0f);
    EXPECT_FLOAT_EQ(s.pulse_value, 0.06f + 0.94f * 0.06f);
    float last = s.pulse_value;
    int32_t steps = 0;
    // The step limit makes a pulse that never turns fail the test instead of hanging it. The count
    // runs on into the falling loop, whose limit is therefore 2000.
    while (s.pulse_target == 1.0f && steps++ < 1000) {
        ClubSelection_Screen_Pulse(1.0f);
        if (s.pulse_target == 1.0f) {
            EXPECT_GT(s.pulse_value, last);
            // A value of 0.99 or more may not be left standing: 1 - 0.94^n passes 0.99 at the 75th
            // climbing step, where the value has to become exactly 1.
            EXPECT_LT(s.pulse_value, 0.99f);
        }
        last = s.pulse_value;
    }
    EXPECT_EQ(s.pulse_value, 1.0f);
    EXPECT_EQ(s.pulse_target, 0.0f);
    ClubSelection_Screen_Pulse(1.0f);
    EXPECT_FLOAT_EQ(s.pulse_value, 0.94f);
    while (s.pulse_target == 0.0f && steps++ < 2000) ClubSelection_Screen_Pulse(1.0f);
    EXPECT_EQ(s.pulse_value, 0.0f);
    EXPECT_EQ(s.pulse_target, 1.0f);
    EXPECT_LT(steps, 2000);
}

TEST_F(ClubSelectionScreen, FrameScalesOutsideTheirRangeCountAsOne) {
    // The two steps have different lower limits. A scale of 0.005 is used as it is by the pulse,
    // 0.06 x 0.005 = 0.0003, but counts as one for the camera, which first accepts a scale above
    // 0.01: 0.02 gives 0.05 x 0.02 = 0.001. At 5 and above both fall back to one.
    const struct {
        float scale;
        float pulse;   // the value after the step that follows the turn
        float camera;  // the share of the way the camera closes
    } cases[] = {
        {0.0f, 0.06f, 0.05f},  {-1.0f, 0.06f, 0.05f},      {5.0f, 0.06f, 0.05f},   {9.0f, 0.06f, 0.05f},
        {2.0f, 0.12f, 0.10f},  {0.005f, 0.0003f, 0.05f},   {0.01f, 0.0006f, 0.05f}, {0.02f, 0.0012f, 0.001f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        display.SetFrameTimeScale(c.scale);
        ClubSelection_Screen_Clear();
        ClubSelection_Screen_Pulse(ClubSelection_Frame_Scale());
        // The first call after clearing only turns the target, so the scale shows in the value
        // from the second call on.
        ClubSelection_Screen_Pulse(ClubSelection_Frame_Scale());
        EXPECT_NEAR(ClubSelection().pulse_value, c.pulse, 1e-6);
        Load();
        ASSERT_EQ(SetUpScreen(), 1);
        // With no list focused the target is left as it is set here. The camera starts at x = 0,
        // so its new x is 100 times the share of the way it closed, for example 10 at a scale of
        // 2.
        ClubSelection().target_point[0] = 100.0f;
        ClubSelection_Screen_Update_Camera();
        EXPECT_NEAR(Place(Node("Camera01-node"))[0], 100.0f * c.camera, 1e-4);
    }
}

// The rows run one after another on the same map, and the camera carries on from wherever the last
// row left it. The order matters: the last two rows expect England as the target because the row
// before them put it there.
TEST_F(ClubSelectionScreen, TheCameraClosesFivePercentAFrameOnTheFocusedListsChoice) {
    Load();
    ASSERT_EQ(SetUpScreen(), 1);
    cZE_Node* eye = Node("Camera01-node");
    // A standing-back from marker 2 (world (2, 0.1, 1)) of 2.75 x 5 along the direction.
    const std::vector<float> club_two = {2 + 0.48f * 13.75f, 0.1f - 0.6f * 13.75f, 1 - 0.64f * 13.75f};
    const std::vector<float> england = {0.48f * 13.75f, -0.6f * 13.75f, -0.64f * 13.75f};
    const struct {
        const char* focus;
        cID linked;
        std::vector<float> target;
    } cases[] = {
        {"SEL_Country", cID(kCountryType, 76), {0, 0, -3}},
        {"SEL_Comp", kLeagueB, {3, 0, 2}},  // the country the country list shows
        {"SEL_Club", FakeClubs::Club_ID(2), club_two},
        {"SEL_Club", FakeClubs::Club_ID(5), england},   // an index of the array without a marker
        {"SEL_Club", FakeClubs::Club_ID(9), england},   // past the array
        {"SEL_Club", FakeClubs::Club_ID(0), england},
        {"SEL_Country", cID(kCountryType, 50), england},  // no country node: the target stays
        {nullptr, cID(), england},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus != nullptr ? c.focus : "no focus");
        SCOPED_TRACE(c.linked.GetItemIndex());
        if (c.focus != nullptr) Link(c.focus, c.linked);
        // With the competition list focused, the flight still goes to a country, so the country
        // list needs a choice of its own: 34, which is France at (3, 0, 2).
        if (c.focus != nullptr && std::string(c.focus) == "SEL_Comp") Link("SEL_Country", cID(kCountryType, 34));
        Focus(c.focus);
        const std::vector<float> before = Place(eye);
        ClubSelection_Screen_Update_Camera();
        const float* t = ClubSelection().target_point;
        ExpectNear({t[0], t[1], t[2]}, c.target, "target");
        std::vector<float> want(3);
        for (size_t i = 0; i < 3; ++i) want[i] = before[i] + (c.target[i] - before[i]) * 0.05f;
        ExpectNear(Place(eye), want, "place");
        // The camera hangs directly under a root at the origin, so its world x equals its local x
        // once the matrix has been updated.
        EXPECT_EQ(eye->GetWorldMatrix().m[12], Place(eye)[0]) << "the transform is brought up to date";
    }
}

// The map's intro, attached on entry, gives the camera its first pose; when the viewport later lets the finished
// animation go and puts the nodes back on their rest poses, the camera stays where it has flown to.
TEST_F(ClubSelectionScreen, LettingTheMapsIntroGoLeavesTheFlownCameraInPlace) {
    Load();
    cZE_Animation intro;
    intro.Initialise();
    intro.AddDriver("Camera01-node");
    cUI_ViewPort* map = View("VP_Countries");
    map->SetAnimation(&intro, cID(RESOURCE_ZANIMATION, 10));
    cZE_Node* eye = Node("Camera01-node");
    // The intro must really be driving the camera before set-up, or the null driver afterwards
    // would show nothing.
    ASSERT_NE(eye->GetDriver(), nullptr);
    ASSERT_EQ(SetUpScreen(), 1);
    EXPECT_EQ(eye->GetDriver(), nullptr) << "set-up takes the camera off the intro";
    Link("SEL_Country", cID(kCountryType, 76));
    Focus("SEL_Country");
    for (int32_t i = 0; i < 3; ++i) ClubSelection_Screen_Update_Camera();
    const std::vector<float> flown = Place(eye);
    map->SetAnimation(nullptr, cID());
    ExpectNear(Place(eye), flown, "after the release");
    ClubSelection_Screen_Update_Camera();
    std::vector<float> want(3);
    // The target is Scotland at (0, 0, -3), so the fourth step closes 5 % of what is left towards
    // -3 in z and towards 0 in x and y.
    for (size_t i = 0; i < 3; ++i) want[i] = flown[i] + ((i == 2 ? -3.0f : 0.0f) - flown[i]) * 0.05f;
    ExpectNear(Place(eye), want, "the flight goes on from there");
}

TEST_F(ClubSelectionScreen, MarkersShowTheShownCompetitionInHomeShirtColoursAndTheChosenClubPulses) {
    Load();
    ASSERT_EQ(SetUpScreen(), 1);
    const ClubSelection_State& s = ClubSelection();
    cZE_Node* one = s.markers[1];
    cZE_Node* two = s.markers[2];
    cZE_Node* three = s.markers[3];
    cZE_Node* four = s.markers[4];
    // Greys the screen would not set itself: marker 3 has to lose its grey to white, and marker 4
    // has to keep it.
    three->SetColour(0.5f, 0.5f, 0.5f, 0.5f);
    four->SetColour(0.25f, 0.25f, 0.25f, 0.25f);
    Link("SEL_Comp", kLeagueA);
    Link("SEL_Club", FakeClubs::Club_ID(3));
    ClubSelection_Screen_Update_Markers();
    uint8_t rgba[4];
    // Only the 5 from the low bits of club 1's kit word is passed in. Had the screen used the
    // packed word's other fields, the colours could differ from these.
    ASSERT_EQ(Get_Kit_Colours(5, &rgba[0], &rgba[1], &rgba[2], &rgba[3]), 1);
    EXPECT_FLOAT_EQ(one->GetColour()[0], rgba[0] / 255.0f);
    EXPECT_FLOAT_EQ(one->GetColour()[1], rgba[1] / 255.0f);
    EXPECT_FLOAT_EQ(one->GetColour()[2], rgba[2] / 255.0f);
    ASSERT_EQ(Get_Kit_Colours(12, &rgba[0], &rgba[1], &rgba[2], &rgba[3]), 1);
    EXPECT_FLOAT_EQ(two->GetColour()[2], rgba[2] / 255.0f);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(three->GetColour()[i], 1.0f) << "no palette entry: white";
    EXPECT_EQ(four->GetColour()[0], 0.25f) << "a club that does not resolve is passed over";
    EXPECT_TRUE(one->IsVisible());
    EXPECT_TRUE(two->IsVisible());
    EXPECT_FALSE(three->IsVisible()) << "chosen, but of another competition";
    EXPECT_NE(three->GetFlags() & CLUBSELECTION_NODE_SELECTED, 0u);
    EXPECT_EQ(s.pulse_target, 1.0f) << "the chosen club's marker ran the pulse";
    ClubSelection_Screen_Update_Markers();
    // The first update only turned the pulse, and the second brought it to 0.06. Half of that is
    // added to the scale, giving 1.03.
    EXPECT_FLOAT_EQ(three->GetScaler(), 1.0f + 0.5f * 0.06f);
    // Another competition and another club: the same frame hides, shows and moves the selection.
    Link("SEL_Comp", kLeagueB);
    Link("SEL_Club", FakeClubs::Club_ID(1));
    ClubSelection_Screen_Update_Markers();
    EXPECT_FALSE(one->IsVisible());
    EXPECT_FALSE(two->IsVisible());
    EXPECT_TRUE(three->IsVisible());
    EXPECT_EQ(three->GetFlags() & CLUBSELECTION_NODE_SELECTED, 0u);
    EXPECT_EQ(three->GetScaler(), 1.0f);
    EXPECT_NE(one->GetFlags() & CLUBSELECTION_NODE_SELECTED, 0u);
    // Changing the club does not restart the pulse. The new marker takes over the running value,
    // by now 0.1164, while the old one goes back to a scale of exactly 1.
    EXPECT_FLOAT_EQ(one->GetScaler(), 1.0f + 0.5f * s.pulse_value);
    EXPECT_EQ(two->GetFlags() & CLUBSELECTION_NODE_SELECTED, 0u);
}

TEST_F(ClubSelectionScreen, LeavingAndEnteringAgainRebindsAndRestartsThePulse) {
    Load();
    ASSERT_EQ(SetUpScreen(), 1);
    Link("SEL_Comp", kLeagueA);
    Link("SEL_Club", FakeClubs::Club_ID(1));
    // One step turns the pulse and four climb, leaving about 0.22, clearly different from a
    // restarted pulse.
    for (int32_t i = 0; i < 5; ++i) ClubSelection_Screen_Update_Markers();
    EXPECT_GT(ClubSelection().pulse_value, 0.0f);
    // Kind 2 is leaving: the state is emptied, pointers included, so the screen has to be set up
    // again before its markers can be used.
    EXPECT_EQ(ClubSelection_Screen(scene.GetElements().front(), 2), 1);
    EXPECT_EQ(ClubSelection().markers, nullptr);
    EXPECT_EQ(ClubSelection().pulse_value, 0.0f);
    EXPECT_EQ(ClubSelection().camera, nullptr);
    ASSERT_EQ(SetUpScreen(), 1);
    EXPECT_EQ(ClubSelection().markers[1], Node("cp_1-node"));
    ClubSelection_Screen_Update_Markers();
    EXPECT_EQ(ClubSelection().pulse_value, 0.0f);
    EXPECT_EQ(ClubSelection().pulse_target, 1.0f);
    EXPECT_EQ(ClubSelection().markers[1]->GetScaler(), 1.0f);
}

// A focus, a competition and a club are all chosen, so a step that did run would move the camera,
// show marker 1 and turn the pulse. The three checks therefore cover both frame steps.
TEST_F(ClubSelectionScreen, FrameStepsWaitForTheScreensMenuToBeTheActiveOne) {
    Load();
    ASSERT_EQ(SetUpScreen(), 1);
    Link("SEL_Comp", kLeagueA);
    Link("SEL_Club", FakeClubs::Club_ID(1));
    Focus("SEL_Club");
    cZE_Node* eye = Node("Camera01-node");
    const std::vector<float> before = Place(eye);
    // No flow, so no active menu: the map stands still.
    for (int32_t kind : {1, 3, 7}) EXPECT_EQ(ClubSelection_Screen(scene.GetElements().front(), kind), 1);
    EXPECT_EQ(Place(eye), before);
    EXPECT_FALSE(ClubSelection().markers[1]->IsVisible());
    EXPECT_EQ(ClubSelection().pulse_target, 0.0f);
    // A missing element is refused only for set-up, which returns 0 for it. A frame kind still
    // answers 1.
    EXPECT_EQ(ClubSelection_Screen(nullptr, 1), 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
