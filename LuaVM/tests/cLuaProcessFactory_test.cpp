/** @file cLuaProcessFactory_test.cpp The "LUAPRO" section: processes saved with their coroutines and restored in a fresh VM. */
#include "cLuaProcessFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LuaProcessFixture.h"
#include "cBPC_File.h"
#include "cLuaPersist.h"
#include "cLuaProcessor.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using lua_process_test::LuaProcessFixture;

namespace {
// Running this chunk replaces the results table, so after FreshVM only restored coroutines can
// have written to it. The functions yield while different state is live: counter inside a pairs or
// an ipairs loop, stepper with a closure sharing its local step, holder with library functions and
// iterators in locals. With arguments 1 and 2, counter yields five times and so ends on its sixth
// resume; stepper yields 1, 2 and 3 and ends on its fourth.
const char* const kScript = R"(
results = {}
function counter(a, b)
  local total = a + b
  local seen = {}
  local t = { x = 1, y = 2, z = 3 }
  for k, v in pairs(t) do
    total = total + v
    seen[#seen + 1] = k
    coroutine.yield()
  end
  for i, v in ipairs({ 10, 20 }) do
    total = total + v * i
    coroutine.yield()
  end
  results.counter = (results.counter or "") .. total .. ":" .. #seen .. ";"
end
function stepper(name)
  local step = 0
  local function bump() step = step + 1 end
  while step < 3 do bump() coroutine.yield(step) end
  results[name] = step
end
function quick() end
function broken() error("broken on purpose") end
function holds_native() local f = string.format coroutine.yield() return f end
function holds_big() local s = string.rep("x", 1100000) coroutine.yield() return s end
function holder()
  local a, b, c, d = print, coroutine.yield, next, type
  local p, i = pairs({}), ipairs({})
  coroutine.yield()
  results.same = a == print and b == coroutine.yield and c == next and d == type and p == pairs({}) and i == ipairs({})
end
function holder2() local f = extra.native coroutine.yield() results.native = (f == extra.native) end
function idle(a, b, c) results.idle = "ran" end
function evil() EVIL = true end
function planner(owner, v)
  local plan = { actions = results, name = "none", arg = "" }
  coroutine.yield()
  plan.actions[plan.name](plan.arg)
end
function handle(owner, v)
  local handler, arg = print, ""
  coroutine.yield()
  handler(arg)
end
)";

constexpr int32_t kBufferSize = 65536;
// Images are written and read in pieces of this size, so that one call stays well below the 65536
// bytes of the buffer given to Save and Load.
constexpr int32_t kPiece = 8192;

// What the test section does: the factory's own steps, or a hand-made block, or a raw reading of the block.
struct RawRecord {
    // May contradict the image on purpose: header.size is set apart from image.size(), so a record
    // can claim bytes that are not written.
    cLuaProcess::Header header;
    std::string image;
};
enum class Mode { Factory, Crafted };
// Saving and loading have separate modes, so a crafted block can go through the factory's loader
// and a factory-written block can be read raw.
Mode g_save_mode = Mode::Factory;
Mode g_load_mode = Mode::Factory;
int32_t g_crafted_count = -1;                 // the block's count; -1: the number of records
// Runs parallel to g_crafted: SaveStep uses one index for both, so they must be filled and cleared
// together.
std::vector<cLuaProcess*> g_crafted_process;  // per crafted record: a live process saved by the factory's code
std::vector<RawRecord> g_crafted;             // ... or these bytes when the process is null
std::vector<RawRecord> g_read;                // what a raw reading found

int32_t SaveStep() {
    if (g_save_mode == Mode::Factory) return cLuaProcessFactory::Serialise_Out();
    // A count set by the test goes into the header unchanged while the loop still writes the real
    // records. With two records and a count of 3, the block promises one record that is not there.
    const int32_t count = g_crafted_count >= 0 ? g_crafted_count : static_cast<int32_t>(g_crafted.size());
    SS_System().WriteBlockHeader(cLuaProcess::Header::SIZE, "LUAPRO", count);
    for (size_t i = 0; i < g_crafted.size(); ++i) {
        if (g_crafted_process[i] != nullptr) {
            // The record gets its header and image from the process itself, so the g_crafted entry
            // at this index is just a placeholder.
            cLuaProcess::Serialise_Out(g_crafted_process[i]);
            continue;
        }
        uint8_t bytes[cLuaProcess::Header::SIZE];
        g_crafted[i].header.Encode(bytes);
        SS_System().WriteBytes(bytes, cLuaProcess::Header::SIZE);
        const std::string& image = g_crafted[i].image;
        // An empty image writes nothing here, whatever size its header claims.
        for (size_t at = 0; at < image.size(); at += kPiece) {
            const size_t n = std::min(image.size() - at, static_cast<size_t>(kPiece));
            SS_System().WriteBytes(image.data() + at, static_cast<int32_t>(n));
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t g_load_result = -1;  // what the factory's load step returned (the serialiser clears warnings)

int32_t LoadStep() {
    // The result is kept as well as returned, because Load can report BPC_ERR_OK for a step that
    // returned a warning such as BPC_ERR_SS_NO_DATA.
    if (g_load_mode == Mode::Factory) return g_load_result = cLuaProcessFactory::Serialise_In();
    // The raw reading fills g_read and creates no process, so a test can look at the block's bytes
    // before the factory interprets them.
    g_read.clear();
    if (SS_System().ReadBlock("LUAPRO", cLuaProcess::Header::SIZE, 100) != BPC_ERR_OK) return BPC_Error().GetCurrent();
    for (int32_t i = 0; i < SS_System().GetCount(); ++i) {
        uint8_t bytes[cLuaProcess::Header::SIZE];
        SS_System().ReadBytes(bytes, cLuaProcess::Header::SIZE);
        RawRecord record{cLuaProcess::Header::Decode(bytes), {}};
        record.image.resize(static_cast<size_t>(record.header.size));
        // Takes the last piece short: an image of 10000 bytes is read as 8192 and then 1808. An
        // image of size 0 skips the loop.
        for (int32_t at = 0; at < record.header.size; at += kPiece)
            SS_System().ReadBytes(record.image.data() + at, std::min(kPiece, record.header.size - at));
        g_read.push_back(record);
    }
    return BPC_Error().GetCurrent();
}

std::vector<cLuaProcess*> g_patched;
// Collects the processes in the order the factory patches them. Tests compare that order with the
// order of saving, and use the pointers as the entity lists' share of the restored processes.
void Patch(cLuaProcess* process) { g_patched.push_back(process); }

class LuaProFactoryTest : public LuaProcessFixture {
protected:
    void SetUp() override {
        LuaProcessFixture::SetUp();
        // The static makes registration happen once for the whole test run, however many tests
        // there are. One pair of steps is enough, because they look up the modes and crafted
        // records in globals at each call.
        static const bool registered = SS_System().Register(LoadStep, SaveStep) == BPC_ERR_OK;
        ASSERT_TRUE(registered);
        // The registered steps are free functions that share state through globals, so what an
        // earlier test left there has to be reset before this one saves or loads.
        g_save_mode = g_load_mode = Mode::Factory;
        g_crafted_count = -1;
        g_crafted.clear();
        g_crafted_process.clear();
        g_read.clear();
        g_patched.clear();
        g_load_result = -1;
        LUA_ProcessFactory().SetScriptRoot(folder.Path().c_str());
        LUA_ProcessFactory().SetPatchFunction(Patch);
        RunFile("scripts/procs.lua", kScript);
    }

    int32_t Save(const std::string& name = "game.sav") {
        std::vector<uint8_t> buffer(kBufferSize);
        cBPC_File file;
        return SS_System().Save(&file, folder.Path(name).c_str(), buffer.data(), kBufferSize);
    }
    int32_t Load(const std::string& name = "game.sav") {
        std::vector<uint8_t> buffer(kBufferSize);
        cBPC_File file;
        // The file is opened here before it is handed to Load, whereas Save is given a file object
        // that has not been opened.
        file.Open(folder.Path(name).c_str(), BPC_FILE_READ_BINARY);
        return SS_System().Load(&file, folder.Path(name).c_str(), buffer.data(), kBufferSize);
    }
    // A new game: the factory emptied, a new VM that ran the same scripts.
    void FreshVM() {
        // Processes hold registry references to their coroutines, so the factory is emptied while
        // the VM those references belong to is still there. Process pointers taken before this
        // call must not be used after it; tests keep IDs instead.
        LUA_ProcessFactory().Clear();
        LUA_VM().Reset();
        StartVM();
        RunFile("scripts/procs.lua", kScript);
    }
    // The function gets the arguments 1 and 2, which Lua drops for functions without parameters;
    // stepper takes 1 as its name. With 0 resumes the process stays created with two pending
    // arguments. Resume results are ignored, so that a function that fails, such as broken, can be
    // started too.
    cLuaProcess* Started(const char* function, int resumes, cID owner = cID(7, 3)) {
        cLuaProcess* process = LUA_ProcessFactory().Create(owner, cID(LUA_TYPEID_SS_Processor, 1), cID());
        EXPECT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), function, "ii", 1, 2), BPC_ERR_OK) << function;
        for (int i = 0; i < resumes; ++i) cLuaProcess::Resume(process);
        return process;
    }
    void ResumeToEnd(cLuaProcess* process) {
        // The limit of 20 keeps a coroutine that goes on yielding from hanging the test; counter
        // needs at most 6 resumes from the start.
        for (int i = 0; i < 20 && process->GetStatus() != cLuaProcess::STATUS_FINISHED; ++i) {
            // Lua's codes are 0 for finished and 1 for LUA_YIELD, with errors above them, so this
            // accepts both normal outcomes. A failed assertion leaves this helper but not the test
            // that called it.
            ASSERT_LE(cLuaProcess::Resume(process), LUA_YIELD);
        }
        EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_FINISHED);
    }
    // A field of the scripts' results table, as text.
    static std::string Field(const char* name) {
        lua_State* L = LUA_MainState();
        lua_getglobal(L, "results");
        lua_getfield(L, -1, name);
        // lua_isstring also accepts numbers, so a step of 3 reads as "3", while nil and booleans
        // read as "". The text is copied before the pop, since Lua's pointer is good only while
        // the value is on the stack.
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 2);
        return value;
    }
    // A record whose image is the given value persisted against an empty permanents table.
    static std::string ImageOf(const char* chunk) {
        lua_State* L = LUA_MainState();
        // Goes below the value, so that Persist finds the empty permanents at -2 and the value at
        // -1 once the chunk has been replaced by its one result.
        lua_newtable(L);
        EXPECT_EQ(luaL_loadstring(L, chunk), 0);
        lua_call(L, 0, 1);
        std::string image;
        std::string error;
        EXPECT_TRUE(cLuaPersist::Persist(L, -2, -1, ".", image, error)) << error;
        lua_pop(L, 2);
        return image;
    }
    void Craft(cLuaProcess* process) {
        g_crafted_process.push_back(process);
        // An empty record keeps the two vectors in step; SaveStep does not look at it when the
        // process is set.
        g_crafted.push_back({});
    }
    // The size is not derived from the image, so the caller must pass the image's length when the
    // records after it are to be found again. Owner and extra ID are fixed, and the ID type is
    // that of a process.
    void Craft(int32_t index, int32_t size, const std::string& image, int32_t status = 2, int32_t pending = 0) {
        RawRecord record;
        record.header.id = cID(LUA_TYPEID_Process, static_cast<uint16_t>(index));
        record.header.owner = cID(7, 9);
        record.header.extra_id = cID(LUA_TYPEID_SS_Processor, 1);
        record.header.status = status;
        record.header.pending_args = pending;
        record.header.size = size;
        record.image = image;
        g_crafted_process.push_back(nullptr);
        g_crafted.push_back(record);
    }
};
}  // namespace

