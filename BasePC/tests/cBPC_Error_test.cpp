/** @file cBPC_Error_test.cpp The error table, the most-severe latch, fatal logging and locking. */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// One expected line of the error table. The table test compares the fields with the live entry,
// and the fatality test reads `severity` to predict IsFatal. `name` is used as a trace label, so a
// failure inside the loops tells which code it came from.
struct Row {
    int32_t code;
    const char* name;
    const char* text;
    int32_t severity;
};

// Lookups go by `code`, so the order of the rows does not matter. Texts are compared byte for
// byte: the leading and trailing blanks and the spellings belong to the expected value and must
// not be tidied on one side alone. A new built-in code needs a row here as well as new values for
// the 103s asserted below, including the first code DefineError hands out.
const Row kRows[] = {
    {BPC_ERR_OK, "BPC_ERR_OK", "OK", 0},
    {BPC_ERR_BAD_PARAMS, "BPC_ERR_BAD_PARAMS", "User has defined bad Function or bad input parameters to a method / Function", 4},
    {BPC_ERR_OUT_OF_RANGE, "BPC_ERR_OUT_OF_RANGE", "Value is out of Range", 4},
    {BPC_ERR_GENERIC, "BPC_ERR_GENERIC", "Generic Error Message", 4},
    {BPC_ERR_NO_PLATFORM, "BPC_ERR_NO_PLATFORM", "The platform has not been set", 4},
    {BPC_ERR_MEMORY, "BPC_ERR_MEMORY", "General Error with Memory", 4},
    {BPC_ERR_NON_CRITICAL, "BPC_ERR_NON_CRITICAL", "Non Critical Error Message", 3},
    {BPC_ERR_BAD_VERSION, "BPC_ERR_BAD_VERSION", "Version is bad or older", 3},
    {BPC_ERR_NO_ITEM, "BPC_ERR_NO_ITEM", "An Item does not exist", 3},
    {BPC_ERR_NOT_INITIALISED, "BPC_ERR_NOT_INITIALISED", "This System is not initialised", 4},
    {BPC_ERR_ALREADY_INITIALISED, "BPC_ERR_ALREADY_INITIALISED", "This System is already initialised", 3},
    {BPC_ERR_MODAL, "BPC_ERR_MODAL", "The System is in a Modal State", 2},
    {BPC_ERR_WRONG_LOCALE, "BPC_ERR_WRONG_LOCALE", "Attempting to Load the Wrong Locale", 3},
    {BPC_ERR_NO_INTERFACE, "BPC_ERR_NO_INTERFACE", "Interface is not defined or NULL", 4},
    {BPC_ERR_NO_CAMERA, "BPC_ERR_NO_CAMERA", "Interface Cannot Create Camera", 4},
    {BPC_ERR_NO_LIGHT, "BPC_ERR_NO_LIGHT", "Interface cannot create light", 4},
    {BPC_ERR_BAD_SCREEN_POS, "BPC_ERR_BAD_SCREEN_POS", "Bad Screen Position or Resolution has been defined by the user", 3},
    {BPC_ERR_DISPLAY_NOT_INITIALISED, "BPC_ERR_DISPLAY_NOT_INITIALISED", "Display System has not yet been initialised", 4},
    {BPC_ERR_DISPLAY_SET_RES, "BPC_ERR_DISPLAY_SET_RES", " Display --> Cannot set the requested resolution", 4},
    {BPC_ERR_DISPLAY_BUSY, "BPC_ERR_DISPLAY_BUSY", " Display --> Busy --> Wait?", 2},
    {BPC_ERR_DISPLAY_BAD_RES, "BPC_ERR_DISPLAY_BAD_RES", "Display --> Bad Resolution when trying to set it", 4},
    {BPC_ERR_DISPLAY_PIXEL_FORMAT, "BPC_ERR_DISPLAY_PIXEL_FORMAT", "Display --> Windows --> Bad pixel format", 4},
    {BPC_ERR_DISPLAY_DC, "BPC_ERR_DISPLAY_DC", "Display --> Windows --> Bad View Context DC", 4},
    {BPC_ERR_PNG_LOAD, "BPC_ERR_PNG_LOAD", "Error Loading a PNG File", 2},
    {BPC_ERR_TEXTURE_NOT_PREPARED, "BPC_ERR_TEXTURE_NOT_PREPARED", "Error --> Cant bind to a non existant texture --> Needs Preparing", 2},
    {BPC_ERR_DDS_LOAD, "BPC_ERR_DDS_LOAD", "Error Loading a DDS File", 2},
    {BPC_ERR_DDS_UNSUPPORTED, "BPC_ERR_DDS_UNSUPPORTED", "DDS File we are trying to load is not supported", 3},
    {BPC_ERR_PVR_LOAD, "BPC_ERR_PVR_LOAD", "Error Loading a PVR File", 4},
    {BPC_ERR_BAD_FILE_HANDLE, "BPC_ERR_BAD_FILE_HANDLE", " Bad File Handle", 4},
    {BPC_ERR_FILE, "BPC_ERR_FILE", " General Error Interacting with file", 4},
    {BPC_ERR_FILE_LOAD, "BPC_ERR_FILE_LOAD", "Problem Loading a file", 3},
    {BPC_ERR_FILE_WRITE, "BPC_ERR_FILE_WRITE", "Problem Writing a file", 3},
    {BPC_ERR_EOF, "BPC_ERR_EOF", "End of File", 1},
    {BPC_ERR_NO_FILE, "BPC_ERR_NO_FILE", "File Does Not Exist", 3},
    {BPC_ERR_FILE_NOT_OPEN, "BPC_ERR_FILE_NOT_OPEN", "File not open.. and trying to use...", 3},
    {BPC_ERR_END_OF_BUFFER, "BPC_ERR_END_OF_BUFFER", "We are at the end of the file buffer...", 3},
    {BPC_ERR_SS_NO_BLOCK_NAME, "BPC_ERR_SS_NO_BLOCK_NAME", "Serialiser --> No Block Name", 4},
    {BPC_ERR_SS_NO_LOAD_BUFFER, "BPC_ERR_SS_NO_LOAD_BUFFER", "Serialiser --> No load buffer has been provided when getting a block", 4},
    {BPC_ERR_SS_PACK_TOO_BIG, "BPC_ERR_SS_PACK_TOO_BIG", "Serialiser --> The block about to be loaded has a pack size which is too big for the input buffer", 4},
    {BPC_ERR_SS_ORIGINAL_TOO_BIG, "BPC_ERR_SS_ORIGINAL_TOO_BIG", "Serialiser --> The block about to be loaded has an original size which is too big for the input buffer", 4},
    {BPC_ERR_SS_BAD_SECTION, "BPC_ERR_SS_BAD_SECTION", "Serialiser --> The new section is invalid or being loaded in an inconsistent manner", 4},
    {BPC_ERR_SS_CORRUPT_SAVE, "BPC_ERR_SS_CORRUPT_SAVE", "Serialiser --> Corrput Save", 4},
    {BPC_ERR_SS_CORRUPT_LOAD, "BPC_ERR_SS_CORRUPT_LOAD", "Serialiser --> Corrupt Load", 4},
    {BPC_ERR_SS_NO_DATA, "BPC_ERR_SS_NO_DATA", "Serialiser --> No Data", 2},
    {BPC_ERR_SS_BAD_BLOCK_SIZE, "BPC_ERR_SS_BAD_BLOCK_SIZE", "Serialiser --> Invalid Block Size for saving --> Probably Zero Length", 2},
    {BPC_ERR_EXTENSION_SET, "BPC_ERR_EXTENSION_SET", "Extension Set not supported by the system", 2},
    {BPC_ERR_RESOURCE_UNDEFINED, "BPC_ERR_RESOURCE_UNDEFINED", "Resource is trying to be used but has not yet been defined", 3},
    {BPC_ERR_RESOURCE_BAD_HANDLE, "BPC_ERR_RESOURCE_BAD_HANDLE", "Bad System Handle when trying to create resource", 3},
    {BPC_ERR_BAD_LIGHT_TYPE, "BPC_ERR_BAD_LIGHT_TYPE", "Bad light type", 3},
    {BPC_ERR_SCENE_NO_LIGHT, "BPC_ERR_SCENE_NO_LIGHT", "Cant find light when importing a scene", 3},
    {BPC_ERR_FONT_FILE, "BPC_ERR_FONT_FILE", "Cannot find the font file to load", 4},
    {BPC_ERR_FONT_SIZE, "BPC_ERR_FONT_SIZE", "Cannot Set font face Size", 3},
    {BPC_ERR_FONT_ENCODING, "BPC_ERR_FONT_ENCODING", "Cannot set the font encoding", 3},
    {BPC_ERR_FONT_UV, "BPC_ERR_FONT_UV", "Problem Normalising the font UV information", 3},
    {BPC_ERR_FONT_MET, "BPC_ERR_FONT_MET", "Problem parsing the MET font file", 3},
    {BPC_ERR_MATRIX_STACK, "BPC_ERR_MATRIX_STACK", "Error with the amount of matrix pushes and pops", 4},
    {BPC_ERR_MATRIX_STACK2, "BPC_ERR_MATRIX_STACK2", "Error with the amount of matrix pushes and pops", 4},
    {BPC_ERR_TOO_MANY_ANIMATIONS, "BPC_ERR_TOO_MANY_ANIMATIONS", "Too many animations are being loaded", 4},
    {BPC_ERR_ANIM_ARRAYS, "BPC_ERR_ANIM_ARRAYS", " Cannot allocate the animation tranform arrays", 4},
    {BPC_ERR_ANIM_DRIVER, "BPC_ERR_ANIM_DRIVER", "Cannot Create an Animation Driver - probs out of memory", 4},
    {BPC_ERR_ANIM_KEYFRAME, "BPC_ERR_ANIM_KEYFRAME", "Cannot Load a Keyframe into an animation system", 3},
    {BPC_ERR_SHADER_COMPILE, "BPC_ERR_SHADER_COMPILE", "Error Compiling a Shader", 4},
    {BPC_ERR_SHADER_LOAD, "BPC_ERR_SHADER_LOAD", "Error Loading a Shader", 4},
    {BPC_ERR_CG_CONTEXT, "BPC_ERR_CG_CONTEXT", "Cannot Create the CG Context", 4},
    {BPC_ERR_CG_PROFILE, "BPC_ERR_CG_PROFILE", "Cannot get systems CG profile --> unknown", 3},
    {BPC_ERR_CG_GENERAL, "BPC_ERR_CG_GENERAL", "General CG error", 4},
    {BPC_ERR_SHADER_TYPE, "BPC_ERR_SHADER_TYPE", "Cannot create the Shader --> Unknown shader / program type", 4},
    {BPC_ERR_NO_SHADER, "BPC_ERR_NO_SHADER", " No Shader --> Just Exit --> Not an error", 2},
    {BPC_ERR_SHADER_DAE_STYLE, "BPC_ERR_SHADER_DAE_STYLE", "The Shader DAE file is missing the FXComposer visual Style for the twin scene", 3},
    {BPC_ERR_SHADER_APPLY, "BPC_ERR_SHADER_APPLY", "Cannot Apply the prameters to this shader", 3},
    {BPC_ERR_CGFX_COMPILE, "BPC_ERR_CGFX_COMPILE", "Problem compiling the CGFX filer", 4},
    {BPC_ERR_CGFX_TECHNIQUE, "BPC_ERR_CGFX_TECHNIQUE", "This system cannot support any of the techniqies for this CGFX shader", 3},
    {BPC_ERR_SHADER_NO_PARAM, "BPC_ERR_SHADER_NO_PARAM", "Cannot Find the prameter in the shader", 2},
    {BPC_ERR_SHADER_FROM_ZEIO, "BPC_ERR_SHADER_FROM_ZEIO", "Cannot Create a Shader from the ZEIO Material Import Structure", 4},
    {BPC_ERR_CG_EFFECT, "BPC_ERR_CG_EFFECT", "Cannot Create the CGEffect in the system", 4},
    {BPC_ERR_CG_TECHNIQUE, "BPC_ERR_CG_TECHNIQUE", "Cannot Create the CG Technique", 4},
    {BPC_ERR_SHADER_PASS, "BPC_ERR_SHADER_PASS", "Cannot Add a program to a pass", 4},
    {BPC_ERR_SHADER_PATCH, "BPC_ERR_SHADER_PATCH", "Patching Shader Error --> Includes and Tokens", 4},
    {BPC_ERR_FBO_HANDLE, "BPC_ERR_FBO_HANDLE", "Cannot Create the Framebuffer Handle / Name", 4},
    {BPC_ERR_FBO_DEPTH, "BPC_ERR_FBO_DEPTH", "Cannot Create the Framebuffer DepthBuffer Handle / Name", 4},
    {BPC_ERR_FBO_INCOMPLETE, "BPC_ERR_FBO_INCOMPLETE", "The framebuffer is not complete or ready for rendering to", 4},
    {BPC_ERR_FBO_MISSING_ATTACHMENT, "BPC_ERR_FBO_MISSING_ATTACHMENT", "FBO Missing Attachment", 4},
    {BPC_ERR_FBO_DIMENSIONS, "BPC_ERR_FBO_DIMENSIONS", "FBO --> Incomplete Dimensions", 4},
    {BPC_ERR_FBO_FORMATS, "BPC_ERR_FBO_FORMATS", "FBO --> Incomplete Formats", 4},
    {BPC_ERR_FBO_DRAW_BUFFER, "BPC_ERR_FBO_DRAW_BUFFER", "FBO --> Incomplete Draw Buffer", 4},
    {BPC_ERR_FBO_READ_BUFFER, "BPC_ERR_FBO_READ_BUFFER", "FBO --> Incomplete Read Buffer", 4},
    {BPC_ERR_FBO_UNSUPPORTED, "BPC_ERR_FBO_UNSUPPORTED", "FBO --> Unsupported ", 4},
    {BPC_ERR_FBO_ATTACHMENT, "BPC_ERR_FBO_ATTACHMENT", "FBO --> Incomplete Attachment", 4},
    {BPC_ERR_FBO_COLOUR_BUFFER, "BPC_ERR_FBO_COLOUR_BUFFER", "FBO --> Cannot create colourbuffer Name", 4},
    {BPC_ERR_QUESTION_LOAD, "BPC_ERR_QUESTION_LOAD", "Cannot Load a question from the dbase", 4},
    {BPC_ERR_SOUND, "BPC_ERR_SOUND", "General Error in the sound system", 4},
    {BPC_ERR_SOUND_DEVICE, "BPC_ERR_SOUND_DEVICE", "Cannot Select the preffered OpenAL Device in the sound system", 4},
    {BPC_ERR_SOUND_CONTEXT, "BPC_ERR_SOUND_CONTEXT", "Cannot Create the OpenAL Context in the sound system", 4},
    {BPC_ERR_MESH_VERTEXES, "BPC_ERR_MESH_VERTEXES", "Mesh --> Vertexes --> Load Problem", 4},
    {BPC_ERR_LUA_GENERAL, "BPC_ERR_LUA_GENERAL", "LUA --> General Error", 3},
    {BPC_ERR_LUA_FILE, "BPC_ERR_LUA_FILE", "LUA --> File Error", 3},
    {BPC_ERR_LUA_MEMORY, "BPC_ERR_LUA_MEMORY", "LUA --> Memory Error", 4},
    {BPC_ERR_LUA_SYNTAX, "BPC_ERR_LUA_SYNTAX", "LUA --> Syntax Error", 3},
    {BPC_ERR_LUA_SELECTION, "BPC_ERR_LUA_SELECTION", "LUA --> A Selection has been made but it refers to nothing", 3},
    {BPC_ERR_CONSOLE_BAD_INPUT, "BPC_ERR_CONSOLE_BAD_INPUT", "CONSOLE --> Bad Inputs for command...", 2},
    {BPC_ERR_CONSOLE_NO_COMMAND, "BPC_ERR_CONSOLE_NO_COMMAND", "CONSOLE --> Command Does Not Exist", 4},
    {BPC_ERR_CONSOLE_COMMAND_EXISTS, "BPC_ERR_CONSOLE_COMMAND_EXISTS", "CONSOLE --> Command Already Exists", 4},
    {BPC_ERR_FILTER_NO_CRITERIA, "BPC_ERR_FILTER_NO_CRITERIA", "Filter is missing a Criteria from the registry", 3},
};

