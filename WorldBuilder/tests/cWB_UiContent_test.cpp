/** @file cWB_UiContent_test.cpp The engine content: resource lists read back by the game, faults with their lines. */
#include "cWB_Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "TestFolder.h"
#include "WB_BuiltWorldTest.h"
#include "WB_Mutate.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cIPES_Format.h"
#include "cRM_System.h"
#include "cWB_Description.h"
#include "cWB_Fault.h"
#include "cWB_Random.h"
#include "cZE_Image.h"
#include "cZE_MatLib.h"
#include "cZE_Material.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

namespace fs = std::filesystem;

// A world of one country, whose index 29 the flag tests rely on. The names given for `paths` and
// `ui` are found beside world.toml, which is why the fixture writes paths.txt and the ui folder
// into the same test folder.
const char* const WORLD = R"(seed = 77
paths = "paths.txt"
ui = "ui"

[[countries]]
index = 29
first = 1
second = 2
third = 3
english = "Norvania"
short = "NOR"
french = "Norvanie"
german = "Norwanien"
italian = "Norvania"
spanish = "Norvania"
cities = ["Altburg", "Brenmouth", "Calder"]
)";

// The built game's folders below its root. [DATA] is data/, so a resource file named
// "../textures/low/panel.png" lands in textures/low beside data/, and "../../glyph.png" climbs
// above the root, which one of the cases below expects to be refused.
const char* const PATHS =
    "[ROOT] <ROOT> /\n[DATA] <DATA> /data/\n[SYSTEM] <SYSTEM> /system/\n[SOUND] <SOUND> /sound/\n";

// Entries that need no made file: a window into texture 10000, a page window and two materials.
const char* const RESOURCES = R"(shaders = "shaders"

[[resources]]
name = "glyph"
number = 12
kind = "texture"
file = "glyph.png"
subtex = [0, 0, 64, 32]
sets = ["low", "medium"]

[[resources]]
name = "plain"
number = 7
kind = "material"
file = "plain"
sets = ["medium"]

[[resources]]
name = "shine"
kind = "prime_material"
prime = 3
file = "shine"
sets = ["low"]

[[resources]]
name = "page"
number = 2
kind = "texture page"
file = "ui/texpage_{set}.png"
subtex = [64, 0, 64, 64]
sets = ["low", "medium"]
)";

// One change to a valid description and the fault it must cause. The members are plain pointers,
// so a message put together at run time has to stay in a named string for as long as its Edit is
// used.
struct Edit {
    const char* from;
    const char* to;
    int64_t line;
    const char* message;
};

// Changes the first occurrence only, so `from` must be long enough to reach the intended entry:
// `sets = ["medium"]` skips the glyph's `sets = ["low", "medium"]` and finds the one of "plain".
// Text that isn't found is reported and comes back unchanged, so a description that has drifted
// away from its cases doesn't go unnoticed.
std::string Apply(std::string text, const Edit& edit) {
    const size_t at = text.find(edit.from);
    EXPECT_NE(at, std::string::npos) << edit.from;
    if (at != std::string::npos) text.replace(at, std::string(edit.from).size(), edit.to);
    return text;
}

// Files made for resources: a texture, the sprite page and a sound, with a window into texture 10000 beside them.
const char* const MADE_RESOURCES = R"(shaders = "shaders"

[[resources]]
name = "panel"
number = 10192
kind = "texture"
file = "../textures/{set}/panel.png"
sets = ["low", "medium"]

[[resources]]
name = "page"
number = 2
kind = "texture page"
file = "../textures/{set}/texpage_2.png"
sets = ["medium"]

[[resources]]
name = "beep"
number = 14002
kind = "sample"
file = "../sound/beep.wav"
sets = ["low", "medium"]

[[resources]]
name = "glyph"
number = 12
kind = "texture"
file = "glyph.png"
subtex = [0, 0, 8, 8]
sets = ["medium"]

[[resources]]
name = "flag"
number = 11090
kind = "material"
file = "flag"
sets = ["medium"]

[[resources]]
name = "cloth"
number = 5
kind = "material"
file = "cloth"
sets = ["medium"]

[[resources]]
name = "free"
kind = "material"
file = "free"
sets = ["medium"]
)";

const char* const MATERIALS = R"([[materials]]
resource = "flag"
program = "flag"
colour_a = [200, 255, 0, 0]

[[materials]]
resource = "cloth"
switches = [0, 1, 0, 0, 0, 0]
shininess = 50

[[materials.slots]]
slot = 0
texture = "panel"
wrap_s = "mirror"
intensity = 0.5
)";

// The material library read by the engine's own reader: what it adopts, and the textures its slots ask for.
struct ReadLibrary {
    // Static because the two callbacks handed to the reader are static functions and have no
    // object to write to. Two ReadLibrary objects would share these lists, so a test keeps one
    // alive at a time.
    static inline std::vector<std::unique_ptr<cZE_Material>> adopted;
    static inline std::vector<uint32_t> textures;
    // Notes the id in the order of asking and finds nothing. The tests need the ids alone, so no
    // texture has to be loaded before a library is read.
    static cZE_Texture* FindTexture(uint32_t id) {
        textures.push_back(id);
        return nullptr;
    }
    // Takes ownership of the material: the raw pointer goes straight into a unique_ptr and is
    // freed when the list is cleared, by the destructor or by the next read.
    static bool Adopt(uint32_t, cZE_Material* material, int32_t& value) {
        adopted.emplace_back(material);
        value = -1;
        return true;
    }
    // Both lists are emptied before the read, since they outlive the object and would otherwise
    // still hold the ids of an earlier test's library.
    explicit ReadLibrary(const std::string& file) {
        adopted.clear();
        textures.clear();
        result = cZE_MatLib::ReadFile(file.c_str(), {FindTexture, Adopt});
    }
    // Frees the materials at the end of the test's scope rather than at program exit. References
    // taken from `adopted` are dangling from here on.
    ~ReadLibrary() { adopted.clear(); }
    // What the reader returned. It is checked before `adopted` is indexed, as a failed read may
    // leave fewer materials than described.
    int32_t result;
};

// The layers are drawn in the order written, so the white outline goes over the translucent panel.
// The opaque border also covers the corners that the rounding with radius 2 cuts away.
const char* const TEXTURES = R"([[textures]]
resource = "panel"
width = 8
height = 4

[[textures.layers]]
kind = "rounded"
colour = [10, 20, 30, 128]
radius = 2

[[textures.layers]]
kind = "outline"
colour = [255, 255, 255]
width = 1
)";

const char* const SOUNDS = R"([[sounds]]
resource = "beep"
kind = "blip"
wave = "square"
seconds = 0.01
frequency = [440, 880]
volume = 0.5
attack = 0.001
release = 0.002
)";

// Every sprite the panels read, each at its place.
std::string Sprites() {
    std::string text = "resource = \"page\"\nsize = 512\n";
    for (const auto& s : cWB_UiContentTextures::PanelSprites())
        text += "\n[[sprites]]\nname = \"" + std::string(s.name) + "\"\nrect = [" + std::to_string(s.rect[0]) + ", " +
                std::to_string(s.rect[1]) + ", " + std::to_string(s.rect[2]) + ", " + std::to_string(s.rect[3]) +
                "]\n[[sprites.layers]]\nkind = \"solid\"\ncolour = [1, 2, 3]\n";
    return text;
}

