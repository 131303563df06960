/** @file cRM_System_test.cpp Resource lists read into resources of every kind; numbering, names and load passes. */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "DebugCapture.h"
#include "RMTestSupport.h"
#include "cRM_Font.h"
#include "cRM_Material.h"
#include "cRM_Menu.h"
#include "cRM_Sound.h"
#include "cRM_TexPage.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// One line per resource of a set, in kind and number order, with the values the list gave it.
std::string Dump(cRM_System* rm, int32_t set, const std::string& data) {
    std::ostringstream out;
    // Kind 0 is the answer for an unrecognised file name and has no resources, so the walk starts
    // at 1.
    for (int32_t kind = 1; kind < RM_KIND_COUNT; ++kind) {
        cRM_Manager* m = rm->GetManagerOfSet(set, kind);
        // The highest number is included. Numbers in between may be unused, and GetAt then gives
        // null.
        for (int32_t n = 0; n <= static_cast<int32_t>(m->GetPool().GetHighest()); ++n) {
            cRM_Resource* r = m->GetAt(n);
            if (r == nullptr) continue;
            std::string name = r->GetFileName().c_str();
            // Replaces the temporary folder by "D/", so that the expected texts do not depend on
            // where the test runs. Only a name that starts with the folder is shortened; material
            // names stay as they are.
            if (name.rfind(data, 0) == 0) name = "D/" + name.substr(data.size());
            out << r->GetKind() << ":" << n << " " << name;
            // The ID has to agree with the place the resource was found at: texture 12 is 3 << 16
            // | 12 = 196620.
            EXPECT_EQ(r->GetID().GetValue(), static_cast<uint32_t>(kind << 16 | n));
            EXPECT_EQ(r->GetNameHash(), cBPC_String::Hash(r->GetFileName().c_str()));
            auto rect = [&out](bool has, const float* v) {
                if (has) out << " sub=" << v[0] << "," << v[1] << "," << v[2] << "," << v[3];
            };
            // Each cast below rests on the manager creating the class that belongs to the kind;
            // texture pages are read through the texture class.
            if (kind == RESOURCE_ZTEXTURE || kind == RESOURCE_TEXPAGE) {
                auto* t = static_cast<cRM_ZTexture*>(r);
                out << " 2d=" << t->Get2D() << " pm=" << t->GetPremultiplied();
                rect(t->HasSubRect(), t->GetSubRect());
            } else if (kind == RESOURCE_FONT) {
                auto* f = static_cast<cRM_Font*>(r);
                out << " v=" << f->GetValue();
                rect(f->HasSubRect(), f->GetSubRect());
            } else if (kind == RESOURCE_SOUND) {
                auto* s = static_cast<cRM_Sound*>(r);
                out << " v=" << s->GetValue() << " stream=" << s->IsStreamed();
            } else if (kind == RESOURCE_UIMENU) {
                out << " widget=" << static_cast<cRM_Menu*>(r)->GetWidget();
            } else if (kind == RESOURCE_MATERIAL) {
                out << " prime=" << static_cast<cRM_Material*>(r)->GetPrime();
            }
            out << "\n";
        }
    }
    return out.str();
}

// One list and the exact Dump expected from it. "3:12 D/ui/a.dds 2d=0 pm=0" is kind 3, number 12,
// its path below the data folder, then the values of that kind.
struct ListCase {
    const char* what;
    const char* list;
    const char* resources;
};