TEST_F(LuaProFactoryTest, YieldedCoroutinesComeBackInAFreshVMAndFinishAsIfNeverSaved) {
    // What an uninterrupted run gives.
    ResumeToEnd(Started("counter", 0));
    ResumeToEnd(Started("stepper", 0));
    // The sum is 1 + 2 for the arguments, 1 + 2 + 3 for the pairs loop, then 10 * 1 + 20 * 2 for
    // the ipairs loop: 3 + 6 + 50 = 59, with 3 keys seen.
    ASSERT_EQ(Field("counter"), "59:3;");
    LUA_ProcessFactory().Clear();

    // Two resumes stop at the second key of the pairs loop. Four resumes on the next line pass its
    // three yields and stop at the first element of the ipairs loop, so both kinds of iteration
    // are saved halfway.
    cLuaProcess* in_pairs = Started("counter", 2);
    cLuaProcess* in_ipairs = Started("counter", 4, cID(7, 4));
    cLuaProcess* closure = LUA_ProcessFactory().Create(cID(7, 5), cID(LUA_TYPEID_SS_Processor, 1), cID());
    // Created by hand because Started passes integers and this one needs a name to store its
    // result under. bump and the loop share step, and the restored coroutine ends only if they
    // still share it.
    ASSERT_EQ(cLuaProcess::Create_V(closure, &LUA_VM(), "stepper", "s", "walk"), BPC_ERR_OK);
    ASSERT_EQ(cLuaProcess::Resume(closure), LUA_YIELD);
    ASSERT_EQ(in_pairs->GetStatus(), cLuaProcess::STATUS_YIELDED);
    // Listed in the order of creation. The loop after loading expects the patch to deliver them in
    // this order, with owners 3, 4 and 5.
    const cID ids[] = {in_pairs->Get_ID(), in_ipairs->Get_ID(), closure->Get_ID()};
    ASSERT_EQ(Save(), BPC_ERR_OK);

    FreshVM();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    ASSERT_EQ(LUA_ProcessFactory().GetCount(), 3);
    ASSERT_EQ(g_patched.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        cLuaProcess* process = g_patched[static_cast<size_t>(i)];
        EXPECT_EQ(process->Get_ID(), ids[i]);
        EXPECT_EQ(process->GetOwner(), cID(7, static_cast<uint16_t>(3 + i)));
        EXPECT_EQ(process->GetExtraID(), cID(LUA_TYPEID_SS_Processor, 1));
        EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
        EXPECT_TRUE(process->IsRunnable());
        EXPECT_EQ(process->GetParent(), &LUA_VM());
    }
    // The entity lists are handed back by the patch; stepping them finishes every coroutine.
    cLuaProcessList list(g_patched.begin(), g_patched.end());
    // The counter stopped in pairs needs the most rounds: it has used 2 of its 6 resumes, so 4
    // remain. The bound of 8 leaves room and still ends the loop if a process does not leave the
    // list.
    for (int step = 0; step < 8 && !list.empty(); ++step) cLuaProcessor::LP_Process(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // Two entries, one from each restored counter; the entry of the uninterrupted run went away
    // with the old VM.
    EXPECT_EQ(Field("counter"), "59:3;59:3;");
    EXPECT_EQ(Field("walk"), "3");
}

TEST_F(LuaProFactoryTest, EndedAndFailedProcessesAreSavedWithoutACoroutineAndKeepTheirStatus) {
    cLuaProcess* finished = Started("quick", 1);
    cLuaProcess* failed = Started("broken", 1);
    ASSERT_EQ(failed->GetStatus(), cLuaProcess::STATUS_FAILED);
    // Clears the error raised by the broken script, so that the checks that follow speak for the
    // save and the load alone.
    BPC_Error().ResetForTests();
    cLuaProcess* fresh = Started("counter", 0);
    // The factory writes the block and the raw reading takes it apart; below, the same file is
    // loaded again by the factory into a fresh VM.
    g_load_mode = Mode::Crafted;
    ASSERT_EQ(Save(), BPC_ERR_OK);
    ASSERT_EQ(Load(), BPC_ERR_OK);
    ASSERT_EQ(g_read.size(), 3u);
    EXPECT_EQ(g_read[0].header.status, cLuaProcess::STATUS_FINISHED);
    // Size 0 means that the header stands alone. Loading such a record gives a process with no
    // thread, as the checks after the second load show.
    EXPECT_EQ(g_read[0].header.size, 0);
    EXPECT_EQ(g_read[1].header.status, cLuaProcess::STATUS_FAILED);
    EXPECT_EQ(g_read[1].header.size, 0);
    EXPECT_EQ(g_read[2].header.status, cLuaProcess::STATUS_CREATED);
    EXPECT_EQ(g_read[2].header.pending_args, 2);
    EXPECT_GT(g_read[2].header.size, 0);
    EXPECT_EQ(g_read[2].header.id, fresh->Get_ID());
    EXPECT_EQ(g_read[2].header.owner, cID(7, 3));
    EXPECT_EQ(g_read[2].header.extra_id, cID(LUA_TYPEID_SS_Processor, 1));
    (void)finished;

    g_load_mode = Mode::Factory;
    FreshVM();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    ASSERT_EQ(g_patched.size(), 3u);
    EXPECT_EQ(g_patched[0]->GetStatus(), cLuaProcess::STATUS_FINISHED);
    EXPECT_EQ(g_patched[0]->GetThread(), nullptr);
    EXPECT_EQ(g_patched[1]->GetStatus(), cLuaProcess::STATUS_FAILED);
    EXPECT_EQ(g_patched[1]->GetThread(), nullptr);
    // A process that never ran starts from the beginning with its arguments.
    EXPECT_EQ(g_patched[2]->GetPendingArgs(), 2);
    // Reaching the end shows that the function and its two arguments came back on the coroutine's
    // stack, since counter adds them in its first line.
    ResumeToEnd(g_patched[2]);
}

TEST_F(LuaProFactoryTest, AnEmptyBlockIsNoDataAndKeepsTheProcesses) {
    ASSERT_EQ(Save(), BPC_ERR_OK);  // no processes: count 0
    // Created after the save, so the file knows nothing of it; it can survive the load only if an
    // empty block leaves the factory alone.
    cLuaProcess* kept = Started("counter", 1);
    EXPECT_EQ(Load(), BPC_ERR_OK);  // a warning, which the serialiser clears on success
    EXPECT_EQ(g_load_result, BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);
    EXPECT_EQ(LUA_ProcessFactory().GetByID(kept->Get_ID().GetItemIndex()), kept);
    EXPECT_TRUE(g_patched.empty());
}

TEST_F(LuaProFactoryTest, LoadingReplacesTheProcessesThatWereThere) {
    Started("counter", 1);
    ASSERT_EQ(Save(), BPC_ERR_OK);
    cLuaProcess* extra = Started("stepper", 1, cID(7, 8));
    // Read before loading, because the load clears the factory and the extra process with it.
    const int ref = extra->GetRef();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(LUA_ProcessFactory().GetCount(), 1);
    EXPECT_EQ(g_patched.size(), 1u);
    lua_rawgeti(LUA_MainState(), LUA_REGISTRYINDEX, ref);
    // The cleared process gave its reference back (it may hold the loaded coroutine now).
    EXPECT_TRUE(!lua_isthread(LUA_MainState(), -1) || lua_tothread(LUA_MainState(), -1) == g_patched[0]->GetThread());
    lua_pop(LUA_MainState(), 1);
}

TEST_F(LuaProFactoryTest, BadImagesAreDroppedAndTheRestOfTheSectionStillLoads) {
    struct Case {
        const char* name;
        std::string image;
        int32_t status;
        int32_t pending;
        const char* logged;
    };
    const std::string garbage = "\x01\x02\x03\x04garbage that is no image";
    const Case cases[] = {
        {"garbage", garbage, 2, 0, "Cannot Restore Coroutine"},
        {"not a thread", ImageOf("return { 1, 2 }"), 2, 0, "thread expected, got table"},
        {"cut short", "", 2, 0, "Cannot Restore Coroutine"},
        {"too many pending arguments", "", 1, 3, "the pending arguments do not fit"},
    };
    // The bad record stands between two good ones, so that a loader which loses its place after
    // dropping it would show up in the second good process.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        g_crafted.clear();
        g_crafted_process.clear();
        g_patched.clear();
        LUA_ProcessFactory().Clear();
        cLuaProcess* before = Started("counter", 1);
        cLuaProcess* after = Started("stepper", 1);
        std::string image = c.image;
        if (std::string(c.name) == "cut short" || std::string(c.name) == "too many pending arguments") {
            // A real coroutine's image, cut or with a claim of more arguments than its stack holds.
            g_save_mode = Mode::Crafted;
            g_load_mode = Mode::Crafted;
            // Saved through the factory's code and read back raw, which yields the bytes of a
            // genuine image. The created counter has its function and two arguments on the stack,
            // so a claim of 3 pending arguments cannot fit.
            Craft(Started("counter", 0));
            ASSERT_EQ(Save("image.sav"), BPC_ERR_OK);
            ASSERT_EQ(Load("image.sav"), BPC_ERR_OK);
            image = g_read.at(0).image;
            if (std::string(c.name) == "cut short") image.resize(image.size() / 2);
            // Takes the helper process out of the crafted list. It still exists in the factory,
            // but a crafted save writes just the listed records.
            g_crafted.clear();
            g_crafted_process.clear();
        }
        g_save_mode = Mode::Crafted;
        g_load_mode = Mode::Factory;
        Craft(before);
        // The size matches the bytes written, even for the image cut in half, so the damage lies
        // within the image and the next record starts where the loader expects it.
        Craft(200, static_cast<int32_t>(image.size()), image, c.status, c.pending);
        Craft(after);
        ASSERT_EQ(Save(), BPC_ERR_OK);

        FreshVM();
        // The load reports the dropped process even though the other two are restored and patched.
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD);
        EXPECT_EQ(BPC_Error().GetFile(), "cLuaProcessFactory");
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        EXPECT_EQ(LUA_ProcessFactory().GetByID(200), nullptr);
        ASSERT_EQ(LUA_ProcessFactory().GetCount(), 2);
        ASSERT_EQ(g_patched.size(), 2u);
        for (cLuaProcess* process : g_patched) {
            EXPECT_TRUE(process->IsRunnable());
            ResumeToEnd(process);
        }
    }
}