// GoogleTest builds a new fixture object for every test, so the folder and the saved values below
// belong to one test and do not carry over to the next.
class ErrorSystem : public ::testing::Test {
protected:
    // The error system and its log are global: each test starts from a fresh log (line numbers from 1) and
    // leaves the log and its folder as it found them.
    void SetUp() override {
        // Both saves come before the assignments that follow; taken later they would hold the
        // test's own log and folder, and TearDown would put those back.
        saved_log = BPC_ErrorLog();
        saved_folder = cBPC_Logger::GetLogsFolder();
        BPC_ErrorLog() = cBPC_Logger();
        // The logs folder is set through a static method, so swapping the logger object does not
        // cover it and it is saved and restored separately. The slash is added here because
        // LogText looks for the log inside this same folder.
        cBPC_Logger::SetLogsFolder((folder.Path() + "/").c_str());
        // Drops the current code and any lock an earlier test left; a lock would make SetError
        // ignore the errors the next test sets.
        BPC_Error().ResetForTests();
        BPC_Error().Initialise();
        // LogText can see the file alone, so the file is the output the tests select.
        BPC_ErrorLog().SetOutputs(BPC_LOG_TO_FILE);
    }
    void TearDown() override {
        // Many tests end with a fatal error current and the system locked. Without this reset,
        // code running later on the same global object would have its errors ignored.
        BPC_Error().ResetForTests();
        BPC_ErrorLog() = saved_log;
        cBPC_Logger::SetLogsFolder(saved_folder.c_str());
    }
    cBPC_Logger saved_log;
    cBPC_String saved_folder;
    // Reads the log anew at each call, so it shows what has been written up to that moment. Before
    // anything is logged the result is an empty string, which the severity test depends on.
    std::string LogText() const { return TestFolder::Read(folder.Path("ZStatLog.txt")); }
    TestFolder folder;
};
}  // namespace