class UiContent : public ::testing::Test {
protected:
    // Fills the shader folder with the file names of the real one but a one-line dummy as content.
    // The builder asks for the programs by name, so this satisfies it, and a test can take a
    // single program away without touching the real data.
    void SetUp() override {
        BPC_Error().ResetForTests();
        folder.Write("paths.txt", PATHS);
        const fs::path shaders = fs::path(KT_WORLD_FILE).parent_path() / ".." / "Data" / "shaders";
        for (const auto& entry : fs::directory_iterator(shaders))
            folder.Write("ui/shaders/" + entry.path().filename().string(), "// program\n");
    }
    // The paths and the error state are global. A test may have pointed the paths into its own
    // folder, so they are cleared before another test can see them.
    void TearDown() override {
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    // Writes the resource list and world.toml and builds into "out", whose path it returns. A
    // refused description comes out as a cWB_Fault. After a success the folder stays, so a test
    // that goes on to ExpectFaultIn removes it first.
    std::string Build(const std::string& resources) {
        folder.Write("ui/resources.toml", resources);
        cWB_Builder::Build(folder.Write("world.toml", WORLD), folder.Path("out"));
        return folder.Path("out");
    }
    // Building with `resources` (the other descriptions as written) fails at the edit's line of `file`, nothing
    // built.
    void ExpectFaultIn(const std::string& file, const std::string& resources, const Edit& edit) {
        // Takes `resources` as they are and does not apply the edit: the caller has already
        // written the damaged file. From the edit this uses the expected line and message, and
        // `to` as a label in failures.
        try {
            Build(resources);
            ADD_FAILURE() << "accepted: " << edit.to;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), edit.line) << edit.to << ": " << fault.what();
            EXPECT_EQ(fault.Message(), edit.message) << edit.to;
            // rfind with position 0 can match only at the very start, so this tests that the
            // fault's text begins with the full path of the expected file and a colon.
            EXPECT_EQ(std::string(fault.what()).rfind(folder.Path(file) + ":", 0), 0u) << fault.what();
        }
        // A refused build leaves no output folder at all. The check also needs the folder to be
        // absent beforehand: one left by an earlier successful build would fail it.
        EXPECT_FALSE(fs::exists(folder.Path("out"))) << edit.to;
    }
    // The short form for faults in resources.toml itself: applies the edit to the text and then
    // expects the fault in that file.
    void ExpectFault(const std::string& resources, const Edit& edit) {
        ExpectFaultIn("ui/resources.toml", Apply(resources, edit), edit);
    }
    // The descriptions of textures, sprites and sounds that MADE_RESOURCES needs.
    void WriteMadeDescriptions() {
        // materials.toml is left out on purpose of this set: the build accepts listed materials
        // without it, and the material tests write their own.
        folder.Write("ui/textures.toml", TEXTURES);
        folder.Write("ui/sounds.toml", SOUNDS);
        folder.Write("ui/sprites.toml", Sprites());
    }

    // A new folder for each test, since gtest makes a fresh fixture object every time; files
    // written by one test are not there for the next.
    TestFolder folder;
};

// Each list holds its set's entries in description order with the end line; the game reads both whole.
TEST_F(UiContent, ResourceListsAreReadByTheGame) {
    // "plain" is in the medium set only and "shine" in the low set only, so each list must leave
    // out the other's material. "shine" has no number and is written with -1 before its prime
    // number 3; {set} becomes the list's own name.
    const std::string out = Build(RESOURCES);
    EXPECT_EQ(TestFolder::Read(out + "/system/resource_list_low.txt"),
              "# The low quality's resources, made by ktworld from resources.toml.\n"
              "[subtex] 0 0 64 32\n[texture] 12 glyph.png\n[prime_material] -1 3 shine\n"
              "[subtex] 64 0 64 64\n[texture page] 2 ui/texpage_low.png\n[end]\n");
    EXPECT_EQ(TestFolder::Read(out + "/system/resource_list_medium.txt"),
              "# The medium quality's resources, made by ktworld from resources.toml.\n"
              "[subtex] 0 0 64 32\n[texture] 12 glyph.png\n[material] 7 plain\n"
              "[subtex] 64 0 64 64\n[texture page] 2 ui/texpage_medium.png\n[end]\n");

    cBPC_Paths& paths = BPC_Paths();
    // The game's path reader is started with a bare root line, its root is moved to the output
    // folder, and then the built paths.txt is loaded. File names found through it therefore start
    // with `out`, which the check of the page's name below relies on.
    ASSERT_EQ(paths.Initialise(folder.Write("root.txt", "[ROOT] <ROOT> /\n").c_str()), BPC_ERR_OK);
    paths.SetRoot(out.c_str());
    ASSERT_EQ(paths.Load((out + "/paths.txt").c_str()), BPC_ERR_OK);
    cRM_System* rm = cRM_System::Get();
    // The resource system is one shared object. It is emptied before the lists are parsed and
    // again at the end, so that entries from other tests cannot answer the searches here.
    rm->ResetForTests();
    ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
    // Set 0 is low and set 1 is medium throughout these tests, the order in which the lists are
    // parsed and the `sets` flags are indexed.
    for (int32_t set : {0, 1}) {
        ASSERT_EQ(rm->ParseResourceList(set == 0 ? "resource_list_low.txt" : "resource_list_medium.txt", set),
                  BPC_ERR_OK);
        const cRM_Resource* glyph = rm->FindResourceInSet(cID(RESOURCE_ZTEXTURE, 12), set);
        ASSERT_NE(glyph, nullptr) << set;
        const cRM_Resource* page = rm->FindResourceInSet(cID(RESOURCE_TEXPAGE, 2), set);
        ASSERT_NE(page, nullptr) << set;
        EXPECT_EQ(std::string(page->GetFileName().c_str()),
                  out + "/data/ui/texpage_" + (set == 0 ? "low" : "medium") + ".png");
    }
    // Found in one set and absent from the other: the sets are kept apart, and a search in the low
    // set does not fall back on the medium one.
    EXPECT_NE(rm->FindResourceInSet(cID(RESOURCE_MATERIAL, 7), 1), nullptr);
    EXPECT_EQ(rm->FindResourceInSet(cID(RESOURCE_MATERIAL, 7), 0), nullptr);
    rm->ResetForTests();
}

