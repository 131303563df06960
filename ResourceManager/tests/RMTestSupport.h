/** @file RMTestSupport.h A resource manager on a temporary data folder, settings as told, and recording loaders. */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cRM_Settings.h"
#include "cRM_System.h"

// Gives resource tests a cRM_System that reads its lists and data below a temporary folder and
// takes quality, language and platform from plain fields a test can change. SetUp clears the error
// state, registers the path tokens, then resets the manager, hands it the settings and initialises
// it. TearDown resets the manager while those settings still exist and takes the pointer away
// before the fixture's members are destroyed. The loaders log into static storage shared between
// tests, so SetUp empties it last.
class FakeSettings : public cRM_Settings {
public:
    int32_t GetQuality() const override { return quality; }
    int32_t GetLanguage() const override { return language; }
    int32_t GetPlatform() const override { return platform; }
    bool IsSoundDisabled() const override { return no_sound; }

    int32_t quality = 1;
    int32_t language = 1;
    int32_t platform = 1;
    bool no_sound = false;
};

// Loads hand out a counter as the object; a path containing "fatal" raises a fatal error instead.
struct LoadLog {
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // The manager's flag as the latest Load saw it; 99 stays until a resource with a manager is
    // loaded. SetUp does not put 99 back.
    static inline uint32_t flag_seen = 99;
    static void* Load(cRM_Resource* r) {
        Calls().push_back("load " + std::string(r->GetFileName().c_str()));
        if (r->GetManager()) flag_seen = r->GetManager()->GetFlag();
        if (r->GetFileName().Find("fatal") >= 0) {
            BPC_SETERROR(BPC_ERR_GENERIC);
            return nullptr;
        }
        // The call is logged before this line, so the first load after a clear hands out 1. Unload
        // relies on the object being an int.
        return new int(static_cast<int>(Calls().size()));
    }
    static void Unload(cRM_Resource* r) {
        Calls().push_back("unload " + std::string(r->GetFileName().c_str()));
        delete static_cast<int*>(r->GetLoaded());
        r->SetLoaded(nullptr);
    }
};

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        cBPC_Paths& paths = BPC_Paths();
        const std::string tokens = folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(paths.Initialise(tokens.c_str()), BPC_ERR_OK);
        paths.SetRoot(folder.Path().c_str());
        paths.AddPath("[SYSTEM]", "<SYSTEM>", "/system/");
        paths.AddPath("[DATA]", "<DATA>", "/Data/");
        paths.AddPath("[SOUND]", "<SOUND>", "/Data/sound/");
        rm = cRM_System::Get();
        rm->ResetForTests();
        rm->SetSettings(&settings);
        ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
        LoadLog::Calls().clear();
    }
    void TearDown() override {
        rm->ResetForTests();
        rm->SetSettings(nullptr);
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    // Writes a list into the system folder and reads it into `set`.
    int32_t Parse(const std::string& text, int32_t set = 1, const char* name = "resource_list_medium.txt") {
        folder.Write(std::string("system/") + name, text);
        return rm->ParseResourceList(name, set);
    }
    std::string Data() const { return folder.Path() + "/Data/"; }

    TestFolder folder;
    FakeSettings settings;
    cRM_System* rm = nullptr;
};
