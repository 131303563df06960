# Lua 5.1 (Debian's lua5.1 source package, fetched by scripts/setup into a cache outside the
# repository) as the static library `lua51`, compiled as C++ so that Lua errors unwind C++
# destructors. The game wants LUA_MINSTACK 100 (a new state then has 205 stack slots), so the
# sources are copied into the build folder with a patched lua.h: a quoted include looks beside the
# including file first, so patching only a header copy placed earlier on the include path would
# leave the library's own sources seeing the stock value. ldo.c is patched to refuse precompiled chunks, ltable.c
# to take the key -2^31 without overflow. The string, table and base libraries charge the work a call does past its
# one instruction (pattern steps, searched places, moved elements, comparisons, collections) through lua_ktcharge,
# which the game points at its scripts' instruction budget: one call could otherwise run for hours.
set(KT_LUA_CACHE "$ENV{KT_LUA_CACHE}" CACHE PATH "Unpacked lua5.1 source package (from scripts/setup)")
if(NOT KT_LUA_CACHE)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_kt_lua_root "$ENV{XDG_CACHE_HOME}")
  else()
    set(_kt_lua_root "$ENV{HOME}/.cache")
  endif()
  set(KT_LUA_CACHE "${_kt_lua_root}/kt2012/lua5.1" CACHE PATH "Unpacked lua5.1 source package (from scripts/setup)" FORCE)
endif()

set(_kt_lua_src "${KT_LUA_CACHE}/src")
if(NOT EXISTS "${_kt_lua_src}/lapi.c" OR NOT EXISTS "${_kt_lua_src}/lua.h")
  message(FATAL_ERROR "Lua 5.1 source not found in ${KT_LUA_CACHE}: run scripts/setup (or set KT_LUA_CACHE)")
endif()

