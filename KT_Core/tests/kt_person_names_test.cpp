/** @file kt_person_names_test.cpp A person's displayed and stored names, short names and experience texts. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KT_NameTables.h"
#include "KT_PersonWorld.h"
#include "cBPC_Logger.h"
#include "cBPC_MSA.h"
#include "cLuaVM.h"
#include "lauxlib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace person_test;

namespace {

// Fixture with small, known name tables: the players table holds rows 0 and 5, the managers table
// only row 3. A test picks its person's ID or name row to hit one of these rows or to miss them
// all.
class PersonNames : public PersonWorld {
protected:
    void SetUp() override {
        PersonWorld::SetUp();
        kt_test::Load_Name_Table(BPC_MSA_Players(), folder, "players", {{0, "Nobody", "None"}, {5, "John", "Moore"}});
        kt_test::Load_Name_Table(BPC_MSA_Managers(), folder, "managers", {{3, "Alan", "Boon"}});
    }
    // Both tables are reached through global accessors and outlive the fixture, so they are
    // emptied here; otherwise these rows would still be there for the next test.
    void TearDown() override {
        BPC_MSA_Players().Clear();
        BPC_MSA_Managers().Clear();
        PersonWorld::TearDown();
    }
    // Copies the text out of the local buffer into a string, so the result stays valid after the
    // return. The flag picks the stored name instead of the displayed one, which differ for a
    // manager.
    std::string Short(const cKT_Person& p, bool stored) {
        char buffer[64];
        if (stored) p.Get_Stored_Full_Name(buffer, sizeof buffer);
        else p.Get_Full_Name(buffer, sizeof buffer);
        return buffer;
    }
};

// Manager 3 has no name of his own, so his ID selects row 3. The displayed surname is the altered
// "Been", while the stored getters still give the table's "Boon".
TEST_F(PersonNames, ManagersWithoutANameRowShowTheManagersTableAltered) {
    cKT_Person m;
    m.Set_ID(Manager(3));
    EXPECT_STREQ(m.Get_Firstname_Text(), "Alan");
    EXPECT_STREQ(m.Get_Lastname_Text(), "Been");
    EXPECT_STREQ(m.Get_Stored_Lastname_Text(), "Boon");
    EXPECT_EQ(Short(m, false), "A Been");
    EXPECT_EQ(Short(m, true), "A Boon");
    EXPECT_EQ(m.Get_Firstname(), 1);  // the managers table's text of his row
    EXPECT_EQ(m.Get_Lastname(), 2);

    // A manager given a players-table name shows it unaltered, but his short name stays the managers table's.
    m.Set_lastname(5);
    EXPECT_STREQ(m.Get_Lastname_Text(), "Moore");
    EXPECT_EQ(Short(m, false), "A Been");
}

// Before any name is set, both texts come from row 0. With row 5 the short name is the first
// letter of "John" plus the surname, and stored and displayed forms agree because only managers'
// names are altered.
TEST_F(PersonNames, OthersReadThePlayersTableAndRowZeroWithoutAName) {
    cKT_Person p;
    p.Set_ID(Player(9));
    EXPECT_STREQ(p.Get_Firstname_Text(), "Nobody");
    EXPECT_STREQ(p.Get_Lastname_Text(), "None");
    p.Set_Firstname(5);
    p.Set_lastname(5);
    EXPECT_EQ(Short(p, false), "J Moore");
    EXPECT_EQ(Short(p, true), "J Moore");
    EXPECT_EQ(p.Get_Firstname(), 5);

    // A missing row still yields a printable text, but it also leaves a bad-parameters error
    // behind.
    p.Set_lastname(99);  // a row the table does not have
    EXPECT_STREQ(p.Get_Lastname_Text(), "Not Defined");
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
}

TEST_F(PersonNames, ExperienceLevelsAndTheirTexts) {
    const struct {
        float experience;
        int32_t level;
    } cases[] = {{0.0f, 1}, {190000.0f, 1}, {210000.0f, 2}, {310000.0f, 3}, {440000.0f, 4},
                 {530000.0f, 4}, {580000.0f, 5}, {800000.0f, 6}, {1000000.0f, 6}};
    cKT_Person p;
    // The pairs close in on the steps: 190000 is still level 1 and 210000 already level 2, while
    // 440000 and 530000 share level 4. The curve value is printed to help when a step moves.
    for (const auto& c : cases) {
        p.Set_Experience(c.experience);
        EXPECT_EQ(p.Get_Experience_Level(), c.level) << c.experience << " curve " << p.Get_Experience_Curve();
    }
    EXPECT_STREQ(p.Get_Experience_Text(), "***NOT LOCALISED***");  // no core strings loaded
    EXPECT_STREQ(p.Get_Age_Description(), "");                    // no script to ask
}

// Runs against a real Lua state, with the test folder as working directory until the end, when the
// old directory is put back.
TEST_F(PersonNames, TheAgeDescriptionIsTheScriptsText) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
    const auto locale = fixtures::StringTable({"Zero"});
    WriteLanguageFile("l_string.sin", locale.first);
    WriteLanguageFile("l_string.sof", locale.second);
    ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    // The stub echoes its argument, so the expected text proves that the person's full ID value,
    // not just the index 9, reaches the script.
    ASSERT_EQ(luaL_dostring(LUA_MainState(), "core = { person = {} }\n"
                                             "function core.person.cKT_Person_AgeDescription(id)\n"
                                             "  return 'aged ' .. id\n"
                                             "end"),
              0);
    cKT_Person p;
    p.Set_ID(Player(9));
    EXPECT_EQ(std::string(p.Get_Age_Description()), "aged " + std::to_string(Player(9).GetValue()));
    // Here the VM is running but the function is gone, a different path to the empty text from
    // having no script at all.
    ASSERT_EQ(luaL_dostring(LUA_MainState(), "core.person.cKT_Person_AgeDescription = nil"), 0);
    EXPECT_STREQ(p.Get_Age_Description(), "");
    LUA_VM().Reset();
    std::filesystem::current_path(previous);
    cBPC_Logger::SetLogsFolder("");
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
