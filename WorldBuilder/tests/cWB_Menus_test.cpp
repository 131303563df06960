/** @file cWB_Menus_test.cpp Menus written as text: their faults at the right line, numbering, widgets and damaged files. */
#include "cWB_Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "cWB_Description.h"
#include "cWB_Fault.h"
#include "WB_Mutate.h"
#include "ZPlaneFixtures.h"
#include "cWB_Random.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// A menu that uses every kind of reference: parent, resources, font, text key, binding, commands, a Lua block.
const char* const MENU = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Picture"
kind = "texture"
parent = "Root"
texture = "tex"
layer = 3
batch = 2

[[elements]]
name = "Caption"
kind = "text"
parent = "Root"
font = "F2.MET"
text = "hello"
binding = { context = 3, field = 9, linked = "Picture" }

[[elements.events]]
id = 101
commands = [
  { do = "move", start = 0, end = 20, from = [0, 0, 0], to = [10, 20, 0] },
  { do = "sound", start = 5, sound = "snd" },
  { do = "send", start = 20, element = "Picture", message = 7 },
]

[[elements.events]]
id = 200
lua = "OnCaption"

[[elements]]
name = "View"
kind = "viewport"
parent = "Root"
scene = "scn"
fov = 30

[[elements]]
name = "Graph"
kind = "graph3d"
parent = "Root"
scene = "scn"
popup = "Root"
popup_text = "Caption"
label_planes = [0, 4001, 0, 21998]
bar_colour = [255, 10, 20, 30]
graph_options = 5
)";

// Makes a resource entry for a test to refer to by name. Both sets are switched on, which is why a
// world built from these entries is expected to write each menu under low and under medium.
WB_UiResource Resource(const char* name, int32_t number, int32_t kind, const char* file) {
    WB_UiResource e;
    e.name = name;
    e.number = number;
    e.kind = kind;
    e.file = file;
    e.sets[WB_SET_LOW] = e.sets[WB_SET_MEDIUM] = true;
    return e;
}

// The numbers given here come back in later expectations: 7 and 8 as the menus of widget records,
// 9801 and 9852 as the low halves of the scene's and the animation's resource IDs. The first menu
// is listed as One.mnb although it is read from one.toml and written as one.mnb, so the match
// between description and resource has to ignore case.
WB_MenuContext Context() {
    WB_MenuContext c;
    c.resources.folders.data = "data/";
    c.resources.entries = {Resource("m_one", 7, WB_KIND_MENU, "One.mnb"), Resource("m_two", 8, WB_KIND_MENU, "two.mnb"),
                           Resource("tex", 10200, WB_KIND_TEXTURE, "t.png"), Resource("snd", 14002, WB_KIND_SOUND, "s.wav"),
                           Resource("scn", 9801, WB_KIND_SCENE, "s.zxp"), Resource("anim", 9852, WB_KIND_ANIMATION, "a.zan")};
    // Order matters: a record stores a font by its place in this list counted from 1, so F2.MET
    // comes out as 2 and 0 is left to mean the default font.
    c.fonts = {"F1.MET", "F2.MET"};
    WB_MenuLanguage english;
    english.folder = "english";
    // The two keys have texts of different lengths, and neither key equals its text. A record or
    // message that holds the key where the text belongs, or the reverse, therefore fails its
    // comparison.
    english.texts = {{"hello", "Hello"}, {"bye", "Bye"}};
    c.languages = {english};
    return c;
}

// One replacement in a valid description and the fault it has to cause. A line is given when the
// replacement adds a line and the fault sits on the added one; otherwise the line where the
// replaced text begins is expected.
struct Edit {
    const char* from;
    std::string to;
    int64_t line;  // 0: the line the edit is on
    std::string message;
};

// Replaces the first occurrence of the edit's text and reports through `line` where that
// occurrence begins. Later occurrences stay as they are, so a case about a later element needs a
// longer piece of text that is found nowhere earlier.
std::string Apply(std::string text, const Edit& edit, int64_t& line) {
    const size_t at = text.find(edit.from);
    EXPECT_NE(at, std::string::npos) << edit.from;
    // The check above does not end the function, and replacing at npos would throw. The text goes
    // back unchanged and `line` keeps the caller's value; a caller that expects a refusal then
    // also fails because the valid text is read.
    if (at == std::string::npos) return text;
    line = 1 + static_cast<int64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    text.replace(at, std::string(edit.from).size(), edit.to);
    return text;
}

// Gives each test its own folder and its own context, so a test may add texts to the context
// without changing what another test sees. The helpers take a whole description as text and run it
// through the same file reader that a real menu uses.
class Menus : public ::testing::Test {
protected:
    WB_MenuDef Read(const std::string& text) {
        // The file name is part of what is tested: its stem becomes the menu's name, "one", and
        // has to agree with the file that the description's resource lists. That is why the
        // descriptions read through here name "m_one", and why naming "m_two" is a fault.
        return cWB_Menus::ReadMenu(folder.Write("ui/menus/one.toml", text), context);
    }
    // Each edit of `text` is refused with its message at the line it is on (or the one it names).
    void ExpectRefused(const std::string& text, const std::vector<Edit>& cases) {
        for (const Edit& c : cases) {
            int64_t line = 0;
            const std::string edited = Apply(text, c, line);
            try {
                Read(edited);
                // Reaching this line means the damaged text was accepted. It is recorded as a
                // failure and the loop goes on, so one run reports every case that was not
                // refused.
                ADD_FAILURE() << c.to << ": read";
            } catch (const cWB_Fault& fault) {
                // The whole message is compared, not a part of it, so rewording a message in the
                // reader means changing the cases here too. An exception of another type is not
                // caught and fails the test at once.
                EXPECT_EQ(fault.Message(), c.message) << c.to;
                EXPECT_EQ(fault.Line(), c.line != 0 ? c.line : line) << c.to << ": " << fault.what();
            }
        }
    }
    TestFolder folder;
    WB_MenuContext context = Context();
};

TEST_F(Menus, TheDescribedMenuIsRead) {
    const WB_MenuDef menu = Read(MENU);
    EXPECT_EQ(menu.name, "one");
    ASSERT_EQ(menu.elements.size(), 5u);
    // Names are resolved to places in the element list, counted from 0: Root 0, Picture 1, Caption
    // 2, View 3, Graph 4. The parent, linked, popup and popup_text values below are all such
    // places.
    EXPECT_EQ(menu.elements[1].parent, 0);
    EXPECT_EQ(menu.elements[2].linked, 1);
    ASSERT_EQ(menu.elements[2].events.size(), 2u);
    EXPECT_EQ(menu.elements[2].events[0].commands.size(), 3u);
    EXPECT_EQ(menu.elements[2].events[1].lua, "OnCaption");
    // A resource ID holds the kind in its high half and the resource's number in its low half. For
    // the scene "scn" that is 1 and 9801, so 65536 + 9801 = 75337.
    EXPECT_EQ(menu.elements[3].node.resource_id, (1u << 16) | 9801u);
    const WB_MenuElement& graph = menu.elements[4];
    EXPECT_EQ(graph.popup, 0);
    EXPECT_EQ(graph.popup_text, 2);
    // A plane key is (layer + 1) * 1000 + batch, so 4001 is batch 1 of layer 3. With layers 0-20
    // and batches 1-998 the keys run from 1001 to 21998, and the description uses the highest of
    // them. 0 stands for no key.
    EXPECT_EQ(std::vector<uint32_t>(graph.graph.plane_keys, graph.graph.plane_keys + 4),
              (std::vector<uint32_t>{0, 4001, 0, 21998}));
    EXPECT_EQ(std::vector<uint8_t>(graph.graph.fixed_colour, graph.graph.fixed_colour + 4),
              (std::vector<uint8_t>{255, 10, 20, 30}));
    EXPECT_EQ(graph.graph.options, 5u);
}

