/** @file cKT_Fix_System.h Every fixture of the game: the date-ordered fixture days, the fixture slots and their index pool. */
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "BPC_Time.h"
#include "cBPC_Filter.h"
#include "cBPC_UIDSystem.h"
#include "cID.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"

class cFS_Form;
struct cKT_Calendar_Entry;

// The conditions of Find_Fixtures; every condition left at its default sets none.
struct cKT_Fix_Filter {
    cBPC_Filter<cID>* list = nullptr;  // receives the matching fixtures' ids; may be absent
    cID club;         // a Club id: the club plays
    cID competition;  // a League or Cup id: of that definition; a PDQCompetition id: of that competition
    KT_GameTime from = 0;  // the day's time at or after; 0 = open
    KT_GameTime to = 0;    // at or before; 0 = open
    int32_t leg = -1;      // -1 = any
    int32_t skip_friendlies = 0;  // 1: friendlies do not match
    uint32_t format = 0;   // the competition's format code; 0 = any
    bool played_only = false;
};

// Owned by the competition system, which makes it afresh with every competition structure. Fixtures are
// created and deleted only here: a fixture's index is used in the pool exactly while its slot holds it, and
// its clubs are set only when it is made (the by-club index relies on that).
class cKT_Fix_System {
public:
    static constexpr int32_t CAPACITY = 8191;  // slots 1-8190 hold fixtures
    static constexpr uint32_t FLAG_NEXT_MATCH_POSTED = 1;
    static constexpr int32_t RECURSION_LIMIT = 100;
    static constexpr int32_t MESSAGE_NEXT_MATCH = 513;
    static constexpr int32_t MESSAGE_MATCH_DAY = 1670;
    static constexpr const char* HEAP_TAG = "FIX_SYS_HEAP";
    static constexpr int32_t HEAP_RECORD_SIZE = 8;
    static constexpr const char* SAVE_TAG = "FIX_SYS";
    static constexpr int32_t SAVE_RECORD_SIZE = 620;
    static constexpr int32_t DAY_FIXTURES = 250;
    static constexpr int32_t FREE_DATES = 100;

    cKT_Fix_System();
    ~cKT_Fix_System();
    cKT_Fix_System(const cKT_Fix_System&) = delete;
    cKT_Fix_System& operator=(const cKT_Fix_System&) = delete;

    // Empties everything, clears the next-match flag and makes the pool and slots; 0 when the pool cannot be
    // made ("Cant initialise the Unique ID systemin cKT_Fix_System").
    int32_t Initialise();
    // Deletes every day and fixture and releases the slots.
    void Clear();
    bool Is_Initialised() const { return slots != nullptr; }

    // --- Days.
    // The day of the date (time of day ignored); null when none.
    cKT_Fix_Day* Find_Day(BPC_PackedTime date) const;
    cKT_Fix_Day* Get_Or_Create_Day(BPC_PackedTime date);
    cKT_Fix_Day* Get_Day(KT_GameTime time) const;
    // The day nearest to the date in minutes; the earlier on equal distance.
    cKT_Fix_Day* Find_Nearest_Day(BPC_PackedTime date) const;
    const std::list<std::unique_ptr<cKT_Fix_Day>>& Get_Days() const { return days; }

    // --- Fixtures.
    cKT_Fix* Get_Fixture(cID id) const;
    cKT_Fix* Get_Fixture_At(int32_t index) const;
    // Schedules a fixture of the competition (an index of the competition system) on the date of the
    // calendar entry, moving the clashing fixture of either club by priority; null when it cannot.
    cKT_Fix* Add_Fixture(cID fixture_id, cKT_Calendar_Entry* entry, uint16_t competition, cID home, cID away,
                         uint32_t leg);
    // Makes the fixture on the day at the index of `fixture_id`, whose index the caller has reserved; null
    // ("Creating a fixture with Bad information") for a missing competition or day, a side that is no club,
    // or an index that is out of range or taken.
    cKT_Fix* Create_Fixture(uint32_t leg, uint16_t competition, cKT_Fix_Day* day, cID fixture_id, cID home, cID away);
    // Unlinks the fixture from its day, frees its slot and index and deletes it.
    void Delete_Fixture(cKT_Fix* fixture);
    int32_t Count_Fixtures() const;

