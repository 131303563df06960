/** @file cESYS_Master_test.cpp The "ESYSFAC" save section: events and subscribers round trip, damaged blocks, lost owners. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugCapture.h"
#include "ESYS_LuaSession.h"
#include "ESYS_SaveWorld.h"
#include "cESYS_EventRecord.h"
#include "cESYS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Saves events and their subscribers through the "ESYSFAC" section and loads them back, once from
// live entities and otherwise from blocks built by hand. AppendEvent lays out an event record
// followed by its subscriber records; a test may then overwrite a field in those bytes, write them
// under a block header of its choice, and check the result of the load and what the entities hold.
// Header and bytes are given separately, so a header can claim more than is stored. Tests that
// loop over cases reset the error state first, so that one case's error does not carry into the
// next.
class EsysFacTest : public SaveTest {
protected:
    // The subscriber count is taken from the list, so the bytes agree with each other; tests that
    // need a wrong count overwrite offset 292 afterwards. A subscriber record is the id at offset
    // 0 and the function name from offset 4.
    static void AppendEvent(std::vector<uint8_t>& out, cID system, cID owner, const char* name,
                            std::vector<std::pair<cID, std::string>> subscribers, const char* condition = "") {
        cESYS_EventRecord record;
        record.condition = condition;
        record.system_id = system;
        record.owner = owner;
        record.name = name;
        record.name_hash = cBPC_String::Hash(name);
        record.period = 2;
        record.subscriber_count = static_cast<int32_t>(subscribers.size());
        uint8_t bytes[ESYS_EVENT_RECORD_SIZE];
        record.Encode(bytes);
        out.insert(out.end(), bytes, bytes + ESYS_EVENT_RECORD_SIZE);
        for (const auto& [id, function] : subscribers) {
            // Starts zeroed so that no undefined byte reaches the block, whatever the length of
            // the name.
            uint8_t sub[ESYS_SUBSCRIBER_RECORD_SIZE] = {};
            BPC_PutU32(sub + 0, id.GetValue());
            BPC_PutText(sub + 4, ESYS_RECORD_NAME_SIZE, function.c_str());
            out.insert(out.end(), sub, sub + ESYS_SUBSCRIBER_RECORD_SIZE);
        }
    }
};

TEST_F(EsysFacTest, RoundTripKeepsEventsAndSubscribers) {
    cTestEntity a(1);
    cTestEntity b(2);
    const std::string long_name(128, 'N');  // fills its field without terminator
    // 5 characters plus 123 make 128, so this name fills its field to the last byte just as
    // long_name does.
    const std::string long_function = "game." + std::string(123, 'f');
    cESYS_Event* e1 = a.Event_Add("CORE_END_OF_DAY", 3, "cond.check", 0);
    cESYS_Event* e2 = a.Event_Add(long_name.c_str(), 5, "", 1);
    b.Event_Add("B_EVENT", 1, "", 0);
    a.Event_Subscribe("CORE_END_OF_DAY", b.own_id, "game.on_day");
    // The repeated subscription is deliberate: duplicates are not merged, and both must come back.
    a.Event_Subscribe("CORE_END_OF_DAY", b.own_id, "game.on_day");
    a.Event_Subscribe(long_name.c_str(), b.own_id, long_function.c_str());
    // Differs from the period of 3, so a load that restarted the countdown from the period would
    // show.
    e1->countdown = 2;
    e1->extra_id = cID(7014, 4);
    e2->forced = 1;
    const cID a_system = a.Event_PeekSystem()->id;
    const cID b_system = b.Event_PeekSystem()->id;

    ASSERT_EQ(Save(cESYS_Master::Serialise_Out), BPC_ERR_OK);
    a.ESYS_Reset();
    b.ESYS_Reset();
    cTestEntity c(3);
    c.Event_Add("TAKES_AN_INDEX", 1, "", 0);  // the load clears it and detaches c
    ASSERT_EQ(Load(cESYS_Master::Serialise_In), BPC_ERR_OK);

    EXPECT_EQ(c.Event_PeekSystem(), nullptr);
    cESYS_System* sa = a.Event_PeekSystem();
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->id, a_system);  // the saved index is taken again
    EXPECT_EQ(sa->owner, a.own_id);
    ASSERT_EQ(sa->events.size(), 2u);
    const cESYS_Event* l1 = sa->events[0];
    EXPECT_EQ(l1->name, "CORE_END_OF_DAY");
    EXPECT_EQ(l1->name_hash, cBPC_String::Hash("CORE_END_OF_DAY"));
    EXPECT_EQ(l1->condition, "cond.check");
    EXPECT_EQ(l1->period, 3);
    EXPECT_EQ(l1->countdown, 2);
    EXPECT_EQ(l1->locked, 0);
    EXPECT_EQ(l1->forced, 0);
    EXPECT_EQ(l1->owner, a.own_id);
    EXPECT_EQ(l1->extra_id, cID(7014, 4));
    ASSERT_EQ(l1->subscribers.size(), 2u);
    EXPECT_EQ(l1->subscribers[1].id, b.own_id);
    EXPECT_EQ(l1->subscribers[1].function, "game.on_day");
    const cESYS_Event* l2 = sa->events[1];
    // With no terminator in the field, reading the name back has to stop at the field's end.
    EXPECT_EQ(l2->name, long_name.c_str());
    EXPECT_EQ(l2->condition.IsEmpty(), true);
    EXPECT_EQ(l2->locked, 1);
    EXPECT_EQ(l2->forced, 1);
    ASSERT_EQ(l2->subscribers.size(), 1u);
    EXPECT_EQ(l2->subscribers[0].function, long_function.c_str());
    EXPECT_EQ(sa->FindEvent(long_name.c_str()), l2);

    ASSERT_NE(b.Event_PeekSystem(), nullptr);
    EXPECT_EQ(b.Event_PeekSystem()->id, b_system);
    EXPECT_EQ(b.Event_PeekSystem()->events.size(), 1u);
    // One system each for a and b; the one c had was removed by the load.
    EXPECT_EQ(ESYS_Master().GetCount(), 2);
}

// The header is judged before the present events are cleared, so KEEP survives all four cases. A
// count of 0 is reported as no data, not loaded as an empty world.
TEST_F(EsysFacTest, BadBlocksAreRefusedAndEmptyBlockKeepsEvents) {
    struct Case {
        const char* tag;
        int32_t record_size;
        int32_t count;
        int32_t result;
    };
    const Case cases[] = {
        {"ESYSFAC", 296, 0, BPC_ERR_SS_NO_DATA},
        {"MEMFAC", 296, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"ESYSFAC", 132, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"ESYSFAC", 295, 1, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cTestEntity a(1);
        a.Event_Add("KEEP", 1, "", 0);
        std::vector<uint8_t> bytes;
        // The three refused blocks do carry a complete event, so it is the tag or record size in
        // the header that turns them away, not a lack of data.
        if (c.count > 0) AppendEvent(bytes, cID(ESYS_TYPEID_System, 9), a.own_id, "LOADED", {});
        ASSERT_EQ(SaveBlock(c.tag, c.record_size, c.count, bytes), BPC_ERR_OK);
        EXPECT_EQ(Load(cESYS_Master::Serialise_In), c.result) << c.tag << " " << c.record_size;
        ASSERT_NE(a.Event_PeekSystem(), nullptr);
        ASSERT_EQ(a.Event_PeekSystem()->events.size(), 1u);
        EXPECT_EQ(a.Event_PeekSystem()->events[0]->name, "KEEP");
    }
}

// The lost event's three subscriber records have to be read past, or the next event record would
// be taken from the middle of them and FOUND would not be recognised. The subscribers name a,
// which exists, so the missing owner of the event alone decides.
TEST_F(EsysFacTest, LostOwnersAreSkippedWithTheirSubscribers) {
    cTestEntity a(1);
    std::vector<uint8_t> bytes;
    AppendEvent(bytes, cID(ESYS_TYPEID_System, 5), cID(ENTITY_TYPE, 44), "LOST",
                {{a.own_id, "f1"}, {a.own_id, "f2"}, {a.own_id, "f3"}});
    AppendEvent(bytes, cID(ESYS_TYPEID_System, 6), a.own_id, "FOUND", {{a.own_id, "g"}});
    ASSERT_EQ(SaveBlock("ESYSFAC", 296, 2, bytes), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_Master::Serialise_In), BPC_ERR_OK);
    ASSERT_NE(a.Event_PeekSystem(), nullptr);
    EXPECT_EQ(a.Event_PeekSystem()->id, cID(ESYS_TYPEID_System, 6));
    ASSERT_EQ(a.Event_PeekSystem()->events.size(), 1u);
    const cESYS_Event* found = a.Event_PeekSystem()->events[0];
    EXPECT_EQ(found->name, "FOUND");
    ASSERT_EQ(found->subscribers.size(), 1u);
    EXPECT_EQ(found->subscribers[0].function, "g");
}

// The bytes hold one event and one subscriber. With 9 subscribers claimed, the load runs out of
// records; with 4 events claimed and a count of 0, the subscriber's bytes are left over and taken
// for the start of the second event.
TEST_F(EsysFacTest, DamagedRecordsStopTheLoad) {
    struct Case {
        const char* what;
        int32_t subscriber_count;
        int32_t claimed_events;
        int32_t result;
    };
    // A result of -1 leaves the error code open: the load must end in a fatal error, but which one
    // is not fixed here.
    const Case cases[] = {
        {"negative subscriber count", -1, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"more events than stored", 0, 4, -1},
        {"more subscribers than stored", 9, 1, -1},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cTestEntity a(1);
        std::vector<uint8_t> bytes;
        AppendEvent(bytes, cID(ESYS_TYPEID_System, 5), a.own_id, "E", {{a.own_id, "f"}});
        BPC_PutI32(bytes.data() + 292, c.subscriber_count);
        ASSERT_EQ(SaveBlock("ESYSFAC", 296, c.claimed_events, bytes), BPC_ERR_OK);
        const int32_t result = Load(cESYS_Master::Serialise_In);
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result) << c.what;
        }
        EXPECT_TRUE(BPC_ISFATAL()) << c.what;
    }
}

TEST_F(EsysFacTest, AnEventWithMoreSubscribersThanAGameMakesIsRefused) {
    // All the subscriber records are there: only their number is refused, for a loaded and a lost owner.
    const int32_t too_many = cESYS_Master::MAX_SAVED_SUBSCRIBERS + 1;
    // Subscribers of a lost owner are only read past, yet their number must be held to the same
    // limit.
    for (const bool lost : {false, true}) {
        BPC_Error().ResetForTests();
        cTestEntity a(1);
        std::vector<uint8_t> bytes;
        AppendEvent(bytes, cID(ESYS_TYPEID_System, 5), lost ? cID(ENTITY_TYPE, 44) : a.own_id, "CROWD", {});
        // One past the limit, 65537. AppendEvent got an empty list, and the records are written
        // one at a time below, so no list of that size has to be built.
        BPC_PutI32(bytes.data() + 292, too_many);
        ASSERT_EQ(Save([&bytes] {
                      SS_System().WriteBlockHeader(296, "ESYSFAC", 1);
                      SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
                      const uint8_t subscriber[ESYS_SUBSCRIBER_RECORD_SIZE] = {};
                      for (int32_t i = 0; i < too_many; ++i)
                          SS_System().WriteBytes(subscriber, ESYS_SUBSCRIBER_RECORD_SIZE);
                      return BPC_Error().GetCurrent();
                  }),
                  BPC_ERR_OK);
        // Created after the save, so the search covers only what the load prints.
        DebugCapture console;
        EXPECT_EQ(Load(cESYS_Master::Serialise_In), BPC_ERR_SS_CORRUPT_LOAD) << lost;
        EXPECT_TRUE(console.Has("ESYSFAC refused: an event with 65537 subscribers (at most 65536)")) << lost;
        // Whether a is left with an empty system or with none is open; what matters is that no
        // event remains.
        EXPECT_TRUE(a.Event_PeekSystem() == nullptr || a.Event_PeekSystem()->events.empty()) << lost;
    }
}

// 262144 / 65536 + 1 gives 5 events. The first four add up to exactly 262144, which is still
// allowed, and the fifth takes the count past it.
TEST_F(EsysFacTest, ABlockOfFullEventsPastTheTotalIsRefused) {
    // Each event is within its own cap; together they pass the block's (owners lost, so only counted).
    const int32_t events = static_cast<int32_t>(cESYS_Master::MAX_SAVED_SUBSCRIBERS_TOTAL / cESYS_Master::MAX_SAVED_SUBSCRIBERS) + 1;
    ASSERT_EQ(Save([&] {
                  SS_System().WriteBlockHeader(296, "ESYSFAC", events);
                  const uint8_t subscriber[ESYS_SUBSCRIBER_RECORD_SIZE] = {};
                  for (int32_t i = 0; i < events; ++i) {
                      std::vector<uint8_t> event;
                      AppendEvent(event, cID(ESYS_TYPEID_System, static_cast<uint16_t>(5 + i)), cID(ENTITY_TYPE, 44), "BOMB", {});
                      // Exactly at the limit for one event, which passes, so only the sum can be
                      // the reason for the refusal.
                      BPC_PutI32(event.data() + 292, cESYS_Master::MAX_SAVED_SUBSCRIBERS);
                      SS_System().WriteBytes(event.data(), static_cast<int32_t>(event.size()));
                      for (int32_t s = 0; s < cESYS_Master::MAX_SAVED_SUBSCRIBERS; ++s)
                          SS_System().WriteBytes(subscriber, ESYS_SUBSCRIBER_RECORD_SIZE);
                  }
                  return BPC_Error().GetCurrent();
              }),
              BPC_ERR_OK);
    DebugCapture console;
    EXPECT_EQ(Load(cESYS_Master::Serialise_In), BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_TRUE(console.Has("ESYSFAC refused: more than 262144 subscribers in all"));
}

// An id of another type cannot serve as a system's id, but the event is still loaded, under a
// fresh one. The reset and count at the end show that the system can be removed again under that
// new id.
TEST_F(EsysFacTest, SavedSystemIdOfAnotherTypeTakesANewIndex) {
    cTestEntity a(1);
    std::vector<uint8_t> bytes;
    AppendEvent(bytes, cID(7003, 5), a.own_id, "E", {});
    ASSERT_EQ(SaveBlock("ESYSFAC", 296, 1, bytes), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_Master::Serialise_In), BPC_ERR_OK);
    ASSERT_NE(a.Event_PeekSystem(), nullptr);
    EXPECT_EQ(a.Event_PeekSystem()->id.GetTypeIndex(), ESYS_TYPEID_System);
    a.ESYS_Reset();
    EXPECT_EQ(ESYS_Master().GetCount(), 0);
}

}  // namespace

// Saves are shared between players: a saved condition or subscriber name is called through the globals, so a
// save could name any native (os.exit, os.remove) or a chunk of text. Only dotted identifiers that hold a script
// function (or nothing yet, a misspelling the call reports) are taken; anything else refuses the section.
TEST_F(EsysFacTest, SavedFunctionNamesAreDottedIdentifiersOfScriptFunctions) {
    // Saved names are looked up in the globals of a running Lua state, so one is started and given
    // a nested and a plain script function to find.
    LuaSession lua;
    lua.Start(folder);
    LuaSession::Run("game = { on_day = function() end } function check() return true end");
    struct Case {
        std::string condition;
        std::string subscriber;
        bool accepted;
    };
    // The form is one test: identifiers joined by single dots, so game..on_day, 1check and
    // game/on_day fail. What the name leads to is the other: nothing at all is accepted, as with
    // not.defined.yet, but a value found must be a script function. print and os.time are native,
    // math.pi is a number and game is a table, so these are refused. An empty condition is
    // accepted.
    const Case cases[] = {
        {"check", "game.on_day", true},
        {"", "game.on_day", true},
        {"not.defined.yet", "Also_1.x_2", true},
        {"os.exit", "game.on_day", true},  // the game's state has no os.exit: a misspelling, reported if called
        {"check", "os.time", false},
        {"print", "", false},
        {"string.format", "game.on_day", false},
        {"math.pi", "game.on_day", false},
        {"check", "game", false},
        {"os.execute('rm -rf x')", "game.on_day", false},
        {"check", "game..on_day", false},
        {"check", ".game", false},
        {"check", "game.", false},
        {"1check", "game.on_day", false},
        {"check", "game.on_day\x1b[2J", false},
        {"check", "game/on_day", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition + " / " + c.subscriber);
        BPC_Error().ResetForTests();
        cTestEntity a(1);
        std::vector<uint8_t> bytes;
        AppendEvent(bytes, cID(ESYS_TYPEID_System, 5), a.own_id, "E", {{a.own_id, c.subscriber}}, c.condition.c_str());
        ASSERT_EQ(SaveBlock("ESYSFAC", 296, 1, bytes), BPC_ERR_OK);
        const int32_t result = Load(cESYS_Master::Serialise_In);
        if (c.accepted) {
            EXPECT_EQ(result, BPC_ERR_OK);
            ASSERT_NE(a.Event_PeekSystem(), nullptr);
            ASSERT_EQ(a.Event_PeekSystem()->events.size(), 1u);
            EXPECT_EQ(std::string(a.Event_PeekSystem()->events[0]->condition.c_str()), c.condition);
        } else {
            EXPECT_EQ(result, BPC_ERR_SS_CORRUPT_LOAD);
            EXPECT_TRUE(BPC_ISFATAL());
        }
    }
    // The refused name reaches the log escaped.
    const std::string log = TestFolder::Read(folder.Path("LuaVMLog.txt"));
    // The backslash is doubled for C++ only: the log must hold the four visible characters \x1B in
    // place of the raw escape byte, which a terminal showing the log would act on.
    EXPECT_NE(log.find("Saved Function Name Refused --> [game.on_day\\x1B[2J]"), std::string::npos) << log;
    lua.Stop();
}

}  // namespace KT_UNITY_FILE
}  // namespace
