/** @file cLS_Core_Message_test.cpp The scripts' inbox messages and manager score: messages made from typed parameters,
 * handles that die with their messages, score kinds, awards and periods. */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_ScoreSystem.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

constexpr int32_t kAccepted = 40;  // a type whose handler takes anything
constexpr int32_t kRefused = 41;   // a type whose handler refuses
constexpr int32_t kTemplateLine = 38;

// Handlers are plain function pointers that can capture nothing, so the IDs they receive go into
// this function-local static for the tests to read. Accepting() replaces the content at each call,
// so it holds the parameters of the last accepted message, not a history.
std::vector<cID>& HandedIDs() {
    static std::vector<cID> ids;
    return ids;
}
// Borrowed from the core's informer, which makes it in SetUp(). It dangles once the core is reset,
// so TearDown() nulls it right after.
cKT_ISMessageTemplate* g_template = nullptr;

// Stands for a willing handler: it records the IDs, hands out the shared template and returns 0,
// on which cKT_Message_Add gives a live handle.
int32_t Accepting(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The IDs are copied out, so the test can read them after the call without relying on the
    // lifetime of the argument block.
    HandedIDs().assign(args.ids, args.ids + args.count);
    *out = g_template;
    return 0;
}
// Sets a template just as Accepting() does, so the null handle that type 41 gives can come from
// the non-zero return and not from an absent template.
int32_t Refusing(const KT_MessageArgs&, cKT_ISMessageTemplate** out) {
    *out = g_template;
    return 1;
}

// Builds a core with a working informer and one template, puts the two test handlers in place and
// starts the Lua session on top. What lives outside the core (handlers, filter switch, score
// system) is saved or reset here and again in TearDown(), so tests don't influence each other.
class LSCoreMessage : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(core->informer.Create(), BPC_ERR_OK);
        core->informer.Templates().Create();
        g_template = core->informer.New_Template(kTemplateLine, 0, 0, 0, 0, 0);
        ASSERT_NE(g_template, nullptr);
        // The handler table is reached through static functions and so outlives the core. The old
        // entries are kept so that TearDown() can put them back.
        saved_handlers[0] = cKT_InformerSystem::Get_Handler(kAccepted);
        saved_handlers[1] = cKT_InformerSystem::Get_Handler(kRefused);
        cKT_InformerSystem::Set_Handler(kAccepted, Accepting);
        cKT_InformerSystem::Set_Handler(kRefused, Refusing);
        // The switch is a global too: its old value is saved before the tests turn it to 0.
        saved_filter = KT_Informer_Filter_Switch;
        KT_Informer_Filter_Switch = 0;
        HandedIDs().clear();
        KT_ScoreSystem().Reset();
        KT_ScoreSystem().Kinds().Clear();
        Initialise();
        // Scripts handle an ID as a plain number, so kWho is passed as its packed value and
        // becomes the global "who" used in the rows.
        lua_pushnumber(State(), kWho.GetValue());
        lua_setglobal(State(), "who");
    }
    void TearDown() override {
        KT_Informer_Filter_Switch = saved_filter;
        cKT_InformerSystem::Set_Handler(kAccepted, saved_handlers[0]);
        cKT_InformerSystem::Set_Handler(kRefused, saved_handlers[1]);
        // The core goes before the Lua session is torn down, and g_template is cleared next
        // because the template it pointed to went with the core.
        core.reset();
        g_template = nullptr;
        KT_ScoreSystem().Reset();
        KT_ScoreSystem().Kinds().Clear();
        LS_Session::TearDown();
    }
    // Dereferences the core, so it must not be called once a test has reset it.
    int32_t Messages() const { return core->informer.Count_Delivered(); }
    // Runs a script outside a table, for setup that later rows build on. A failed ASSERT leaves
    // just this helper, not the calling test, so the test goes on with its Lua globals unset.
    static void Run(const char* script) { ASSERT_EQ(luaL_dostring(State(), script), 0) << lua_tostring(State(), -1); }

    const cID kWho = cID(KTCORE_TYPEID_News, 3);
    std::unique_ptr<cKT_Core> core;
    KT_MessageHandlerFunction saved_handlers[2] = {};
    int32_t saved_filter = 1;
};

