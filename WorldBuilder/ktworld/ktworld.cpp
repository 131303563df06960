/** @file ktworld.cpp ktworld --world FILE --out DIR [--size large]: writes the game's data folder from the world's description. */
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cWB_Builder.h"

// Reads the options as pairs of name and value, then runs one build. An even argc means an option
// lacks its value, since the program's name counts too; a repeated option keeps its last value.
// The exit code is 2 for wrong usage, 1 when the build throws and 0 otherwise, even if warnings
// were printed.
int main(int argc, char** argv) {
    std::string world, out, size = "sample";
    bool usage = argc % 2 == 0;
    for (int i = 1; !usage && i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--world") == 0) world = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else if (std::strcmp(argv[i], "--size") == 0) size = argv[i + 1];
        else usage = true;
    }
    if (usage || world.empty() || out.empty() || (size != "sample" && size != "large")) {
        std::fprintf(stderr, "usage: ktworld --world World/world.toml --out DIR [--size sample|large]\n");
        return 2;
    }
    try {
        const WB_Size described = size == "large" ? WB_Size::Large : WB_Size::Sample;
        for (const std::string& warning : cWB_Builder::Build(world, out, described))
            std::fprintf(stderr, "warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
