/** @file cLuaPersist_load.cpp Reads script-state images, checking every count, index, type and saved position. */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "cLuaPersist_internal.h"
#include "cLuaVM.h"
#include "lapi.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lopcodes.h"
#include "ltable.h"

namespace LuaPersist {

namespace {

enum : uint8_t { KIND_VALUE, KIND_UPVAL, KIND_PROTO };

// Status of a coroutine being restored: an error status, so that Lua will not resume it.
constexpr lu_byte kHeld = LUA_ERRRUN;

struct sFrame {
    uint32_t func, base, top, pc;
    int32_t nresults, tailcalls;
};

// True when instruction `ins` may change register r.
bool PersistLoad_Writes(Instruction ins, int r) {
    const int a = GETARG_A(ins);
    switch (GET_OPCODE(ins)) {
        case OP_SETGLOBAL: case OP_SETUPVAL: case OP_SETTABLE: case OP_SETLIST: case OP_JMP: case OP_EQ:
        case OP_LT: case OP_LE: case OP_TEST: case OP_RETURN: case OP_TAILCALL: case OP_CLOSE:
            return false;
        case OP_LOADNIL: return r >= a && r <= GETARG_B(ins);
        case OP_SELF: return r == a || r == a + 1;
        case OP_CALL: return r >= a;
        case OP_VARARG: return r >= a;
        case OP_TFORLOOP: return r >= a + 3;
        case OP_FORPREP: case OP_FORLOOP: return r >= a && r <= a + 3;
        default: return r == a;
    }
}

bool PersistLoad_IsConstant(const Proto* p, int k, const char* text) {
    return k >= 0 && k < p->sizek && ttisstring(&p->k[k]) && std::strcmp(svalue(&p->k[k]), text) == 0;
}

// The instruction before `at` that last set register r, or -1. The compiler evaluates a call's function just
// before its arguments, which use only the registers above it.
int PersistLoad_Setter(const Proto* p, int at, int r) {
    for (int q = at - 1; q >= 0; --q)
        if (PersistLoad_Writes(p->code[q], r)) return q;
    return -1;
}

// True when the call at `pc` calls coroutine.yield as the script wrote it: the function register is filled by
// indexing the global "coroutine" with "yield".
bool PersistLoad_IsYieldSite(const Proto* p, int pc) {
    const int a = GETARG_A(p->code[pc]);
    const int fetch = PersistLoad_Setter(p, pc, a);
    if (fetch < 0) return false;
    const Instruction get = p->code[fetch];
    if (GET_OPCODE(get) != OP_GETTABLE || !ISK(GETARG_C(get)) ||
        !PersistLoad_IsConstant(p, INDEXK(GETARG_C(get)), "yield")) {
        return false;
    }
    const int table = PersistLoad_Setter(p, fetch, GETARG_B(get));
    return table >= 0 && GET_OPCODE(p->code[table]) == OP_GETGLOBAL &&
           PersistLoad_IsConstant(p, GETARG_Bx(p->code[table]), "coroutine");
}

// False when the call at `pc` could not have called `callee`: a function made there is the callee's own, and a
// global that holds a library function now never called a script function. Other fetches cannot be told apart.
bool PersistLoad_MayHaveCalled(lua_State* L, const Proto* p, int pc, const TValue* callee) {
    const int set = PersistLoad_Setter(p, pc, GETARG_A(p->code[pc]));
    if (set < 0) return true;
    const Instruction ins = p->code[set];
    const bool script_callee = ttisfunction(callee) && !clvalue(callee)->c.isC;
    if (GET_OPCODE(ins) == OP_CLOSURE) {
        const int k = GETARG_Bx(ins);
        return script_callee && k < p->sizep && clvalue(callee)->l.p == p->p[k];
    }
    if (GET_OPCODE(ins) == OP_GETGLOBAL && script_callee) {
        const int k = GETARG_Bx(ins);
        if (k >= p->sizek || !ttisstring(&p->k[k]) || !ttistable(gt(L))) return true;
        const TValue* now = luaH_getstr(hvalue(gt(L)), rawtsvalue(&p->k[k]));
        return !(ttisfunction(now) && clvalue(now)->c.isC);
    }
    return true;
}

class cImageReader {
public:
    cImageReader(lua_State* L, int permanents, std::string root, const uint8_t* data, size_t size)
        : L(L), permanents(permanents), root(std::move(root)), data(data), size(size) {}