// Bad calls come in two sorts: a wrong type or format prints a message and sets the syntax error,
// while a wrong value for a good format raises a Lua error. Neither may leave a message behind.
TEST_F(LSCoreMessage, MessagesAreMadeOnlyFromAFormatThatFitsItsParameters) {
    const struct {
        const char* call;
        const char* prints;
    } refused[] = {
        {"cKT_Message_Add(who)", "Problem Adding a message --> Missing Enum"},
        {"cKT_Message_Add(who, 0)", "Problem Adding a message --> Bad Enum"},
        {"cKT_Message_Add(who, -1)", "Problem Adding a message --> Bad Enum"},
        {"cKT_Message_Add(who, 3294)", "Problem Adding a message --> Bad Enum"},
        {"cKT_Message_Add(who, 40, {})", "Third Param is not the Format String --> See OneNote"},
        {"cKT_Message_Add(who, 40, 'iq', 1)", "You have defined less dynamic params than defined in the format string"},
        {"cKT_Message_Add(who, 40, 'i', 1, 2)", "You have defined too many dynamic params according to the format string"},
        {"cKT_Message_Add(who, 40, 'iiiiiiiiiii', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)", "Too many parameters --> See OneNote"},
        {"cKT_Message_Add(who, 40, 'x', 1)", "Unknown Format Specifier --> [x] --> See OneNote"},
        {"cKT_Message_Add(who, 40, 's', 'os.execute')", "Unknown Format Specifier --> [s]"},
        {"cKT_Message_Add(who, 40, '%n', 1, 2)", "Unknown Format Specifier --> [%]"},
    };
    // A call with no argument at all is reported as a script slip, unlike the more specific texts
    // of the table above, so it gets a row of its own.
    std::vector<LS_ScriptRow> rows = {{.call = "cKT_Message_Add()", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX}};
    for (const auto& r : refused) rows.push_back({.call = r.call, .prints = r.prints, .error = BPC_ERR_LUA_SYNTAX});
    rows.push_back({.call = "cKT_Message_Add(who, 40, 'i', 'x')", .raises = "number expected"});
    rows.push_back({.call = "cKT_Message_Add(who, 41)", .results = "null handle"});
    // Taken before the calls and compared after them, to show that a refused format, such as the
    // one with 'os.execute' as its value, adds no global to the state.
    const std::set<std::string> globals = GlobalNames();
    RunTable(rows);
    EXPECT_EQ(GlobalNames(), globals);
    EXPECT_EQ(Messages(), 0);

    const LS_ScriptRow made[] = {
        {.call = "cKT_Message_Add(who, 40)", .results = "handle"},
        {.call = "cKT_Message_Add(who, 40, 'nqi', 3.9, -2.5, 7)", .results = "handle"},
    };
    RunTable(made);
    EXPECT_EQ(Messages(), 2);
    // The first accepted call had no parameters and left the list empty; the second replaced it
    // with its three values. Fractions are cut towards zero: 3.9 becomes 3, -2.5 becomes -2, and 7
    // stays.
    ASSERT_EQ(HandedIDs().size(), 3u);
    EXPECT_EQ(HandedIDs()[0].GetValue(), 3u);
    // The ID's value is unsigned, so it is read back as a signed number to compare with -2.
    EXPECT_EQ(static_cast<int32_t>(HandedIDs()[1].GetValue()), -2);
    EXPECT_EQ(HandedIDs()[2].GetValue(), 7u);
}

// Resets the core while the Lua session lives on. The null handle is still a value of its own and
// not nil, which is why the second row expects false. TearDown() can reset the empty pointer again
// without effect.
TEST_F(LSCoreMessage, WithoutAGameAMessageGivesANullHandle) {
    core.reset();
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Message_Add(who, 40)", .results = "null handle"},
        {.call = "cKT_Message_Add(who, 40, 'i', 1) == nil", .results = "false"},
    };
    RunTable(rows);
}

