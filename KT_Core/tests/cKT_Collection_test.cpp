/** @file cKT_Collection_test.cpp The core's collections: names, line counts, item lifetimes and the name checks. */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DebugCapture.h"
#include "cBPC_Error.h"
#include "cKT_Cities.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Clubs.h"
#include "cKT_Comp_System.h"
#include "cKT_Comp_Table.h"
#include "cKT_Countries.h"
#include "cKT_ISMessageTemplates.h"
#include "cKT_InformerSystem.h"
#include "cKT_NG_AllSkills.h"
#include "cKT_NG_BusMan_System.h"
#include "cKT_NG_Coach_System.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_Manager_System.h"
#include "cKT_NG_Physio_System.h"
#include "cKT_NG_Scout_System.h"
#include "cKT_Players.h"
#include "cKT_Skill_System.h"
#include "cKT_Stadiums.h"
#include "cKT_TacticSystem.h"
#include "cKT_Users.h"
#include "cPnP_Comp_Sys.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The error object behind BPC_Error() is shared by the tests, so it is reset on both sides of each
// one. A message or state left by one test would otherwise reach the next.
class CoreCollections : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }
};

// The name is copied into a std::string because the collection it came from is destroyed before
// the result is compared.
struct Made {
    std::string name;
    int32_t lines;
};

// Builds a collection of class C the way its creator does and reports what it became.
template <typename C>
std::function<Made()> Build(std::function<int32_t(C&)> create) {
    // Each call makes a new collection, so rows share nothing. The wrapper hides the class C,
    // which lets collections of different types stand in one table. A failed creation is only an
    // EXPECT, so the row's name and line count are still compared.
    return [create] {
        C collection;
        EXPECT_EQ(create(collection), BPC_ERR_OK);
        return Made{collection.GetName(), collection.GetCapacity()};
    };
}
}  // namespace

