/** @file cKT_InformerSystem_Save_test.cpp The inbox's INFORMER save block and its 620-byte message records. */
#include <gtest/gtest.h>

#include <random>

#include "BPC_TypeIDs.h"
#include "KT_MessageFolder.h"
#include "KT_WorldTest.h"
#include "cKT_IMAcceptReject.h"
#include "cKT_IMNews.h"
#include "cKT_InformerSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks that an inbox written to a save stream and read back holds the same messages, and that
// damaged or impossible blocks do no harm. Two inboxes share one set of templates: messages are
// put into `informer`, saved, and loaded into `loaded`, which the tests then inspect. Some tests
// skip the saving inbox and hand-build the stream with `Record` and `Block`, so that they can hold
// values the inbox itself would not write. `SetUp` must have loaded the templates into both
// inboxes first, because a record names its template by number and the load looks it up.
class InformerSave : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Templates 38 (news), 40 (text), 3294 (accept or reject).
        const std::string path = informer_test::Write_Message_Files(
            folder, "english",
            informer_test::Messages_Bin({{.line = 38, .kind = 1, .first = 1, .second = 2},
                                         {.line = 40, .kind = 0, .first = 1, .second = 2},
                                         {.line = 3294, .kind = 3, .first = 1, .second = 2}}),
            {"", "text", "short"});
        // Both inboxes need the templates: the saving one to make messages of the right class, the
        // loading one to resolve the template numbers in the records.
        for (cKT_InformerSystem* inbox : {&informer, &loaded}) {
            ASSERT_EQ(inbox->Create(), BPC_ERR_OK);
            ASSERT_EQ(inbox->Load_Templates_From(path.c_str()), BPC_ERR_OK);
        }
    }

    // A message of the template's class put on a line.
    cKT_IMBase* Put(cKT_InformerSystem& inbox, int32_t line, int32_t type, int32_t template_index) {
        // A number without a template gives null here; the message is then of kind 0 and carries
        // template index 0 rather than failing.
        cKT_ISMessageTemplate* drawn = inbox.Get_Template(template_index);
        cKT_IMBase* message = KT_New_Message(drawn != nullptr ? drawn->Get_Kind() : 0);
        // The line is asked for explicitly, so tests can leave gaps; a line already taken would
        // show up as a different return value.
        EXPECT_EQ(inbox.Insert_At(message, line), line);
        message->Type = type;
        message->Template = drawn;
        message->Template_Index = drawn != nullptr ? drawn->Index : 0;  // as the inbox sets both
        return message;
    }

    // Saving reads `informer` and loading fills `loaded`, so what a test sees after a load came
    // through the stream and not from the object that was saved.
    int32_t Save_Inbox() { return Save([this] { return informer.Serialise_Out(); }); }
    int32_t Load_Inbox() { return Load([this] { return loaded.Serialise_In(); }); }

    // The block's bytes: the three words and the records.
    std::string Block(int32_t count, int32_t current, int32_t reset, int32_t number,
                      const std::vector<std::vector<uint8_t>>& records) {
        std::vector<uint8_t> bytes;
        // The order in the stream is current, reset, number, while `count` goes into the block's
        // header. As `count` is not taken from `records`, a test can claim more records than it
        // supplies. A current of -1 is stored as 0xFFFFFFFF.
        kt_test::AppendU32(bytes, static_cast<uint32_t>(current));
        kt_test::AppendU32(bytes, static_cast<uint32_t>(reset));
        kt_test::AppendU32(bytes, static_cast<uint32_t>(number));
        for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
        return kt_test::StreamOf({{"INFORMER", cKT_IMBase::RECORD_SIZE, count, bytes}});
    }
    static std::vector<uint8_t> Record(int32_t type, int32_t template_index, const char* text) {
        std::vector<uint8_t> r(cKT_IMBase::RECORD_SIZE, 0);
        // The type sits above the low byte of its word, which stays 0: type 38 is stored as 38 *
        // 256 = 9728.
        BPC_PutU32(r.data() + cKT_IMBase::TYPE_OFFSET, static_cast<uint32_t>(type) << 8);
        BPC_PutU32(r.data() + cKT_IMBase::TEMPLATE_OFFSET, static_cast<uint32_t>(template_index));
        // No terminator is copied; the zero-filled record supplies it. The length is not checked,
        // so callers must pass text that fits the field.
        std::memcpy(r.data() + cKT_IMBase::TEXT_OFFSET, text, std::strlen(text));
        return r;
    }

    cKT_InformerSystem informer;
    cKT_InformerSystem loaded;
};