// One edit each: the fault names the line and says what is wrong.
TEST_F(Menus, BadDescriptionsAreRefusedAtTheirLine) {
    // The two lengths on either side of the limit: 127 bytes has to be taken and 128 refused, for
    // Lua functions and for script names alike.
    const std::string lua127(127, 'x'), lua128(128, 'x');
    // Each edit changes the first match, so `parent = "Root"` is Picture's and `start = 0` is the
    // move command's. Snot is chosen for its hash: Root and Snot both reach 386 after two letters
    // and end alike, so both hash to 6428. Giving Root the parent View closes a ring, since View
    // already hangs under Root. Where a misplaced key is put in front of `kind`, it takes over the
    // line of the edit, so no line has to be given.
    const std::vector<Edit> cases = {
        {"kind = \"texture\"", "kind = \"dial\"", 0, "unknown kind \"dial\""},
        {"layer = 3", "layers = 3", 0, "unknown key \"layers\" in an element"},
        {"fov = 30", "fov = 30\nfont = \"F1.MET\"", 42, "key \"font\" is not one of a viewport element"},
        {"do = \"move\"", "do = \"jump\"", 0, "unknown command \"jump\""},
        {"message = 7", "message = 7, ease = [0, 255]", 0, "unknown key \"ease\" in command \"send\""},
        {"parent = \"Root\"", "parent = \"Nobody\"", 0, "no element \"Nobody\" in this menu"},
        {"parent = \"Root\"", "parent = \"Snot\"", 0, "no element \"Snot\" in this menu"},
        {"element = \"Picture\"", "element = \"Nobody\"", 0, "no element \"Nobody\" in this menu"},
        {"linked = \"Picture\"", "linked = \"Nobody\"", 0, "no element \"Nobody\" in this menu"},
        {"texture = \"tex\"", "texture = \"nope\"", 0, "no resource \"nope\" in resources.toml"},
        {"texture = \"tex\"", "texture = \"snd\"", 0, "resource \"snd\" is a sound, not a texture"},
        {"sound = \"snd\"", "sound = \"tex\"", 0, "resource \"tex\" is a texture, not a sound"},
        {"scene = \"scn\"", "scene = \"tex\"", 0, "resource \"tex\" is a texture, not a scene"},
        {"resource = \"m_one\"", "resource = \"m_two\"", 0, "resource \"m_two\" lists two.mnb, not one.mnb"},
        {"font = \"F2.MET\"", "font = \"F9.MET\"", 0, "no font \"F9.MET\" in fonts.toml"},
        {"text = \"hello\"", "text = \"hi\"", 0, "no text \"hi\" in english/menus.toml"},
        {"text = \"hello\"", "text = \"hello\"\nmax_length = 4", 0, "text \"hello\" in english is 5 bytes, more than its element's 4"},
        // Equal names and different names of equal hash are the same name to the game.
        {"name = \"View\"", "name = \"Picture\"", 0, "element \"Picture\" has the name hash of element \"Picture\""},
        {"name = \"View\"", "name = \"Snot\"", 0, "element \"Snot\" has the name hash of element \"Root\""},
        {"id = 200", "id = 101", 0, "event block 101 twice in one element"},
        {"id = 200", "id = 1000", 0, "\"id\" is 1000, outside 1-999"},
        {"id = 101", "id = 0", 0, "\"id\" is 0, outside 1-999"},
        {"lua = \"OnCaption\"", "lua = \"" + lua128 + "\"", 0, "Lua function name of 128 bytes, more than 127"},
        {"kind = \"menu\"", "kind = \"menu\"\nscript = \"" + lua128 + "\"", 6,
         "script name of 128 bytes, more than 127"},
        {"size = [1280, 720]", "size = [1280, 720]\nparent = \"View\"", 7, "element \"Root\" is its own ancestor"},
        {"parent = \"Root\"\ntexture", "parent = \"Picture\"\ntexture", 0, "element \"Picture\" is its own parent"},
        {"end = 20", "end = 32768", 0, "\"end\" is 32768, outside 0-32767"},
        {"start = 0", "start = -1", 0, "\"start\" is -1, outside 0-32767"},
        {"layer = 3", "layer = 21", 0, "\"layer\" is 21, outside 0-20"},
        {"layer = 3", "layer = -1", 0, "\"layer\" is -1, outside 0-20"},
        {"batch = 2", "batch = 999", 0, "\"batch\" is 999, outside 1-998"},
        {"fov = 30", "fov = 180", 0, "\"fov\" is 180, outside 1-179"},
        {"context = 3", "context = 46", 0, "\"context\" is 46, outside 0-45"},
        {"field = 9", "field = 1278", 0, "\"field\" is 1278, outside 0-1277"},
        {"context = 3", "context = 3, watch = 100", 0, "\"watch\" is a context slot 0-99 or 255"},
        {"context = 3", "context = 3, write = 100", 0, "\"write\" is a context slot 0-99 or 255"},
        {"context = 3", "context = 3, write = 254", 0, "\"write\" is a context slot 0-99 or 255"},
        {"context = 3", "context = 3, context_slot = 100", 0, "\"context_slot\" is 100, outside -1-99"},
        {"context = 3", "context = 3, back = 1", 0, "\"back\" must be true or false"},
        {"context = 3", "context = 3, exit = 128", 0, "\"exit\" is 128, outside 1-127"},
        {"kind = \"menu\"", "kind = \"menu\"\nhandler = \"\"", 6, "\"handler\" must be a name"},
        {"kind = \"menu\"", "kind = \"menu\"\nhandler = \"" + lua128 + "\"", 6,
         "handler \"" + lua128 + "\" is not one of the game's twelve screens"},
        {"context = 3", "context = 3, exit = 0", 0, "\"exit\" is 0, outside 1-127"},
        {"context = 3", "context = 3, back = 1", 0, "\"back\" must be true or false"},
        {"size = [1280, 720]", "size = [40000, 720]", 0, "\"size\" is 40000, outside 0-32767"},
        {"to = [10, 20, 0]", "to = [10, 20]", 0, "\"to\" must hold 3 numbers"},
        {"message = 7", "message = 1000", 0, "\"message\" is 1000, outside 1-999"},
        {"kind = \"viewport\"", "popup = \"Root\"\nkind = \"pent3d\"", 0, "key \"popup\" is not one of a pent3d element"},
        {"kind = \"viewport\"", "icon_options = 1\nkind = \"pie3d\"", 0,
         "key \"icon_options\" is not one of a pie3d element"},
        {"popup = \"Root\"", "popup = \"Picture\"", 0, "the pop-up \"Picture\" is not a menu"},
        {"popup_text = \"Caption\"", "popup_text = \"Root\"", 0, "the pop-up text \"Root\" is not a text"},
        {"popup = \"Root\"", "popup = \"Nobody\"", 0, "no element \"Nobody\" in this menu"},
        {"4001", "1000", 0, "\"label_planes\" holds a value that is neither 0 nor a plane key 1001-21998"},
        {"21998", "21999", 0, "\"label_planes\" holds a value that is neither 0 nor a plane key 1001-21998"},
        {"0, 4001, 0, 21998", "0, 4001, 0", 0,
         "\"label_planes\" must hold the x-max, y-max, x-min and y-min labels' plane keys"},
        {"bar_colour = [255, 10, 20, 30]", "bar_colour = [255, 10, 20, 300]", 0,
         "\"bar_colour\" has a byte outside 0-255"},
        {"graph_options = 5", "graph_options = 8", 0, "\"graph_options\" is 8, outside 0-7"},
    };
    ExpectRefused(MENU, cases);
    // The longest names the blocks hold are taken, and the highest slots.
    int64_t line = 0;
    // The top of each range is taken together in one binding: 99 is the last ordinary slot, and
    // 255 is accepted beside 0-99 for `watch` and `write`, while 254 is among the refused cases
    // above. `line` is needed for the call but not looked at.
    EXPECT_NO_THROW(Read(Apply(MENU, {"context = 3", "context = 3, watch = 99, write = 255, context_slot = 99", 0, ""}, line)));
    // The exit plug is the binding's word beside its key; an element without one leaves by none.
    EXPECT_EQ(Read(MENU).elements[2].node.binding.exit_word, 0u);
    // The plug fills the low seven bits of the exit word, which is why 127 is the highest one a
    // description may name. The next bit, worth 128, belongs to `back`.
    EXPECT_EQ(Read(Apply(MENU, {"context = 3", "context = 3, exit = 127", 0, ""}, line)).elements[2].node.binding.exit_word, 127u);
    // Back leaves through the exception path to the menu below, beside any plug.
    EXPECT_EQ(Read(Apply(MENU, {"context = 3", "context = 3, back = true", 0, ""}, line)).elements[2].node.binding.exit_word, 128u);
    EXPECT_EQ(Read(Apply(MENU, {"context = 3", "context = 3, back = false, exit = 2", 0, ""}, line)).elements[2].node.binding.exit_word, 2u);
    // Plug and back are combined, not exclusive: 2 + 128 = 130. The case before shows that `back =
    // false` adds nothing and leaves the plug's 2 alone, and that the order of the two keys makes
    // no difference.
    EXPECT_EQ(Read(Apply(MENU, {"context = 3", "context = 3, exit = 2, back = true", 0, ""}, line)).elements[2].node.binding.exit_word, 130u);
    EXPECT_NO_THROW(Read(Apply(MENU, {"lua = \"OnCaption\"", "lua = \"" + lua127 + "\"", 0, ""}, line)));
    // A text the user types into carries bit 15 of its flags; another text does not.
    const auto editable = [](const WB_MenuDef& menu) {
        int32_t texts = 0, marked = 0;
        for (const WB_MenuElement& e : menu.elements) {
            // Elements without a text key are left out of both counts. The total is part of the
            // answer, so "0 of 1" proves that a text was looked at and found unmarked, which a
            // bare count of 0 would not.
            if (e.text_key.empty()) continue;
            ++texts;
            if ((e.text.flags & (1u << 15)) != 0) ++marked;
        }
        return std::to_string(marked) + " of " + std::to_string(texts);
    };
    EXPECT_EQ(editable(Read(MENU)), "0 of 1");
    EXPECT_EQ(editable(Read(Apply(MENU, {"text = \"hello\"", "text = \"hello\"\neditable = true", 0, ""}, line))), "1 of 1");
    EXPECT_NO_THROW(Read(Apply(MENU, {"kind = \"menu\"", "kind = \"menu\"\nscript = \"" + lua127 + "\"", 0, ""}, line)));
}

// A handler names the screen callback that drives the menu: the name itself becomes a string of the menu, apart
// from the texts (a text key of the same spelling is another string); only the game's screens may be named.
// A viewport's entry block attaches an animation to its scene: the command carries the animation's resource ID,
// the direction, the start offset and the field of view, and names nothing but an animation.
TEST_F(Menus, AViewportAnimationCommandCarriesItsAnimationAndView) {
    const std::string menu = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "View"
kind = "viewport"
parent = "Root"
scene = "scn"
fov = 30

[[elements.events]]
id = 101
commands = [{ do = "vp_animate", start = 0, end = 1, animation = "anim", fov = 30 },
            { do = "vp_animate", start = 10, end = 60, animation = "anim", reverse = true, offset = 25, fov = 45.5 }]
)";
    const WB_MenuDef def = Read(menu);
    ASSERT_EQ(def.elements.size(), 2u);
    ASSERT_EQ(def.elements[1].events.size(), 1u);
    const std::vector<WB_MenuCommand>& commands = def.elements[1].events[0].commands;
    ASSERT_EQ(commands.size(), 2u);
    // What each command has to carry, in the order of the description. The first gives neither
    // `reverse` nor `offset`, so its row holds their defaults, false and 0; the second sets both
    // and uses a field of view with a fraction.
    const struct {
        int16_t start, end;
        bool reverse;
        float offset, fov;
    } expected[] = {{0, 1, false, 0.0f, 30.0f}, {10, 60, true, 25.0f, 45.5f}};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].code, 36u) << i;
        EXPECT_EQ(commands[i].start, expected[i].start) << i;
        EXPECT_EQ(commands[i].end, expected[i].end) << i;
        // A command does not hold its bytes but a callable that makes them when given a lookup
        // from a number to a 32-bit word. The lookup here always answers 0, so every value other
        // than zero in the payload comes from the command itself.
        const std::vector<uint8_t> payload = commands[i].payload([](int32_t) { return 0u; });
        ASSERT_EQ(payload.size(), 20u) << i;
        // The first of the payload's 20 bytes hold the animation as a resource ID, kind above
        // number, built the same way as a scene's ID. The rest follows at fixed places: flags at
        // 4, start offset at 8, camera at 12 and field of view at 16.
        EXPECT_EQ(BPC_GetU32(payload.data()), (uint32_t{WB_KIND_ANIMATION} << 16) | 9852u) << i;
        // Just bit 0 is compared, since that is where the direction is kept. The other bits of the
        // flag word are masked off and left open here.
        EXPECT_EQ(BPC_GetU16(payload.data() + 4) & 1u, expected[i].reverse ? 1u : 0u) << i;
        // Exact comparison is sound for these floats: 0, 25, 30 and 45.5 have exact binary forms,
        // so nothing is rounded between the text and the record.
        EXPECT_EQ(BPC_GetF32(payload.data() + 8), expected[i].offset) << i;
        EXPECT_EQ(BPC_GetU32(payload.data() + 12), 0u) << i << ": the scene's own camera";
        EXPECT_EQ(BPC_GetF32(payload.data() + 16), expected[i].fov) << i;
    }
    // The edits on `animation = "anim", fov = 30` can match only the first command, as the second
    // has other keys between the two. The command's field of view is held to 5-120, a narrower
    // range than the 1-179 of the viewport element itself, and it has no default: leaving it out
    // is a fault.
    ExpectRefused(menu, {
        {"animation = \"anim\", fov = 30", "animation = \"scn\", fov = 30", 0, "resource \"scn\" is a scene, not an animation"},
        {"animation = \"anim\", fov = 30", "animation = \"nope\", fov = 30", 0, "no resource \"nope\" in resources.toml"},
        {"animation = \"anim\", fov = 30", "animation = 3, fov = 30", 0, "\"animation\" must name a resource"},
        {"animation = \"anim\", fov = 30 }", "animation = \"anim\" }", 0, "missing key \"fov\""},
        {"fov = 45.5", "fov = 200", 0, "\"fov\" is 200, outside 5-120"},
        {"offset = 25", "offset = -1", 0, "\"offset\" is -1, outside 0-32767"},
        {"reverse = true", "reverse = 1", 0, "\"reverse\" must be true or false"},
        {"reverse = true", "sound = \"snd\"", 0, "unknown key \"sound\" in command \"vp_animate\""},
    });
}

