/** @file kt_staff_save_test.cpp Staff generated for a new game, their four save blocks with career histories, and damaged blocks. */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_ClubFiles.h"
#include "KT_PersonWorld.h"
#include "KT_SaveHarness.h"
#include "TextFixtures.h"
#include "cKT_CV.h"
#include "cKT_Club_Services.h"
#include "cKT_NG_Staff_Lists.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using person_test::Manager;

namespace {

// The count goes into the header as given and is never checked against the bytes, so a test can
// claim 126 records and hand over one.
kt_test::RawBlock Block(const char* tag, int32_t record_size, int32_t count, const std::string& bytes) {
    return {tag, record_size, count, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// The file is opened in binary mode so that no line-end translation alters the bytes being
// compared. A file that cannot be opened gives an empty string, not an error.
std::string File_Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every saved field of two persons (and their histories) agrees.
void Expect_Same_Person(const cKT_Person& a, const cKT_Person& b, const std::string& who) {
    // The trace puts the person's kind and line into every failure below, which would otherwise
    // name just the getter that differed.
    SCOPED_TRACE(who);
    cID ia, ib;
    a.Get_ID(&ia);
    b.Get_ID(&ib);
    EXPECT_EQ(ia, ib);
    EXPECT_EQ(a.Get_Firstname(), b.Get_Firstname());
    EXPECT_EQ(a.Get_Lastname(), b.Get_Lastname());
    // The overlay index is compared apart from the name text, because Make_Staff sets it to 2 on
    // manager 7 and the load has to bring that number back.
    EXPECT_EQ(a.Get_Lastname_DBString()->GetOverlayIndex(), b.Get_Lastname_DBString()->GetOverlayIndex());
    EXPECT_EQ(a.Get_DOB(), b.Get_DOB());
    EXPECT_EQ(a.Get_Nationality_ID(), b.Get_Nationality_ID());
    EXPECT_EQ(a.Get_Club_ID(nullptr), b.Get_Club_ID(nullptr));
    EXPECT_EQ(a.Get_Joined(), b.Get_Joined());
    EXPECT_EQ(a.GetMorale(), b.GetMorale());
    EXPECT_EQ(a.Get_Negotiation_Round(), b.Get_Negotiation_Round());
    for (int32_t t = 1; t <= 5; ++t) EXPECT_EQ(a.Get_Trait(t), b.Get_Trait(t)) << "trait " << t;
    EXPECT_EQ(a.Get_Experience(), b.Get_Experience());
    EXPECT_EQ(a.Get_Character_Type(), b.Get_Character_Type());
    // Just the copy is asked: a loaded person has to be in use, whatever the original's state.
    EXPECT_EQ(b.Is_Active(), 1);
    // Either both have a history or neither has. The assertion leaves the function on a mismatch,
    // so after the null test below both pointers can be followed.
    ASSERT_EQ(a.Get_CV() == nullptr, b.Get_CV() == nullptr);
    if (a.Get_CV() == nullptr) return;
    EXPECT_EQ(a.Get_CV()->Get_Entry_Count(), b.Get_CV()->Get_Entry_Count());
    for (int32_t i = 0; i < a.Get_CV()->Get_Entry_Count(); ++i)
        EXPECT_EQ(a.Get_CV()->Get_Entry_ID(i), b.Get_CV()->Get_Entry_ID(i));
    EXPECT_EQ(a.Get_CV()->Get_Stored_Total(), b.Get_CV()->Get_Stored_Total());
    // Make_Staff writes 0xC0DE into this word of manager 7's history, which shows that reserved
    // words are carried through the save and not zeroed.
    EXPECT_EQ(a.Get_CV()->reserved[2], b.Get_CV()->reserved[2]);
    EXPECT_EQ(a.Get_CV()->Get_Monitor().Get_Count(), b.Get_CV()->Get_Monitor().Get_Count());
}

template <typename Collection>
void Expect_Same_Staff(const Collection& a, const Collection& b, const char* what) {
    ASSERT_EQ(a.GetCount(), b.GetCount()) << what;
    for (int32_t line = 1; line < a.GetCapacity(); ++line) {
        ASSERT_EQ(a.Item_At(line) == nullptr, b.Item_At(line) == nullptr) << what << " line " << line;
        if (a.Item_At(line) != nullptr)
            Expect_Same_Person(*a.Item_At(line), *b.Item_At(line), std::string(what) + " " + std::to_string(line));
    }
}

// Fixture for the staff tests: a world with skills, staff built on demand by Make_Staff, and two
// ways into the save file. Save_All goes through the collections' own Save_Block, while Records
// and Save_Raw build a block by hand so that its header or bytes can be made wrong. Both write
// through the one harness, whose Load then reads the file back and leaves its result in
// g_load_result.
class StaffWorld : public person_test::PersonWorld {
protected:
    void SetUp() override {
        PersonWorld::SetUp();
        // The base world has to be set up before skills are added to it. Between them the three
        // skills give every kind something: managers 3 and 5, scouts 3 and 8, physios 5 and 8,
        // commercial managers 5.
        Add_Skill(3, cKT_Skill::FLAG_MANAGERS | cKT_Skill::FLAG_SCOUTS);
        Add_Skill(5, cKT_Skill::FLAG_PHYSIOS | cKT_Skill::FLAG_COMMERCIAL_MANAGERS | cKT_Skill::FLAG_MANAGERS);
        Add_Skill(8, cKT_Skill::FLAG_SCOUTS | cKT_Skill::FLAG_PHYSIOS);
    }

    // Two managers (one with a history and a job), every generated staff member, histories for some.
    void Make_Staff() {
        std::vector<std::string> records;
        // The two managers differ in tactic as well as in line: 7 gets tactic 0 and 4095 gets
        // tactic 4. The record counts tactics from 0 and the IDs from 1, so the tests expect
        // tactic ID 1 for manager 7.
        for (uint32_t index : {7u, 4095u}) {
            kt_clubs::ManagerDef d;
            d.index = index;
            d.reputation = 60;
            d.tactic = index == 7 ? 0 : 4;
            d.dob = 900000;
            d.country = 12;
            records.push_back(kt_clubs::ManagerRecord(d));
        }
        // The pointer goes into a temporary file image that lives until the whole expression ends,
        // long enough for the load. The second image is built just for its size and is the same
        // length.
        ASSERT_EQ(core->managers.Load_Managers(reinterpret_cast<const uint8_t*>(fixtures::AssetFile(records).data()),
                                               fixtures::AssetFile(records).size(), "managers"),
                  BPC_ERR_OK);
        // Manager 7 gets values that a forgotten field would not reproduce by chance. The
        // reputation of -4 also shows that the sign survives the record.
        cKT_NG_Manager* m = core->managers.Get_Manager(7);
        m->Set_Club_ID(world_test::Club(3));
        m->Set_Club_Rating(64);
        m->Set_Manager_Salary(250000);
        m->Set_Reputation(-4);
        m->Set_Negotiation_Round(3);
        m->Get_Lastname_DBString()->SetOverlayIndex(2);
        ASSERT_EQ(m->Assign_CV(), 1);
        m->Get_CV()->reserved[2] = 0xC0DE;
        ASSERT_EQ(core->scouts.Create_Scouts(), BPC_ERR_OK);
        ASSERT_EQ(core->physios.Create_Physios(), BPC_ERR_OK);
        ASSERT_EQ(core->busmen.Create_BusMen(), BPC_ERR_OK);
        // Histories go to a few people, so that a block mixes records with and without one. Scout
        // 124 and business manager 9 are the last generated of their kinds, so their blocks end in
        // a history; physio 50 has one in the middle.
        ASSERT_EQ(core->scouts.Item_At(2)->Assign_CV(), 1);
        ASSERT_EQ(core->scouts.Item_At(124)->Assign_CV(), 1);
        ASSERT_EQ(core->physios.Item_At(50)->Assign_CV(), 1);
        ASSERT_EQ(core->busmen.Item_At(9)->Assign_CV(), 1);
        core->physios.Item_At(50)->Set_Club_ID(world_test::Club(8));
    }

    // Writes the four blocks in a fixed order, managers, scouts, physios, business managers, and a
    // load has to ask for them in the same order. The collections are parameters so that loaded
    // copies can be saved exactly like the originals. An error from the first three stops the save
    // only when it is fatal.
    int32_t Save_All(cKT_NG_Manager_System& m, cKT_NG_Scout_System& s, cKT_NG_Physio_System& p,
                     cKT_NG_BusMan_System& b) {
        return harness.Save([&] {
            if (m.Save_Block() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
            if (s.Save_Block() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
            if (p.Save_Block() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
            return b.Save_Block();
        });
    }

    // A block of hand-made records, each followed by its history when it has one.
    template <typename Item>
    static std::string Records(const std::vector<Item*>& staff) {
        // The result has no fixed stride: a person without a history takes SAVE_RECORD_SIZE bytes,
        // one with a history takes cKT_CV::RECORD_SIZE more. Whoever patches a later record has to
        // add up the histories before it.
        std::string out;
        for (Item* person : staff) {
            // The record as the staff member writes it, caught through a save of its own.
            uint8_t record[Item::SAVE_RECORD_SIZE] = {};
            // The overload for the person's kind writes straight into the array. It starts zeroed,
            // so bytes that no part fills go out as 0 and the block is the same each time.
            Fill(*person, record);
            out.append(reinterpret_cast<const char*>(record), sizeof record);
            if (person->Get_CV() != nullptr) {
                uint8_t cv[cKT_CV::RECORD_SIZE];
                person->Get_CV()->Serialise_Out(cv);
                out.append(reinterpret_cast<const char*>(cv), sizeof cv);
            }
        }
        return out;
    }
    // The parts are laid out as the manager's loader expects them: his own fields from byte 0,
    // then the check word and the person part at their offsets. The check word is put here because
    // a record without it is refused.
    static void Fill(cKT_NG_Manager& m, uint8_t* record) {
        m.Fill_Manager_Part(record);
        BPC_PutU32(record + cKT_NG_Manager::CHECK_OFFSET, cKT_NG_Manager::CHECK_WORD);
        m.Fill_Person_Part(record + cKT_NG_Manager::PERSON_PART_OFFSET);
    }
    // A business manager has no part of his own; the check word sits at byte 0, which is why a
    // test can spoil it by overwriting the first four bytes.
    static void Fill(cKT_NG_BusMan& b, uint8_t* record) {
        BPC_PutU32(record, cKT_NG_BusMan::CHECK_WORD);
        b.Fill_Person_Part(record + cKT_NG_BusMan::PERSON_PART_OFFSET);
    }
    static void Fill(cKT_NG_Physio& p, uint8_t* record) {
        BPC_PutU32(record + cKT_NG_Physio::CHECK_OFFSET, cKT_NG_Physio::CHECK_WORD);
        p.Fill_Person_Part(record + cKT_NG_Physio::PERSON_PART_OFFSET);
    }
    // No check word is put here, unlike for the other three kinds: it comes with Fill_Scout_Part.
    static void Fill(cKT_NG_Scout& s, uint8_t* record) {
        s.Fill_Scout_Part(record);
        s.Fill_Person_Part(record + cKT_NG_Scout::PERSON_PART_OFFSET);
    }

    // Goes round the collections' Save_Block, so the header's tag, record size and count are
    // whatever the test wrote.
    int32_t Save_Raw(const std::vector<kt_test::RawBlock>& blocks) {
        return harness.Save([&] { return kt_test::WriteRawBlocks(blocks); });
    }

    kt_test::SaveHarness harness;
};

TEST_F(StaffWorld, ANewGameHasTheGeneratedNumbersOfEachKind) {
    Game_Random_Seed = 777;
    ASSERT_EQ(core->scouts.Create_Scouts(), BPC_ERR_OK);
    ASSERT_EQ(core->physios.Create_Physios(), BPC_ERR_OK);
    ASSERT_EQ(core->busmen.Create_BusMen(), BPC_ERR_OK);
    // One row per kind: how many people a new game makes, the highest line to look at, and the
    // type his ID must carry. The accessor returns the common base, so one loop serves three
    // collections.
    struct Kind {
        const char* what;
        int32_t count, last;
        uint16_t type;
        std::function<cKT_Person*(int32_t)> at;
        const char* name;
    };
    const Kind kinds[] = {
        {"scouts", 124, 125, KTCORE_TYPEID_Scout, [&](int32_t l) { return core->scouts.Item_At(l); }, "NG Scouts"},
        {"physios", 99, 100, KTCORE_TYPEID_Physio, [&](int32_t l) { return core->physios.Item_At(l); }, "NG Physios"},
        {"business managers", 9, 31, KTCORE_TYPEID_ComManager, [&](int32_t l) { return core->busmen.Item_At(l); },
         "BusMans"},
    };
    EXPECT_STREQ(core->scouts.GetName(), "NG Scouts");
    EXPECT_STREQ(core->physios.GetName(), "NG Physios");
    EXPECT_STREQ(core->busmen.GetName(), "BusMans");
    for (const Kind& k : kinds) {
        int32_t found = 0;
        for (int32_t line = 1; line <= k.last; ++line) {
            cKT_Person* p = k.at(line);
            if (p == nullptr) continue;
            ++found;
            EXPECT_EQ(p->Get_Person_ID(), cID(k.type, static_cast<uint16_t>(line))) << k.what;
            EXPECT_EQ(p->Is_Active(), 1) << k.what;
            EXPECT_GT(p->Get_Experience(), 0.0f) << k.what;
        }
        EXPECT_EQ(found, k.count) << k.what;
        EXPECT_EQ(k.at(k.count + 1), nullptr) << k.what;
    }
    // Each scout and physio takes a step of the game's stream: the same seed, the same staff.
    const uint32_t traits_of_scout_5 = static_cast<uint32_t>(core->scouts.Item_At(5)->Get_Trait(1));
    // The seed has to be put back because creating the staff has moved the stream on. Scouts were
    // also the first to draw above, so a second collection made first from 777 sees the same
    // numbers; after physios it would not.
    Game_Random_Seed = 777;
    cKT_NG_Scout_System again;
    ASSERT_EQ(again.Create_Scouts(), BPC_ERR_OK);
    EXPECT_EQ(static_cast<uint32_t>(again.Item_At(5)->Get_Trait(1)), traits_of_scout_5);
    EXPECT_EQ(again.Item_At(5)->Get_DOB(), core->scouts.Item_At(5)->Get_DOB());
}

// Saves a world, loads it into fresh collections and compares them twice: through the getters, and
// then by saving the copies and comparing the files byte for byte. The second comparison catches a
// stored byte that no getter shows.
TEST_F(StaffWorld, EveryStaffBlockLoadsFieldByFieldWithItsHistories) {
    Make_Staff();
    ASSERT_EQ(Save_All(core->managers, core->scouts, core->physios, core->busmen), BPC_ERR_OK);
    const std::string first = File_Bytes(harness.Path());

    cKT_NG_Manager_System managers;
    cKT_NG_Scout_System scouts;
    cKT_NG_Physio_System physios;
    cKT_NG_BusMan_System busmen;
    // The blocks are read in the order Save_All wrote them. Here any error ends the load, fatal or
    // not, so the first block that fails gives the result.
    harness.Load([&] {
        if (managers.Load_Block() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        if (scouts.Load_Block() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        if (physios.Load_Block() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        return busmen.Load_Block();
    });
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    EXPECT_STREQ(managers.GetName(), "NG Managers");
    // The names tell how a collection was filled: Create_Scouts calls it "NG Scouts" and the load
    // calls it "Scouts", and likewise for physios. The business managers are "BusMans" either way.
    EXPECT_STREQ(scouts.GetName(), "Scouts");
    EXPECT_STREQ(physios.GetName(), "Physios");
    EXPECT_STREQ(busmen.GetName(), "BusMans");
    Expect_Same_Staff(core->managers, managers, "manager");
    Expect_Same_Staff(core->scouts, scouts, "scout");
    Expect_Same_Staff(core->physios, physios, "physio");
    Expect_Same_Staff(core->busmen, busmen, "business manager");
    // These fields belong to managers alone, so the comparison of persons above does not reach
    // them.
    for (uint16_t index : {7, 4095}) {
        const cKT_NG_Manager* a = core->managers.Get_Manager(index);
        const cKT_NG_Manager* b = managers.Get_Manager(index);
        EXPECT_EQ(b->Get_Reputation(), a->Get_Reputation());
        EXPECT_EQ(b->Get_Reputation_At_Check(), a->Get_Reputation_At_Check());
        EXPECT_EQ(b->Get_Club_Rating(), a->Get_Club_Rating());
        EXPECT_EQ(b->Get_Manager_Salary(), a->Get_Manager_Salary());
        EXPECT_EQ(b->Get_Tactic_ID(), a->Get_Tactic_ID());
    }
    // Fixed values guard against the case where original and copy agree but are both wrong.
    EXPECT_EQ(managers.Get_Manager(7)->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, 1));
    EXPECT_EQ(managers.Get_Manager(7)->Get_Reputation(), -4);
    ASSERT_NE(scouts.Item_At(124)->Get_CV(), nullptr);
    EXPECT_EQ(scouts.Item_At(124)->Get_CV()->Get_Entry_Count(), 2);

    ASSERT_EQ(Save_All(managers, scouts, physios, busmen), BPC_ERR_OK);
    EXPECT_EQ(File_Bytes(harness.Path()), first);
}

// Puts three records in a block and spoils the ID of the middle one. The load has to succeed with
// two managers, which needs it to read past the middle record's history too; otherwise the third
// record would be read from the wrong place.
TEST_F(StaffWorld, ARecordNoStaffMemberTakesIsPassedOverWithItsHistory) {
    Make_Staff();
    cKT_NG_Manager* seven = core->managers.Get_Manager(7);
    cKT_NG_Manager* last = core->managers.Get_Manager(4095);
    // Make_Staff leaves this manager without a history. With one, the record after the passed-over
    // one also proves that its history is still read from the right byte.
    ASSERT_EQ(last->Assign_CV(), 1);
    std::vector<std::unique_ptr<cKT_NG_Manager_System>> loaded;
    // The middle record names a line that is taken, line 0, a line past the collection or another kind.
    struct Case {
        const char* what;
        uint32_t id;
        // The number the log is expected to show is the item index without the kind, so scout 9
        // appears as 9.
        int32_t shown;
    };
    const Case cases[] = {
        {"line taken", Manager(7).GetValue(), 7},
        {"line 0", cID(KTCORE_TYPEID_Manager, 0).GetValue(), 0},
        {"past the collection", cID(KTCORE_TYPEID_Manager, 60001).GetValue(), 60001},
        {"another kind", cID(KTCORE_TYPEID_Scout, 9).GetValue(), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        std::string bytes = Records<cKT_NG_Manager>({seven, seven, last});
        // Steps over the first record and its history to reach the ID in the second record. This
        // holds because manager 7 has a history; without one the second record would begin
        // RECORD_SIZE bytes earlier.
        BPC_PutU32(reinterpret_cast<uint8_t*>(bytes.data()) + cKT_NG_Manager::SAVE_RECORD_SIZE + cKT_CV::RECORD_SIZE +
                       cKT_NG_Manager::ID_OFFSET,
                   c.id);
        ASSERT_EQ(Save_Raw({Block("MANAGER", cKT_NG_Manager::SAVE_RECORD_SIZE, 3, bytes)}), BPC_ERR_OK);
        // Each loaded copy names the originals' pool entries: all stay alive until the end, so none hands them back.
        loaded.push_back(std::make_unique<cKT_NG_Manager_System>());
        cKT_NG_Manager_System& back = *loaded.back();
        // The capture has to exist before the load, since the message it looks for is written
        // while the block is read.
        DebugCapture log;
        harness.Load([&] { return back.Load_Block(); });
        EXPECT_EQ(kt_test::g_load_result, BPC_ERR_OK);
        EXPECT_TRUE(log.Has("Serialise In: Manager - Cant Create ID [" + std::to_string(c.shown) + "]"));
        ASSERT_EQ(back.GetCount(), 2);
        Expect_Same_Person(*seven, *back.Get_Manager(7), "first");
        Expect_Same_Person(*last, *back.Get_Manager(4095), "after the passed-over record");
        // A passed-over history hands nothing back to the pool: the loaded manager's entries are all there.
        const cKT_CV* cv = back.Get_Manager(7)->Get_CV();
        for (int32_t i = 0; i < cv->Get_Entry_Count(); ++i) EXPECT_NE(cv->Get_Entry(i), nullptr) << i;
    }
}

TEST_F(StaffWorld, HeadersAndCheckWordsThatNoStaffBlockAccepts) {
    Make_Staff();
    cKT_NG_Manager* seven = core->managers.Get_Manager(7);
    std::string bad_check = Records<cKT_NG_Manager>({seven});
    // Just the check word is changed, so the refusal can have no other cause in this record.
    BPC_PutU32(reinterpret_cast<uint8_t*>(bad_check.data()) + cKT_NG_Manager::CHECK_OFFSET, 3457);
    std::string bad_busman = Records<cKT_NG_BusMan>({core->busmen.Item_At(1)});
    BPC_PutU32(reinterpret_cast<uint8_t*>(bad_busman.data()), 0);
    std::string bad_scout = Records<cKT_NG_Scout>({core->scouts.Item_At(3)});
    BPC_PutU32(reinterpret_cast<uint8_t*>(bad_scout.data()) + cKT_NG_Scout::CHECK_OFFSET, 3457);
    std::string bad_rating = Records<cKT_NG_Manager>({seven});
    // Byte 8 of the record holds the club rating, and 101 is the first value above its range. The
    // check word stays good, so the expected error is a corrupt load and not a bad section.
    BPC_PutU32(reinterpret_cast<uint8_t*>(bad_rating.data()) + 8, 101);

    struct Case {
        const char* what;
        kt_test::RawBlock block;
        std::function<int32_t()> load;
        std::function<int32_t()> count;
        // An error code from 0 up has to match exactly; -1 accepts any code as long as the error
        // is fatal.
        int32_t want;
    };
    cKT_NG_Manager_System managers;
    cKT_NG_Scout_System scouts;
    cKT_NG_Physio_System physios;
    cKT_NG_BusMan_System busmen;
    auto m_load = [&] { return managers.Load_Block(); };
    auto m_count = [&] { return managers.GetCount(); };
    // An empty block is an error for managers, scouts and physios but not for business managers.
    // The last two rows have bad headers: 126 scouts are more than the collection has lines, and a
    // record size of 168 is four more than a manager's 164, with "xxxx" supplying the extra bytes.
    const std::vector<Case> cases = {
        {"no managers", Block("MANAGER", 164, 0, std::string()), m_load, m_count, BPC_ERR_SS_NO_DATA},
        {"no scouts", Block("SCOUT", 1480, 0, std::string()), [&] { return scouts.Load_Block(); }, [&] { return scouts.GetCount(); },
         BPC_ERR_SS_NO_DATA},
        {"no physios", Block("PHYSIO", 5744, 0, std::string()), [&] { return physios.Load_Block(); },
         [&] { return physios.GetCount(); }, BPC_ERR_SS_NO_DATA},
        {"no business managers", Block("BUSMAN", 68, 0, std::string()), [&] { return busmen.Load_Block(); },
         [&] { return busmen.GetCount(); }, BPC_ERR_OK},
        {"manager check word", Block("MANAGER", 164, 1, bad_check), m_load, m_count, BPC_ERR_SS_BAD_SECTION},
        {"manager club rating above 100", Block("MANAGER", 164, 1, bad_rating), m_load, m_count, BPC_ERR_SS_CORRUPT_LOAD},
        {"business manager check word", Block("BUSMAN", 68, 1, bad_busman), [&] { return busmen.Load_Block(); },
         [&] { return busmen.GetCount(); }, BPC_ERR_SS_BAD_SECTION},
        {"scout check word", Block("SCOUT", 1480, 1, bad_scout), [&] { return scouts.Load_Block(); },
         [&] { return scouts.GetCount(); }, BPC_ERR_SS_BAD_SECTION},
        {"more scouts than lines", Block("SCOUT", 1480, 126, bad_scout), [&] { return scouts.Load_Block(); },
         [&] { return scouts.GetCount(); }, -1},
        {"a manager record of another size", Block("MANAGER", 168, 1, bad_check + "xxxx"), m_load, m_count, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        ASSERT_EQ(Save_Raw({c.block}), BPC_ERR_OK);
        harness.Load(c.load);
        if (c.want >= 0) {
            EXPECT_EQ(kt_test::g_load_result, c.want);
        } else {
            EXPECT_TRUE(BPC_ISFATAL());
        }
        // Holds for every row, the accepted empty block included: nobody is left half loaded. It
        // also means the shared collections are empty again for the next case.
        EXPECT_EQ(c.count(), 0);
    }
}

// Damages good blocks of each kind 120 times and allows two outcomes: the block is refused and
// leaves nobody behind, or it loads and everyone in it keeps the rules of his kind.
TEST_F(StaffWorld, SeededMutationsOfTheStaffBlocksAreRefusedOrWellFormed) {
    Make_Staff();
    struct Family {
        const char* tag;
        int32_t record_size;
        std::string records;
        int32_t count;
        std::function<int32_t()> load;
        std::function<void(int32_t round)> check;
    };
    cKT_NG_Manager_System managers;
    cKT_NG_Scout_System scouts;
    cKT_NG_Physio_System physios;
    cKT_NG_BusMan_System busmen;
    // Every loaded staff member sits at the line of his own ID, of his own kind.
    auto well_formed = [](auto& staff, uint16_t type, int32_t round) {
        for (int32_t line = 1; line < staff.GetCapacity(); ++line) {
            const auto* p = staff.Item_At(line);
            if (p == nullptr) continue;
            EXPECT_EQ(p->Get_Person_ID(), cID(type, static_cast<uint16_t>(line))) << round;
            // This also fails for an experience that is not a number, because a comparison with
            // one is false.
            EXPECT_GE(p->Get_Experience(), 0.0f) << round;
        }
    };
    const std::vector<Family> families = {
        {"MANAGER", 164,
         Records<cKT_NG_Manager>({core->managers.Get_Manager(7), core->managers.Get_Manager(4095)}), 2,
         [&] { return managers.Load_Block(); },
         [&](int32_t round) {
             // Managers have more to check than line and kind: a mutation that loads must still
             // leave the club rating within 0 to 100 and no result counter below zero.
             well_formed(managers, KTCORE_TYPEID_Manager, round);
             for (int32_t line = 1; line < managers.GetCapacity(); ++line) {
                 const cKT_NG_Manager* m = managers.Get_Manager(line);
                 if (m == nullptr) continue;
                 EXPECT_LE(m->Get_Club_Rating(), 100) << round;
                 EXPECT_GE(m->Get_Club_Rating(), 0) << round;
                 for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i)
                     EXPECT_GE(m->Get_Result_Count(i), 0) << round;
             }
         }},
        {"SCOUT", 1480, Records<cKT_NG_Scout>({core->scouts.Item_At(2), core->scouts.Item_At(3)}), 2,
         [&] { return scouts.Load_Block(); }, [&](int32_t round) { well_formed(scouts, KTCORE_TYPEID_Scout, round); }},
        {"PHYSIO", 5744, Records<cKT_NG_Physio>({core->physios.Item_At(50), core->physios.Item_At(99)}), 2,
         [&] { return physios.Load_Block(); },
         [&](int32_t round) { well_formed(physios, KTCORE_TYPEID_Physio, round); }},
        {"BUSMAN", 68, Records<cKT_NG_BusMan>({core->busmen.Item_At(9), core->busmen.Item_At(1)}), 2,
         [&] { return busmen.Load_Block(); },
         [&](int32_t round) { well_formed(busmen, KTCORE_TYPEID_ComManager, round); }},
    };
    // Counts for the header to lie with: none, the neighbours of the true count of 2, the largest
    // positive number, one that becomes -1 as a signed count, and values about and far beyond the
    // scouts' number of lines.
    const uint32_t extremes[] = {0u, 1u, 2u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu, 125u, 126u, 60001u};
    for (const Family& f : families) {
        // The generator is seeded anew for each family, so a failing round can be repeated without
        // running the families before it.
        std::mt19937 rng(2515);
        int32_t refused = 0, loaded = 0;
        for (int32_t round = 0; round < 120; ++round) {
            const std::string bytes = fixtures::Mutate(f.records, rng);
            // About one round in four gets a false count; the others keep the true one, so that
            // damage inside the records is also reached.
            const int32_t claimed = rng() % 4 == 0 ? static_cast<int32_t>(extremes[rng() % std::size(extremes)]) : f.count;
            BPC_Error().ResetForTests();
            // A block refused at its header leaves the collection as it was: here, empty.
            managers.Clear();
            scouts.Clear();
            physios.Clear();
            busmen.Clear();
            ASSERT_EQ(Save_Raw({Block(f.tag, f.record_size, claimed, bytes)}), BPC_ERR_OK);
            harness.Load(f.load);
            if (kt_test::g_load_result == -1) continue;  // the serialiser refused the file before the block
            // What the serialiser says of the bytes after a block read well is not the block's business.
            if (kt_test::g_load_result != BPC_ERR_OK) {
                ++refused;
                if (kt_test::g_load_result == BPC_ERR_SS_NO_DATA) continue;  // an empty block changes nothing
                EXPECT_EQ(managers.GetCount() + scouts.GetCount() + physios.GetCount() + busmen.GetCount(), 0)
                    << f.tag << " round " << round;
                continue;
            }
            ++loaded;
            f.check(round);
        }
        // Without these two floors the test would pass even if every block were refused, or none.
        // Rounds that end at -1 count for neither.
        EXPECT_GT(refused, 10) << f.tag;
        EXPECT_GT(loaded, 10) << f.tag;
    }
}

TEST_F(StaffWorld, StaffNearAnExperienceAndTheBusinessManagersDay) {
    ASSERT_EQ(core->physios.Create_Physios(), BPC_ERR_OK);
    // Values on and just outside the edges of what counts as near 100: 50 and 110 are taken, 49
    // and 111 are not, so physios 2, 3, 4 and 6 are expected.
    const float experiences[] = {49.0f, 50.0f, 100.0f, 110.0f, 111.0f, 75.0f};
    for (int32_t i = 0; i < 6; ++i) core->physios.Item_At(i + 1)->Set_Experience(experiences[i]);
    // The generated experiences could fall near 100 by chance, so the other physios are moved well
    // away.
    for (int32_t line = 7; line <= 99; ++line) core->physios.Item_At(line)->Set_Experience(900.0f);
    cBPC_Filter<cID> list;
    ASSERT_TRUE(list.Reallocate(10));
    EXPECT_EQ(Staff_List_By_Experience(list, core->physios, 100.0f), 4);
    std::vector<uint16_t> got;
    for (int32_t i = 0; i < list.GetCount(); ++i) got.push_back(list.GetAt(i).GetItemIndex());
    EXPECT_EQ(got, (std::vector<uint16_t>{2, 3, 4, 6}));
    cBPC_Filter<cID> small;
    ASSERT_TRUE(small.Reallocate(3));
    // The return value counts the matches, not what was stored: 99 physios match while the list
    // keeps the three it has room for.
    EXPECT_EQ(Staff_List_By_Experience(small, core->physios, 0.0f), 99);  // every one near, the list full
    EXPECT_EQ(small.GetCount(), 3);

    // The business managers' day has no work: it passes over an uncreated collection and a day without a new day.
    cKT_NG_BusMan_System none;
    EXPECT_EQ(none.Process_Day(1, KT_CLOCK_NEW_DAY), BPC_ERR_OK);
    EXPECT_EQ(none.Process_Day(0, KT_CLOCK_NEW_DAY), BPC_ERR_OK);
    ASSERT_EQ(core->busmen.Create_BusMen(), BPC_ERR_OK);
    EXPECT_EQ(core->busmen.Process_Day(0, 0), BPC_ERR_OK);
    EXPECT_EQ(core->busmen.Process_Day(1, KT_CLOCK_NEW_DAY), BPC_ERR_OK);
    EXPECT_EQ(core->busmen.GetCount(), 9);
}

}  // namespace

namespace {
// The game's own club services (none installed) reach the managers themselves: his club, his tactic and the
// club's rating held to 1-100, so a club never takes a manager who is already in a post or saves a rating his
// record would refuse.
TEST_F(StaffWorld, TheGamesOwnServicesLinkAManagerWithHisTacticAndAHeldRating) {
    Make_Staff();
    // Null brings back the game's own services, and it has to come before the reference is fetched
    // so that this is what the test gets.
    KT_Set_Club_Services(nullptr);
    cKT_Club_Services& services = KT_Club_Services();
    cKT_NG_Manager* seven = core->managers.Get_Manager(7);
    const cID id(KTCORE_TYPEID_Manager, 7);

    cKT_Manager_Facts facts;
    ASSERT_TRUE(services.Find_Manager(7, &facts));
    EXPECT_EQ(facts.tactic, cID(KTCORE_TYPEID_Tactic, 1));

    EXPECT_TRUE(services.Set_Manager_Club(id, world_test::Club(5)));
    EXPECT_EQ(seven->Get_Club_ID(nullptr), world_test::Club(5));
    EXPECT_TRUE(services.Set_Manager_Club(id, cID()));
    EXPECT_EQ(seven->Get_Club_ID(nullptr), cID()) << "out of work again";
    const struct {
        const char* name;
        cID manager;
    } refused[] = {{"a player's ID", cID(KTCORE_TYPEID_Player, 7)},
                   {"an empty line", cID(KTCORE_TYPEID_Manager, 8)},
                   {"no ID", cID()}};
    for (const auto& c : refused) EXPECT_FALSE(services.Set_Manager_Club(c.manager, world_test::Club(5))) << c.name;
    // The refusals must also leave manager 7 as he was, still without a club.
    EXPECT_EQ(seven->Get_Club_ID(nullptr), cID());

    // Ratings out of range are moved to the nearest end and not refused: 200 becomes 100, and both
    // 0 and -5 become 1. The floor is 1 although a loaded record may hold 0.
    const struct {
        int32_t given, kept;
    } ratings[] = {{64, 64}, {200, 100}, {0, 1}, {-5, 1}, {100, 100}};
    for (const auto& r : ratings) {
        services.Set_Manager_Club_Rating(id, r.given);
        EXPECT_EQ(seven->Get_Club_Rating(), r.kept) << r.given;
    }
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