// Compares the live table with kRows in both directions: the loop finds every expected row in the
// table, and the equal counts show that the table holds no further ones.
TEST_F(ErrorSystem, EveryBuiltInRowHasItsCodeTextAndSeverity) {
    ASSERT_EQ(BPC_Error().GetCount(), 103);
    ASSERT_EQ(std::size(kRows), 103u);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const cBPC_ErrorEntry* entry = BPC_Error().GetEntry(row.code);
        // Has to be an ASSERT, since the checks below read through the pointer.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->code, row.code);
        EXPECT_STREQ(entry->text, row.text);
        EXPECT_EQ(entry->severity, row.severity);
    }
    // These two go through GetText, which the loop does not use, and pick texts with a blank at
    // the start and at the end to show that neither is trimmed.
    EXPECT_STREQ(BPC_Error().GetText(BPC_ERR_FILE), " General Error Interacting with file");
    EXPECT_STREQ(BPC_Error().GetText(BPC_ERR_FBO_UNSUPPORTED), "FBO --> Unsupported ");
}

// SetError answers with the code that is current after the call, not with the one passed in.
// Severities here run 2, 3, 3, 2, 0: the first 3 (BPC_ERR_NO_ITEM) replaces the 2, and after that
// an equal or lower severity changes nothing.
TEST_F(ErrorSystem, KeepsTheFirstErrorOfTheHighestSeverity) {
    EXPECT_TRUE(BPC_Error().IsOK());
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_SS_NO_DATA, "a.cpp", 1), BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_NO_ITEM, "src/b.cpp", 2), BPC_ERR_NO_ITEM);
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_NO_FILE, "c.cpp", 3), BPC_ERR_NO_ITEM);
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_SS_NO_DATA, "d.cpp", 4), BPC_ERR_NO_ITEM);
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_OK, "e.cpp", 5), BPC_ERR_NO_ITEM);
    // File and line stay with the error that was kept. The path is cut to its bare name, so
    // "src/b.cpp" becomes "b".
    EXPECT_EQ(BPC_Error().GetFile(), "b");
    EXPECT_EQ(BPC_Error().GetLine(), 2);
    EXPECT_EQ(BPC_Error().GetMessage(), "An Item does not exist");
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_TRUE(LogText().empty());  // the game logs severity 4 only
    BPC_Error().ClearError();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // The same code was refused above while BPC_ERR_NO_ITEM was current; after ClearError it is
    // accepted, because there is nothing of equal severity to hold it back.
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_NO_FILE, "c.cpp", 3), BPC_ERR_NO_FILE);
}

