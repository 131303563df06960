/** @file cKT_Skill_System_test.cpp Skill definitions: unpacking, who they apply to, icons, loading and damaged files. */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_AssetWorld.h"
#include "KT_AssetWriters.h"
#include "TextFixtures.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Skill_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace kt_assets;

// Checks that packed skill records unpack into the right fields, that skills apply to the right
// people and show the right icons, and that whole skill files load or are refused. A SkillDef is
// packed by SkillRecord and either unpacked directly or joined with others into an asset file,
// which is loaded from the language folder or handed to Load_Skills as bytes. Loading also sets
// the globals KT_Skills and KT_AllSkills, and the country hook is global too, so a test that sets
// the hook must take it out again.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Flag bits a record carries: 0 and 4-18.
constexpr uint32_t CARRIED_FLAGS = 0x7FFF1u;

// Packs a definition and unpacks it again, with the noise placed in the bits the unpacking should
// not read. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
cKT_Skill Unpacked(const SkillDef& d, uint32_t noise = 0) {
    const std::string record = SkillRecord(d, noise);
    cKT_Skill skill;
    skill.flags = 0xE;  // bits 1-3 are cleared by every unpacking
    EXPECT_EQ(cKT_Skill_System::Unpack_Skill(&skill, Bytes(record)), 1);
    return skill;
}

class SkillRecords : public kt_test::AssetWorld {};

TEST_F(SkillRecords, EveryFieldAllOnesAndDistinctIgnoringUnreadBits) {
    // Each value fills its field: 6 bits for the key, 4 for the person row, 3 for each
    // characteristic, 14 for each icon or resource and 16 for each text. A mask that is too narrow
    // or too wide would show.
    SkillDef ones{63, 15, 7, 7, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0xFFFF, 0xFFFF, CARRIED_FLAGS};
    // The values differ from field to field, so two swapped fields cannot pass unnoticed. The
    // flags have bits 0, 5, 10, 15 and 18 set.
    SkillDef distinct{45, 7, 3, 6, 0x1234, 0x2345, 0x0ABC, 0x3001, 0xBEEF, 0x1357, 0x48421u};
    for (uint32_t noise : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(noise);
        const cKT_Skill a = Unpacked(ones, noise);
        EXPECT_EQ(a.key, 63);
        EXPECT_EQ(a.person_type, 0);  // a row beyond the table names no kind of person
        EXPECT_EQ(a.characteristic_a, 7);
        EXPECT_EQ(a.characteristic_b, 7);
        EXPECT_EQ(a.icon_2, 3u << 16 | 0x3FFF);
        EXPECT_EQ(a.resource_1, 1u << 16 | 0x3FFF);
        EXPECT_EQ(a.resource_2, 2u << 16 | 0x3FFF);
        EXPECT_EQ(a.icon, 3u << 16 | 0x3FFF);
        EXPECT_EQ(a.description, 0xFFFF);
        EXPECT_EQ(a.name, 0xFFFF);
        EXPECT_EQ(a.flags, CARRIED_FLAGS);

        const cKT_Skill b = Unpacked(distinct, noise);
        EXPECT_EQ(b.key, 45);
        EXPECT_EQ(b.person_type, KTCORE_TYPEID_Coach);
        EXPECT_EQ(b.characteristic_a, 3);
        EXPECT_EQ(b.characteristic_b, 6);
        // The record holds only the low 14 bits; unpacking adds a fixed upper half, 3 for both
        // icons, 1 and 2 for the resources. Here 0x1234 becomes 0x31234.
        EXPECT_EQ(b.icon_2, 3u << 16 | 0x1234);
        EXPECT_EQ(b.resource_1, 1u << 16 | 0x2345);
        EXPECT_EQ(b.resource_2, 2u << 16 | 0x0ABC);
        EXPECT_EQ(b.icon, 3u << 16 | 0x3001);
        EXPECT_EQ(b.description, 0xBEEF);
        EXPECT_EQ(b.name, 0x1357);
        EXPECT_EQ(b.flags, 0x48421u);
    }
}

TEST_F(SkillRecords, EachCarriedFlagBitComesFromItsOwnSourceBit) {
    for (int n = 0; n < 19; ++n) {
        if (((CARRIED_FLAGS >> n) & 1u) == 0) continue;
        SkillDef d;
        d.key = 1;
        // One bit at a time, so that a flag read from a neighbour's place fails under its own
        // number.
        d.flags = 1u << n;
        EXPECT_EQ(Unpacked(d).flags, 1u << n) << "flag bit " << n;
        EXPECT_EQ(Unpacked(d, 0xFFFFFFFFu).flags, 1u << n) << "flag bit " << n << " among unread ones";
    }
    EXPECT_EQ(cKT_Skill_System::Unpack_Skill(nullptr, Bytes(SkillRecord({}))), 0);
}