// The way back: the command to the menu below carries one word, bit 0 set while that menu replays its re-entry.
TEST_F(Menus, ABackCommandCarriesItsReentryWord) {
    const std::string menu = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]
menu_flags = 4

[[elements.events]]
id = 516
commands = [{ do = "back", start = 0, end = 1 }, { do = "back", start = 2, reentry = false },
            { do = "back", start = 3, reentry = true }]
)";
    const WB_MenuDef def = Read(menu);
    ASSERT_EQ(def.elements.size(), 1u);
    EXPECT_EQ(def.elements[0].menu.flags, 4u);
    ASSERT_EQ(def.elements[0].events.size(), 1u);
    const std::vector<WB_MenuCommand>& commands = def.elements[0].events[0].commands;
    ASSERT_EQ(commands.size(), 3u);
    // The first command does not mention `reentry` and still expects 1, so replaying the re-entry
    // is the default and `reentry = false` is the way to turn it off. The third states the default
    // and has to give the same word.
    const uint32_t expected[] = {1, 0, 1};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].code, 27u) << i;
        const std::vector<uint8_t> payload = commands[i].payload([](int32_t) { return 0u; });
        ASSERT_EQ(payload.size(), 4u) << i;
        EXPECT_EQ(BPC_GetU32(payload.data()), expected[i]) << i;
    }
    // The replaced text belongs to the second command, the one with the explicit false. A number
    // is refused where true or false is wanted, so 0 cannot pass for false.
    ExpectRefused(menu, {
        {"reentry = false", "reentry = 0", 0, "\"reentry\" must be true or false"},
        {"reentry = false", "plug = 1", 0, "unknown key \"plug\" in command \"back\""},
    });
}

TEST_F(Menus, HandlersAreCompiledAsTheirNameAndBadOnesRefused) {
    int64_t line = 0;
    const std::string with = Apply(MENU, {"size = [1280, 720]", "size = [1280, 720]\nhandler = \"Home\"", 0, ""}, line);
    const WB_MenuDef menu = Read(with);
    EXPECT_EQ(menu.elements[0].handler, "Home");
    const WB_Menu compiled = cWB_Menus::Compile(menu, context.languages[0]);
    // A node names its handler by an index into the menu's string list. The list begins with an
    // empty string, so index 0 means no handler and a real one has to be above it.
    const uint16_t handler = compiled.nodes[0].callback_name, text = compiled.nodes[2].callback_name;
    ASSERT_GT(handler, 0);
    // Checked with an assertion that ends the test, because the next line uses the value as an
    // index and would read past the list if it were too large.
    ASSERT_LT(handler, compiled.strings.size());
    EXPECT_EQ(compiled.strings[handler], "Home");
    EXPECT_EQ(text, 0) << "an element without handler names none";
    // The handler and the caption go into the same string list. Counting "Hello" shows that the
    // caption's text is still there exactly once after the handler was added.
    EXPECT_EQ(std::count(compiled.strings.begin(), compiled.strings.end(), "Hello"), 1) << "the caption's text";

    // These edits start from the description that already has a valid handler. "hello" is a text
    // key, which shows that handlers are not looked up among the texts, and "home" shows that the
    // case of the letters counts.
    ExpectRefused(with, {{"handler = \"Home\"", "handler = \"\"", 0, "\"handler\" must be a name"},
                         {"handler = \"Home\"", "handler = \"hello\"", 0,
                          "handler \"hello\" is not one of the game's twelve screens"},
                         {"handler = \"Home\"", "handler = \"home\"", 0,
                          "handler \"home\" is not one of the game's twelve screens"},
                         {"handler = \"Home\"", "handler = 3", 0, "\"handler\" must be a name"}});
    EXPECT_NO_THROW(Read(Apply(with, {"handler = \"Home\"", "handler = \"Name Entry\"", 0, ""}, line)));
}

// The screen a menu runs is named in the menu's strings, as it stands in every language, once however many
// elements name it; an element without one names none.
TEST_F(Menus, AHandlerNamesItsScreenInTheMenusStrings) {
    int64_t line = 0;
    const std::string text = Apply(MENU, {"kind = \"menu\"", "kind = \"menu\"\nhandler = \"ClubSelection\"", 0, ""}, line);
    // Two edits one inside the other: the outer gives Picture the same handler that the inner text
    // already gives Root. The longer match, parent followed by texture, is what picks Picture;
    // `line` is overwritten by each edit and not used.
    const WB_Menu compiled = cWB_Menus::Compile(Read(Apply(text, {"parent = \"Root\"\ntexture", "parent = \"Root\"\nhandler = \"ClubSelection\"\ntexture", 0, ""}, line)),
                                                context.languages[0]);
    const uint16_t root = compiled.nodes[0].callback_name;
    ASSERT_GT(root, 0);
    ASSERT_LT(root, compiled.strings.size());
    EXPECT_EQ(compiled.strings[root], "ClubSelection");
    // Both nodes have to hold the same index, not two indices of equal strings, so the name is
    // stored once for the whole menu.
    EXPECT_EQ(compiled.nodes[1].callback_name, root);
    EXPECT_EQ(compiled.nodes[2].callback_name, 0);
}

TEST_F(Menus, NameHashMatchesTheGamesRule) {
    const std::pair<const char*, int32_t> cases[] = {{"", 0}, {"a", 97}, {"ab", 390}, {"abc", 1467}, {"\xE9", -23}};
    // The running value plus the byte is multiplied by the byte's position, counted from 1. "ab"
    // gives (97 + 98) * 2 = 390 and "abc" gives (390 + 99) * 3 = 1467. Bytes are signed: E9 hex is
    // 233 unsigned but counts as -23, so a hash can be negative. An empty name hashes to 0.
    for (const auto& [name, hash] : cases) EXPECT_EQ(WB_MenuNameHash(name), hash) << name;
}

// The same description damaged at random: read, or refused with a located fault, never anything else.
TEST_F(Menus, MutatedDescriptionsAreReadOrRefusedWithAFault) {
    // A fixed seed, so the damage is the same in each run and the round number in a failure
    // message is enough to find the text again.
    cWB_Random random(93);
    const std::string valid = MENU;
    int32_t refused = 0, read = 0;
    for (int32_t round = 0; round < 400; ++round) {
        const std::string bytes = WB_Mutate(valid, random);
        try {
            const WB_MenuDef menu = Read(bytes);
            // Compiling is part of the test: what the reader accepts has to be consistent enough
            // for the compiler, which may refuse it with a located fault but must not throw
            // anything else.
            cWB_Menus::Compile(menu, context.languages[0]);
            ++read;
        } catch (const cWB_Fault& fault) {
            ++refused;
            // A fault without a line would be useless to whoever wrote the description, so 0
            // counts as a failure even though the text was rightly refused.
            EXPECT_GT(fault.Line(), 0) << "round " << round << ": " << fault.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
    }
    // These two bounds keep the test meaningful. If nearly all damaged texts were read, the checks
    // would hardly be reached; if none were, the compiler would never see a changed description.
    EXPECT_GT(refused, 200);
    EXPECT_GT(read, 0);
}

// Two level bars on layer 4: one with a caption drawn through the layer's own batches, one whose caption names a
// batch, and a caption-less one.
const char* const PANELS = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Level"
kind = "level"
parent = "Root"
layer = 4
smooth_scroll = true
columns = 3
rows = 7
column_limit = 2
strip = false
title = "bye"
title_colour = [200, 10, 20, 30]
title_shadow = [255, 1, 2, 3]
title_offset = [-150, 12.5]
title_scale = [2, 0.5]
title_align = 2
title_option = true

[[elements]]
name = "Named"
kind = "level"
parent = "Root"
layer = 4
title = "hello"
title_batch = 7

[[elements]]
name = "Bare"
kind = "level"
parent = "Root"
layer = 4
frame_option = true
)";

