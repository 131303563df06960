/** @file KT_DayState.h What a running game shows at the end of a day, read without saving it, and where two such states first differ. */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_TransferList.h"
#include "KT_SaveCompare.h"
#include "KT_SeasonRun.h"
#include "kt_core.h"

namespace day_state {

constexpr int32_t FIELDS = 8;

// Each section's fields, in the order a row holds them.
struct Section {
    const char* name;
    std::array<const char*, FIELDS> fields;
};
enum Section_Index : uint8_t { GAME, FIXTURE, TABLE, CLUB, PLAYER, TRANSFER, MESSAGE };
inline const Section SECTIONS[] = {
    {"game", {"time", "random seed", "attribute seed", "next offer", "next loan", "", "", ""}},
    {"fixture", {"date", "competition", "home", "away", "home goals", "away goals", "", ""}},
    {"table", {"club", "points", "won", "drawn", "lost", "goals for", "goals against", ""}},
    {"club", {"balance", "rating", "morale", "squad", "selection changed", "selection tactic", "selection starters",
              "selection bench"}},
    {"player", {"club", "contract end", "transfer status", "wage", "injured", "value", "in the squad of", ""}},
    {"transfer", {"player", "buying club", "selling club", "time", "fee", "", "", ""}},
    {"message", {"type", "template", "source", "extra", "text", "", "", ""}},
};

// One record: its section, its key within the section, its fields.
struct Row {
    uint8_t section = GAME;
    uint32_t key = 0;
    std::array<int64_t, FIELDS> fields{};
    bool operator==(const Row&) const = default;
};
using State = std::vector<Row>;

inline uint64_t Mix(uint64_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFFu)) * 1099511628211ull;
    return hash;
}
inline int64_t Hash_Text(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return static_cast<int64_t>(hash);
}
inline int64_t Hash_Slots(const cKT_Selection_Slot* slots, int32_t count) {
    uint64_t hash = 14695981039346656037ull;
    for (int32_t i = 0; i < count; ++i) hash = Mix(Mix(hash, slots[i].player.GetValue()), slots[i].position);
    return static_cast<int64_t>(hash);
}
inline int64_t Float_Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The game as it stands: the clock and the random streams, every played fixture, the league tables, the
// clubs with their selections, the main leagues' players, the completed transfers and the messages in the informer, by
// their lines (a loaded game keeps them).
inline State Read(cKT_Core& core) {
    State state;
    state.push_back({GAME, 0, {core.clock.now, Game_Random_Seed, KT_Attribute_Seed, KT_TransferList().next_offer_number,
                               KT_LoanList().next_loan_number, 0, 0, 0}});
    std::vector<Row> fixtures;
    for (const auto& day : KT_Fixtures().Get_Days()) {
        for (const cKT_Fix* fixture : day->fixtures) {
            if (!fixture->Has_Been_Played()) continue;
            cID id;
            fixture->Get_ID(&id);
            fixtures.push_back({FIXTURE, id.GetValue(), {day->date, fixture->Get_Comp_Index(), fixture->Get_Home_Index(),
                                                          fixture->Get_Away_Index(), fixture->result.Count_Goals(0),
                                                          fixture->result.Count_Goals(1), 0, 0}});
        }
    }
    std::sort(fixtures.begin(), fixtures.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    state.insert(state.end(), fixtures.begin(), fixtures.end());
    for (int32_t node = 1; node <= core.comp_system.GetHighest(); ++node) {
        cKT_Competition* competition = core.comp_system.Get_Competition(node);
        if (competition == nullptr || competition->Get_PnP_ID().GetTypeIndex() != KTCORE_TYPEID_League) continue;
        const cKT_Comp_Table& table = competition->Get_Active_Table();
        for (int32_t position = 1; position <= table.GetHighest(); ++position) {
            const cKT_Comp_Table_Entry* entry = table.Find_Club_Entry(table.Get_Club_At(position));
            if (entry == nullptr) continue;
            state.push_back({TABLE, static_cast<uint32_t>(node * 1000 + position),
                             {entry->Get_Club_Index(), entry->Get_Points(), entry->Get_Won(), entry->Get_Drawn(),
                              entry->Get_Lost(), entry->Get_Goals_For(), entry->Get_Goals_Against(), 0}});
        }
    }
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        const cKT_Club* club = core.clubs.Get(line);
        if (club == nullptr) continue;
        const cKT_Team_Selection& selection = club->selection;
        state.push_back({CLUB, static_cast<uint32_t>(line),
                         {club->balance, club->rating, Float_Bits(club->GetMorale()),
                          static_cast<int64_t>(club->staff.squad.size()), selection.changed,
                          selection.tactic != nullptr ? selection.tactic->Get_ID().GetValue() : 0,
                          Hash_Slots(selection.starters, cKT_Team_Selection::STARTERS),
                          Hash_Slots(selection.bench, cKT_Team_Selection::BENCH)}});
    }
    // The players of the main leagues' squads: the clubs a save could change most.
    std::vector<Row> players;
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        const cKT_Club* club = core.clubs.Get(line);
        if (club == nullptr || !season_test::Is_Plugged_League(club->competition)) continue;
        for (cID id : club->staff.squad) {
            const cKT_Player* player = core.players.Item_At(id.GetItemIndex());
            if (player == nullptr) continue;
            players.push_back({PLAYER, id.GetItemIndex(),
                               {player->Get_Club_ID(nullptr).GetValue(), player->Get_Contract_End(),
                                player->Get_Transfer_Status(), player->Get_Wage_Word(), player->Is_Injured() ? 1 : 0,
                                player->Get_Value_Cache(), line, 0}});
        }
    }
    std::sort(players.begin(), players.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    state.insert(state.end(), players.begin(), players.end());
    const cKT_Completed_Transfer* completed = KT_TransferList().Get_Completed();
    for (int32_t i = 0; i < cKT_TransferList::COMPLETED; ++i) {
        const cKT_Completed_Transfer& done = completed[i];
        if (done.player.GetValue() == 0) continue;
        state.push_back({TRANSFER, static_cast<uint32_t>(i),
                         {done.player.GetValue(), done.buying_club.GetValue(), done.selling_club.GetValue(), done.time,
                          done.fee, 0, 0, 0}});
    }
    for (int32_t line = 1; line <= static_cast<int32_t>(core.informer.GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = core.informer.Item_At(line);
        if (message == nullptr) continue;
        state.push_back({MESSAGE, static_cast<uint32_t>(line),
                         {message->Type, message->Template_Index, message->Source_ID.GetValue(), message->Extra_ID,
                          Hash_Text(message->Text), 0, 0, 0}});
    }
    return state;
}

inline std::string Name_Of(const Row& row) {
    return std::string(SECTIONS[row.section].name) + " record " + std::to_string(row.key);
}

// Where two states first differ, as "section S, record K, field F: a against b"; empty when they are the same.
inline std::string First_Difference(const State& a, const State& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const Row& x = a[i];
        const Row& y = b[i];
        if (x.section != y.section || x.key != y.key) return Name_Of(x) + " against " + Name_Of(y);
        for (int32_t f = 0; f < FIELDS; ++f)
            if (x.fields[f] != y.fields[f])
                return std::string(SECTIONS[x.section].name) + ", record " + std::to_string(x.key) + ", field " +
                       SECTIONS[x.section].fields[f] + ": " + std::to_string(x.fields[f]) + " against " +
                       std::to_string(y.fields[f]);
    }
    if (a.size() == b.size()) return "";
    const State& longer = a.size() > b.size() ? a : b;
    return std::to_string(a.size()) + " records against " + std::to_string(b.size()) + ", first extra " +
           Name_Of(longer[std::min(a.size(), b.size())]);
}


