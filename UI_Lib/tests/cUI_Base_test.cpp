/** @file cUI_Base_test.cpp The element base: defaults, anchoring, transforms, setters, colours, copy and the tree. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_TestElements.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Fixture that wires a UI system to a fake flow, a fake ready check and an empty scene. Tests
// build elements with Make, change them through their setters, and call Update before reading
// anything derived such as matrices, world positions or visibility.
class Element : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        UI_SetEventSystemMaker(MakeTestEventSystem);
    }
    // The maker is set through a free function and outlives the fixture, so it is reset here to
    // keep later tests from using it.
    void TearDown() override { UI_SetEventSystemMaker(nullptr); }
    // A top-level element of the scene with item number `item`.
    RecordingElement* Make(uint16_t item, float w = 100, float h = 50) {
        // The ID has to be set before the element joins a tree, because AddChild refuses an
        // element with an incomplete one. The new element enters the scene's top-level list, and
        // AddChild takes it out again when it gets a parent.
        auto* e = new RecordingElement();
        e->SetElementID(cID(RecordingElement::KIND, item));
        e->SetScene(&scene);
        e->SetWidth(w);
        e->SetHeight(h);
        scene.GetElements().push_back(e);
        return e;
    }
    // Runs the update pass from the given element down through its children. Setters only store
    // local values, so derived ones read before this call are stale.
    static void Update(cUI_Base* top) { top->UpdateTree(0, nullptr, nullptr, nullptr, nullptr); }

    FakeFlow flow;
    FakeReadyCheck ready;
    // Declared after the links it uses, so it goes first.
    cUI_System ui;
    // Being the last member, the scene is destroyed first, while the UI system and the fakes still
    // exist.
    cUI_Scene scene;
};
}  // namespace

// Pins the state that elements have before anything is loaded or set. Inheritance is on for the
// slots checked except 3, the colour, so a child does not take its parent's tint unless asked to.
// Every change flag starts raised.
TEST_F(Element, ConstructedDefaults) {
    RecordingElement e;
    EXPECT_TRUE(e.IsActive());
    EXPECT_TRUE(e.IsVisible());
    EXPECT_NE(e.GetElementFlags() & cUI_Base::EF_CLICKABLE, 0u);
    EXPECT_TRUE(e.GetInherit(0));
    EXPECT_TRUE(e.GetInherit(1));
    EXPECT_TRUE(e.GetInherit(2));
    EXPECT_FALSE(e.GetInherit(3));
    EXPECT_TRUE(e.GetInherit(4));
    EXPECT_EQ(e.GetAnchor(), 5u);
    EXPECT_EQ(e.GetFocusOrder(), -1);
    EXPECT_EQ(e.GetBlendSrc(), static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(e.GetBlendDst(), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(e.GetTextureFilter(), GL_NEAREST);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(e.GetColourBlock().corner[c][i], 255);
    EXPECT_EQ(e.GetLocalScale(), (ZVec3f{1, 1, 1}));
    EXPECT_EQ(e.GetChangeFlags(), cUI_Base::CH_EVERYTHING);
}

// Codes 6 and 13 share one factor, so the mapping cannot be inverted. Codes 0 and 200 have no
// entry of their own and fall back to source alpha.
TEST_F(Element, BlendCodes) {
    const std::pair<uint32_t, GLenum> table[] = {{1, GL_ZERO},       {2, GL_ONE},
                                                 {3, GL_SRC_COLOR},  {4, GL_ONE_MINUS_SRC_COLOR},
                                                 {5, GL_SRC_ALPHA},  {6, GL_ONE_MINUS_SRC_ALPHA},
                                                 {13, GL_ONE_MINUS_SRC_ALPHA}, {7, GL_DST_ALPHA},
                                                 {8, GL_ONE_MINUS_DST_ALPHA}, {9, GL_DST_COLOR},
                                                 {10, GL_ONE_MINUS_DST_COLOR}, {11, GL_SRC_ALPHA_SATURATE},
                                                 {0, GL_SRC_ALPHA},  {200, GL_SRC_ALPHA}};
    for (const auto& [code, factor] : table) EXPECT_EQ(cUI_Base::BlendFactor(code), factor) << code;
}

// Alignment keeps one edge in place while the element scales about its centre. At twice the width,
// 100 grows by 100, so the centre must move by half of that: left gives 350, right gives 250, and
// no alignment stays at 300. Vertically the matrix moves by the whole growth, 200 to 300 for top,
// while the world position moves by half, to 250. Scaling down reverses the signs: at 0.5 x drops
// by 25.
TEST_F(Element, AlignmentMovesTheTranslation) {
    struct Case {
        uint32_t align;
        float sx, sy;
        float tx, ty;      // matrix translation
        float wpx, wpy;    // GetWorldPosition
    };
    // Width 100, height 100 at (300, 200).
    const Case cases[] = {
        {cUI_Base::ALIGN_LEFT, 2, 1, 350, 200, 350, 200},
        {cUI_Base::ALIGN_RIGHT, 2, 1, 250, 200, 250, 200},
        {cUI_Base::ALIGN_TOP, 1, 2, 300, 300, 300, 250},
        {cUI_Base::ALIGN_BOTTOM, 1, 2, 300, 100, 300, 150},
        {0, 2, 2, 300, 200, 300, 200},
        {cUI_Base::ALIGN_LEFT | cUI_Base::ALIGN_TOP, 0.5f, 0.5f, 275, 150, 275, 175},
    };
    for (const Case& c : cases) {
        RecordingElement e;
        e.SetWidth(100);
        e.SetHeight(100);
        e.SetAlignment(c.align);
        e.SetScale(ZVec3f{c.sx, c.sy, 1});
        e.SetLocalPositionIfChanged(ZVec3f{300, 200, 0});
        Update(&e);
        EXPECT_FLOAT_EQ(e.GetMatrix()[12], c.tx) << c.align;
        EXPECT_FLOAT_EQ(e.GetMatrix()[13], c.ty) << c.align;
        EXPECT_FLOAT_EQ(e.GetWorldPosition().x, c.wpx) << c.align;
        EXPECT_FLOAT_EQ(e.GetWorldPosition().y, c.wpy) << c.align;
    }
}

// The negative row tells truncation from rounding down: -10.7 has to become -10, where a floor
// would give -11.
TEST_F(Element, TranslationsAreWholePixelsTowardZero) {
    for (const auto& [x, want] : {std::pair{10.7f, 10.0f}, {-10.7f, -10.0f}, {0.2f, 0.0f}}) {
        RecordingElement e;
        e.SetLocalPositionIfChanged(ZVec3f{x, 0, 0});
        Update(&e);
        EXPECT_FLOAT_EQ(e.GetMatrix()[12], want);
    }
}

// Drawn into a buffer (a widget's, whose Master does not sit at the screen's origin), a picture quad keeps its place
// against the buffer's origin as poly, text and texture elements do.
TEST_F(Element, ABufferQuadIsPlacedAgainstTheDrawingOrigin) {
    // The using declaration makes the base's drawing method callable from the test.
    struct Quad : RecordingElement {
        using cUI_Base::DrawBufferQuad;
    };
    for (const auto& [ox, oy] : {std::pair{0.0f, 0.0f}, std::pair{100.0f, 50.0f}}) {
        Quad e;
        e.SetLocalPositionIfChanged(ZVec3f{300, 200, 0});
        Update(&e);
        // The offset is global, so it is set only around the draw and put back to zero before the
        // checks, or later draws would be shifted too. With the origin at 100, 50, the element at
        // 300, 200 is placed at 200, 150, while its own matrix stays unchanged.
        UI_DrawOffset[0] = ox, UI_DrawOffset[1] = oy;
        e.DrawBufferQuad(nullptr, 64, 32, true);
        UI_DrawOffset[0] = UI_DrawOffset[1] = 0;
        EXPECT_FLOAT_EQ(e.GetTransform()[12], e.GetMatrix()[12] - ox);
        EXPECT_FLOAT_EQ(e.GetTransform()[13], e.GetMatrix()[13] - oy);
    }
}

// Scales multiply down the tree, 0.5 * 2 = 1, but the child's offset is scaled by the parent
// alone: 100 + 40 * 0.5 = 120 and 100 + 20 * 0.5 = 110.
TEST_F(Element, ChildInheritsScaleAndPosition) {
    RecordingElement* parent = Make(1);
    RecordingElement* child = Make(2);
    parent->SetScale(ZVec3f{0.5f, 0.5f, 1});
    parent->SetLocalPositionIfChanged(ZVec3f{100, 100, 0});
    parent->AddChild(child, &scene);
    child->SetScale(ZVec3f{2, 2, 1});
    child->SetLocalPositionIfChanged(ZVec3f{40, 20, 0});
    Update(parent);
    EXPECT_EQ(child->GetWorldScaleField(), (ZVec3f{1, 1, 1}));
    // The parent's matrix scales the child's offset by 0.5.
    EXPECT_FLOAT_EQ(child->GetPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 110.0f);
    // Both elements began in the top-level list; only the parent is left, since an element must
    // not be listed in the scene and under a parent at once.
    EXPECT_EQ(scene.GetElements().size(), 1u);
    // Rotating the parent by 90 degrees turns the child's offset.
    parent->SetRotationF(0, 0, 90);
    Update(parent);
    // The scaled offset 20, 10 turned by 90 degrees becomes -10, 20. The tolerance covers the sine
    // and cosine, which are not exact in float.
    EXPECT_NEAR(child->GetPosition().x, 100.0f - 10.0f, 1e-3);
    EXPECT_NEAR(child->GetPosition().y, 100.0f + 20.0f, 1e-3);
    EXPECT_FLOAT_EQ(child->GetRotation().z, 90.0f);
}

// Only the middle element is switched off. The grandchild's own active state is never touched, so
// its visibility has to come from the update pass carrying the state down, and return the same way
// once the child is active again. The parent is not affected.
TEST_F(Element, InactiveSubtreeIsHidden) {
    RecordingElement* parent = Make(1);
    RecordingElement* child = Make(2);
    RecordingElement* grandchild = Make(3);
    parent->AddChild(child, &scene);
    child->AddChild(grandchild, &scene);
    child->SetActive(0);
    Update(parent);
    EXPECT_TRUE(parent->IsVisible());
    EXPECT_FALSE(grandchild->IsVisible());
    EXPECT_FALSE(child->IsShown());
    child->SetActive(1);
    Update(parent);
    EXPECT_TRUE(grandchild->IsVisible());
    EXPECT_TRUE(child->IsShown());
}

// Both angles lose their fraction before they are added: 10.9 and 0.9 give 10 + 0 = 10, not 11.
// The sum is then reduced by full turns, 370 to 10 and 720 to 0, and keeps its sign, so -15 does
// not turn into 345.
TEST_F(Element, AddRotationWrapsAtWholeDegrees) {
    struct Case {
        float start, delta, want;
    };
    for (const Case& c : {Case{350, 20, 10}, Case{-10, -5, -15}, Case{10.9f, 0.9f, 10}, Case{359, 361, 0}}) {
        RecordingElement e;
        e.SetRotationF(0, 0, c.start);
        e.AddRotationF(0, 0, c.delta);
        EXPECT_FLOAT_EQ(e.GetRotation().z, c.want) << c.start << " + " << c.delta;
    }
}

// Positions and sizes shrink by 720 / 1280 across and 576 / 720 down. The width would be 112.5,
// but sizes are whole numbers, so it is cut to 112.
TEST_F(Element, SetAspectForTheNarrowScreen) {
    RecordingElement e;
    e.SetWidth(200);
    e.SetHeight(100);
    e.SetLocalPositionIfChanged(ZVec3f{1280, 720, 0});
    e.SetAspect(1, 0);
    EXPECT_FLOAT_EQ(e.GetLocalPosition().x, 720.0f);
    EXPECT_FLOAT_EQ(e.GetLocalPosition().y, 576.0f);
    EXPECT_FLOAT_EQ(e.GetWidth(), 112.0f);
    EXPECT_FLOAT_EQ(e.GetHeight(), 80.0f);
    // Going to layout 0 does not scale back up, so the change to the narrow screen is one-way for
    // an element's stored size.
    e.SetAspect(0, 0);
    EXPECT_FLOAT_EQ(e.GetWidth(), 112.0f);
}

// While the ready check fails, both setters leave the element as it was: position 50 and rotation
// 0. A caller that sets values too early must set them again.
TEST_F(Element, SettersWaitForTheUI) {
    RecordingElement* e = Make(1);
    e->SetPositionF(50, 60, 0);
    EXPECT_FLOAT_EQ(e->GetLocalPosition().x, 50.0f);
    ready.engine = false;
    e->SetPositionF(70, 80, 0);
    e->SetRotationF(0, 0, 45);
    EXPECT_FLOAT_EQ(e->GetLocalPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(e->GetRotation().z, 0.0f);
}

// Sizes are kept within the 16-bit range, so 1e9 stops at 32767. Not-a-number needs its own
// answer, 0, because converting it to an integer is undefined in C++. Negative sizes are allowed
// and lose their fraction toward zero, -12.9 to -12.
TEST_F(Element, SizesAreClampedWholeNumbers) {
    RecordingElement e;
    e.SetWidth(1e9f);
    EXPECT_FLOAT_EQ(e.GetWidth(), 32767.0f);
    e.SetWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(e.GetWidth(), 0.0f);
    e.SetHeight(-12.9f);
    EXPECT_FLOAT_EQ(e.GetHeight(), -12.0f);
    EXPECT_NE(e.GetChangeFlags() & cUI_Base::CH_SIZE, 0u);
}

// Colours are packed with alpha in the lowest byte and blue in the highest, while the output array
// runs alpha, red, green, blue. Each level multiplies its parent's result only if it inherits in
// slot 3, so one level that does not inherit cuts off everything above it.
TEST_F(Element, ColourInheritanceMultipliesUpTheChain) {
    RecordingElement* top = Make(1);
    RecordingElement* middle = Make(2);
    RecordingElement* leaf = Make(3);
    top->AddChild(middle, &scene);
    middle->AddChild(leaf, &scene);
    top->SetColour(0x80FFFFFFu);  // bytes alpha 0xFF, red 0xFF, green 0xFF, blue 0x80
    // Alpha and green are 0x80 and red and blue are full, so middle's effect shows in alpha and
    // top's shows in blue, and the two can be told apart.
    middle->SetColour(0xFF80FF80u);
    leaf->SetColour(0xFFFFFFFFu);
    uint8_t out[4];
    leaf->GetCornerColour(0, out);
    EXPECT_EQ(out[1], 255);  // the leaf does not inherit
    leaf->SetInherit(3, 1);
    leaf->GetCornerColour(0, out);
    EXPECT_EQ(out[0], 128);  // middle's alpha; middle does not inherit, so top is not used
    EXPECT_EQ(out[3], 255);
    middle->SetInherit(3, 1);
    leaf->GetCornerColour(0, out);
    EXPECT_EQ(out[0], 128);
    EXPECT_EQ(out[3], 128);  // top's blue now counts
    cZE_QuadColours all;
    leaf->GetColours(all);
    EXPECT_EQ(all.corner[2][3], 128);
    EXPECT_FALSE(leaf->IsTransparent());
    // A zero at the top makes the product for the leaf zero too, because both lower levels inherit
    // by now. Once the leaf stops inheriting, only its own alpha decides.
    top->SetColour(0xFFFFFF00u);  // alpha 0
    EXPECT_TRUE(leaf->IsTransparent());
    leaf->SetInherit(3, 0);
    EXPECT_FALSE(leaf->IsTransparent());
    leaf->SetColour(0xFFFFFF00u);
    EXPECT_TRUE(leaf->IsTransparent());
}

// Builds a root with three children, the second of which has a child of its own, and clones it.
// Settings such as alignment and the class's own value are carried over. Whatever identifies one
// particular element, its ID, name hash, callback name and focus, starts afresh.
TEST_F(Element, CopyClonesTheTreeWithNewNumbers) {
    RecordingElement* top = Make(1);
    for (uint16_t i = 2; i <= 4; ++i) top->AddChild(Make(i), &scene);
    static_cast<RecordingElement*>(top->GetChildren()[1])->AddChild(Make(5), &scene);
    ui.GetElementPool().Reserve(1);
    top->SetNameHash(UI_NameHash("top"));
    top->SetCallbackName("Screen_Top");
    top->SetFocused(1);
    top->SetAlignment(cUI_Base::ALIGN_RIGHT);
    top->SetEventSystem(new TestEventSystem(top));
    top->value = 42;

    cUI_Base* copy = top->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), RecordingElement::KIND);
    EXPECT_NE(copy->GetElementID(), top->GetElementID());
    EXPECT_EQ(copy->GetNameHash(), 0);
    EXPECT_EQ(copy->GetCallbackName(), nullptr);
    EXPECT_FALSE(copy->IsFocused());
    EXPECT_EQ(copy->GetAlignment(), cUI_Base::ALIGN_RIGHT);
    EXPECT_EQ(static_cast<RecordingElement*>(copy)->value, 42u);
    ASSERT_NE(copy->GetEventSystem(), nullptr);
    // Two elements must not share one event system, so the copy needs an object of its own.
    EXPECT_NE(copy->GetEventSystem(), top->GetEventSystem());
    ASSERT_EQ(copy->GetChildren().size(), 3u);
    EXPECT_EQ(copy->GetChildren()[1]->GetChildren().size(), 1u);
    // The cloned children have to refer to the copy by pointer and by ID; either one left on the
    // original would tie the two trees together.
    for (cUI_Base* c : copy->GetChildren()) {
        EXPECT_EQ(c->GetParent(), copy);
        EXPECT_EQ(c->GetParentID(), copy->GetElementID());
    }
    // The clone is deleted by the test itself, and the original must keep its three children,
    // which shows that the trees share no nodes.
    delete copy;
    EXPECT_EQ(top->GetChildren().size(), 3u);
}

// Follows one tree through its changes: a over b over c first, then a over c over b after the two
// accepted SetParent calls. Refused calls return null or leave the parent as it was, so the later
// checks rely on them having changed nothing.
TEST_F(Element, TreeOperations) {
    RecordingElement* a = Make(1);
    RecordingElement* b = Make(2);
    RecordingElement* c = Make(3);
    EXPECT_EQ(a->AddChild(b, &scene), b);
    EXPECT_EQ(b->AddChild(c, &scene), c);
    EXPECT_EQ(scene.GetElements().size(), 1u);
    // Cycles and incomplete IDs are refused.
    EXPECT_EQ(c->AddChild(a, &scene), nullptr);
    EXPECT_EQ(b->AddChild(b, &scene), nullptr);
    // Has no ID, which is enough for AddChild to turn it away.
    RecordingElement loose;
    EXPECT_EQ(a->AddChild(&loose, &scene), nullptr);
    EXPECT_EQ(a->AddChild(nullptr, &scene), nullptr);
    c->SetParent(a, &scene, true);
    EXPECT_EQ(c->GetParent(), a);
    b->SetParent(c, &scene, true);
    EXPECT_EQ(b->GetParent(), c);
    c->SetParent(b, &scene, true);  // b is below c: refused
    EXPECT_EQ(c->GetParent(), a);

    // By now b is two levels below a, so the ancestor test and the search both have to go past
    // direct children. The search for kind 0 with b's item number finds nothing, as the whole ID
    // has to match.
    EXPECT_TRUE(b->HasAncestorID(a->GetElementID()));
    EXPECT_TRUE(b->IsUnder(c->GetElementID()));
    EXPECT_FALSE(a->HasAncestorID(b->GetElementID()));
    EXPECT_EQ(a->FindChildByID(b->GetElementID()), b);
    EXPECT_EQ(a->FindChildByID(cID(0, 2)), nullptr);

    // Detaching hands back c with b still under it and does not list it in the scene, so the test
    // has to add it to the top level itself.
    cUI_Base* detached = a->DetachChild(c->GetElementID());
    ASSERT_EQ(detached, c);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_TRUE(a->GetChildren().empty());
    EXPECT_EQ(a->DetachChild(c->GetElementID()), nullptr);
    // Back to the top level where it can be found again.
    scene.GetElements().push_back(c);
    EXPECT_EQ(scene.FindElementByID(b->GetElementID()), b);
    // Copied beforehand, since DeleteChild destroys b and its ID could not be read from it
    // afterwards. The second call finds nothing and returns 0.
    const cID b_id = b->GetElementID();
    EXPECT_EQ(c->DeleteChild(b_id), 1);
    EXPECT_EQ(c->DeleteChild(b_id), 0);
    EXPECT_EQ(scene.FindElementByID(cID(RecordingElement::KIND, 2)), nullptr);
}

// Moving under a parent at 100, 100 with scale 2 must not shift the element on screen, so its
// local position is recomputed: (300 - 100) / 2 = 100. Both elements are updated first, so that
// their screen places are current when the conversion is made.
TEST_F(Element, SetParentKeepsTheScreenPlace) {
    RecordingElement* parent = Make(1);
    RecordingElement* e = Make(2);
    parent->SetScale(ZVec3f{2, 2, 1});
    parent->SetLocalPositionIfChanged(ZVec3f{100, 100, 0});
    e->SetLocalPositionIfChanged(ZVec3f{300, 200, 0});
    Update(parent);
    Update(e);
    e->SetParent(parent, &scene, false);
    Update(parent);
    EXPECT_FLOAT_EQ(e->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(e->GetPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(e->GetLocalPosition().x, 100.0f);
    // A null parent moves the element back to the scene's top level, where local and screen
    // position are the same again, so x returns to 300 and the list holds two elements.
    e->SetParent(nullptr, &scene, false);
    EXPECT_FLOAT_EQ(e->GetLocalPosition().x, 300.0f);
    EXPECT_EQ(scene.GetElements().size(), 2u);
}

// The inner menu keeps the default focus order of -1 and the outer one gets 3. Asking for any menu
// finds the nearest, inner; asking for a focusable one passes over it to outer.
TEST_F(Element, GetMenuSkipsUnfocusableMenus) {
    auto* outer = new TestMenu();
    outer->SetElementID(cID(UILIB_TYPEID::Menu, 1));
    outer->SetScene(&scene);
    outer->SetFocusOrder(3);
    scene.GetElements().push_back(outer);
    auto* inner = new TestMenu();
    inner->SetElementID(cID(UILIB_TYPEID::Menu, 2));
    inner->SetScene(&scene);
    scene.GetElements().push_back(inner);
    RecordingElement* e = Make(3);
    outer->AddChild(inner, &scene);
    inner->AddChild(e, &scene);
    EXPECT_EQ(e->GetMenu(false), inner);
    EXPECT_EQ(e->GetMenu(true), outer);
    // The search starts at the parent, so a menu is never its own menu. The same holds for the
    // flag check below: inner carries the bit but is not inside a menu that does.
    EXPECT_EQ(outer->GetMenu(false), nullptr);
    inner->menu_flags = 0x20;
    EXPECT_TRUE(e->IsInFlaggedMenu());
    EXPECT_FALSE(inner->IsInFlaggedMenu());
}

// Positions are centres, so half the size counts on each side. At x -49 the right edge is at 1 and
// still shows, at -51 it is at -1 and does not. Downwards, y 504 puts the upper edge at 479, on
// screen, and 506 puts it at 481, off screen.
TEST_F(Element, OnScreen) {
    struct Case {
        float x, y;
        bool on;
    };
    for (const Case& c : {Case{100, 100, true}, Case{-49, 100, true}, Case{-51, 100, false}, Case{700, 100, false},
                          Case{100, -26, false}, Case{100, 506, false}, Case{100, 504, true}}) {
        RecordingElement e;
        e.SetWidth(100);
        e.SetHeight(50);
        e.SetLocalPositionIfChanged(ZVec3f{c.x, c.y, 0});
        Update(&e);
        EXPECT_EQ(e.IsOnScreen(), c.on) << c.x << ", " << c.y;
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