// One edit each of a valid description: the fault, its line, and nothing built.
TEST_F(UiContent, BadResourceDescriptionsAreRefusedAtTheirLine) {
    const Edit cases[] = {
        {"name = \"plain\"", "name = \"glyph\"", 12, "resource \"glyph\" twice"},
        {"kind = \"material\"", "kind = \"materials\"", 14, "unknown kind \"materials\""},
        {"number = 7", "number = 0", 13, "\"number\" is 0, outside 1-20001"},
        {"number = 2\nkind = \"texture page\"\nfile = \"ui/texpage_{set}.png\"",
         "number = 12\nkind = \"texture\"\nfile = \"ui/page_{set}.png\"", 27, "texture 12 twice in the low list"},
        {"file = \"shine\"\nsets = [\"low\"]", "file = \"plain\"\nsets = [\"medium\"]", 22,
         "\"plain\" twice among the materials of the medium list (the game drops the second)"},
        {"file = \"glyph.png\"", "file = \"glyph.wav\"", 7, "\"glyph.wav\" is a sound by its name, not a texture"},
        {"file = \"ui/texpage_{set}.png\"", "file = \"ui/page_{set}.png\"", 29,
         "\"ui/page_{set}.png\" is a texture by its name, not a texture page"},
        {"file = \"glyph.png\"", "file = \"glyph 2.png\"", 7, "\"glyph 2.png\" holds a space, \"\\\" or \"#\""},
        {"subtex = [0, 0, 64, 32]", "subtex = [4090, 0, 64, 32]", 8, "\"subtex\" runs off texture 10000's 4096 texels"},
        {"number = 12", "number = 10000", 8, "texture 10000 takes no \"subtex\""},
        {"subtex = [0, 0, 64, 32]\n", "", 7, "\"data/glyph.png\" (low) is listed but not made"},
        {"sets = [\"medium\"]", "sets = [\"high\"]", 16, "a set is \"low\" or \"medium\""},
        // A menu is read from its quality's and language's folder, its path lower-cased.
        {"kind = \"material\"\nfile = \"plain\"", "kind = \"menu\"\nfile = \"Main.mnb\"", 15,
         "\"data/pc/medium/english/main.mnb\" (medium) is listed but not made"},
        {"file = \"glyph.png\"", "file = \"../../glyph.png\"", 7, "\"../../glyph.png\" leaves the data folder"},
        {"prime = 3", "prime = 3\ncolour = 1", 22, "unknown key \"colour\" in a resource"},
        {"kind = \"material\"", "kind = \"material\"\npremult = true", 15, "only textures take \"premult\""},
        {"number = 7", "number = 7\nthird = 1", 14, "only sounds and fonts take \"third\""},
        {"shaders = \"shaders\"", "shaders = \"none\"", 1, "the shader folder has no 2D_Col.cgv (low quality)"},
        {"kind = \"texture page\"\nfile = \"ui/texpage_{set}.png\"\nsubtex = [64, 0, 64, 64]",
         "kind = \"sample\"\nfile = \"ui/beep.wav\"", 29,
         "\"ui/beep.wav\" is not in the sound folder sound/, where the sound loader opens it"},
    };
    // Each case starts again from the untouched RESOURCES, so the edits don't add up, and a
    // refused build leaves nothing behind that could disturb the next.
    for (const Edit& c : cases) ExpectFault(RESOURCES, c);
}

// A translucent rounded panel inside a white border: the border covers the edge pixels, the panel the inside,
// and the low set's half-size image has a thinner border. A square blip rises from silence and stays under its
// volume.
TEST_F(UiContent, MadeFilesFollowTheirDescription) {
    WriteMadeDescriptions();
    const std::string out = Build(MADE_RESOURCES);
    // Four bytes to a pixel, rows one after another, in the order red, green, blue, alpha as the
    // description gives them. Pixel (3, 1) of the 8-wide image starts at (1 * 8 + 3) * 4 = 44.
    const auto pixel = [](const cZE_Image& image, int32_t x, int32_t y) {
        const uint8_t* p = image.GetFace(0).GetPixels() + (y * image.GetFace(0).GetWidth() + x) * 4;
        return std::vector<int32_t>(p, p + 4);
    };
    // The same description drawn for both sets: 8 x 4 in medium and 4 x 2 in low.
    cZE_Image medium, low;
    ASSERT_EQ(medium.LoadFromFile((out + "/textures/medium/panel.png").c_str()), BPC_ERR_OK);
    ASSERT_EQ(low.LoadFromFile((out + "/textures/low/panel.png").c_str()), BPC_ERR_OK);
    ASSERT_EQ(medium.GetFace(0).GetWidth(), 8);
    ASSERT_EQ(medium.GetFace(0).GetHeight(), 4);
    // In the 8 x 4 image the border, one pixel wide, takes columns 0 and 7 and rows 0 and 3. This
    // pixel and the next checked lie inside it, where the panel's own colour and alpha must be
    // unchanged.
    EXPECT_EQ(pixel(medium, 3, 1), std::vector<int32_t>({10, 20, 30, 128}));
    EXPECT_EQ(pixel(medium, 4, 2), std::vector<int32_t>({10, 20, 30, 128}));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 3}, std::pair{3, 0}, std::pair{0, 2}})
        EXPECT_EQ(pixel(medium, x, y), std::vector<int32_t>({255, 255, 255, 255})) << x << "," << y;
    // In an image two rows high each pixel is an edge pixel. Half of the border's 255 plus half of
    // the panel's 128 is 191.5, which gives the alpha of 192 expected below.
    ASSERT_EQ(low.GetFace(0).GetWidth(), 4);
    ASSERT_EQ(low.GetFace(0).GetHeight(), 2);
    // At half size the border is half a pixel wide: it covers the edge pixels half, over the panel's 128.
    EXPECT_EQ(pixel(low, 1, 1)[3], 192);
    EXPECT_FALSE(fs::exists(out + "/textures/low/texpage_2.png")) << "the page is listed in the medium set only";

    // CreateFormat hands over a new reader that the caller must delete, hence the unique_ptr. It
    // is tested for null before it is opened.
    std::unique_ptr<cIPES_Format> wav(cIPES_Format::CreateFormat((out + "/sound/beep.wav").c_str()));
    ASSERT_NE(wav, nullptr);
    // The 0 asks for the whole file rather than a stream, so that GetData has the samples to look
    // at.
    ASSERT_EQ(wav->Open((out + "/sound/beep.wav").c_str(), 0), BPC_ERR_OK);
    // Two bytes to a sample and one channel, so 442 bytes in all.
    ASSERT_EQ(wav->GetSize(), 221u * 2);  // 0.01 s at 22,050 Hz, rounded
    const uint8_t* data = wav->GetData();
    ASSERT_NE(data, nullptr);
    int32_t peak = 0;
    // Samples are 16-bit, low byte first. The cast to int16_t brings the sign back: the bytes 00
    // C0 make 49152, which becomes -16384 and counts as a peak of 16384.
    for (uint32_t i = 0; i < 221; ++i)
        peak = std::max(peak, std::abs(static_cast<int32_t>(static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8))));
    EXPECT_EQ(data[0] | data[1] << 8, 0) << "the attack starts from silence";
    // The lower bound shows that the tone comes near its volume and isn't merely non-silent. The
    // upper one is the volume itself, 0.5 of 32768.
    EXPECT_GT(peak, 12000);
    EXPECT_LE(peak, 16384);
}