// Expected lines follow kind and number, not the list's order, so mesh 3 comes before font 2. A
// new [dir] replaces the old one: after ui/menus/ and x/, w.zan lies in x/. The menu folders pc,
// medium and english come from the three settings being 1. A material without a number gets an
// empty name, and after 1 and 2 it becomes 3. Spaces before a # still make a comment, but the line
// with a tab before it is read.
const ListCase kListCases[] = {
    {"a bracketed entry", "[texture] 12 ui/a.dds\n", "3:12 D/ui/a.dds 2d=0 pm=0\n"},
    {"a continuation line skips its first character", "[texture]\nx12 ui/a.dds\n", "3:12 D/ui/a.dds 2d=0 pm=0\n"},
    {"the keyword carries over", "[texture] 1 a.dds\nx2 b.dds\n", "3:1 D/a.dds 2d=0 pm=0\n3:2 D/b.dds 2d=0 pm=0\n"},
    {"a sub-rectangle is used once", "[subtex] 0 0 64 32\n[texture] 5 a.dds\n[texture] 6 b.dds\n",
     "3:5 D/a.dds 2d=0 pm=0 sub=0,0,64,32\n3:6 D/b.dds 2d=0 pm=0\n"},
    {"a sub-rectangle waits for a page or a font", "[subtex] 1 2 3 4\n[mesh] 3 s.zxp\n[font] 2 f.met 7\n[font] 3 g.met\n",
     "1:3 D/s.zxp\n7:2 D/f.met v=7 sub=1,2,3,4\n7:3 D/g.met v=0\n"},
    {"mixed-case keywords", "[Texture Page] 3 page.dds\n[TEXTURE2D] 4 hud.png\n",
     "3:4 D/hud.png 2d=1 pm=0\n6:3 D/page.dds 2d=1 pm=0\n"},
    {"premultiplied once", "[premult]\n[texture] 1 a.dds\n[texture] 2 b.dds\n",
     "3:1 D/a.dds 2d=0 pm=1\n3:2 D/b.dds 2d=0 pm=0\n"},
    {"directories join without a separator", "[dir]  ui\\menus/ \n[texture] 1 a.dds\n[DIR] x/\n[anim] 2 w.zan\n",
     "2:2 D/x/w.zan\n3:1 D/ui/menus/a.dds 2d=0 pm=0\n"},
    {"menus in platform, quality and language folders", "[dir] UI/\n[menu] 5 Main.MNB\n[widget] 6 Badge.mnb\n",
     "5:5 D/ui/pc/medium/english/main.mnb widget=0\n5:6 D/ui/pc/medium/english/badge.mnb widget=1\n"},
    {"sounds", "[sample] 4 click.wav\n[stream] 9 music.wav 2\n",
     "4:4 D/click.wav v=0 stream=0\n4:9 D/music.wav v=2 stream=1\n"},
    {"materials with and without numbers (the name scan stops with the number)", "[material] first\n[prime_material] 7 3\tprime\n[material]\t5  mat \n",
     "8:1  prime=-1\n8:5 mat prime=-1\n8:7 prime prime=3\n"},
    {"a material without a number takes the lowest free one", "[material] 1 a\n[material] 2 b\n[material] c\n",
     "8:1 a prime=-1\n8:2 b prime=-1\n8:3  prime=-1\n"},
    {"comments only at a line's start", "   # [texture] 1 skipped.dds\n[texture] 2 #kept.dds\n\t#[texture] 3 c.dds\n",
     "3:2 D/#kept.dds 2d=0 pm=0\n3:3 D/c.dds 2d=0 pm=0\n"},
    {"entries without a number and unknown keywords do nothing",
     "[texture] a.dds\n[bogus] 1 x.dds\n[mesh]\n[sample] 4\n", "4:4 D/ v=0 stream=0\n"},
    {"reading stops at the end line", "[texture] 1 a.dds\n[end]\n[texture] 2 b.dds\n", "3:1 D/a.dds 2d=0 pm=0\n"},
    {"CR line ends and blank lines", "\r\n\r\n[texture] 1 a.dds\r\n\r\n  :2 b.dds\r", "3:1 D/a.dds 2d=0 pm=0\n3:2 D/b.dds 2d=0 pm=0\n"},
    {"a bracket without its end keeps the keyword", "[texture] 1 a.dds\n[oops 2 b.dds\n", "3:1 D/a.dds 2d=0 pm=0\n"},
};
}  // namespace

TEST_F(ResourceTest, ListLinesBecomeResourcesWithTheirValues) {
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        // Resources left from one case would appear in the next one's dump or collide with its
        // numbers.
        rm->ResetForTests();
        ASSERT_EQ(Parse(c.list), BPC_ERR_OK);
        EXPECT_EQ(Dump(rm, 1, Data()), c.resources);
        // Parse reads into set 1 unless told otherwise, so nothing may turn up in set 0.
        EXPECT_EQ(Dump(rm, 0, Data()), "");
    }
}