TEST_F(Menus, LevelBarsAreCompiledWithTheirFrameAndCaption) {
    const WB_Menu menu = cWB_Menus::Compile(Read(PANELS), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 4u);
    // Strings are listed in the order in which elements use them, after the empty one at 0. The
    // caption indices below rest on this: "Bye" is 1 and "Hello" is 2.
    EXPECT_EQ(menu.strings, (std::vector<std::string>{"", "Bye", "Hello"}));
    const std::vector<uint8_t>& level = menu.nodes[1].body;
    // The 56 bytes are a frame block of 20, the strip word at 20 and a caption record of 32 from
    // byte 24. The same 20-byte frame block opens the other panel bodies, with columns at 12 and
    // rows at 14.
    ASSERT_EQ(level.size(), 56u);
    EXPECT_EQ(menu.nodes[1].id >> 16, 6059u);
    // The frame's flag word: `smooth_scroll` is bit 0, giving 1 here, and `frame_option` is bit 1,
    // giving the 2 that the bare bar expects further down.
    EXPECT_EQ(BPC_GetU32(level.data()), 1u);
    EXPECT_EQ(BPC_GetU16(level.data() + 12), 3u);
    EXPECT_EQ(BPC_GetU16(level.data() + 14), 7u);
    EXPECT_EQ(BPC_GetU16(level.data() + 16), 2u);
    EXPECT_EQ(BPC_GetU32(level.data() + 20), 0u);
    // The caption record in bytes: colour at 0, offset at 4 and 8, scale at 12 and 16, shadow
    // colour at 20, plane key at 24, string index at 28 and alignment at 30. Colours are stored as
    // alpha, red, green, blue, in the order they are written.
    const uint8_t* title = level.data() + 24;
    EXPECT_EQ(std::vector<uint8_t>(title, title + 4), (std::vector<uint8_t>{200, 10, 20, 30}));
    EXPECT_FLOAT_EQ(BPC_GetF32(title + 4), -150);
    EXPECT_FLOAT_EQ(BPC_GetF32(title + 8), 12.5f);
    EXPECT_FLOAT_EQ(BPC_GetF32(title + 12), 2);
    EXPECT_FLOAT_EQ(BPC_GetF32(title + 16), 0.5f);
    EXPECT_EQ(std::vector<uint8_t>(title + 20, title + 24), (std::vector<uint8_t>{255, 1, 2, 3}));
    EXPECT_EQ(BPC_GetU32(title + 24), 0u);
    EXPECT_EQ(BPC_GetU16(title + 28), 1u);
    // The alignment 0-3 takes the low two bits and `title_option` the next one, so alignment 2
    // with the option gives 2 + 4 = 6.
    EXPECT_EQ(BPC_GetU16(title + 30), 2u | 4u);

    const uint8_t* named = menu.nodes[2].body.data() + 24;
    // Batch 7 of layer 4 becomes the key (4 + 1) * 1000 + 7 = 5007. The first caption names no
    // batch and holds 0 in this place.
    EXPECT_EQ(BPC_GetU32(named + 24), 5007u);
    EXPECT_EQ(BPC_GetU16(named + 28), 2u);
    EXPECT_EQ(BPC_GetU32(menu.nodes[2].body.data() + 20), 1u) << "the strip unless told otherwise";

    const std::vector<uint8_t>& bare = menu.nodes[3].body;
    EXPECT_EQ(BPC_GetU32(bare.data()), 2u);
    // String index 0 is the empty string, which is how a bar without a title is told from one with
    // a title. The rest of the record is still filled, with white and an offset of (-200, 15).
    EXPECT_EQ(BPC_GetU16(bare.data() + 24 + 28), 0u) << "no caption";
    EXPECT_EQ(std::vector<uint8_t>(bare.data() + 24, bare.data() + 28), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(BPC_GetF32(bare.data() + 24 + 4), -200);
    EXPECT_FLOAT_EQ(BPC_GetF32(bare.data() + 24 + 8), 15);

    // Layer 4: the three bars share a batch for the sprite page, the first caption a batch for the font's page,
    // the second caption the batch it names.
    const WB_MenuLayer* layer = nullptr;
    for (const WB_MenuLayer& l : menu.layers)
        if (l.layer == 4) layer = &l;
    ASSERT_NE(layer, nullptr);
    std::vector<std::vector<uint32_t>> batches;
    for (const WB_MenuBatch& b : layer->batches) batches.push_back({b.key, b.static_capacity, b.dynamic_capacity});
    // Free batches are numbered from 5001 up. Each has room for four, the three bars and the first
    // caption, because which page ends up in which batch is not fixed beforehand. The batch named
    // by the second caption has to hold that one caption.
    EXPECT_EQ(batches, (std::vector<std::vector<uint32_t>>{{5001, 4, 4}, {5002, 4, 4}, {5007, 1, 1}}));
}

TEST_F(Menus, BadPanelKeysAreRefusedAtTheirLine) {
    // The keys of the level bar are held to the types and ranges of their record fields. The last
    // case puts `strip` on the menu, where it is a known key in the wrong place: the message names
    // the element's kind, unlike the one for a key nobody knows.
    const std::vector<Edit> cases = {
        {"title = \"bye\"", "title = \"nope\"", 0, "no text \"nope\" in english/menus.toml"},
        {"title_align = 2", "title_align = 4", 0, "\"title_align\" is 4, outside 0-3"},
        {"columns = 3", "columns = -1", 0, "\"columns\" is -1, outside 0-32767"},
        {"rows = 7", "rows = 32768", 0, "\"rows\" is 32768, outside 0-32767"},
        {"title_batch = 7", "title_batch = 999", 0, "\"title_batch\" is 999, outside 1-998"},
        {"strip = false", "strip = 0", 0, "\"strip\" must be true or false"},
        {"smooth_scroll = true", "smooth_scroll = 1", 0, "\"smooth_scroll\" must be true or false"},
        {"title_offset = [-150, 12.5]", "title_offset = [-150]", 0, "\"title_offset\" must hold 2 numbers"},
        {"title_colour = [200, 10, 20, 30]", "title_colour = [200, 10, 20]", 0,
         "\"title_colour\" must give alpha, red, green and blue"},
        {"size = [1280, 720]", "size = [1280, 720]\nstrip = true", 7, "key \"strip\" is not one of a menu element"},
    };
    ExpectRefused(PANELS, cases);
}

// A tick box in the second font with its caption above, and a slider with a caption, its number centred, value
// bands, the fill from the right and a range of 250.
const char* const SWITCHES = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Tick"
kind = "tick_box"
parent = "Root"
layer = 4
rows = 2
caption = "hello"
caption_place = 3
caption_colour = [255, 10, 20, 30]
caption_font = "F2.MET"

[[elements]]
name = "Slider"
kind = "slider"
parent = "Root"
layer = 4
range = 250
number_place = 3
bands = true
from_right = true
number_colour = [128, 1, 2, 3]
title = "bye"
)";

TEST_F(Menus, TickBoxesAndSlidersAreCompiledWithTheirRecords) {
    const WB_Menu menu = cWB_Menus::Compile(Read(SWITCHES), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    const std::vector<uint8_t>& tick = menu.nodes[1].body;
    // The tick box has its frame block of 20 bytes, the caption's place at 20, the caption itself
    // in the 64 bytes from 24 to 87, its colour at 88 and its font at 96.
    ASSERT_EQ(tick.size(), 100u);
    EXPECT_EQ(menu.nodes[1].id >> 16, 6052u);
    EXPECT_EQ(BPC_GetU16(tick.data() + 14), 2u);
    EXPECT_EQ(BPC_GetU32(tick.data() + 20), 3u);
    // The caption is read as a zero-terminated string from inside the record. It does not go into
    // the menu's string list, which is why the list at the end holds the slider's "Bye" and no
    // "Hello".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tick.data() + 24)), "Hello") << "the language's text, in place";
    EXPECT_EQ(std::vector<uint8_t>(tick.data() + 88, tick.data() + 92), (std::vector<uint8_t>{255, 10, 20, 30}));
    EXPECT_EQ(BPC_GetU32(tick.data() + 96), 2u);

    const std::vector<uint8_t>& slider = menu.nodes[2].body;
    ASSERT_EQ(slider.size(), 64u);
    EXPECT_EQ(menu.nodes[2].id >> 16, 6049u);
    EXPECT_EQ(std::vector<uint8_t>(slider.data() + 20, slider.data() + 24), (std::vector<uint8_t>{128, 1, 2, 3}));
    // The number's place takes the low bits, value bands add 8 and filling from the right adds 64,
    // so the word is 3 + 8 + 64 = 75.
    EXPECT_EQ(BPC_GetU32(slider.data() + 24), 3u | 8u | 64u);
    EXPECT_EQ(BPC_GetU32(slider.data() + 28), 250u);
    // The slider's caption record starts at byte 32 and is laid out like a level bar's, so its
    // string index is 28 bytes further on. Together they make the 64 bytes checked above.
    EXPECT_EQ(BPC_GetU16(slider.data() + 32 + 28), 1u) << "the caption's string";
    EXPECT_EQ(menu.strings, (std::vector<std::string>{"", "Bye"}));
}

TEST_F(Menus, BadTickBoxAndSliderKeysAreRefusedAtTheirLine) {
    // The tick box's caption field has 64 bytes and needs one for the closing zero. A text of 64
    // bytes is therefore the shortest that no longer fits, and one of 63 the longest that does.
    context.languages[0].texts["long"] = std::string(64, 'x');
    context.languages[0].texts["long63"] = std::string(63, 'x');
    const std::vector<Edit> cases = {
        {"caption = \"hello\"", "caption = \"long\"", 0, "caption \"long\" in english is longer than 63 bytes"},
        {"caption = \"hello\"", "caption = \"nope\"", 0, "no text \"nope\" in english/menus.toml"},
        {"caption_place = 3", "caption_place = 4", 0, "\"caption_place\" is 4, outside 0-3"},
        {"caption_font = \"F2.MET\"", "caption_font = \"F9.MET\"", 0, "no font \"F9.MET\" in fonts.toml"},
        {"range = 250", "range = 0", 0, "\"range\" is 0, outside 1-2147483647"},
        {"number_place = 3", "number_place = 8", 0, "\"number_place\" is 8, outside 0-3"},
        {"bands = true", "bands = 1", 0, "\"bands\" must be true or false"},
        {"range = 250", "range = 250\ncaption = \"hello\"", 25, "key \"caption\" is not one of a slider element"},
        {"caption_place = 3", "caption_place = 3\nstrip = true", 16, "key \"strip\" is not one of a tick_box element"},
    };
    ExpectRefused(SWITCHES, cases);
    int64_t line = 0;
    EXPECT_NO_THROW(Read(Apply(SWITCHES, {"caption = \"hello\"", "caption = \"long63\"", 0, ""}, line)))
        << "63 bytes fit";
}

// A tabbed box whose outline draws in batch 3 of layer 5, and a plain box that keeps the owner's plane.
const char* const BOXES = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Framed"
kind = "box"
parent = "Root"
layer = 4
pieces = [0, 3, 1, 4, 2]
outlined = true
outline_plane = 6003

[[elements]]
name = "Flat"
kind = "box"
parent = "Root"
layer = 4
plain = true
)";

TEST_F(Menus, BoxesCarryTheirPiecesAndOutlinePlaneInTheRecord) {
    const WB_Menu menu = cWB_Menus::Compile(Read(BOXES), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    // One row per box: the framed one with everything set, the plain one with the defaults. After
    // the 20-byte frame block come the plain word at 20, the five pieces from 24 to 43, the
    // outline switch at 48 and the outline's plane key at 52.
    const struct {
        size_t node;
        uint32_t plain;
        std::vector<uint32_t> pieces;
        uint32_t outlined;
        uint32_t plane_key;
    } cases[] = {{1, 0, {0, 3, 1, 4, 2}, 1, 6003}, {2, 1, {0, 0, 0, 0, 0}, 0, 0}};
    for (const auto& c : cases) {
        const std::vector<uint8_t>& box = menu.nodes[c.node].body;
        ASSERT_EQ(box.size(), 56u) << c.node;
        EXPECT_EQ(BPC_GetU32(box.data() + 20), c.plain) << c.node;
        std::vector<uint32_t> pieces;
        // The five pieces are read back one word each, at 24, 28, 32, 36 and 40. Their values in
        // the description are out of order and all different, so a sorted or shifted list would
        // show.
        for (size_t i = 0; i < 5; ++i) pieces.push_back(BPC_GetU32(box.data() + 24 + 4 * i));
        EXPECT_EQ(pieces, c.pieces) << c.node;
        EXPECT_EQ(BPC_GetU32(box.data() + 48), c.outlined) << c.node;
        EXPECT_EQ(BPC_GetU32(box.data() + 52), c.plane_key) << c.node;
    }
}

TEST_F(Menus, BadBoxKeysAreRefusedAtTheirLine) {
    // One message covers every bad value of this key, be it out of range, negative, fractional or
    // a string. Text in quotes is not converted, so "6003" is refused although the bare number is
    // valid.
    const char* const range = "\"outline_plane\" is neither 0 nor a plane key 1001-21998";
    const std::vector<Edit> cases = {
        {"outline_plane = 6003", "outline_plane = 1000", 0, range},
        {"outline_plane = 6003", "outline_plane = 21999", 0, range},
        {"outline_plane = 6003", "outline_plane = -6003", 0, range},
        {"outline_plane = 6003", "outline_plane = 6003.5", 0, range},
        {"outline_plane = 6003", "outline_plane = \"6003\"", 0, range},
        {"size = [1280, 720]", "size = [1280, 720]\noutline_plane = 1001", 7,
         "key \"outline_plane\" is not one of a menu element"},
    };
    ExpectRefused(BOXES, cases);
    // Both ends of the key range and the separate value 0 have to be taken. 1001 is batch 1 of
    // layer 0, and 21998 is batch 998 of layer 20.
    for (const char* edge : {"outline_plane = 1001", "outline_plane = 21998", "outline_plane = 0"}) {
        int64_t line = 0;
        EXPECT_NO_THROW(Read(Apply(BOXES, {"outline_plane = 6003", edge, 0, ""}, line))) << edge;
    }
}

// An info button with its caption to the right, no minimum width and its pop-up to the left, and a plain button.
const char* const BUTTONS = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Info"
kind = "button"
parent = "Root"
layer = 4
columns = 3
caption = "bye"
button_style = 1
caption_align = 2
popup_anchor = 2
min_width = -1

[[elements]]
name = "Plain"
kind = "button"
parent = "Root"
layer = 4
caption = "hello"
)";