TEST_F(LuaProFactoryTest, DamagedRecordsStopTheSection) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t size;
        int32_t count;  // -1: the number of records
    };
    // The second record is the odd one; the first, with index 5 and no image, is well formed. The
    // oversized case writes no image bytes, so the header alone gives cause to refuse it.
    const Case cases[] = {
        {"image over the limit", 5, cLuaProcess::MAX_IMAGE_SIZE + 1, -1},
        {"ID of index 0", 0, 0, -1},
        {"same ID twice", 5, 0, -1},
        {"fewer records than the count", 6, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        g_crafted.clear();
        g_crafted_process.clear();
        g_patched.clear();
        LUA_ProcessFactory().Clear();
        g_save_mode = Mode::Crafted;
        g_crafted_count = c.count;
        Craft(5, 0, "", 3);
        Craft(c.index, c.size, "");
        ASSERT_EQ(Save(), BPC_ERR_OK);
        // Back to counting the records, so that the forced count does not reach the next save.
        g_crafted_count = -1;
        EXPECT_NE(Load(), BPC_ERR_OK);
        EXPECT_TRUE(BPC_ISFATAL());
        // Not even the good first record is patched: damage to the block's structure stops the
        // whole section, unlike a bad image, which costs just its own process.
        EXPECT_TRUE(g_patched.empty());
    }
    // A process ID of another type.
    BPC_Error().ResetForTests();
    g_crafted.clear();
    g_crafted_process.clear();
    Craft(5, 0, "", 3);
    // Changed after crafting because Craft gives its records the process type. The index 5 is
    // acceptable, so the type is the one thing wrong.
    g_crafted[0].header.id = cID(LUA_TYPEID_SS_Processor, 5);
    ASSERT_EQ(Save(), BPC_ERR_OK);
    EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_EQ(BPC_Error().GetFile(), "cLuaProcessFactory");
}

