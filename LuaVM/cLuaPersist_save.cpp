/** @file cLuaPersist_save.cpp Writes script-state images: values by identity, functions as script references. */
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "cLuaPersist_internal.h"
#include "cLuaVM.h"
#include "lapi.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "ltable.h"

namespace LuaPersist {

namespace {

// One compiled script file and the fingerprints of all its prototypes with their index paths.
struct sChunkIndex {
    // The path lists the indices to follow through the nested prototype arrays from the main
    // chunk. An empty path is the main chunk itself, and {2, 0} is the first prototype inside the
    // third one of the main chunk.
    struct sEntry {
        std::vector<uint32_t> path;
        uint64_t fingerprint;
        int line;
    };
    std::vector<sEntry> entries;
};

// Walks everything reachable from one value, depth first, and appends it to `out`. Ids are not
// written where an object is defined, so whoever reads the image must count them in the same
// order. Adding, dropping or moving a `nextId++` or a `Register` call therefore changes the
// format.
class cImageWriter {
public:
    cImageWriter(lua_State* L, int permanents, std::string root, std::string& out)
        : L(L), permanents(permanents), root(std::move(root)), out(out) {}

    // `value` must be an absolute stack index, because two tables are pushed before it is used.
    // They stay at fixed positions for the whole walk, so each write method has to leave the stack
    // as it found it.
    void Run(int value) {
        lua_newtable(L);
        refs = lua_gettop(L);
        lua_newtable(L);
        chunks = lua_gettop(L);
        out.append(kMagic, sizeof kMagic);
        U8(kVersion);
        where.emplace_back("value");
        WriteValue(value);
        lua_pop(L, 2);
    }

private:
    lua_State* L;
    int permanents;
    int refs = 0;    // value -> id of everything written, which also keeps it alive
    int chunks = 0;  // script name -> compiled chunk, kept alive while writing
    std::string root;
    std::string& out;
    // One counter serves values, prototypes and upvalues. The first script function written in an
    // image takes id 0 if nothing came before it, and its prototype takes 1.
    uint32_t nextId = 0;
    int depth = 0;
    // These are not Lua values and cannot be keys of `refs`, so they are found by address. The
    // addresses stay valid because the functions that use them are held by `refs`.
    std::unordered_map<const void*, uint32_t> internalIds;  // prototypes and upvalues
    std::unordered_map<const Proto*, uint64_t> fingerprints;
    std::unordered_map<std::string, sChunkIndex> chunkIndexes;
    std::vector<lua_State*> written;  // threads written so far, held by `refs`
    // Parts of the route to the current value, joined for error messages, for example "value" +
    // ".items" + "[3]".
    std::vector<std::string> where;

    // Counts nested WriteValue calls, since the walk recurses on the C++ stack as deep as the data
    // nests. Exactly kMaxDepth levels pass, and the next one fails.
    struct cDepth {
        explicit cDepth(cImageWriter& w) : w(w) {
            if (++w.depth > kMaxDepth) w.Fail("values nest too deeply");
        }
        ~cDepth() { --w.depth; }
        cImageWriter& w;
    };
    struct cWhere {
        cWhere(cImageWriter& w, std::string part) : w(w) { w.where.push_back(std::move(part)); }
        ~cWhere() { w.where.pop_back(); }
        cImageWriter& w;
    };

    // Raises a Lua error, so callers need no code path after it. The bytes appended up to that
    // point stay in `out`.
    [[noreturn]] void Fail(const std::string& what) {
        std::string at;
        for (const std::string& part : where) at += part;
        const std::string message = "cannot save script state: " + what + " (at " + at + ")";
        lua_pushlstring(L, message.data(), message.size());
        lua_error(L);
        std::abort();  // not reached: lua_error does not return
    }

    void U8(uint8_t v) { out.push_back(char(v)); }
    // Low byte first on any host: 0x01020304 becomes 04 03 02 01.
    void U32(uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.append(b, 4);
    }
    // Negative numbers go out in two's complement, so a result count of -1 (LUA_MULTRET) is
    // written as ff ff ff ff.
    void I32(int32_t v) { U32(uint32_t(v)); }
    void U64(uint64_t v) {
        U32(uint32_t(v));
        U32(uint32_t(v >> 32));
    }
    // Copies the bit pattern rather than a text form, so fractions, infinities and negative zero
    // come through exactly. It relies on lua_Number being eight bytes wide.
    void Number(lua_Number n) {
        uint64_t bits;
        std::memcpy(&bits, &n, sizeof bits);
        U64(bits);
    }
    // The length goes first, so zero bytes inside the data need no escaping. Empty data is just
    // four zero bytes.
    void Bytes(const void* data, size_t size) {
        if (size > 0xffffffffu) Fail("a string or userdata is too large");
        U32(uint32_t(size));
        out.append(static_cast<const char*>(data), size);
    }

