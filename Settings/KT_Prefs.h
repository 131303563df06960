/** @file KT_Prefs.h The user's preferences: the 44-byte record of "prefs.bin" in the user folder, and the options it keeps. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cID.h"

// The options as the running game holds them, one copy each: the flow, the match screen and the options
// screen's fields read and write these; the record below only carries them from one run to the next.
extern int32_t KT_Option_Match_Speed;     // 1 or 2
extern int32_t KT_Option_Instant_Result;  // 0 or 1
extern int32_t KT_Option_Staff_Alerts;    // 0 or 1: the record's match-presentation option
extern int32_t KT_Option_Event_Popups;    // 0 or 1
extern int32_t KT_Option_Graphics;        // the options screen's graphics choice: set for medium, clear for low

// What the store step reads of the running game beyond this library's reach: the sound system and the UI
// system's hub slots.
class cKT_Prefs_Game {
public:
    virtual ~cKT_Prefs_Game() = default;
    // Master volume of sound group 0 or 1.
    virtual float Get_Volume(int32_t group) const = 0;
    // The widget in hub slot 0-3; the null id for an empty slot.
    virtual cID Get_Hub_Widget(int32_t slot) const = 0;
};

class KT_Prefs {
public:
    static constexpr size_t SIZE = 44;
    static constexpr int32_t HUB_SLOTS = 4;
    static constexpr float DEFAULT_VOLUME = 0.5f;

    KT_Prefs() { Reset(); }
    // Only the record in memory goes back to its defaults; the file is not touched.
    ~KT_Prefs() { Reset(); }
    KT_Prefs(const KT_Prefs&) = delete;
    KT_Prefs& operator=(const KT_Prefs&) = delete;

    // Defaults, loaded flag 0.
    void Reset();
    // Reads "prefs.bin" over the defaults: a missing or unreadable file is no error (the failed open's error is
    // cleared unless fatal) and leaves the defaults with the loaded flag 0; otherwise the loaded flag is 1. Only
    // the first 44 bytes are read; a shorter file fills the fields it holds whole. Returns the current error.
    int32_t Load();
    // Writes the record through a temporary file renamed over "prefs.bin"; a file that cannot be opened is
    // skipped as in Load, a failed write keeps the old file and is reported. Returns the current error.
    int32_t Save();
    // The options screen's store step: volumes, options and hub widgets from the game, the stored quality from
    // the graphics choice, then Save. Answers 1.
    int32_t Store_From_Game(const cKT_Prefs_Game& game);

    // The fields the bytes hold whole, over the current values, then every field checked: a value out of its
    // range takes its default, volumes are clamped to 0..1 (NaN: default).
    void Decode(const uint8_t* bytes, size_t size);
    void Encode(uint8_t (&out)[SIZE]) const;
    // The user folder's "prefs.bin"; empty while the user folder is unknown.
    static std::string Path();

    float volume[2];
    int32_t match_speed;
    int32_t instant_result;
    int32_t match_presentation;
    int32_t event_popups;
    cID hub_widgets[HUB_SLOTS];
    // 0 low, 1 medium, 2 high: the quality of the next start (the command line may override it).
    int32_t stored_quality;
    // 1 when "prefs.bin" was opened by the last Load.
    int32_t loaded = 0;
};

// The program's one preferences record, built on first use.
KT_Prefs& KT_Preferences();