TEST_F(InformerSave, MessagesComeBackOnTheirOwnLinesWithEveryField) {
    const std::string long_text(348, 'L');
    const std::string short_text(126, 's');
    const std::string extra_text(126, 'e');
    // Type 3293 and template 3294 differ on purpose: a load that mixed up the two numbers would be
    // noticed.
    cKT_IMBase* first = Put(informer, 3, 3293, 3294);
    first->Source_ID = cID(KTCORE_TYPEID_Club, 7);
    first->Text = long_text;
    first->Short_Text = short_text;
    first->Extra_Text = extra_text;
    first->Extra_ID = 0xDEADBEEFu;
    first->Delay = 255;
    first->Flags = 1;
    cKT_IMBase* second = Put(informer, 7, 38, 38);
    second->Text = "News";
    cKT_IMBase* third = Put(informer, 40, 40, 40);
    third->Short_Text = "only short";
    informer.current_message = 40;
    informer.flags |= KT_INFORMER_RESET_REQUEST;
    // 1023 is the largest number that fits ten bits; 1024 is refused in a later test.
    informer.Set_Stored_Number(1023);
    ASSERT_EQ(Save_Inbox(), BPC_ERR_OK);

    ASSERT_EQ(Load_Inbox(), BPC_ERR_OK);
    EXPECT_EQ(loaded.GetLines().GetUsed(), 3);
    ASSERT_NE(loaded.Get_Template(3294), nullptr) << "a load keeps the templates";
    const cKT_IMBase* a = loaded.Get_Message(3);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Is_Accept_Reject());
    EXPECT_EQ(a->Type, 3293);
    ASSERT_NE(a->Template, nullptr);
    EXPECT_EQ(a->Template->Index, 3294);
    EXPECT_EQ(a->Source_ID, cID(KTCORE_TYPEID_Club, 7));
    EXPECT_EQ(a->Text, long_text);
    EXPECT_EQ(a->Short_Text, short_text);
    EXPECT_EQ(a->Extra_Text, extra_text);
    EXPECT_EQ(a->Extra_ID, 0xDEADBEEFu);
    EXPECT_EQ(a->Delay, 255);
    EXPECT_EQ(a->Flags, 1u);
    const cKT_IMBase* b = loaded.Get_Message(7);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Is_News());
    EXPECT_EQ(b->Text, "News");
    EXPECT_TRUE(b->Short_Text.empty());
    EXPECT_EQ(b->Flags, 0u);
    const cKT_IMBase* c = loaded.Get_Message(40);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Is_News() || c->Is_Alert() || c->Is_Accept_Reject());
    EXPECT_EQ(c->Short_Text, "only short");
    // The message read when the game was saved is the one read after the load.
    EXPECT_EQ(loaded.current_message, 40);
    // A new message takes the lowest free line, as it would have in the saved game.
    EXPECT_EQ(loaded.Get_Message(1), nullptr);
    EXPECT_NE(loaded.flags & KT_INFORMER_RESET_REQUEST, 0u);
    EXPECT_EQ(loaded.Get_Stored_Number(), 1023);
}

