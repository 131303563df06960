/** @file cWB_Competitions.cpp Leagues and cups read, their flow and calendar checked, and one season played through. */
#include "cWB_Competitions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "cWB_Population.h"
#include "cWB_Table.h"

namespace {

using Value = WB_Value;
using Table = cWB_Table;

constexpr int64_t MAX_DEFINITION = 127;  // 7 bits in competitions.bin
constexpr int64_t MAX_NODE = 0xFFFF;
constexpr int64_t COMPETITIONS_MAX_COUNTRY = 127;
constexpr int64_t MAX_TEAMS = 99;
constexpr int64_t MAX_SCENE_WORD = 0x1FFF;  // 13 bits in competitions.bin
constexpr uint32_t CUP_CLASS = 5, CUP_FORMAT = 5;

// Indexes the game keeps for competitions of its own.
bool Reserved_Definition(int64_t d) { return d == 6 || d == 12 || (d >= 30 && d <= 32) || d == 64 || d == 66; }
bool Reserved_Node(int64_t n) { return n == 468 || n == 2010 || n == 8847 || (n >= 1539 && n <= 2402); }

// The array position is the weekday number that Weekday returns, with Sunday as 0. Day 0 gives (0
// + 2) % 7 = 2, Tuesday, and day 4 gives 6, Saturday.
const char* const WEEKDAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr int32_t SATURDAY = 6;
// 1 January 2002 was a Tuesday.
int32_t Weekday(int32_t day) { return (day + 2) % 7; }

// A key's position is the index its names take in short_name and full_name, so the order has to
// follow kt_comps. "russian" must stand at NAMES_RUSSIAN, which makes the key optional and selects
// code page 1251.
const char* const LANGUAGE_KEYS[kt_comps::NAME_LANGUAGES] = {"english", "french", "german", "italian", "spanish",
                                                              "russian"};

// "YYYY-MM-DD" of 2002 or 2003, as days from 1 January 2002.
int32_t Day(const Table& t, const char* key) {
    const Value& v = t.At(key);
    const std::string fault = std::string("\"") + key + "\" must be a date of 2002 or 2003 as \"YYYY-MM-DD\"";
    // The next line reads v as a string, so this relies on WB_Fail not returning. The checks
    // further down lean on it in the same way.
    if (!v.is_string()) WB_Fail(v, fault);
    const std::string& text = v.as_string().str;
    int32_t year = 0, month = 0, day = 0;
    const char* end = text.data() + text.size();
    // Reads one field of fixed width and accepts it only if the number fills the whole width, so
    // "1a" fails. A minus sign is part of a number to from_chars, so "-1" gets through here and is
    // turned away by the range test below.
    const auto part = [&](const char* from, size_t size, int32_t& out) {
        return from + size <= end && std::from_chars(from, from + size, out).ptr == from + size;
    };
    // The length is tested first because the indexes and offsets after it need ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !part(text.data(), 4, year) ||
        !part(text.data() + 5, 2, month) || !part(text.data() + 8, 2, day))
        WB_Fail(v, fault);
    // Neither 2002 nor 2003 is a leap year, so February has 28 days and each year adds exactly
    // 365.
    static const int32_t LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is bounded before it indexes LENGTHS; the order of these conditions matters.
    if ((year != 2002 && year != 2003) || month < 1 || month > 12 || day < 1 || day > LENGTHS[month - 1])
        WB_Fail(v, fault);
    // 2002-07-01 gives 0 + 1 - 1 = 0 plus 181 for January to June, so 181. 2003-05-31 gives 365 +
    // 30 plus 120, so 515.
    int32_t days = (year - 2002) * 365 + day - 1;
    for (int32_t m = 1; m < month; ++m) days += LENGTHS[m - 1];
    return days;
}

// Turns a day number back into the text Day reads, for days 0 to 729. Day 515 loses 365, then 120
// for January to April, which leaves 30 in month 4 and prints 2003-05-31.
std::string Date_Text(int32_t day) {
    static const int32_t LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t year = 2002, month = 0;
    if (day >= 365) day -= 365, year = 2003;
    while (month < 11 && day >= LENGTHS[month]) day -= LENGTHS[month++];
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month + 1, day + 1);
    return text;
}