TEST_F(ResourceTest, OnlyTheEndLineMarksTheSystemInitialisedAndLoadPassesWaitForIt) {
    rm->SetCallbacks(RESOURCE_ZTEXTURE, LoadLog::Load, LoadLog::Unload, nullptr, 1);
    folder.Write("Data/a.dds", "x");
    // Reading succeeds without an end line, but the system stays uninitialised, and the load pass
    // is then refused before a loader runs.
    ASSERT_EQ(Parse("[texture] 1 a.dds\n"), BPC_ERR_OK);
    EXPECT_FALSE(rm->IsInitialised());
    EXPECT_EQ(rm->LoadResources(1, RESOURCE_ZTEXTURE), BPC_ERR_GENERIC);
    EXPECT_TRUE(LoadLog::Calls().empty());

    BPC_Error().ResetForTests();
    rm->ResetForTests();
    // The mixed-case end line counts as well; the rest of the list is the same as before, so it
    // alone makes the difference.
    ASSERT_EQ(Parse("[texture] 1 a.dds\n[End]\n"), BPC_ERR_OK);
    EXPECT_TRUE(rm->IsInitialised());
    EXPECT_EQ(rm->LoadResources(1, RESOURCE_ZTEXTURE), BPC_ERR_OK);
    EXPECT_EQ(LoadLog::Calls(), std::vector<std::string>{"load " + Data() + "a.dds"});
}

TEST_F(ResourceTest, TheDefaultTextureLoadsWhileTheListIsReadWithTheFlagClear) {
    rm->SetCallbacks(RESOURCE_ZTEXTURE, LoadLog::Load, LoadLog::Unload, nullptr, 1);
    // Texture 10000 is the set's default page and is loaded as soon as its line is read. The
    // pending [subtex] passes it by and goes to texture 3, which is a window into that page.
    ASSERT_EQ(Parse("[subtex] 0 0 8 8\n[texture] 10000 page.dds\n[texture] 3 win.dds\n[end]\n", 0, "low.txt"), BPC_ERR_OK);
    ASSERT_EQ(LoadLog::Calls().size(), 1u);
    // The manager was given flag 1; the loader saw 0 during the page's load, and 1 is back once
    // the list has been read.
    EXPECT_EQ(LoadLog::flag_seen, 0u);
    EXPECT_EQ(rm->GetManagerOfSet(0, RESOURCE_ZTEXTURE)->GetFlag(), 1u);
    cRM_ZTexture* page = rm->GetDefaultTextureOfSet(0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsLoaded());
    EXPECT_FALSE(page->HasSubRect()) << "the page never takes the pending window";
    auto* window = static_cast<cRM_ZTexture*>(rm->FindResourceInSet(cID(3, 3), 0));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasSubRect());
    EXPECT_EQ(rm->GetDefaultTextureOfSet(1), nullptr);

    // The load pass does not load the page again, and a window needs no file of its own.
    settings.quality = 0;
    // The pass checks the page's file although the page is already loaded.
    EXPECT_EQ(rm->LoadResources(0, RESOURCE_ZTEXTURE), BPC_ERR_FILE) << "page.dds itself is missing";
    BPC_Error().ResetForTests();
    folder.Write("Data/page.dds", "x");
    EXPECT_EQ(rm->LoadResources(0, RESOURCE_ZTEXTURE), BPC_ERR_OK);
    // One call came from reading the list and one from this pass. win.dds does not exist on disk,
    // which is allowed for a window.
    EXPECT_EQ(LoadLog::Calls().size(), 2u);
    EXPECT_EQ(LoadLog::Calls()[1], "load " + Data() + "win.dds");
}

TEST_F(ResourceTest, ADuplicateNumberIsFatalAndStopsTheList) {
    // In the first list the second 4 collides with the first. In the second list number 0 is
    // refused as a duplicate although nothing came before it. Texture 5 shows in both whether
    // reading went on.
    for (const char* list : {"[texture] 4 a.dds\n[texture] 4 b.dds\n[texture] 5 c.dds\n", "[texture] 0 a.dds\n[texture] 5 c.dds\n"}) {
        SCOPED_TRACE(list);
        rm->Reset();
        BPC_Error().ResetForTests();
        std::vector<std::string> messages;
        // The lambda given to the output hook captures nothing, so it reaches this round's
        // messages through a static pointer, which is set again each time.
        static std::vector<std::string>* sink;
        sink = &messages;
        const BPC_OutputFunction saved = BPC_ProgressOutput;
        BPC_ProgressOutput = [](const char* text) { sink->push_back(text); };
        DebugCapture debug;
        EXPECT_EQ(Parse(list), BPC_ERR_GENERIC);
        // Put back before the checks, because a failing ASSERT would leave the test while the hook
        // still pointed at a vector about to be destroyed.
        BPC_ProgressOutput = saved;
        EXPECT_TRUE(BPC_Error().IsFatal());
        ASSERT_EQ(messages.size(), 1u);
        // rfind from position 0 only tests whether the message starts with this text.
        EXPECT_EQ(messages[0].rfind("Resource Manager ERROR: Duplicate ID [", 0), 0u);
        EXPECT_TRUE(debug.Has("Resource Manager Cannot Continue - Duplicate Index"));
        EXPECT_EQ(rm->FindResourceInSet(cID(3, 5), 1), nullptr) << "reading stopped at the duplicate";
    }
}

