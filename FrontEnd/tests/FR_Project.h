/** @file FR_Project.h Flow projects for the tests, written with the R2 writer from a list of node descriptions. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "R2Writer.h"
#include "cID.h"

// One output; `plug_section` false leaves out its "plug".
struct FR_TestOutput {
    int32_t result = 0;
    int32_t plug = 0;
    cID target;
    bool plug_section = true;
};

// One node section; an empty `object` list with `has_object` false leaves the "object" section out.
struct FR_TestNode {
    int32_t o_type = 0;
    cID id;
    bool has_object = true;
    std::vector<std::pair<std::string, int32_t>> object_keys;  // beside "id"
    std::vector<std::pair<std::string, int32_t>> ints;         // in the node section
    std::vector<std::pair<std::string, std::string>> texts;    // in the node section
    // No value: no "outputs" section. Entries without a value are left out of the file.
    std::optional<int32_t> output_amount;
    std::vector<std::optional<FR_TestOutput>> outputs;
};

inline FR_TestNode FR_Node(int32_t kind, uint16_t number, std::vector<FR_TestOutput> outs = {}) {
    FR_TestNode n;
    n.o_type = kind;
    n.id = cID(static_cast<uint16_t>(kind), number);
    n.output_amount = static_cast<int32_t>(outs.size());
    for (const FR_TestOutput& o : outs) n.outputs.emplace_back(o);
    return n;
}

// "obj_amount" is `amount`, or the node count without one.
inline std::string FR_WriteProject(const std::vector<FR_TestNode>& nodes, std::optional<int32_t> amount = std::nullopt) {
    R2Writer w;
    w.Begin("root").Begin("general").Int("obj_amount", amount.value_or(static_cast<int32_t>(nodes.size())));
    w.End("general").Begin("objects");
    for (size_t i = 0; i < nodes.size(); ++i) {
        const FR_TestNode& n = nodes[i];
        const std::string name = "object_" + std::to_string(i + 1);
        w.Begin(name).Int("o_type", n.o_type);
        if (n.has_object) {
            w.Begin("object").Int("id", static_cast<int32_t>(n.id.GetValue()));
            for (const auto& [key, value] : n.object_keys) w.Int(key, value);
            w.End("object");
        }
        for (const auto& [key, value] : n.ints) w.Int(key, value);
        for (const auto& [key, text] : n.texts) w.Str(key, text);
        if (n.output_amount) {
            w.Begin("outputs").Int("output_amount", *n.output_amount);
            for (size_t k = 0; k < n.outputs.size(); ++k) {
                if (!n.outputs[k]) continue;
                const FR_TestOutput& o = *n.outputs[k];
                const std::string out = "out_" + std::to_string(k + 1);
                w.Begin(out).Int("r_index", o.result);
                if (o.plug_section)
                    w.Begin("plug").Int("index", o.plug).Int("con_id", static_cast<int32_t>(o.target.GetValue())).End("plug");
                w.End(out);
            }
            w.End("outputs");
        }
        w.End(name);
    }
    w.End("objects").End("root");
    return w.Build();
}
