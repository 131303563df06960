/** @file cLuaPersist_internal.h Image layout and helpers shared by the script-state writer and reader. */
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lua.h"
#include "lauxlib.h"
#include "lobject.h"
#include "lstate.h"

namespace LuaPersist {

// Image: the 4-byte magic, a version byte, then one value. All numbers are little-endian.
constexpr char kMagic[4] = {'K', 'T', 'L', 'S'};
constexpr uint8_t kVersion = 1;

// Value tags.
enum : uint8_t {
    TAG_NIL = 0,
    TAG_FALSE,
    TAG_TRUE,
    TAG_NUMBER,     // 8 bytes, the double's bits
    TAG_STRING,     // u32 length, bytes; gets an id
    TAG_REF,        // u32 id of a value written before
    TAG_PERMANENT,  // u8 Lua type of the object, then its key (nil, boolean, number or string literal)
    TAG_TABLE,      // id; u32 pairs, u32 removed keys, u32 array size, u8 log2 node count; metatable;
                    // pairs (key, value, u32 node); removed keys (key, u32 node)
    TAG_FUNCTION,   // id; prototype record; u8 upvalue count; environment; upvalue records
    TAG_USERDATA,   // id; u32 size, bytes; metatable; environment
    TAG_THREAD,     // id; see the writer's WriteThread
    TAG_SPECIAL,    // once an object rebuilt by a function at restore; refused
};

// Upvalue records.
enum : uint8_t {
    UPVAL_REF = 0,  // u32 id of an upvalue written before
    UPVAL_CLOSED,   // id; the value
    UPVAL_OPEN,     // the owning thread, then OPEN_REF + u32 id, or OPEN_NEW (id) + u32 stack slot
};
enum : uint8_t { OPEN_NEW = 0, OPEN_REF };

// Prototype records.
enum : uint8_t {
    PROTO_REF = 0,  // u32 id of a prototype written before
    PROTO_NEW,      // id; script name; u32 line defined; u32 path length; u32 indexes; u64 fingerprint
};

// Bounds on what an image may ask for.
constexpr int kMaxDepth = 1000;                  // nesting of values while writing and reading
constexpr uint32_t kMaxStackSlots = 1000000;     // one coroutine's stack
constexpr size_t kMaxImageBytes = 0x40000000;    // ids and counts stay far inside int
constexpr uint32_t kMaxThreads = 1000;           // coroutines in one image (each costs a fresh Lua stack)
constexpr uint32_t kMaxProtoPath = LUAI_MAXCCALLS;  // the parser nests no deeper
constexpr uint32_t kMaxScriptName = 4096;
constexpr uint32_t kFrameBytes = 24;             // one saved call frame
constexpr uint32_t kArrayPart = 0xffffffffu;     // node index of a key kept in a table's array part

/** Fingerprint of a prototype: code, constants, shape and, recursively, its nested prototypes. */
uint64_t Fingerprint(const Proto* p, std::unordered_map<const Proto*, uint64_t>& cache);

/** The C function behind coroutine.yield: the only one a saved coroutine may be suspended in. */
lua_CFunction YieldFunction();

/** Canonical form of the script folder, or empty with `why` filled when it cannot be had. */
std::string CanonicalRoot(const std::string& scriptRoot, std::string& why);

/**
 * Name of a script file relative to the script folder, from a prototype's chunk name ("@path").
 * False when the chunk did not come from a file under the folder.
 */
bool RelativeScriptName(const std::string& canonicalRoot, const char* chunkName, std::string& relative);

/**
 * Full path of a saved script name, refusing names that leave the script folder (absolute names, "..", and
 * anything whose canonical form lies outside it). False with `why` filled on refusal.
 */
bool ScriptPath(const std::string& canonicalRoot, const std::string& relative, std::string& path, std::string& why);

/**
 * Node a key (absolute index) takes in a table of the probe table's node count (absolute index), which must hold
 * no live keys: its main position. Probing allocates nothing once the probe has its nodes; no collector step.
 */
uint32_t ProbeMainPosition(lua_State* L, int probe, int key);

/** A name from an image as it may be shown in a message: control and non-ASCII bytes become '?'. */
std::string Printable(const std::string& text);

/** Short printable form of a chunk name, as Lua's own messages show it. */
std::string ChunkLabel(const TString* source);

/** Stops a thread's allocation failures from panicking by lending it the running state's error handler. */
class cBorrowedErrorHandler {
public:
    cBorrowedErrorHandler(lua_State* running, lua_State* thread) : thread(thread), saved(thread->errorJmp) {
        if (thread != running) thread->errorJmp = running->errorJmp;
    }
    ~cBorrowedErrorHandler() { thread->errorJmp = saved; }
    cBorrowedErrorHandler(const cBorrowedErrorHandler&) = delete;
    cBorrowedErrorHandler& operator=(const cBorrowedErrorHandler&) = delete;

private:
    lua_State* thread;
    struct lua_longjmp* saved;
};

/** Key in the registry under which `cLuaPersist::SetScriptRoot` keeps the script folder. */
extern const char kScriptRootKey;

/** Writes the value at absolute index `value` against the permanents at absolute index `permanents`. */
void WriteImage(lua_State* L, int permanents, int value, const std::string& scriptRoot, std::string& image);

/** Reads an image against the permanents at absolute index `permanents`; pushes the value. */
void ReadImage(lua_State* L, int permanents, const uint8_t* data, size_t size, const std::string& scriptRoot);

}  // namespace LuaPersist
