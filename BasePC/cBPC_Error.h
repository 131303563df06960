/** @file cBPC_Error.h The one error system: codes, severities, the most severe error since the last clear. */
#pragma once

#include <cstdint>
#include <vector>

#include "cBPC_String.h"

enum : int32_t {
    BPC_SEVERITY_OK = 0,
    BPC_SEVERITY_INFO = 1,
    BPC_SEVERITY_WARNING = 2,
    BPC_SEVERITY_ERROR = 3,
    BPC_SEVERITY_FATAL = 4,
};

// Codes are their row in the built-in table; the table is defined in this order.
enum : int32_t {
    BPC_ERR_OK = 0,
    BPC_ERR_BAD_PARAMS,
    BPC_ERR_OUT_OF_RANGE,
    BPC_ERR_GENERIC,
    BPC_ERR_NO_PLATFORM,
    BPC_ERR_MEMORY,
    BPC_ERR_NON_CRITICAL,
    BPC_ERR_BAD_VERSION,
    BPC_ERR_NO_ITEM,
    BPC_ERR_NOT_INITIALISED,
    BPC_ERR_ALREADY_INITIALISED,
    BPC_ERR_MODAL,
    BPC_ERR_WRONG_LOCALE,
    BPC_ERR_NO_INTERFACE,
    BPC_ERR_NO_CAMERA,
    BPC_ERR_NO_LIGHT,
    BPC_ERR_BAD_SCREEN_POS,
    BPC_ERR_DISPLAY_NOT_INITIALISED,
    BPC_ERR_DISPLAY_SET_RES,
    BPC_ERR_DISPLAY_BUSY,
    BPC_ERR_DISPLAY_BAD_RES,
    BPC_ERR_DISPLAY_PIXEL_FORMAT,
    BPC_ERR_DISPLAY_DC,
    BPC_ERR_PNG_LOAD,
    BPC_ERR_TEXTURE_NOT_PREPARED,
    BPC_ERR_DDS_LOAD,
    BPC_ERR_DDS_UNSUPPORTED,
    BPC_ERR_PVR_LOAD,
    BPC_ERR_BAD_FILE_HANDLE,
    BPC_ERR_FILE,
    BPC_ERR_FILE_LOAD,
    BPC_ERR_FILE_WRITE,
    BPC_ERR_EOF,
    BPC_ERR_NO_FILE,
    BPC_ERR_FILE_NOT_OPEN,
    BPC_ERR_END_OF_BUFFER,
    BPC_ERR_SS_NO_BLOCK_NAME,
    BPC_ERR_SS_NO_LOAD_BUFFER,
    BPC_ERR_SS_PACK_TOO_BIG,
    BPC_ERR_SS_ORIGINAL_TOO_BIG,
    BPC_ERR_SS_BAD_SECTION,
    BPC_ERR_SS_CORRUPT_SAVE,
    BPC_ERR_SS_CORRUPT_LOAD,
    BPC_ERR_SS_NO_DATA,
    BPC_ERR_SS_BAD_BLOCK_SIZE,
    BPC_ERR_EXTENSION_SET,
    BPC_ERR_RESOURCE_UNDEFINED,
    BPC_ERR_RESOURCE_BAD_HANDLE,
    BPC_ERR_BAD_LIGHT_TYPE,
    BPC_ERR_SCENE_NO_LIGHT,
    BPC_ERR_FONT_FILE,
    BPC_ERR_FONT_SIZE,
    BPC_ERR_FONT_ENCODING,
    BPC_ERR_FONT_UV,
    BPC_ERR_FONT_MET,
    BPC_ERR_MATRIX_STACK,
    BPC_ERR_MATRIX_STACK2,
    BPC_ERR_TOO_MANY_ANIMATIONS,
    BPC_ERR_ANIM_ARRAYS,
    BPC_ERR_ANIM_DRIVER,
    BPC_ERR_ANIM_KEYFRAME,
    BPC_ERR_SHADER_COMPILE,
    BPC_ERR_SHADER_LOAD,
    BPC_ERR_CG_CONTEXT,
    BPC_ERR_CG_PROFILE,
    BPC_ERR_CG_GENERAL,
    BPC_ERR_SHADER_TYPE,
    BPC_ERR_NO_SHADER,
    BPC_ERR_SHADER_DAE_STYLE,
    BPC_ERR_SHADER_APPLY,
    BPC_ERR_CGFX_COMPILE,
    BPC_ERR_CGFX_TECHNIQUE,
    BPC_ERR_SHADER_NO_PARAM,
    BPC_ERR_SHADER_FROM_ZEIO,
    BPC_ERR_CG_EFFECT,
    BPC_ERR_CG_TECHNIQUE,
    BPC_ERR_SHADER_PASS,
    BPC_ERR_SHADER_PATCH,
    BPC_ERR_FBO_HANDLE,
    BPC_ERR_FBO_DEPTH,
    BPC_ERR_FBO_INCOMPLETE,
    BPC_ERR_FBO_MISSING_ATTACHMENT,
    BPC_ERR_FBO_DIMENSIONS,
    BPC_ERR_FBO_FORMATS,
    BPC_ERR_FBO_DRAW_BUFFER,
    BPC_ERR_FBO_READ_BUFFER,
    BPC_ERR_FBO_UNSUPPORTED,
    BPC_ERR_FBO_ATTACHMENT,
    BPC_ERR_FBO_COLOUR_BUFFER,
    BPC_ERR_QUESTION_LOAD,
    BPC_ERR_SOUND,
    BPC_ERR_SOUND_DEVICE,
    BPC_ERR_SOUND_CONTEXT,
    BPC_ERR_MESH_VERTEXES,
    BPC_ERR_LUA_GENERAL,
    BPC_ERR_LUA_FILE,
    BPC_ERR_LUA_MEMORY,
    BPC_ERR_LUA_SYNTAX,
    BPC_ERR_LUA_SELECTION,
    BPC_ERR_CONSOLE_BAD_INPUT,
    BPC_ERR_CONSOLE_NO_COMMAND,
    BPC_ERR_CONSOLE_COMMAND_EXISTS,
    BPC_ERR_FILTER_NO_CRITERIA,
    BPC_ERR_BUILTIN_COUNT
};