TEST_F(Menus, ButtonsAreCompiledWithTheirRecords) {
    const WB_Menu menu = cWB_Menus::Compile(Read(BUTTONS), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    EXPECT_EQ(menu.strings, (std::vector<std::string>{"", "Bye", "Hello"}));
    const std::vector<uint8_t>& info = menu.nodes[1].body;
    ASSERT_EQ(info.size(), 28u);
    EXPECT_EQ(menu.nodes[1].id >> 16, 6053u);
    EXPECT_EQ(BPC_GetU16(info.data() + 12), 3u);
    // Four values share this word. The caption's string index, 1, fills the low 16 bits, and the
    // style, 1, starts at bit 18 with three bits for its range 0-7. The anchor and the alignment,
    // both 2 here, start at bits 16 and 21. The sum is 4587521.
    EXPECT_EQ(BPC_GetU32(info.data() + 20), 1u | 2u << 16 | 1u << 18 | 2u << 21);
    // The word is stored unsigned and has to be read back as signed, since -1 is a value of its
    // own here and not a width. It is also the lowest that the reader takes: -2 is refused.
    EXPECT_EQ(static_cast<int32_t>(BPC_GetU32(info.data() + 24)), -1);
    // The defaults: anchor 1, style 0, centred, a middle of at least 100.
    const std::vector<uint8_t>& plain = menu.nodes[2].body;
    ASSERT_EQ(plain.size(), 28u);
    // The plain button gives nothing but its caption, string 2, so the rest of the word is
    // defaults: 2 + 65536 + 2097152 = 2162690.
    EXPECT_EQ(BPC_GetU32(plain.data() + 20), 2u | 1u << 16 | 1u << 21);
    EXPECT_EQ(BPC_GetU32(plain.data() + 24), 100u);
}

TEST_F(Menus, BadButtonKeysAreRefusedAtTheirLine) {
    // Each limit is tried one step outside its range, which keeps a value from spilling into its
    // neighbour in the packed word: a style of 8, for example, would need a fourth bit.
    const std::vector<Edit> cases = {
        {"caption = \"bye\"", "caption = \"nope\"", 0, "no text \"nope\" in english/menus.toml"},
        {"button_style = 1", "button_style = 8", 0, "\"button_style\" is 8, outside 0-7"},
        {"caption_align = 2", "caption_align = 3", 0, "\"caption_align\" is 3, outside 0-2"},
        {"popup_anchor = 2", "popup_anchor = 4", 0, "\"popup_anchor\" is 4, outside 0-3"},
        {"min_width = -1", "min_width = -2", 0, "\"min_width\" is -2, outside -1-32767"},
        {"min_width = -1", "min_width = -1\nstrip = true", 19, "key \"strip\" is not one of a button element"},
    };
    ExpectRefused(BUTTONS, cases);
}

// A select box with its text to the left in the second font, stepping a linked list in the arrow look with its
// counter, and one with an item binding and the defaults.
const char* const SELECTS = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Pages"
kind = "select_box"
parent = "Root"
layer = 4
select_align = 0
linked_list = true
arrows = true
upper_case = true
counter = true
no_wrap = true
text_colour = [255, 10, 20, 30]
text_font = "F2.MET"
font_size = 30
text_offset = -2

[[elements]]
name = "Items"
kind = "select_box"
parent = "Root"
layer = 4
item_context = 45
item_field = 1277
)";

TEST_F(Menus, SelectBoxesAreCompiledWithTheirRecords) {
    const WB_Menu menu = cWB_Menus::Compile(Read(SELECTS), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    const std::vector<uint8_t>& pages = menu.nodes[1].body;
    ASSERT_EQ(pages.size(), 52u);
    EXPECT_EQ(menu.nodes[1].id >> 16, 6047u);
    // The alignment sits in the lowest bits and is 0 here, for text to the left, so it adds
    // nothing. What remains is the switches: 8 + 16 + 64 + 128 + 256 = 472.
    EXPECT_EQ(BPC_GetU32(pages.data() + 20), 8u | 16u | 64u | 128u | 256u);
    EXPECT_EQ(std::vector<uint8_t>(pages.data() + 32, pages.data() + 36), (std::vector<uint8_t>{255, 10, 20, 30}));
    EXPECT_EQ(BPC_GetU16(pages.data() + 40), 2u);
    EXPECT_EQ(BPC_GetU16(pages.data() + 42), 1u);
    EXPECT_FLOAT_EQ(BPC_GetF32(pages.data() + 44), 30);
    EXPECT_FLOAT_EQ(BPC_GetF32(pages.data() + 48), -2);
    const std::vector<uint8_t>& items = menu.nodes[2].body;
    ASSERT_EQ(items.size(), 52u);
    // With no switch given, the word is the default alignment alone. The same place held 472 for
    // the other box, whose explicit 0 replaced this 1.
    EXPECT_EQ(BPC_GetU32(items.data() + 20), 1u) << "centred";
    // Field and context are the highest that the reader takes, 1277 and 45, and they come back
    // unchanged; the refused cases below use 1278 and 46.
    EXPECT_EQ(BPC_GetU32(items.data() + 24), 1277u);
    EXPECT_EQ(BPC_GetU32(items.data() + 28), 45u);
    EXPECT_EQ(BPC_GetU16(items.data() + 40), 0u) << "the default font";
    // The size of the text when the description gives none is 60, where the first box asks for 30.
    EXPECT_FLOAT_EQ(BPC_GetF32(items.data() + 44), 60);
}

TEST_F(Menus, BadSelectBoxKeysAreRefusedAtTheirLine) {
    const std::vector<Edit> cases = {
        {"select_align = 0", "select_align = 3", 0, "\"select_align\" is 3, outside 0-2"},
        {"arrows = true", "arrows = 1", 0, "\"arrows\" must be true or false"},
        {"item_context = 45", "item_context = 46", 0, "\"item_context\" is 46, outside 0-45"},
        {"item_field = 1277", "item_field = 1278", 0, "\"item_field\" is 1278, outside 0-1277"},
        {"text_font = \"F2.MET\"", "text_font = \"F9.MET\"", 0, "no font \"F9.MET\" in fonts.toml"},
        {"item_field = 1277", "item_field = 1277\ncaption = \"hello\"", 31,
         "key \"caption\" is not one of a select_box element"},
    };
    ExpectRefused(SELECTS, cases);
}

// A scroll bar of its own list: the frame block alone; keys of other panels are refused.
TEST_F(Menus, ScrollBarsAreCompiledWithTheirFrameBlock) {
    const char* const bar = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Bar"
kind = "scroll_bar"
parent = "Root"
size = [14, 200]
rows = 7
smooth_scroll = true
)";
    const WB_Menu menu = cWB_Menus::Compile(Read(bar), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 2u);
    const std::vector<uint8_t>& block = menu.nodes[1].body;
    ASSERT_EQ(block.size(), 20u);
    EXPECT_EQ(menu.nodes[1].id >> 16, 6055u);
    EXPECT_EQ(BPC_GetU32(block.data()), 1u);
    EXPECT_EQ(BPC_GetU16(block.data() + 14), 7u);
    // `plain` is a valid key of a box, so it is the kind of element that makes it wrong here. The
    // added line is the fourteenth of the description, counted from its first line, which names
    // the resource.
    ExpectRefused(bar, {{"rows = 7", "rows = 7\nplain = true", 14, "key \"plain\" is not one of a scroll_bar element"}});
}

// A line graph drawing its series with auto-scale and crosses, its shadow off, and one left to its defaults.
const char* const LINE_GRAPHS = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Series"
kind = "line_graph"
parent = "Root"
size = [400, 130]
rows = 3
auto_scale = true
shadow = false
draw_mode = 1
line_thickness = 3
marker_size = 2
marker_colour = [255, 10, 20, 30]
grid_spacing = 25
marker_kind = 3

[[elements]]
name = "Plain"
kind = "line_graph"
parent = "Root"
)";

TEST_F(Menus, LineGraphsAreCompiledWithTheirRecords) {
    const WB_Menu menu = cWB_Menus::Compile(Read(LINE_GRAPHS), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    EXPECT_EQ(BPC_GetU16(menu.nodes[1].body.data() + 14), 3u) << "the frame block";
    // The second is left alone: grid and shadow, the grid drawn alone, lines of 2, white markers of 1, none shown,
    // spacing 20.
    const struct {
        uint32_t flags, mode, thickness, size;
        std::vector<uint8_t> colour;
        uint32_t spacing, kind;
    } expected[] = {{1u | 2u, 1, 3, 2, {255, 10, 20, 30}, 25, 3}, {1u | 4u, 2, 2, 1, {255, 255, 255, 255}, 20, 0}};
    // Element 0 is the menu, so the graphs are nodes 1 and 2. The body is the 20-byte frame block
    // and seven words more: flags, mode, thickness, marker size, marker colour, grid spacing and
    // marker kind.
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<uint8_t>& block = menu.nodes[1 + i].body;
        ASSERT_EQ(block.size(), 48u);
        EXPECT_EQ(menu.nodes[1 + i].id >> 16, 6056u);
        const uint8_t* at = block.data() + 20;
        // The marker colour lies between the size and the spacing, at 16 from the start of the
        // graph's own part. The list of words steps over it, and it is compared as four bytes
        // afterwards.
        EXPECT_EQ((std::vector<uint32_t>{BPC_GetU32(at), BPC_GetU32(at + 4), BPC_GetU32(at + 8), BPC_GetU32(at + 12),
                                         BPC_GetU32(at + 20), BPC_GetU32(at + 24)}),
                  (std::vector<uint32_t>{expected[i].flags, expected[i].mode, expected[i].thickness, expected[i].size,
                                         expected[i].spacing, expected[i].kind}))
            << "graph " << i;
        EXPECT_EQ(std::vector<uint8_t>(at + 16, at + 20), expected[i].colour) << "graph " << i;
    }
    for (const WB_MenuLayer& layer : menu.layers)
        EXPECT_EQ(layer.batches.size(), 0u) << "drawn in lines, the graphs need no texture";
}

TEST_F(Menus, BadLineGraphKeysAreRefusedAtTheirLine) {
    // The drawing mode accepts -1 as well as 0-2, so both -2 and 3 are needed to show its limits.
    // A marker size or grid spacing of 0 lies inside its range, while a line needs a thickness of
    // at least 1.
    const std::vector<Edit> cases = {
        {"draw_mode = 1", "draw_mode = 3", 0, "\"draw_mode\" is 3, outside -1-2"},
        {"draw_mode = 1", "draw_mode = -2", 0, "\"draw_mode\" is -2, outside -1-2"},
        {"line_thickness = 3", "line_thickness = 0", 0, "\"line_thickness\" is 0, outside 1-64"},
        {"marker_size = 2", "marker_size = -1", 0, "\"marker_size\" is -1, outside 0-64"},
        {"grid_spacing = 25", "grid_spacing = -20", 0, "\"grid_spacing\" is -20, outside 0-4096"},
        {"marker_kind = 3", "marker_kind = 5", 0, "\"marker_kind\" is 5, outside 0-4"},
        {"shadow = false", "shadow = 0", 0, "\"shadow\" must be true or false"},
        {"marker_colour = [255, 10, 20, 30]", "marker_colour = [255, 10]", 0,
         "\"marker_colour\" must give alpha, red, green and blue"},
        {"marker_kind = 3", "marker_kind = 3\ncaption = \"hello\"", 22, "key \"caption\" is not one of a line_graph element"},
    };
    ExpectRefused(LINE_GRAPHS, cases);
}