// A tune is its notes one after another, each from and back to silence, a rest silent throughout.
TEST_F(UiContent, TunesAreMadeNoteAfterNoteAndBadOnesRefused) {
    WriteMadeDescriptions();
    const std::string tune =
        "[[sounds]]\nresource = \"beep\"\nkind = \"tune\"\nvolume = 0.5\nnotes = [[440, 0.1], [0, 0.05], [660, 0.1]]\n";
    folder.Write("ui/sounds.toml", tune);
    const std::string out = Build(MADE_RESOURCES);
    std::unique_ptr<cIPES_Format> wav(cIPES_Format::CreateFormat((out + "/sound/beep.wav").c_str()));
    ASSERT_NE(wav, nullptr);
    ASSERT_EQ(wav->Open((out + "/sound/beep.wav").c_str(), 0), BPC_ERR_OK);
    // The rest is 1102.5 samples, rounded up to 1103. With two notes of 2205 the tune has 5513
    // samples, or 11026 bytes.
    const uint32_t note = 2205, rest = 1103;  // 0.1 s and 0.05 s at 22,050 Hz, rounded
    ASSERT_EQ(wav->GetSize(), (2 * note + rest) * 2);
    const uint8_t* data = wav->GetData();
    ASSERT_NE(data, nullptr);
    // The size of a sample without its sign, put together from two bytes as in the blip's test.
    // The index must be below 5513.
    const auto sample = [&](uint32_t i) { return std::abs(static_cast<int32_t>(static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8))); };
    int32_t peak = 0, rest_peak = 0;
    for (uint32_t i = 0; i < note; ++i) peak = std::max(peak, sample(i));
    // Runs from sample 2205 to 3306. The last sample of the rest, 3307, is left out: it lies on
    // the boundary, as 0.15 s falls at 3307.5.
    for (uint32_t i = note; i < note + rest - 1; ++i) rest_peak = std::max(rest_peak, sample(i));
    EXPECT_EQ(sample(0), 0) << "the first note starts from silence";
    // The index is 2 * 2205 + 1103 - 1 = 5512, the final sample. A jump from a loud end back to
    // the silent start would be heard as a click when the tune loops.
    EXPECT_LT(sample(2 * note + rest - 1), 400) << "the last note ends near silence, so the loop runs on";
    EXPECT_GT(peak, 10000);
    EXPECT_LE(peak, 16384);
    EXPECT_EQ(rest_peak, 0);
    // The good build has to go before the refusals, since ExpectFaultIn requires that no output
    // folder exists.
    fs::remove_all(out);

    // The limits hold for one note and for the whole tune. A note of 31 seconds is refused by
    // itself; two of 20 seconds are each allowed, but with the other 0.15 they make 40.15 and
    // break the limit of 30 for the tune.
    const Edit cases[] = {
        {"notes = [[440, 0.1], [0, 0.05], [660, 0.1]]", "notes = []", 5, "a tune has at least one note"},
        {"[440, 0.1]", "[10, 0.1]", 5, "a note's frequency is 0 or 20 Hz and above"},
        {"[440, 0.1]", "[440]", 5, "a note is [frequency in Hz (0 for a rest), seconds]"},
        {"[440, 0.1]", "[440, 31]", 5, "\"seconds\" is 31, outside 0.01-30"},
        {"[440, 0.1]", "[440, 20], [440, 20]", 5, "a tune is longer than 30 seconds"},
        {"volume = 0.5", "volume = 0.5\nwave = \"sine\"", 5, "unknown key \"wave\" in a tune"},
    };
    for (const Edit& c : cases) {
        // The edit is made to the valid tune each time, while the resources stay good, so the
        // fault can come only from sounds.toml.
        folder.Write("ui/sounds.toml", Apply(tune, c));
        ExpectFaultIn("ui/sounds.toml", MADE_RESOURCES, c);
    }
}

// A file name with "{set}" names one file per set; each is made, not only the last set's.
TEST_F(UiContent, AFileNamedBySetIsMadeForEverySet) {
    WriteMadeDescriptions();
    // Only `from` and `to` matter in this edit, as the build is meant to succeed; the line and the
    // message are placeholders.
    const std::string out = Build(Apply(MADE_RESOURCES, {"\"../sound/beep.wav\"", "\"../sound/beep_{set}.wav\"", 0, ""}));
    std::string made[2];
    for (int32_t set : {0, 1}) {
        const std::string path = out + "/sound/beep_" + (set == 0 ? "low" : "medium") + ".wav";
        ASSERT_TRUE(fs::exists(path)) << path;
        std::ifstream in(path, std::ios::binary);
        // Read in binary so that no byte is changed on the way in, which matters for the
        // comparison of the two files.
        made[set].assign(std::istreambuf_iterator<char>(in), {});
    }
    // Unlike textures, which are halved for the low set, a sound is the same in both, so the two
    // files must agree byte for byte.
    EXPECT_EQ(made[0], made[1]);
    EXPECT_FALSE(fs::exists(out + "/sound/beep.wav"));
}

// The engine reads each record back: index, colours, two-sided switch, slot texture and wrap; the flag material
// goes to the flag program.
TEST_F(UiContent, MaterialRecordsReadBackAsDescribed) {
    WriteMadeDescriptions();
    folder.Write("ui/materials.toml", MATERIALS);
    const std::string out = Build(MADE_RESOURCES);
    // Stays alive to the end of the test, because `flag` and `cloth` below refer to materials that
    // its destructor frees.
    const ReadLibrary library(out + "/system/matlib.mtl");
    ASSERT_EQ(library.result, BPC_ERR_OK);
    ASSERT_EQ(ReadLibrary::adopted.size(), 2u);
    cZE_Material& flag = *ReadLibrary::adopted[0];
    cZE_Material& cloth = *ReadLibrary::adopted[1];
    // An id is the kind in the upper 16 bits and the number in the lower: 8 for a material, 3 for
    // a texture. For the flag that is 8 * 65536 + 11090 = 535378.
    EXPECT_EQ(flag.GetResourceID(), 8u << 16 | 11090u);
    // The technique stands for the program chosen: 10 for the flag here, and 1 for the wires in
    // the test of bad materials.
    EXPECT_EQ(flag.GetTechnique(), 10);
    // Colours are stored alpha first, as in the description's [200, 255, 0, 0], so index 0 is the
    // alpha and not the red.
    EXPECT_EQ(flag.GetColour(0)[0], 200);  // colour A's alpha: the material is blended
    EXPECT_NE(flag.GetFlags() & (1 << 6), 0);
    EXPECT_EQ(cloth.GetResourceID(), 8u << 16 | 5u);
    // Bit 1 comes from the second of the six switches, the only one set for "cloth".
    EXPECT_NE(cloth.GetFlags() & (1 << 1), 0) << "two-sided";
    // The description says 50 and the record gives 64: the value is not kept exactly, so the test
    // must not compare it with the text.
    EXPECT_EQ(cloth.GetShininess(), 64.0f);
    EXPECT_EQ(cloth.GetSlot(0).GetTextureID(), 3u << 16 | 10192u);
    // "mirror" reads back as 1.
    EXPECT_EQ(cloth.GetSlot(0).GetWrapS(), 1);
    EXPECT_EQ(cloth.GetSlot(0).GetIntensity(), 0.5f);
    // One slot of one material names a texture, so the reader asks exactly once. Slots without a
    // texture must not cause a search.
    EXPECT_EQ(ReadLibrary::textures, std::vector<uint32_t>({3u << 16 | 10192u}));
}

// A record the game would draw as a flag, a pin or wires is refused unless it says so, and says so only then.
TEST_F(UiContent, BadMaterialDescriptionsAreRefusedAtTheirLine) {
    // The record's number or switches already select a program, and the `program` key has to
    // agree. 11090 selects the flag, and the third switch selects the wireframe. A missing key is
    // reported at the `resource` line, as there is no key to point at, and a wrong one at its own
    // line.
    const Edit cases[] = {
        {"program = \"flag\"\n", "", 2, "material 11090 selects the flag program; say program = \"flag\" if that is meant"},
        {"program = \"flag\"", "program = \"pin\"", 3, "material 11090 selects the flag program, not \"pin\""},
        {"switches = [0, 1, 0, 0, 0, 0]", "switches = [0, 1, 1, 0, 0, 0]", 8,
         "material 5 selects the wireframe program; say program = \"wireframe\" if that is meant"},
        {"shininess = 50", "shininess = 50\nprogram = \"wireframe\"", 10, "material 5 selects no program of its own"},
        {"resource = \"cloth\"", "resource = \"free\"", 7, "resource \"free\" has no number for the library to give"},
        {"resource = \"cloth\"", "resource = \"panel\"", 7, "resource \"panel\" is a texture, not a material"},
        {"resource = \"cloth\"", "resource = \"flag\"", 7, "resource \"flag\" is made twice"},
        {"texture = \"panel\"", "texture = \"beep\"", 13, "resource \"beep\" is a sound, not a texture"},
        {"wrap_s = \"mirror\"", "wrap_s = \"mirrored\"", 14, "\"wrap_s\" is repeat, mirror or clamp"},
        {"slot = 0", "slot = 5", 12, "\"slot\" is 5, outside 0-4"},
        {"colour_a = [200, 255, 0, 0]", "colour_a = [200, 255, 0]", 4, "\"colour_a\" is [alpha, red, green, blue]"},
        {"intensity = 0.5", "intensity = 0.5\nglow = 1", 16, "unknown key \"glow\" in a texture slot"},
    };
    WriteMadeDescriptions();
    for (const Edit& c : cases) {
        folder.Write("ui/materials.toml", Apply(MATERIALS, c));
        ExpectFaultIn("ui/materials.toml", MADE_RESOURCES, c);
    }
    // Meant, the wires are taken.
    folder.Write("ui/materials.toml", Apply(MATERIALS, {"switches = [0, 1, 0, 0, 0, 0]",
                                                        "switches = [0, 1, 1, 0, 0, 0]\nprogram = \"wireframe\"", 0, ""}));
    // This build is meant to succeed. The switches are those of the refused case above; the added
    // `program` key alone makes the difference.
    const ReadLibrary library(Build(MADE_RESOURCES) + "/system/matlib.mtl");
    ASSERT_EQ(ReadLibrary::adopted.size(), 2u);
    EXPECT_EQ(ReadLibrary::adopted[1]->GetTechnique(), 1);
}