// The minutes and the calendar cell both come from the same day number, so an entry's two forms of
// the date stay together. Day 181 adds 181 * 1440 = 260640 minutes to the start of 2002.
kt_comps::DayDef Day_Entry(int32_t day, uint32_t type) {
    return {cWB_Population::Game_Minutes(2002, 1, 1) + static_cast<uint32_t>(day) * 1440u, cWB_Competitions::Cell(day),
            type};
}

// A node as read, with where its faults are reported.
struct Node {
    kt_comps::NodeDef def;
    // Stays false for cup rounds. The link checks, the overlap rule and the club lookup all branch
    // on it.
    bool league = false;
    uint32_t top = 0, bottom = 0, first_link = 0, second_link = 0;  // leagues: promotion and relegation
    // These pointers are followed after the Table that gave them is gone, so they must lead into
    // the parsed file, which cWB_Competitions::Read keeps in root until the Reader has finished.
    // Both link pointers stay null when the league names no link.
    const Value* first_link_at = nullptr;
    const Value* second_link_at = nullptr;
    const Value* clubs_at = nullptr;     // its "clubs"
    // Runs parallel to def.plugs: plugs_at[p] is where plugs[p] was read, so the two must be
    // filled together.
    std::vector<const Value*> plugs_at;  // each plug's table
    std::vector<std::pair<int32_t, const Value*>> matches;  // match days and where they come from
};

// Reads all leagues and cups into nodes first, and only then checks what spans several of them,
// because a plug or a link may name something described later in the file. Faults found while
// reading concern one table; the later ones are reported through the pointers each Node keeps. An
// instance serves one Read, which moves its result away.
class Reader {
public:
    explicit Reader(const WB_World& world) : world(world) {}

    WB_Competitions Read(const Value& root) {
        const Table top(root, "competitions.toml", {"leagues", "cups"});
        if (top.Has("leagues"))
            for (const Value& item : top.Array("leagues")) League(item);
        if (top.Has("cups"))
            for (const Value& item : top.Array("cups")) Cup(item);
        // The order counts: Check_Plugs proves that each plug has a described target and first <=
        // last, and Check_Links then subtracts those positions without testing them again.
        Check_Plugs();
        Check_Links();
        Play_Season();
        // The map iterates by index, so the nodes come out sorted and need no sorting later.
        for (auto& [index, node] : nodes) out.nodes.push_back(node.def);
        // A member is not moved on return by itself; without std::move the whole result would be
        // copied.
        return std::move(out);
    }

private:
    uint32_t Definition(const Table& t) {
        const int64_t index = t.Int("definition", 1, MAX_DEFINITION);
        const Value* where = &t.At("definition");
        if (Reserved_Definition(index)) WB_Fail(*where, "definition " + std::to_string(index) + " is reserved");
        // Leagues and cups share this set, so a cup cannot take a league's definition either.
        if (!definitions.insert(static_cast<uint32_t>(index)).second)
            WB_Fail(*where, "definition " + std::to_string(index) + " twice");
        return static_cast<uint32_t>(index);
    }