    // Must run before the contents of an object are written: a cycle leading back to the object
    // then finds the id and ends in a reference instead of endless recursion. The raw set keys the
    // table by identity, without metamethods.
    uint32_t Register(int index) {
        lua_pushvalue(L, index);
        lua_pushnumber(L, lua_Number(nextId));
        lua_rawset(L, refs);
        return nextId++;
    }

    // Leaves the stack unchanged either way. Id 0 is a number and not nil, so the first object is
    // recognised as well.
    bool WriteRefIfSeen(int index) {
        lua_pushvalue(L, index);
        lua_rawget(L, refs);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
        // A lua_Number holds every 32-bit integer exactly, so the id survives the round trip
        // through the table.
        const auto id = uint32_t(lua_tonumber(L, -1));
        lua_pop(L, 1);
        U8(TAG_REF);
        U32(id);
        return true;
    }

    // `permanents` maps a value to the key that stands for it, and only that key is written. A
    // permanent takes no id, so each occurrence writes its key again; a text key is written in
    // place and takes no id either.
    bool WritePermanentIfAny(int index, int type) {
        lua_pushvalue(L, index);
        lua_rawget(L, permanents);
        const int keyType = lua_type(L, -1);
        if (keyType == LUA_TNIL) {
            lua_pop(L, 1);
            return false;
        }
        U8(TAG_PERMANENT);
        U8(uint8_t(type));
        if (keyType == LUA_TNUMBER) {
            U8(TAG_NUMBER);
            Number(lua_tonumber(L, -1));
        } else if (keyType == LUA_TSTRING) {
            size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            U8(TAG_STRING);
            Bytes(s, len);
        } else if (keyType == LUA_TBOOLEAN) {
            U8(lua_toboolean(L, -1) ? TAG_TRUE : TAG_FALSE);
        } else {
            Fail(std::string("the permanents key of a ") + lua_typename(L, type) + " is a " +
                 lua_typename(L, keyType) + " (numbers, texts and booleans only)");
        }
        lua_pop(L, 1);
        return true;
    }

    // `index` must be absolute, because the helpers push values before they use it again. Nil,
    // booleans and numbers are written in place, strings go by id without a look at the
    // permanents, and the remaining types try the permanents first.
    void WriteValue(int index) {
        cDepth guard(*this);
        // Nested calls share one Lua stack and leave their values on it while they recurse, so
        // room is claimed again at each level.
        luaL_checkstack(L, 8, "saving script state");
        const int type = lua_type(L, index);
        switch (type) {
        case LUA_TNIL: U8(TAG_NIL); return;
        case LUA_TBOOLEAN: U8(lua_toboolean(L, index) ? TAG_TRUE : TAG_FALSE); return;
        case LUA_TNUMBER:
            U8(TAG_NUMBER);
            Number(lua_tonumber(L, index));
            return;
        case LUA_TSTRING: {
            // A repeated string costs five bytes, a tag and an id, however long it is. A key such
            // as "name" used in a hundred tables is stored in full once.
            if (WriteRefIfSeen(index)) return;
            Register(index);
            size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            U8(TAG_STRING);
            Bytes(s, len);
            return;
        }
        default: break;
        }
        // Comes before the contents are entered, so a permanent ends the walk there and nothing
        // behind it is saved on its account.
        if (WritePermanentIfAny(index, type)) return;
        if (type == LUA_TLIGHTUSERDATA) Fail("a light userdata can be saved only as a permanent");
        if (WriteRefIfSeen(index)) return;
        switch (type) {
        case LUA_TTABLE: WriteTable(index); return;
        case LUA_TFUNCTION: WriteFunction(index); return;
        case LUA_TUSERDATA: WriteUserdata(index); return;
        case LUA_TTHREAD: WriteThread(index); return;
        default: Fail(std::string("a value of type ") + lua_typename(L, type) + " cannot be saved");
        }
    }