    void Run() {
        lua_newtable(L);
        objects = lua_gettop(L);
        lua_newtable(L);
        chunks = lua_gettop(L);
        lua_newtable(L);
        metatables = lua_gettop(L);
        emptyNode = hvalue(L->top - 1)->node;
        if (size > kMaxImageBytes) Fail("the image is too large");
        Need(sizeof kMagic + 1);
        if (std::memcmp(data, kMagic, sizeof kMagic) != 0) Fail("it is not a script-state image");
        pos = sizeof kMagic;
        if (U8() != kVersion) Fail("unknown image version");
        ReadValue();
        if (pos != size) Fail("bytes left after the saved value");
        CheckOpenUpvalues();
        ApplyUserdataMetatables();
        for (const auto& [T, yielded] : restoredThreads) T->status = yielded ? LUA_YIELD : 0;
        lua_replace(L, objects);
        lua_settop(L, objects);
    }

private:
    lua_State* L;
    int permanents;
    int objects = 0;     // id + 1 -> value, which also keeps everything alive while reading
    int chunks = 0;      // script name -> compiled chunk
    int metatables = 0;  // userdata -> metatable, set once the whole image has been checked
    const Node* emptyNode = nullptr;  // the node part every table without hash keys shares
    std::string root;
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    int depth = 0;
    uint64_t claimedPairs = 0;  // pairs and stack slots all tables and coroutines so far said they hold
    uint64_t claimedSlots = 0;
    // Restored coroutines and whether each is suspended in a yield. Until the whole image is read and checked
    // they carry kHeld, which Lua refuses to resume: a rebuild function run meanwhile cannot run them.
    std::unordered_map<lua_State*, bool> restoredThreads;
    std::vector<std::pair<lua_State*, UpVal*>> openUpvalues;
    std::vector<uint8_t> kinds;  // by id
    std::vector<void*> internals;  // by id: the UpVal or Proto
    std::unordered_map<std::string, Proto*> chunkMains;
    std::unordered_map<const Proto*, uint64_t> fingerprints;

    struct cDepth {
        explicit cDepth(cImageReader& r) : r(r) {
            if (++r.depth > kMaxDepth) r.Fail("values nest too deeply");
        }
        ~cDepth() { --r.depth; }
        cImageReader& r;
    };

    [[noreturn]] void Fail(const std::string& what) {
        const std::string message = "cannot restore script state: " + what + " (image byte " + std::to_string(pos) + ")";
        lua_pushlstring(L, message.data(), message.size());
        lua_error(L);
        std::abort();  // not reached: lua_error does not return
    }