TEST_F(CoreCollections, EveryCollectionHasItsNameAndLineCount) {
    struct Row {
        const char* what;
        std::function<Made()> build;
        const char* name;
        int32_t lines;
    };
    const Row rows[] = {
        {"countries", Build<cKT_Countries>([](auto& c) { return c.Create(c.NAME, c.ITEM_COUNT); }), "Countries", 60001},
        {"countries from a save", Build<cKT_Countries>([](auto& c) { return c.Create(c.SAVE_NAME, c.SAVE_ITEM_COUNT); }),
         "COUNTRIES", 60002},
        {"cities", Build<cKT_Cities>([](auto& c) { return c.Create(); }), "Cities", 60001},
        {"stadiums", Build<cKT_Stadiums>([](auto& c) { return c.Create(); }), "Stadiums", 60002},
        {"clubs", Build<cKT_Clubs>([](auto& c) { return c.Create(c.NAME); }), "Clubs", 60001},
        {"clubs from a save", Build<cKT_Clubs>([](auto& c) { return c.Create(c.SAVE_NAME); }), "CLUBS", 60001},
        {"players", Build<cKT_Players>([](auto& c) { return c.Create(); }), "Players", 62002},
        {"users at start", Build<cKT_Users>([](auto& c) { return c.Create(c.START_COUNT); }), "Users", 32},
        {"users from a save", Build<cKT_Users>([](auto& c) { return c.Create(c.SAVE_COUNT); }), "Users", 32},
        {"managers", Build<cKT_NG_Manager_System>([](auto& c) { return c.Create(); }), "NG Managers", 60001},
        {"scouts", Build<cKT_NG_Scout_System>([](auto& c) { return c.Create(c.NAME); }), "NG Scouts", 126},
        {"scouts from a save", Build<cKT_NG_Scout_System>([](auto& c) { return c.Create(c.SAVE_NAME); }), "Scouts", 126},
        {"coaches", Build<cKT_NG_Coach_System>([](auto& c) { return c.Create(c.NAME); }), "NG Coaches", 101},
        {"coaches from a save", Build<cKT_NG_Coach_System>([](auto& c) { return c.Create(c.SAVE_NAME); }), "Coaches", 101},
        {"physios", Build<cKT_NG_Physio_System>([](auto& c) { return c.Create(c.NAME); }), "NG Physios", 101},
        {"physios from a save", Build<cKT_NG_Physio_System>([](auto& c) { return c.Create(c.SAVE_NAME); }), "Physios", 101},
        {"business managers", Build<cKT_NG_BusMan_System>([](auto& c) { return c.Create(); }), "BusMans", 32},
        {"facility catalogue", Build<cKT_NG_Fac_Sys>([](auto& c) { return c.Create(); }), "Facility_Sys", 60001},
        {"skills", Build<cKT_Skill_System>([](auto& c) { return c.Create(); }), "Char Skills", 63},
        {"all skills", Build<cKT_NG_AllSkills>([](auto& c) { return c.Create(); }), "ALLSKILLS", 1501},
        {"characteristics", Build<cKT_Characteristics_System>([](auto& c) { return c.Create(); }), "Characteristics", 32},
        {"tactics", Build<cKT_TacticSystem>([](auto& c) { return c.Create(c.NAME); }), "Tactics", 1025},
        {"user tactics", Build<cKT_TacticSystem>([](auto& c) { return c.Create(c.SAVE_NAME); }), "User Tactics", 1025},
        {"plugged-in competitions", Build<cPnP_Comp_Sys>([](auto& c) { return c.Create(); }), "Comp Sys", 60001},
        {"competition system", Build<cKT_Comp_System>([](auto& c) { return c.Create(40 + 1); }), "Comp Sys", 42},
        {"competition table", Build<cKT_Comp_Table>([](auto& c) { return c.Create(c.NAME, 40); }), "Comp Table", 41},
        {"last season's table", Build<cKT_Comp_Table>([](auto& c) { return c.Create(c.LAST_SEASON_NAME, 12); }),
         "LY Comp Table", 32},
        {"statistics form", Build<cKT_Comp_Table>([](auto& c) { return c.Create(c.STAT_FORM_NAME, c.STAT_FORM_COUNT); }),
         "STATFORM", 101},
        {"inbox", Build<cKT_InformerSystem>([](auto& c) { return c.Create(); }), "MessageCOL", 101},
        {"inbox from a small save", Build<cKT_InformerSystem>([](auto& c) { return c.Create_From_Save(99); }), "MessageCOL",
         101},
        {"inbox from a large save", Build<cKT_InformerSystem>([](auto& c) { return c.Create_From_Save(250); }),
         "MessageCOL", 251},
        {"message templates", Build<cKT_ISMessageTemplates>([](auto& c) { return c.Create(); }), "MesTempCOL", 3295},
    };
    for (const Row& row : rows) {
        // The collection lives only inside this call, and the row's label is added to both checks
        // so that a failure tells which row it was.
        const Made made = row.build();
        EXPECT_EQ(made.name, row.name) << row.what;
        EXPECT_EQ(made.lines, row.lines) << row.what;
    }
}

TEST_F(CoreCollections, SmallCollectionsKeepLinesOneToThirtyOne) {
    // The capture starts before the collection is created, so the final check for silence covers
    // creation and the valid items as well as the two refusals.
    DebugCapture capture;
    cKT_Users users;
    ASSERT_EQ(users.Create(cKT_Users::START_COUNT), BPC_ERR_OK);
    // Create_Item returns the line it filled, so comparing it with the request shows that the item
    // went where it was asked to go. An ASSERT stops at the first wrong line instead of repeating
    // the failure.
    for (int32_t line = 1; line <= 31; ++line) ASSERT_EQ(users.Create_Item(line), line);
    EXPECT_EQ(users.GetCount(), 31);
    // Line 0 and the line past the end are refused without a message.
    EXPECT_EQ(users.Create_Item(0), cKT_Users::NO_LINE);
    // With a capacity of 32 the last usable line is 31, so 32 is the first index past the end.
    EXPECT_EQ(users.Create_Item(32), cKT_Users::NO_LINE);
    EXPECT_TRUE(capture.Get().empty());
}