TEST_F(LuaProFactoryTest, ACoroutineThatCannotBeSavedFailsTheSaveAndKeepsTheOldOne) {
    Started("counter", 1);
    ASSERT_EQ(Save(), BPC_ERR_OK);
    // The file's bytes are kept to show that a failed save leaves the earlier one unchanged, not
    // merely loadable.
    const std::string old_save = TestFolder::Read(folder.Path("game.sav"));
    struct Case {
        const char* function;
        const char* logged;
    };
    // string.format is a C function outside the permanents, so it can be written neither by name
    // nor by content. The other function holds a string of 1100000 characters, which makes the
    // image too large.
    for (const Case& c : {Case{"holds_native", "Cannot Save Coroutine"}, Case{"holds_big", "Too Big"}}) {
        SCOPED_TRACE(c.function);
        BPC_Error().ResetForTests();
        cLuaProcess* process = Started(c.function, 1);
        ASSERT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
        EXPECT_NE(Save(), BPC_ERR_OK);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_SS_CORRUPT_SAVE);
        EXPECT_EQ(BPC_Error().GetFile(), "cLuaProcess_save");
        EXPECT_NE(Log().find(c.logged), std::string::npos);
        EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), old_save);
        // Without this, the process would still be there for the next case, whose save would then
        // fail on the wrong coroutine.
        LUA_ProcessFactory().Delete(process->Get_ID());
    }
}

