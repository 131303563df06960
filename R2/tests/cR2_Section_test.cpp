/** @file cR2_Section_test.cpp Section and key searches: document order, depth, the last-key fast path, damaged stores. */
#include "R2TestSupport.h"
#include "R2Writer.h"
#include "cR2_Section.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class R2Section : public R2Test {
protected:
    void Open(const std::string& image) {
        r2.Create(0);
        ASSERT_TRUE(Load(r2, image));
        root = cR2_Section(&r2);
        root.SetToRoot();
    }
    cR2_System r2;
    cR2_Section root;
};

std::string Nested() {
    return R2Writer()
        .Begin("root")
        .Begin("outer")
        .Int("a", 1)
        .Int("b", 2)
        .Int("a", 3)  // a second "a" right after "b"
        .Begin("inner")
        .Int("deep", 7)
        .Begin("innermost")
        .End("innermost")
        .End("inner")
        .Int("c", 4)
        .End("outer")
        .Begin("other")
        .Int("deep", 8)
        .End("other")
        .End("root")
        .Build();
}
}  // namespace

TEST_F(R2Section, FindSectionInDocumentOrderAtAnyDepth) {
    Open(Nested());
    EXPECT_TRUE(root.IsFound());
    EXPECT_STREQ(root.GetName(), "root");
    const struct {
        const char* name;
        const char* found;
    } cases[] = {{"outer", "outer"}, {"OUTER", "outer"}, {"inner", "inner"}, {"innermost", "innermost"},
                 {"other", "other"}, {"missing", nullptr}, {nullptr, "outer"}};
    for (const auto& c : cases) {
        cR2_Section out;
        root.FindSection(out, c.name);
        if (c.found) {
            EXPECT_TRUE(out.IsFound()) << c.found;
            EXPECT_STREQ(out.GetName(), c.found);
            EXPECT_FALSE(out.IsNotFound());
        } else {
            EXPECT_FALSE(out.IsFound());
            EXPECT_TRUE(out.IsNotFound());
            EXPECT_EQ(out.GetNode(), -1);
        }
    }
    cR2_Section outer, first, sibling;
    root.FindSection(outer, "outer");
    outer.FindSection(first, nullptr);
    EXPECT_STREQ(first.GetName(), "inner");
    outer.FindSection(sibling, "other");  // the walk stops at outer's end
    EXPECT_FALSE(sibling.IsFound());

    cR2_Section unpositioned(&r2), placed;
    unpositioned.FindSection(placed, nullptr);
    EXPECT_TRUE(placed.IsFound());
    EXPECT_STREQ(placed.GetName(), "root");
    unpositioned.FindSection(placed, "outer");
    EXPECT_EQ(placed.GetNode(), -1);

    cR2_System empty;  // nothing loaded
    cR2_Section nothing(&empty), out;
    nothing.FindSection(out, "outer");
    EXPECT_TRUE(out.IsAtEnd());
    EXPECT_TRUE(out.IsNotFound());
}

TEST_F(R2Section, FindKeyUsesTheLastKeyFastPath) {
    Open(Nested());
    cR2_Section outer;
    root.FindSection(outer, "outer");
    cR2_Key key;
    ASSERT_TRUE(outer.FindKey("a", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 1);
    ASSERT_TRUE(outer.FindKey("b", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 2);
    // The node after "b" is the second "a": the fast path takes it, a walk would give the first.
    ASSERT_TRUE(outer.FindKey("a", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 3);
    EXPECT_EQ(outer.GetLastKey().GetNode(), key.GetNode());
    // Now the next node is "inner", not "a": the walk starts again from the top.
    ASSERT_TRUE(outer.FindKey("a", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 1);

    ASSERT_TRUE(outer.FindKey("deep", key));  // nested keys are found from the outer section
    EXPECT_EQ(key.GetInt(0, nullptr), 7);
    ASSERT_TRUE(outer.FindKey("innermost", key));  // so are nested sections
    ASSERT_TRUE(outer.FindKey("c", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 4);
    EXPECT_FALSE(outer.FindKey("missing", key));
    EXPECT_FALSE(key.IsFound());
    EXPECT_EQ(key.GetNode(), -1);
    EXPECT_FALSE(outer.FindKey("outer", key)) << "the section's own end is not a key";

    cR2_Section other;
    root.FindSection(other, "other");
    ASSERT_TRUE(other.FindKey("deep", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 8);
}

TEST_F(R2Section, DamagedStoresStopTheWalk) {
    const struct {
        std::string image;
        bool recursion_message;
    } cases[] = {
        // never closed: the walk ends with the data
        {R2Writer().Begin("root").Begin("s").Int("k", 1).Build(), false},
        // a node of size 0
        {R2Writer().Begin("root").Begin("s").Raw("zero", 0, 1).Int("k", 1).End("s").End("root").Build(), true},
        // a node smaller than its header
        {R2Writer().Begin("root").Begin("s").Raw("small", 8, 1).Int("k", 1).End("s").End("root").Build(), false},
        // a size far past the end
        {R2Writer().Begin("root").Begin("s").Raw("huge", 0xFFFFFFF0u, 1).Int("k", 1).End("s").End("root").Build(), false},
        // a key node cut short of its value, last in the store
        {R2Writer().Begin("root").Begin("s").Raw("k", 12, 1 | (3 << 3)).Build(), false},
    };
    for (const auto& c : cases) {
        R2Printed().clear();
        Open(c.image);
        cR2_Section s, none;
        root.FindSection(s, "s");
        ASSERT_TRUE(s.IsFound());
        cR2_Key key;
        s.FindKey("missing", key);
        EXPECT_EQ(Printed("About to go into recursion"), c.recursion_message);
        s.FindSection(none, "nowhere");
        EXPECT_FALSE(none.IsFound());
        if (s.FindKey("k", key)) {
            int32_t out = 0;
            EXPECT_EQ(key.GetInt(-5, &out), out);
        }
    }
}

TEST_F(R2Section, AReusedSectionCursorForgetsTheKeysOfItsLastSection) {
    Open(R2Writer()
             .Begin("root")
             .Begin("first")
             .Int("x", 1)
             .Int("y", 1)
             .End("first")
             .Begin("second")
             .Int("x", 2)
             .Int("y", 2)
             .Int("z", 2)
             .End("second")
             .End("root")
             .Build());
    cR2_Section section;
    cR2_Key key;
    root.FindSection(section, "first");
    EXPECT_FALSE(section.FindKey("z", key)) << "the search ends with its own section";
    ASSERT_TRUE(section.FindKey("x", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 1);

    // The same cursor moved to another section: its keys come from there, not after "first"'s "x".
    root.FindSection(section, "second");
    ASSERT_TRUE(section.FindKey("y", key));
    EXPECT_EQ(key.GetInt(0, nullptr), 2);
    EXPECT_EQ(section.GetLastKey().GetNode(), key.GetNode());
}

}  // namespace KT_UNITY_FILE
}  // namespace