TEST_F(SkillRecords, AppliesToTheKindsOfPersonItsFlagsName) {
    struct Case {
        uint16_t type;
        uint32_t flag;
    } cases[] = {{KTCORE_TYPEID_Player, cKT_Skill::FLAG_PLAYERS},
                 {KTCORE_TYPEID_Coach, cKT_Skill::FLAG_COACHES},
                 {KTCORE_TYPEID_Physio, cKT_Skill::FLAG_PHYSIOS},
                 {KTCORE_TYPEID_ComManager, cKT_Skill::FLAG_COMMERCIAL_MANAGERS},
                 {KTCORE_TYPEID_Manager, cKT_Skill::FLAG_MANAGERS},
                 {KTCORE_TYPEID_Scout, cKT_Skill::FLAG_SCOUTS}};
    for (const Case& c : cases) {
        cKT_Skill only;
        only.flags = c.flag;
        cKT_Skill all_but;
        // The opposite of the case above: every flag but one, so a type that answers to a second
        // flag is found as well.
        all_but.flags = CARRIED_FLAGS & ~c.flag;
        for (const Case& other : cases) {
            EXPECT_EQ(only.Applies_To_Type(other.type), other.type == c.type ? 1 : 0);
            EXPECT_EQ(all_but.Applies_To_Type(other.type), other.type == c.type ? 0 : 1);
        }
        EXPECT_EQ(only.Applies_To_ID(cID(c.type, 12)), 1);
    }
    cKT_Skill every;
    every.flags = CARRIED_FLAGS;
    // These types have no flag of their own, so even a skill with every carried flag set does not
    // apply to them.
    for (uint16_t type : {KTCORE_TYPEID_User, KTCORE_TYPEID_AssManager, KTCORE_TYPEID_Club, uint16_t(0)})
        EXPECT_EQ(every.Applies_To_Type(type), 0) << type;
}

// The hook is a plain function without arguments, so the test passes it the country through this
// variable.
int32_t g_country = 0;
int32_t Country() { return g_country; }

TEST_F(SkillRecords, SkillFiftySevenShowsTheFlagOfTheUsersClubCountry) {
    cKT_Skill skill;
    skill.key = 57;
    skill.icon = 3u << 16 | 100;
    skill.icon_2 = 3u << 16 | 200;
    // Six countries have a flag icon, which uses the same upper half as other icons: 206943 is 3
    // << 16 plus 10335. Countries 1 and 0 have none and fall back to the skill's own icons.
    struct Case {
        int32_t country;
        uint32_t icon;
    } cases[] = {{29, 206943}, {34, 206948}, {36, 206951}, {45, 206956}, {76, 206971}, {82, 206972},
                 {1, 3u << 16 | 100}, {0, 3u << 16 | 100}};
    KT_Skill_User_Club_Country = Country;
    for (const Case& c : cases) {
        g_country = c.country;
        uint32_t icon = 0, icon_2 = 0;
        skill.Get_Icon(&icon);
        skill.Get_Icon_2(&icon_2);
        EXPECT_EQ(icon, c.icon) << c.country;
        // The flag replaces the second icon too; without a flag each getter returns its own field.
        EXPECT_EQ(icon_2, c.icon == skill.icon ? skill.icon_2 : c.icon) << c.country;
    }
    g_country = 29;
    // The country is still 29, which has a flag, so only the key can make the difference here.
    skill.key = 56;
    uint32_t other = 0;
    skill.Get_Icon(&other);
    EXPECT_EQ(other, skill.icon);
    // Without a hook, skill 57 shows its own icon. Clearing it also keeps later tests from calling
    // Country.
    KT_Skill_User_Club_Country = nullptr;
    skill.key = 57;
    skill.Get_Icon(&other);
    EXPECT_EQ(other, skill.icon);
}

