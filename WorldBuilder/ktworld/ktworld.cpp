/** @file ktworld.cpp ktworld --world FILE --out DIR: writes the game's data folder from the world's description. */
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "cWB_Builder.h"

int main(int argc, char** argv) {
    std::string world, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--world") == 0) world = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else world.clear(), out.clear(), i = argc;
    }
    if (world.empty() || out.empty() || argc != 5) {
        std::fprintf(stderr, "usage: ktworld --world World/world.toml --out DIR\n");
        return 2;
    }
    try {
        for (const std::string& warning : cWB_Builder::Build(world, out))
            std::fprintf(stderr, "warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