    // Takes the keys that a league and a cup round have in common. The reference stays good while
    // more nodes are added, since std::map does not move its elements.
    Node& New_Node(const Table& t) {
        const int64_t index = t.Int("node", 1, MAX_NODE);
        if (Reserved_Node(index)) WB_Fail(t.At("node"), "node " + std::to_string(index) + " is reserved");
        // Must come before the operator[] below, which would quietly hand back the existing node
        // and let the second description write over it.
        if (nodes.count(static_cast<uint32_t>(index))) WB_Fail(t.At("node"), "node " + std::to_string(index) + " twice");
        Node& node = nodes[static_cast<uint32_t>(index)];
        node.def.index = static_cast<uint32_t>(index);
        node.clubs_at = &t.At("clubs");
        node.def.teams = static_cast<uint32_t>(t.Int("clubs", 2, MAX_TEAMS));
        if (t.Has("plugs")) {
            for (const Value& item : t.Array("plugs")) {
                const Table plug(item, "a plug", {"node", "first", "last"});
                kt_comps::PlugDef def;
                // Only the range is tested here; whether the target exists and the positions fit
                // the table waits for Check_Plugs.
                def.target = static_cast<uint32_t>(plug.Int("node", 1, MAX_NODE));
                def.first = static_cast<uint32_t>(plug.Int("first", 1, MAX_TEAMS));
                def.last = static_cast<uint32_t>(plug.Int("last", 1, MAX_TEAMS));
                node.def.plugs.push_back(def);
                node.plugs_at.push_back(&item);
            }
        }
        return node;
    }

    // The definition's names and folder, and its name-table row.
    void Names(const Table& t, uint32_t index) {
        kt_comps::DefinitionNames row;
        row.index = static_cast<int32_t>(index);
        row.folder = t.Text("folder", 1252);
        // The cast is needed because isalnum is undefined for negative char values, which bytes
        // above 127 become where char is signed.
        for (char c : row.folder)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                WB_Fail(t.At("folder"), "\"folder\" holds letters, digits and \"_\" only");
        if (!folders.insert(row.folder).second) WB_Fail(t.At("folder"), "folder \"" + row.folder + "\" twice");
        const Table names(t.At("names"), "the names", {"english", "french", "german", "italian", "spanish", "russian"});
        for (int l = 0; l < kt_comps::NAME_LANGUAGES; ++l) {
            // Russian names are optional: without them the Russian game shows the Spanish ones.
            const bool russian = l == kt_comps::NAMES_RUSSIAN;
            if (russian && !names.Has(LANGUAGE_KEYS[l])) continue;
            const auto& pair = names.Array(LANGUAGE_KEYS[l]);
            if (pair.size() != 2)
                WB_Fail(names.At(LANGUAGE_KEYS[l]), std::string("\"") + LANGUAGE_KEYS[l] + "\" is a short and a full name");
            row.short_name[l] = Table::Encoded(pair[0], LANGUAGE_KEYS[l], russian ? 1251 : 1252);
            row.full_name[l] = Table::Encoded(pair[1], LANGUAGE_KEYS[l], russian ? 1251 : 1252);
        }
        // League and Cup each push a definition and then call this, so names[i] belongs to
        // definitions[i]. The final sort relies on that pairing.
        out.names.push_back(row);
    }

    // The trophy's scene word; a competition without one shows its trophy without a scene.
    static uint32_t Scene_Word(const Table& t) {
        // 0 stands for no scene and cannot clash with a given one, as those start at 1.
        return t.Has("scene") ? static_cast<uint32_t>(t.Int("scene", 1, MAX_SCENE_WORD)) : 0u;
    }