TEST_F(CoreCollections, AnOccupiedLineIsRefusedAndKeepsItsItem) {
    cKT_Cities cities;
    ASSERT_EQ(cities.Create(), BPC_ERR_OK);
    ASSERT_EQ(cities.Create_Item(7), 7);
    // The address is kept to show that the refused call neither replaces the item nor builds it
    // anew in the same line.
    cKT_City* first = cities[7];
    // Capturing starts after the first, successful creation, so the message found below can only
    // come from the refused one.
    DebugCapture capture;
    EXPECT_EQ(cities.Create_Item(7), cKT_Cities::NO_LINE);
    EXPECT_EQ(cities[7], first);
    // The message is looked for as a part of each captured line, so text around it does not
    // matter, and one match among several lines is enough.
    bool reported = false;
    for (const std::string& line : capture.Get())
        reported |= line.find("COLLECTION ERROR: [Cities] - Cant Add Item in slot [7] - As one already exists") !=
                    std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(CoreCollections, ADetachedItemOutlivesTheCollection) {
    cKT_Country* kept = nullptr;
    {
        cKT_Countries countries;
        ASSERT_EQ(countries.Create(cKT_Countries::NAME, cKT_Countries::ITEM_COUNT), BPC_ERR_OK);
        ASSERT_EQ(countries.Create_Item(3), 3);
        kept = countries.Detach_Object(countries[3]);
        ASSERT_NE(kept, nullptr);
        // A recognisable ID is written now so that it can be read back once the collection is
        // gone.
        kept->id = cID(1, 3);
        EXPECT_EQ(countries.Create_Item(3), 3);  // the line is free again
        countries.Clear();
    }
    EXPECT_EQ(kept->id, cID(1, 3));  // still alive (the sanitizers would catch a use after free)
    // The collection no longer owns the item, so the test has to delete it or it would leak.
    delete kept;
}

TEST_F(CoreCollections, NamesAreCheckedWhereTheyAreGiven) {
    struct Case {
        const char* given;
        const char* logged;
        const char* kept;
    };
    // The limit is 15 characters. The third name has 16, so it is logged and cut to its first 15,
    // losing the exclamation mark. The fourth has exactly 15 and passes whole and without a
    // message. Null and an empty string both end as an empty name.
    const Case cases[] = {
        {nullptr, "COLLECTION ERROR: Class MUST have a name", ""},
        {"", "COLLECTION ERROR: Class MUST have a name", ""},
        {"A Sixteen Chars!", "COLLECTION ERROR: [ A Sixteen Chars! ] is too long max length is 15", "A Sixteen Chars"},
        {"Fifteen chars!!", nullptr, "Fifteen chars!!"},
    };
    for (const Case& c : cases) {
        // A new capture for each name keeps a message from an earlier case from satisfying a later
        // one.
        DebugCapture capture;
        cKT_Clubs clubs;
        // A bad name is reported but is not an error of creation, so callers that check only the
        // result do not notice it.
        EXPECT_EQ(clubs.Create(c.given), BPC_ERR_OK) << c.kept;
        EXPECT_STREQ(clubs.GetName(), c.kept);
        EXPECT_EQ(clubs.GetCapacity(), 60001) << c.kept;  // creation goes on
        if (c.logged != nullptr) {
            EXPECT_TRUE(capture.Has(c.logged)) << c.logged;
        } else {
            EXPECT_TRUE(capture.Get().empty()) << c.kept;
        }
    }
}

TEST_F(CoreCollections, AnItemCountOfZeroIsLoggedAndCreationGoesOn) {
    DebugCapture capture;
    cKT_Comp_System competitions;
    EXPECT_EQ(competitions.Create(0), BPC_ERR_OK);
    // Zero items are raised to the smallest size of 32 lines, so the collection is usable in spite
    // of the message.
    EXPECT_EQ(competitions.GetCapacity(), 32);
    EXPECT_TRUE(capture.Has("COLLECTION ERROR: [Comp Sys] - Cant Create Collection with 0 Items"));
}

TEST_F(CoreCollections, ClearingForgetsWhatTheOwnersKeepBesideTheItems) {
    cKT_Users users;
    ASSERT_EQ(users.Create(cKT_Users::START_COUNT), BPC_ERR_OK);
    ASSERT_EQ(users.Create_Item(1), 1);
    // This pointer refers to an item that the collection owns, so it would dangle after Clear if
    // it were not reset along with the items.
    users.current_user = users[1];
    users.Clear();
    EXPECT_EQ(users.current_user, nullptr);
    EXPECT_EQ(users.GetCount(), 0);

    cKT_Clubs clubs;
    ASSERT_EQ(clubs.Create(cKT_Clubs::NAME), BPC_ERR_OK);
    // The count is set by hand with no clubs present, which shows that Clear resets it directly
    // and not as a result of removing items.
    clubs.ranked_count = 20;
    clubs.Clear();
    EXPECT_EQ(clubs.ranked_count, 0);
    // Clear gives up the lines too, not just the items in them.
    EXPECT_EQ(clubs.GetCapacity(), 0);
}

TEST_F(CoreCollections, GlobalPointersFollowTheirCollection) {
    {
        // These two classes set their global pointer in the constructor. The two below are
        // assigned by hand before the check.
        cKT_NG_Fac_Sys catalogue;
        cKT_Characteristics_System characteristics;
        EXPECT_EQ(KT_Fac_Sys, &catalogue);
        EXPECT_EQ(KT_Characteristics, &characteristics);
        cPnP_Comp_Sys pnp;
        cKT_NG_AllSkills all;
        KT_PnP_Comp_Sys = &pnp;
        KT_AllSkills = &all;
        {
            // Another collection of the same class going away leaves the pointer alone.
            cPnP_Comp_Sys other;
            // Both temporaries are destroyed at the end of this scope. Their destructors may reset
            // a global pointer only if it refers to the object itself, or the live collections
            // would be lost.
            cKT_NG_AllSkills other_all;
        }
        EXPECT_EQ(KT_PnP_Comp_Sys, &pnp);
        EXPECT_EQ(KT_AllSkills, &all);
    }
    // The four collections are gone here, and each has cleared the pointer that referred to it, so
    // no global is left dangling.
    EXPECT_EQ(KT_Fac_Sys, nullptr);
    EXPECT_EQ(KT_Characteristics, nullptr);
    EXPECT_EQ(KT_PnP_Comp_Sys, nullptr);
    EXPECT_EQ(KT_AllSkills, nullptr);
}

TEST_F(CoreCollections, CollectIDsReadsEntitiesIDs) {
    cKT_Stadiums stadiums;
    ASSERT_EQ(stadiums.Create(), BPC_ERR_OK);
    // The gaps between the lines make the walk pass over empty ones, and each ID carries its line
    // as the item index so that the result can be traced back.
    for (int32_t line : {2, 5, 9}) {
        ASSERT_EQ(stadiums.Create_Item(line), line);
        stadiums[line]->id = cID(15, static_cast<uint16_t>(line));
    }
    cBPC_Filter<cID> out;
    // Room for a single ID is deliberate: two will match, which separates the number accepted from
    // the number stored.
    ASSERT_TRUE(out.Allocate(nullptr, 1));
    // The test sees the item itself and accepts it with a result other than 0: index 2 gives 0,
    // while 5 and 9 give 1.
    auto odd = [](void*, cKT_Stadium* s) -> int32_t { return s->id.GetItemIndex() % 2; };
    // Both odd lines are accepted, one fits.
    EXPECT_EQ(stadiums.Collect_IDs_If(&out, odd, nullptr), 2);
    EXPECT_EQ(out.GetCount(), 1);
    // Lines are visited in rising order, so 5 takes the only place and 9 is counted but dropped.
    EXPECT_EQ(out.GetAt(0), cID(15, 5));
    // Without a filter to fill, or without a test to ask, nothing is counted, although two items
    // would match.
    EXPECT_EQ(stadiums.Collect_IDs_If(nullptr, odd, nullptr), 0);
    EXPECT_EQ(stadiums.Collect_IDs_If(&out, nullptr, nullptr), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