// A fatal error does three things at once: it becomes current, writes one log line and locks the
// system. While the lock holds, SetError changes nothing and logs nothing.
TEST_F(ErrorSystem, FatalErrorIsLoggedOnceAndLocks) {
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_GENERIC, "x.cpp", 7), BPC_ERR_GENERIC);
    EXPECT_TRUE(BPC_Error().IsFatal());
    EXPECT_FALSE(BPC_Error().IsOK());
    EXPECT_TRUE(BPC_Error().IsLocked());
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_MEMORY, "y.cpp", 8), BPC_ERR_GENERIC);
    // The whole file is compared, so a second line for the ignored BPC_ERR_MEMORY would fail here.
    EXPECT_EQ(LogText(), "Log(ZStatLog) ***ERROR*** [1] --> Generic Error Message\n");
    // ClearError sets the code back to OK but leaves the lock. That is why the next SetError,
    // though fatal, answers BPC_ERR_OK, and why the recorded file is still "x" and not "y".
    BPC_Error().ClearError();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_MEMORY, "y.cpp", 8), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().GetFile(), "x");
}

// The program going on after a fatal error it dealt with: later faults are recorded again, and locked anew.
TEST_F(ErrorSystem, RecoveringLiftsTheLockSoLaterFaultsAreRecorded) {
    BPC_SETERROR(BPC_ERR_GENERIC);
    ASSERT_TRUE(BPC_Error().IsLocked());
    // Unlike ClearError, Recover lifts the lock as well as clearing the code, so the same
    // BPC_ERR_MEMORY call that is ignored in the test above is recorded here.
    BPC_Error().Recover();
    EXPECT_FALSE(BPC_Error().IsLocked());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().SetError(BPC_ERR_MEMORY, "y.cpp", 8), BPC_ERR_MEMORY);
    EXPECT_TRUE(BPC_Error().IsFatal());
    EXPECT_TRUE(BPC_Error().IsLocked());
    EXPECT_EQ(BPC_Error().GetFile(), "y");
}

