/** @file cWB_MenusEvents.cpp Event blocks of menu elements: commands by name with their arguments, or a Lua function. */
#include "cWB_MenusEvents.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "WB_AniStreamWriter.h"
#include "cWB_UiContentCommon.h"

namespace {

constexpr size_t LUA_NAME = 128;  // the block holds the name zero-terminated in 128 bytes
// Largest int16_t value. Times are range-checked against it before they are narrowed to int16_t,
// so those casts cannot wrap.
constexpr int64_t MAX_TIME = 32767;

using Payload = std::function<std::vector<uint8_t>(const WB_MenuIds&)>;

// The keys every command takes besides its own.
const char* const COMMON[] = {"do", "start", "end", "channel"};

// Bundles what a payload reader needs: the command's table, the resource context and the element
// lookup. It holds references only and lives just for the one read call in ReadCommand, so a
// returned payload must capture the values it read, not the Args or anything reached through it.
struct Args {
    const cWB_Table& t;
    const WB_MenuContext& context;
    const WB_MenuFind& find;

    // Needs exactly three entries, each within plus or minus one million. The checks rely on
    // WB_Fail not returning, as do those in the rest of the code.
    std::array<float, 3> Vec3(const char* key) const {
        const WB_Value& v = t.At(key);
        if (!v.is_array() || v.as_array().size() != 3) WB_Fail(v, std::string("\"") + key + "\" must hold 3 numbers");
        std::array<float, 3> out{};
        for (size_t i = 0; i < 3; ++i) out[i] = static_cast<float>(WB_Number(v.as_array()[i], key, -1e6, 1e6));
        return out;
    }
    // Goes through WB_ReadMenuCorners, so a command accepts the same two colour forms as its other
    // callers. The result is a std::array because a raw 4x4 array cannot be returned by value.
    std::array<std::array<uint8_t, 4>, 4> Corners(const char* key) const {
        uint8_t c[4][4];
        WB_ReadMenuCorners(t.At(key), key, c);
        std::array<std::array<uint8_t, 4>, 4> out{};
        for (size_t i = 0; i < 4; ++i) std::memcpy(out[i].data(), c[i], 4);
        return out;
    }
    std::array<uint8_t, 2> Ease() const {
        // The key is optional, and without it the in byte is 0 and the out byte 255. If it is
        // given, both bytes must be.
        if (!t.Has("ease")) return {0, 255};
        const WB_Value& v = t.At("ease");
        if (!v.is_array() || v.as_array().size() != 2) WB_Fail(v, "\"ease\" must hold the in and out bytes");
        std::array<uint8_t, 2> out{};
        for (size_t i = 0; i < 2; ++i) {
            const WB_Value& x = v.as_array()[i];
            if (!x.is_integer() || x.as_integer() < 0 || x.as_integer() > 255)
                WB_Fail(x, "\"ease\" has a byte outside 0-255");
            out[i] = static_cast<uint8_t>(x.as_integer());
        }
        return out;
    }
    // Turns an element name into the number that find gives for it. This is not yet the id that
    // gets written: payloads pass the number through WB_MenuIds when they are run.
    int32_t Element(const char* key) const {
        const WB_Value& v = t.At(key);
        if (!v.is_string()) WB_Fail(v, std::string("\"") + key + "\" must name an element");
        return find(v.as_string().str, WB_WhereOf(v));
    }
    // The range applies only to a value that is present; the fallback is returned unchecked, so
    // callers must pass one that fits their later cast.
    int64_t Int(const char* key, int64_t lo, int64_t hi, int64_t otherwise) const {
        return t.Has(key) ? t.Int(key, lo, hi) : otherwise;
    }
    // A missing key reads as false. A flag whose default is true needs its own Has test, as in
    // Back.
    bool Flag(const char* key) const {
        if (!t.Has(key)) return false;
        const WB_Value& v = t.At(key);
        if (!v.is_boolean()) WB_Fail(v, std::string("\"") + key + "\" must be true or false");
        return v.as_boolean();
    }
};

// Like the other readers, this works in two stages: keys are read and checked now, so errors point
// at the source value, while the bytes are built only when the returned function is called. The
// arrays are captured by copy and so outlive the table.
Payload Move(const Args& a) {
    const auto from = a.Vec3("from"), to = a.Vec3("to");
    const auto ease = a.Ease();
    return [=](const WB_MenuIds&) { return WB_AniMovePayload(from.data(), to.data(), ease[0], ease[1]); };
}
Payload Vec3(const Args& a) {
    const auto v = a.Vec3("value");
    return [=](const WB_MenuIds&) { return WB_AniVec3Payload(v[0], v[1], v[2]); };
}
Payload SetColour(const Args& a) {
    const auto c = a.Corners("colour");
    return [=](const WB_MenuIds&) {
        uint8_t corners[4][4];
        // The writer is handed a plain 4x4 array, so the captured std::array rows are copied back
        // into one, four bytes per corner.
        for (size_t i = 0; i < 4; ++i) std::memcpy(corners[i], c[i].data(), 4);
        return WB_AniSetColourPayload(corners);
    };
}
Payload Colour(const Args& a) {
    const auto from = a.Corners("from"), to = a.Corners("to");
    const auto ease = a.Ease();
    return [=](const WB_MenuIds&) {
        uint8_t f[4][4], t[4][4];
        for (size_t i = 0; i < 4; ++i) {
            std::memcpy(f[i], from[i].data(), 4);
            std::memcpy(t[i], to[i].data(), 4);
        }
        return WB_AniColourPayload(f, t, ease[0], ease[1]);
    };
}
Payload ElementWord(const Args& a) {
    const int32_t element = a.Element("element");
    // The name is resolved while reading, but the id is asked for only when the payload runs,
    // since the id mapping arrives as that function's argument.
    return [=](const WB_MenuIds& ids) { return WB_AniWordPayload(ids(element)); };
}
Payload Goto(const Args& a) {
    const auto time = static_cast<int16_t>(a.t.Int("time", 0, MAX_TIME));
    return [=](const WB_MenuIds&) { return WB_AniGotoPayload(time); };
}
Payload Nothing(const Args&) {
    return [](const WB_MenuIds&) { return std::vector<uint8_t>(); };
}
Payload Send(const Args& a) {
    // -1 marks a message without a named element; the payload then writes 0 instead of asking for
    // an id.
    const int32_t target = a.t.Has("element") ? a.Element("element") : -1;
    // Leaving the key out gives the same result as writing -1, the one negative time accepted
    // here.
    const auto time = static_cast<int16_t>(a.Int("time", -1, MAX_TIME, -1));
    // Required, and limited to the same 1-999 range that WB_ReadMenuEvents allows for the id of an
    // event block.
    const auto message = static_cast<uint16_t>(a.t.Int("message", 1, 999));
    const bool at_once = a.Flag("at_once");
    const auto routing = static_cast<uint16_t>(a.Int("routing", 0, 65535, 0));
    return [=](const WB_MenuIds& ids) {
        return WB_AniLogSendPayload(target < 0 ? 0 : ids(target), time, message, at_once, routing);
    };
}
Payload Exit(const Args& a) {
    const auto plug = static_cast<uint32_t>(a.t.Int("plug", 0, 127));
    return [=](const WB_MenuIds&) { return WB_AniWordPayload(plug); };
}
// Back to the menu below the top one; with "reentry" (the default) that menu replays its re-entry blocks.
Payload Back(const Args& a) {
    // The Has test is needed because Flag reads a missing key as false. Missing gives 1, true
    // gives 1, and only an explicit false gives 0.
    const uint32_t reentry = a.t.Has("reentry") && !a.Flag("reentry") ? 0u : 1u;
    return [=](const WB_MenuIds&) { return WB_AniWordPayload(reentry); };
}
Payload Activate(const Args& a) {
    const int32_t element = a.Element("element");
    const auto value = static_cast<int16_t>(a.Int("value", -32768, 32767, 1));
    return [=](const WB_MenuIds& ids) { return WB_AniTargetValuePayload(ids(element), value); };
}
Payload Sound(const Args& a) {
    const WB_Value& v = a.t.At("sound");
    if (!v.is_string()) WB_Fail(v, "\"sound\" must name a resource");
    const WB_UiResource& e =
        cWB_UiContentResources::Find(a.context.resources, v.as_string().str, WB_WhereOf(v), "a sound", {WB_KIND_SOUND});
    // Packs the resource kind into the upper 16 bits and its number into the lower 16, so number 5
    // yields kind * 65536 + 5. The number has to fit in 16 bits to leave the kind intact.
    const uint32_t id = (uint32_t{WB_KIND_SOUND} << 16) | static_cast<uint32_t>(e.number);
    const float volume = a.t.Has("volume") ? static_cast<float>(WB_Number(a.t.At("volume"), "volume", 0, 1)) : 1.0f;
    const float pan = a.t.Has("pan") ? static_cast<float>(WB_Number(a.t.At("pan"), "pan", -1, 1)) : 0.0f;
    const uint32_t option = a.Flag("option") ? 1u : 0u;
    return [=](const WB_MenuIds&) { return WB_AniSoundPayload(id, volume, pan, option); };
}

// The viewport's scene follows the animation from `offset` UI units on (backwards with `reverse`); the command
// also sets the viewport's field of view, so the menu names it rather than take the command's own 45.
Payload VPAnimate(const Args& a) {
    const WB_Value& v = a.t.At("animation");
    if (!v.is_string()) WB_Fail(v, "\"animation\" must name a resource");
    const WB_UiResource& e = cWB_UiContentResources::Find(a.context.resources, v.as_string().str, WB_WhereOf(v),
                                                          "an animation", {WB_KIND_ANIMATION});
    const uint32_t id = (uint32_t{WB_KIND_ANIMATION} << 16) | static_cast<uint32_t>(e.number);
    const bool reverse = a.Flag("reverse");
    const float offset = a.t.Has("offset") ? static_cast<float>(WB_Number(a.t.At("offset"), "offset", 0, MAX_TIME)) : 0.0f;
    // Unlike the offset, which falls back to 0, this key is read without a Has test and so has no
    // default here.
    const float fov = static_cast<float>(WB_Number(a.t.At("fov"), "fov", 5, 120));
    return [=](const WB_MenuIds&) { return WB_AniVPAnimatePayload(id, reverse, offset, 0, fov); };
}

// One row per command: the name matched against "do", the code stored in the result, the keys
// allowed besides the common ones, and the function that turns those keys into a payload.
struct CommandDef {
    const char* name;
    uint32_t code;
    std::vector<const char*> keys;
    Payload (*read)(const Args&);
};

// Built once, on the first call. Rows are found by name, so their order does not matter, but names
// must stay unique. Commands with the same argument layout share a reader, such as "move",
// "add_pos" and "rotate_to", and differ only in their code. A key that no command has used before
// also belongs in the full list ReadCommand gives to cWB_Table.
const std::vector<CommandDef>& Commands() {
    static const std::vector<CommandDef> table = {
        {"move", 1, {"from", "to", "ease"}, Move},
        {"set_pos", 2, {"value"}, Vec3},
        {"add_pos", 3, {"from", "to", "ease"}, Move},
        {"set_rotation", 4, {"value"}, Vec3},
        {"rotate_to", 6, {"from", "to", "ease"}, Move},
        {"set_scale", 7, {"value"}, Vec3},
        {"set_colour", 9, {"colour"}, SetColour},
        {"colour", 10, {"from", "to", "ease"}, Colour},
        {"set_parent", 11, {"element"}, ElementWord},
        {"goto", 13, {"time"}, Goto},
        {"nop", 16, {}, Nothing},
        {"send", 17, {"element", "time", "message", "at_once", "routing"}, Send},
        {"exit", 20, {"plug"}, Exit},
        {"set_focus", 21, {"element"}, ElementWord},
        {"back", 27, {"reentry"}, Back},
        {"activate", 24, {"element", "value"}, Activate},
        {"sound", 32, {"sound", "volume", "pan", "option"}, Sound},
        {"vp_animate", 36, {"animation", "reverse", "offset", "fov"}, VPAnimate},
    };
    return table;
}

// Looks up "do" in the raw table first, because the keys to allow depend on the command it names.
// Then it checks the keys, reads the shared timing and channel, and leaves the rest to the
// command's own reader.
WB_MenuCommand ReadCommand(const WB_Value& v, const WB_MenuContext& context, const WB_MenuFind& find) {
    if (!v.is_table()) WB_Fail(v, "a command must be a table");
    const auto what = v.as_table().find("do");
    if (what == v.as_table().end()) WB_Fail(v, "missing key \"do\"");
    if (!what->second.is_string()) WB_Fail(what->second, "\"do\" must name a command");
    const std::string& name = what->second.as_string().str;
    const CommandDef* def = nullptr;
    for (const CommandDef& c : Commands())
        if (name == c.name) def = &c;
    if (def == nullptr) WB_Fail(what->second, "unknown command \"" + name + "\"");
    // Allowed keys are the common ones plus the command's own. For "goto" that makes do, start,
    // end, channel and time, so a "value" there is rejected even though other commands take it.
    std::set<std::string> keys(std::begin(COMMON), std::end(COMMON));
    keys.insert(def->keys.begin(), def->keys.end());
    for (const auto& [key, item] : v.as_table())
        if (!keys.count(key)) WB_Fail(item, "unknown key \"" + key + "\" in command \"" + name + "\"");
    // Each command's own keys were checked above; this table only reads them.
    const cWB_Table t(v, "a command",
                      {"do", "start", "end", "channel", "from", "to", "ease", "value", "colour", "element", "time",
                       "message", "at_once", "routing", "plug", "sound", "volume", "pan", "option", "animation",
                       "reverse", "offset", "fov", "reentry"});
    WB_MenuCommand command;
    command.code = def->code;
    command.start = static_cast<int16_t>(t.Int("start", 0, MAX_TIME));
    // Without "end" the command lasts one time unit: start 100 gives end 101. The cap matters at
    // start 32767, where 32768 would not fit in int16_t, so end stays 32767.
    command.end = static_cast<int16_t>(t.Has("end") ? t.Int("end", 0, MAX_TIME) : std::min<int64_t>(command.start + 1, MAX_TIME));
    command.channel = t.Has("channel") ? static_cast<uint32_t>(t.Int("channel", 0, 15)) : 0;
    // The Args is a temporary that is gone after this statement; only the values captured by the
    // returned function remain.
    command.payload = def->read(Args{t, context, find});
    return command;
}

}  // namespace