TEST_F(ResourceTest, ASecondEntryOfTheSameFileIsRefusedAndTheFirstKept) {
    DebugCapture debug;
    // Both keywords make sounds, so the two entries compete for one file name: number 5 is
    // dropped, number 4 keeps value 1 and its stream mark, and the list still counts as read.
    ASSERT_EQ(Parse("[stream] 4 m.wav 1\n[sample] 5 m.wav 9\n"), BPC_ERR_OK);
    EXPECT_EQ(Dump(rm, 1, Data()), "4:4 D/m.wav v=1 stream=1\n");
    EXPECT_FALSE(debug.Get().empty()) << "the refusal is logged";
    // Asking for number 6 with a known file gives back the existing number 4 instead of a new
    // resource.
    cRM_Resource* again = rm->CreateResource(1, 6, RESOURCE_SOUND, (Data() + "m.wav").c_str());
    EXPECT_EQ(again, rm->FindResourceInSet(cID(4, 4), 1));
    // A number beyond the range, a negative one, the unknown kind and a set that does not exist
    // each give null without a fatal error.
    EXPECT_EQ(rm->CreateResource(1, 20002, RESOURCE_SOUND, "far.wav"), nullptr);
    EXPECT_EQ(rm->CreateResource(1, -7, RESOURCE_SOUND, "negative.wav"), nullptr);
    EXPECT_EQ(rm->CreateResource(1, 1, RESOURCE_UNKNOWN, "x"), nullptr);
    EXPECT_EQ(rm->CreateResource(3, 1, RESOURCE_SOUND, "x"), nullptr);
    EXPECT_FALSE(BPC_Error().IsFatal());
}

TEST_F(ResourceTest, MissingListsAndNullNamesAreRefused) {
    EXPECT_EQ(rm->ParseResourceList("resource_list_medium.txt", 1), BPC_ERR_FILE);
    BPC_Error().ResetForTests();
    // A null name gives a generic error, unlike the file error for a list that cannot be found.
    EXPECT_EQ(rm->ParseResourceList(nullptr, 1), BPC_ERR_GENERIC);
    EXPECT_FALSE(rm->IsInitialised());
}

TEST_F(ResourceTest, LoadPassesStopAtAMissingFileOrAFatalLoader) {
    rm->SetCallbacks(RESOURCE_ZSCENE, LoadLog::Load, LoadLog::Unload, nullptr, 0);
    folder.Write("Data/a.zxp", "x");
    folder.Write("Data/fatal.zxp", "x");
    // Mesh 1 loads, mesh 2 has no file and ends the pass, and mesh 3 is not reached, so one load
    // is logged.
    ASSERT_EQ(Parse("[mesh] 1 a.zxp\n[mesh] 2 gone.zxp\n[mesh] 3 a2.zxp\n[end]\n"), BPC_ERR_OK);
    DebugCapture debug;
    EXPECT_EQ(rm->LoadResources(1, RESOURCE_ZSCENE), BPC_ERR_FILE);
    EXPECT_TRUE(debug.Has("Missing File " + Data() + "gone.zxp\n"));
    EXPECT_EQ(LoadLog::Calls().size(), 1u);

    BPC_Error().ResetForTests();
    rm->Reset();
    LoadLog::Calls().clear();
    ASSERT_EQ(Parse("[mesh] 1 fatal.zxp\n[mesh] 2 a.zxp\n[end]\n"), BPC_ERR_OK);
    // Here both files exist. The recording loader raises a fatal error for the name containing
    // "fatal", and mesh 2 is left unloaded.
    EXPECT_EQ(rm->LoadResources(1, RESOURCE_ZSCENE), BPC_ERR_GENERIC);
    EXPECT_TRUE(debug.Has("Cannot Load Asset " + Data() + "fatal.zxp\n"));
    EXPECT_EQ(LoadLog::Calls().size(), 1u);
}