// Takes one code below the table and one far above it; both end up as BPC_ERR_GENERIC, which is
// fatal.
TEST_F(ErrorSystem, UnknownCodesAreTakenAsGeneric) {
    EXPECT_EQ(BPC_Error().SetError(-5, "x.cpp", 1), BPC_ERR_GENERIC);
    // The first call locked the system with BPC_ERR_GENERIC current. Without a reset the second
    // would answer BPC_ERR_GENERIC whatever code it was given, and the check would prove nothing.
    BPC_Error().ResetForTests();
    EXPECT_EQ(BPC_Error().SetError(100000, "x.cpp", 1), BPC_ERR_GENERIC);
    // The plain lookups fall back in the same way, without any error having been set for the code.
    EXPECT_STREQ(BPC_Error().GetText(100000), "Generic Error Message");
    EXPECT_EQ(BPC_Error().GetSeverity(-1), BPC_SEVERITY_FATAL);
}

TEST_F(ErrorSystem, DefineErrorAppendsAfterTheBuiltInRows) {
    // A value DefineError would not hand out, so the check further down shows that a rejected
    // definition leaves the caller's variable alone.
    int32_t code = -7;
    EXPECT_EQ(BPC_Error().DefineError("", &code, 3), -1);
    EXPECT_EQ(BPC_Error().DefineError(nullptr, &code, 3), -1);
    EXPECT_EQ(code, -7);
    // The new code equals the number of rows already there: 103 built-in rows give 103. It is both
    // returned and written through the pointer.
    EXPECT_EQ(BPC_Error().DefineError(std::string(400, 'x').c_str(), &code, 3), 103);
    EXPECT_EQ(code, 103);
    // Texts are cut to 255 characters: of the 400 given, 255 remain.
    EXPECT_EQ(std::string(BPC_Error().GetText(103)).size(), 255u);
}

