/** @file KT_Asset_Files.cpp The game core's data files: their paths inside the path tokens' folders, and reading them whole. */
#include "KT_Asset_Files.h"

#include "BPC_Debug.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"

// Builds paths from a folder and a file name, and loads data files through cBPC_AssetFile, turning
// its failures into a printed message and an error code. The codes are only returned, not raised.
// Null names count as empty text.
std::string KT_Data_Path(const char* folder, const char* file) {
    std::string path = folder != nullptr ? folder : "";
    // "data" and "a.bin" give "data/a.bin". An empty folder gets no slash, which would turn the
    // name into a path from the root.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + (file != nullptr ? file : "");
}

std::string KT_Assets_File(const char* file) {
    return KT_Data_Path(BPC_Paths().GetPath("<ASSETS>", "[ASSETS]"), file);
}

std::string KT_Language_File(const char* file) { return KT_Data_Path(BPC_Paths().GetLanguagePath(), file); }

int32_t KT_Read_Asset_File(cBPC_AssetFile& file, const std::string& path, size_t record_size, const char* who,
                           const char* missing_text, int32_t missing_code) {
    if (file.Load(path.c_str(), record_size)) return BPC_ERR_OK;
    if (file.IsMissing()) {
        // Printed through "%s" so that a percent sign in the message is not taken as a format.
        BPC_ErrorPrintf("%s", missing_text != nullptr ? missing_text : "");
        return missing_code;
    }
    BPC_ErrorPrintf("%s - %s refused: %s", who != nullptr ? who : "", path.c_str(), file.Why());
    return BPC_ERR_FILE_LOAD;
}

int32_t KT_Open_Asset_Bytes(cBPC_AssetFile& file, const uint8_t* data, size_t size, const char* path,
                            size_t record_size, const char* who) {
    if (file.Open(data, size, record_size)) return BPC_ERR_OK;
    BPC_ErrorPrintf("%s - %s refused: %s", who != nullptr ? who : "", path != nullptr ? path : "", file.Why());
    return BPC_ERR_FILE_LOAD;
}
