/** @file LS_ScriptTable.h The game's VM started in a test folder with the bindings, and binding calls checked row by row. */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "LS_Groups.h"
#include "LS_Initialise.h"
#include "TestFolder.h"
#include "cBPC_File.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cBPC_ThreadLock.h"
#include "cBPC_TypeID_System.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "cSS_System.h"
#include "lauxlib.h"

namespace ls_test {

// One binding call: a Lua expression, the results it gives as written back ("7003, true, \"x\", nil, handle"),
// or the text of the Lua error it raises; what it prints (null: nothing at all) and the error it leaves recorded.
struct LS_ScriptRow {
    const char* call;
    const char* results = "";
    const char* raises = nullptr;
    const char* prints = nullptr;
    int32_t error = BPC_ERR_OK;
};

inline std::vector<std::string>& Printed() {
    static std::vector<std::string> lines;
    return lines;
}
inline void CapturePrint(const char* text) { Printed().emplace_back(text != nullptr ? text : ""); }
// Warnings arrive framed by rows of dashes; the frame lines are not counted.
inline std::vector<std::string> PrintedText() {
    std::vector<std::string> text;
    for (const std::string& line : Printed())
        if (line.find_first_not_of('-') != std::string::npos) text.push_back(line);
    return text;
}
inline bool PrintedContains(const std::string& part) {
    for (const std::string& line : PrintedText())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A value as a row writes it.
inline std::string Describe(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL: return "nil";
        case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER: {
            char text[64];
            std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, index));
            return text;
        }
        case LUA_TSTRING: return "\"" + std::string(lua_tostring(L, index)) + "\"";
        case LUA_TLIGHTUSERDATA: return lua_touserdata(L, index) != nullptr ? "handle" : "null handle";
        default: return lua_typename(L, lua_type(L, index));
    }
}

// The working folder holds paths.txt ("[LUA] <LUA> /lua/" unless a test writes its own) and lua/main.lua, which
// sets `main_ran`; the program VM is started on it with the type registry, debug prints captured.
class LS_Session : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        Printed().clear();
        BPC_DebugOutput = CapturePrint;
        previous_folder = std::filesystem::current_path();
        std::filesystem::create_directories(folder.Path("work/lua"));
        std::filesystem::current_path(folder.Path("work"));
        cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
        ASSERT_EQ(BPC_System().GetTypes().Initialise(), BPC_ERR_OK);
        Write("lua/main.lua", "main_ran = true\n");
        UsePaths("[LUA] <LUA> /lua/\n");
        StartVM();
    }
    void TearDown() override {
        LS_Restore_Groups();
        LS_Set_Check_Hook(nullptr);
        LUA_ProcessFactory().Clear();
        LUA_ProcessFactory().SetScriptRoot(".");
        LUA_VM().Reset();
        BPC_Paths().Clear();
        BPC_DebugOutput = BPC_DefaultDebugOutput;
        std::filesystem::current_path(previous_folder);
        cBPC_Logger::SetLogsFolder("");
        BPC_Error().ResetForTests();
        EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
    }

    // A file below the working folder.
    std::string Write(const std::string& name, const std::string& text) const { return folder.Write("work/" + name, text); }
    // paths.txt replaced and read again; the scripts' root is the Lua folder it names.
    void UsePaths(const std::string& text) {
        Write("paths.txt", "[ENGLISH] <ENGLISH> /english/\n" + text);
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        LUA_ProcessFactory().SetScriptRoot(folder.Path("work/lua").c_str());
    }
    // A fresh VM with a one-text locale table; the permanents list holds the reserved names only.
    void StartVM() {
        Write("english/l_string.sin", std::string("Zero\0", 5));
        Write("english/l_string.sof", std::string(4, '\0'));
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    }
    // The start-up of the bindings, expected to succeed.
    void Initialise() {
        ASSERT_EQ(LS_Initialise(), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
        ASSERT_TRUE(Global("main_ran") == "true");
    }
    static lua_State* State() { return LUA_MainState(); }
    static std::string Global(const char* name) {
        lua_State* L = State();
        lua_getglobal(L, name);
        const std::string value = Describe(L, -1);
        lua_pop(L, 1);
        return value;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const cBPC_String& name : LUA_VM().GetNames()) names.emplace_back(name.c_str());
        return names;
    }

    // The game written to `path` through every section the serialiser holds, and read back; each answers the
    // serialiser's result.
    static int32_t SaveGame(const std::string& path, std::vector<uint8_t>& buffer) {
        cBPC_File file;
        return SS_System().Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    static int32_t LoadGame(const std::string& path, std::vector<uint8_t>& buffer) {
        cBPC_File file;
        file.Open(path.c_str(), BPC_FILE_READ_BINARY);
        return SS_System().Load(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }

    // The names of the Lua state's globals: a binding must never leave one behind.
    static std::set<std::string> GlobalNames() {
        std::set<std::string> names;
        lua_State* L = State();
        lua_pushnil(L);
        while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
            lua_pop(L, 1);
            names.insert(Describe(L, -1));
        }
        return names;
    }

    // Each row's call runs as a chunk of its own ("=row"), from a clean error system and print capture.
    static void RunTable(std::span<const LS_ScriptRow> rows) {
        lua_State* L = State();
        ASSERT_NE(L, nullptr);
        for (const LS_ScriptRow& row : rows) {
            SCOPED_TRACE(row.call);
            BPC_Error().ResetForTests();
            Printed().clear();
            const int top = lua_gettop(L);
            const std::string chunk = std::string("return ") + row.call;
            int status = luaL_loadbuffer(L, chunk.data(), chunk.size(), "=row");
            if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
            if (status != 0) {
                const std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
                if (row.raises == nullptr)
                    ADD_FAILURE() << "raised: " << message;
                else
                    EXPECT_NE(message.find(row.raises), std::string::npos) << message;
            } else {
                std::string results;
                for (int i = top + 1; i <= lua_gettop(L); ++i) results += (i > top + 1 ? ", " : "") + Describe(L, i);
                if (row.raises != nullptr) ADD_FAILURE() << "returned " << results << " instead of raising";
                else EXPECT_EQ(results, row.results);
            }
            lua_settop(L, top);
            if (row.prints == nullptr)
                EXPECT_TRUE(PrintedText().empty()) << PrintedText().front();
            else
                EXPECT_TRUE(PrintedContains(row.prints)) << (PrintedText().empty() ? "nothing printed" : PrintedText().front());
            EXPECT_EQ(BPC_Error().GetCurrent(), row.error) << BPC_Error().GetFile().c_str();
        }
        BPC_Error().ResetForTests();
    }

    TestFolder folder;
    std::filesystem::path previous_folder;
};

}  // namespace ls_test