TEST_F(ResourceTest, ProgressReportsEachGrowthOfTheWholePercentage) {
    // Static because the progress callback below captures nothing; each case clears it.
    static std::vector<int32_t> growth;
    rm->SetCallbacks(RESOURCE_ZSCENE, LoadLog::Load, LoadLog::Unload, nullptr, 0);
    for (int i = 1; i <= 8; ++i) folder.Write("Data/s" + std::to_string(i) + ".zxp", "x");
    // Each step reports the difference between rounded percentages. With 8 meshes 12.5 becomes 13,
    // 25 adds 12, 37.5 becomes 38 and adds 13, and 50 adds 12. With 3 meshes and a sound each mesh
    // is a quarter, so the pass ends at 75.
    const struct {
        int meshes;
        int sounds;  // counted in the total, never passed: sounds have no loader here
        std::vector<int32_t> growth;
        float last;
    } cases[] = {
        {3, 1, {25, 25, 25}, 75.0f},
        {3, 0, {33, 34, 33}, 100.0f},                     // 33.3, 66.7 and 100 to the nearest whole
        {8, 0, {13, 12, 13, 12, 13, 12, 13, 12}, 100.0f},  // halves round up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meshes + c.sounds);
        rm->ResetForTests();
        growth.clear();
        std::string list;
        for (int i = 1; i <= c.meshes; ++i) list += "[mesh] " + std::to_string(i) + " s" + std::to_string(i) + ".zxp\n";
        // The samples share one file name, so a case with more than one would have the others
        // refused and the total would not match.
        for (int i = 1; i <= c.sounds; ++i) list += "[sample] " + std::to_string(i) + " never.wav\n";
        ASSERT_EQ(Parse(list + "[end]\n"), BPC_ERR_OK);
        rm->SetProgressCallback([](int32_t g) { growth.push_back(g); });
        ASSERT_EQ(rm->GetResourceCount(), c.meshes + c.sounds);
        ASSERT_EQ(rm->LoadResources(1, RESOURCE_ZSCENE), BPC_ERR_OK);
        EXPECT_EQ(growth, c.growth);
        EXPECT_EQ(rm->GetProgressCount(), c.meshes);
        EXPECT_FLOAT_EQ(rm->GetProgressPercent(), c.last);
    }
}

TEST_F(ResourceTest, LookUpsByIDAndByName) {
    rm->SetCallbacks(RESOURCE_ZTEXTURE, LoadLog::Load, LoadLog::Unload, nullptr, 1);
    ASSERT_EQ(Parse("[texture] 7 ui/a.dds\n[end]\n"), BPC_ERR_OK);
    cRM_Resource* r = rm->FindResource(cID(3, 7));
    ASSERT_NE(r, nullptr);
    // An empty ID, kind 0, kind 9 and a number far above the highest one all give null.
    EXPECT_EQ(rm->FindResource(cID()), nullptr);
    EXPECT_EQ(rm->FindResource(cID(0, 7)), nullptr);
    EXPECT_EQ(rm->FindResource(cID(9, 7)), nullptr);
    EXPECT_EQ(rm->FindResource(cID(3, 65535)), nullptr);
    // Backslashes and a doubled separator still lead to the same resource, so the name is
    // normalised before it is compared. Kind 0 searches every kind.
    const std::string backslashed = folder.Path() + "\\Data\\\\ui\\a.dds";
    EXPECT_EQ(rm->FindResourceByName(0, backslashed.c_str()), r);
    EXPECT_EQ(rm->FindResourceByName(RESOURCE_ZTEXTURE, (Data() + "ui/a.dds").c_str()), r);
    EXPECT_EQ(rm->FindResourceByName(RESOURCE_UIMENU, (Data() + "ui/a.dds").c_str()), nullptr);
    EXPECT_EQ(rm->FindResourceByName(0, (Data() + "ui/a.txt").c_str()), nullptr);
    settings.quality = 0;
    EXPECT_EQ(rm->FindResource(cID(3, 7)), nullptr) << "look-ups follow the current set";

    // The loaded object is handed out, never loaded on demand; unloading twice is harmless.
    settings.quality = 1;
    EXPECT_EQ(r->GetLoadedObject(), nullptr);
    EXPECT_EQ(rm->GetObjectByID(cID(3, 7)), nullptr);
    EXPECT_TRUE(LoadLog::Calls().empty());
    r->LoadIfMode(2);
    EXPECT_NE(rm->GetObjectByID(cID(3, 7)), nullptr);
    r->Unload();
    r->Unload();
    // One load and one unload: the second Unload finds nothing loaded and does not reach the
    // callback.
    EXPECT_EQ(LoadLog::Calls().size(), 2u);
    EXPECT_FALSE(r->IsLoaded());
}

