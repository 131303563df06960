/** @file cLuaPersist.h Saves Lua values, suspended coroutines included, as byte images that carry no code. */
#pragma once

#include <cstddef>
#include <string>

struct lua_State;

/**
 * Script-state images. A saved game is outside input (players share saves), and Lua 5.1 runs any bytecode it is
 * handed, so an image never holds code: a Lua function's prototype is stored as a reference (its script file
 * relative to the script folder, the index path through nested prototypes, a fingerprint of code and constants)
 * and is compiled again from the script folder on restore, never run for that.
 *
 * Values are written by reference identity, so shared objects and cycles come back shared. Objects found in the
 * permanents table are written as their key. Tables and full userdata honour a `__persist` metafield: false
 * refuses, absent or true saves the object literally; a function is refused, since nothing may run while an
 * image is read.
 *
 * What a restored image may hold is what the game's own code makes: every function environment and every
 * coroutine's globals is the running state's globals; a coroutine that never ran starts on a script function and
 * holds no C function; a suspended one is suspended in coroutine.yield.
 *
 * Every failure, including any corrupt image, is a Lua error inside a protected call: the C++ entry points return
 * false with the message and leave the stack as it was.
 */
class cLuaPersist {
public:
    /** Writes the value at stack index `value` against the table at `permanents` (object -> key) into `image`. */
    static bool Persist(lua_State* L, int permanents, int value, const std::string& scriptRoot, std::string& image,
                        std::string& error);

    /** Restores an image against the table at `permanents` (key -> object); on success pushes the value. */
    static bool Unpersist(lua_State* L, int permanents, const void* data, size_t size, const std::string& scriptRoot,
                          std::string& error);

    /** Script folder used by the Lua-side functions of `luaopen_persist` (kept in the state's registry). */
    static void SetScriptRoot(lua_State* L, const std::string& scriptRoot);
};

/**
 * Opens the Lua-side library: a table with `persist(permanents, value)` -> image text and
 * `unpersist(permanents, image)` -> value, stored as the global named by the first argument when it is a text
 * (default "persist"). Both use the script folder set by `cLuaPersist::SetScriptRoot`.
 */
int luaopen_persist(lua_State* L);
