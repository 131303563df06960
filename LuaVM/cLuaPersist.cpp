/** @file cLuaPersist.cpp Script-state images: entry points, Lua-side library, fingerprints and script paths. */
#include "cLuaPersist.h"

#include <cstring>
#include <filesystem>

#include "cLuaPersist_internal.h"
#include "lapi.h"
#include "ldo.h"
#include "ltable.h"
#include "lualib.h"

namespace LuaPersist {

// Checks script-state images against the script folder and takes the image writer and reader
// through Lua's error handling. The C++ entry points turn stack indexes into offsets, run
// WriteImage or ReadImage under lua_cpcall and hand any error back as text. The Lua-side functions
// call the same two directly, so their errors reach the calling script, and take the folder from
// the registry, where SetScriptRoot must have put it. Path and fingerprint helpers tie a saved
// function to its script file. The registry key is this variable's address, which no script text
// key can equal; its value is not read.
const char kScriptRootKey = 0;

namespace {

// Running 64-bit FNV-1a hash. ReadProto compares the result with the one stored in the image, so
// any change to the constants, the order or the widths fed in makes existing images fail as
// changed scripts.
class cFnv64 {
public:
    void Bytes(const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= b[i];
            hash *= 0x100000001b3ull;
        }
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U32(uint32_t v) {
        // Split by shifts, so the hash does not depend on the machine's byte order: 0x0102 feeds
        // 02 01 00 00.
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Bytes(b, 4);
    }
    void U64(uint64_t v) {
        U32(uint32_t(v));
        U32(uint32_t(v >> 32));
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

}  // namespace

// Line numbers and names stay out: a function pushed down by a blank line keeps its fingerprint,
// while a constant changed from 10 to 11 alters it. The cache goes by address, so it may serve
// only while its prototypes are alive.
uint64_t Fingerprint(const Proto* p, std::unordered_map<const Proto*, uint64_t>& cache) {
    auto found = cache.find(p);
    if (found != cache.end()) return found->second;
    cFnv64 h;
    h.U8(p->numparams);
    h.U8(p->is_vararg);
    h.U8(p->nups);
    h.U8(p->maxstacksize);
    h.U32(uint32_t(p->sizecode));
    for (int i = 0; i < p->sizecode; ++i) h.U32(uint32_t(p->code[i]));
    h.U32(uint32_t(p->sizek));
    for (int i = 0; i < p->sizek; ++i) {
        const TValue* k = &p->k[i];
        // The type byte keeps constants of different types apart, and is all that a nil adds.
        h.U8(uint8_t(ttype(k)));
        if (ttisnumber(k)) {
            uint64_t bits;
            lua_Number n = nvalue(k);
            std::memcpy(&bits, &n, sizeof bits);
            h.U64(bits);
        } else if (ttisstring(k)) {
            // The length goes first so that neighbouring texts cannot run together: "ab", "c"
            // hashes differently from "a", "bc".
            h.U32(uint32_t(tsvalue(k)->len));
            h.Bytes(svalue(k), tsvalue(k)->len);
        } else if (ttisboolean(k)) {
            h.U8(uint8_t(bvalue(k) != 0));
        }
    }
    h.U32(uint32_t(p->sizep));
    // A nested prototype enters as its finished hash, so a change at any depth reaches every
    // function around it.
    for (int i = 0; i < p->sizep; ++i) h.U64(Fingerprint(p->p[i], cache));
    cache[p] = h.Value();
    return h.Value();
}

lua_CFunction YieldFunction() {
    // Taken from a state of its own: the running state's globals are the scripts' to change.
    static const lua_CFunction yield = [] {
        lua_CFunction found = nullptr;
        lua_State* L = luaL_newstate();
        if (L == nullptr) return found;
        lua_pushcfunction(L, luaopen_base);
        if (lua_pcall(L, 0, 0, 0) == 0) {
            lua_getglobal(L, LUA_COLIBNAME);
            if (lua_istable(L, -1)) {
                lua_getfield(L, -1, "yield");
                found = lua_tocfunction(L, -1);
            }
        }
        // The pointer found stays good after the close, since it is the address of native code and
        // not an object of that state. The static keeps the first outcome, a null included.
        lua_close(L);
        return found;
    }();
    return yield;
}

std::string CanonicalRoot(const std::string& scriptRoot, std::string& why) {
    if (scriptRoot.empty()) {
        why = "no script folder is set";
        return {};
    }
    std::error_code ec;
    std::filesystem::path root = std::filesystem::weakly_canonical(scriptRoot, ec);
    // weakly_canonical accepts a path that does not exist, so the folder itself has to be checked
    // here.
    if (ec || !std::filesystem::is_directory(root, ec)) {
        why = "script folder '" + scriptRoot + "' is not a folder";
        return {};
    }
    return root.string();
}

namespace {

// True when `path` (canonical) lies inside `root` (canonical); `relative` gets the '/'-separated rest.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& path, std::string& relative) {
    const std::filesystem::path rel = path.lexically_relative(root);
    // With root /g/scripts, /g/scripts/ai/x.lua gives "ai/x.lua", while /g/scripts2/x.lua gives
    // "../scripts2/x.lua" and is refused below. The comparison goes by path component, not by text
    // prefix; an empty result means that no relative path exists.
    if (rel.empty() || rel.is_absolute()) return false;
    const std::string first = rel.begin()->string();
    if (first == ".." || first == ".") return false;
    relative = rel.generic_string();
    return true;
}

}  // namespace

bool RelativeScriptName(const std::string& canonicalRoot, const char* chunkName, std::string& relative) {
    if (chunkName == nullptr || chunkName[0] != '@' || chunkName[1] == '\0') return false;
    std::error_code ec;
    // Skips the '@' that marks a chunk loaded from a file. Links and ".." are resolved before the
    // comparison with the root.
    const std::filesystem::path path = std::filesystem::weakly_canonical(chunkName + 1, ec);
    if (ec) return false;
    return Inside(canonicalRoot, path, relative);
}

std::string Printable(const std::string& text) {
    std::string printable = text.substr(0, 200);
    for (char& c : printable) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    return printable;
}

bool ScriptPath(const std::string& canonicalRoot, const std::string& relative, std::string& path, std::string& why) {
    // Filled in advance for the early returns below, so `why` holds text even after success and
    // means something only when the result is false.
    why = "script name '" + Printable(relative) + "' leaves the script folder";
    if (relative.empty() || relative.size() > kMaxScriptName || relative.find('\0') != std::string::npos ||
        relative.find('\\') != std::string::npos || relative.front() == '/') {
        return false;
    }
    size_t start = 0;
    // The `<=` allows one more round after a final '/': "ai/" yields "ai", then an empty part,
    // which is refused.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::path(canonicalRoot) / relative, ec);
    std::string inside;
    // The checks above see only the text; this one also catches a link inside the folder that
    // points out of it.
    if (ec || !Inside(canonicalRoot, full, inside)) return false;
    if (!std::filesystem::is_regular_file(full, ec)) {
        why = "script file '" + Printable(relative) + "' is missing";
        return false;
    }
    path = full.string();
    return true;
}

// In a table without live keys a new key lands in its main position, so the node it got is the
// answer. Both indexes must be positive, as they are added to L->base; the stack height ends
// unchanged.
uint32_t ProbeMainPosition(lua_State* L, int probe, int key) {
    lua_pushvalue(L, key);
    lua_pushboolean(L, 1);
    lua_rawset(L, probe);
    Table* t = hvalue(L->base + (probe - 1));
    // The value is the first member of a Node, so the address of the value is that of its node. It
    // is looked up after the rawset, which may have reallocated the nodes.
    const auto* node = reinterpret_cast<const Node*>(luaH_get(t, L->base + (key - 1)));
    const uint32_t position = uint32_t(node - t->node);
    lua_pushvalue(L, key);
    lua_pushnil(L);
    lua_rawset(L, probe);  // a nil value frees the node for the next probe
    return position;
}

std::string ChunkLabel(const TString* source) {
    if (source == nullptr) return "?";
    char out[LUA_IDSIZE];
    luaO_chunkid(out, getstr(source), LUA_IDSIZE);
    return out;
}

}  // namespace LuaPersist

namespace {

using namespace LuaPersist;

// Arguments of a protected entry: caller's stack slots are addressed by their offset from the stack's start,
// since the stack may move while the call runs.
struct sEntry {
    ptrdiff_t permanents;
    ptrdiff_t value;  // value to write, or the slot that receives the restored value
    const std::string* scriptRoot;
    std::string* image;
    const uint8_t* data;
    size_t size;
};

// Takes an index already made positive by AbsoluteIndex; restorestack turns the offset back into
// an address.
ptrdiff_t SlotOffset(lua_State* L, int index) {
    return savestack(L, L->base + (index - 1));
}

// lua_cpcall starts a new frame holding only the sEntry pointer at index 1, so the caller's two
// values are copied in and land at indexes 2 and 3.
int PersistEntry(lua_State* L) {
    auto* e = static_cast<sEntry*>(lua_touserdata(L, 1));
    luaA_pushobject(L, restorestack(L, e->permanents));
    luaA_pushobject(L, restorestack(L, e->value));
    WriteImage(L, lua_gettop(L) - 1, lua_gettop(L), *e->scriptRoot, *e->image);
    return 0;
}

int UnpersistEntry(lua_State* L) {
    auto* e = static_cast<sEntry*>(lua_touserdata(L, 1));
    luaA_pushobject(L, restorestack(L, e->permanents));
    ReadImage(L, lua_gettop(L), e->data, e->size, *e->scriptRoot);
    // lua_cpcall discards results, so the value is written straight into the caller's slot. The
    // address is worked out only now, since reading may have moved the stack.
    setobj2s(L, restorestack(L, e->value), L->top - 1);
    return 0;
}

// Real stack index as an absolute one; 0 for pseudo-indexes and empty slots.
int AbsoluteIndex(lua_State* L, int index) {
    const int top = lua_gettop(L);
    // With five values on the stack, -1 becomes 5, while -6 becomes 0 and is refused.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = top + index + 1;
    return (index >= 1 && index <= top) ? index : 0;
}

// On success the stack is left alone, which keeps a restored value on top. On failure the message
// is copied before lua_settop drops the string that owns it.
bool Finish(lua_State* L, int status, int top, std::string& error) {
    if (status == 0) return true;
    const char* message = lua_tostring(L, -1);
    error = message != nullptr ? message : "error without a message";
    lua_settop(L, top);
    return false;
}

// An unset folder comes back as an empty string, which CanonicalRoot refuses with its own message.
std::string RootFromRegistry(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kScriptRootKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    size_t len = 0;
    const char* root = lua_tolstring(L, -1, &len);
    std::string result = root != nullptr ? std::string(root, len) : std::string();
    lua_pop(L, 1);
    return result;
}

int LuaPersistFunction(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    std::string image;
    WriteImage(L, 1, 2, RootFromRegistry(L), image);
    lua_pushlstring(L, image.data(), image.size());
    return 1;
}

int LuaUnpersistFunction(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    size_t size = 0;
    const char* data = luaL_checklstring(L, 2, &size);
    // Drops extra arguments but keeps the image text at index 2: `data` points into that string,
    // which must stay on the stack while it is read.
    lua_settop(L, 2);
    ReadImage(L, 1, reinterpret_cast<const uint8_t*>(data), size, RootFromRegistry(L));
    return 1;
}

}  // namespace

bool cLuaPersist::Persist(lua_State* L, int permanents, int value, const std::string& scriptRoot, std::string& image,
                          std::string& error) {
    image.clear();
    const int top = lua_gettop(L);
    permanents = AbsoluteIndex(L, permanents);
    value = AbsoluteIndex(L, value);
    if (permanents == 0 || value == 0 || !lua_istable(L, permanents)) {
        error = "saving needs a permanents table and a value on the stack";
        return false;
    }
    sEntry e{SlotOffset(L, permanents), SlotOffset(L, value), &scriptRoot, &image, nullptr, 0};
    const int status = lua_cpcall(L, PersistEntry, &e);
    // An error can come midway through writing, so a partial image is thrown away.
    if (status != 0) image.clear();
    return Finish(L, status, top, error);
}

bool cLuaPersist::Unpersist(lua_State* L, int permanents, const void* data, size_t size, const std::string& scriptRoot,
                            std::string& error) {
    // Taken before the result slot is pushed, so Finish removes that slot too on failure. With
    // three values on the stack, the restored one appears at index 4.
    const int top = lua_gettop(L);
    permanents = AbsoluteIndex(L, permanents);
    if (permanents == 0 || !lua_istable(L, permanents) || (data == nullptr && size != 0)) {
        error = "restoring needs a permanents table on the stack and image bytes";
        return false;
    }
    if (!lua_checkstack(L, 2)) {
        error = "no room on the Lua stack";
        return false;
    }
    lua_pushnil(L);  // receives the restored value
    sEntry e{SlotOffset(L, permanents), SlotOffset(L, top + 1), &scriptRoot, nullptr, static_cast<const uint8_t*>(data),
             size};
    const int status = lua_cpcall(L, UnpersistEntry, &e);
    return Finish(L, status, top, error);
}

void cLuaPersist::SetScriptRoot(lua_State* L, const std::string& scriptRoot) {
    lua_pushlightuserdata(L, const_cast<char*>(&kScriptRootKey));
    lua_pushlstring(L, scriptRoot.data(), scriptRoot.size());
    lua_rawset(L, LUA_REGISTRYINDEX);
}

int luaopen_persist(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"persist", LuaPersistFunction},
        {"unpersist", LuaUnpersistFunction},
        {nullptr, nullptr},
    };
    // Tests the type itself because lua_isstring would also accept a number; an empty text falls
    // back to the default name.
    const char* name = lua_type(L, 1) == LUA_TSTRING && lua_objlen(L, 1) > 0 ? lua_tostring(L, 1) : "persist";
    luaL_register(L, name, functions);
    return 1;
}
