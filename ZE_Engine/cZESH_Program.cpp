/** @file cZESH_Program.cpp Programs: source read from the shader folder, patched, compiled, parameters copied. */
#include "cZESH_Program.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cZESH_Manager.h"
#include "cZE_File.h"

namespace {
// Turns a shader source file into a compiled vertex or fragment program and keeps its own copies
// of the parameters it uses. Load runs the whole chain: it reads the text, Patch expands the '$'
// tokens, the backend compiles the result, and BindParams clones the manager's parameters that
// have a uniform. Bind then makes the program current and uploads the copies that changed.
// Failures travel through the shared error state, so the steps are checked with BPC_ISFATAL rather
// than by their return values. The current manager supplies folder, context, profiles and
// parameter models.
int32_t Program_Raise(int32_t code, int32_t line) { return BPC_Error().SetError(code, "cZESH_Program", line); }

// An include that names itself would grow the text without end.
constexpr int32_t MAX_PATCHES = 256;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again in the same call.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, and the loop would not end.
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Text made only of white space gives an empty string, which Patch treats as a missing include
// name.
std::string Trimmed(const std::string& text) {
    const char* space = "\t\n\r ";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string SlashPath(std::string path) {
    ReplaceAll(path, "\\", "/");
    // The search resumes at the same place after an erase, so longer runs collapse too: "a///b"
    // becomes "a//b", then "a/b".
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at)) path.erase(at, 1);
    return path;
}

// Null counts as empty text. Empty lines in the middle are printed, but a final newline adds no
// extra line: "a\n\nb\n" gives "a", "" and "b".
void PrintLines(const char* text) {
    const std::string all = text ? text : "";
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        BPC_Printf("%s\n", all.substr(start, end - start).c_str());
        start = end + 1;
    }
}

const char* const kDashes = "---------------------------------------------------------\n";
}  // namespace

void cZESH_Program::Reset() {
    name.clear();
    path.clear();
    entry.clear();
    kind = 0;
    // Read before the flags are cleared, because the manager is told only about a program that got
    // as far as connecting its parameters.
    const bool loaded = (flags & FLAG_LOADED) != 0;
    flags &= ~((1 << 0) | FLAG_LOADED);
    // Has to run before the list and the index table are emptied, while the copies can still be
    // reached. The manager may already be gone, since the destructor ends up here too.
    if (loaded && cZESH_Manager::GetCurrent()) cZESH_Manager::GetCurrent()->DisconnectProgramParams(this);
    list.Clear();
    for (cZESH_Param*& p : params) p = nullptr;
    if (handle) ZESH_Backend().DestroyProgram(handle);
    // Zeroed so that a second Reset, such as the one in the destructor, does not destroy the same
    // program twice.
    handle = 0;
}

// Bad arguments are refused before Reset, so such a call leaves a program that is already loaded
// as it was.
int32_t cZESH_Program::Load(int32_t program_kind, const char* file, const char* program_name, const char* entry_name) {
    if (program_kind != KIND_VERTEX && program_kind != KIND_FRAGMENT) return Program_Raise(BPC_ERR_BAD_PARAMS, 128);
    if (file == nullptr || program_name == nullptr || entry_name == nullptr) return Program_Raise(BPC_ERR_BAD_PARAMS, 129);
    Reset();
    name = program_name;
    entry = entry_name;
    kind = program_kind;
    cZESH_Manager* manager = cZESH_Manager::GetCurrent();
    path = (manager ? manager->GetFolder() : std::string()) + file;

    cZE_File source;
    source.LoadText(path.c_str());
    if (source.GetData() == nullptr) {
        // Without one of its programs the engine cannot draw: start-up stops here.
        BPC_ErrorPrintf("Cannot Load Program %s\n", path.c_str());
        // The message above needs the path, so Reset, which clears it, comes last.
        Program_Raise(BPC_ERR_SHADER_LOAD, 140);
        Reset();
        return BPC_Error().GetCurrent();
    }
    std::string patched;
    // The bytes are first copied by their size into a string, so that Patch gets text that ends in
    // a zero.
    Patch(this, std::string(source.GetData(), static_cast<size_t>(source.GetSize())).c_str(), patched);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Cannot Patch Shader --> %s", name.c_str());
        return Program_Raise(BPC_ERR_SHADER_PATCH, 181);
    }

    const int32_t profile = manager ? (kind == KIND_VERTEX ? manager->GetVertexProfile() : manager->GetFragmentProfile())
                                    : ZESH_PROFILE_UNKNOWN;
    BPC_Printf("%s", kDashes);
    if (kind == KIND_VERTEX)
        BPC_Printf("Compiling VERTEX Program --> %s\n", path.c_str());
    else
        BPC_Printf("Compiling FRAGMENT Program --> %s\n", path.c_str());
    BPC_Printf("%s", kDashes);

    cZESH_Backend& runtime = ZESH_Backend();
    handle = runtime.CreateProgram(manager ? manager->GetContext() : 0, patched.c_str(), profile, entry.c_str());
    // Printed after success as well, so that compiler warnings show up.
    PrintListing();
    CheckProgramError();
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Problem Loading Shader %s", path.c_str());
        return Program_Raise(BPC_ERR_CG_GENERAL, 259);
    }
    BPC_Printf("No Errors..\n");
    if (handle == 0) return BPC_Error().GetCurrent();
    runtime.LoadProgram(handle);
    BindParams();
    // Set before the last check, so that the Reset after a failure also disconnects the parameters
    // just bound.
    flags |= FLAG_LOADED;
    CheckProgramError();
    if (BPC_ISFATAL()) {
        BPC_Printf("Problem Loading Shader %s", path.c_str());
        Reset();
    }
    return BPC_Error().GetCurrent();
}