// Elements handled by one of the game's screens (its name a string of the menu, once) and conditions by name.
const char* const HANDLED = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]
handler = "Options"
condition = "HomeE - Cur Mess a Player - WITH CLUB"

[[elements]]
name = "Inner"
kind = "menu"
parent = "Root"
condition = 58
handler = "Options"

[[elements]]
name = "Caption"
kind = "text"
parent = "Root"
text = "hello"
handler = "Rank Friends"
)";

TEST_F(Menus, HandlersAndConditionNamesAreCompiled) {
    const WB_MenuDef def = Read(HANDLED);
    // A condition may be given by name or by number. The name on Root is looked up and gives 57;
    // the 58 on Inner is taken as it stands.
    EXPECT_EQ(def.elements[0].menu.condition, 57);
    EXPECT_EQ(def.elements[1].menu.condition, 58);
    const WB_Menu menu = cWB_Menus::Compile(def, context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    // The strings follow the order of use. Options is stored once for the two menus, and the
    // caption's text comes before its own handler, which is why "Rank Friends" is 3 and not 2.
    EXPECT_EQ(menu.strings, (std::vector<std::string>{"", "Options", "Hello", "Rank Friends"}));
    const uint16_t handlers[] = {1, 1, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.nodes[i].callback_name, handlers[i]) << i;
        // The same index is looked for in the bytes of the node header, at offset 156, so both the
        // compiled node and its written form are covered.
        EXPECT_EQ(BPC_GetU16(WB_BuildMenuNodeHeader(menu.nodes[i]).data() + 156), handlers[i]) << i;
    }
}

TEST_F(Menus, UnknownHandlersAndConditionNamesAreRefused) {
    // Names must match letter for letter: a small f or a small h is enough for a refusal. The text
    // from `handler` to `condition` picks Root's handler, and a number is refused there although a
    // condition may be one.
    const std::vector<Edit> cases = {
        {"handler = \"Rank Friends\"", "handler = \"Rank friends\"", 0,
         "handler \"Rank friends\" is not one of the game's twelve screens"},
        {"handler = \"Options\"\ncondition", "handler = 11\ncondition", 0, "\"handler\" must be a name"},
        {"condition = \"HomeE", "condition = \"homeE", 0,
         "no flow-if condition \"homeE - Cur Mess a Player - WITH CLUB\""},
    };
    ExpectRefused(HANDLED, cases);
}

// A world of two menus and two widgets, read and made as ktworld does.
class MenuWorld : public Menus {
protected:
    // Writes the inputs to a folder and fills in by hand the parts of a world that menus are made
    // from. No widgets.toml is written, so each test decides whether there is one. Russian has no
    // texts of its own and is there to show that it takes those of the first language.
    void SetUp() override {
        folder.Write("ui/menus/one.toml", MENU);
        folder.Write("ui/menus/two.toml",
                     "resource = \"m_two\"\n[[elements]]\nname = \"Master\"\nkind = \"poly\"\nsize = [64, 64]\n");
        folder.Write("text/english/menus.toml", "hello = \"Hello\"\nbye = \"Bye\"\nbadge = \"Badge\"\n");
        world.ui_folder = folder.Path("ui");
        world.ui.resources = context.resources;
        world.fonts.fonts.resize(2);
        world.fonts.fonts[0].name = "F1.MET";
        world.fonts.fonts[1].name = "F2.MET";
        WB_Language english;
        english.folder = "english";
        WB_Language russian;
        russian.folder = "russian";
        russian.code_page = 1251;
        world.languages = {english, russian};
    }
    WB_World world;
};

TEST_F(MenuWorld, ElementNumbersRunOnAcrossTheMenus) {
    const WB_Menus menus = cWB_Menus::Read(world);
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_EQ(menus.menus[0].first, 1u);
    // Numbers start at 1 and do not restart with each menu. The first menu has five elements,
    // numbers 1-5, so the second begins at 6, and adding an element to the first would move every
    // number of the second.
    EXPECT_EQ(menus.menus[1].first, 6u);
    std::map<std::string, std::string> files;
    cWB_Menus::Add(files, menus);
    // Both sets and both languages, the second taking the first's texts; no widgets.toml, no widget files.
    for (const char* path : {"data/pc/low/english/one.mnb", "data/pc/medium/russian/one.mnb",
                             "data/pc/low/russian/two.mnb", "data/pc/medium/english/two.mnb"})
        EXPECT_EQ(files.count(path), 1u) << path;
    // A world without widgets.toml gets no widget files at all. One that has the file but lists no
    // widget gets files with no records in them, which is another test's case.
    EXPECT_EQ(files.count("assets/english/widgets.bin"), 0u);
}

TEST_F(MenuWorld, WidgetRecordsAndTheirNamesFollowTheDescription) {
    folder.Write("ui/widgets.toml", R"([[widgets]]
number = 3
menu = "two"
name = "badge"
short = "bye"
first_group = true
categories = 5

[[widgets]]
number = 1
menu = "one"
name = "hello"
)");
    std::map<std::string, std::string> files;
    cWB_Menus::Add(files, cWB_Menus::Read(world));
    for (const char* language : {"english", "russian"}) {
        const std::string stem = std::string("assets/") + language + "/widgets.";
        const std::string& bin = files[stem + "bin"];
        // Records are placed by widget number, not by order in the description: the file lists 3
        // before 1, and the unused 2 leaves a record of zeros. The size is a head of 16 bytes plus
        // 3 * 8.
        ASSERT_EQ(bin.size(), 16u + 3 * 8) << language;  // numbers 1-3, the second empty
        const auto* p = reinterpret_cast<const uint8_t*>(bin.data());
        EXPECT_EQ(BPC_GetU32(p + 8), 3u);
        struct Want {
            uint32_t number, menu, name1, name2, first, categories;
        };
        // The expected values of each record in number order. The menu is the resource's number, 7
        // or 8; the names are indices into the string block, where Badge is 1, Bye 2 and Hello 3,
        // and 0 says there is no short name.
        const Want wants[] = {{1, 7, 3, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {3, 8, 1, 2, 1, 5}};
        for (size_t i = 0; i < 3; ++i) {
            const uint32_t w0 = BPC_GetU32(p + 16 + 8 * i), w1 = BPC_GetU32(p + 20 + 8 * i);
            const Want& w = wants[i];
            // Each record is two packed words. Word 0 has the first-of-group bit, then 16 bits for
            // the short name and 14 for the menu from bit 17. Word 1 has 16 bits for the name from
            // bit 1 and 5 for the widget number from bit 17, which is why numbers end at 31.
            EXPECT_EQ((w1 >> 17) & 31u, w.number) << i;
            EXPECT_EQ((w0 >> 17) & 0x3FFFu, w.menu) << i;
            EXPECT_EQ((w1 >> 1) & 0xFFFFu, w.name1) << i;
            EXPECT_EQ((w0 >> 1) & 0xFFFFu, w.name2) << i;
            EXPECT_EQ(w0 & 1u, w.first) << i;
            // Categories are widget flag bits 3-10: bit 3 in word 1, bit 4 in word 0's top bit, 5-10 in word 1.
            const uint32_t categories = (w1 & 1u) | ((w0 >> 31) << 1) | (((w1 >> 22) & 0x3Fu) << 2);
            EXPECT_EQ(categories, w.categories) << i;
        }
        // The length is given because the block contains zero bytes, at which a plain string
        // literal would end. It counts 1 + 6 + 4 + 6 = 17: the empty string, then each name with
        // its closing zero.
        EXPECT_EQ(files[stem + "sin"], std::string("\0Badge\0Bye\0Hello\0", 17)) << language;
        // Four bytes for each of the four strings, the empty one at the start included.
        EXPECT_EQ(files[stem + "sof"].size(), 16u);
    }
}

TEST_F(MenuWorld, NoWidgetsGiveEmptyWidgetFiles) {
    folder.Write("ui/widgets.toml", "# none yet\n");
    std::map<std::string, std::string> files;
    cWB_Menus::Add(files, cWB_Menus::Read(world));
    const std::string& bin = files["assets/english/widgets.bin"];
    ASSERT_EQ(bin.size(), 16u);
    EXPECT_EQ(BPC_GetU32(reinterpret_cast<const uint8_t*>(bin.data()) + 8), 0u);
    // Even with no names the block holds the empty string, so index 0 stays valid.
    EXPECT_EQ(files["assets/english/widgets.sin"], std::string(1, '\0'));
}

TEST_F(MenuWorld, BadWidgetsAreRefusedAtTheirLine) {
    const char* const WIDGET = "[[widgets]]\nnumber = 1\nmenu = \"two\"\nname = \"badge\"\n";
    const std::vector<Edit> cases = {
        {"number = 1", "number = 32", 0, "\"number\" is 32, outside 1-31"},
        {"number = 1", "number = 0", 0, "\"number\" is 0, outside 1-31"},
        {"menu = \"two\"", "menu = \"three\"", 0, "no menu \"three\" in menus/"},
        {"name = \"badge\"", "name = \"nothing\"", 0, "no text \"nothing\" in english/menus.toml"},
        {"name = \"badge\"", "name = \"badge\"\n[[widgets]]\nnumber = 1\nmenu = \"one\"\nname = \"bye\"", 6,
         "widget 1 twice"},
    };
    for (const Edit& c : cases) {
        int64_t line = 0;
        // Widgets are read as part of the world, not through a single menu, so the shared helper
        // for refused menus does not serve here and its steps are repeated. Each case overwrites
        // the file before the world is read again.
        folder.Write("ui/widgets.toml", Apply(WIDGET, c, line));
        try {
            cWB_Menus::Read(world);
            ADD_FAILURE() << c.to << ": read";
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Message(), c.message) << c.to;
            EXPECT_EQ(fault.Line(), c.line != 0 ? c.line : line) << c.to << ": " << fault.what();
        }
    }
}

// Layer 3 shows one texture twice, two fonts and a solid quad; layer 5 a viewport's picture and a quad with a batch
// of its own; layer 7 only an element with a batch of its own.
const char* const LAYERED = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Picture"
kind = "texture"
parent = "Root"
texture = "tex"
layer = 3

[[elements]]
name = "Again"
kind = "texture"
parent = "Root"
texture = "tex"
layer = 3

[[elements]]
name = "Caption"
kind = "text"
parent = "Root"
font = "F1.MET"
text = "hello"
layer = 3

[[elements]]
name = "Label"
kind = "text"
parent = "Root"
font = "F2.MET"
text = "bye"
layer = 3