    // --- Lookups.
    int32_t Get_Club_Goal_Totals(cID club, int32_t* scored, int32_t* conceded) const;
    int32_t Get_Definition_Days(cBPC_Filter<KT_GameTime>* list, cID definition) const;
    int32_t Get_Definition_Fixtures(cID definition, cBPC_Filter<cID>* list, uint32_t format) const;
    cKT_Fix* Find_First_Definition_Fixture(cID definition) const;
    // Deletes the competition's fixtures (keeping the user's league's unplayed friendlies) and the days left empty.
    int32_t Remove_Competition_Fixtures(uint16_t competition);
    // The first unplayed fixture on the date's day in which either club plays.
    cKT_Fix* Find_Clash(BPC_PackedTime date, cID club_a, cID club_b) const;
    cKT_Fix* Get_Tomorrow_Fixture(cID club, cID definition) const;
    int32_t Find_Fixtures(const cKT_Fix_Filter& filter) const;
    cKT_Fix* Get_Next_Fixture(cID club, cID competition) const;
    cKT_Fix* Get_Next_Unplayed_Fixture(cID club, cID competition, int32_t mode, int32_t home_only) const;
    int32_t Get_Week_Fixtures(cID definition, int32_t week, cBPC_Filter<cID>* list) const;
    // Runs every fixture's search; always 1.
    int32_t FS_Search_All(cFS_Form* form) const;
    // The replay days of the definition's competitions, in calendar order, whose date moved into this year on its
    // weekday finds neither club with an unplayed fixture; the list is made for FREE_DATES entries. The count.
    int32_t Get_Free_Dates(cID definition, cBPC_Filter<cKT_Calendar_Entry*>* list, cID club, cID other) const;
    // After a draw: the days and the competition's fixtures on standard output, for the one reported
    // competition only (and not a European one).
    void Report_Fixtures(cID competition) const;
    static constexpr uint16_t REPORTED_COMPETITION = 8847;

    // --- The day.
    // Tomorrow's fixtures, except those of the user's competition that day, are played now; the user hears
    // of his next match once per game and of his match day.
    int32_t Prepare_Next_Day(BPC_PackedTime today);
    // On the user's match day: the other fixtures of his competition that day.
    int32_t Play_Fixtures();

    // --- Save blocks "FIX_SYS_HEAP" and "FIX_SYS"; both return the current error.
    int32_t Save_Blocks() const;
    // A refused block leaves no fixture (BPC_ERR_SS_CORRUPT_LOAD for a bad record).
    int32_t Load_Blocks();
    // Once the clubs are loaded: a fixture naming a club the game does not hold makes the whole block refused
    // (no fixture left, BPC_ERR_SS_CORRUPT_LOAD). The fixtures load before the clubs, so this is a second pass.
    int32_t Refuse_Unknown_Clubs();
    // The 620-byte record of a fixture.
    static void Serialise_Out(const cKT_Fix& fixture, uint8_t* record);
    // Re-creates a fixture from its record; null for a record naming no competition, an index out of range
    // or taken, or a side that is no club.
    cKT_Fix* Restore_Fixture(const uint8_t* record);

    uint32_t flags = 0;

private:
    cKT_Fix* Add_Fixture_Guarded(cID fixture_id, cKT_Calendar_Entry* entry, uint16_t competition, cID home,
                                 cID away, uint32_t leg);
    // The calendar entry's date moved into the competition's current season.
    static bool Target_Date(const cKT_Calendar_Entry* entry, uint16_t competition, BPC_PackedTime* date);
    void Delete_Day_If_Empty(cKT_Fix_Day* day);
    template <typename Test>
    int32_t Count_And_Fill(cBPC_Filter<cID>* list, Test test) const;
    template <typename Test>
    int32_t Count_And_Fill_Club(cBPC_Filter<cID>* list, cID club, Test test) const;
    // Set and empty a slot, keeping the by-club index with it.
    void Take_Slot(int32_t index, cKT_Fix* fixture);
    void Free_Slot(int32_t index);

    std::list<std::unique_ptr<cKT_Fix_Day>> days;
    // The same days by date: every club asks each day for tomorrow's.
    std::map<BPC_PackedTime, cKT_Fix_Day*> days_by_date;
    cBPC_UIDSystem pool;
    std::unique_ptr<cKT_Fix*[]> slots;
    // The slots of each club's fixtures in ascending order, by club index: a club's lookups visit its own
    // fixtures in the order a scan of every slot would.
    std::vector<std::vector<int32_t>> club_slots;
    int32_t capacity = CAPACITY;
    int32_t depth = 0;
};

// The game's fixture system: the one its owner installed, else the game's own (never null).
cKT_Fix_System& KT_Fixtures();
// Installs the owner's fixture system, or the game's own again with null; the caller keeps ownership.
void KT_Set_Fixtures(cKT_Fix_System* fixtures);
// The order of fixture lists: fixtures before other ids, earlier days first, then the home clubs' name indexes.
int32_t Compare_Fixtures_By_Date(cID a, cID b);