    // Honours a __persist metafield: absent or true saves the object literally, anything else refuses.
    void CheckPersistField(int index, int type) {
        // Nothing is pushed when there is no metatable, so this return leaves the stack balanced.
        // The field is read raw below, so an __index on the metatable has no say.
        if (!lua_getmetatable(L, index)) return;
        lua_pushliteral(L, "__persist");
        lua_rawget(L, -2);
        const int kind = lua_type(L, -1);
        if (kind == LUA_TNIL || (kind == LUA_TBOOLEAN && lua_toboolean(L, -1))) {
            lua_pop(L, 2);
            return;
        }
        if (kind == LUA_TBOOLEAN) Fail(std::string("this ") + lua_typename(L, type) + " refuses to be saved (__persist is false)");
        if (kind == LUA_TFUNCTION) {
            Fail(std::string("this ") + lua_typename(L, type) +
                 " has a __persist function, and nothing may run while a save is read");
        }
        Fail("__persist must be false or true");
    }

    // The metatable is an ordinary value here: objects that share one write it in full once and
    // refer to it afterwards.
    void WriteMetatable(int index) {
        if (!lua_getmetatable(L, index)) {
            U8(TAG_NIL);
            return;
        }
        cWhere w(*this, "<metatable>");
        WriteValue(lua_gettop(L));
        lua_pop(L, 1);
    }

    // The type is tested before any conversion, because lua_tostring would turn a number key into
    // a string in place and confuse the lua_next loop that owns it. The number 3 gives "[3]" and a
    // table key gives "[table]".
    std::string KeyPart(int key) {
        switch (lua_type(L, key)) {
        case LUA_TSTRING: {
            std::string name = lua_tostring(L, key);
            if (name.size() > 40) name = name.substr(0, 40) + "...";
            return "." + name;
        }
        case LUA_TNUMBER: {
            char buf[64];
            lua_number2str(buf, lua_tonumber(L, key));
            return std::string("[") + buf + "]";
        }
        default: return std::string("[") + luaL_typename(L, key) + "]";
        }
    }

    // Where a key sits: its node index, or kArrayPart. Restore puts keys back in the same nodes where it can, so
    // that a `pairs` loop suspended across a save goes on over the same remaining keys.
    uint32_t NodeIndex(const Table* t, int key) {
        // luaH_get returns the address of the value, which is the first member of a node, so it
        // can be compared with the node array directly. A value in the array part lies outside
        // that range.
        const TValue* slot = luaH_get(const_cast<Table*>(t), L->base + (key - 1));
        const auto* node = reinterpret_cast<const Node*>(slot);
        if (node >= t->node && node < t->node + sizenode(t)) return uint32_t(node - t->node);
        return kArrayPart;
    }

    // The sizes come first, then the metatable, the live pairs with their node indices, and the
    // removed keys. lua_next is a raw traversal, so no metamethod runs.
    void WriteTable(int index) {
        CheckPersistField(index, LUA_TTABLE);
        Register(index);
        const auto* t = static_cast<const Table*>(lua_topointer(L, index));
        uint32_t count = 0;
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            ++count;
            lua_pop(L, 1);
        }
        // Taken before any nested value is written, since collector steps during the recursion
        // could free the strings of removed keys. The list stays on the stack and keeps them alive
        // until the last loop.
        const int dead = CollectDeadKeys(t);
        U8(TAG_TABLE);
        U32(count);
        // The list holds two entries for each key, so four entries mean two removed keys.
        U32(uint32_t(lua_objlen(L, dead) / 2));
        U32(uint32_t(t->sizearray));
        // This is the base-2 logarithm of the node count: 3 stands for 8 nodes.
        U8(t->lsizenode);
        WriteMetatable(index);
        uint32_t written = 0;
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            const int key = lua_gettop(L) - 1;
            // The count is already in the image, so the pairs that follow have to match it. An
            // extra pair stops the save here, and a shortfall is caught after the loop.
            if (++written > count) Fail("a table changed while it was being saved");
            cWhere w(*this, KeyPart(key));
            WriteValue(key);
            WriteValue(key + 1);
            U32(NodeIndex(t, key));
            // Only the value goes; lua_next needs the key to find the next pair.
            lua_pop(L, 1);
        }
        if (written != count) Fail("a table changed while it was being saved");
        for (int i = 1; i <= int(lua_objlen(L, dead)); i += 2) {
            lua_rawgeti(L, dead, i);
            WriteValue(lua_gettop(L));
            lua_rawgeti(L, dead, i + 1);
            U32(uint32_t(lua_tonumber(L, -1)));
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }

    // Keys whose values were removed keep their nodes until the table is resized, and a traversal steps over
    // them; those whose hash does not depend on an address are saved so that restore can keep them in place.
    // Pushes a list of key, node index, key, node index...
    int CollectDeadKeys(const Table* t) {
        lua_newtable(L);
        const int dead = lua_gettop(L);
        bool texts = false;
        // Looks for a removed key that is a string or marked dead. Without one, the walk over all
        // strings of the state is skipped.
        for (int i = 0; i < sizenode(t) && !texts; ++i) {
            const Node* n = gnode(t, i);
            texts = ttisnil(gval(n)) && (ttisstring(key2tval(n)) || ttype(key2tval(n)) == LUA_TDEADKEY);
        }
        int probe = 0;
        std::unordered_set<const GCObject*> liveStrings;
        if (texts) {
            // Given as many nodes as `t`, because the main position of a key depends on that size.
            // It is created before the strings are listed, since creating a table may run a
            // collector step.
            lua_createtable(L, 0, sizenode(t));
            probe = lua_gettop(L);
            // No collector step runs from here on, so the strings listed stay valid while the keys are taken.
            const stringtable& strings = G(L)->strt;
            for (int i = 0; i < strings.size; ++i) {
                for (GCObject* o = strings.hash[i]; o != nullptr; o = o->gch.next) {
                    // The set allows the address in a dead key to be checked without reading
                    // through it. Strings that only await their sweep are left out.
                    if (!isdead(G(L), o)) liveStrings.insert(o);
                }
            }
        }
        int found = 0;
        for (int i = 0; i < sizenode(t); ++i) {
            const Node* n = gnode(t, i);
            const TValue* key = key2tval(n);
            if (!ttisnil(gval(n))) continue;
            // These hash by their value, so they land in the same place in another process.
            if (ttisnumber(key) || ttisboolean(key)) {
                luaA_pushobject(L, key);
            } else if (ttisstring(key) && !isdead(G(L), gcvalue(key))) {
                luaA_pushobject(L, key);
            } else if (ttype(key) == LUA_TDEADKEY && liveStrings.count(gcvalue(key)) != 0) {
                // The collector marks every removed key dead, whether or not its string lives on (a suspended
                // traversal holds it, for one). A string at that address now may also be a newer one: it is the
                // key only if its hash chain leads to this node.
                setsvalue(L, L->top, rawgco2ts(gcvalue(key)));
                incr_top(L);
                if (!ChainReaches(t, probe, i)) {
                    lua_pop(L, 1);
                    continue;
                }
            } else {
                // Unused nodes end up here, as do removed keys such as tables and functions, which
                // hash by address.
                continue;
            }
            // The first key kept fills entries 1 and 2, the second 3 and 4. `found` grows only for
            // keys that are kept, so the list has no gaps and its length can be trusted.
            lua_rawseti(L, dead, 2 * found + 1);
            lua_pushnumber(L, i);
            lua_rawseti(L, dead, 2 * found + 2);
            ++found;
        }
        // The probe lies above the list, so removing it leaves the list on top at the index
        // returned.
        if (probe != 0) lua_remove(L, probe);
        return dead;
    }

    // True when the chain from the main position of the key on top of the stack passes node `target` of `t`.
    bool ChainReaches(const Table* t, int probe, int target) {
        const uint32_t position = ProbeMainPosition(L, probe, lua_gettop(L));
        if (position >= uint32_t(sizenode(t))) return false;
        const Node* n = gnode(t, position);
        // A key can only be found along the chain from its main position, so a string whose chain
        // misses the node is not the key that was there. The step limit ends the walk even on a
        // chain that loops.
        for (int steps = 0; n != nullptr && steps <= sizenode(t); ++steps, n = gnext(n)) {
            if (n == gnode(t, target)) return true;
        }
        return false;
    }

    // The block is written as raw bytes, followed by its metatable and environment as ordinary
    // values. It is registered first, so either of them may refer back to it.
    void WriteUserdata(int index) {
        CheckPersistField(index, LUA_TUSERDATA);
        if (luaL_getmetafield(L, index, "__gc")) {
            Fail("a userdata with a __gc finaliser can be saved only through a __persist function");
        }
        Register(index);
        U8(TAG_USERDATA);
        Bytes(lua_touserdata(L, index), lua_objlen(L, index));
        WriteMetatable(index);
        lua_getfenv(L, index);
        cWhere w(*this, "<environment>");
        WriteValue(lua_gettop(L));
        lua_pop(L, 1);
    }