TEST_F(ResourceTest, KindsFromFileNames) {
    // "texpage" in the name wins over the extension, so TexPage1.dds is 6 and not 3. Otherwise
    // only the last extension of the last path part counts: a.png.txt is 0 and dir.wav/x.png is 3.
    // Upper and lower case are alike.
    const struct {
        const char* name;
        int32_t kind;
    } cases[] = {{"a/b.PNG", 3},         {"x.dds", 3},        {"ui/TexPage1.dds", 6}, {"s.zxp", 1}, {"w.ZAN", 2},
                 {"m.wav", 4},           {"main.mnb", 5},     {"", 0},                {"noext", 0}, {"a.png.txt", 0},
                 {"texpage.txt", 6},     {"dir.wav/x.png", 3}};
    for (const auto& c : cases) EXPECT_EQ(cRM_System::GetKindFromFileName(c.name), c.kind) << c.name;
    EXPECT_EQ(cRM_System::GetKindFromFileName(nullptr), 0);
}

TEST_F(ResourceTest, ResetUnloadsAndDeletesEverything) {
    rm->SetCallbacks(RESOURCE_ZTEXTURE, LoadLog::Load, LoadLog::Unload, nullptr, 1);
    ASSERT_EQ(Parse("[texture] 10000 p.dds\n[texture] 2 b.dds\n[end]\n"), BPC_ERR_OK);
    rm->GetManagerOfSet(1, RESOURCE_ZTEXTURE)->UnloadAt(20002);  // outside: nothing
    rm->Reset();
    // Only the default page was loaded, while the list was read. b.dds had no load pass, so Reset
    // deletes it without calling the unloader.
    EXPECT_EQ(LoadLog::Calls(), (std::vector<std::string>{"load " + Data() + "p.dds", "unload " + Data() + "p.dds"}));
    EXPECT_EQ(rm->GetDefaultTextureOfSet(1), nullptr);
    EXPECT_EQ(rm->GetResourceCount(), 0);
    EXPECT_EQ(rm->CreateResource(1, 2, RESOURCE_ZTEXTURE, "b.dds") != nullptr, true) << "numbers are free again";
}

TEST_F(ResourceTest, SeededMutationsOfAListNeverCrash) {
    const std::string good =
        "# list\n[dir] ui/\n[subtex] 0 0 64 32\n[texture] 12 a.dds\n[Texture Page] 3 page.dds\n[texture2d] 14 b.png\n"
        "[premult]\n[texture] 15 c.dds\n[menu] 5 main.mnb\n[widget] 6 w.mnb\n[sample] 4 s.wav 1\n[stream] 9 m.wav\n"
        "[anim] 2 a.zan\n[mesh] 1 s.zxp\n[font] 7 f.met 3\n[prime_material] 7 3 pm\n[material] mat\n[end]\n";
    // The fixed seed makes each run produce the same texts, so a failing round can be repeated.
    std::mt19937 random(20120611u);
    int initialised = 0;
    for (int round = 0; round < 1000; ++round) {
        std::string text = good;
        // The four kinds of damage take turns, 250 rounds each.
        switch (round % 4) {
            // The remainder is below the size, so at least one character is cut off.
            case 0: text.resize(random() % text.size()); break;
            case 1:
                for (unsigned flips = 1 + random() % 6; flips > 0; --flips) {
                    const size_t at = random() % text.size();
                    // Flips a single bit of one character; the same place may be hit again.
                    text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
                }
                break;
            case 2: {  // a line cut anywhere and run into the next
                const size_t at = random() % text.size();
                const size_t nl = text.find('\n', at);
                // Removes the rest of the line with its newline, so that its start runs into the
                // following line.
                if (nl != std::string::npos) text.erase(at, nl - at + 1);
                break;
            }
            default:  // a huge number, a long name or a stray bracket
                // This branch sees every fourth round, and as 3 and 4 share no factor, all three
                // insertions get their turn.
                text.insert(random() % text.size(), round % 3 == 0   ? std::string(" 99999999999 ")
                                                    : round % 3 == 1 ? std::string(3000, 'n')
                                                                     : std::string("]["));
                break;
        }
        rm->ResetForTests();
        BPC_Error().ResetForTests();
        // The result is ignored, since damaged text may rightly end in an error such as a
        // duplicate number.
        Parse(text);
        initialised += rm->IsInitialised();
        Dump(rm, 1, Data());  // every resource has its own number and hash
    }
    // Without this the test would also pass if no damaged list were ever read as far as its end
    // line.
    EXPECT_GT(initialised, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