// A world with character_skills.bin and its texts in the language folder.
class Skills : public kt_test::AssetWorld {
protected:
    void SetUp() override {
        AssetWorld::SetUp();
        const auto [text, offsets] = fixtures::StringTable({"Tackling", "Wins the ball", "Scouting"});
        WriteLanguageFile("character_skills.sin", text);
        WriteLanguageFile("character_skills.sof", offsets);
        // The last three values are the description's text index, the name's text index and the
        // flags. Tackling therefore takes text 1 as its description and text 0 as its name.
        SkillDef tackling{1, 1, 2, 4, 11, 12, 13, 14, 1, 0, cKT_Skill::FLAG_PLAYERS};
        SkillDef empty{0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0};
        SkillDef scouting{62, 3, 0, 0, 21, 22, 23, 24, 1, 2, cKT_Skill::FLAG_SCOUTS};
        records = {SkillRecord(tackling), SkillRecord(empty), SkillRecord(scouting)};
    }
    // The file is written only when this is called, so a test can add records first, or leave the
    // file missing by not calling it.
    int32_t Load() {
        WriteLanguageFile("character_skills.bin", fixtures::AssetFile(records));
        return system.PNP_Initialise();
    }

    std::vector<std::string> records;
    cKT_Skill_System system;
};

TEST_F(Skills, LoadsTheSkillsTheirTextsAndAnEmptyPool) {
    DebugCapture debug;
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_TRUE(debug.Get().empty());
    EXPECT_EQ(KT_Skills, &system);
    EXPECT_EQ(KT_AllSkills, &system.Get_Pool());
    EXPECT_STREQ(system.GetName(), "Char Skills");
    EXPECT_EQ(system.GetCapacity(), 63);
    EXPECT_STREQ(system.Get_Pool().GetName(), "ALLSKILLS");
    EXPECT_EQ(system.Get_Pool().GetCapacity(), 1501);
    EXPECT_EQ(system.Get_Pool().GetCount(), 0);

    // Three records were written, but the one with key 0 makes no skill.
    EXPECT_EQ(system.GetCount(), 2);
    const cKT_Skill* tackling = system.Get_Skill(1);
    ASSERT_NE(tackling, nullptr);
    EXPECT_STREQ(tackling->Get_Name(), "Tackling");
    EXPECT_STREQ(tackling->Get_Description(), "Wins the ball");
    EXPECT_EQ(tackling->person_type, KTCORE_TYPEID_Player);
    const cKT_Skill* scouting = system.Get_Skill(62);
    ASSERT_NE(scouting, nullptr);
    EXPECT_STREQ(scouting->Get_Name(), "Scouting");
    EXPECT_EQ(scouting->Applies_To_Type(KTCORE_TYPEID_Scout), 1);

    uint32_t icon = 99;
    // Only the low byte selects the skill, so this finds 62. The icon returned is the second one:
    // 21 fills icon_2, while the first icon of this skill is 24.
    GetSkillIconIDByIndex(0xFFFFFF00u | 62, &icon);
    EXPECT_EQ(icon, 3u << 16 | 21);
    // The low byte is 0. A skill that does not exist writes 0 over the icon instead of leaving the
    // 21 from the call before.
    GetSkillIconIDByIndex(0x100, &icon);  // skill 0
    EXPECT_EQ(icon, 0u);
    GetSkillIconIDByIndex(5, &icon);  // no skill 5
    EXPECT_EQ(icon, 0u);
}

TEST_F(Skills, ACharacteristicOfASkillIsFoundByItsNumber) {
    cKT_Characteristics_System characteristics;
    ASSERT_EQ(characteristics.Create(), BPC_ERR_OK);
    // Only characteristic 2 is created, so Tackling's first number finds an item and its second,
    // 4, finds none.
    ASSERT_EQ(characteristics.Create_Item(2), 2);
    ASSERT_EQ(Load(), BPC_ERR_OK);
    const cKT_Skill* tackling = system.Get_Skill(1);
    EXPECT_EQ(tackling->Get_Characteristic_A(), characteristics.Get_Characteristic(2));
    EXPECT_EQ(tackling->Get_Characteristic_B(), nullptr);  // 4 is not defined
    EXPECT_EQ(system.Get_Skill(62)->Get_Characteristic_A(), nullptr);  // 0
}