    std::string FunctionName(const Proto* p) {
        return "function " + ChunkLabel(p->source) + ":" + std::to_string(p->linedefined);
    }

    // Compiles each script once for a save and lists its prototypes. The returned reference stays
    // valid when further scripts are added, because an unordered_map does not move its elements.
    const sChunkIndex& IndexChunk(const std::string& relative, const Proto* forMessage) {
        auto found = chunkIndexes.find(relative);
        if (found != chunkIndexes.end()) return found->second;
        std::string path, why;
        if (!ScriptPath(root, relative, path, why)) Fail(FunctionName(forMessage) + ": " + why);
        if (cLuaVM::LoadScriptFile(L, path.c_str()) != 0) {
            Fail(FunctionName(forMessage) + ": its script does not compile now: " + luaL_optstring(L, -1, "?"));
        }
        const Proto* main = clvalue(L->top - 1)->l.p;
        // Pops the chunk and keeps it reachable for the rest of the save. Fingerprints are cached
        // by address, and a freed prototype could give its address to another one, which would
        // then pick up the wrong fingerprint.
        lua_setfield(L, chunks, relative.c_str());
        sChunkIndex& index = chunkIndexes[relative];
        // Prototypes still to visit, each with its path. From a prototype at {0}, its second child
        // is queued as {0, 1}.
        std::vector<std::pair<const Proto*, std::vector<uint32_t>>> pending{{main, {}}};
        while (!pending.empty()) {
            auto [p, path] = std::move(pending.back());
            pending.pop_back();
            index.entries.push_back({path, Fingerprint(p, fingerprints), p->linedefined});
            for (int i = 0; i < p->sizep; ++i) {
                std::vector<uint32_t> child = path;
                child.push_back(uint32_t(i));
                pending.emplace_back(p->p[i], std::move(child));
            }
        }
        return index;
    }

    // No bytecode is saved, only the script name, line, path and fingerprint. Closures made from
    // the same prototype share one record, and later ones write just its id.
    void WriteProto(const Proto* p) {
        auto found = internalIds.find(p);
        if (found != internalIds.end()) {
            U8(PROTO_REF);
            U32(found->second);
            return;
        }
        internalIds[p] = nextId++;
        std::string relative;
        if (p->source == nullptr || !RelativeScriptName(root, getstr(p->source), relative)) {
            Fail(FunctionName(p) + " did not come from a script file in the script folder");
        }
        const sChunkIndex& index = IndexChunk(relative, p);
        const uint64_t print = Fingerprint(p, fingerprints);
        const sChunkIndex::sEntry* match = nullptr;
        for (const auto& entry : index.entries) {
            if (entry.fingerprint != print) continue;
            if (match == nullptr || (entry.line == p->linedefined && match->line != p->linedefined)) match = &entry;
        }
        if (match == nullptr) Fail(FunctionName(p) + " differs from its script file as it is now");
        U8(PROTO_NEW);
        Bytes(relative.data(), relative.size());
        U32(uint32_t(p->linedefined));
        U32(uint32_t(match->path.size()));
        for (uint32_t i : match->path) U32(i);
        U64(print);
    }

    // The thread whose stack holds an open upvalue's slot; null when that thread is garbage awaiting its sweep.
    lua_State* StackOwner(const TValue* slot) {
        // Mostly a coroutine being written: its own closures share its locals.
        for (lua_State* t : written) {
            // Stack blocks do not overlap, so at most one thread can hold the slot.
            if (slot >= t->stack && slot < t->stack + t->stacksize) return isdead(G(L), obj2gco(t)) ? nullptr : t;
        }
        // Otherwise every thread is looked at, afresh each time: a list kept across collector steps could hold
        // freed ones.
        for (GCObject* o = G(L)->rootgc; o != nullptr; o = o->gch.next) {
            if (o->gch.tt != LUA_TTHREAD) continue;
            lua_State* t = gco2th(o);
            if (slot >= t->stack && slot < t->stack + t->stacksize) return isdead(G(L), o) ? nullptr : t;
        }
        Fail("an open upvalue belongs to no coroutine");
    }