// textures.toml, sprites.toml and sounds.toml: one edit each of valid descriptions, the fault in its own file.
TEST_F(UiContent, BadTextureSpriteAndSoundDescriptionsAreRefusedAtTheirLine) {
    // Pairs an edit with the file below ui/ that it damages, as the cases are spread over three
    // descriptions.
    struct FileEdit {
        const char* file;
        Edit edit;
    };
    const FileEdit cases[] = {
        {"textures.toml", {"resource = \"panel\"", "resource = \"beep\"", 2, "resource \"beep\" is a sound, not a texture"}},
        {"textures.toml", {"resource = \"panel\"", "resource = \"none\"", 2, "no resource \"none\" in resources.toml"}},
        {"textures.toml",
         {"resource = \"panel\"", "resource = \"glyph\"", 2, "resource \"glyph\" is a window into texture 10000, not a file"}},
        {"textures.toml", {"width = 8", "width = 2048", 3, "\"width\" is 2048, outside 1-1024"}},
        {"textures.toml",
         {"kind = \"rounded\"", "kind = \"blob\"", 7,
          "a layer's kind is solid, gradient, stripes, noise, rounded, circle or outline"}},
        {"textures.toml", {"radius = 2", "radius = 2\nacross = true", 10, "unknown key \"across\" in a rounded layer"}},
        {"textures.toml", {"colour = [10, 20, 30, 128]", "colour = [10, 20, 300]", 8, "\"colour\" holds values 0-255"}},
        {"textures.toml", {"width = 1\n", "width = 0\n", 11, "a outline layer needs a \"width\" above 0"}},
        {"sounds.toml", {"kind = \"blip\"", "kind = \"chirp\"", 3, "a sound's kind is blip, crowd or tune"}},
        {"sounds.toml", {"wave = \"square\"", "wave = \"saw\"", 4, "a blip's wave is sine or square"}},
        {"sounds.toml", {"seconds = 0.01", "seconds = 40", 5, "\"seconds\" is 40, outside 0.01-30"}},
        {"sounds.toml", {"resource = \"beep\"", "resource = \"panel\"", 2, "resource \"panel\" is a texture, not a sound"}},
        {"sounds.toml", {"attack = 0.001", "attack = 0.5", 8, "\"attack\" is 0.5, outside 0-0.01"}},
        {"sounds.toml", {"volume = 0.5", "volume = 0.5\ncutoff = 100", 8, "unknown key \"cutoff\" in a blip"}},
        {"sprites.toml",
         {"rect = [83, 407, 91, 415]", "rect = [83, 407, 92, 415]", 6,
          "sprite \"progress_solid\" is at (83, 407)-(92, 415); the panels read it at (83, 407)-(91, 415)"}},
        {"sprites.toml",
         {"name = \"progress_solid\"", "name = \"progress\"", 4,
          "no sprite \"progress_solid\"; the panels read it at (83, 407)-(91, 415)"}},
        {"sprites.toml", {"size = 512", "size = 1024", 2, "\"size\" is 1024, outside 512-512"}},
        {"sprites.toml", {"rect = [83, 407, 91, 415]", "rect = [83, 407, 91, 600]", 6, "sprite \"progress_solid\" is off the page"}},
        {"sprites.toml",
         {"resource = \"page\"", "resource = \"panel\"", 1, "resource \"panel\" is a texture, not a texture page"}},
        {"sprites.toml", {"name = \"level_icon\"", "name = \"progress_solid\"", 12, "sprite \"progress_solid\" twice"}},
    };
    WriteMadeDescriptions();
    // Shows first that the untouched descriptions build. Without this the cases could all be
    // refused for some other reason.
    EXPECT_NO_THROW(Build(MADE_RESOURCES));
    fs::remove_all(folder.Path("out"));
    for (const FileEdit& c : cases) {
        const std::string file = std::string("ui/") + c.file;
        // The good text is read back from the folder and restored after the case, so only one file
        // is damaged at a time.
        const std::string valid = TestFolder::Read(folder.Path(file));
        folder.Write(file, Apply(valid, c.edit));
        ExpectFaultIn(file, MADE_RESOURCES, c.edit);
        folder.Write(file, valid);
    }
}

// The cells' page has a sheet of its own, checked against the rectangles the cells read.
TEST_F(UiContent, TheCellsPageKeepsItsBonusIconsWhereTheCellsReadThem) {
    WriteMadeDescriptions();
    // The same seven-line layout as in Sprites(), but with the table of the cells and for the page
    // named "cells".
    std::string sheet = "resource = \"cells\"\nsize = 512\n";
    for (const auto& c : cWB_UiContentTextures::CellSprites())
        sheet += "\n[[sprites]]\nname = \"" + std::string(c.name) + "\"\nrect = [" + std::to_string(c.rect[0]) + ", " +
                 std::to_string(c.rect[1]) + ", " + std::to_string(c.rect[2]) + ", " + std::to_string(c.rect[3]) +
                 "]\n[[sprites.layers]]\nkind = \"solid\"\ncolour = [1, 2, 3]\n";
    folder.Write("ui/sprites_1.toml", sheet);
    // Adds texture page 1 to the list. The sheet for page 2 stays in sprites.toml, so the build
    // has two sheets to match to two pages.
    const std::string resources = std::string(MADE_RESOURCES) +
                                  "\n[[resources]]\nname = \"cells\"\nnumber = 1\nkind = \"texture page\"\n"
                                  "file = \"../textures/{set}/texpage_1.png\"\nsets = [\"medium\"]\n";
    const std::string out = Build(resources);
    EXPECT_TRUE(fs::exists(out + "/textures/medium/texpage_1.png"));
    fs::remove_all(folder.Path("out"));
    const Edit moved{"rect = [34, 374, 63, 404]", "rect = [34, 374, 63, 405]", 55,
                     "sprite \"cell_bonus_8\" is at (34, 374)-(63, 405); the panels read it at (34, 374)-(63, 404)"};
    folder.Write("ui/sprites_1.toml", Apply(sheet, moved));
    ExpectFaultIn("ui/sprites_1.toml", resources, moved);
}