TEST_F(Skills, AKeyBeyondTheCollectionRefusesTheFileBeforeAnySkillIsMade) {
    // The key 63 fits the record's six bits but not a collection of capacity 63, whose last key is
    // 62. The record comes after valid ones, so a count of 0 shows that the keys are checked
    // before any skill is made.
    records.push_back(SkillRecord({63, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    DebugCapture debug;
    EXPECT_EQ(Load(), BPC_ERR_GENERIC);
    EXPECT_TRUE(debug.Has("PNP CHARACTER SKILLS ERROR: Cant initialise Character skills array element [63]"));
    EXPECT_EQ(system.GetCount(), 0);
    EXPECT_EQ(system.Get_Skill(1), nullptr);
}

TEST_F(Skills, ALaterRecordForTheSameKeyOverwritesTheEarlier) {
    // Key 1 again, with person row 7 for a coach and text 2 as its name. The count stays at 2
    // because the record fills the same slot.
    records.push_back(SkillRecord({1, 7, 0, 0, 0, 0, 0, 0, 0, 2, cKT_Skill::FLAG_COACHES}));
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(system.GetCount(), 2);
    EXPECT_STREQ(system.Get_Skill(1)->Get_Name(), "Scouting");
    EXPECT_EQ(system.Get_Skill(1)->person_type, KTCORE_TYPEID_Coach);
}

TEST_F(Skills, AMissingFileIsReportedAndLeavesThePoolCreated) {
    DebugCapture debug;
    // The file was never written. The pool is created before the file is read, so it has its full
    // capacity even though loading fails, and the error is not fatal.
    EXPECT_EQ(system.PNP_Initialise(), BPC_ERR_NO_ITEM);
    EXPECT_FALSE(BPC_ISFATAL());
    EXPECT_TRUE(debug.Has("cKT_Skill_System::PNP_Initialise - unable to get file size ASSETS\\CHARACTER_SKILLS.BIN"));
    EXPECT_EQ(system.GetCount(), 0);
    EXPECT_EQ(system.Get_Pool().GetCapacity(), 1501);
}

TEST_F(Skills, ADamagedFileIsRefusedWhole) {
    // A good load comes first, so that every refusal has two skills it must leave in place.
    ASSERT_EQ(Load(), BPC_ERR_OK);
    std::string claimed = fixtures::AssetFile(records);
    // The byte at offset 8 is set to 4 while only three records follow; the other damaged files
    // are one byte short or just ten zero bytes.
    claimed[8] = 4;
    std::string cut = fixtures::AssetFile(records);
    cut.resize(cut.size() - 1);
    for (const std::string& bytes : {claimed, cut, std::string(10, '\0')}) {
        BPC_Error().ResetForTests();
        DebugCapture debug;
        EXPECT_EQ(system.Load_Skills(Bytes(bytes), bytes.size(), "skills.bin"), BPC_ERR_FILE_LOAD);
        ASSERT_FALSE(debug.Get().empty());
        EXPECT_NE(debug.Get()[0].find("skills.bin refused: "), std::string::npos);
        EXPECT_EQ(system.GetCount(), 2);
    }
}

TEST_F(Skills, TheCoresResetClearsSkillsPoolAndTexts) {
    ASSERT_EQ(Load(), BPC_ERR_OK);
    // The pool is empty after loading, so it needs an item for its clearing to be seen.
    ASSERT_EQ(system.Get_Pool().Create_Item(4), 4);
    system.Clear();
    EXPECT_EQ(system.GetCount(), 0);
    EXPECT_EQ(system.GetCapacity(), 0);
    EXPECT_EQ(system.Get_Pool().GetCount(), 0);
    EXPECT_EQ(system.Get_Strings(), nullptr);
    // Clear empties the system but does not unhook it, so the global still points to it.
    EXPECT_EQ(KT_Skills, &system);
}

TEST_F(Skills, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid = fixtures::AssetFile(records);
    std::mt19937 rng(1213);
    for (int i = 0; i < 3000; ++i) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        // A new system for each round, so that a count of 0 after a refusal cannot be confused
        // with skills from an earlier load.
        cKT_Skill_System fresh;
        const int32_t result = fresh.Load_Skills(Bytes(bytes), bytes.size(), "mutated");
        if (result != BPC_ERR_OK) {
            // Damage to the file's shape gives the file error, a key beyond the collection the
            // generic one.
            EXPECT_TRUE(result == BPC_ERR_FILE_LOAD || result == BPC_ERR_GENERIC) << result;
            EXPECT_EQ(fresh.GetCount(), 0);
            continue;
        }
        // Starts at 1 because key 0 never makes a skill. Whatever was accepted must sit in the
        // slot of its own key and carry no flags outside the known bits.
        for (int line = 1; line < fresh.GetCapacity(); ++line) {
            const cKT_Skill* skill = fresh.Get_Skill(line);
            if (skill == nullptr) continue;
            EXPECT_EQ(skill->key, line);
            EXPECT_EQ(skill->flags & ~CARRIED_FLAGS, 0u);
            EXPECT_LE(skill->characteristic_a, 7);
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