    size_t Remaining() const { return size - pos; }
    void Need(size_t n) {
        if (n > Remaining()) Fail("the image is cut short");
    }
    uint8_t U8() {
        Need(1);
        return data[pos++];
    }
    uint32_t U32() {
        Need(4);
        const uint8_t* b = data + pos;
        pos += 4;
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t I32() { return int32_t(U32()); }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    lua_Number Number() {
        const uint64_t bits = U64();
        lua_Number n;
        std::memcpy(&n, &bits, sizeof n);
        return n;
    }
    // Length-prefixed bytes, bounded by the image itself.
    const char* Bytes(size_t& len) {
        len = U32();
        Need(len);
        const char* s = reinterpret_cast<const char*>(data + pos);
        pos += len;
        return s;
    }

    uint32_t Reserve(uint8_t kind) {
        kinds.push_back(kind);
        internals.push_back(nullptr);
        return uint32_t(kinds.size() - 1);
    }
    // Gives the value at `index` the id.
    void SetValue(uint32_t id, int index) {
        lua_pushvalue(L, index);
        lua_rawseti(L, objects, int(id) + 1);
    }
    uint32_t RegisterValue(int index) {
        const uint32_t id = Reserve(KIND_VALUE);
        SetValue(id, index);
        return id;
    }
    uint32_t ReadId(uint8_t kind) {
        const uint32_t id = U32();
        if (id >= kinds.size() || kinds[id] != kind) Fail("a reference to an object that was not written before");
        return id;
    }

    void Expect(int index, int type, const char* what) {
        if (lua_type(L, index) != type) {
            Fail(std::string(what) + " is a " + luaL_typename(L, index) + ", not a " + lua_typename(L, type));
        }
    }

    void ReadValue() {
        cDepth guard(*this);
        luaL_checkstack(L, 8, "restoring script state");
        const uint8_t tag = U8();
        switch (tag) {
        case TAG_NIL: lua_pushnil(L); return;
        case TAG_FALSE: lua_pushboolean(L, 0); return;
        case TAG_TRUE: lua_pushboolean(L, 1); return;
        case TAG_NUMBER: lua_pushnumber(L, Number()); return;
        case TAG_STRING: {
            size_t len = 0;
            const char* s = Bytes(len);
            lua_pushlstring(L, s, len);
            RegisterValue(lua_gettop(L));
            return;
        }
        case TAG_REF: {
            const uint32_t id = ReadId(KIND_VALUE);
            lua_rawgeti(L, objects, int(id) + 1);
            if (lua_isnil(L, -1)) Fail("an object is reached again from the function that rebuilds it");
            return;
        }
        case TAG_PERMANENT: ReadPermanent(); return;
        case TAG_TABLE: ReadTable(); return;
        case TAG_FUNCTION: ReadFunction(); return;
        case TAG_USERDATA: ReadUserdata(); return;
        case TAG_THREAD: ReadThread(); return;
        case TAG_SPECIAL: ReadSpecial(); return;
        default: Fail("unknown value tag " + std::to_string(tag));
        }
    }

    void ReadPermanent() {
        const uint8_t type = U8();
        if (type != LUA_TTABLE && type != LUA_TFUNCTION && type != LUA_TUSERDATA && type != LUA_TTHREAD &&
            type != LUA_TLIGHTUSERDATA) {
            Fail("a permanent of type " + std::to_string(type));
        }
        std::string label;
        switch (U8()) {
        case TAG_NUMBER: {
            const lua_Number n = Number();
            if (n != n) Fail("a permanent key is not a number");
            lua_pushnumber(L, n);
            label = lua_tostring(L, -1);
            lua_pop(L, 1);
            lua_pushnumber(L, n);
            break;
        }
        case TAG_STRING: {
            size_t len = 0;
            const char* s = Bytes(len);
            lua_pushlstring(L, s, len);
            label = "'" + std::string(s, len < 60 ? len : 60) + "'";
            break;
        }
        case TAG_TRUE: lua_pushboolean(L, 1); label = "true"; break;
        case TAG_FALSE: lua_pushboolean(L, 0); label = "false"; break;
        default: Fail("a permanent key must be a number, text or boolean");
        }
        lua_rawget(L, permanents);
        if (lua_isnil(L, -1)) Fail("permanent " + label + " is not known");
        if (lua_type(L, -1) != type) {
            Fail("permanent " + label + " is a " + luaL_typename(L, -1) + ", saved as a " + lua_typename(L, type));
        }
    }

    void ReadMetatable() {
        ReadValue();
        if (!lua_isnil(L, -1)) Expect(-1, LUA_TTABLE, "a metatable");
    }

    void ReadTable() {
        const uint32_t live = U32();
        const uint32_t dead = U32();
        if (live > Remaining() / 6 || dead > Remaining() / 5 || live + dead > Remaining() / 5) {
            Fail("a table's pair count is out of range");
        }
        const uint32_t count = live + dead;
        // Every pair has at least five bytes of its own, those of nested tables included: counts that add up to
        // more, each in range on its own, would reserve room level after level before any pair is read.
        claimedPairs += count;
        if (claimedPairs > size / 5) Fail("a table's pair count is out of range");
        const uint32_t arraySize = U32();
        const uint8_t logNodes = U8();
        // The saved shape is a hint; a crafted one cannot make a table larger than its keys need.
        const uint32_t limit = 4 * count + 8;
        const int narr = int(arraySize < limit ? arraySize : limit);
        const int nrec = count == 0 || logNodes > 24 || (1u << logNodes) > limit ? 0 : int(1u << logNodes);
        lua_createtable(L, narr, nrec);
        const int table = lua_gettop(L);
        RegisterValue(table);
        ReadMetatable();
        ReadPairs(table, live, dead);
        if (lua_istable(L, -1)) {
            lua_setmetatable(L, table);
        } else {
            lua_pop(L, 1);
        }
    }

    void ReadKey() {
        ReadValue();
        const int type = lua_type(L, -1);
        if (type == LUA_TNIL || (type == LUA_TNUMBER && lua_tonumber(L, -1) != lua_tonumber(L, -1))) {
            Fail("a table key is nil or NaN");
        }
    }

    // Live pairs, then removed keys, which go in with a stand-in value so that they take their nodes and are
    // removed again at the end.
    void ReadPairs(int table, uint32_t live, uint32_t dead) {
        lua_newtable(L);
        const int pairs = lua_gettop(L);
        std::vector<uint32_t> node(live);
        for (uint32_t i = 0; i < live; ++i) {
            ReadKey();
            lua_rawseti(L, pairs, int(2 * i + 1));
            ReadValue();
            lua_rawseti(L, pairs, int(2 * i + 2));
            node[i] = U32();
        }
        const uint32_t count = live + dead;
        node.resize(count);
        for (uint32_t i = live; i < count; ++i) {
            ReadKey();
            const int type = lua_type(L, -1);
            if (type != LUA_TNUMBER && type != LUA_TBOOLEAN && type != LUA_TSTRING) Fail("a removed table key is an object");
            lua_rawseti(L, pairs, int(2 * i + 1));
            lua_pushboolean(L, 1);
            lua_rawseti(L, pairs, int(2 * i + 2));
            node[i] = U32();
        }
        if (count == 0) {
            lua_pop(L, 1);
            return;
        }
        // Keys in their main position first, then the others from the highest node down, each steered into its
        // saved node: Lua then rebuilds the same layout and `next` walks the keys in the saved order.
        std::vector<uint32_t> later;
        std::vector<uint32_t> mainPosition(count, kArrayPart);
        const uint32_t nodes = uint32_t(sizenode(hvalue(L->base + (table - 1))));
        lua_createtable(L, 0, int(nodes));
        const int probe = lua_gettop(L);
        for (uint32_t i = 0; i < count; ++i) {
            lua_rawgeti(L, pairs, int(2 * i + 1));
            if (node[i] != kArrayPart && node[i] < nodes) mainPosition[i] = ProbeMainPosition(L, probe, lua_gettop(L));
            if (mainPosition[i] == node[i] || mainPosition[i] == kArrayPart) {
                lua_rawgeti(L, pairs, int(2 * i + 2));
                lua_rawset(L, table);
            } else {
                lua_pop(L, 1);
                later.push_back(i);
            }
        }
        std::sort(later.begin(), later.end(), [&](uint32_t a, uint32_t b) { return node[a] > node[b]; });
        lua_newtable(L);
        const int standIns = lua_gettop(L);
        std::vector<uint32_t> standInsUsed;
        uint32_t candidates = 0;
        for (uint32_t i : later) {
            Table* t = hvalue(L->base + (table - 1));
            // Never on the shared empty node, which Lua must not write to.
            if (t->node != emptyNode && node[i] < uint32_t(sizenode(t)) && ttisnil(gkey(gnode(t, node[i])))) {
                // A key lands in a free node only when its main position is taken. When the key that held it was
                // removed and is gone, a stand-in takes it for a while.
                const uint32_t m = mainPosition[i];
                if (m < uint32_t(sizenode(t)) && ttisnil(gkey(gnode(t, m))) && StandIn(standIns, probe, table, m, candidates, nodes)) {
                    lua_pushboolean(L, 1);
                    lua_rawset(L, table);
                    standInsUsed.push_back(m);
                    t = hvalue(L->base + (table - 1));
                }
                if (node[i] < uint32_t(sizenode(t))) t->lastfree = gnode(t, node[i] + 1);
            }
            lua_rawgeti(L, pairs, int(2 * i + 1));
            lua_rawgeti(L, pairs, int(2 * i + 2));
            lua_rawset(L, table);
        }
        for (uint32_t m : standInsUsed) {
            lua_rawgeti(L, standIns, int(m) + 1);
            lua_pushnil(L);
            lua_rawset(L, table);
        }
        for (uint32_t i = live; i < count; ++i) {
            lua_rawgeti(L, pairs, int(2 * i + 1));
            lua_pushnil(L);
            lua_rawset(L, table);
        }
        lua_pop(L, 3);
    }

    // Pushes a text key, absent from the table, whose main position is node `m`; false when none is found
    // within a bounded search.
    bool StandIn(int standIns, int probe, int table, uint32_t m, uint32_t& candidates, uint32_t nodes) {
        lua_rawgeti(L, standIns, int(m) + 1);
        if (lua_isstring(L, -1)) return true;
        lua_pop(L, 1);
        while (candidates < 4 * nodes + 64) {
            const std::string name = "\x01stand-in " + std::to_string(candidates++);
            lua_pushlstring(L, name.data(), name.size());
            lua_pushvalue(L, -1);
            lua_rawget(L, table);
            const bool taken = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (!taken) {
                const uint32_t position = ProbeMainPosition(L, probe, lua_gettop(L));
                lua_rawgeti(L, standIns, int(position) + 1);
                const bool known = !lua_isnil(L, -1);
                lua_pop(L, 1);
                if (!known) {
                    lua_pushvalue(L, -1);
                    lua_rawseti(L, standIns, int(position) + 1);
                    if (position == m) return true;
                }
            }
            lua_pop(L, 1);
        }
        return false;
    }

    void ReadUserdata() {
        size_t len = 0;
        const char* bytes = Bytes(len);
        void* block = lua_newuserdata(L, len);
        if (len > 0) std::memcpy(block, bytes, len);
        const int udata = lua_gettop(L);
        RegisterValue(udata);
        ReadMetatable();
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, udata);
            lua_insert(L, -2);
            lua_rawset(L, metatables);
        } else {
            lua_pop(L, 1);
        }
        ReadValue();
        Expect(-1, LUA_TTABLE, "a userdata's environment");
        lua_setfenv(L, udata);
    }