    // A closed upvalue holds its own value, with `v` pointing into itself, while an open one
    // points into a thread's stack. The id lets closures that share a variable go on sharing it
    // after a restore.
    void WriteUpvalue(const LClosure* f, int i) {
        UpVal* uv = f->upvals[i];
        auto found = internalIds.find(uv);
        if (found != internalIds.end()) {
            U8(UPVAL_REF);
            U32(found->second);
            return;
        }
        lua_State* owner = nullptr;
        if (uv->v != &uv->u.value) {
            owner = StackOwner(uv->v);
            if (owner == nullptr) {
                // Finishing the collection frees that thread, which closes the upvalue; everything written so
                // far is held by the reference table.
                lua_gc(L, LUA_GCCOLLECT, 0);
                // Looked up afresh because the collection may have closed the upvalue, in which
                // case the branch for closed ones below takes it.
                if (uv->v != &uv->u.value && (owner = StackOwner(uv->v)) == nullptr) {
                    Fail("an upvalue is open in a coroutine that is being collected");
                }
            }
        }
        if (uv->v == &uv->u.value) {
            // The id is taken before the value is written. If the variable holds a table with
            // another closure over the same variable, that closure finds the id and writes
            // UPVAL_REF.
            internalIds[uv] = nextId++;
            U8(UPVAL_CLOSED);
            luaA_pushobject(L, uv->v);
            WriteValue(lua_gettop(L));
            lua_pop(L, 1);
            return;
        }
        if (owner == L) Fail("an upvalue is open in the coroutine that is saving");
        U8(UPVAL_OPEN);
        setthvalue(L, L->top, owner);
        incr_top(L);
        WriteValue(lua_gettop(L));
        lua_pop(L, 1);
        // The stack of the owner may hold a closure over this same upvalue, in which case writing
        // the owner has already given it an id. The earlier iterator cannot be reused, as
        // insertions may have invalidated it.
        found = internalIds.find(uv);
        if (found != internalIds.end()) {
            U8(OPEN_REF);
            U32(found->second);
            return;
        }
        // Writing the owner may have run a __persist function; the slot must still be in its stack.
        if (uv->v < owner->stack || uv->v >= owner->top) Fail("an open upvalue lies outside its coroutine's stack");
        // Unlike a closed upvalue, an open one takes its id only after its owner is written. A
        // reader has to number it at the same point.
        internalIds[uv] = nextId++;
        U8(OPEN_NEW);
        // Written as a distance from the stack's start, because an address would mean nothing in
        // another process.
        U32(uint32_t(uv->v - owner->stack));
    }

    // Registered before its prototype and upvalues, so a local function that calls itself meets
    // its own id when its upvalue is written.
    void WriteFunction(int index) {
        if (lua_iscfunction(L, index)) Fail("a C function can be saved only as a permanent");
        const LClosure* f = &static_cast<const Closure*>(lua_topointer(L, index))->l;
        Register(index);
        U8(TAG_FUNCTION);
        WriteProto(f->p);
        U8(f->nupvalues);
        // A restore accepts no other environment (see the reader).
        if (f->env != hvalue(gt(L))) Fail(FunctionName(f->p) + " has an environment other than the globals");
        lua_getfenv(L, index);
        {
            cWhere w(*this, "<environment>");
            WriteValue(lua_gettop(L));
        }
        lua_pop(L, 1);
        for (int i = 0; i < f->nupvalues; ++i) {
            // The name only serves error messages. Functions without debug information have no
            // names, hence the "?".
            const char* name = i < f->p->sizeupvalues && f->p->upvalues[i] != nullptr ? getstr(f->p->upvalues[i]) : "?";
            cWhere w(*this, "<upvalue " + std::to_string(i + 1) + " '" + name + "'>");
            WriteUpvalue(f, i);
        }
    }

    static uint32_t Offset(const lua_State* T, const TValue* slot) { return uint32_t(slot - T->stack); }

