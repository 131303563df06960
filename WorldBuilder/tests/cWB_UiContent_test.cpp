/** @file cWB_UiContent_test.cpp The engine content: resource lists read back by the game, faults with their lines. */
#include "cWB_Builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cRM_System.h"
#include "cWB_Fault.h"

namespace {

namespace fs = std::filesystem;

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

struct Edit {
    const char* from;
    const char* to;
    int64_t line;
    const char* message;
};

std::string Apply(std::string text, const Edit& edit) {
    const size_t at = text.find(edit.from);
    EXPECT_NE(at, std::string::npos) << edit.from;
    if (at != std::string::npos) text.replace(at, std::string(edit.from).size(), edit.to);
    return text;
}

class UiContent : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        folder.Write("paths.txt", PATHS);
        const fs::path shaders = fs::path(KT_WORLD_FILE).parent_path() / ".." / "Data" / "shaders";
        for (const auto& entry : fs::directory_iterator(shaders))
            folder.Write("ui/shaders/" + entry.path().filename().string(), "// program\n");
    }
    void TearDown() override {
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    std::string Build(const std::string& resources) {
        folder.Write("ui/resources.toml", resources);
        cWB_Builder::Build(folder.Write("world.toml", WORLD), folder.Path("out"));
        return folder.Path("out");
    }
    void ExpectFault(const std::string& resources, const Edit& edit) {
        try {
            Build(Apply(resources, edit));
            ADD_FAILURE() << "accepted: " << edit.to;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), edit.line) << edit.to << ": " << fault.what();
            EXPECT_EQ(fault.Message(), edit.message) << edit.to;
            const std::string file = folder.Path("ui/resources.toml") + ":";
            EXPECT_EQ(std::string(fault.what()).rfind(file, 0), 0u) << fault.what();
        }
        EXPECT_FALSE(fs::exists(folder.Path("out"))) << edit.to;
    }

    TestFolder folder;
};

// Each list holds its set's entries in description order with the end line; the game reads both whole.
TEST_F(UiContent, ResourceListsAreReadByTheGame) {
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
    ASSERT_EQ(paths.Initialise(folder.Write("root.txt", "[ROOT] <ROOT> /\n").c_str()), BPC_ERR_OK);
    paths.SetRoot(out.c_str());
    ASSERT_EQ(paths.Load((out + "/paths.txt").c_str()), BPC_ERR_OK);
    cRM_System* rm = cRM_System::Get();
    rm->ResetForTests();
    ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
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
        {"file = \"glyph.png\"", "file = \"../../glyph.png\"", 7, "\"../../glyph.png\" leaves the data folder"},
        {"prime = 3", "prime = 3\ncolour = 1", 22, "unknown key \"colour\" in a resource"},
        {"kind = \"material\"", "kind = \"material\"\npremult = true", 15, "only textures take \"premult\""},
        {"number = 7", "number = 7\nthird = 1", 14, "only sounds and fonts take \"third\""},
        {"shaders = \"shaders\"", "shaders = \"none\"", 1, "the shader folder has no 2D_Col.cgv (low quality)"},
        {"kind = \"texture page\"\nfile = \"ui/texpage_{set}.png\"\nsubtex = [64, 0, 64, 64]",
         "kind = \"sample\"\nfile = \"ui/beep.wav\"", 29,
         "\"ui/beep.wav\" is not in the sound folder sound/, where the sound loader opens it"},
    };
    for (const Edit& c : cases) ExpectFault(RESOURCES, c);
}

// The medium hub program is checked for the medium list, the low one for the low list.
TEST_F(UiContent, EveryShaderProgramOfBothQualitiesIsRequired) {
    for (const char* program : {"zphub.cgf", "zphublow.cgf", "ZPTileS.cgf"}) {
        const std::string file = folder.Path(std::string("ui/shaders/") + program);
        fs::remove(file);
        try {
            Build(RESOURCES);
            ADD_FAILURE() << program;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), 1) << fault.what();
            EXPECT_NE(fault.Message().find(program), std::string::npos) << fault.what();
        }
        folder.Write(std::string("ui/shaders/") + program, "// program\n");
    }
    EXPECT_NO_THROW(Build(RESOURCES));
}

}  // namespace