// Each round handles the first '$' in the text and replaces every occurrence of its token, until
// no '$' is left. A '$' that starts neither known token is an error, even inside a shader comment.
int32_t cZESH_Program::Patch(const cZESH_Program* program, const char* source, std::string& output) {
    output = source ? source : "";
    const char* program_name = program ? program->name.c_str() : "";
    size_t at = output.find('$');
    for (int32_t patches = 0; at != std::string::npos; ++patches) {
        const size_t end = output.find('\n', at);
        // The token is the whole rest of the line, so nothing else may follow an include on its
        // line.
        const std::string token = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (token.empty() || patches >= MAX_PATCHES) {
            BPC_ErrorPrintf("Cannot Patch Shader --> Unidentified Token %s", token.c_str());
            return Program_Raise(BPC_ERR_SHADER_PATCH, 570);
        }
        if (token.find("$FILE") != std::string::npos) {
            // Strips the token down to the bare file name: `$FILE "lights.cg"` becomes
            // `lights.cg`.
            std::string include = token;
            ReplaceAll(include, "$FILE", "");
            ReplaceAll(include, "\"", "");
            include = Trimmed(include);
            const char* folder = BPC_Paths().GetPath("<SHADER>", "[SHADER]");
            const std::string include_path = SlashPath(std::string(folder ? folder : "") + include);
            BPC_Printf("cZESH_Program::Patch --> Patching Shader --> %s with File [ %s ]", program_name,
                       include_path.c_str());
            cBPC_File file;
            const char* text = nullptr;
            int32_t size = 0;
            // A folder opens but has no bytes to read.
            if (!include.empty() && file.Open(include_path.c_str(), BPC_FILE_READ_BINARY) != nullptr) {
                size = file.GetSize();
                text = file.ReadAll();
            }
            if (text == nullptr || size <= 0) {
                BPC_ErrorPrintf("Cannot Patch Shader --> Cannot Find Include %s", include.c_str());
                return Program_Raise(BPC_ERR_SHADER_PATCH, 533);
            }
            // Identical include lines are all replaced in this round. The newlines in front keep
            // the included text apart from whatever stands before the token.
            ReplaceAll(output, token, "\n\n" + std::string(text, static_cast<size_t>(size)));
            ReplaceAll(output, "\r", "");
            output += "\n";
        } else if (token.find("$Z_MAX_LIGHTS") != std::string::npos) {
            // The added newline splits the line: with a count of 8, `p[$Z_MAX_LIGHTS];` becomes
            // `p[8`, then `];` on the next line. In a #define the token must therefore come last.
            ReplaceAll(output, "$Z_MAX_LIGHTS", std::to_string(ZESH_LightCount) + "\n");
        } else {
            BPC_ErrorPrintf("Cannot Patch Shader --> Unidentified Token %s", token.c_str());
            return Program_Raise(BPC_ERR_SHADER_PATCH, 570);
        }
        // Starts again from the top, because an included file may bring tokens of its own.
        at = output.find('$');
    }
    return BPC_Error().GetCurrent();
}

// Index 0 is skipped, matching GetParam, which gives null for it. The same copy goes into the
// table, for lookup by index, and into the list, which Bind walks.
int32_t cZESH_Program::BindParams() {
    if (handle == 0) return Program_Raise(BPC_ERR_BAD_PARAMS, 399);
    cZESH_Manager* manager = cZESH_Manager::GetCurrent();
    if (manager == nullptr) return BPC_Error().GetCurrent();
    for (int32_t i = 1; i < PARAM_COUNT; ++i) {
        const cZESH_Param& model = manager->GetParam(i);
        if (!model.IsProgramLevel() || model.GetName().empty()) continue;
        const ZESH_ParamHandle uniform = ZESH_Backend().GetNamedParameter(handle, model.GetName().c_str());
        // The compiled program has no such uniform, so the index stays null and setters find no
        // copy here.
        if (uniform == 0) continue;
        cZESH_Param* copy = model.Clone();
        copy->SetUniform(uniform);
        params[i] = copy;
        list.Append(copy);
    }
    return BPC_Error().GetCurrent();
}

int32_t cZESH_Program::Bind() {
    if (handle == 0) return Program_Raise(BPC_ERR_BAD_PARAMS, 447);
    cZESH_Manager* manager = cZESH_Manager::GetCurrent();
    if (manager)
        ZESH_Backend().EnableProfile(kind == KIND_VERTEX ? manager->GetVertexProfile() : manager->GetFragmentProfile());
    // The stage is enabled first, then the program is bound, and only then are its values sent.
    ZESH_Backend().BindProgram(handle);
    for (int32_t i = 0; i < list.GetCount(); ++i) list.Get(i)->ApplyIfChanged();
    return BPC_Error().GetCurrent();
}

int32_t cZESH_Program::CheckProgramError() {
    cZESH_Backend& runtime = ZESH_Backend();
    // Fetched once and kept, since both the message and the test for a compiler error need it.
    const int32_t error = runtime.GetError();
    if (error == ZESH_NO_ERROR) return BPC_Error().GetCurrent();
    const char* text = runtime.GetErrorString(error);
    BPC_Printf("%s\n", text);
    if (error == ZESH_COMPILER_ERROR) PrintLines(runtime.GetLastListing());
    BPC_Printf("%s: %s\n", "Library.cgfx", text);
    BPC_ErrorPrintf("%s: %s\n", path.c_str(), text);
    return Program_Raise(BPC_ERR_CGFX_COMPILE, 347);
}

void cZESH_Program::PrintListing() { PrintLines(ZESH_Backend().GetLastListing()); }