// First come calls without a usable handle, then the life of one message. After its deletion, gM
// still exists in Lua, but reads and writes through it give 0 and a second delete does nothing.
TEST_F(LSCoreMessage, HandlesDieWithTheirMessages) {
    const std::string who = std::to_string(kWho.GetValue());
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Message_GetCurrent()", .results = "null handle"},
        {.call = "cKT_Message_WhoID(nil), cKT_Message_ExtraID(5), cKT_Message_SetExtraID({}, 4)", .results = "0, 0, 0"},
        {.call = "cKT_Message_Delete()", .prints = "LS_cKT_Message_Delete --> Missing Pointer to message as input"},
        {.call = "cKT_Message_Delete(nil)"},
    };
    RunTable(rows);
    // Kept in a Lua global so that the later rows share one handle.
    Run("gM = cKT_Message_Add(who, 40)");
    // Makes the added message the current one, which the first live row compares with gM. Once it
    // is deleted, the last row gets a null handle again although this number was set.
    core->informer.current_message = 1;
    const std::string kept = std::to_string(cID(KTCORE_TYPEID_Club, 9).GetValue());
    // The write stands before the read in one row: the setter returns the new ID and the getter
    // then finds it, hence the same number twice in the expected text.
    const std::string set = "cKT_Message_SetExtraID(gM, " + kept + "), cKT_Message_ExtraID(gM)";
    const std::string both = kept + ", " + kept;
    const std::string current = "true, " + who;
    // The order of these rows matters: the third deletes the message, and those after it check the
    // dead handle.
    const LS_ScriptRow live[] = {
        {.call = "cKT_Message_GetCurrent() == gM, cKT_Message_WhoID(cKT_Message_GetCurrent())", .results = current.c_str()},
        {.call = set.c_str(), .results = both.c_str()},
        {.call = "cKT_Message_Delete(gM) == gM", .results = "true"},
        {.call = "cKT_Message_WhoID(gM), cKT_Message_ExtraID(gM), cKT_Message_SetExtraID(gM, 1)", .results = "0, 0, 0"},
        {.call = "cKT_Message_Delete(gM)"},
        {.call = "cKT_Message_GetCurrent()", .results = "null handle"},
    };
    RunTable(live);
    EXPECT_EQ(Messages(), 0);
}

TEST_F(LSCoreMessage, ScoreKindsAwardsAndPeriods) {
    // Refused registrations return 0 as the kind. The first lacks its points; the next two have 6
    // and -1 as first argument, outside what is accepted, while 1 and 5 are used with success
    // below.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Score_Register(1, 'win')", .results = "0", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Score_Register(6, 'odd', 5)", .results = "0", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Score_Register(-1, 'odd', 5)", .results = "0", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Score_Register({}, 'odd', 5)", .raises = "number expected"},
        {.call = "cKT_Score_Add()", .results = "0", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
    Run("gWin = cKT_Score_Register(1, 'win', 2.5) gCup = cKT_Score_Register(5, 'cup', 10)");
    // Added points stay out of the current score until Complete: 2.5 + 10 gives 12.5, and the ID
    // 1000 past gCup adds nothing. A second Complete changes nothing, and one more win brings 12.5
    // + 2.5 = 15.
    const LS_ScriptRow scoring[] = {
        {.call = "gWin ~= 0 and gCup ~= 0 and gWin ~= gCup", .results = "true"},
        {.call = "cKT_Score_Add(gWin)"},
        {.call = "cKT_Score_Add(gCup)"},
        {.call = "cKT_Score_Add(gCup + 1000)"},
        {.call = "cKT_Score_GetCurrent()", .results = "0"},
        {.call = "cKT_Score_Complete(), cKT_Score_Complete(), cKT_Score_GetCurrent()", .results = "12.5, 12.5, 12.5"},
        {.call = "after(cKT_Score_Add(gWin), cKT_Score_Complete())", .results = "15"},
    };
    // Lets one row run an action and then show a result: arguments are evaluated first, the
    // action's own value lands in "_" and is dropped, and the rest is returned. It has to be
    // defined before the table runs.
    Run("function after(_, ...) return ... end");
    RunTable(scoring);
}

}  // namespace KT_UNITY_FILE
}  // namespace