struct cBPC_ErrorEntry {
    int32_t code = 0;
    char text[256] = {};
    int32_t severity = 0;
};

class cBPC_Error {
public:
    cBPC_Error();
    ~cBPC_Error();
    cBPC_Error(const cBPC_Error&) = delete;
    cBPC_Error& operator=(const cBPC_Error&) = delete;

    // Clears the current error, opens ZStatLog.txt and (re)defines the built-in table.
    void Initialise();
    void DefineDefaultErrors();
    int32_t DefineError(const char* text, int32_t* out_code, int32_t severity);

    // Records `code` when it is more severe than the current one; returns the current code.
    int32_t SetError(int32_t code, const char* file, int32_t line);
    void ClearError();
    // The program goes on after a fatal error it has dealt with (told the user, dropped what it broke): the error
    // cleared and the lock lifted, or every later fault would go unrecorded and pass for success.
    void Recover();
    // Asked after nearly every call of the daily passes: kept beside the current code, not looked up.
    bool IsFatal() const { return current_fatal; }
    bool IsOK() const { return !current_fatal; }
    void Shutdown();
    void ReportLocked() const;

    int32_t GetCurrent() const { return current; }
    int32_t GetLine() const { return line; }
    const cBPC_String& GetFile() const { return file; }
    const cBPC_String& GetMessage() const { return message; }
    bool IsLocked() const { return locked != 0; }
    // Severity of a code; an unknown code is taken as BPC_ERR_GENERIC.
    int32_t GetSeverity(int32_t code) const;
    // Text of a code; an unknown code gives the text of BPC_ERR_GENERIC ("" when the table is empty).
    const char* GetText(int32_t code) const;
    int32_t GetCount() const { return static_cast<int32_t>(table.size()); }
    const cBPC_ErrorEntry* GetEntry(int32_t code) const;

    // Which program logs: the editor logs severities 2 and 3 too.
    void SetEditorLogging(bool on) { editor_logging = on; }

    // Test support: a fresh, unlocked system with the built-in table (never used by the programs).
    void ResetForTests();

private:
    // Every change of the current code or of the table ends here.
    void Refresh_Fatal() { current_fatal = !table.empty() && GetSeverity(current) == BPC_SEVERITY_FATAL; }

    int32_t locked = 0;
    int32_t current = BPC_ERR_OK;
    bool current_fatal = false;
    cBPC_String file;
    int32_t line = 0;
    int32_t next_code = 0;
    std::vector<cBPC_ErrorEntry> table;
    cBPC_String message;
    bool editor_logging = false;
};

// The program's one error system; built on first use, so it exists before anything can raise. Inline: the
// passes ask it millions of times a season, and a call costs more than the first-use check.
[[gnu::always_inline]] inline cBPC_Error& BPC_Error() {
    static cBPC_Error system;
    return system;
}

// Record an error with the reporting file and line; evaluates to the current code.
#define BPC_SETERROR(code) (BPC_Error().SetError((code), __FILE_NAME__, __LINE__))
// True when the current error is fatal: callers return the current code at once.
#define BPC_ISFATAL() (BPC_Error().IsFatal())
