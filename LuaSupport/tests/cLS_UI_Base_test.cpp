/** @file cLS_UI_Base_test.cpp The scripts' UI elements: argument rules, transform, colour, flags, names, messages, handlers,
 * focus, data bindings, the context table, children and the hub. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LS_Initialise.h"
#include "LS_UIScene.h"
#include "cNDS_ID.h"
#include "cUI_Base.h"
#include "cUI_EVB_L.h"
#include "cUI_Event_Sys.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cUI_ViewPort.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;
using namespace ls_test;

// Adds nothing to the session fixture and gives these tests a suite name of their own. The tests
// share its scene: parent holds kid_a and kid_b, while label stands outside that tree, and scripts
// reach them through globals of the same names.
class LSUIBase : public LS_UISession {};

int g_tripwire = 0;
// Counts its calls and returns no results to Lua. It is a C function made reachable by a global
// name, so a count above zero means a handler name led to something other than a script function.
int Tripwire(lua_State*) {
    ++g_tripwire;
    return 0;
}
int g_hub_toggles = 0;
// The hub callback takes no arguments, so its count has to be kept at file level.
void ToggleHub() { ++g_hub_toggles; }

// Every binding with a handle that names no live element of its kind: nil, a number, a null address, an element
// deleted since, and a handle of the other kind. `@` in the call stands for the handle.
TEST_F(LSUIBase, HandlesThatNameNoLiveElementGetTheStatedAnswer) {
    lua_State* L = State();
    // A live node serves as the handle of the wrong kind for the element bindings, as label does
    // for the node bindings.
    Run("gNode = cZE_Node_GetByName(view, 'ball')");
    // An element deleted since the script took its address.
    cUI_Base* kid_b = Element(kKidB);
    // The global takes the address while the element is alive; deleting the element afterwards is
    // what makes the handle stale.
    SetHandle("stale", kid_b);
    ASSERT_EQ(Element(kParent)->DeleteChild(kid_b->GetElementID()), 1);
    auto* gone_node = new cZE_Node();
    SetHandle("stale_node", gone_node);
    delete gone_node;

    // The two result columns differ where a binding tells a value that is no address from an
    // address with nothing behind it: cUI_NDSOffsetGet returns nothing for nil and 0 for a stale
    // handle. Rows for nil and a number expect no warning, so cUI_SetActive, which warns for nil,
    // is checked in the next test instead.
    const struct Case {
        const char* call;
        const char* not_an_address;  // results for nil and a number
        const char* dead;            // results for a null, stale or mistyped address
        const char* warns = nullptr;  // what a dead address prints
        bool node = false;            // the binding takes an engine node
    } cases[] = {
        {"cUI_SetPos(@, 1, 2)", "", ""},
        {"cUI_GetPos(@)", "", ""},
        {"cUI_SetLocalPos(@, 1, 2)", "", ""},
        {"cUI_GetLocalPos(@)", "", ""},
        {"cUI_SetScale(@, 1, 2)", "", ""},
        {"cUI_GetScale(@)", "", ""},
        {"cUI_GetAngle(@)", "", ""},
        {"cUI_SetAngle(@, 5)", "", ""},
        {"cUI_SetColour(@, 1, 2, 3, 4)", "", ""},
        {"cUI_GetColour(@)", "", ""},
        {"cUI_GetActive(@)", "", ""},
        {"cUI_GetItemByName(@, 'label')", "", ""},
        {"cUI_Send(@, 305, 'label', 0)", "", ""},
        {"cUI_Override(@, 305, 'f')", "", ""},
        {"cUI_SetClickable(@, true)", "", ""},
        {"cUI_GetClickable(@)", "", ""},
        {"cUI_SetWidth(@, 5)", "", ""},
        {"cUI_GetWidth(@)", "", ""},
        {"cUI_SetHeight(@, 5)", "", ""},
        {"cUI_GetHeight(@)", "", ""},
        {"cUI_GetLocalWidth(@)", "", ""},
        {"cUI_GetLocalHeight(@)", "", ""},
        {"cUI_SetAlpha(@, 5)", "", ""},
        {"cUI_GetAlpha(@)", "", ""},
        {"cUI_NDSSetID(@, 7)", "", ""},
        {"cUI_NDSGetID(@)", "0", "0"},
        {"cUI_SetFocusable(@, true)", "", ""},
        {"cUI_GetFocusable(@)", "false", "false"},
        {"cUI_SetFocusItem(@)", "", ""},
        {"cUI_ViewportSet(@, 1, 2)", "", ""},
        {"cUI_NDSOffsetGet(@)", "", "0"},
        {"cUI_NDSOffsetSet(@, 3)", "", ""},
        {"cUI_DataIndexGet(@)", "", "0", "LS_UI_NDSGetIndex --> Cannot find item"},
        {"cUI_DataIndexSet(@, 3)", "", "", "LS_UI_NDSSetIndex --> Cannot find item"},
        {"cUI_SetChild(@, kid_a)", "", "", "LS_UI_SetChild --> Missing parent"},
        {"cUI_SetChild(parent, @)", "", "", "LS_UI_SetChild --> Missing Child"},
        {"cUI_Text_SetString(@, 'x')", "", ""},
        {"cUI_Text_GetString(@)", "", ""},
        {"cUI_Text_GetStringWidth(@)", "", ""},
        {"cUI_Text_GetWrapHeight(@)", "", ""},
        {"cUI_Text_SetWrappable(@)", "", ""},
        {"cUI_Text_SetNormal(@)", "", ""},
        {"cUI_Texture_SetTexture(@, cID_MakeID(3, 60))", "", ""},
        {"cZE_Node_GetByName(@, 'ball')", "", ""},
        {"cUI_ViewPort_ForceAspect(@, 2)", "", ""},
        {"cZE_Node_SetScaler(@, 2)", "", "", "LS_ZE_Node_SetScaler --> Missing the Node Pointer when setting Scaler", true},
        {"cZE_Node_SetColour(@, 1)", "", "", "LS_ZE_Node_SetColour --> Missing the Node Pointer", true},
        {"cZE_Node_GetAniTime(@)", "", "", "LS_ZE_Node_GetAniTime --> Missing the Node Pointer", true},
        {"cZE_Node_GetAniDuration(@)", "", "", "LS_ZE_Node_GetAniDuration --> Missing the Node Pointer", true},
        {"cZE_Node_GetPos(@)", "", "", "LS_ZE_Node_GetPos --> Missing the Node Pointer", true},
        {"cZE_Node_SetPos(@, 1)", "", "", "LS_ZE_Node_SetPos --> Missing the Node Pointer", true},
        {"cZE_Node_SetActive(@, false)", "", "", "LS_ZE_Node_SetActive --> Missing the Node Pointer", true},
    };
    for (const Case& c : cases) {
        const std::string call = c.call;
        const size_t at = call.find('@');
        // Puts a handle in place of the mark. In "cUI_SetPos(@, 1, 2)" the mark is at index 11,
        // and with "nil" the call becomes "cUI_SetPos(nil, 1, 2)".
        const auto with = [&](const char* handle) { return call.substr(0, at) + handle + call.substr(at + 1); };
        // The five calls are named strings because the rows keep pointers into them. They last
        // until the end of this round, which is why the table is run inside the loop.
        const std::string nil = with("nil"), number = with("5"), null = with("nullh"), stale = with(c.node ? "stale_node" : "stale"),
                          other = with(c.node ? "label" : "gNode");
        std::vector<LS_ScriptRow> rows;
        for (const std::string* s : {&nil, &number}) rows.push_back({.call = s->c_str(), .results = c.not_an_address});
        for (const std::string* s : {&null, &stale, &other}) rows.push_back({.call = s->c_str(), .results = c.dead, .prints = c.warns});
        RunTable(rows);
    }
    // Nothing of the scene changed.
    EXPECT_EQ(Element(kParent)->GetChildren().size(), 1u);
    // The bindings must leave nothing behind on the Lua stack, whichever way they turned a handle
    // down.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LSUIBase, NoArgumentsAndTheGlobalClickableFlag) {
    // A setter that returns nothing still fills its place in the middle of an argument list with
    // nil, so in after(set, get) the results listed are the getter's. A missing argument and nil
    // are not the same here: cUI_SetGlobalClickable() turns the flag on, while
    // cUI_SetGlobalClickable(nil) turns it off. 0/0 is not a number and 1/0 is infinite.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_SetPos()"},
        {.call = "cUI_GetPos()"},
        {.call = "cUI_SetActive()", .prints = "cUI_SetActive --> Addressing Bad or NULL Item"},
        {.call = "cUI_SetActive(nil, true)", .prints = "cUI_SetActive --> Addressing Bad or NULL Item"},
        {.call = "cUI_GetFocusable()", .results = "false"},
        {.call = "cUI_GetFocusable(label, 1)", .results = "false"},
        {.call = "cUI_NDSGetID()", .results = "0"},
        {.call = "cUI_NDSOffsetGet()", .results = "0"},
        {.call = "cUI_NDSOffsetGet(label, 1)", .results = "0"},
        {.call = "cUI_NDSOffsetGet(5)"},
        {.call = "cUI_DataIndexGet()"},
        {.call = "cUI_SetChild()"},
        {.call = "cUI_GetFocusItem()"},
        {.call = "cUI_ContextSet()", .prints = "LS_UI_UIContextSet --> Not Enough Params"},
        {.call = "cUI_ContextSet(3)", .prints = "LS_UI_UIContextSet --> Not Enough Params"},
        {.call = "after(cUI_SetGlobalClickable(nil), cUI_GetGlobalClickable())", .results = "false"},
        {.call = "after(cUI_SetGlobalClickable(), cUI_GetGlobalClickable())", .results = "true"},
        {.call = "after(cUI_SetGlobalClickable(false), cUI_GetGlobalClickable())", .results = "false"},
        {.call = "after(cUI_SetGlobalClickable(1), cUI_GetGlobalClickable())", .results = "true"},
        {.call = "cUI_SetPos(label, 'x', 2)", .raises = "number expected"},
        {.call = "cUI_SetColour(label, 1, 2, 3)", .raises = "number expected"},
        {.call = "cUI_SetColour(label, 0/0, 2, 3, 4)", .raises = "number out of range"},
        {.call = "cUI_SetAlpha(label, 1/0)", .raises = "number out of range"},
    };
    RunTable(rows);
    // The last row that set the flag passed 1, and the rows after it that raise an error leave it
    // alone.
    EXPECT_EQ(UI_GlobalClickable, 1u);
}

TEST_F(LSUIBase, PlaceScaleAngleSizeAndFlags) {
    cUI_Base* kid = Element(kKidA);
    // Sizes lose their fraction, so 50.7 is stored as 50, and a width that is not a number becomes
    // 0 without an error. In the last row the extra argument makes the whole call do nothing, so
    // the flag stays true from the row before.
    const LS_ScriptRow rows[] = {
        {.call = "after(cUI_SetLocalPos(kid_a, 3, 4), cUI_GetLocalPos(kid_a))", .results = "3, 4"},
        {.call = "after(cUI_SetPos(label, 10, 20), cUI_GetPos(label))", .results = "10, 20"},
        {.call = "after(cUI_SetScale(kid_a, 2, 3), cUI_GetScale(kid_a))", .results = "2, 3"},
        {.call = "after(cUI_SetWidth(kid_b, 50.7), cUI_GetLocalWidth(kid_b), cUI_GetWidth(kid_b))", .results = "50, 50"},
        {.call = "after(cUI_SetHeight(kid_b, 7), cUI_GetLocalHeight(kid_b), cUI_GetHeight(kid_b))", .results = "7, 7"},
        {.call = "after(cUI_SetWidth(kid_b, 0/0), cUI_GetLocalWidth(kid_b))", .results = "0"},
        {.call = "after(cUI_SetActive(kid_a, false), cUI_GetActive(kid_a))", .results = "false"},
        {.call = "after(cUI_SetActive(kid_a, true), cUI_GetActive(kid_a))", .results = "true"},
        {.call = "after(cUI_SetClickable(kid_a, true), cUI_GetClickable(kid_a))", .results = "true"},
        {.call = "after(cUI_SetClickable(kid_a), cUI_GetClickable(kid_a))", .results = "false"},
        {.call = "after(cUI_SetFocusable(kid_a, true), cUI_GetFocusable(kid_a))", .results = "true"},
        {.call = "after(cUI_SetFocusable(kid_a, false, 1), cUI_GetFocusable(kid_a))", .results = "true"},
    };
    // All three angles start away from zero, so the zeros checked for x and y below can only come
    // from cUI_SetAngle.
    kid->SetRotationF(30, 40, 50);
    RunTable(rows);
    // Scripts give a scale in x and y; z is 1 after the call.
    EXPECT_EQ(kid->GetLocalScale().z, 1.0f);
    const LS_ScriptRow angle[] = {{.call = "after(cUI_SetAngle(kid_a, 45), cUI_GetAngle(kid_a))", .results = "45"}};
    RunTable(angle);
    EXPECT_EQ(kid->GetLocalRotation().x, 0.0f);
    EXPECT_EQ(kid->GetLocalRotation().y, 0.0f);
    // The focusable flag was changed above, and the focus list does not follow until it is
    // rebuilt.
    EXPECT_TRUE(scene.GetFocusSystem().NeedsRebuild());
    // Positions from scripts are kept as the floats given, NaN too.
    Run("cUI_SetLocalPos(kid_b, 0/0, 1)");
    // A value that is not a number is unequal even to itself, so it cannot be compared with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Element(kKidB)->GetLocalPosition().x));
}

TEST_F(LSUIBase, ColoursAreStoredAlphaFirstAndEveryReadMarksTheBox) {
    cUI_Base* label = Element(kLabel);
    // Starting from no marks shows that the colour mark tested below comes from cUI_SetColour.
    label->SetChangeFlags(0);
    Run("cUI_SetColour(label, 255, 128, 0, 200)");
    const cZE_QuadColours& box = label->GetColourBlock();
    // The script passes red, green, blue and alpha as 255, 128, 0, 200. Each corner holds them as
    // 200, 255, 128, 0.
    for (const auto& corner : box.corner) {
        EXPECT_EQ(corner[0], 200);
        EXPECT_EQ(corner[1], 255);
        EXPECT_EQ(corner[2], 128);
        EXPECT_EQ(corner[3], 0);
    }
    EXPECT_NE(label->GetChangeFlags() & cUI_Base::CH_COLOUR, 0u);
    // Of each number the low eight bits are kept: 257 gives 1, -1 gives 255, 512 gives 0, and the
    // alpha of 300 gives 44. cUI_SetAlpha leaves the other three as they were.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_GetColour(label)", .results = "255, 128, 0, 200"},
        {.call = "after(cUI_SetColour(label, 256 + 1, -1, 512, 3), cUI_GetColour(label))", .results = "1, 255, 0, 3"},
        {.call = "after(cUI_SetAlpha(label, 300), cUI_GetColour(label))", .results = "1, 255, 0, 44"},
    };
    RunTable(rows);
    // The element itself is not const: the test clears the box's marks to see a read set them.
    const_cast<cZE_QuadColours&>(label->GetColourBlock()).flags = 0;
    // A mere read through the binding has to mark the box as changed.
    Run("gA = cUI_GetAlpha(label)");
    EXPECT_EQ(label->GetColourBlock().flags & cZE_QuadColours::CHANGED, cZE_QuadColours::CHANGED);
    EXPECT_EQ(Global("gA"), "44");
}

TEST_F(LSUIBase, NamesAreFoundInTheElementsSceneAndReportedAsGiven) {
    // A name of 200 characters must come back whole in the warning, not cut to some shorter
    // length.
    const std::string long_name(200, 'n');
    SetHandle("dummy", nullptr);
    lua_pushstring(State(), long_name.c_str());
    lua_setglobal(State(), "gLong");
    const std::string long_warning = "cUI_GetItemByName --> WARNING Cannot Find --> " + long_name;
    // The element passed in only selects the scene to search: parent finds label, which is not
    // below it, and label finds kid_b. An empty name finds nothing and expects no warning. The
    // name with percent signs must be printed as it stands and not be taken as a format.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_GetItemByName(parent, 'label') == label", .results = "true"},
        {.call = "cUI_GetItemByName(label, 'kid_b') == kid_b", .results = "true"},
        {.call = "cUI_GetItemByName(label, '')"},
        {.call = "cUI_GetItemByName(label, 'nobody')", .prints = "cUI_GetItemByName --> WARNING Cannot Find --> nobody"},
        {.call = "cUI_GetItemByName(label, '%s%n')", .prints = "Cannot Find --> %s%n"},
        {.call = "cUI_GetItemByName(label, gLong)", .prints = long_warning.c_str()},
        {.call = "cUI_GetItemByName(label)", .raises = "string expected"},
    };
    RunTable(rows);
}

// Block 305 of each element counts its runs in gRuns[name].
TEST_F(LSUIBase, MessagesReachTheirTargetAtOnce) {
    Run("gRuns = {} function Count(element) local n = gName[element] gRuns[n] = (gRuns[n] or 0) + 1 end");
    // The blocks come from the menu file: every element of the parent's tree and the label.
    ASSERT_NO_FATAL_FAILURE(LoadMenu("Count"));
    // The table is keyed by the elements' handles, so it is filled after the menu has been loaded.
    Run("gName = {[parent] = 'parent', [kid_a] = 'kid_a', [kid_b] = 'kid_b', [label] = 'label'}");
    // Reads one count as text, "nil" for an element that never ran its block. It pops the two
    // values it pushed, so it can be called any number of times.
    const auto runs = [](const char* name) {
        lua_getglobal(State(), "gRuns");
        lua_getfield(State(), -1, name);
        const std::string n = Describe(State(), -1);
        lua_pop(State(), 2);
        return n;
    };
    const std::string long_name(200, 'n');
    lua_pushstring(State(), long_name.c_str());
    lua_setglobal(State(), "gLong");
    // A name that no element bears sends to the sender without a word.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_Send(kid_a, 305, 'nobody', 0)"},
        {.call = "cUI_Send(kid_b, 305, gLong, 0)"},
        {.call = "cUI_Send(kid_b, 305, '%s%s%n', 0)"},
        {.call = "cUI_Send(kid_a, 305, 'label', 0)"},
        {.call = "cUI_Send(parent, 305, nil, gID.type_UILIB_MessAllChildren)"},
        {.call = "cUI_Send(parent, 305, kid_b, 0)"},
        {.call = "cUI_Send(parent, 0, 'label', 0)"},
        // Message 0 sends nothing before its scope is read: no argument error.
        {.call = "cUI_Send(parent, 0, 'label', 'no scope')"},
        {.call = "cUI_Send(parent, 305, 'label', 'no scope')", .raises = "number expected"},
        {.call = "cUI_Send(parent, 305, 'label')"},
        {.call = "cUI_Send(parent, 305, 'label', 0, 1)"},
    };
    RunTable(rows);
    EXPECT_EQ(runs("kid_a"), "2");   // the unknown name went to the sender; all children
    EXPECT_EQ(runs("label"), "1");
    EXPECT_EQ(runs("kid_b"), "4");   // the two unknown names went to the sender; all children; handed over
    EXPECT_EQ(runs("parent"), "nil");
}

TEST_F(LSUIBase, ScopesTurnTheTargetIntoTheirRoutingKind) {
    // Here the menu is loaded before Count exists, which works because the handler is looked up by
    // name when the message arrives.
    ASSERT_NO_FATAL_FAILURE(LoadMenu("Count"));
    Run("gName = {[parent] = 'parent', [kid_a] = 'kid_a', [kid_b] = 'kid_b', [label] = 'label'} gRuns = {} "
        "function Count(element) local n = gName[element] gRuns[n] = (gRuns[n] or 0) + 1 end");
    // The high half of the scope word is not read; a scope of no routing kind leaves the named target.
    Run("cUI_Send(kid_a, 305, 'label', 65536 * 7 + gID.type_UILIB_MessParent)");
    Run("cUI_Send(kid_a, 305, 'label', 6033)");
    lua_getglobal(State(), "gRuns");
    lua_getfield(State(), -1, "parent");
    EXPECT_EQ(Describe(State(), -1), "1");
    // The parent's count now lies on top of the stack, which puts gRuns one further down, at -2.
    // The three values are popped together at the end.
    lua_getfield(State(), -2, "label");
    EXPECT_EQ(Describe(State(), -1), "1");
    lua_pop(State(), 3);
}

TEST_F(LSUIBase, OverriddenHandlersRunScriptFunctionsOnly) {
    lua_register(State(), "Tripwire", Tripwire);
    g_tripwire = 0;
    Run("gPoked = 0 function Poke(element, time, data) gPoked = gPoked + 1 gWho = element end");
    cUI_Base* kid = Element(kKidA);
    // The element has no event system yet; the first accepted override has to create it.
    ASSERT_EQ(kid->GetEventSystem(), nullptr);
    // The repeated override of 305 reuses the block it finds. Ids 0 and 1000, an empty function
    // name and an extra argument add none. The message with an empty target name goes to the
    // sender, so Poke runs once, with kid_a as its element.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_Override(kid_a, 305, 'Poke')"},
        {.call = "cUI_Override(kid_a, 305, 'Poke')"},
        {.call = "cUI_Override(kid_a, 0, 'Poke')"},
        {.call = "cUI_Override(kid_a, 1000, 'Poke')"},
        {.call = "cUI_Override(kid_a, 306, '')"},
        {.call = "cUI_Override(kid_a, 306, 'Poke', 1)"},
        {.call = "cUI_Send(kid_a, 305, '', 0)"},
        {.call = "gPoked, gWho == kid_a", .results = "1, true"},
    };
    RunTable(rows);
    auto* system = dynamic_cast<cUI_Event_Sys*>(kid->GetEventSystem());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetBlockCount(), 1u) << "one block for the id, none for ids that never fire";
    // One name is a global C function, the other a path into a library table. The override stores
    // either name as given, and the refusal has to come when the message is handled.
    for (const char* name : {"Tripwire", "os.execute"}) {
        SCOPED_TRACE(name);
        Run((std::string("cUI_Override(kid_a, 305, '") + name + "')").c_str());
        ASSERT_EQ(static_cast<cUI_EVB_L*>(kid->FindEventBlock(305))->GetFunction(), name);
        // The error record is cleared before and after the send, so an error from one round does
        // not carry into the next.
        BPC_Error().ResetForTests();
        Run("cUI_Send(kid_a, 305, '', 0)");
        BPC_Error().ResetForTests();
    }
    EXPECT_EQ(g_tripwire, 0);
    // Still the single run from the table above: the new name replaced Poke in the block and was
    // not added beside it.
    EXPECT_EQ(Global("gPoked"), "1");
}

TEST_F(LSUIBase, FocusBindingsContextAndIndexes) {
    cUI_Base* label = Element(kLabel);
    const uint32_t player = cID(7003, 12).GetValue();
    lua_pushnumber(State(), player);
    lua_setglobal(State(), "gPlayer");
    // Both flags are cleared so that the check at the end shows the binding of an id raising them
    // again.
    label->SetElementFlags(label->GetElementFlags() & ~(cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED));
    // The list data is 9 before the id is bound, and the first row expects index 0 afterwards.
    label->SetListData(9);
    const std::string bound = std::to_string(player) + ", 0";
    // Indexes run from 0 to 99. Both 100 and -1 print the warning and leave the index at 0, while
    // 99, the last one, is accepted.
    const LS_ScriptRow rows[] = {
        {.call = "after(cUI_NDSSetID(label, gPlayer), cUI_NDSGetID(label), cUI_DataIndexGet(label))",
         .results = bound.c_str()},
        {.call = "cUI_NDSOffsetGet(label)", .results = "-1"},
        {.call = "after(cUI_NDSOffsetSet(label, 4), cUI_NDSOffsetGet(label))", .results = "4"},
        {.call = "after(cUI_DataIndexSet(label, 100), cUI_DataIndexGet(label))", .results = "0", .prints = "LS_UI_NDSSetIndex --> Index is missing"},
        {.call = "after(cUI_DataIndexSet(label, -1), cUI_DataIndexGet(label))", .results = "0", .prints = "LS_UI_NDSSetIndex --> Index is missing"},
        {.call = "after(cUI_DataIndexSet(label, 99), cUI_DataIndexGet(label))", .results = "99"},
    };
    RunTable(rows);
    // The focus moves within the scene's focus list while its menu is the active one.
    FakeFlowNode menu(cID(UILIB_TYPEID::FlowBox, 1));
    // The scene and the flow must name the same node for this menu to count as the active one.
    scene.SetFlowNode(&menu);
    flow.active = &menu;
    Run("cUI_SetFocusable(kid_a, true) cUI_SetFocusable(kid_b, true)");
    // The two new focusable flags take effect in the focus list when it is rebuilt, so the test
    // does that by hand.
    scene.GetFocusSystem().Rebuild(0);
    // A null handle and label, which was not made focusable, both leave the focus where it was, on
    // kid_a.
    const LS_ScriptRow focus[] = {
        {.call = "after(cUI_SetFocusItem(kid_b), cUI_GetFocusItem() == kid_b)", .results = "true"},
        {.call = "after(cUI_SetFocusItem(kid_a), cUI_GetFocusItem() == kid_a)", .results = "true"},
        {.call = "after(cUI_SetFocusItem(nullh), cUI_GetFocusItem() == kid_a)", .results = "true"},
        {.call = "after(cUI_SetFocusItem(label), cUI_GetFocusItem() == kid_a)", .results = "true"},
    };
    RunTable(focus);
    // The menu node is a local of this test, so both pointers to it are cleared before it goes.
    scene.SetFlowNode(nullptr);
    flow.active = nullptr;
    EXPECT_EQ(label->GetLinkedField().GetValue(), player);
    EXPECT_EQ(label->GetNDSID().GetLinkedValue(), player);
    EXPECT_EQ(label->GetElementFlags() & (cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED),
              cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED);
}

TEST_F(LSUIBase, TheContextTableIsTheScriptsOwn) {
    // The table is shared between tests, so it is emptied before values are expected in it.
    LS_UI_Context().fill(0);
    // An index out of range prints a warning but still reaches a slot: the 7 stored at 150 is read
    // back with 150 and with no index at all, and -1 writes to slot 0.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_ContextSet(150, 7)", .prints = "LS_UI_UIContextSet --> Index is out of Range max is [ZERO to 99]"},
        {.call = "cUI_ContextGet(150)", .results = "7", .prints = "LS_UI_UIContextGet --> Index is out of Range max is [ZERO to 99]"},
        {.call = "cUI_ContextGet()", .results = "7"},
        {.call = "after(cUI_ContextSet(-1, 8), cUI_ContextGet(0))", .results = "8", .prints = "Index is out of Range"},
        {.call = "after(cUI_ContextSet(5, 9), cUI_ContextGet(5))", .results = "9"},
        {.call = "after(cUI_ContextSet(99, -4), cUI_ContextGet(99))", .results = "-4"},
        {.call = "cUI_ContextSet('x', 1)", .raises = "number expected"},
    };
    RunTable(rows);
    // The scripts wrote 9 to slot 5 of their table; the UI's own context with that number must
    // stay unset.
    EXPECT_EQ(ui.GetContext(5), cID());
    EXPECT_FALSE(ui.IsContextSet(5));
    // The start-up empties the table.
    LS_Register_UI_Base(State());
    EXPECT_EQ(LS_UI_Context()[5], 0);
}

TEST_F(LSUIBase, ChildrenMoveAndLoopsAreRefused) {
    cUI_Base* parent = Element(kParent);
    cUI_Base* label = Element(kLabel);
    // The first row moves label under parent. The next two would put an element below itself, by
    // way of kid_a or directly, and are refused without a warning. Neither a number nor a call
    // with an extra argument changes anything.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_SetChild(parent, label)"},
        {.call = "cUI_SetChild(kid_a, parent)"},
        {.call = "cUI_SetChild(label, label)"},
        {.call = "cUI_SetChild(parent, 5)"},
        {.call = "cUI_SetChild(parent, label, 1)"},
    };
    RunTable(rows);
    EXPECT_EQ(label->GetParent(), parent);
    EXPECT_EQ(parent->GetParent(), nullptr);
    // kid_a, kid_b and label, with label counted once.
    EXPECT_EQ(parent->GetChildren().size(), 3u);
}

TEST_F(LSUIBase, TheHubToggleAndTheForcedContext) {
    g_hub_toggles = 0;
    // No callback is set yet, so this call must pass without effect. The count of 2 below belongs
    // to the two later calls, the second of which has an argument that is ignored.
    Run("cUI_ToggleHub()");
    ui.SetHubCallback(ToggleHub);
    Run("cUI_ToggleHub() cUI_ToggleHub(1)");
    EXPECT_EQ(g_hub_toggles, 2);
    ui.SetHubCallback(nullptr);
    const std::string club = std::to_string(cID(7014, 3).GetValue());
    const std::string set_club = "after(cUI_Flow_ForcedContextSet(" + club + "), cUI_Flow_ForcedContextGet())";
    const LS_ScriptRow rows[] = {
        {.call = set_club.c_str(), .results = club.c_str()},
        {.call = "after(cUI_Flow_ForcedContextSet(), cUI_Flow_ForcedContextGet())", .results = "0"},
        {.call = "cUI_Flow_ForcedContextSet('x')", .raises = "number expected"},
    };
    RunTable(rows);
    ui.SetFlow(nullptr);
    // Without a flow the setter has nowhere to store the 5 and the getter returns no value at all,
    // not 0.
    const LS_ScriptRow no_flow[] = {{.call = "after(cUI_Flow_ForcedContextSet(5), cUI_Flow_ForcedContextGet())"}};
    RunTable(no_flow);
    ui.SetFlow(&flow);
    // The call without an argument had emptied the forced context earlier, and the 5 did not reach
    // the flow while it was detached.
    EXPECT_EQ(flow.forced, cID());
}

TEST_F(LSUIBase, TheBindingsStandInTheirRegistrationOrder) {
    const std::vector<std::string> names = Names();
    const auto at = [&](const char* name) {
        // Gives the first position of a name, counted from 1. A missing name gives one more than
        // the number of names, 437 in a list of 436. For names that occur twice, such as the cID
        // functions, it gives the earlier place.
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
    };
    EXPECT_EQ(at("cRand"), 72u);
    EXPECT_EQ(at("cLerp"), 73u);
    // The distances fix the size of each group: 42 names from cUI_SetPos to cUI_ToggleHub, and
    // eight node functions before cUI_ViewPort_ForceAspect. A function put into a group shows up
    // here as a changed distance, even if the order of the groups is kept.
    EXPECT_EQ(at("cUI_SetPos") + 41, at("cUI_ToggleHub"));
    EXPECT_EQ(at("cUI_ToggleHub") + 1, at("cUI_Text_SetString"));
    EXPECT_EQ(at("cUI_Text_SetNormal") + 1, at("cUI_Texture_SetTexture"));
    EXPECT_EQ(at("cZE_Node_GetByName") + 8, at("cUI_ViewPort_ForceAspect"));
    EXPECT_EQ(at("cUI_ViewPort_ForceAspect") + 2, at("cUI_Flow_ForcedContextGet"));
    EXPECT_EQ(names.back(), "cUI_Flow_ForcedContextGet");
}

}  // namespace KT_UNITY_FILE
}  // namespace