TEST_F(InformerSave, TextsLongerThanTheirFieldsAreCutThere) {
    // The three texts are over their limits by 52, 74 and 1 characters; the last catches a cut
    // that is off by one.
    cKT_IMBase* m = Put(informer, 1, 40, 40);
    m->Text = std::string(400, 'T');
    m->Short_Text = std::string(200, 'S');
    m->Extra_Text = std::string(127, 'E');
    // Eight spare bytes filled with 0xAA follow the record, so a write past its end changes a byte
    // that can be checked.
    uint8_t record[cKT_IMBase::RECORD_SIZE + 8];
    std::memset(record, 0xAA, sizeof record);
    m->Serialise_Out(record);
    EXPECT_EQ(record[cKT_IMBase::RECORD_SIZE], 0xAA) << "nothing written past the record";
    // Each field must keep a zero after its longest text, or reading it would run on into the next
    // field.
    EXPECT_EQ(record[cKT_IMBase::TEXT_OFFSET + 348], 0);
    EXPECT_EQ(record[cKT_IMBase::SHORT_TEXT_OFFSET - 1], 0);
    EXPECT_EQ(record[cKT_IMBase::EXTRA_TEXT_OFFSET - 1], 0);
    EXPECT_EQ(record[cKT_IMBase::EXTRA_ID_OFFSET - 1], 0);
    ASSERT_EQ(Save_Inbox(), BPC_ERR_OK);
    ASSERT_EQ(Load_Inbox(), BPC_ERR_OK);
    const cKT_IMBase* back = loaded.Get_Message(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Text, std::string(348, 'T'));
    EXPECT_EQ(back->Short_Text, std::string(126, 'S'));
    EXPECT_EQ(back->Extra_Text, std::string(126, 'E'));
}

TEST_F(InformerSave, AnEmptyInboxSavesTheWordsAndLoadsEmptyWithRoomForAHundred) {
    Put(loaded, 5, 40, 40);
    informer.current_message = -1;
    ASSERT_EQ(Save_Inbox(), BPC_ERR_OK);
    ASSERT_EQ(Load_Inbox(), BPC_ERR_OK);
    EXPECT_EQ(loaded.GetLines().GetUsed(), 0);
    // Lines count from 1, so room for a hundred messages takes 101 places.
    EXPECT_EQ(loaded.GetCapacity(), 101);
    EXPECT_EQ(loaded.current_message, -1);
    EXPECT_EQ(loaded.flags & KT_INFORMER_RESET_REQUEST, 0u);
}

TEST_F(InformerSave, RecordsNamingNoTypeOrTemplateAreDroppedAndTheCurrentLineFollowsTheLoadedLines) {
    const std::string stream = Block(4, 2, 0, 5,
                                     {Record(3294, 40, "bad type"), Record(40, 0, "no template"),
                                      Record(38, 38, "kept"), Record(40, 3295, "bad template")});
    ASSERT_EQ(save.SaveStream(stream), BPC_ERR_OK);
    ASSERT_EQ(Load_Inbox(), BPC_ERR_OK);
    EXPECT_EQ(loaded.GetLines().GetUsed(), 1);
    ASSERT_NE(loaded.Get_Message(1), nullptr);
    EXPECT_EQ(loaded.Get_Message(1)->Text, "kept");
    EXPECT_EQ(loaded.current_message, -1) << "the second record, current when saved, was dropped";
    EXPECT_EQ(loaded.Get_Stored_Number(), 5);
}

// The current message is the one the user reads: gaps between the lines or a third record current must not
// make another one current after the load.
TEST_F(InformerSave, TheCurrentMessageIsTheSameMessageAfterALoad) {
    const int32_t lines[] = {3, 7, 40};
    const char* texts[] = {"first", "second", "third"};
    for (int32_t current = 0; current < 3; ++current) {
        informer.Create();
        informer.Load_Templates_From(folder.Path("english").c_str());
        for (int32_t i = 0; i < 3; ++i) Put(informer, lines[i], 40, 40)->Text = texts[i];
        informer.current_message = lines[current];
        ASSERT_EQ(Save_Inbox(), BPC_ERR_OK);
        ASSERT_EQ(Load_Inbox(), BPC_ERR_OK);
        const cKT_IMBase* shown = loaded.Get_Message(loaded.current_message);
        ASSERT_NE(shown, nullptr) << current;
        // The text is compared, not the line number, since what matters is that the same message
        // is shown.
        EXPECT_EQ(shown->Text, texts[current]);
    }
}

