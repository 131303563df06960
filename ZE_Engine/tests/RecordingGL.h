/** @file RecordingGL.h A GL table that records every call with its arguments and answers queries as told. */
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZE_GLDispatch.h"

// One call: the entry point's name and its arguments as numbers (pointer arguments as addresses, except
// the float arrays of lights, materials, fog, texture environments and matrices, which give their values).
struct GLCall {
    std::string name;
    std::vector<double> args;
    bool operator==(const GLCall& other) const { return name == other.name && args == other.args; }
};
std::ostream& operator<<(std::ostream& out, const GLCall& call);

class RecordingGL {
public:
    // Installs itself as the engine's GL table; the destructor puts the real one back.
    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    // A driver like Mesa's: GL 2.1 strings, 8 units, 8 lights, every extension group of the layer.
    void AnswerLikeMesa();
    void SetExtensions(const std::string& list) { strings[GL_EXTENSIONS] = list; }

    // Queries (GetIntegerv, GetString, GetError) and proc-address look-ups are answered, not recorded.
    std::vector<GLCall> calls;
    std::map<GLenum, GLint> integers;
    std::map<GLenum, GLfloat> floats;
    // Pixels sent by glTexImage2D and the compressed uploads, one entry per call (their calls record 1 for
    // pixels given and 0 for none in place of the address).
    std::vector<std::vector<uint8_t>> uploads;
    std::map<GLenum, std::string> strings;
    std::set<std::string> missing_entry_points;
    // What glCheckFramebufferStatusEXT answers: the queued statuses first, then `framebuffer_status`.
    std::vector<GLenum> queued_statuses;
    GLenum framebuffer_status = GL_FRAMEBUFFER_COMPLETE_EXT;
    // glGenFramebuffersEXT and glGenRenderbuffersEXT give name 0 while this is set (a driver out of names).
    bool refuse_buffer_names = false;
    GLuint next_name = 1;
    // Buffer objects by name: glBufferDataARB sizes one, glBufferSubDataARB and mapped writes fill it. The
    // calls record target, offset (sub-data only), size and whether data was given.
    std::map<GLuint, std::vector<uint8_t>> buffers;
    GLuint bound_array_buffer = 0;
    GLuint bound_element_buffer = 0;
    // glMapBufferARB answers null while this is set.
    bool refuse_map = false;
    std::vector<uint8_t>* BoundBuffer(GLenum target) {
        const GLuint name = target == GL_ELEMENT_ARRAY_BUFFER_ARB ? bound_element_buffer : bound_array_buffer;
        auto found = buffers.find(name);
        return name == 0 || found == buffers.end() ? nullptr : &found->second;
    }

    static RecordingGL* Current() { return current; }
    void Record(const char* name, std::vector<double> args) { calls.push_back({name, std::move(args)}); }
    std::vector<GLCall> Take() {
        std::vector<GLCall> taken;
        taken.swap(calls);
        return taken;
    }

private:
    static inline RecordingGL* current = nullptr;
    ZE_GLDispatch table;
};

inline GLCall C_(const std::string& name, std::vector<double> args = {}) { return {name, std::move(args)}; }

// Calls compared in order; numbers agree to single precision (floats pass through double arithmetic).
::testing::AssertionResult SameCalls(const std::vector<GLCall>& actual, const std::vector<GLCall>& expected);
