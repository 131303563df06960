/** @file cBPC_File.h File access on the platform: open modes, memory files, whole-file loading. */
#pragma once

#include <cstdio>

using BPC_FileWriteFunction = void (*)(const char* path);
// Called with the path just before a file is opened for writing or appending.
extern BPC_FileWriteFunction BPC_FileWriteHook;

// Opens a file for appending after normalising its separators; null for an empty path or on failure.
FILE* BPC_OpenAppend(const char* path);