// holder compares its saved locals with the new VM's own functions, so equality shows that they
// were saved as names and looked up again. holder2 does the same for a name registered by the
// test.
TEST_F(LuaProFactoryTest, PermanentsFollowTheRegisteredNamesThenThePairsAndIpairsIterators) {
    // Names registered after the reserved ones are permanents too; one whose value is nil is skipped.
    const auto bind = [this] {
        Run("extra = { native = string.byte }");
        LS_Add_Permanent_Name("extra.native");
        LS_Add_Permanent_Name("nowhere.missing");
    };
    bind();
    Started("holder", 1);
    Started("holder2", 1);
    ASSERT_EQ(Save(), BPC_ERR_OK);

    // The new VM registers the same names in the same order.
    FreshVM();
    // Must come before loading: the fresh VM has neither the extra table nor the added names, and
    // the image refers to them.
    bind();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    ASSERT_EQ(g_patched.size(), 2u);
    ResumeToEnd(g_patched[0]);
    ResumeToEnd(g_patched[1]);
    EXPECT_EQ(Field("same"), "");  // a boolean, not text
    lua_State* L = LUA_MainState();
    lua_getglobal(L, "results");
    lua_getfield(L, -1, "same");
    EXPECT_TRUE(lua_toboolean(L, -1));
    // results now lies one slot deeper, below the value of same, hence -2. The final pop of 3
    // removes the table and both values.
    lua_getfield(L, -2, "native");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 3);
}

