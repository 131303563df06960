/** @file cBPC_Error.cpp The error table and the most-severe-error latch; fatal errors are logged and lock. */
#include "cBPC_Error.h"

#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Logger.h"

namespace {
// Keeps a table of error texts and severities and remembers the most severe error raised so far.
// The constructor fills the table from the built-in rows through DefineError, and further errors
// are appended behind them with the next codes. SetError looks a code up, replaces the current
// error only with a more severe one, and stores its source, line and text. A fatal error also sets
// a lock that makes later SetError calls return at once, until Recover releases it. Shutdown
// empties the table, and Initialise fills it again if it finds it empty.
struct BuiltInRow {
    // Must not be empty: DefineError refuses such a text without using up a code, so each later
    // row would get a code one lower than its position.
    const char* text;
    // Decides whether the error can replace the current one, how it is logged and whether it locks
    // the system.
    int32_t severity;
};

// In code order: a row's position is its code.
constexpr BuiltInRow kBuiltIn[BPC_ERR_BUILTIN_COUNT] = {
    {"OK", BPC_SEVERITY_OK},  // 0 BPC_ERR_OK
    {"User has defined bad Function or bad input parameters to a method / Function", BPC_SEVERITY_FATAL},  // 1 BPC_ERR_BAD_PARAMS
    {"Value is out of Range", BPC_SEVERITY_FATAL},  // 2 BPC_ERR_OUT_OF_RANGE
    {"Generic Error Message", BPC_SEVERITY_FATAL},  // 3 BPC_ERR_GENERIC
    {"The platform has not been set", BPC_SEVERITY_FATAL},  // 4 BPC_ERR_NO_PLATFORM
    {"General Error with Memory", BPC_SEVERITY_FATAL},  // 5 BPC_ERR_MEMORY
    {"Non Critical Error Message", BPC_SEVERITY_ERROR},  // 6 BPC_ERR_NON_CRITICAL
    {"Version is bad or older", BPC_SEVERITY_ERROR},  // 7 BPC_ERR_BAD_VERSION
    {"An Item does not exist", BPC_SEVERITY_ERROR},  // 8 BPC_ERR_NO_ITEM
    {"This System is not initialised", BPC_SEVERITY_FATAL},  // 9 BPC_ERR_NOT_INITIALISED
    {"This System is already initialised", BPC_SEVERITY_ERROR},  // 10 BPC_ERR_ALREADY_INITIALISED
    {"The System is in a Modal State", BPC_SEVERITY_WARNING},  // 11 BPC_ERR_MODAL
    {"Attempting to Load the Wrong Locale", BPC_SEVERITY_ERROR},  // 12 BPC_ERR_WRONG_LOCALE
    {"Interface is not defined or NULL", BPC_SEVERITY_FATAL},  // 13 BPC_ERR_NO_INTERFACE
    {"Interface Cannot Create Camera", BPC_SEVERITY_FATAL},  // 14 BPC_ERR_NO_CAMERA
    {"Interface cannot create light", BPC_SEVERITY_FATAL},  // 15 BPC_ERR_NO_LIGHT
    {"Bad Screen Position or Resolution has been defined by the user", BPC_SEVERITY_ERROR},  // 16 BPC_ERR_BAD_SCREEN_POS
    {"Display System has not yet been initialised", BPC_SEVERITY_FATAL},  // 17 BPC_ERR_DISPLAY_NOT_INITIALISED
    {" Display --> Cannot set the requested resolution", BPC_SEVERITY_FATAL},  // 18 BPC_ERR_DISPLAY_SET_RES
    {" Display --> Busy --> Wait?", BPC_SEVERITY_WARNING},  // 19 BPC_ERR_DISPLAY_BUSY
    {"Display --> Bad Resolution when trying to set it", BPC_SEVERITY_FATAL},  // 20 BPC_ERR_DISPLAY_BAD_RES
    {"Display --> Windows --> Bad pixel format", BPC_SEVERITY_FATAL},  // 21 BPC_ERR_DISPLAY_PIXEL_FORMAT
    {"Display --> Windows --> Bad View Context DC", BPC_SEVERITY_FATAL},  // 22 BPC_ERR_DISPLAY_DC
    {"Error Loading a PNG File", BPC_SEVERITY_WARNING},  // 23 BPC_ERR_PNG_LOAD
    {"Error --> Cant bind to a non existant texture --> Needs Preparing", BPC_SEVERITY_WARNING},  // 24 BPC_ERR_TEXTURE_NOT_PREPARED
    {"Error Loading a DDS File", BPC_SEVERITY_WARNING},  // 25 BPC_ERR_DDS_LOAD
    {"DDS File we are trying to load is not supported", BPC_SEVERITY_ERROR},  // 26 BPC_ERR_DDS_UNSUPPORTED
    {"Error Loading a PVR File", BPC_SEVERITY_FATAL},  // 27 BPC_ERR_PVR_LOAD
    {" Bad File Handle", BPC_SEVERITY_FATAL},  // 28 BPC_ERR_BAD_FILE_HANDLE
    {" General Error Interacting with file", BPC_SEVERITY_FATAL},  // 29 BPC_ERR_FILE
    {"Problem Loading a file", BPC_SEVERITY_ERROR},  // 30 BPC_ERR_FILE_LOAD
    {"Problem Writing a file", BPC_SEVERITY_ERROR},  // 31 BPC_ERR_FILE_WRITE
    {"End of File", BPC_SEVERITY_INFO},  // 32 BPC_ERR_EOF
    {"File Does Not Exist", BPC_SEVERITY_ERROR},  // 33 BPC_ERR_NO_FILE
    {"File not open.. and trying to use...", BPC_SEVERITY_ERROR},  // 34 BPC_ERR_FILE_NOT_OPEN
    {"We are at the end of the file buffer...", BPC_SEVERITY_ERROR},  // 35 BPC_ERR_END_OF_BUFFER
    {"Serialiser --> No Block Name", BPC_SEVERITY_FATAL},  // 36 BPC_ERR_SS_NO_BLOCK_NAME
    {"Serialiser --> No load buffer has been provided when getting a block", BPC_SEVERITY_FATAL},  // 37 BPC_ERR_SS_NO_LOAD_BUFFER
    {"Serialiser --> The block about to be loaded has a pack size which is too big for the input buffer", BPC_SEVERITY_FATAL},  // 38 BPC_ERR_SS_PACK_TOO_BIG
    {"Serialiser --> The block about to be loaded has an original size which is too big for the input buffer", BPC_SEVERITY_FATAL},  // 39 BPC_ERR_SS_ORIGINAL_TOO_BIG
    {"Serialiser --> The new section is invalid or being loaded in an inconsistent manner", BPC_SEVERITY_FATAL},  // 40 BPC_ERR_SS_BAD_SECTION
    {"Serialiser --> Corrput Save", BPC_SEVERITY_FATAL},  // 41 BPC_ERR_SS_CORRUPT_SAVE
    {"Serialiser --> Corrupt Load", BPC_SEVERITY_FATAL},  // 42 BPC_ERR_SS_CORRUPT_LOAD
    {"Serialiser --> No Data", BPC_SEVERITY_WARNING},  // 43 BPC_ERR_SS_NO_DATA
    {"Serialiser --> Invalid Block Size for saving --> Probably Zero Length", BPC_SEVERITY_WARNING},  // 44 BPC_ERR_SS_BAD_BLOCK_SIZE
    {"Extension Set not supported by the system", BPC_SEVERITY_WARNING},  // 45 BPC_ERR_EXTENSION_SET
    {"Resource is trying to be used but has not yet been defined", BPC_SEVERITY_ERROR},  // 46 BPC_ERR_RESOURCE_UNDEFINED
    {"Bad System Handle when trying to create resource", BPC_SEVERITY_ERROR},  // 47 BPC_ERR_RESOURCE_BAD_HANDLE
    {"Bad light type", BPC_SEVERITY_ERROR},  // 48 BPC_ERR_BAD_LIGHT_TYPE
    {"Cant find light when importing a scene", BPC_SEVERITY_ERROR},  // 49 BPC_ERR_SCENE_NO_LIGHT
    {"Cannot find the font file to load", BPC_SEVERITY_FATAL},  // 50 BPC_ERR_FONT_FILE
    {"Cannot Set font face Size", BPC_SEVERITY_ERROR},  // 51 BPC_ERR_FONT_SIZE
    {"Cannot set the font encoding", BPC_SEVERITY_ERROR},  // 52 BPC_ERR_FONT_ENCODING
    {"Problem Normalising the font UV information", BPC_SEVERITY_ERROR},  // 53 BPC_ERR_FONT_UV
    {"Problem parsing the MET font file", BPC_SEVERITY_ERROR},  // 54 BPC_ERR_FONT_MET
    {"Error with the amount of matrix pushes and pops", BPC_SEVERITY_FATAL},  // 55 BPC_ERR_MATRIX_STACK
    {"Error with the amount of matrix pushes and pops", BPC_SEVERITY_FATAL},  // 56 BPC_ERR_MATRIX_STACK2
    {"Too many animations are being loaded", BPC_SEVERITY_FATAL},  // 57 BPC_ERR_TOO_MANY_ANIMATIONS
    {" Cannot allocate the animation tranform arrays", BPC_SEVERITY_FATAL},  // 58 BPC_ERR_ANIM_ARRAYS
    {"Cannot Create an Animation Driver - probs out of memory", BPC_SEVERITY_FATAL},  // 59 BPC_ERR_ANIM_DRIVER
    {"Cannot Load a Keyframe into an animation system", BPC_SEVERITY_ERROR},  // 60 BPC_ERR_ANIM_KEYFRAME
    {"Error Compiling a Shader", BPC_SEVERITY_FATAL},  // 61 BPC_ERR_SHADER_COMPILE
    {"Error Loading a Shader", BPC_SEVERITY_FATAL},  // 62 BPC_ERR_SHADER_LOAD
    {"Cannot Create the CG Context", BPC_SEVERITY_FATAL},  // 63 BPC_ERR_CG_CONTEXT
    {"Cannot get systems CG profile --> unknown", BPC_SEVERITY_ERROR},  // 64 BPC_ERR_CG_PROFILE
    {"General CG error", BPC_SEVERITY_FATAL},  // 65 BPC_ERR_CG_GENERAL
    {"Cannot create the Shader --> Unknown shader / program type", BPC_SEVERITY_FATAL},  // 66 BPC_ERR_SHADER_TYPE
    {" No Shader --> Just Exit --> Not an error", BPC_SEVERITY_WARNING},  // 67 BPC_ERR_NO_SHADER
    {"The Shader DAE file is missing the FXComposer visual Style for the twin scene", BPC_SEVERITY_ERROR},  // 68 BPC_ERR_SHADER_DAE_STYLE
    {"Cannot Apply the prameters to this shader", BPC_SEVERITY_ERROR},  // 69 BPC_ERR_SHADER_APPLY
    {"Problem compiling the CGFX filer", BPC_SEVERITY_FATAL},  // 70 BPC_ERR_CGFX_COMPILE
    {"This system cannot support any of the techniqies for this CGFX shader", BPC_SEVERITY_ERROR},  // 71 BPC_ERR_CGFX_TECHNIQUE
    {"Cannot Find the prameter in the shader", BPC_SEVERITY_WARNING},  // 72 BPC_ERR_SHADER_NO_PARAM
    {"Cannot Create a Shader from the ZEIO Material Import Structure", BPC_SEVERITY_FATAL},  // 73 BPC_ERR_SHADER_FROM_ZEIO
    {"Cannot Create the CGEffect in the system", BPC_SEVERITY_FATAL},  // 74 BPC_ERR_CG_EFFECT
    {"Cannot Create the CG Technique", BPC_SEVERITY_FATAL},  // 75 BPC_ERR_CG_TECHNIQUE
    {"Cannot Add a program to a pass", BPC_SEVERITY_FATAL},  // 76 BPC_ERR_SHADER_PASS
    {"Patching Shader Error --> Includes and Tokens", BPC_SEVERITY_FATAL},  // 77 BPC_ERR_SHADER_PATCH
    {"Cannot Create the Framebuffer Handle / Name", BPC_SEVERITY_FATAL},  // 78 BPC_ERR_FBO_HANDLE
    {"Cannot Create the Framebuffer DepthBuffer Handle / Name", BPC_SEVERITY_FATAL},  // 79 BPC_ERR_FBO_DEPTH
    {"The framebuffer is not complete or ready for rendering to", BPC_SEVERITY_FATAL},  // 80 BPC_ERR_FBO_INCOMPLETE
    {"FBO Missing Attachment", BPC_SEVERITY_FATAL},  // 81 BPC_ERR_FBO_MISSING_ATTACHMENT
    {"FBO --> Incomplete Dimensions", BPC_SEVERITY_FATAL},  // 82 BPC_ERR_FBO_DIMENSIONS
    {"FBO --> Incomplete Formats", BPC_SEVERITY_FATAL},  // 83 BPC_ERR_FBO_FORMATS
    {"FBO --> Incomplete Draw Buffer", BPC_SEVERITY_FATAL},  // 84 BPC_ERR_FBO_DRAW_BUFFER
    {"FBO --> Incomplete Read Buffer", BPC_SEVERITY_FATAL},  // 85 BPC_ERR_FBO_READ_BUFFER
    {"FBO --> Unsupported ", BPC_SEVERITY_FATAL},  // 86 BPC_ERR_FBO_UNSUPPORTED
    {"FBO --> Incomplete Attachment", BPC_SEVERITY_FATAL},  // 87 BPC_ERR_FBO_ATTACHMENT
    {"FBO --> Cannot create colourbuffer Name", BPC_SEVERITY_FATAL},  // 88 BPC_ERR_FBO_COLOUR_BUFFER
    {"Cannot Load a question from the dbase", BPC_SEVERITY_FATAL},  // 89 BPC_ERR_QUESTION_LOAD
    {"General Error in the sound system", BPC_SEVERITY_FATAL},  // 90 BPC_ERR_SOUND
    {"Cannot Select the preffered OpenAL Device in the sound system", BPC_SEVERITY_FATAL},  // 91 BPC_ERR_SOUND_DEVICE
    {"Cannot Create the OpenAL Context in the sound system", BPC_SEVERITY_FATAL},  // 92 BPC_ERR_SOUND_CONTEXT
    {"Mesh --> Vertexes --> Load Problem", BPC_SEVERITY_FATAL},  // 93 BPC_ERR_MESH_VERTEXES
    {"LUA --> General Error", BPC_SEVERITY_ERROR},  // 94 BPC_ERR_LUA_GENERAL
    {"LUA --> File Error", BPC_SEVERITY_ERROR},  // 95 BPC_ERR_LUA_FILE
    {"LUA --> Memory Error", BPC_SEVERITY_FATAL},  // 96 BPC_ERR_LUA_MEMORY
    {"LUA --> Syntax Error", BPC_SEVERITY_ERROR},  // 97 BPC_ERR_LUA_SYNTAX
    {"LUA --> A Selection has been made but it refers to nothing", BPC_SEVERITY_ERROR},  // 98 BPC_ERR_LUA_SELECTION
    {"CONSOLE --> Bad Inputs for command...", BPC_SEVERITY_WARNING},  // 99 BPC_ERR_CONSOLE_BAD_INPUT
    {"CONSOLE --> Command Does Not Exist", BPC_SEVERITY_FATAL},  // 100 BPC_ERR_CONSOLE_NO_COMMAND
    {"CONSOLE --> Command Already Exists", BPC_SEVERITY_FATAL},  // 101 BPC_ERR_CONSOLE_COMMAND_EXISTS
    {"Filter is missing a Criteria from the registry", BPC_SEVERITY_ERROR},  // 102 BPC_ERR_FILTER_NO_CRITERIA
};
}  // namespace