    void League(const Value& item) {
        const Table t(item, "a league",
                      {"definition", "node", "country", "level", "folder", "names", "clubs", "top", "bottom",
                       "first_linked", "second_linked", "legs", "points", "bench", "subs", "draw", "first_match",
                       "end", "plugs", "scene"});
        const uint32_t index = Definition(t);
        Node& node = New_Node(t);
        node.league = true;
        node.def.class_code = 1;
        node.def.format = 1;
        node.def.definition = index;
        node.def.legs = static_cast<uint32_t>(t.Int("legs", 1, 2));
        const auto& points = t.Array("points");
        // The size and is_integer tests come before the as_integer calls they protect. [3, 1]
        // passes as three points for a win and one for a draw.
        if (points.size() != 2 || !points[0].is_integer() || !points[1].is_integer() || points[0].as_integer() < 0 ||
            points[0].as_integer() > 7 || points[1].as_integer() < 0 || points[1].as_integer() > 7)
            WB_Fail(t.At("points"), "\"points\" is a win and a draw, each 0-7");
        node.def.win = static_cast<uint32_t>(points[0].as_integer());
        node.def.draw = static_cast<uint32_t>(points[1].as_integer());
        node.def.bench = static_cast<uint32_t>(t.Int("bench", 0, 7));
        node.def.subs = static_cast<uint32_t>(t.Int("subs", 0, 3));
        // The clubs are not listed in the league itself: each club names its league by definition,
        // and they are taken in the order of world.clubs. "clubs" is then a cross-check, so 20
        // there needs exactly 20 clubs naming this league.
        for (const WB_Club& club : world.clubs)
            if (club.league == index) node.def.first_year.push_back(static_cast<uint16_t>(club.index));
        if (node.def.first_year.size() != node.def.teams)
            WB_Fail(t.At("clubs"), "league " + std::to_string(index) + " has " +
                                       std::to_string(node.def.first_year.size()) + " clubs, not " +
                                       std::to_string(node.def.teams));

        kt_comps::DefinitionDef def;
        def.index = index;
        def.country = static_cast<uint32_t>(t.Int("country", 1, COMPETITIONS_MAX_COUNTRY));
        def.level = static_cast<uint32_t>(t.Int("level", 1, 7));
        // The places and links are kept in the node as well as in the definition, because
        // Check_Links works from nodes alone.
        def.top = node.top = static_cast<uint32_t>(t.Int("top", 0, 7));
        def.bottom = node.bottom = static_cast<uint32_t>(t.Int("bottom", 0, 7));
        // Without the key the link stays 0, which Check_Links reads as no league on that side.
        if (t.Has("first_linked")) {
            def.first_link = node.first_link = static_cast<uint32_t>(t.Int("first_linked", 1, MAX_DEFINITION));
            node.first_link_at = &t.At("first_linked");
        }
        if (t.Has("second_linked")) {
            def.second_link = node.second_link = static_cast<uint32_t>(t.Int("second_linked", 1, MAX_DEFINITION));
            node.second_link_at = &t.At("second_linked");
        }
        def.scene = Scene_Word(t);
        out.definitions.push_back(def);
        Names(t, index);

        // A draw and start day, a match day a week from the first, the end after the last.
        const int32_t draw = Day(t, "draw"), first = Day(t, "first_match"), end = Day(t, "end");
        if (cWB_Competitions::Cell(draw) < cWB_Competitions::FIRST_DRAW_CELL)
            WB_Fail(t.At("draw"), "the draw is before 2002-07-01");
        if (Weekday(first) != SATURDAY) WB_Fail(t.At("first_match"), "the first match is not on a Saturday");
        if (first - draw < cWB_Competitions::DRAW_LEAD_DAYS)
            WB_Fail(t.At("first_match"), "the first match is less than " +
                                             std::to_string(cWB_Competitions::DRAW_LEAD_DAYS) + " days after the draw");
        node.def.days.push_back(Day_Entry(draw, kt_comps::DAY_DRAW | kt_comps::DAY_START));
        // 20 clubs over 2 legs make 19 * 2 = 38 rounds. With at least 2 clubs and 1 leg there is
        // always one round, which matches.back() below depends on.
        const uint32_t rounds = (node.def.teams - 1) * node.def.legs;
        for (uint32_t k = 0; k < rounds; ++k) {
            const int32_t day = first + 7 * static_cast<int32_t>(k);
            node.def.days.push_back(Day_Entry(day, kt_comps::DAY_MATCH | (k + 1 == rounds ? kt_comps::DAY_LAST_MATCH : 0u)));
            // Later match days are derived rather than written in the file, so a clash on one of
            // them is reported at "first_match".
            node.matches.emplace_back(day, &t.At("first_match"));
        }
        const int32_t last = node.matches.back().first;
        // With 38 rounds from 2002-08-17 the last match falls 37 * 7 = 259 days later, on
        // 2003-05-03, so the end may lie from 2003-05-04 to 2003-05-31.
        if (end <= last) WB_Fail(t.At("end"), "the end is not after the last match on " + Date_Text(last));
        if (cWB_Competitions::Cell(end) > cWB_Competitions::LAST_END_CELL)
            WB_Fail(t.At("end"), "the end is after 2003-05-31");
        node.def.days.push_back(Day_Entry(end, kt_comps::DAY_END));
    }