inline std::string Date_Text(BPC_PackedTime day) {
    return std::to_string(Packed_Day(day)) + "/" + std::to_string(Packed_Month(day)) + "/" + std::to_string(Packed_Year(day));
}

// The loaded game saved at once to `again`: where its save parts from the save at `path` it came from; empty when
// they are the same.
inline std::string Resaved_Difference(season_test::Game& game, const std::string& path, const std::string& again) {
    if (game.Save_To(again) != BPC_ERR_OK) return "the loaded game did not save";
    const std::string a = save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(path)));
    const std::string b = save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(again)));
    if (a.empty()) return "the save does not unpack";
    return a == b ? "" : save_compare::Differences(a, b, 5);
}

// A game played on from its save beside the game that never stopped.
struct Resumed {
    int32_t loaded = -1;           // the load's result
    int played = 0;                // days the loaded game played the same as the unbroken one
    std::string first_difference;  // "date: section, record, field: a against b"; empty while the same
    std::string bytes_difference;  // where the loaded game's save at once parts from the save it came from
    std::string inbox_difference;  // where the messages the user read after the save part
};

// The game of `seed` played to the end of `save_day` (the user reading his inbox each evening), saved to `path`
// and played `days` days on, each day's state kept; then the save loaded into a fresh core, saved again to `again`
// at once, and played the same days, each compared with the unbroken game's. Days played on up to `last` when it is
// given, instead of `days`.
inline Resumed Play_Resumed(int32_t seed, BPC_PackedTime save_day, int days, const std::string& path,
                            const std::string& again, BPC_PackedTime last = 0) {
    Resumed out;
    std::vector<State> states;
    season_test::Season_Log unbroken, resumed;
    {
        season_test::Game game;
        if (game.Start(seed) != BPC_ERR_OK) {
            out.first_difference = "the game did not start";
            return out;
        }
        game.Take_Home_Club();
        while (game.core->clock.packed_now != save_day) {
            if (!game.Play_Day()) {
                out.first_difference = Date_Text(game.core->clock.packed_now) + ": a day before the save did not run";
                return out;
            }
            game.Read_Inbox(unbroken);
        }
        if (game.Save_To(path) != BPC_ERR_OK) {
            out.first_difference = "the save did not write";
            return out;
        }
        unbroken.inbox.clear();
        for (int day = 0; last != 0 ? game.core->clock.packed_now != last : day < days; ++day) {
            if (!game.Play_Day()) break;
            game.Read_Inbox(unbroken);
            states.push_back(Read(*game.core));
        }
    }
    BPC_Error().ResetForTests();
    season_test::Game game;
    out.loaded = game.Load_Game(path);
    if (out.loaded != BPC_ERR_OK) return out;
    out.bytes_difference = Resaved_Difference(game, path, again);
    for (const State& theirs : states) {
        if (!game.Play_Day()) {
            out.first_difference = Date_Text(game.core->clock.packed_now) + ": the day did not run";
            break;
        }
        game.Read_Inbox(resumed);
        const std::string difference = First_Difference(theirs, Read(*game.core));
        if (!difference.empty()) {
            out.first_difference = Date_Text(game.core->clock.packed_now) + ": " + difference;
            break;
        }
        ++out.played;
    }
    if (out.first_difference.empty()) out.inbox_difference = season_test::First_Difference(resumed.inbox, unbroken.inbox);
    return out;
}

