/** @file cBPC_File.cpp File access on the platform. */
#include "cBPC_File.h"

#include "cBPC_String.h"

namespace {
void NoWriteHook(const char*) {}
}  // namespace

BPC_FileWriteFunction BPC_FileWriteHook = NoWriteHook;

FILE* BPC_OpenAppend(const char* path) {
    cBPC_String p(path);
    if (p.IsEmpty()) return nullptr;
    p.ToForwardSlashes();
    if (BPC_FileWriteHook) BPC_FileWriteHook(p.c_str());
    return std::fopen(p.c_str(), "a");
}
