/** @file PlantedFiles.h What an archive unpacked into a user folder can leave under a file's name: links and FIFOs. */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

enum class Planted { SymlinkToFile, HardLinkToFile, Fifo, SymlinkToFifo, SymlinkToDevice };

// Leaves `kind` at `path`; the links point at `victim`, a file of the user's (a FIFO beside `path` for
// SymlinkToFifo, a device that never ends for SymlinkToDevice).
inline bool Plant(Planted kind, const std::string& path, const std::string& victim) {
    std::error_code ec;
    switch (kind) {
        case Planted::SymlinkToFile: std::filesystem::create_symlink(victim, path, ec); return !ec;
        case Planted::HardLinkToFile: return link(victim.c_str(), path.c_str()) == 0;
        case Planted::Fifo: return mkfifo(path.c_str(), 0600) == 0;
        case Planted::SymlinkToFifo:
            if (mkfifo((path + ".fifo").c_str(), 0600) != 0) return false;
            std::filesystem::create_symlink(path + ".fifo", path, ec);
            return !ec;
        case Planted::SymlinkToDevice: std::filesystem::create_symlink("/dev/zero", path, ec); return !ec;
    }
    return false;
}