    // Each round becomes a node of its own under the cup's one definition. Rounds must be written
    // in playing order, since each is checked against the end of the one before.
    void Cup(const Value& item) {
        const Table t(item, "a cup", {"definition", "country", "folder", "names", "weekday", "rounds", "scene"});
        const uint32_t index = Definition(t);
        kt_comps::DefinitionDef def;
        def.cup = true;
        def.index = index;
        def.country = static_cast<uint32_t>(t.Int("country", 1, COMPETITIONS_MAX_COUNTRY));
        def.scene = Scene_Word(t);
        out.definitions.push_back(def);
        Names(t, index);
        const Value& weekday_at = t.At("weekday");
        // Stays -1 for a value that is not a string as well as for an unknown name, so one test
        // below covers both. Names must match in full, including the capital.
        int32_t weekday = -1;
        for (int32_t d = 0; d < 7; ++d)
            if (weekday_at.is_string() && weekday_at.as_string().str == WEEKDAYS[d]) weekday = d;
        if (weekday < 0) WB_Fail(weekday_at, "\"weekday\" is a day of the week, \"Sunday\" to \"Saturday\"");

        // Day never gives less than 0, so -1 lets the first round's draw pass.
        int32_t previous = -1;  // the day after the last round's match
        for (const Value& round : t.Array("rounds")) {
            const Table r(round, "a cup round", {"node", "clubs", "draw", "match", "plugs"});
            Node& node = New_Node(r);
            node.def.class_code = CUP_CLASS;
            node.def.format = CUP_FORMAT;
            node.def.legs = 1;
            node.def.extra_time = true;
            node.def.penalties = 1;
            node.def.definition = index;
            const int32_t draw = Day(r, "draw"), match = Day(r, "match");
            if (cWB_Competitions::Cell(draw) < cWB_Competitions::FIRST_DRAW_CELL)
                WB_Fail(r.At("draw"), "the draw is before 2002-07-01");
            // The day after the match is the round's end day, and the next draw must come later
            // still: after a match on day 300 the round ends on 301 and the next draw may be on
            // 302.
            if (draw <= previous) WB_Fail(r.At("draw"), "the draw is before the last round has ended");
            if (Weekday(match) != weekday)
                WB_Fail(r.At("match"), std::string("the match is not on the cup's ") + WEEKDAYS[weekday]);
            if (match <= draw) WB_Fail(r.At("match"), "the match is not after the draw");
            // Tests match + 1 because the end entry is set one day after the match.
            if (cWB_Competitions::Cell(match + 1) > cWB_Competitions::LAST_END_CELL)
                WB_Fail(r.At("match"), "the round ends after 2003-05-31");
            node.def.days.push_back(Day_Entry(draw, kt_comps::DAY_DRAW | kt_comps::DAY_START));
            // A round has a single match day, so it is also the last one.
            node.def.days.push_back(Day_Entry(match, kt_comps::DAY_MATCH | kt_comps::DAY_LAST_MATCH));
            node.def.days.push_back(Day_Entry(match + 1, kt_comps::DAY_END));
            node.matches.emplace_back(match, &r.At("match"));
            previous = match + 1;
        }
    }

    // Both ends are inclusive: 1-4 and 4-8 overlap, 1-4 and 5-8 do not. It expects first <= last
    // in both plugs.
    static bool Overlap(const kt_comps::PlugDef& a, const kt_comps::PlugDef& b) {
        return a.first <= b.last && b.first <= a.last;
    }