// With both switches on, errors below fatal reach the log too. Severity 2 gives an INFO line that
// includes file and line, "[w: 12]", while severity 3 gives a WARNING line without them. The two
// kinds share one line counter, hence [1] and [2].
TEST_F(ErrorSystem, EditorLogsWarningsAndErrorsToo) {
    BPC_Error().SetEditorLogging(true);
    BPC_ErrorLog().SetDebug(true);
    BPC_Error().SetError(BPC_ERR_SS_NO_DATA, "w.cpp", 12);
    BPC_Error().SetError(BPC_ERR_NO_ITEM, "e.cpp", 13);
    EXPECT_EQ(LogText(),
              "Log(ZStatLog) INFO [1] --> [w: 12] --> Serialiser --> No Data\n"
              "Log(ZStatLog) ***WARNING*** [2] --> An Item does not exist\n");
}

// IsFatal answers from a flag kept beside the current code: after every change of the code or of the table it
// must say what the table says of the current code.
bool Table_Says_Fatal(const cBPC_Error& system) {
    // The count is tested first because after Shutdown the table is empty and there is no row to
    // judge the current code by; the answer is then false, as IsFatal's must be.
    return system.GetCount() > 0 && system.GetSeverity(system.GetCurrent()) == BPC_SEVERITY_FATAL;
}