// Accepts either one colour for all corners or a list of four colours, and fills all 16 bytes in
// both cases. The key is used only in error messages.
void WB_ReadMenuCorners(const WB_Value& v, const std::string& key, uint8_t corners[4][4]) {
    // Reads one colour as exactly four integers from 0 to 255 and stores them in the order given:
    // alpha, red, green, blue.
    const auto bytes = [&](const WB_Value& c, uint8_t* out) {
        if (!c.is_array() || c.as_array().size() != 4)
            WB_Fail(c, "\"" + key + "\" must give alpha, red, green and blue");
        for (size_t i = 0; i < 4; ++i) {
            const WB_Value& x = c.as_array()[i];
            if (!x.is_integer() || x.as_integer() < 0 || x.as_integer() > 255)
                WB_Fail(x, "\"" + key + "\" has a byte outside 0-255");
            out[i] = static_cast<uint8_t>(x.as_integer());
        }
    };
    if (!v.is_array() || v.as_array().empty()) WB_Fail(v, "\"" + key + "\" must be a colour");
    // The first entry decides the form. {255, 10, 20, 30} starts with a number, so it is one
    // colour copied to every corner; a nested array first means four separate corners, and a plain
    // number among the later ones then fails in bytes.
    if (v.as_array()[0].is_array()) {
        if (v.as_array().size() != 4) WB_Fail(v, "\"" + key + "\" must give four corners");
        for (size_t i = 0; i < 4; ++i) bytes(v.as_array()[i], corners[i]);
    } else {
        for (size_t i = 0; i < 4; ++i) bytes(v, corners[i]);
    }
}