// Reloading the template tables lets go of the messages' template pointers: the messages must still be saved
// under their templates and come back with them.
TEST_F(InformerSave, MessagesSurviveASaveAfterTheTemplatesWereReloaded) {
    Put(informer, 1, 38, 38)->Text = "news";
    Put(informer, 2, 40, 40)->Text = "text";
    // After this the messages have only `Template_Index` to say which template they belong to, so
    // the save has to go by that number and not by the pointer.
    ASSERT_EQ(informer.Load_Templates_From(folder.Path("english").c_str()), BPC_ERR_OK);
    ASSERT_EQ(Save_Inbox(), BPC_ERR_OK);
    ASSERT_EQ(Load_Inbox(), BPC_ERR_OK);
    ASSERT_EQ(loaded.GetLines().GetUsed(), 2);
    ASSERT_NE(loaded.Get_Message(1), nullptr);
    EXPECT_TRUE(loaded.Get_Message(1)->Is_News());
    ASSERT_NE(loaded.Get_Message(1)->Template, nullptr);
    EXPECT_EQ(loaded.Get_Message(1)->Template->Index, 38);
    EXPECT_EQ(loaded.Get_Message(2)->Text, "text");
}

// A refused load must leave the old inbox intact, which means the block has to be checked before
// any message is deleted.
TEST_F(InformerSave, ImpossibleBlocksAreRefusedAndLeaveTheInboxAsItWas) {
    const struct {
        const char* what;
        std::string stream;
    } cases[] = {
        {"more than a hundred messages", Block(101, -1, 0, 0, {})},
        {"a stored number over ten bits", Block(0, -1, 0, 1024, {})},
        {"records missing", Block(2, -1, 0, 0, {Record(38, 38, "one")})},
        {"another record size", kt_test::StreamOf({{"INFORMER", 600, 0, std::vector<uint8_t>(12, 0)}})},
        {"another tag", kt_test::StreamOf({{"INFORMEX", cKT_IMBase::RECORD_SIZE, 0, std::vector<uint8_t>(12, 0)}})},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        loaded.Delete_All();
        Put(loaded, 9, 40, 40);
        ASSERT_EQ(save.SaveStream(c.stream), BPC_ERR_OK) << c.what;
        EXPECT_NE(Load_Inbox(), BPC_ERR_OK) << c.what;
        EXPECT_EQ(loaded.GetLines().GetUsed(), 1) << c.what;
        EXPECT_NE(loaded.Get_Message(9), nullptr) << c.what;
    }
}

TEST_F(InformerSave, SeededMutationsOfASavedBlockAreRefusedOrLoadSoundMessages) {
    const std::string good = Block(2, 2, 1, 17, {Record(38, 38, "Hello"), Record(3293, 3294, "x")});
    // The fixed seed makes the 80 damaged streams the same on every run, so a failing round can be
    // repeated.
    std::mt19937 random(9091);
    for (int round = 0; round < 80; ++round) {
        // The values lie on or near limits the load has to keep: 100 and 101 messages, all bits
        // set, and the first type out of range in its shifted form.
        const std::string bytes = kt_test::DamageStream(good, random, round, {0, 1, 100, 101, 0xFFFFFFFFu, 3294u << 8, 4095});
        ASSERT_EQ(save.SaveStream(bytes), BPC_ERR_OK);
        BPC_Error().ResetForTests();
        const int32_t result = Load_Inbox();
        // Refusal is a valid outcome; only a load that reports success has to show sound messages.
        if (result != BPC_ERR_OK) continue;
        EXPECT_LE(loaded.GetLines().GetUsed(), 100) << "round " << round;
        for (int32_t line = 1; line < loaded.GetCapacity(); ++line) {
            const cKT_IMBase* m = loaded.Item_At(line);
            if (m == nullptr) continue;
            EXPECT_LT(m->Type, cKT_InformerSystem::TYPE_COUNT) << "round " << round;
            EXPECT_LE(m->Text.size(), cKT_IMBase::TEXT_MAX);
            EXPECT_LE(m->Short_Text.size(), cKT_IMBase::SHORT_MAX);
            EXPECT_LE(m->Extra_Text.size(), cKT_IMBase::SHORT_MAX);
        }
        // The current line must be none or name a loaded message, otherwise a reader following it
        // would meet a null.
        EXPECT_TRUE(loaded.current_message == -1 || loaded.Item_At(loaded.current_message) != nullptr);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