# Replaces `old` by `new` in the text held by the variable `var` (set from `from` when given); fails the
# configure when `old` is not there, so that a changed source is never built unpatched.
function(kt_lua_patch var old new)
  if(ARGC GREATER 3)
    set(_text "${ARGV3}")
  else()
    set(_text "${${var}}")
  endif()
  string(FIND "${_text}" "${old}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "Lua 5.1: the text to patch was not found: ${old}")
  endif()
  string(REPLACE "${old}" "${new}" _text "${_text}")
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

set(KT_LUA_BUILD_SRC "${CMAKE_BINARY_DIR}/lua51/src")
file(GLOB _kt_lua_files CONFIGURE_DEPENDS "${_kt_lua_src}/*.c" "${_kt_lua_src}/*.h")
set(_kt_lua_sources)
foreach(_f IN LISTS _kt_lua_files)
  get_filename_component(_name "${_f}" NAME)
  if(_name STREQUAL "lua.c" OR _name STREQUAL "luac.c")
    continue()
  endif()
  if(_name MATCHES "^(lua\\.h|ldo\\.c|ltable\\.c|lstrlib\\.c|ltablib\\.c|lbaselib\\.c)$")
    file(READ "${_f}" _original)
    if(_name STREQUAL "lua.h")
      string(REGEX REPLACE "#define[ \t]+LUA_MINSTACK[ \t]+[0-9]+" "#define LUA_MINSTACK\t100" _patched "${_original}")
      kt_lua_patch(_patched "typedef struct lua_State lua_State;\n"
        "typedef struct lua_State lua_State;\n\n/* Work a library call does past its own instruction, charged to the running script's budget (may raise\n   an error); none while null. */\nextern void (*lua_ktcharge) (lua_State *L, size_t units);\n")
    elseif(_name STREQUAL "lstrlib.c")
      kt_lua_patch(_patched "#include \"lualib.h\"\n"
        "#include \"lualib.h\"\n\nvoid (*lua_ktcharge) (lua_State *L, size_t units) = NULL;\n#define KT_CHARGE(L, n) do { if (lua_ktcharge != NULL) lua_ktcharge((L), (size_t)(n)); } while (0)\n" "${_original}")
      # A pattern's steps: backtracking makes them grow as a power of the subject's length.
      kt_lua_patch(_patched "  init: /* using goto's to optimize tail recursion */\n"
        "  init: /* using goto's to optimize tail recursion */\n  KT_CHARGE(ms->L, 1);\n")
      # A plain search compares up to the whole needle at each place its first character is found.
      kt_lua_patch(_patched "static const char *lmemfind (const char *s1, size_t l1,"
        "static const char *lmemfind (lua_State *L, const char *s1, size_t l1,")
      kt_lua_patch(_patched "      init++;   /* 1st char is already checked */\n"
        "      KT_CHARGE(L, l2 / 64 + 1);\n      init++;   /* 1st char is already checked */\n")
      kt_lua_patch(_patched "lmemfind(s+init, l1-init, p, l2)" "lmemfind(L, s+init, l1-init, p, l2)")
      # Repeating the empty string gives it at once; a short one loops once a piece besides the bytes the heap's
      # growth charges.
      kt_lua_patch(_patched "  while (n-- > 0)\n    luaL_addlstring(&b, s, l);"
        "  if (l == 0) n = 0;\n  if (n > 0) KT_CHARGE(L, n / 128);\n  while (n-- > 0)\n    luaL_addlstring(&b, s, l);")
    elseif(_name STREQUAL "ltablib.c")
      set(_patched "${_original}")
      kt_lua_patch(_patched "#include \"lualib.h\"\n"
        "#include \"lualib.h\"\n\n#define KT_CHARGE(L, n) do { if (lua_ktcharge != NULL) lua_ktcharge((L), (size_t)(n)); } while (0)\n")
      kt_lua_patch(_patched "      for (i = e; i > pos; i--) {  /* move up elements */"
        "      if (e > pos) KT_CHARGE(L, (long long)e - pos);\n      for (i = e; i > pos; i--) {  /* move up elements */")
      kt_lua_patch(_patched "  for ( ;pos<e; pos++) {" "  if (e > pos) KT_CHARGE(L, (long long)e - pos);\n  for ( ;pos<e; pos++) {")
      kt_lua_patch(_patched "  luaL_buffinit(L, &b);\n  for (; i < last; i++) {"
        "  luaL_buffinit(L, &b);\n  if (last > i) KT_CHARGE(L, (long long)last - i);\n  for (; i < last; i++) {")
      kt_lua_patch(_patched "static int sort_comp (lua_State *L, int a, int b) {\n"
        "static int sort_comp (lua_State *L, int a, int b) {\n  KT_CHARGE(L, 1);\n")
      kt_lua_patch(_patched "    lua_pop(L, 1);  /* remove value */\n" "    lua_pop(L, 1);  /* remove value */\n    KT_CHARGE(L, 1);\n")
    elseif(_name STREQUAL "lbaselib.c")
      set(_patched "${_original}")
      # A full collection walks the whole heap.
      kt_lua_patch(_patched "  int ex = luaL_optint(L, 2, 0);\n  int res = lua_gc(L, optsnum[o], ex);"
        "  int ex = luaL_optint(L, 2, 0);\n  int res;\n  if ((optsnum[o] == LUA_GCCOLLECT || optsnum[o] == LUA_GCSTEP) && lua_ktcharge != NULL)\n    lua_ktcharge(L, (size_t)lua_gc(L, LUA_GCCOUNT, 0) * 16);\n  res = lua_gc(L, optsnum[o], ex);")
    elseif(_name STREQUAL "ltable.c")
      # The array test subtracts 1 from the key as a signed int: the key -2^31 (t[-2147483648]) overflows.
      # Subtracted as unsigned, it wraps to a large index that fails the same test.
      string(REPLACE "if (cast(unsigned int, key-1) < cast(unsigned int, t->sizearray))"
        "if (cast(unsigned int, key) - 1u < cast(unsigned int, t->sizearray))"
        _patched "${_original}")
    else()
      # Precompiled chunks are bytecode that Lua 5.1 runs unchecked: crafted bytecode reaches native
      # code. The game's scripts are source, so every loader (load, loadstring, loadfile, dofile,
      # require) refuses them.
      string(REPLACE "tf = ((c == LUA_SIGNATURE[0]) ? luaU_undump : luaY_parser)(L, p->z,\n                                                             &p->buff, p->name);"
        "if (c == LUA_SIGNATURE[0]) {\n    luaO_pushfstring(L, \"%s: precompiled chunks are not loaded\", p->name);\n    luaD_throw(L, LUA_ERRSYNTAX);\n  }\n  tf = luaY_parser(L, p->z, &p->buff, p->name);"
        _patched "${_original}")
    endif()
    if(_patched STREQUAL _original)
      message(FATAL_ERROR "The expected text to patch was not found in ${_f}")
    endif()
    # Written beside the copy and copied over it only when it differs, so a re-configure does not
    # rebuild everything.
    file(WRITE "${CMAKE_BINARY_DIR}/lua51/${_name}.patched" "${_patched}")
    configure_file("${CMAKE_BINARY_DIR}/lua51/${_name}.patched" "${KT_LUA_BUILD_SRC}/${_name}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_f}")
  else()
    configure_file("${_f}" "${KT_LUA_BUILD_SRC}/${_name}" COPYONLY)
  endif()
  if(_name MATCHES "\\.c$")
    list(APPEND _kt_lua_sources "${KT_LUA_BUILD_SRC}/${_name}")
  endif()
endforeach()

# Debian's luaconf.h takes the multiarch triplet (for its C module path) from a header its build
# generates.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(_kt_lua_multiarch "${CMAKE_LIBRARY_ARCHITECTURE}")
else()
  set(_kt_lua_multiarch "${CMAKE_SYSTEM_PROCESSOR}-linux-gnu")
endif()
file(WRITE "${CMAKE_BINARY_DIR}/lua51/multiarch.h.new"
  "#ifndef _LUA_DEB_MULTIARCH_\n#define _LUA_DEB_MULTIARCH_\n"
  "#define DEB_HOST_MULTIARCH \"${_kt_lua_multiarch}\"\n#endif\n")
configure_file("${CMAKE_BINARY_DIR}/lua51/multiarch.h.new" "${KT_LUA_BUILD_SRC}/lua5.1-deb-multiarch.h" COPYONLY)

set_source_files_properties(${_kt_lua_sources} PROPERTIES LANGUAGE CXX)
add_library(lua51 STATIC ${_kt_lua_sources})
# The patched copy (and the internal headers beside it) come before anything else.
target_include_directories(lua51 BEFORE PUBLIC "${KT_LUA_BUILD_SRC}")
target_compile_definitions(lua51 PUBLIC LUA_USE_LINUX)
# Third-party code: its warnings are not ours to fix.
target_compile_options(lua51 PRIVATE -w)
if(KT_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Lua's own table code casts doubles of any size to int (the literal 1e308 does it), as built by Debian.
  target_compile_options(lua51 PRIVATE -fno-sanitize=float-cast-overflow)
endif()
target_link_libraries(lua51 PUBLIC m ${CMAKE_DL_LIBS})