// The table exists from construction, so an error raised before Initialise is still read from it.
cBPC_Error::cBPC_Error() { DefineDefaultErrors(); }

// Shutdown may have run already; clearing the empty table again does no harm.
cBPC_Error::~cBPC_Error() { Shutdown(); }

// Usually finds the table filled by the constructor and leaves it alone, so codes defined since
// then stay valid. The rows are built again only after a Shutdown has emptied it.
void cBPC_Error::Initialise() {
    ClearError();
    BPC_ErrorLog().Open("ZStatLog.txt");
    if (table.empty()) DefineDefaultErrors();
}

void cBPC_Error::DefineDefaultErrors() {
    // A code is its row: after a Shutdown the built-in rows start again at 0.
    if (table.empty()) next_code = 0;
    // Goes through DefineError, which appends. Run on a filled table, this would add a second set
    // of rows under new codes, so Initialise tests for an empty table and ResetForTests clears it
    // first.
    for (int32_t code = 0; code < BPC_ERR_BUILTIN_COUNT; ++code) {
        int32_t assigned = -1;
        DefineError(kBuiltIn[code].text, &assigned, kBuiltIn[code].severity);
    }
}

// Appends a row and returns its code, also through out_code when that is given. Codes are handed
// out in sequence and rows added in the same order, which lets GetEntry use a code directly as an
// index: after the 103 built-in rows, 0 to 102, the next error gets 103.
int32_t cBPC_Error::DefineError(const char* text, int32_t* out_code, int32_t severity) {
    // Refused before next_code moves, so a rejected text leaves no gap between codes and rows. The
    // caller gets -1 and out_code is not written.
    if (text == nullptr || text[0] == '\0') return -1;
    const int32_t code = next_code++;
    if (out_code) *out_code = code;
    cBPC_ErrorEntry entry;
    entry.code = code;
    // A text too long for the buffer is cut. The copy stops one byte short, so the last byte keeps
    // the value the entry was created with.
    std::strncpy(entry.text, text, sizeof entry.text - 1);
    entry.severity = severity;
    // Growing the vector can move its rows, so a pointer obtained from GetEntry must not be kept
    // across a DefineError call.
    table.push_back(entry);
    // The severity of the current error is read through the table, so the fatal state is refreshed
    // when the table changes as well as when the current code does.
    Refresh_Fatal();
    return code;
}