    // Metatables of literal userdata go on last, and never with a finaliser: __gc would run native code on bytes
    // that came from the image.
    void ApplyUserdataMetatables() {
        lua_pushnil(L);
        while (lua_next(L, metatables) != 0) {
            lua_pushliteral(L, "__gc");
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1)) Fail("a userdata saved without __persist has a __gc finaliser");
            lua_pop(L, 1);
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_setmetatable(L, -2);
            lua_pop(L, 1);
        }
    }

    // No function runs while an image is read: an image could choose the function, its upvalues and its
    // environment.
    void ReadSpecial() { Fail("an object is to be rebuilt by a function, which a restore never runs"); }

    // Saved code runs only with the game's globals: other environments would hand script functions the image's
    // choice of what their global names mean.
    void ExpectGlobals(const char* what) {
        if (!lua_istable(L, -1) || hvalue(L->top - 1) != hvalue(gt(L))) Fail(std::string(what) + " is not the globals");
    }

    std::string FunctionName(const std::string& script, uint32_t line) {
        return "function at line " + std::to_string(line) + " of script '" + Printable(script) + "'";
    }

    Proto* ChunkMain(const std::string& script, uint32_t line) {
        auto found = chunkMains.find(script);
        if (found != chunkMains.end()) return found->second;
        std::string path, why;
        if (!ScriptPath(root, script, path, why)) Fail(FunctionName(script, line) + ": " + why);
        // Compiled only, never run.
        if (cLuaVM::LoadScriptFile(L, path.c_str()) != 0) {
            Fail(FunctionName(script, line) + ": its script does not compile: " + luaL_optstring(L, -1, "?"));
        }
        Proto* main = clvalue(L->top - 1)->l.p;
        lua_setfield(L, chunks, script.c_str());
        chunkMains[script] = main;
        return main;
    }

    Proto* ReadProto() {
        const uint8_t tag = U8();
        if (tag == PROTO_REF) return static_cast<Proto*>(internals[ReadId(KIND_PROTO)]);
        if (tag != PROTO_NEW) Fail("unknown prototype tag");
        const uint32_t id = Reserve(KIND_PROTO);
        size_t len = 0;
        const char* name = Bytes(len);
        if (len > kMaxScriptName) Fail("a script name is too long");
        const std::string script(name, len);
        const uint32_t line = U32();
        const uint32_t depthOfPath = U32();
        if (depthOfPath > kMaxProtoPath) Fail("a function path is too long");
        Proto* p = ChunkMain(script, line);
        bool found = true;
        for (uint32_t i = 0; i < depthOfPath; ++i) {
            const uint32_t index = U32();
            if (found && index < uint32_t(p->sizep)) {
                p = p->p[index];
            } else {
                found = false;
            }
        }
        const uint64_t print = U64();
        if (!found || Fingerprint(p, fingerprints) != print) {
            Fail(FunctionName(script, line) + " changed since the game was saved");
        }
        internals[id] = p;
        return p;
    }

    UpVal* OpenUpvalue(lua_State* T, uint32_t slot) {
        if (restoredThreads.count(T) == 0) {
            Fail("an open upvalue refers to a coroutine that is not in the image");
        }
        if (slot >= uint32_t(T->top - T->stack)) Fail("an open upvalue lies outside its coroutine's stack");
        cBorrowedErrorHandler borrow(L, T);
        UpVal* uv = luaF_findupval(T, T->stack + slot);
        openUpvalues.emplace_back(T, uv);
        return uv;
    }

    // An open upvalue must lie among the registers of a suspended Lua call, which closes it when it returns;
    // anywhere else it could outlive the part of the stack it points into.
    void CheckOpenUpvalues() {
        for (const auto& [T, uv] : openUpvalues) {
            if (uv->v == &uv->u.value) continue;
            bool covered = false;
            if (restoredThreads.at(T)) {
                for (const CallInfo* ci = T->base_ci + 1; ci < T->ci && !covered; ++ci) {
                    covered = uv->v >= ci->base && uv->v < ci->top;
                }
            }
            if (!covered) Fail("an open upvalue lies outside its coroutine's call frames");
        }
    }

    void ReadUpvalue(Closure* cl, int i) {
        UpVal* uv = nullptr;
        switch (U8()) {
        case UPVAL_REF: uv = static_cast<UpVal*>(internals[ReadId(KIND_UPVAL)]); break;
        case UPVAL_CLOSED: {
            const uint32_t id = Reserve(KIND_UPVAL);
            uv = luaF_newupval(L);
            internals[id] = uv;
            // Attached before its value is read, so the closure keeps it alive and cycles find it.
            cl->l.upvals[i] = uv;
            luaC_objbarrier(L, cl, uv);
            ReadValue();
            setobj(L, uv->v, L->top - 1);
            luaC_barrier(L, uv, L->top - 1);
            lua_pop(L, 1);
            return;
        }
        case UPVAL_OPEN: {
            ReadValue();
            Expect(-1, LUA_TTHREAD, "an upvalue's coroutine");
            lua_State* T = lua_tothread(L, -1);
            const uint8_t sub = U8();
            if (sub == OPEN_REF) {
                uv = static_cast<UpVal*>(internals[ReadId(KIND_UPVAL)]);
            } else if (sub == OPEN_NEW) {
                uv = OpenUpvalue(T, U32());
                internals[Reserve(KIND_UPVAL)] = uv;
            } else {
                Fail("unknown open upvalue tag");
            }
            lua_pop(L, 1);
            break;
        }
        default: Fail("unknown upvalue tag");
        }
        cl->l.upvals[i] = uv;
        luaC_objbarrier(L, cl, uv);
    }

    void ReadFunction() {
        const uint32_t id = Reserve(KIND_VALUE);
        Proto* p = ReadProto();
        const uint8_t nups = U8();
        if (nups != p->nups) Fail("a function's upvalue count differs from its prototype's");
        // Until the real ones are read, the environment is the running globals and the upvalues a placeholder,
        // so that the collector always finds a whole closure.
        Closure* cl = luaF_newLclosure(L, nups, hvalue(gt(L)));
        cl->l.p = p;
        if (nups > 0) {
            UpVal* placeholder = luaF_newupval(L);
            for (int i = 0; i < nups; ++i) cl->l.upvals[i] = placeholder;
        }
        setclvalue(L, L->top, cl);
        incr_top(L);
        const int function = lua_gettop(L);
        SetValue(id, function);
        ReadValue();
        ExpectGlobals("a function's environment");
        lua_pop(L, 1);
        for (int i = 0; i < nups; ++i) ReadUpvalue(cl, i);
    }

    void ReadThread() {
        const uint8_t yielded = U8();
        if (yielded > 1) Fail("unknown coroutine state");
        const uint32_t top = U32();
        const uint32_t frames = U32();
        if (top < 1 || top > kMaxStackSlots || top - 1 > Remaining()) Fail("a coroutine's stack size is out of range");
        // Every stack slot is a value with a tag byte of its own, nested coroutines' slots included.
        claimedSlots += top - 1;
        if (claimedSlots > size) Fail("a coroutine's stack size is out of range");
        if (yielded ? (frames < 2 || frames >= LUAI_MAXCALLS - 1) : frames != 0) {
            Fail("a coroutine's frame count is out of range");
        }
        if (frames > Remaining() / kFrameBytes) Fail("the image is cut short");
        uint32_t luaBase = 0;
        std::vector<sFrame> frame(frames + 1);
        uint32_t need = top;
        if (yielded) {
            luaBase = U32();
            for (uint32_t i = 1; i <= frames; ++i) {
                sFrame& f = frame[i];
                f.func = U32();
                f.base = U32();
                f.top = U32();
                f.pc = U32();
                f.nresults = I32();
                f.tailcalls = I32();
                if (f.func >= top || f.base <= f.func || f.base > top || f.top < f.base || f.tailcalls < 0) {
                    Fail("call frame " + std::to_string(i) + " lies outside its coroutine's stack");
                }
                if (i < frames && f.top > f.base + MAXSTACK) Fail("call frame " + std::to_string(i) + " is too large");
                // The yielding C function never runs again: its frame needs no more room than a fresh call's.
                if (i == frames && f.top > top + LUA_MINSTACK) f.top = top + LUA_MINSTACK;
                if (f.top > need) need = f.top;
            }
        }

        if (restoredThreads.size() >= kMaxThreads) Fail("too many coroutines");
        lua_State* T = lua_newthread(L);
        RegisterValue(lua_gettop(L));
        T->status = kHeld;
        restoredThreads[T] = false;
        {
            cBorrowedErrorHandler borrow(L, T);
            const int last = int(T->stack_last - T->stack);
            if (int(need) > last) luaD_reallocstack(T, int(need));
            for (TValue* o = T->stack; o < T->stack + T->stacksize; ++o) setnilvalue(o);
        }
        T->top = T->stack + top;

        ReadValue();
        ExpectGlobals("a coroutine's globals");
        lua_pop(L, 1);
        for (uint32_t i = 1; i < top; ++i) {
            ReadValue();
            CheckUndisturbed(T, top);
            setobj2s(L, T->stack + i, L->top - 1);
            lua_pop(L, 1);
        }
        CheckUndisturbed(T, top);
        if (yielded) {
            RebuildFrames(T, frame, luaBase, top);
        } else {
            CheckNeverStarted(T);
            if (T->base_ci->top < T->top) T->base_ci->top = T->top;
        }
    }

    // A coroutine that never ran calls a value of its stack when first resumed (which one depends on how many
    // arguments the resume brings): the first must be a script function and none may be a C function, which
    // would run with the image's choice of arguments.
    void CheckNeverStarted(lua_State* T) {
        if (T->top == T->base) return;  // ended: it cannot be resumed
        const TValue* body = T->base;
        if (!ttisfunction(body) || clvalue(body)->c.isC) Fail("a coroutine that never ran does not start on a script function");
        for (const TValue* o = T->base + 1; o < T->top; ++o) {
            if (ttisfunction(o) && clvalue(o)->c.isC) Fail("a coroutine that never ran holds a C function");
        }
    }

    // A rebuild function could run or resume a coroutine that is still being read.
    void CheckUndisturbed(lua_State* T, uint32_t top) {
        if (T->status != kHeld || T->ci != T->base_ci || T->top != T->stack + top) {
            Fail("a coroutine was disturbed while it was being restored");
        }
    }

    const Proto* LuaFrameProto(lua_State* T, const sFrame& f, uint32_t i) {
        const TValue* fn = T->stack + f.func;
        if (!ttisfunction(fn) || clvalue(fn)->c.isC) Fail("call frame " + std::to_string(i) + " is not a Lua function");
        return clvalue(fn)->l.p;
    }

    // The frames of a coroutine suspended in a yield: Lua functions, each stopped just after the call that made
    // the frame above it, and the C function that yielded on top.
    void RebuildFrames(lua_State* T, const std::vector<sFrame>& frame, uint32_t luaBase, uint32_t top) {
        const uint32_t n = uint32_t(frame.size() - 1);
        if (frame[1].nresults != LUA_MULTRET) Fail("the first call frame expects a fixed result count");
        std::vector<const Proto*> protos(n + 1, nullptr);
        for (uint32_t i = 1; i < n; ++i) {
            const sFrame& f = frame[i];
            const sFrame& next = frame[i + 1];
            const std::string which = "call frame " + std::to_string(i);
            const Proto* p = protos[i] = LuaFrameProto(T, f, i);
            if (p->is_vararg ? f.base < f.func + 1 + p->numparams : f.base != f.func + 1) {
                Fail(which + " has a wrong base");
            }
            if (f.top != f.base + p->maxstacksize) Fail(which + " has a wrong top");
            if (f.pc < 1 || f.pc >= uint32_t(p->sizecode)) Fail(which + " has a saved position outside its function");
            const Instruction call = p->code[f.pc - 1];
            const OpCode op = GET_OPCODE(call);
            int expected;
            if (op == OP_CALL) {
                expected = GETARG_C(call) - 1;
            } else if (op == OP_TAILCALL && i + 1 == n) {
                expected = LUA_MULTRET;
            } else {
                Fail(which + " is not stopped at a call");
            }
            if (next.func != f.base + uint32_t(GETARG_A(call))) Fail(which + " called a different stack slot");
            // Below the yield, the script resumes after its own call of coroutine.yield, never after another call;
            // further down, each frame after the call that made the frame above it.
            if (i + 1 == n && !PersistLoad_IsYieldSite(p, int(f.pc) - 1)) Fail(which + " is not stopped at a yield");
            if (i + 1 < n && !PersistLoad_MayHaveCalled(L, p, int(f.pc) - 1, T->stack + next.func)) {
                Fail(which + " is not stopped at the call that made call frame " + std::to_string(i + 1));
            }
            if (next.nresults != expected) Fail(which + " expects a different result count");
            CheckForLoops(T, p, f, which);
        }
        const sFrame& c = frame[n];
        const TValue* fn = T->stack + c.func;
        if (!ttisfunction(fn) || !clvalue(fn)->c.isC || clvalue(fn)->c.f != YieldFunction()) {
            Fail("the yielding call frame is not coroutine.yield");
        }
        if (c.base != c.func + 1 || luaBase < c.base || luaBase > top || top > c.top) {
            Fail("the yielding call frame lies outside its coroutine's stack");
        }

        {
            cBorrowedErrorHandler borrow(L, T);
            if (T->size_ci < int(n) + 2) luaD_reallocCI(T, int(n) + 2);
        }
        for (uint32_t i = 1; i <= n; ++i) {
            CallInfo* ci = T->base_ci + i;
            const sFrame& f = frame[i];
            ci->func = T->stack + f.func;
            ci->base = T->stack + f.base;
            ci->top = T->stack + f.top;
            ci->savedpc = i < n ? protos[i]->code + f.pc : nullptr;
            ci->nresults = f.nresults;
            ci->tailcalls = f.tailcalls;
        }
        T->ci = T->base_ci + n;
        T->base = T->stack + luaBase;
        T->savedpc = T->base_ci[n - 1].savedpc;
        restoredThreads[T] = true;
    }

    // The numeric for loop trusts its control slots to hold numbers once the loop has been entered.
    void CheckForLoops(lua_State* T, const Proto* p, const sFrame& f, const std::string& which) {
        for (int q = 0; q < p->sizecode; ++q) {
            const Instruction ins = p->code[q];
            if (GET_OPCODE(ins) != OP_FORPREP) continue;
            const long loop = long(q) + 1 + GETARG_sBx(ins);
            if (long(f.pc) <= q || long(f.pc) > loop) continue;
            const uint32_t a = f.base + uint32_t(GETARG_A(ins));
            for (uint32_t k = 0; k < 3; ++k) {
                if (a + k >= f.top || !ttisnumber(T->stack + a + k)) Fail(which + " has a for loop without numbers");
            }
        }
    }
};

}  // namespace

void ReadImage(lua_State* L, int permanents, const uint8_t* data, size_t size, const std::string& scriptRoot) {
    std::string why;
    std::string root = CanonicalRoot(scriptRoot, why);
    if (root.empty()) luaL_error(L, "cannot restore script state: %s", why.c_str());
    cImageReader(L, permanents, std::move(root), data, size).Run();
}

}  // namespace LuaPersist