[[elements]]
name = "Bar"
kind = "poly"
parent = "Root"
layer = 3

[[elements]]
name = "View"
kind = "viewport"
parent = "Root"
scene = "scn"
layer = 5

[[elements]]
name = "Frame"
kind = "poly"
parent = "Root"
layer = 5
batch = 1

[[elements]]
name = "Own"
kind = "texture"
parent = "Root"
texture = "tex"
layer = 7
batch = 2

[[elements]]
name = "Tile"
kind = "box"
parent = "Root"
layer = 9
)";

class MenuLayers : public zplane::RecordingTest {
protected:
    // Reads and compiles the layered description afresh. The class builds on the recording fixture
    // and not on the menu one, so it has a folder and a context of its own below.
    WB_Menu Compiled() {
        const WB_MenuDef menu = cWB_Menus::ReadMenu(folder.Write("ui/menus/one.toml", LAYERED), context);
        return cWB_Menus::Compile(menu, context.languages[0]);
    }
    static const WB_MenuLayer* Layer(const WB_Menu& menu, uint32_t layer) {
        for (const WB_MenuLayer& l : menu.layers)
            if (l.layer == layer) return &l;
        // Null means that the menu has no such layer. A caller has to check this first, and the
        // pointer leads into the given menu, so it is good only while that menu lives.
        return nullptr;
    }
    TestFolder folder;
    WB_MenuContext context = Context();
};

