/** @file cUIWGT_CoreLink.h What the widget system asks of the game core: a current user, and a string table. */
#pragma once

#include <cstdint>
#include <memory>

// A string table loaded the way the core loads its own.
class cUIWGT_Strings {
public:
    virtual ~cUIWGT_Strings() = default;
    // Reads `path` and its offsets companion; 1 on success, else the current error.
    virtual int32_t Initialise(const char* path) = 0;
    // The text of `index`; "***NOT LOCALISED***" outside the table.
    virtual const char* Get_String(int32_t index) const = 0;
};

class cUIWGT_CoreLink {
public:
    virtual ~cUIWGT_CoreLink() = default;
    // A game is in progress: the core exists and its users have a current user.
    virtual bool HasCurrentUser() const = 0;
    // An empty table of the core's kind.
    virtual std::unique_ptr<cUIWGT_Strings> NewStrings() = 0;
};
