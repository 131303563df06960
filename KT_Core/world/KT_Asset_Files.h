/** @file KT_Asset_Files.h The game core's data files: their paths inside the path tokens' folders, and reading them whole. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class cBPC_AssetFile;

// `folder` and `file` joined by one '/' (a folder may come with or without its trailing separator).
std::string KT_Data_Path(const char* folder, const char* file);
// A file in the folder of [ASSETS] <ASSETS>.
std::string KT_Assets_File(const char* file);
// A file in the current language's folder.
std::string KT_Language_File(const char* file);

// Reads a file of the shared layout whole and checks it. A missing file prints `missing_text`; a damaged
// one prints "<who> - <path> refused: <why>". Returns BPC_ERR_OK, `missing_code` or BPC_ERR_FILE_LOAD for
// the caller to raise, so the error names the loader.
int32_t KT_Read_Asset_File(cBPC_AssetFile& file, const std::string& path, size_t record_size, const char* who,
                           const char* missing_text, int32_t missing_code);
// The same check on bytes the caller keeps alive.
int32_t KT_Open_Asset_Bytes(cBPC_AssetFile& file, const uint8_t* data, size_t size, const char* path,
                            size_t record_size, const char* who);
