/*
 * Checks what the widget system gets from the core through its link: whether a current user
 * exists, which is what lets widgets render, and the widget names of the chosen language. The
 * fixture hands the link to the widget system and points the language folder at a temporary one,
 * where each case writes, damages or removes the string files before a new widget system reads
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "UI_LanguageFolder.h"
#include "WB_WidgetWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFE_WidgetCore.h"
#include "cKT_User.h"
#include "cUIWGT_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class WidgetCore : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        UI_UseLanguageFolder(folder);
        // A fatal assertion inside the helper only leaves the helper, so SetUp has to look for it
        // and stop itself.
        if (HasFatalFailure()) return;
        cUIWGT_System::SetCoreLink(&link);
    }
    void TearDown() override {
        // The widget system holds this pointer statically, and the link dies with the fixture.
        cUIWGT_System::SetCoreLink(nullptr);
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }

    TestFolder folder;
    cFE_WidgetCore link;
};

TEST_F(WidgetCore, OnlyACoreWithACurrentUserLetsWidgetsRender) {
    cKT_Core* const before = KT_Game_Core;
    KT_Game_Core = nullptr;
    EXPECT_FALSE(link.HasCurrentUser()) << "no core";
    {
        // Constructing a core makes it the global one, as the next line asserts; once the block
        // ends, the link must find no user again.
        cKT_Core core;
        ASSERT_EQ(KT_Game_Core, &core);
        EXPECT_FALSE(link.HasCurrentUser()) << "no game started";
        cKT_User user;
        core.users.current_user = &user;
        EXPECT_TRUE(link.HasCurrentUser());
        core.users.current_user = nullptr;
        EXPECT_FALSE(link.HasCurrentUser()) << "the game ended";
    }
    EXPECT_FALSE(link.HasCurrentUser()) << "the core is gone";
    KT_Game_Core = before;
}

TEST_F(WidgetCore, WidgetNamesComeFromTheLanguagesStringTable) {
    // Two 32-bit offsets: 0 for the first name, which is valid, and 1000 for the second, far
    // beyond the few bytes of "Badge" and "Kit".
    std::vector<uint8_t> bad_offsets(8, 0);
    BPC_PutU32(bad_offsets.data() + 4, 1000);  // past the texts
    const struct {
        const char* what;
        bool sin;
        std::vector<uint8_t> sof;  // empty: as written
        int32_t error;
        const char* first;
    } cases[] = {
        {"whole", true, {}, BPC_ERR_OK, "Badge"},
        {"no widgets.sin", false, {}, BPC_ERR_FILE_LOAD, UIWGT_NOT_LOCALISED},
        {"an offset past the texts", true, bad_offsets, BPC_ERR_FILE_LOAD, UIWGT_NOT_LOCALISED},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // Both files are written anew for each row, so the damage done for one row does not reach
        // the next.
        ASSERT_TRUE(WB_WriteWidgetFiles(folder.Path("english") + "/", {}, {"Badge", "Kit"}));
        if (!c.sin) std::filesystem::remove(folder.Path("english/widgets.sin"));
        if (!c.sof.empty()) folder.Write("english/widgets.sof", std::string(c.sof.begin(), c.sof.end()));
        cUIWGT_System widgets;
        EXPECT_EQ(widgets.Initialise(), c.error) << c.what;
        // One bad offset rejects the whole table: name 0 reads as not localised although its own
        // offset is good.
        EXPECT_STREQ(widgets.GetString(0), c.first) << c.what;
        // Two names were written, so 2 is the first index past the end.
        EXPECT_STREQ(widgets.GetString(2), UIWGT_NOT_LOCALISED) << c.what;
        EXPECT_STREQ(widgets.GetString(-1), UIWGT_NOT_LOCALISED) << c.what;
    }
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