    // Accepts a coroutine suspended in coroutine.yield, or one with no active call, that is, not
    // yet started or finished. Stack pointers are written as offsets and the instruction pointer
    // as an index into the function's code.
    void WriteThread(int index) {
        lua_State* T = lua_tothread(L, index);
        if (T == L) Fail("the coroutine that is saving cannot save itself");
        // Calls above the base level. A body that yields directly has 2, itself and yield; with
        // one helper in between there are 3.
        const int frames = int(T->ci - T->base_ci);
        const bool yielded = T->status == LUA_YIELD;
        if (yielded) {
            if (f_isLua(T->ci)) Fail("a coroutine suspended in a debug hook cannot be saved");
            if (frames < 2) Fail("a coroutine whose body is a C function cannot be saved");
            // The last frame is left out because it is the yield call itself, a C function, which
            // is checked separately below.
            for (int i = 1; i < frames; ++i) {
                if (!isLua(T->base_ci + i)) Fail("a coroutine suspended inside a C function call cannot be saved");
            }
        } else if (T->status != 0) {
            Fail("a coroutine that failed cannot be saved");
        } else if (frames != 0) {
            Fail("a running coroutine cannot be saved");
        }
        // What a restore accepts (see the reader).
        if (yielded && clvalue(T->ci->func)->c.f != YieldFunction()) {
            Fail("a coroutine suspended other than in coroutine.yield cannot be saved");
        }
        // With no active call, anything above the base is the body and its first arguments,
        // waiting for the first resume. A finished coroutine has nothing there and skips these
        // checks.
        if (!yielded && T->top > T->base) {
            if (!ttisfunction(T->base) || clvalue(T->base)->c.isC) {
                Fail("a coroutine that never ran can be saved only when it starts on a script function");
            }
            for (const TValue* o = T->base + 1; o < T->top; ++o) {
                if (ttisfunction(o) && clvalue(o)->c.isC) Fail("a coroutine that never ran cannot hold a C function");
            }
        }
        if (hvalue(gt(T)) != hvalue(gt(L))) Fail("a coroutine's globals are not the globals");
        // Comes before the stack is written, since closures there may have upvalues open in this
        // same coroutine and will refer to it by id. The entry in `written` lets StackOwner find
        // it quickly.
        Register(index);
        written.push_back(T);
        const uint32_t top = Offset(T, T->top);
        if (top > kMaxStackSlots) Fail("a coroutine's stack is too large");
        U8(TAG_THREAD);
        U8(yielded ? 1 : 0);
        U32(top);
        U32(uint32_t(frames));
        if (yielded) {
            U32(Offset(T, T->base));
            for (int i = 1; i <= frames; ++i) {
                const CallInfo* ci = T->base_ci + i;
                U32(Offset(T, ci->func));
                U32(Offset(T, ci->base));
                U32(Offset(T, ci->top));
                // Script frames store the index of the instruction at which they go on; the yield
                // frame on top has no bytecode and gets 0.
                U32(i < frames ? uint32_t(ci->savedpc - ci_func(ci)->l.p->code) : 0);
                I32(ci->nresults);
                I32(i < frames ? ci->tailcalls : 0);  // a C call never sets its count
            }
        }
        luaA_pushobject(L, gt(T));
        {
            cWhere w(*this, "<coroutine globals>");
            WriteValue(lua_gettop(L));
        }
        lua_pop(L, 1);
        // Slot 0 belongs to the base level and holds no value of the coroutine, so slots start at
        // 1. A top of 1 means that no slots follow.
        for (uint32_t i = 1; i < top; ++i) {
            // A __persist function run meanwhile could disturb the coroutine.
            if (T->status != (yielded ? LUA_YIELD : 0) || T->ci - T->base_ci != frames || Offset(T, T->top) != top) {
                Fail("a coroutine changed while it was being saved");
            }
            // The address is worked out again from `T->stack` on each round, so no pointer into
            // the stack is kept across a nested write.
            luaA_pushobject(L, T->stack + i);
            cWhere w(*this, "<stack slot " + std::to_string(i) + ">");
            WriteValue(lua_gettop(L));
            lua_pop(L, 1);
        }
    }
};

}  // namespace

// Both indices must be absolute, because the writer pushes its own tables before using them. Each
// call uses a new writer, so ids start again at 0. `image` is complete only when this returns
// normally; an error leaves it empty, partly filled or, if the root is refused, as it was.
void WriteImage(lua_State* L, int permanents, int value, const std::string& scriptRoot, std::string& image) {
    std::string why;
    std::string root = CanonicalRoot(scriptRoot, why);
    if (root.empty()) luaL_error(L, "cannot save script state: %s", why.c_str());
    image.clear();
    cImageWriter(L, permanents, std::move(root), image).Run(value);
}

}  // namespace LuaPersist