// Saves of every day of a stretch, each played on from a fresh core: what each did, and the unbroken game's
// later dates the first day's game was held to.
struct Days_Of_Saves {
    std::string failed;  // where the unbroken game stopped short; empty when it ran
    std::vector<std::pair<BPC_PackedTime, Resumed>> days;
    int later_dates = 0;  // dates after the stretch the first day's game played the same as the unbroken one
    std::string later_difference;
};

// The game of `seed` played to the start of `first`, then saved on every day to `last`, each at `path_of(day)`;
// played on one date a month to `end` (none when 0). Then each save loaded into a fresh core, saved again at once
// and played to `last` beside the unbroken game's days, the inbox read each evening; the first day's game is played
// on to `end` too, compared on the first of each month and on `end`. A save is removed once it has been played.
inline Days_Of_Saves Play_Each_Days_Save(int32_t seed, BPC_PackedTime first, BPC_PackedTime last, BPC_PackedTime end,
                                         const std::function<std::string(BPC_PackedTime)>& path_of) {
    Days_Of_Saves out;
    std::vector<State> states;  // after each day from the first save on
    std::vector<size_t> read_before;  // messages the user had read before each save
    std::vector<std::pair<BPC_PackedTime, State>> later;
    season_test::Season_Log unbroken;
    size_t read_by_last = 0;
    {
        season_test::Game game;
        if (game.Start(seed) != BPC_ERR_OK) {
            out.failed = "the game did not start";
            return out;
        }
        game.Take_Home_Club();
        const auto play = [&](const char* when) {
            const bool ran = game.Play_Day();
            if (!ran) out.failed = Date_Text(game.core->clock.packed_now) + ": a day " + when + " did not run";
            game.Read_Inbox(unbroken);
            return ran;
        };
        while (game.core->clock.packed_now != first)
            if (!play("before the saves")) return out;
        for (;;) {
            const BPC_PackedTime today = game.core->clock.packed_now;
            read_before.push_back(unbroken.inbox.size());
            out.days.push_back({today, Resumed{}});
            if (game.Save_To(path_of(today)) != BPC_ERR_OK) {
                out.failed = Date_Text(today) + ": the save did not write";
                return out;
            }
            if (today == last) break;
            if (!play("of the saves")) return out;
            states.push_back(Read(*game.core));
        }
        read_by_last = unbroken.inbox.size();
        while (end != 0 && game.core->clock.packed_now != end) {
            if (!play("after the saves")) return out;
            const BPC_PackedTime today = game.core->clock.packed_now;
            if (Packed_Day(today) == 1 || today == end) later.push_back({today, Read(*game.core)});
        }
    }
    for (size_t i = 0; i < out.days.size(); ++i) {
        const std::string path = path_of(out.days[i].first);
        Resumed& r = out.days[i].second;
        size_t parted = out.days.size();  // the stretch's day whose play first parted, when it is not the save's
        {
            BPC_Error().ResetForTests();
            season_test::Game game;
            season_test::Season_Log resumed;
            r.loaded = game.Load_Game(path);
            if (r.loaded == BPC_ERR_OK) {
                r.bytes_difference = Resaved_Difference(game, path, path + ".again");
                for (size_t day = i; day < states.size() && r.first_difference.empty(); ++day) {
                    if (!game.Play_Day()) {
                        r.first_difference = Date_Text(game.core->clock.packed_now) + ": the day did not run";
                        break;
                    }
                    game.Read_Inbox(resumed);
                    const std::string difference = First_Difference(states[day], Read(*game.core));
                    if (!difference.empty()) {
                        r.first_difference = Date_Text(game.core->clock.packed_now) + ": " + difference;
                        if (day > i) parted = day;
                    } else {
                        ++r.played;
                    }
                }
                if (r.first_difference.empty()) {
                    const std::vector<season_test::Message_Note> theirs(
                        unbroken.inbox.begin() + static_cast<std::ptrdiff_t>(read_before[i]),
                        unbroken.inbox.begin() + static_cast<std::ptrdiff_t>(read_by_last));
                    r.inbox_difference = season_test::First_Difference(resumed.inbox, theirs);
                }
                for (size_t at = 0; i == 0 && r.first_difference.empty() && at < later.size() &&
                                    out.later_difference.empty();) {
                    if (!game.Play_Day()) {
                        out.later_difference = Date_Text(game.core->clock.packed_now) + ": the day did not run";
                        break;
                    }
                    game.Read_Inbox(resumed);
                    if (game.core->clock.packed_now != later[at].first) continue;
                    const std::string difference = First_Difference(later[at].second, Read(*game.core));
                    if (!difference.empty()) out.later_difference = Date_Text(later[at].first) + ": " + difference;
                    else ++out.later_dates;
                    ++at;
                }
            }
        }
        // Played again to the start of the day that parted, its save against the unbroken game's of that day names
        // the block that differed, or shows the difference lies in nothing a save holds.
        if (parted < out.days.size()) {
            BPC_Error().ResetForTests();
            season_test::Game again;
            season_test::Season_Log read;
            bool ran = again.Load_Game(path) == BPC_ERR_OK;
            for (size_t day = i; ran && day < parted; ++day) {
                ran = again.Play_Day();
                again.Read_Inbox(read);
            }
            const std::string theirs = path_of(out.days[parted].first);
            const std::string saves = ran ? Resaved_Difference(again, theirs, path + ".before") : "not played again";
            r.first_difference += "; the saves of " + Date_Text(out.days[parted].first) + ": " +
                                  (saves.empty() ? "the same" : saves);
            std::remove((path + ".before").c_str());
        }
        std::remove(path.c_str());
        std::remove((path + ".again").c_str());
    }
    return out;
}