// The flag page holds one flag for each of the world's countries, in the cell the game cuts it from; a flag
// missing, doubled or for a country the world lacks is refused.
TEST_F(UiContent, TheFlagPageHoldsAFlagForEachCountry) {
    WriteMadeDescriptions();
    const std::string sheet = "resource = \"flags\"\n\n[[flags]]\ncountry = 29\n"
                              "layers = [{ kind = \"solid\", colour = [1, 2, 3] }]\n";
    folder.Write("ui/flags.toml", sheet);
    const std::string resources = std::string(MADE_RESOURCES) +
                                  "\n[[resources]]\nname = \"flags\"\nnumber = 3\nkind = \"texture page\"\n"
                                  "file = \"../textures/{set}/texpage_3.png\"\nsets = [\"medium\"]\n";
    EXPECT_TRUE(fs::exists(Build(resources) + "/textures/medium/texpage_3.png"));
    fs::remove_all(folder.Path("out"));
    const Edit cases[] = {
        {"country = 29", "country = 30", 4, "the world has no country 30"},
        {"[[flags]]", "[[flags]]\ncountry = 29\nlayers = [{ kind = \"solid\", colour = [1, 2, 3] }]\n[[flags]]", 7,
         "country 29 has two flags"},
        {"number = 3", "number = 4", 0, "the flags are read from texture page 3, not 4"},
    };
    for (const Edit& edit : cases) {
        if (edit.line == 0) {
            // Only the message is checked here. flags.toml still holds the doubled flag of the
            // case before, so the fault about the page number is expected to come ahead of the one
            // about two flags.
            try {
                Build(Apply(resources, edit));
                ADD_FAILURE() << "accepted: " << edit.to;
            } catch (const cWB_Fault& fault) {
                EXPECT_EQ(fault.Message(), edit.message);
            }
            continue;
        }
        folder.Write("ui/flags.toml", Apply(sheet, edit));
        ExpectFaultIn("ui/flags.toml", resources, edit);
    }
    // An empty array is well formed, so the refusal has to come from comparing the flags with the
    // world's countries.
    folder.Write("ui/flags.toml", "resource = \"flags\"\nflags = []\n");
    try {
        Build(resources);
        ADD_FAILURE() << "a world country without a flag accepted";
    } catch (const cWB_Fault& fault) {
        EXPECT_EQ(fault.Message(), "country 29 has no flag");
    }
}

// Damaged descriptions, a fixed seed's changes of a few bytes to one file at a time: each is read whole or
// refused with a located fault; nothing else escapes.
TEST_F(UiContent, MutatedDescriptionsAreReadOrRefusedWithAFault) {
    WriteMadeDescriptions();
    folder.Write("ui/materials.toml", MATERIALS);
    folder.Write("ui/resources.toml", MADE_RESOURCES);
    // Filled in by hand with just the ui folder and the paths, so that Load can be called
    // directly. Going through the whole builder for each damaged file would take much longer.
    WB_World world;
    world.ui_folder = folder.Path("ui");
    world.paths_text = PATHS;
    // One generator serves all files, so the damage repeats exactly from run to run. Changing the
    // number of rounds or the order of the files changes the damage done to those that follow.
    cWB_Random random(20120315);
    int32_t refused = 0, read = 0;
    // The sprite page is long to read: it is there only while it is the file damaged.
    const std::string sprites = TestFolder::Read(folder.Path("ui/sprites.toml"));
    // The text has been kept in `sprites`. The file comes last in the list below, so the slow
    // sheet is not read during the rounds of the others.
    fs::remove(folder.Path("ui/sprites.toml"));
    const std::pair<const char*, int32_t> files[] = {
        {"resources.toml", 60}, {"textures.toml", 60}, {"sounds.toml", 60}, {"materials.toml", 60}, {"sprites.toml", 15}};
    for (const auto& [name, rounds] : files) {
        const std::string file = std::string("ui/") + name;
        const std::string valid = file == "ui/sprites.toml" ? sprites : TestFolder::Read(folder.Path(file));
        for (int32_t round = 0; round < rounds; ++round) {
            // Starts from the valid text in each round, so damage does not pile up and a failure
            // can be traced to its round.
            const std::string bytes = WB_Mutate(valid, random);
            folder.Write(file, bytes);
            try {
                cWB_UiContent::Load(world);
                ++read;
            } catch (const cWB_Fault& fault) {
                ++refused;
                // A refusal without a line would leave the writer of a description searching, so a
                // fault must name one even when the file is broken beyond parsing.
                EXPECT_GT(fault.Line(), 0) << name << " round " << round << ": " << fault.what();
            } catch (const std::exception& e) {
                // Handlers are tried in order, so what arrives here is a standard exception that
                // isn't a cWB_Fault. It is reported with its round and the loop goes on.
                ADD_FAILURE() << name << " round " << round << ": " << e.what();
            }
        }
        folder.Write(file, valid);
    }
    // Of 255 rounds, close to half must be refused and at least one accepted. This guards against
    // damage too mild to matter and against a loader that refuses everything.
    EXPECT_GT(refused, 120);
    EXPECT_GT(read, 0);
}

// The medium hub program is checked for the medium list, the low one for the low list.
TEST_F(UiContent, EveryShaderProgramOfBothQualitiesIsRequired) {
    // The name of a missing program comes with the quality that needs it, so each pair must fail
    // for that quality.
    const std::pair<const char*, const char*> missing[] = {
        {"zphub.cgf", "medium"}, {"zphublow.cgf", "low"}, {"ZPTileS.cgf", "low"}};
    for (const auto& [program, quality] : missing) {
        fs::remove(folder.Path(std::string("ui/shaders/") + program));
        const std::string message = std::string("the shader folder has no ") + program + " (" + quality + " quality)";
        ExpectFaultIn("ui/resources.toml", RESOURCES, {"", program, 1, message.c_str()});
        folder.Write(std::string("ui/shaders/") + program, "// program\n");
    }
    // All three programs are back in place, so a successful build shows that their absence alone
    // caused the refusals.
    EXPECT_NO_THROW(Build(RESOURCES));
}

