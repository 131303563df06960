/** @file ShaderPaths.h Points the path system's shader folder at a folder for one test. */
#pragma once

#include <string>

#include "TestFolder.h"
#include "cBPC_Paths.h"

// The path system starts on a paths file of the test's own, then [SHADER] <SHADER> names `shader_folder`.
inline void UseShaderFolder(const TestFolder& folder, const std::string& shader_folder) {
    const std::string paths = folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
    BPC_Paths().Initialise(paths.c_str());
    BPC_Paths().SetRoot("");
    BPC_Paths().AddPath("[SHADER]", "<SHADER>", shader_folder.c_str());
}