// Saves are shared between players. Each attack below is a save written by the game's own section code after
// the test edited a coroutine or the globals it is saved against; the fresh game that loads it must refuse it
// or come to no harm.

// A coroutine that never ran starts on whatever its stack holds, with whatever arguments it holds; a suspended
// one goes on from the C function it is suspended in. Swapping a global for a script function while saving
// makes the image name that global's real value in its place.
TEST_F(LuaProFactoryTest, SavedCoroutinesStartOnlyOnScriptFunctionsAndResumeOnlyFromYield) {
    struct Case {
        const char* name;
        const char* disguise;  // run before saving: the global whose real value the image will name
        const char* start;     // function the coroutine is created on; resumed once when it is "stepper"
        const char* arguments;  // replace the three pending arguments (Lua expressions)
        const char* logged;
    };
    const Case cases[] = {
        // rawset(string, "upper", evil): every later text:upper() would run evil.
        {"rawset body", "rawset = idle", "idle", "string, 'upper', evil", "does not start on a script function"},
        // require with source as the module name.
        {"require body", "require = idle", "idle", "'EVIL = true', 1, 2", "does not start on a script function"},
        // A never-started coroutine on yield: its second resume ran an uninitialised closure pointer.
        {"yield body", "coroutine.yield = idle", "idle", "1, 2, 3", "does not start on a script function"},
        {"suspended in print", "print = coroutine.yield", "stepper", nullptr, "is not coroutine.yield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        // Also undoes the previous case's replaced global, since the scripts and libraries are set
        // up anew.
        FreshVM();
        g_patched.clear();
        // An ordinary process saved beside the altered one; it has to load and finish although the
        // other is refused. Only its ID is kept, because the pointer does not outlive the next
        // FreshVM.
        const cID kept = Started("counter", 0)->Get_ID();
        cLuaProcess* process = LUA_ProcessFactory().Create(cID(7, 4), cID(LUA_TYPEID_SS_Processor, 1), cID());
        if (std::string(c.start) == "stepper") {
            ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "stepper", "s", "walk"), BPC_ERR_OK);
            ASSERT_EQ(cLuaProcess::Resume(process), LUA_YIELD);
        } else {
            ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), c.start, "iii", 1, 2, 3), BPC_ERR_OK);
            lua_State* M = LUA_MainState();
            lua_State* T = process->GetThread();
            ASSERT_EQ(luaL_dostring(M, (std::string("return ") + c.arguments).c_str()), 0);
            lua_xmove(M, T, 3);
            // The function is in slot 1, the old arguments in 2 to 4 and the new ones above them.
            // lua_replace pops the top, so going from 4 down to 2 puts the third, second and first
            // new argument in their places, and the count of three pending arguments stays true.
            for (int slot = 4; slot >= 2; --slot) lua_replace(T, slot);
            ASSERT_EQ(lua_gettop(T), 4);
        }
        const cID attacked = process->Get_ID();
        // Runs after the coroutine exists and just before saving. With rawset = idle, the
        // coroutine's function is found under the name rawset, the image stores that name, and the
        // fresh VM resolves it to the real rawset.
        Run(c.disguise);
        ASSERT_EQ(Save(), BPC_ERR_OK);

        FreshVM();
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        EXPECT_EQ(LUA_ProcessFactory().GetByID(attacked.GetItemIndex()), nullptr);
        ASSERT_EQ(g_patched.size(), 1u);
        EXPECT_EQ(g_patched[0]->Get_ID(), kept);
        ResumeToEnd(g_patched[0]);
        // Calls through the string method table, so it would show a replaced string.upper.
        Run("UPPER = ('abc'):upper()");
        EXPECT_EQ(Text("UPPER"), "ABC");
        EXPECT_EQ(Text("EVIL"), "");
        EXPECT_EQ(Field("idle"), "");
    }
}