// The sample world built once for the read-back tests, every resource of both sets loaded once for all of
// them: the tests only read what was loaded.
class BuiltWorld : public WB_BuiltWorldTest<> {
protected:
    // Hides the base class's function of the same name, so it has to call it, and first: the world
    // must be built before the paths can point at it. The resource system comes after the paths,
    // since the lists are found through them.
    static void SetUpTestSuite() {
        WB_BuiltWorldTest<>::SetUpTestSuite();
        BPC_Error().ResetForTests();
        PointPaths();
        rm = cRM_System::Get();
        rm->ResetForTests();
        ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
        LoadEverything();
        // Owned by the suite through a raw pointer and deleted in TearDownTestSuite. It is read
        // from the source description, which gives the tests something to compare the built files
        // with.
        described = new WB_World(cWB_Description::Load(KT_WORLD_FILE));
    }
    static void TearDownTestSuite() {
        // Undoes the set-up in reverse, with the base class last, as it looks after the built
        // world that the rest still points into.
        delete described;
        described = nullptr;
        rm->ResetForTests();
        rm = nullptr;
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
        WB_BuiltWorldTest<>::TearDownTestSuite();
    }
    // Resets only the error state for a test. The paths and the loaded resources belong to the
    // whole suite and must be left alone here.
    void SetUp() override {
        BPC_Error().ResetForTests();
        out = Out();
    }
    void TearDown() override { BPC_Error().ResetForTests(); }
    // Both lists read, and every kind's load pass run with loaders that decode what the game would.
    static void LoadEverything() {
        // The loaders have to be in place before LoadResources runs. Texture pages and textures
        // share one pair, since both are image files.
        rm->SetCallbacks(RESOURCE_ZTEXTURE, LoadImage, UnloadImage, nullptr, 1);
        rm->SetCallbacks(RESOURCE_TEXPAGE, LoadImage, UnloadImage, nullptr, 0);
        rm->SetCallbacks(RESOURCE_SOUND, OpenSound, UnloadSound, nullptr, 0);
        for (int32_t set : {0, 1}) {
            ASSERT_EQ(rm->ParseResourceList(set == 0 ? "resource_list_low.txt" : "resource_list_medium.txt", set),
                      BPC_ERR_OK);
            // The kinds are numbered 1 to 8. Only the three with loaders above are later expected
            // to have something loaded.
            for (int32_t kind = 1; kind <= 8; ++kind) ASSERT_EQ(rm->LoadResources(set, kind), BPC_ERR_OK) << kind;
        }
    }
    // The image belongs to the resource once returned. When the file can't be read it is deleted
    // and null is returned, which EveryListedResourceLoadsInBothSets then reports under the
    // resource's name.
    static void* LoadImage(cRM_Resource* r) {
        auto* image = new cZE_Image();
        if (image->LoadFromFile(r->GetFileName().c_str()) != BPC_ERR_OK) {
            delete image;
            return nullptr;
        }
        return image;
    }
    static void UnloadImage(cRM_Resource* r) {
        delete static_cast<cZE_Image*>(r->GetLoaded());
        // Cleared after the delete so that the resource isn't left with a pointer to a freed
        // image.
        r->SetLoaded(nullptr);
    }
    // A stream's opening: the header read from the resource's own path.
    static void* OpenSound(cRM_Resource* r) {
        cIPES_Format* reader = cIPES_Format::CreateFormat(r->GetFileName().c_str());
        if (reader != nullptr) reader->Open(r->GetFileName().c_str(), 1);
        return reader;
    }
    // The resource holds a void pointer, so the cast must name the very type that OpenSound
    // returned.
    static void UnloadSound(cRM_Resource* r) {
        delete static_cast<cIPES_Format*>(r->GetLoaded());
        r->SetLoaded(nullptr);
    }
    // For textures and texture pages only. The cast is unchecked, and a sound's pointer would be
    // read as an image.
    static const cZE_Image* Image(const cRM_Resource* r) { return static_cast<const cZE_Image*>(r->GetLoaded()); }

    std::string out;
    static inline cRM_System* rm = nullptr;
    static inline const WB_World* described = nullptr;  // the world's description, read once
};

TEST_F(BuiltWorld, EveryListedResourceLoadsInBothSets) {
    const WB_World& world = *described;
    for (int32_t set : {0, 1}) {
        size_t listed = 0;
        for (const WB_UiResource& e : world.ui.resources.entries) {
            if (!e.sets[set]) continue;
            ++listed;
            const cRM_Resource* r = rm->FindResourceInSet(cID(e.kind, e.number), set);
            ASSERT_NE(r, nullptr) << e.name << " in set " << set;
            if (e.kind == RESOURCE_ZTEXTURE || e.kind == RESOURCE_TEXPAGE || e.kind == RESOURCE_SOUND) {
                EXPECT_NE(r->GetLoaded(), nullptr) << e.name << " in set " << set;
            }
        }
        // Counts what the game holds over the numbers 0 to 20001, the top one a description may
        // use. With each described entry already found, equal counts show that the lists bring in
        // nothing extra.
        size_t count = 0;
        for (int32_t kind = 1; kind <= 8; ++kind)
            for (int32_t number = 0; number <= 20001; ++number) count += rm->GetManagerOfSet(set, kind)->GetAt(number) ? 1 : 0;
        EXPECT_EQ(count, listed) << set;
    }
    // Textures are their description's size in the medium set and half of it in the low set.
    for (const WB_UiTexture& t : world.ui.textures.textures) {
        for (int32_t set : {0, 1}) {
            const std::string built = out + "/" + t.built[set];
            cZE_Image image;
            ASSERT_EQ(image.LoadFromFile(built.c_str()), BPC_ERR_OK) << built;
            // The halving is a whole-number division, so a width of 33 would give 16 in the low
            // set.
            EXPECT_EQ(image.GetFace(0).GetWidth(), set == 1 ? t.width : t.width / 2) << built;
            EXPECT_EQ(image.GetFace(0).GetHeight(), set == 1 ? t.height : t.height / 2) << built;
        }
    }
}

// Each sprite the panels and cells read has pixels inside its rectangle on its page, in both sets; the blank
// icon is clear. A page drawn upside down or off by a scale would move the sprites off their rectangles.
TEST_F(BuiltWorld, PanelSpritesSitAtTheirTextureRectangles) {
    // The numbers are those of the texture pages: 2 for the panels and 1 for the cells.
    const std::pair<int32_t, const std::vector<cWB_UiContentTextures::FixedSprite>*> pages[] = {
        {2, &cWB_UiContentTextures::PanelSprites()}, {1, &cWB_UiContentTextures::CellSprites()}};
    for (const auto& [number, sprites] : pages) {
        for (int32_t set : {0, 1}) {
            const cRM_Resource* page = rm->FindResourceInSet(cID(RESOURCE_TEXPAGE, static_cast<uint16_t>(number)), set);
            ASSERT_NE(page, nullptr) << number;
            const cZE_ImageSurface& face = Image(page)->GetFace(0);
            const int32_t size = face.GetWidth();
            ASSERT_EQ(size, set == 1 ? 512 : 256);
            ASSERT_EQ(face.GetHeight(), size);
            for (const auto& sprite : *sprites) {
                // The rectangle in this page's texels, as the panels' UVs give it.
                int32_t r[4];
                // Rectangles are given for a page of 512 and scaled down to this one. In the low
                // set's 256, [83, 407, 91, 415] becomes [41, 203, 45, 207]. The limit of size - 1
                // keeps an edge at 512 inside the page, because the loops below include the last
                // row and column.
                for (int i = 0; i < 4; ++i) r[i] = std::min(size - 1, sprite.rect[i] * size / 512);
                // The highest alpha found in the rectangle, the fourth byte of each pixel. One
                // visible pixel is enough to pass, so this checks the place and not the shape.
                int32_t most = 0;
                for (int32_t y = r[1]; y <= r[3]; ++y)
                    for (int32_t x = r[0]; x <= r[2]; ++x)
                        most = std::max<int32_t>(most, face.GetPixels()[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3]);
                if (std::string(sprite.name) == "icon_blank") {
                    // The opposite check: one visible pixel from a neighbouring sprite would fail
                    // it.
                    EXPECT_EQ(most, 0) << set;
                } else {
                    EXPECT_GT(most, 0) << sprite.name << " in set " << set;
                }
            }
        }
    }
    // The cells' default icon, texture 10424, in both sets.
    for (int32_t set : {0, 1}) {
        const cRM_Resource* icon = rm->FindResourceInSet(cID(RESOURCE_ZTEXTURE, 10424), set);
        ASSERT_NE(icon, nullptr) << set;
        EXPECT_EQ(Image(icon)->GetFace(0).GetWidth(), set == 1 ? 32 : 16);
    }
}