// Returns the row of a code, or the generic row for a code outside the table: with 103 rows, both
// -1 and 500 give row 3. The result is null while the table is empty, so callers must test it.
const cBPC_ErrorEntry* cBPC_Error::GetEntry(int32_t code) const {
    if (table.empty()) return nullptr;
    if (code < 0 || code >= static_cast<int32_t>(table.size())) code = BPC_ERR_GENERIC;
    // Tested again because the substituted generic code is itself out of range in a table with
    // fewer than four rows.
    if (code >= static_cast<int32_t>(table.size())) return nullptr;
    return &table[static_cast<size_t>(code)];
}

int32_t cBPC_Error::GetSeverity(int32_t code) const {
    const cBPC_ErrorEntry* entry = GetEntry(code);
    // An empty table makes every code count as OK, so callers need no check of their own.
    return entry ? entry->severity : BPC_SEVERITY_OK;
}

const char* cBPC_Error::GetText(int32_t code) const {
    const cBPC_ErrorEntry* entry = GetEntry(code);
    return entry ? entry->text : "";
}

// Returns the error in force afterwards, which need not be the one passed in: a locked system or
// an earlier error of equal or higher severity keeps its place.
int32_t cBPC_Error::SetError(int32_t code, const char* source, int32_t source_line) {
    if (locked) return current;
    // An unknown code is taken as the generic error, never read outside the table.
    if (code < 0 || code >= static_cast<int32_t>(table.size())) code = BPC_ERR_GENERIC;
    const cBPC_ErrorEntry* entry = GetEntry(code);
    // The comparison is strict, so among errors of equal severity the first one stays. With 8 (an
    // item does not exist) current, raising 30 (a file load problem) changes nothing, as both have
    // ERROR severity, while the fatal 3 replaces it. An empty table gives a null entry and also
    // leaves the current error alone.
    if (entry == nullptr || entry->severity <= GetSeverity(current)) return current;

    // Set only after the comparison above, which needs the severity of the previous error.
    current = code;
    file.Set(source);
    file.StripPath();  // reports name the source file without folder or extension
    file.RemoveExtension();
    line = source_line;
    message.Set(entry->text);
    Refresh_Fatal();

    // Fatal errors are logged whatever editor_logging says, and before the lock is set. The two
    // milder severities below reach the log only with editor_logging on, each one level lower than
    // its own name; other severities, such as that of the end of file code, are latched without a
    // log line.
    if (entry->severity == BPC_SEVERITY_FATAL) {
        // Passed through "%s" so that a percent sign in a defined text is printed and not read as
        // a format.
        BPC_ErrorLog().Error("%s", entry->text);
        locked = 1;
    } else if (editor_logging && entry->severity == BPC_SEVERITY_ERROR) {
        BPC_ErrorLog().Warning("%s", entry->text);
    } else if (editor_logging && entry->severity == BPC_SEVERITY_WARNING) {
        // This is the one log line that names the source, so it has to come after file and line
        // are stored above.
        BPC_ErrorLog().Info("[%s: %d] --> %s", file.c_str(), line, entry->text);
    }
    return current;
}