// The stretches named in `asked` (space-separated, "all" for every one) of the game of `seed` played by
// Play_Each_Days_Save, a line printed for each day's save and one for each stretch; `run` counts the stretches
// played. The stretches that parted from the unbroken game, by their lines; empty when none did.
inline std::string Play_Stretches(int32_t seed, const std::string& asked, int& run,
                                  const std::function<std::string(BPC_PackedTime)>& path_of) {
    struct Stretch {
        const char* name;
        BPC_PackedTime first, last;
    };
    const Stretch stretches[] = {
        {"july", Make_Packed_Time(1, 7, 2011), Make_Packed_Time(31, 7, 2011)},
        {"august", Make_Packed_Time(1, 8, 2011), Make_Packed_Time(31, 8, 2011)},
        {"december", Make_Packed_Time(1, 12, 2011), Make_Packed_Time(31, 12, 2011)},
        {"january", Make_Packed_Time(1, 1, 2012), Make_Packed_Time(31, 1, 2012)},
        // The last league days and the roll-over of 20 June.
        {"may-june", Make_Packed_Time(25, 5, 2012), Make_Packed_Time(24, 6, 2012)},
    };
    const std::string names = " " + asked + " ";
    std::string report;
    for (const Stretch& stretch : stretches) {
        if (names != " all " && names.find(std::string(" ") + stretch.name + " ") == std::string::npos) continue;
        ++run;
        BPC_Error().ResetForTests();
        const Days_Of_Saves out = Play_Each_Days_Save(
            seed, stretch.first, stretch.last, season_test::LAST_DAY, path_of);
        std::string first = out.failed;
        for (const auto& [day, r] : out.days) {
            const std::string line = Date_Text(day) + ": loaded " + std::to_string(r.loaded) + ", " +
                                     std::to_string(r.played) + " days the same" +
                                     (r.first_difference.empty() ? "" : ", then " + r.first_difference) +
                                     (r.bytes_difference.empty() ? "" : "; saved again: " + r.bytes_difference) +
                                     (r.inbox_difference.empty() ? "" : "; inbox: " + r.inbox_difference);
            std::printf("%s %s\n", stretch.name, line.c_str());
            if (first.empty() && (r.loaded != BPC_ERR_OK || !r.first_difference.empty() ||
                                  !r.bytes_difference.empty() || !r.inbox_difference.empty()))
                first = line;
        }
        const std::string later = std::to_string(out.later_dates) + " later dates the same" +
                                  (out.later_difference.empty() ? "" : ", then " + out.later_difference);
        const std::string summary = std::string(stretch.name) + ": " + std::to_string(out.days.size()) +
                                    " days saved; first difference: " + (first.empty() ? "none" : first) + "; " + later;
        std::printf("%s\n", summary.c_str());
        std::fflush(stdout);
        if (!first.empty() || !out.later_difference.empty()) report += summary + "\n";
    }
    return report;
}

}  // namespace day_state
