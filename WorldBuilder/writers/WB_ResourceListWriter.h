/** @file WB_ResourceListWriter.h Writes resource lists: keyword lines, entries, directories, windows, the end line. */
#pragma once

#include <cstdint>
#include <string>

class WB_ResourceListWriter {
public:
    void Comment(const std::string& text) { text_ += "# " + text + "\n"; }
    // Later entries without a keyword of their own take this one.
    void Keyword(const std::string& keyword) { text_ += "[" + keyword + "]\n"; }
    void Dir(const std::string& folder) { text_ += "[dir] " + folder + "\n"; }
    // The next texture, texture page or font is a window x, y, width, height into the default page.
    void SubTex(int32_t x, int32_t y, int32_t width, int32_t height);
    // The next texture is premultiplied.
    void Premult() { text_ += "[premult]\n"; }
    // "[keyword] number name", with a third value when it is not negative.
    void Entry(const std::string& keyword, int32_t number, const std::string& name, int32_t third = -1);
    // A prime_material line: number, prime number, name.
    void PrimeMaterial(int32_t number, int32_t prime, const std::string& name);
    // Without this line the game refuses to load anything of the list.
    void End() { text_ += "[end]\n"; }

    const std::string& Text() const { return text_; }
    // Writes the list through the platform's file layer; false on failure.
    bool Write(const char* path) const;

private:
    std::string text_;
};