    // Every plug names a node and positions of its source's table; a club goes to one league and once to a
    // node; every node that draws takes exactly its clubs.
    void Check_Plugs() {
        // Clubs received by each node, summed over all plugs that name it. A node that no plug
        // names gets no entry and is not counted below.
        std::map<uint32_t, uint32_t> taken;
        for (auto& [index, node] : nodes) {
            const auto& plugs = node.def.plugs;
            for (size_t p = 0; p < plugs.size(); ++p) {
                const Value& at = *node.plugs_at[p];
                const auto target = nodes.find(plugs[p].target);
                if (target == nodes.end())
                    WB_Fail(at, "a plug to node " + std::to_string(plugs[p].target) + ", which is not described");
                // Has to precede the overlap test and the sum below: the positions are unsigned,
                // and a first above last would wrap the count.
                if (plugs[p].first > plugs[p].last || plugs[p].last > node.def.teams)
                    WB_Fail(at, "positions " + std::to_string(plugs[p].first) + "-" + std::to_string(plugs[p].last) +
                                    " are off a table of " + std::to_string(node.def.teams));
                // Only earlier plugs are compared, so their targets have already been found and
                // nodes.at cannot throw.
                for (size_t q = 0; q < p; ++q) {
                    const bool same = plugs[q].target == plugs[p].target;
                    // A club may go on to a league and a cup at once, but not to two leagues.
                    // Positions 1-17 to a league and 1-3 to a cup round pass; 15-17 to two
                    // different leagues fail.
                    const bool leagues = target->second.league && nodes.at(plugs[q].target).league;
                    if ((same || leagues) && Overlap(plugs[p], plugs[q]))
                        WB_Fail(at, "positions " + std::to_string(plugs[p].first) + "-" +
                                        std::to_string(plugs[p].last) + " overlap " + std::to_string(plugs[q].first) +
                                        "-" + std::to_string(plugs[q].last));
                }
                taken[plugs[p].target] += plugs[p].last - plugs[p].first + 1;
            }
        }
        for (const auto& [index, count] : taken) {
            const Node& node = nodes.at(index);
            // Leagues are counted too, so one that receives any plug must also plug its staying
            // clubs to itself. A league of 20 with 3 going down sends 1-17 to itself and gets 3
            // from below: 17 + 3 = 20.
            if (count != node.def.teams)
                WB_Fail(*node.clubs_at, "node " + std::to_string(index) + " draws " + std::to_string(count) +
                                            " clubs, but plays with " + std::to_string(node.def.teams));
        }
    }

    // Definitions are unique, so at most one league matches. A link to a cup's definition finds
    // nothing and is reported as a league not described.
    const Node* League_Node(uint32_t definition) const {
        for (const auto& [index, node] : nodes)
            if (node.league && node.def.definition == definition) return &node;
        return nullptr;
    }

    // Adds up all plugs between the two nodes, as the places may be split: 1-2 and 3-3 together
    // send 3.
    uint32_t Sent(const Node& from, const Node& to) const {
        uint32_t count = 0;
        for (const kt_comps::PlugDef& p : from.def.plugs)
            if (p.target == to.def.index) count += p.last - p.first + 1;
        return count;
    }

    // A league's relegation places match the promotion places of the league below, and the plugs carry them.
    void Check_Links() {
        for (const auto& entry : nodes) {
            const Node& node = entry.second;
            if (!node.league) continue;
            // The pointer to member lets one check serve both directions: this league's top
            // against the other's bottom, and its bottom against the other's top.
            const auto check = [&](uint32_t link, const Value* at, uint32_t places, uint32_t Node::*other_places,
                                   const char* what) {
                if (link == 0) return;
                const Node* other = League_Node(link);
                if (other == nullptr) WB_Fail(*at, "league " + std::to_string(link) + " is not described");
                // Three numbers must agree. With bottom = 3 here, the linked league needs top = 3
                // and this league's plugs must carry 3 positions to it. The way back is checked
                // only through the other league's own link.
                if (other->*other_places != places || Sent(node, *other) != places)
                    WB_Fail(*at, std::string("the ") + what + " places (" + std::to_string(places) +
                                           ") do not match league " + std::to_string(link) + " (" +
                                           std::to_string(other->*other_places) + ") and the " +
                                           std::to_string(Sent(node, *other)) + " positions plugged to it");
            };
            check(node.first_link, node.first_link_at, node.top, &Node::bottom, "promotion");
            check(node.second_link, node.second_link_at, node.bottom, &Node::top, "relegation");
        }
    }