// Returns the element's event blocks in the order they are written, or an empty list if it has no
// "events" key. Each block ends up with either a Lua function name or a list of commands.
std::vector<WB_MenuEvents> WB_ReadMenuEvents(const cWB_Table& element, const WB_MenuContext& context,
                                             const WB_MenuFind& find) {
    std::vector<WB_MenuEvents> out;
    if (!element.Has("events")) return out;
    // Local to this call, so ids must be unique within one element while different elements may
    // reuse the same id.
    std::set<uint32_t> ids;
    for (const WB_Value& item : element.Array("events")) {
        const cWB_Table t(item, "an event block", {"id", "lua", "commands"});
        WB_MenuEvents events;
        events.id = static_cast<uint32_t>(t.Int("id", 1, 999));
        if (!ids.insert(events.id).second)
            WB_Fail(t.At("id"), "event block " + std::to_string(events.id) + " twice in one element");
        // Equal answers mean both keys are present or both are missing, and either case is an
        // error.
        if (t.Has("lua") == t.Has("commands")) WB_Fail(item, "an event block has either \"lua\" or \"commands\"");
        if (t.Has("lua")) {
            const WB_Value& lua = t.At("lua");
            if (!lua.is_string() || lua.as_string().str.empty()) WB_Fail(lua, "\"lua\" must name a function");
            events.lua = lua.as_string().str;
            // The limit counts bytes, not characters, and leaves room for the terminating zero:
            // 127 bytes plus the zero fill the 128-byte field, while 128 bytes are refused.
            if (events.lua.size() >= LUA_NAME)
                WB_Fail(lua, "Lua function name of " + std::to_string(events.lua.size()) + " bytes, more than 127");
        } else {
            for (const WB_Value& command : t.Array("commands")) events.commands.push_back(ReadCommand(command, context, find));
        }
        out.push_back(std::move(events));
    }
    return out;
}
