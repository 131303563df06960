/** @file TestFolder.h A temporary folder for one test, removed afterwards; the user data folder points into it. */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kt-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
        // The user folders (KT2012, its logs, saves and db) go here, never into the real home.
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved_xdg = old;
        setenv("XDG_DATA_HOME", (path / "user").c_str(), 1);
    }
    ~TestFolder() {
        if (saved_xdg)
            setenv("XDG_DATA_HOME", saved_xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string Path(const std::string& name = "") const { return name.empty() ? path.string() : (path / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // Empty when the file cannot be read. In blocks: a character at a time through the stream's iterators (test
    // code is unoptimised) took a third of a built world's comparison with another.
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes;
        char block[1 << 16];
        while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
        return bytes;
    }

private:
    std::filesystem::path path;
    std::optional<std::string> saved_xdg;
};
