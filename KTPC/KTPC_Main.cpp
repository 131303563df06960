/** @file KTPC_Main.cpp Entry point of the game: runs the platform start-up and reports how it went. */
#include <cstdio>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"

namespace {
void PrintProgress(const char* text) { std::fputs(text, stdout); }
}  // namespace

int main(int, char**) {
    BPC_ProgressOutput = PrintProgress;
    BPC_System().Initialise();
    if (BPC_Error().IsFatal()) {
        std::fprintf(stderr, "Start-up failed: %s (%s, line %d)\n", BPC_Error().GetMessage().c_str(),
                     BPC_Error().GetFile().c_str(), BPC_Error().GetLine());
        return 1;
    }
    BPC_Progress("OK.\n");
    return 0;
}