// Every country's flag cell, as the game's rectangle cuts it, is drawn on the flag page in both sets.
TEST_F(BuiltWorld, EachCountrysFlagIsDrawnInItsCell) {
    const WB_World& world = *described;
    // With no countries the loops below would pass without looking at anything.
    ASSERT_FALSE(world.countries.empty());
    for (int32_t set : {0, 1}) {
        const cRM_Resource* page = rm->FindResourceInSet(cID(RESOURCE_TEXPAGE, 3), set);
        ASSERT_NE(page, nullptr) << set;
        const cZE_ImageSurface& face = Image(page)->GetFace(0);
        const int32_t size = face.GetWidth();
        for (const WB_Country& country : world.countries) {
            // The game's rectangle: ten cells of 25 x 15 a row on a 256 x 256 sheet.
            const int32_t n = static_cast<int32_t>(country.index) - 1;
            const float uv[4] = {25.0f * (n % 10) / 256, 15.0f * (n / 10) / 256, (25.0f * (n % 10) + 25) / 256,
                                 (15.0f * (n / 10) + 15) / 256};
            // Counts all pixels of the cell and those with an alpha above 200; they must be equal,
            // so a flag fills its cell completely. The right and bottom limits are exclusive,
            // unlike the sprite rectangles above, so a neighbour's pixels are not counted.
            int32_t opaque = 0, cells = 0;
            for (int32_t y = static_cast<int32_t>(uv[1] * size); y < static_cast<int32_t>(uv[3] * size); ++y)
                for (int32_t x = static_cast<int32_t>(uv[0] * size); x < static_cast<int32_t>(uv[2] * size); ++x, ++cells)
                    opaque += face.GetPixels()[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] > 200;
            EXPECT_EQ(opaque, cells) << "country " << country.index << " in set " << set;
        }
    }
}

// The load pass opens data + name, the sound loader the sound folder + the file part, a stream the resource's
// path: all three find the same WAV, 22,050 Hz 16-bit, as long as its description says.
TEST_F(BuiltWorld, EverySoundOpensByAllThreePaths) {
    const WB_World& world = *described;
    ASSERT_FALSE(world.ui.sounds.empty());
    for (const WB_UiSound& s : world.ui.sounds) {
        // One file serves both sets, which is why built[0] is enough in the rest of the test.
        ASSERT_EQ(s.built.size(), 1u);
        // A sound description doesn't carry its number here, so its resource is found by the path
        // it builds to, taken for the medium set.
        const auto entry = std::find_if(world.ui.resources.entries.begin(), world.ui.resources.entries.end(),
                                        [&](const WB_UiResource& e) {
                                            return e.kind == RESOURCE_SOUND &&
                                                   cWB_UiContentResources::BuiltPath(world.ui.resources, e, 1) == s.built[0];
                                        });
        ASSERT_NE(entry, world.ui.resources.entries.end()) << s.built[0];
        for (int32_t set : {0, 1}) {
            if (!entry->sets[set]) continue;
            const cRM_Resource* r = rm->FindResourceInSet(cID(RESOURCE_SOUND, entry->number), set);
            ASSERT_NE(r, nullptr);
            const std::string path = r->GetFileName().c_str();
            // Just the file name after the last slash, which the sound loader puts behind its own
            // folder.
            const std::string part = path.substr(path.rfind('/') + 1);
            const std::string loader = std::string(BPC_Paths().GetPath("<SOUND>", "[SOUND]")) + part;
            // Compares the files and not the strings: a name such as "../sound/beep.wav" gives a
            // path through the data folder, spelt differently from the one built.
            EXPECT_TRUE(fs::equivalent(path, out + "/" + s.built[0])) << path;
            // The second value is the streaming flag: 0 for the sound loader's path and 1 for the
            // resource's. Both ways must report the same header.
            for (const auto& [opened, streaming] : {std::pair{loader, 0}, std::pair{path, 1}}) {
                std::unique_ptr<cIPES_Format> reader(cIPES_Format::CreateFormat(opened.c_str()));
                ASSERT_NE(reader, nullptr) << opened;
                ASSERT_EQ(reader->Open(opened.c_str(), streaming), BPC_ERR_OK) << opened;
                EXPECT_EQ(reader->GetRate(), 22050u) << opened;
                EXPECT_EQ(reader->GetBits(), 16) << opened;
                EXPECT_EQ(reader->GetChannels(), s.channels) << opened;
                // Bytes: samples times channels times two for 16 bits. The line after it ties the
                // sample count to the described seconds, rounded, so 0.01 s is 221.
                EXPECT_EQ(reader->GetSize(), s.Samples() * s.channels * 2u) << opened;
                EXPECT_EQ(s.Samples(), static_cast<uint32_t>(std::lround(s.seconds * 22050))) << opened;
            }
        }
    }
}

// The library holds one record per described material, each adopted under its material resource's number.
TEST_F(BuiltWorld, MaterialLibraryMatchesItsDescription) {
    const WB_World& world = *described;
    ASSERT_TRUE(world.ui.materials.present);
    const ReadLibrary library(out + "/system/matlib.mtl");
    ASSERT_EQ(library.result, BPC_ERR_OK);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(ReadLibrary::adopted.size(), world.ui.materials.records.size());
    std::vector<uint32_t> textures;
    for (size_t i = 0; i < world.ui.materials.records.size(); ++i) {
        // This local name hides the suite's `described` inside the loop; here it is one material
        // and not the world.
        const WB_Material& described = world.ui.materials.records[i];
        cZE_Material& read = *ReadLibrary::adopted[i];
        EXPECT_EQ(read.GetRecordID(), described.id);
        // The lower 16 bits of the id are the resource number. A record whose number is missing
        // from a list would have no resource to belong to in that set.
        for (int32_t set : {0, 1})
            EXPECT_NE(rm->FindResourceInSet(cID(RESOURCE_MATERIAL, described.id & 0xFFFF), set), nullptr) << i;
        EXPECT_EQ(std::vector<uint8_t>(read.GetColour(0), read.GetColour(0) + 4),
                  std::vector<uint8_t>(described.colour_a, described.colour_a + 4)) << i;
        for (int32_t slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(read.GetSlot(slot).GetTextureID(), described.slots[slot].texture) << i;
            // Gathers the non-zero ids by record and then by slot. The reader must have asked in
            // the same order, repeats included.
            if (described.slots[slot].texture != 0) textures.push_back(described.slots[slot].texture);
        }
    }
    EXPECT_EQ(ReadLibrary::textures, textures);
    EXPECT_FALSE(textures.empty()) << "the pitch material carries the pitch texture";
}

// The build's data folder against a second build, in a suite of its own: a build is as long as the read-back
// tests together.
class BuiltWorldAgain : public WB_BuiltWorldTest<> {
protected:
    // Needs neither the paths nor the resource system, as it compares files only.
    void SetUp() override { out = Out(); }
    std::string out;
};

// Two builds give the same bytes, and no file holds the folders it was built from or into.
TEST_F(BuiltWorldAgain, TwoBuildsAreByteIdenticalAndHoldNoAbsolutePath) {
    // The second build goes to a folder with a different path, so a path written into a file would
    // also show up as a difference between the two.
    TestFolder again;
    cWB_Builder::Build(KT_WORLD_FILE, again.Path("Data"));
    // The folder above the one that holds the world file, so a path to anything beneath it is
    // caught as well.
    const std::string source = fs::path(KT_WORLD_FILE).parent_path().parent_path().string();
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // The path below the build's root, used to find the same file in the second build.
        const std::string relative = fs::relative(entry.path(), out).string();
        const std::string bytes = TestFolder::Read(entry.path().string());
        EXPECT_EQ(bytes, TestFolder::Read(again.Path("Data/" + relative))) << relative;
        for (const std::string& absolute : {source, shared->Path(), again.Path()})
            EXPECT_EQ(bytes.find(absolute), std::string::npos) << relative << " holds " << absolute;
    }
    // The loop above starts from the first build and cannot see a file that only the second one
    // has. The equal counts rule that out.
    size_t files_again = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again.Path("Data")))
        files_again += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, files_again);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
