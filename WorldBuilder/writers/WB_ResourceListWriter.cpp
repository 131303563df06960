/** @file WB_ResourceListWriter.cpp Resource-list lines in the form the game's list reader takes. */
#include "WB_ResourceListWriter.h"

#include "cBPC_File.h"

void WB_ResourceListWriter::SubTex(int32_t x, int32_t y, int32_t width, int32_t height) {
    text_ += "[subtex] " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
             std::to_string(height) + "\n";
}

void WB_ResourceListWriter::Entry(const std::string& keyword, int32_t number, const std::string& name, int32_t third) {
    text_ += "[" + keyword + "] " + std::to_string(number) + " " + name;
    if (third >= 0) text_ += " " + std::to_string(third);
    text_ += "\n";
}

void WB_ResourceListWriter::PrimeMaterial(int32_t number, int32_t prime, const std::string& name) {
    text_ += "[prime_material] " + std::to_string(number) + " " + std::to_string(prime) + " " + name + "\n";
}

bool WB_ResourceListWriter::Write(const char* path) const {
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_TEXT) == nullptr) return false;
    // A failed write keeps the old file and makes Close report it.
    file.Write(text_.data(), 1, static_cast<int32_t>(text_.size()));
    return file.Close();
}