    // The clubs a node may field: a league its own, a cup round those of every node it draws from.
    const std::set<uint16_t>& Clubs(uint32_t index, std::set<uint32_t>& visiting) {
        // Results are kept in clubs, so each node is worked out once for later callers. The
        // returned reference points into that map and survives further insertions.
        const auto known = clubs.find(index);
        if (known != clubs.end()) return known->second;
        std::set<uint16_t> set;
        const Node& node = nodes.at(index);
        // A league does not follow the plugs that lead into it; it has the clubs it starts the
        // season with.
        if (node.league) {
            // The insert fails for a node already being worked out, which ends the recursion when
            // cup rounds feed each other in a circle.
            set.insert(node.def.first_year.begin(), node.def.first_year.end());
        } else if (visiting.insert(index).second) {
            for (const auto& [source, other] : nodes)
                for (const kt_comps::PlugDef& p : other.def.plugs)
                    if (p.target == index) {
                        // Takes all clubs the source may field, not just those at the plugged
                        // positions, since final places are not known here. A plug for positions
                        // 1-4 of a 20-club league contributes all 20.
                        const std::set<uint16_t>& from = Clubs(source, visiting);
                        set.insert(from.begin(), from.end());
                    }
        }
        return clubs[index] = std::move(set);
    }

    // One season day by day: no club may play twice on one day.
    void Play_Season() {
        // For each day, the clubs playing and the node that claimed each of them first.
        std::map<int32_t, std::map<uint16_t, uint32_t>> days;
        for (const auto& [index, node] : nodes) {
            std::set<uint32_t> visiting;
            // These are possible clubs, so two cup rounds on one day clash if both draw from the
            // same league, even at different positions. A Saturday cup round likewise clashes with
            // a league match day for that league's clubs.
            const std::set<uint16_t>& fielded = Clubs(index, visiting);
            for (const auto& [day, at] : node.matches) {
                std::map<uint16_t, uint32_t>& playing = days[day];
                for (uint16_t club : fielded) {
                    // emplace leaves an existing entry as it is, so on a clash other->second is
                    // still the earlier node, which the message names first.
                    const auto [other, fresh] = playing.emplace(club, index);
                    if (!fresh)
                        WB_Fail(*at, "club " + std::to_string(club) + " plays twice on " + Date_Text(day) +
                                         ", for nodes " + std::to_string(other->second) + " and " +
                                         std::to_string(index));
                }
            }
        }
    }

    const WB_World& world;
    WB_Competitions out;
    std::set<uint32_t> definitions;
    std::set<std::string> folders;
    std::map<uint32_t, Node> nodes;
    // Filled by Clubs and never cleared, so it may only be used once all nodes and plugs have been
    // read.
    std::map<uint32_t, std::set<uint16_t>> clubs;
};

}  // namespace

WB_Competitions cWB_Competitions::Read(const std::filesystem::path& file, const WB_World& world) {
    // A description without this file is valid and has no competitions.
    if (!std::filesystem::exists(file)) return {};
    const Value root = WB_Parse(file.string());
    WB_Competitions competitions = Reader(world).Read(root);
    // Index order, the names beside their definitions.
    std::vector<size_t> order(competitions.definitions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions instead of the definitions themselves so that the names can follow in step:
    // definitions 9 and 4 give the order 1, 0. Indexes are unique, so no ties arise.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return competitions.definitions[a].index < competitions.definitions[b].index;
    });
    WB_Competitions sorted;
    // Already in index order from the Reader's map.
    sorted.nodes = std::move(competitions.nodes);
    for (size_t i : order) {
        sorted.definitions.push_back(competitions.definitions[i]);
        sorted.names.push_back(competitions.names[i]);
    }
    return sorted;
}
