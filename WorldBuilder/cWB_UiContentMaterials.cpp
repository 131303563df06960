/** @file cWB_UiContentMaterials.cpp Material records from their description; the programs their index or switch choose are checked. */
#include "cWB_UiContentMaterials.h"

#include <filesystem>
#include <set>

#include "cWB_UiContentCommon.h"

namespace {

// Slot numbers in the description run from 0 to 4 and index the record's slots directly.
constexpr int32_t SLOTS = 5;
constexpr uint32_t FLAG_INDEX = 11090;
// Two separate numbers, not a range: 11092 and 11093 select no pin.
constexpr uint32_t PIN_INDEXES[] = {11091, 11094};
// Counted from 0, so this is the third of the six switches.
constexpr int32_t WIREFRAME_SWITCH = 2;

// A missing key leaves the colour as the record had it. The four values are stored in the order
// written, alpha first.
void ReadArgb(const cWB_Table& t, const char* key, uint8_t out[4]) {
    if (!t.Has(key)) return;
    const auto& v = t.Array(key);
    if (v.size() != 4) WB_Fail(t.At(key), std::string("\"") + key + "\" is [alpha, red, green, blue]");
    for (size_t i = 0; i < 4; ++i) {
        // The range is tested before the cast to a byte, which would otherwise turn 256 into 0
        // without a word.
        if (!v[i].is_integer() || v[i].as_integer() < 0 || v[i].as_integer() > 255)
            WB_Fail(v[i], std::string("\"") + key + "\" holds values 0-255");
        out[i] = static_cast<uint8_t>(v[i].as_integer());
    }
}

// A missing key means repeat, the same 0 as writing it out. A value that is not a string, or is
// another word, falls through to the fault at the end, which does not return.
uint32_t Wrap(const cWB_Table& t, const char* key) {
    if (!t.Has(key)) return 0;
    const WB_Value& v = t.At(key);
    if (v.is_string()) {
        if (v.as_string().str == "repeat") return 0;
        if (v.as_string().str == "mirror") return 1;
        if (v.as_string().str == "clamp") return 2;
    }
    WB_Fail(v, std::string("\"") + key + "\" is repeat, mirror or clamp");
}

// Fills one slot of the material. Slots may come in any order and some may be left out, since each
// names its own number; those not named keep the record's initial values.
void ReadSlot(const WB_Value& item, const WB_UiResources& resources, WB_Material& m, std::set<int64_t>& used) {
    const cWB_Table t(item, "a texture slot", {"slot", "texture", "wrap_s", "wrap_t", "intensity", "transform"});
    const int64_t slot = t.Int("slot", 0, SLOTS - 1);
    // The set belongs to one material, so a second entry for a slot is refused instead of
    // overwriting the first.
    if (!used.insert(slot).second) WB_Fail(t.At("slot"), "slot " + std::to_string(slot) + " twice");
    WB_MaterialSlot& s = m.slots[slot];
    const WB_Value& texture = t.At("texture");
    if (!texture.is_string()) WB_Fail(texture, "\"texture\" must be a resource's name");
    const WB_UiResource& e = cWB_UiContentResources::Find(resources, texture.as_string().str, WB_WhereOf(texture),
                                                          "a texture", {WB_KIND_TEXTURE, WB_KIND_PAGE});
    s.texture = static_cast<uint32_t>(e.kind) << 16 | static_cast<uint32_t>(e.number);
    s.wrap_s = Wrap(t, "wrap_s");
    s.wrap_t = Wrap(t, "wrap_t");
    if (t.Has("intensity")) s.intensity = static_cast<float>(WB_Number(t.At("intensity"), "intensity", 0, 1));
    if (t.Has("transform")) {
        const auto& values = t.Array("transform");
        if (values.size() != 9) WB_Fail(t.At("transform"), "\"transform\" holds nine numbers");
        // The nine numbers are stored in the order written; integers are accepted as well as
        // fractions.
        for (size_t i = 0; i < 9; ++i) s.transform[i] = static_cast<float>(WB_Number(values[i], "transform", -1e6, 1e6));
    }
}

// Builds one record from its table. The set of names made is shared by the whole file, while the
// set of used slots starts empty for each material.
WB_Material ReadMaterial(const WB_Value& item, const WB_UiResources& resources, std::set<std::string>& made) {
    const cWB_Table t(item, "a material",
                      {"resource", "type", "word", "switches", "program", "shininess", "value_p", "alpha_factor",
                       "specular_level", "value_q", "colour_a", "colour_b", "colour_c", "colour_d", "colour_e",
                       "colour_f", "slots"});
    const WB_Value& resource = t.At("resource");
    if (!resource.is_string()) WB_Fail(resource, "\"resource\" must be a string");
    const WB_UiResource& e = cWB_UiContentResources::Find(resources, resource.as_string().str, WB_WhereOf(resource),
                                                          "a material", {WB_KIND_MATERIAL});
    // A negative number must stop here: converted to unsigned, it would fill the upper half of the
    // id, where the type goes.
    if (e.number < 0) WB_Fail(resource, "resource \"" + e.name + "\" has no number for the library to give");
    if (!made.insert(e.name).second) WB_Fail(resource, "resource \"" + e.name + "\" is made twice");
    WB_Material m;
    const uint32_t type = t.Has("type") ? static_cast<uint32_t>(t.Int("type", 1, 65535)) : 8u;
    // The type takes the upper 16 bits and the resource's number the lower ones. Type 8, used when
    // none is given, with number 11090 gives 0x00082B52.
    m.id = type << 16 | static_cast<uint32_t>(e.number);
    if (t.Has("word")) m.word = static_cast<uint32_t>(t.Int("word", 0, UINT32_MAX));
    if (t.Has("switches")) {
        const auto& v = t.Array("switches");
        if (v.size() != 6) WB_Fail(t.At("switches"), "\"switches\" holds six values");
        for (size_t i = 0; i < 6; ++i) {
            if (!v[i].is_integer() || v[i].as_integer() < 0 || v[i].as_integer() > 255)
                WB_Fail(v[i], "\"switches\" holds values 0-255");
            m.switches[i] = static_cast<uint8_t>(v[i].as_integer());
        }
    }
    // Index or switch send the record to a program of its own: a typing slip would draw a scene's object as a
    // flag, a pin or wires, so the description must say it means that.
    const std::string special = cWB_UiContentMaterials::SpecialProgram(static_cast<uint32_t>(e.number), m.switches);
    // A program that is not a string becomes empty here, and the next test refuses it. For number
    // 11091, "pin" passes and "flag" is a fault; a material with no special program may not name
    // one at all.
    const std::string program = t.Has("program") && t.At("program").is_string() ? t.At("program").as_string().str : "";
    if (t.Has("program") && (program.empty() || program != special)) {
        WB_Fail(t.At("program"), special.empty() ? "material " + std::to_string(e.number) + " selects no program of its own"
                                                 : "material " + std::to_string(e.number) + " selects the " + special +
                                                       " program, not \"" + program + "\"");
    }
    if (!t.Has("program") && !special.empty()) {
        // The fault points at what made the choice: the switches for wireframe, the resource's
        // name for a flag or pin.
        const WB_Value& at = special == "wireframe" ? t.At("switches") : resource;
        WB_Fail(at, "material " + std::to_string(e.number) + " selects the " + special + " program; say program = \"" +
                        special + "\" if that is meant");
    }
    if (t.Has("shininess")) m.shininess = static_cast<float>(WB_Number(t.At("shininess"), "shininess", 0, 1000));
    if (t.Has("value_p")) m.value_p = static_cast<float>(WB_Number(t.At("value_p"), "value_p", -1e6, 1e6));
    if (t.Has("alpha_factor")) m.alpha_factor = static_cast<float>(WB_Number(t.At("alpha_factor"), "alpha_factor", 0, 1));
    if (t.Has("specular_level"))
        m.specular_level = static_cast<float>(WB_Number(t.At("specular_level"), "specular_level", 0, 100));
    if (t.Has("value_q")) m.value_q = static_cast<float>(WB_Number(t.At("value_q"), "value_q", -1e6, 1e6));
    ReadArgb(t, "colour_a", m.colour_a);
    ReadArgb(t, "colour_b", m.colour_b);
    ReadArgb(t, "colour_c", m.colour_c);
    ReadArgb(t, "colour_d", m.colour_d);
    ReadArgb(t, "colour_e", m.colour_e);
    ReadArgb(t, "colour_f", m.colour_f);
    std::set<int64_t> used;
    if (t.Has("slots"))
        for (const WB_Value& slot : t.Array("slots")) ReadSlot(slot, resources, m, used);
    return m;
}

}  // namespace

