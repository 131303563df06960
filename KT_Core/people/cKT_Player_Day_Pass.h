/** @file cKT_Player_Day_Pass.h What the players' daily pass keeps between players: the day's facts, each club's facts, each player's retirement date. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"
#include "cKT_Club_Queries.h"

class cKT_Player;

// A kept answer's check against the full computation, on while a test watches: answers given, and those
// the full computation disagreed with.
struct cKT_Kept_Check {
    void Start() { *this = cKT_Kept_Check{true}; }
    void Note(bool agrees) {
        ++checked;
        if (!agrees) ++disagreed;
    }
    bool on = false;
    int64_t checked = 0;
    int64_t disagreed = 0;
};

// Thousands of players a day ask the same few facts of their club (its rating, whether a user manages it).
// Nothing a player's day does changes them: ratings move in the clubs' own weekly step, at the season's end
// and on a load, and a club changes hands only when a user joins or leaves it. So within one pass the first
// answer for a club serves all its players. With checking on, every answer is compared with a fresh look-up.
class cKT_Club_Facts_Cache {
public:
    // A new pass: every club is asked afresh. Clubs up to `lines` have their own places, which stay put
    // through the pass.
    void Begin(size_t lines) {
        if (++pass == 0) {
            entries.assign(entries.size(), Entry{});
            spare = Entry{};
            pass = 1;
        }
        if (entries.size() < lines) entries.resize(lines);
    }
    // The club's facts as the club queries give them; null for a club they do not know. The answer stays
    // good through the pass, except one for a club past `lines`, good until the next such club is asked.
    const cKT_Club_Player_Facts* Find(cID club) {
        const size_t line = club.GetItemIndex();
        Entry& entry = line < entries.size() ? entries[line] : spare;
        if (entry.pass != pass || entry.club != club) {
            Fill(club, entry);
            entry.pass = pass;
        }
        if (check.on) Check(club, entry);
        return entry.known ? &entry.facts : nullptr;
    }

    // Every answer against a fresh look-up.
    static inline cKT_Kept_Check check;

private:
    struct Entry {
        uint32_t pass = 0;
        cID club;
        bool known = false;
        cKT_Club_Player_Facts facts;
    };
    static void Fill(cID club, Entry& entry);
    static void Check(cID club, const Entry& entry);
    std::vector<Entry> entries;  // by the club's item index
    Entry spare;
    uint32_t pass = 0;
};

// The date a player retires follows from his birth date, personal seed and whether he keeps goal; working
// it out costs a calendar look-up, and the older players ask it every day. Each line keeps the date with
// what it was worked out from, so a changed player (or a new one on the line) has his worked out again.
class cKT_Retirement_Dates {
public:
    // Whether a player past the retirement check's age is due today: Get_Days_To_Retire() < 1.
    bool Is_Due(const cKT_Player& player, KT_GameTime now);

    // Every answer against the player's own count of days.
    static inline cKT_Kept_Check check;

private:
    struct Entry {
        KT_GameTime dob = 0;
        uint16_t key = 0;  // 0: nothing kept; else 1 + the seed and keeper bit
        KT_GameTime date = 0;
    };
    std::vector<Entry> entries;  // by the player's line
};

// What every player's day reads of the game rather than of himself: the time, the clock's marks and the
// scouting reference. Nothing in a player's day moves the clock or counts the real players again, so one
// reading serves a whole pass.
struct cKT_Player_Day_Facts {
    KT_GameTime now = 0;
    uint32_t clock_flags = 0;
    float scout_reference = 0.0f;
    bool operator==(const cKT_Player_Day_Facts&) const = default;
};

// One pass's keepings, handed to every player's day.
struct cKT_Player_Day_Pass {
    void Begin(size_t club_lines, const cKT_Player_Day_Facts& facts) {
        clubs.Begin(club_lines);
        day = facts;
    }
    cKT_Club_Facts_Cache clubs;
    cKT_Retirement_Dates retirements;
    cKT_Player_Day_Facts day;
    // Every player's day checks the pass's facts against a fresh reading.
    static inline cKT_Kept_Check check;
};