TEST_F(ErrorSystem, FatalityFollowsTheTableThroughEveryChangeOfTheCurrentCode) {
    cBPC_Error& system = BPC_Error();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // Recover is needed here, not ClearError: the previous round ended locked, and the row's
        // own error would otherwise be ignored.
        system.Recover();
        EXPECT_FALSE(system.IsFatal());
        system.SetError(row.code, "a.cpp", 1);
        // Checked twice on purpose, first against the expected severity in kRows and then against
        // the live table, so a wrong table and a wrong flag show up as different failures.
        EXPECT_EQ(system.IsFatal(), row.severity == BPC_SEVERITY_FATAL);
        EXPECT_EQ(system.IsFatal(), Table_Says_Fatal(system));
        // IsOK is just the opposite of IsFatal. With BPC_ERR_NO_ITEM current, severity 3, it still
        // answers true; to learn whether any error is set, compare GetCurrent with BPC_ERR_OK.
        EXPECT_EQ(system.IsOK(), !system.IsFatal());
        // A later, more severe error (or one that is ignored) leaves the flag with the code that stays.
        for (const int32_t later : std::initializer_list<int32_t>{BPC_ERR_EOF, BPC_ERR_MODAL, BPC_ERR_NO_ITEM, BPC_ERR_GENERIC, -3, 5000}) {
            // The list climbs through severities 1, 2, 3 and 4 and ends with two unknown codes.
            // Starting from BPC_ERR_EOF, the code moves on at 2, 3 and 4, where the flag turns on;
            // starting from a fatal row, the lock makes all six calls do nothing.
            system.SetError(later, "b.cpp", 2);
            EXPECT_EQ(system.IsFatal(), Table_Says_Fatal(system)) << later;
        }
        // The system is locked by now, so this shows that the flag falls with the code even while
        // the lock stays.
        system.ClearError();
        EXPECT_FALSE(system.IsFatal());
    }

    // A fatal code, then each way of putting the system back.
    struct Step {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*run)(cBPC_Error&);
    };
    // Shutdown appears twice because it leaves an empty table: once the flag is read in that
    // state, and once after the built-in rows are back. Initialise is run on a system that is
    // already in use.
    const Step steps[] = {
        {"ClearError", [](cBPC_Error& s) { s.ClearError(); }},
        {"Recover", [](cBPC_Error& s) { s.Recover(); }},
        {"ResetForTests", [](cBPC_Error& s) { s.ResetForTests(); }},
        {"Shutdown", [](cBPC_Error& s) { s.Shutdown(); }},
        {"Shutdown+Defaults", [](cBPC_Error& s) { s.Shutdown(); s.DefineDefaultErrors(); }},
        {"Initialise", [](cBPC_Error& s) { s.Initialise(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Also brings the table back after the Shutdown step; without rows the next SetError would
        // record nothing.
        system.ResetForTests();
        system.SetError(BPC_ERR_MEMORY, "c.cpp", 3);
        // Makes sure there is a fatal state to undo, or the check after the step would pass
        // without having tested it.
        ASSERT_TRUE(system.IsFatal());
        step.run(system);
        EXPECT_FALSE(system.IsFatal());
        EXPECT_EQ(system.IsFatal(), Table_Says_Fatal(system));
    }

    // Rows defined later are read like the built-in ones.
    system.ResetForTests();
    int32_t warning = -1;
    int32_t fatal = -1;
    // The codes are not known beforehand; DefineError writes them into the two variables, and
    // SetError then uses them like any other.
    system.DefineError("a later warning", &warning, BPC_SEVERITY_WARNING);
    system.DefineError("a later fatal error", &fatal, BPC_SEVERITY_FATAL);
    system.SetError(warning, "d.cpp", 4);
    EXPECT_FALSE(system.IsFatal());
    // The fatal row replaces the warning just set because its severity is higher, by the same rule
    // as for built-in rows.
    system.SetError(fatal, "d.cpp", 5);
    EXPECT_TRUE(system.IsFatal());
    EXPECT_EQ(system.GetCurrent(), fatal);
}

TEST(ErrorSystemLifecycle, ShutdownThenInitialiseRestoresTheBuiltInCodes) {
    // A local object, apart from the global one, so shutting it down cannot disturb other tests
    // and the fixture is not needed.
    cBPC_Error system;
    system.Shutdown();
    EXPECT_TRUE(system.IsOK());
    EXPECT_EQ(system.GetCount(), 0);
    // Without a table nothing is recorded.
    system.Recover();
    // This code is fatal when the table is present. The Recover before it rules out a lock, which
    // leaves the empty table as the reason why nothing is recorded.
    system.SetError(BPC_ERR_GENERIC, "x.cpp", 2);
    EXPECT_TRUE(system.IsOK());
    system.DefineDefaultErrors();
    EXPECT_EQ(system.GetCount(), 103);
    // The last row of kRows, so the rebuilt table is checked at its far end as well as by its
    // count.
    EXPECT_STREQ(system.GetText(BPC_ERR_FILTER_NO_CRITERIA), "Filter is missing a Criteria from the registry");
}

}  // namespace KT_UNITY_FILE
}  // namespace
