/** @file KTPC_Main.cpp Entry point of the game: runs the start-up steps that exist so far and reports. */
#include <cstdio>

#include "BPC_Debug.h"
#include "cBPC_Error.h"

namespace {
void PrintProgress(const char* text) { std::fputs(text, stdout); }
}  // namespace

int main(int, char**) {
    BPC_ProgressOutput = PrintProgress;
    BPC_Progress("Initialising Error System\n");
    BPC_Error().Initialise();
    if (BPC_Error().IsFatal()) {
        std::fprintf(stderr, "Start-up failed: %s\n", BPC_Error().GetMessage().c_str());
        return 1;
    }
    BPC_Progress("OK.\n");
    return 0;
}