// Returns the current code to OK, so an error of any higher severity can be latched again. It
// leaves the lock as it is, and the source file and line keep their last values.
void cBPC_Error::ClearError() {
    current = BPC_ERR_OK;
    message.Clear();
    Refresh_Fatal();
}

// Use this instead of ClearError after a fatal error: ClearError alone resets the code, but
// SetError would still return early on the lock.
void cBPC_Error::Recover() {
    ClearError();
    locked = 0;
}

// Afterwards GetText gives an empty text, GetSeverity gives OK and SetError latches nothing, until
// the default rows are defined again. The current code goes back to OK first, so it does not refer
// to a removed row.
void cBPC_Error::Shutdown() {
    ClearError();
    table.clear();
    table.shrink_to_fit();
    file.Clear();
    Refresh_Fatal();
}

// Writes a seven-line banner through the BPC_ErrorOutput hook and changes no state. The hook is
// tested for each line, so without one nothing is printed.
void cBPC_Error::ReportLocked() const {
    static const char kRow[] = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";  // 61
    const char* lines[] = {kRow, ">>>>>", ">>>>>", ">>>>> System Error - Locked system!!", ">>>>>", ">>>>>", kRow};
    for (const char* l : lines)
        if (BPC_ErrorOutput) BPC_ErrorOutput(l);
}

// Goes further than Shutdown: it also releases the lock, resets the line and turns editor logging
// off, so one test's fatal error does not silence the next. Errors defined beyond the built-in
// ones are lost and their codes are handed out anew.
void cBPC_Error::ResetForTests() {
    locked = 0;
    current = BPC_ERR_OK;
    file.Clear();
    line = 0;
    message.Clear();
    // Has to come before DefineDefaultErrors, which restarts the codes at 0 only for an empty
    // table.
    table.clear();
    next_code = 0;
    editor_logging = false;
    DefineDefaultErrors();
    Refresh_Fatal();
}
