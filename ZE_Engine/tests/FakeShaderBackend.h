/** @file FakeShaderBackend.h A shader runtime without GL: compiles any text, records profile use and uploads. */
#pragma once

#include <string>
#include <vector>

#include "cZESH_Backend.h"

// A program "declares" every name its source text contains; a source containing "#error" fails to compile
// with that line as its listing. Installs itself for its lifetime.
class FakeShaderBackend : public cZESH_Backend {
public:
    // Values are widened to double so that floats, integers and texture names share one record
    // without loss.
    struct Upload {
        std::string program;  // the program's entry function
        std::string name;
        std::vector<double> values;
    };

    FakeShaderBackend() { ZESH_SetBackend(this); }
    // Clears the installed backend rather than putting an earlier one back, so lifetimes of two
    // instances must not overlap.
    ~FakeShaderBackend() override { ZESH_SetBackend(nullptr); }

    int32_t fragment_profile = ZESH_PROFILE_GLSL_FRAGMENT;
    bool context_fails = false;
    std::vector<Upload> uploads;
    std::vector<std::string> events;  // "enable 7100", "disable 7101", "bind VP_x"...
    std::vector<ZESH_ProgramHandle> bound;  // every program bound, in order
    std::vector<std::string> compiled;  // every text compiled, in order

    void SetErrorCallback(ErrorCallback c) override { callback = c; }
    // Reading the error resets it: after a failed compile the first call returns
    // ZESH_COMPILER_ERROR and the next ZESH_NO_ERROR. GetLastErrorString does not reset it, so it
    // has to be asked before this.
    int32_t GetError() override {
        const int32_t e = error;
        error = ZESH_NO_ERROR;
        return e;
    }
    const char* GetErrorString(int32_t e) const override { return e == ZESH_NO_ERROR ? "No error" : "compile failed"; }
    const char* GetLastErrorString() const override { return GetErrorString(error); }
    const char* GetLastListing() const override { return listing.c_str(); }
    ZESH_Context CreateContext() override { return context_fails ? 0 : 1; }
    void DestroyContext(ZESH_Context) override { events.push_back("destroy context"); }
    // Only stage 1 is answered with the vertex profile; any other stage gets fragment_profile,
    // which a test may change beforehand.
    int32_t GetLatestProfile(int32_t stage) override {
        return stage == 1 ? ZESH_PROFILE_GLSL_VERTEX : fragment_profile;
    }
    void EnableProfile(int32_t p) override { events.push_back("enable " + std::to_string(p)); }
    void DisableProfile(int32_t p) override { events.push_back("disable " + std::to_string(p)); }
    // A handle is the program's position in `programs` plus one, so the first program is 1 and 0
    // is left to mean failure. A failed text is added to neither `programs` nor `compiled`.
    ZESH_ProgramHandle CreateProgram(ZESH_Context, const char* source, int32_t, const char* entry) override {
        const std::string text = source ? source : "";
        listing.clear();
        const size_t bad = text.find("#error");
        if (bad != std::string::npos) {
            // The listing quotes from "#error" to the end of that line. With no newline after it
            // the count becomes huge and substr stops at the end of the text. The second line is
            // there for callers that handle listings of several lines.
            listing = "0:1(1): error: " + text.substr(bad, text.find('\n', bad) - bad) + "\nsecond line";
            error = ZESH_COMPILER_ERROR;
            // Runs last, so that a callback asking for the error or the listing already finds them
            // set.
            if (callback) callback();
            return 0;
        }
        programs.push_back({entry ? entry : "", text});
        compiled.push_back(text);
        return static_cast<ZESH_ProgramHandle>(programs.size());
    }
    void LoadProgram(ZESH_ProgramHandle) override {}
    void BindProgram(ZESH_ProgramHandle p) override {
        // `p` must be a handle that CreateProgram returned, not 0. Programs are not removed by
        // DestroyProgram, so older handles keep their positions.
        events.push_back("bind " + programs[p - 1].entry);
        bound.push_back(p);
    }
    void DestroyProgram(ZESH_ProgramHandle) override {}
    ZESH_ParamHandle GetNamedParameter(ZESH_ProgramHandle p, const char* name) override {
        // Each successful lookup adds a new entry, so asking twice for one name gives two handles;
        // uploads through either are recorded under the same program and name. An undeclared name
        // gives 0.
        if (p == 0 || name == nullptr || !Declares(programs[p - 1].text, name)) return 0;
        params.push_back({programs[p - 1].entry, name});
        return static_cast<ZESH_ParamHandle>(params.size());
    }
    void SetParameter1f(ZESH_ParamHandle h, float x) override { Record(h, {x}); }
    void SetParameter2fv(ZESH_ParamHandle h, const float* v) override { Record(h, {v[0], v[1]}); }
    void SetParameter3fv(ZESH_ParamHandle h, const float* v) override { Record(h, {v[0], v[1], v[2]}); }
    void SetParameter4fv(ZESH_ParamHandle h, const float* v) override { Record(h, {v[0], v[1], v[2], v[3]}); }
    void SetParameter1i(ZESH_ParamHandle h, int32_t v) override { Record(h, {static_cast<double>(v)}); }
    void SetMatrixParameterfc(ZESH_ParamHandle h, const float* m) override {
        // Takes the sixteen floats in the order they lie in memory, without transposing.
        Record(h, std::vector<double>(m, m + 16));
    }
    // No values come with this call, so Last returns an empty vector here just as for a name that
    // was not uploaded; look in `uploads` to tell the two apart.
    void SetStateMatrixParameter(ZESH_ParamHandle h) override { Record(h, {}); }
    void SetTextureParameter(ZESH_ParamHandle h, uint32_t name) override { Record(h, {static_cast<double>(name)}); }
    void EnableTextureParameter(ZESH_ParamHandle) override {}
    void DisableTextureParameter(ZESH_ParamHandle) override {}
    void DisconnectParameter(ZESH_ParamHandle) override {}

    // The values last uploaded to `name` in the program of that entry; empty when none.
    std::vector<double> Last(const std::string& program, const std::string& name) const {
        // Searches from the newest upload back, so a later value hides earlier ones.
        for (auto it = uploads.rbegin(); it != uploads.rend(); ++it)
            if (it->program == program && it->name == name) return it->values;
        return {};
    }

private:
    struct Program {
        std::string entry;
        std::string text;
    };
    struct Param {
        std::string program;
        std::string name;
    };
    // "A[1].b" is declared by a text naming both the array A and the member b.
    static bool Declares(const std::string& text, const std::string& name) {
        // "lights[1].pos" is declared when the text holds both "lights[" and " pos;"; the index
        // itself is not checked. A plain name matches anywhere in the text, so "color" is also
        // found inside "colorScale".
        const size_t bracket = name.find('['), dot = name.find("].");
        if (bracket == std::string::npos || dot == std::string::npos) return text.find(name) != std::string::npos;
        return text.find(name.substr(0, bracket) + "[") != std::string::npos &&
               text.find(" " + name.substr(dot + 2) + ";") != std::string::npos;
    }
    void Record(ZESH_ParamHandle h, std::vector<double> values) {
        // Handle 0, which GetNamedParameter gives for an undeclared name, is dropped without a
        // record, so such an upload shows up as missing from `uploads`.
        if (h == 0 || h > params.size()) return;
        uploads.push_back({params[h - 1].program, params[h - 1].name, std::move(values)});
    }

    ErrorCallback callback = nullptr;
    int32_t error = ZESH_NO_ERROR;
    std::string listing;
    std::vector<Program> programs;
    std::vector<Param> params;
};