// Each layer has a free batch for every texture, font page or picture its elements may show (a texture shown twice
// counts once), each with room for all of them, numbered around the batches elements name.
TEST_F(MenuLayers, EachLayerGetsAFreeBatchPerTextureItsElementsMayShow) {
    const WB_Menu menu = Compiled();
    using Batches = std::vector<std::vector<uint32_t>>;
    // Layer 3 has five elements without a named batch, so its default batch holds 5, but its free
    // batches hold 4, as the solid quad needs no texture. On layer 5 the named batch 1 is already
    // 6001, so the free one for the viewport's picture becomes 6002. On layer 7 the one element
    // names its batch and nothing is left for the default.
    const struct {
        uint32_t layer, default_capacity;
        Batches batches;  // key, static and dynamic capacity
    } cases[] = {{3, 5, {{4001, 4, 4}, {4002, 4, 4}, {4003, 4, 4}}},
                 {5, 1, {{6001, 1, 1}, {6002, 1, 1}}},
                 {7, 0, {{8002, 1, 1}}},
                 // A box: its page and the outline's corner and two edges, each a picture of its own.
                 {9, 1, {{10001, 4, 4}, {10002, 4, 4}, {10003, 4, 4}, {10004, 4, 4}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const WB_MenuLayer* layer = Layer(menu, c.layer);
        ASSERT_NE(layer, nullptr);
        // The default batch has to hold whatever finds no texture batch, and the static and the
        // dynamic side get equal room, since an element may be drawn through either.
        EXPECT_EQ(layer->static_capacity, c.default_capacity);
        EXPECT_EQ(layer->dynamic_capacity, c.default_capacity);
        Batches batches;
        for (const WB_MenuBatch& b : layer->batches) batches.push_back({b.key, b.static_capacity, b.dynamic_capacity});
        EXPECT_EQ(batches, c.batches);
    }
}

// The written block read by the engine's layer system: a textured quad and a text quad each bind a free batch to
// their page, a second quad of the same texture joins it, a solid quad takes the default batch and a named batch
// is found by its key. A fourth page finds no batch: there is one per page the layer may show.
TEST_F(MenuLayers, TheLayerSystemFindsABatchForEveryQuadTheMenuMayDraw) {
    const std::vector<uint8_t> file = WB_BuildMenuFile(Compiled());
    ASSERT_GE(file.size(), 8u);
    // The file opens with two 32-bit sizes. The layers come after both of the blocks they measure,
    // so their start is 8 bytes plus the two sizes.
    const size_t block = 8 + static_cast<size_t>(BPC_GetU32(file.data())) + BPC_GetU32(file.data() + 4);
    ASSERT_LT(block, file.size());
    cBPC_Reader cursor(file.data() + block, file.size() - block);
    cZE_ZPlane_System layers;
    ASSERT_EQ(layers.Load(cursor), BPC_ERR_OK);

    cZE_Texture picture, font_one, font_two, stray;
    const GLuint names[] = {7, 8, 9, 10};
    cZE_Texture* pages[] = {&picture, &font_one, &font_two, &stray};
    // The GL names are made-up numbers that serve to tell the pages apart; no texture is created
    // for them. `stray` is the page that no element of the menu shows.
    for (int i = 0; i < 4; ++i) pages[i]->AdoptGLName(names[i], 64, 64);
    zplane::QuadStrip texture_quad, again, text_quad, other_font, solid, own, lost;
    texture_quad.SetTexture(&picture);
    again.SetTexture(&picture);
    text_quad.SetTexture(&font_one);
    other_font.SetTexture(&font_two);
    lost.SetTexture(&stray);
    own.SetTexture(&picture);
    own.SetPlaneKey(8002);
    own.SetLayer(7);
    // This quad is assigned outside the loop because the loop puts its quads on layer 3. It has to
    // be found on layer 7 by its key, 8002.
    layers.AssignBatch(&own);
    // The order matters, since a free batch goes to the first quad that brings a new page. Picture
    // and the two fonts take the three batches of layer 3, `again` joins the first, and `lost` has
    // to come last to find them all taken.
    for (zplane::QuadStrip* q : {&texture_quad, &again, &text_quad, &other_font, &solid, &lost}) {
        q->SetLayer(3);
        layers.AssignBatch(q);
    }
    // A null batch ends the test here, because the lines below follow the pointers.
    ASSERT_NE(texture_quad.batch, nullptr);
    ASSERT_NE(text_quad.batch, nullptr);
    EXPECT_EQ(texture_quad.batch->GetTexture(), &picture);
    EXPECT_EQ(text_quad.batch->GetTexture(), &font_one);
    EXPECT_NE(text_quad.batch, texture_quad.batch);
    EXPECT_EQ(again.batch, texture_quad.batch);
    ASSERT_NE(other_font.batch, nullptr);
    EXPECT_EQ(other_font.batch->GetTexture(), &font_two);
    EXPECT_EQ(solid.batch, layers.GetDefaultBatch(3));
    ASSERT_NE(own.batch, nullptr);
    EXPECT_EQ(own.batch->GetKey(), 8002u);
    EXPECT_EQ(lost.batch, nullptr);
    // A quad left without a batch is not an error to the layer system: `lost` has none, and no
    // error code was set.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// A sheet of two pages under its empty-list notice: a text and a progress column named by their header texts, the
// highlight on the second, then an icon and a level column; its cursor and band on batch 3 of layer 4.
const char* const SHEETS = R"(resource = "m_one"

[[elements]]
name = "Root"
kind = "menu"
size = [1280, 720]

[[elements]]
name = "Empty"
kind = "menu"
parent = "Root"

[[elements]]
name = "Sheet"
kind = "spread_sheet"
parent = "Root"
size = [400, 130]
layer = 4
binding = { context = 19, field = 1254 }
header_height = 30
row_height = 25
row_cursor = true
scroll_bar = false
planes = [0, 3, 3, 0]
empty_notice = "Empty"

[[elements.pages]]
name = "hello"
highlight = "Bar"
columns = [
  { name = "Name", kind = "text", width = 150, gap = 4, header = "bye", field = 1255, context = 19, selection = true, text_colour = [255, 10, 20, 30], font = "F2.MET", align = 2 },
  { name = "Bar", kind = "progress", width = 90, field = 1256, context = 19, bands = true },
]

[[elements.pages]]
columns = [
  { kind = "icon", width = 20, field = 1257, colour_from_data = true },
  { kind = "level", width = 60, gap = 8, header = "hello", field = 1258, options = 5 },
]
)";

// The record, then per page its record and per column its own, the header's text record and the template's.
TEST_F(Menus, SheetsAreCompiledWithTheirPagesAndColumns) {
    const WB_Menu menu = cWB_Menus::Compile(Read(SHEETS), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    const WB_MenuNode& node = menu.nodes[2];
    EXPECT_EQ(node.id >> 16, 6046u);
    const std::vector<uint8_t>& b = node.body;
    ASSERT_GE(b.size(), 56u);
    // Row cursor (3 -> bit 10) and the header band (8 -> bit 14); no scroll bar.
    EXPECT_EQ(BPC_GetU32(b.data() + 20), (1u << 10) | (1u << 14));
    EXPECT_EQ(BPC_GetU32(b.data() + 24), 2u) << "pages";
    EXPECT_EQ(BPC_GetU32(b.data() + 28), 30u);
    EXPECT_EQ(BPC_GetU32(b.data() + 32), 25u);
    // The `planes` of a sheet are batch numbers on its own layer, so 3 on layer 4 becomes 5003. A
    // 0 names no batch and stays 0, not 5000.
    const uint32_t keys[4] = {0, 5003, 5003, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BPC_GetU32(b.data() + 36 + 4 * i), keys[i]) << "plane key " << i;
    EXPECT_EQ(BPC_GetU32(b.data() + 52), menu.nodes[1].id) << "the notice";

    // Reads a string index at a byte offset and fetches its text. `at` throws on an index outside
    // the list, so a misread record fails here and does not go on with a wrong string.
    const auto text_of = [&](size_t at) { return menu.strings.at(BPC_GetU16(b.data() + at)); };
    // From here `at` walks the body, whose parts have no offsets of their own: a page record of 12
    // bytes, then per column 16 bytes, a header record of 60 and a template whose size depends on
    // the kind. One wrong size puts every later check off.
    size_t at = 56;
    // Page 1: two columns, its name, the highlight on the second column's ID.
    EXPECT_EQ(BPC_GetU16(b.data() + at), 2u);
    EXPECT_EQ(text_of(at + 2), "Hello");
    // The highlight is a column's ID, and the IDs come later in the body. It is kept here and
    // compared once they have been collected.
    const uint32_t highlight = BPC_GetU32(b.data() + at + 4);
    at += 12;
    struct Column {
        uint32_t word, width, kind;
        std::string header;
        size_t template_size;
        uint32_t field;
    };
    // The gap starts at bit 23 and has eight bits, hence its limit of 255; `bands` is bit 7, and a
    // level column's options take the seven bits below. The level column has bit 7 set although
    // its description does not mention bands.
    const Column columns[] = {{4u << 23, 150, 1, "Bye", 60, 1255},
                              {1u << 7, 90, 2, "", 36, 1256},
                              {0, 20, 3, "", 32, 1257},
                              {5u | (1u << 7) | (8u << 23), 60, 5, "Hello", 32, 1258}};
    std::vector<uint32_t> ids;
    for (size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The columns of both pages are checked in one run, so the second page's record has to be
        // read between the second column and the third.
        if (c == 2) {
            EXPECT_EQ(BPC_GetU16(b.data() + at), 2u) << "page 2's columns";
            EXPECT_EQ(BPC_GetU16(b.data() + at + 2), 0u) << "no name";
            EXPECT_EQ(BPC_GetU32(b.data() + at + 4), 0u) << "no highlight";
            at += 12;
        }
        // Makes sure that the whole column lies inside the body before its parts are read through
        // raw pointers.
        ASSERT_LE(at + 16 + 60 + columns[c].template_size, b.size());
        EXPECT_EQ(BPC_GetU32(b.data() + at), columns[c].word);
        EXPECT_EQ(BPC_GetU32(b.data() + at + 4), columns[c].width);
        EXPECT_EQ(BPC_GetU32(b.data() + at + 8), columns[c].kind);
        ids.push_back(BPC_GetU32(b.data() + at + 12));
        EXPECT_EQ(ids.back() >> 16, 6044u);
        at += 16;
        // The header: a centred text field as wide as the column and as high as the header.
        EXPECT_EQ((BPC_GetU32(b.data() + at) >> 2) & 0x1Fu, 1u);
        EXPECT_FLOAT_EQ(BPC_GetF32(b.data() + at + 12), static_cast<float>(columns[c].width));
        EXPECT_FLOAT_EQ(BPC_GetF32(b.data() + at + 16), 30);
        // The low half of this word is the header's string index. In the upper half the alignment
        // starts one bit up, so centred, which is 1, shows as 2.
        EXPECT_EQ(BPC_GetU32(b.data() + at + 32) >> 16, 2u);
        EXPECT_EQ(columns[c].header.empty() ? "" : text_of(at + 32), columns[c].header);
        at += 60;
        // The template: its kind, the row's height and its field.
        EXPECT_EQ((BPC_GetU32(b.data() + at) >> 2) & 0x1Fu, columns[c].kind);
        EXPECT_FLOAT_EQ(BPC_GetF32(b.data() + at + 16), 25);
        EXPECT_EQ(BPC_GetU32(b.data() + at + 24), columns[c].field);
        at += columns[c].template_size;
    }
    // The walk has to end exactly at the end of the body: 56 for the sheet, 24 for two pages, 4 *
    // 76 for columns and headers and 60 + 36 + 32 + 32 for the templates, 544 bytes in all.
    EXPECT_EQ(at, b.size());
    EXPECT_EQ(highlight, ids[1]);
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), 4u) << "IDs apart";
    // The text cell: shows the selection, right-aligned, its colour and the second font.
    const size_t text_cell = 56 + 12 + 16 + 60;
    EXPECT_EQ(BPC_GetU32(b.data() + text_cell) & 1u, 1u);
    // The same alignment field as in the header, one bit above the half's start, so `align = 2` is
    // read as 2 << 1 = 4.
    EXPECT_EQ((BPC_GetU32(b.data() + text_cell + 32) >> 16) & 0xFu, 2u << 1);
    EXPECT_EQ(std::vector<uint8_t>(b.data() + text_cell + 40, b.data() + text_cell + 44),
              (std::vector<uint8_t>{255, 10, 20, 30}));
    EXPECT_EQ(BPC_GetU32(b.data() + text_cell + 56) & 0xFFFFu, 2u);

    // Layer 4: batch 5003 named for the cursor and band; four cells a column ((130 - 30) / 25) and a header, eight columns'
    // worth, and the scroll bar, in one free batch per page: the second font's, the default font's and the panels'.
    const WB_MenuLayer* layer = nullptr;
    for (const WB_MenuLayer& l : menu.layers)
        if (l.layer == 4) layer = &l;
    ASSERT_NE(layer, nullptr);
    std::map<uint32_t, uint32_t> batches;
    for (const WB_MenuBatch& batch : layer->batches) batches[batch.key] = batch.dynamic_capacity;
    EXPECT_EQ(batches.at(5003), 2u);
    EXPECT_EQ(batches.size(), 4u);
    for (const auto& [key, capacity] : batches) {
        if (key != 5003) {
            // A height of 130 less the header's 30 leaves room for four rows of 25. Four cells and
            // a header make 5 for each of the four columns, 20 in all, and the scroll bar brings
            // it to 21.
            EXPECT_EQ(capacity, 4u * 5u + 1u) << key;
        }
    }
    EXPECT_EQ(layer->dynamic_capacity, 4u) << "the sheet and its three cursor quads";
}

TEST_F(Menus, BadSheetKeysAreRefusedAtTheirLine) {
    // A sheet's errors can lie at three depths, in the element, in a page or in a column, and the
    // message says which. The highlight is looked up only among its page's columns. In the case
    // with `x`, the text replaced starts at the second page's `columns`, because the first page's
    // begins with another key.
    const std::vector<Edit> cases = {
        {"row_height = 25", "row_height = 0", 0, "\"row_height\" is 0, outside 1-1000"},
        {"header_height = 30", "header_height = -1", 0, "\"header_height\" is -1, outside 0-1000"},
        {"row_cursor = true", "row_cursor = 1", 0, "\"row_cursor\" must be true or false"},
        {"planes = [0, 3, 3, 0]", "planes = [0, 3, 3]", 0, "\"planes\" must hold 4 batch numbers"},
        {"planes = [0, 3, 3, 0]", "planes = [0, 999, 3, 0]", 0, "\"planes\" is 999, outside 0-998"},
        {"empty_notice = \"Empty\"", "empty_notice = \"Root2\"", 0, "no element \"Root2\" in this menu"},
        {"empty_notice = \"Empty\"", "empty_notice = \"Sheet\"", 0, "the empty-list notice \"Sheet\" is not a menu"},
        {"highlight = \"Bar\"", "highlight = \"Name2\"", 0, "no column \"Name2\" in this page"},
        {"{ kind = \"icon\"", "{ kind = \"graph\"", 0, "column kind \"graph\" is not one of text, progress, icon, level"},
        {"name = \"Bar\", kind", "name = \"Name\", kind", 0, "column \"Name\" is named twice in its page"},
        {"width = 150", "width = 0", 0, "\"width\" is 0, outside 1-4096"},
        {"gap = 8", "gap = 256", 0, "\"gap\" is 256, outside 0-255"},
        {"field = 1256", "field = 1278", 0, "\"field\" is 1278, outside 0-1277"},
        {"context = 19, selection", "context = 46, selection", 0, "\"context\" is 46, outside 0-45"},
        {"header = \"bye\"", "header = \"nope\"", 0, "no text \"nope\" in english/menus.toml"},
        {"font = \"F2.MET\"", "font = \"F9.MET\"", 0, "no font \"F9.MET\" in fonts.toml"},
        {"bands = true", "bands = true, align = 1", 0, "key \"align\" is not one of a progress column"},
        {"options = 5", "options = 128", 0, "\"options\" is 128, outside 0-127"},
        {"columns = [\n  { kind", "columns = []\nx = [\n  { kind", 37, "unknown key \"x\" in a page"},
        {"name = \"Name\", kind = \"text\"", "name = \"Name\", kind = \"text\", strip = true", 0,
         "unknown key \"strip\" in a column"},
        {"scroll_bar = false", "scroll_bar = false\ntabs = []", 24, "key \"tabs\" is not one of a spread_sheet element"},
        {"row_cursor = true", "row_cursor = true\ncursor_alpha = 0", 23, "\"cursor_alpha\" is 0, outside 1-255"},
        {"row_cursor = true", "row_cursor = true\ncursor_alpha = 256", 23, "\"cursor_alpha\" is 256, outside 1-255"},
    };
    ExpectRefused(SHEETS, cases);
}

// A see-through cursor bar's opacity goes to bits 16-23 of the record's flag word, beside the flags.
TEST_F(Menus, ASheetsCursorOpacityIsCompiledBesideItsFlags) {
    std::string text = SHEETS;
    const std::string key = "row_cursor = true";
    // The key is put on a line of its own after `row_cursor`, which is known to be in the text, so
    // the result of the search needs no check.
    text.replace(text.find(key), key.size(), key + "\ncursor_alpha = 72");
    const WB_Menu menu = cWB_Menus::Compile(Read(text), context.languages[0]);
    ASSERT_EQ(menu.nodes.size(), 3u);
    const std::vector<uint8_t>& b = menu.nodes[2].body;
    ASSERT_GE(b.size(), 56u);
    // 72 from bit 16 gives 4718592, and the row cursor's 1024 and the header band's 16384 are
    // added to it, 4736000 in all. The opacity has eight bits, which matches its upper limit of
    // 255.
    EXPECT_EQ(BPC_GetU32(b.data() + 20), (72u << 16) | (1u << 10) | (1u << 14));
}

// Sheets damaged at random: read and compiled, or refused with a located fault, never anything else.
TEST_F(Menus, MutatedSheetDescriptionsAreReadOrRefusedWithAFault) {
    // A seed of its own, fixed like the other, so that a failing round can be repeated. Sheets add
    // nested pages and columns, which the first description does not have.
    cWB_Random random(132);
    int32_t refused = 0, read = 0;
    for (int32_t round = 0; round < 300; ++round) {
        const std::string bytes = WB_Mutate(SHEETS, random);
        try {
            cWB_Menus::Compile(Read(bytes), context.languages[0]);
            ++read;
        } catch (const cWB_Fault& fault) {
            ++refused;
            EXPECT_GT(fault.Line(), 0) << "round " << round << ": " << fault.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
    }
    // At least a third of the damaged sheets has to be refused, and at least one read, or the run
    // would show little about either way out.
    EXPECT_GT(refused, 100);
    EXPECT_GT(read, 0);
}


// The world's one-line texts fit their boxes as their fonts draw them; a box narrowed under its text, or a text
// lengthened past its box, is warned of by its file, line and key, and a text that wraps (mode 0) is not.
TEST(MenuWidths, AOneLineTextWiderThanItsBoxIsWarnedOf) {
    WB_World world = cWB_Description::Load(KT_WORLD_FILE);
    // The unchanged world has to give no warning at all. Without this, the single warning expected
    // below could not be put down to the change made here.
    EXPECT_EQ(cWB_Menus::Wide_Texts(world.menus, world.fonts), std::vector<std::string>{}) << "the world's texts fit";
    WB_MenuDef& home = *std::find_if(world.menus.menus.begin(), world.menus.menus.end(),
                                     [](const WB_MenuDef& m) { return m.name == "home"; });
    // A reference into the loaded world, so the changes below are seen by the next check. The
    // element is looked up by name and has to exist in "home", as the result of the search is used
    // at once.
    WB_MenuElement& day = *std::find_if(home.elements.begin(), home.elements.end(),
                                        [](const WB_MenuElement& e) { return e.name == "PCB_Next_Day"; });
    day.node.width = 40;
    std::vector<std::string> warned = cWB_Menus::Wide_Texts(world.menus, world.fonts);
    ASSERT_EQ(warned.size(), 1u);
    const std::string where = day.text_where.file + ":" + std::to_string(day.text_where.line) + ": text \"home_next_day\"";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the warning begins with the file, line and key. The rest of the wording is left open, apart
    // from the width looked for next.
    EXPECT_EQ(warned[0].rfind(where, 0), 0u) << warned[0];
    EXPECT_NE(warned[0].find("more than its one-line box's 40"), std::string::npos) << warned[0];
    // Wrapping, the same text fits.
    day.text.flags &= ~(7u << 10);
    EXPECT_TRUE(cWB_Menus::Wide_Texts(world.menus, world.fonts).empty());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