// Gives the program's name, or an empty string for an ordinary material. The number is tested
// before the switches, so 11091 with the wireframe switch set is still a pin.
std::string cWB_UiContentMaterials::SpecialProgram(uint32_t index, const uint8_t switches[6]) {
    if (index == FLAG_INDEX) return "flag";
    for (const uint32_t pin : PIN_INDEXES)
        if (index == pin) return "pin";
    if (switches[WIREFRAME_SWITCH] != 0) return "wireframe";
    return "";
}

WB_UiMaterials cWB_UiContentMaterials::Read(const std::string& folder, const WB_UiResources& resources) {
    WB_UiMaterials out;
    const std::filesystem::path file = std::filesystem::path(folder) / "materials.toml";
    // Without materials.toml no library is made. A file whose list is empty still counts as
    // present, so Add writes a library from no records.
    if (!std::filesystem::exists(file)) return out;
    out.present = true;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "materials.toml", {"materials"});
    std::set<std::string> made;
    // Records keep the order of the description. The first fault throws, so no partly read list is
    // returned.
    for (const WB_Value& item : top.Array("materials")) out.records.push_back(ReadMaterial(item, resources, made));
    return out;
}

void cWB_UiContentMaterials::Add(std::map<std::string, std::string>& files, const WB_UiMaterials& materials,
                                 const WB_UiFolders& folders) {
    if (!materials.present) return;
    const std::vector<uint8_t> library = WB_BuildMaterialLibrary(materials.records);
    // The folder must end in its slash, as the name is joined on directly. An entry already under
    // this name is replaced, and the bytes are copied into a string because the map holds file
    // contents that way.
    files[folders.system + "matlib.mtl"] = std::string(library.begin(), library.end());
}