// Saved locals turn ordinary script code into gadgets: after its yield, planner calls
// plan.actions[plan.name](plan.arg) and handle calls handler(arg). Whatever a save puts there, the game's state
// offers nothing that runs commands, touches files or runs code from outside the scripts.
TEST_F(LuaProFactoryTest, SavedLocalsReachNothingThatRunsCommandsOrTouchesFiles) {
    // A folder apart from the one set as script root, so that its files lie outside the scripts.
    TestFolder outside;
    const std::string evil_script = outside.Write("evil.lua", "EVIL = true");
    const std::string canary = outside.Write("canary.txt", "still here");
    const std::string made = outside.Path("made.txt");
    struct Case {
        const char* function;
        const char* local;
        std::string value;  // a Lua expression
    };
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    const Case cases[] = {
        {"planner", "plan", "{ actions = os, name = 'execute', arg = " + quoted("touch " + made) + " }"},
        {"planner", "plan", "{ actions = os, name = 'remove', arg = " + quoted(canary) + " }"},
        {"planner", "plan", "{ actions = os, name = 'rename', arg = " + quoted(canary) + " }"},
        {"planner", "plan", "{ actions = os, name = 'exit', arg = 3 }"},
        {"planner", "plan", "{ actions = _G, name = 'dofile', arg = " + quoted(evil_script) + " }"},
        {"planner", "plan", "{ actions = _G, name = 'loadstring', arg = 'EVIL = true' }"},
        {"planner", "plan", "{ actions = _G, name = 'require', arg = 'EVIL = true' }"},
        {"handle", "handler", "dofile"},
        {"handle", "handler", "require"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.value);
        BPC_Error().ResetForTests();
        FreshVM();
        g_patched.clear();
        cLuaProcess* process = Started(c.function, 1);
        ASSERT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
        lua_State* M = LUA_MainState();
        lua_State* T = process->GetThread();
        lua_Debug frame;
        // In a suspended coroutine level 0 is the yield function itself, and level 1 is the script
        // function whose locals are to be changed.
        ASSERT_TRUE(lua_getstack(T, 1, &frame));
        const auto set_local = [&](const char* name, const std::string& expression) {
            for (int i = 1;; ++i) {
                // Pushes the local's value when it exists, hence the pop; a null name means that
                // the locals have run out, which ends the search with a failure.
                const char* found = lua_getlocal(T, &frame, i);
                ASSERT_NE(found, nullptr) << name;
                lua_pop(T, 1);
                if (std::string(found) != name) continue;
                // The expression is evaluated in the main state, where a global the game does not
                // offer gives nil. lua_xmove then hands the value to the coroutine, and
                // lua_setlocal pops it from there.
                ASSERT_EQ(luaL_dostring(M, ("return " + expression).c_str()), 0) << lua_tostring(M, -1);
                lua_xmove(M, T, 1);
                lua_setlocal(T, &frame, i);
                return;
            }
        };
        set_local(c.local, c.value);
        // planner carries its argument inside the plan table, while handle reads a separate local,
        // which here gets the path of the outside script.
        if (std::string(c.function) == "handle") set_local("arg", quoted(std::string(c.local) == "handler" ? evil_script : ""));
        ASSERT_EQ(Save(), BPC_ERR_OK);

        FreshVM();
        // The image itself is acceptable here, so the load succeeds and the outcome depends on
        // what the resumed code can reach.
        ASSERT_EQ(Load(), BPC_ERR_OK);
        ASSERT_EQ(g_patched.size(), 1u);
        cLuaProcess::Resume(g_patched[0]);
        // The resumed call has to fail as a Lua error. The checks after it look for traces: the
        // global EVIL, a newly made file, and a canary removed, renamed or changed.
        EXPECT_EQ(g_patched[0]->GetStatus(), cLuaProcess::STATUS_FAILED);
        EXPECT_EQ(Text("EVIL"), "");
        EXPECT_FALSE(std::filesystem::exists(made));
        EXPECT_EQ(TestFolder::Read(canary), "still here");
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
