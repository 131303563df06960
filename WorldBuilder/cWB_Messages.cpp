/** @file cWB_Messages.cpp Message templates: their lines, kinds, filters and the tokens their texts may hold. */
#include "cWB_Messages.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "KT_MessageFiles.h"
#include "KT_Sent_Messages.h"
#include "TextFixtures.h"
#include "cWB_Fault.h"
#include "cWB_Table.h"

namespace {

// The types whose template carries an accept action, each with the lines its handler draws its wordings from:
// the user accepts or rejects whichever wording he is shown. Types that choose among wordings by the player's
// status or memories name only their own line.
struct Accept_Type {
    int32_t type, first, last;
};
constexpr Accept_Type ACCEPT_TYPES[] = {
    {19, 19, 21}, {25, 25, 27}, {28, 28, 30}, {245, 245, 247}, {248, 248, 250}, {260, 260, 262}, {266, 266, 270},
    {304, 304, 306}, {316, 316, 318}, {373, 373, 375}, {379, 379, 379}, {399, 399, 401}, {402, 402, 406},
    {561, 561, 565}, {706, 706, 708}, {739, 739, 740}, {745, 745, 746}, {751, 751, 752}, {1194, 1194, 1196},
    {1702, 1702, 1704}, {1714, 1714, 1718}, {3049, 3049, 3049}, {3075, 3075, 3080}, {3088, 3088, 3088},
    {3092, 3092, 3094}, {3095, 3095, 3095}, {3110, 3107, 3112}, {3134, 3134, 3135}, {3189, 3189, 3191},
};

// Job offers: the game posts them only to a user without a club, whom the inbox filter lets see only templates
// with the "no user club" bit. Lines 25-30 are the scripts' offers, 248-250 the day's.
struct Line_Run {
    int32_t first, last;
};
constexpr Line_Run JOB_OFFERS[] = {{25, 30}, {248, 250}};

// The filter names of the description, each with its template flag bit and its bit in the record's word at 12
// (the bots flag goes to record bit 0).
struct Filter {
    const char* name;
    uint32_t flag_bit;
    uint32_t record_bit;
};
constexpr Filter FILTERS[] = {
    {"any_user_club", 18, 10}, {"shortlist", 19, 8},     {"top_rating", 20, 9},  {"near_rating", 21, 5},
    {"same_league", 22, 7},    {"same_country", 23, 6},  {"next_opponent", 24, 4}, {"user_club", 25, 3},
    {"no_user_club", 26, 11},  {"action_alert", 27, 2},  {"bots", 28, 0},
};
constexpr uint32_t ANY_USER_CLUB = 1u << 18;
constexpr uint32_t NO_USER_CLUB = 1u << 26;
constexpr uint32_t BOTS = 1u << 28;

bool Is_Job_Offer(int32_t line) {
    return std::any_of(std::begin(JOB_OFFERS), std::end(JOB_OFFERS),
                       [line](const Line_Run& run) { return line >= run.first && line <= run.last; });
}

// What a line wants unless it says otherwise: a job offer also reaches a user without a club.
uint32_t Default_Filters(int32_t line) { return Is_Job_Offer(line) ? ANY_USER_CLUB | NO_USER_CLUB : ANY_USER_CLUB; }

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A text of the template, refused when it holds a token the expander does not know.
std::string Text(const cWB_Table& t, const char* key, int32_t code_page) {
    const std::string text = cWB_Table::Encoded(t.At(key), key, code_page);
    cWB_Messages::Check_Tokens(t.At(key), key, text, "token");
    return text;
}

uint32_t Filters(const cWB_Table& t, int32_t line) {
    if (!t.Has("filters")) return Default_Filters(line);
    uint32_t flags = 0;
    for (const WB_Value& v : t.Array("filters")) {
        const Filter* found = nullptr;
        if (v.is_string())
            for (const Filter& f : FILTERS)
                if (v.as_string().str == f.name) found = &f;
        if (found == nullptr) WB_Fail(v, "\"filters\" holds filter names such as \"any_user_club\"");
        flags |= 1u << found->flag_bit;
    }
    if (Is_Job_Offer(line) && (flags & NO_USER_CLUB) == 0)
        WB_Fail(t.At("filters"), "line " + std::to_string(line) +
                                     " is a job offer, posted to a user without a club: its filters hold "
                                     "\"no_user_club\"");
    return flags;
}

}  // namespace

int32_t cWB_Messages::Accept_Type_Of(int32_t line) {
    for (const Accept_Type& a : ACCEPT_TYPES)
        if (line >= a.first && line <= a.last) return a.type;
    return 0;
}

void cWB_Messages::Check_Tokens(const WB_Value& where, const std::string& key, const std::string& text,
                                const char* word) {
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        const size_t length = Token_Length(text, at);
        if (length == 0)
            WB_Fail(where, "\"" + key + "\" has an unknown " + word + " \"" + text.substr(at, 3) + "\"");
        at += length - 1;
    }
}

size_t cWB_Messages::Token_Length(const std::string& text, size_t at) {
    const auto c = [&](size_t k) { return at + k < text.size() ? text[at + k] : '\0'; };
    const char a = c(2);
    switch (c(1)) {
        case 'p':
            if (a != 'f' && a != 's' && a != 'p') return 0;
            return c(3) == '2' || c(3) == '3' ? 4 : 3;
        case 'i': return a == 'f' ? 3 : 2;
        case 'c':
            if ((a >= '1' && a <= '4') || a == 'n' || a == 'o') return 3;
            return Letter(a) ? 0 : 2;
        case 's': return a == 'f' || a == 's' ? 3 : 2;
        case 'm':
            if (a == 'f' || a == 's') return 3;
            return Letter(a) ? 0 : 2;
        case 'l':
            if (a != 'n') return 0;
            return c(3) == '1' || c(3) == '2' ? 4 : 3;
        case 'd':
            if ((a >= '0' && a <= '9') || a == 'a') return 3;
            return Letter(a) ? 0 : 2;
        case 'b': return a >= '1' && a <= '5' ? 3 : 2;
        case 'g': return a == 'x' || a == 't' ? 3 : 0;
        case 't':
        case 'z':
        case 'x':
        case 'a':
        case 'y':
        case 'w': return 2;
        default: return 0;
    }
}

std::vector<int32_t> cWB_Messages::Sent_Lines() {
    std::vector<int32_t> lines;
    for (const KT_Sent_Run& run : KT_SENT_MESSAGES)
        for (int32_t line = run.first; line <= run.last; ++line) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::vector<WB_MessageLine> cWB_Messages::Read(const std::filesystem::path& file, int32_t code_page, bool complete) {
    std::vector<WB_MessageLine> lines(LINES + 1);
    std::vector<bool> described(LINES + 1, false);
    if (std::filesystem::exists(file)) {
        const WB_Value root = WB_Parse(file.string());
        const cWB_Table top(root, "messages.toml", {"messages"});
        for (const WB_Value& item : top.Array("messages")) {
            const cWB_Table t(item, "a message", {"line", "kind", "delay", "filters", "text", "short", "extra"});
            const auto line = static_cast<int32_t>(t.Int("line", 1, LINES));
            if (described[static_cast<size_t>(line)]) WB_Fail(t.At("line"), "line " + std::to_string(line) + " twice");
            described[static_cast<size_t>(line)] = true;
            WB_MessageLine& m = lines[static_cast<size_t>(line)];
            const int32_t accepted = Accept_Type_Of(line);
            m.kind = accepted != 0 ? 3 : 0;
            if (t.Has("kind")) {
                const auto kind = static_cast<uint32_t>(t.Int("kind", 0, 3));
                if (accepted != 0 && kind != 3) {
                    const std::string wording =
                        accepted == line ? "" : ", a wording of type " + std::to_string(accepted) + ",";
                    WB_Fail(t.At("kind"),
                            "line " + std::to_string(line) + wording + " is accepted or rejected: its kind is 3");
                }
                m.kind = kind;
            }
            if (t.Has("delay")) m.delay = static_cast<uint32_t>(t.Int("delay", 0, 7));
            m.filters = Filters(t, line);
            m.text = Text(t, "text", code_page);
            m.short_text = Text(t, "short", code_page);
            if (t.Has("extra")) m.extra = Text(t, "extra", code_page);
        }
        // The game would show "#line" for a line it sends that the file leaves out.
        if (complete) {
            std::vector<int32_t> bare;
            for (int32_t line : Sent_Lines())
                if (!described[static_cast<size_t>(line)]) bare.push_back(line);
            if (!bare.empty())
                throw cWB_Fault(file.string(), 1, "the game sends lines that have no text here: " + WB_Runs(bare));
        }
    }
    for (int32_t line = 1; line <= LINES; ++line) {
        if (described[static_cast<size_t>(line)]) continue;
        WB_MessageLine& m = lines[static_cast<size_t>(line)];
        m.kind = Accept_Type_Of(line) != 0 ? 3 : 0;
        m.filters = Default_Filters(line);
        m.text = m.short_text = "#" + std::to_string(line);
    }
    return lines;
}

cWB_Messages::Files cWB_Messages::Write(const std::vector<WB_MessageLine>& lines) {
    // Text 0 is no text (a template without a third one); equal texts share an id.
    std::vector<std::string> texts{""};
    std::map<std::string, uint32_t> ids{{"", 0}};
    const auto id = [&](const std::string& text) {
        const auto [it, added] = ids.emplace(text, static_cast<uint32_t>(texts.size()));
        if (added) texts.push_back(text);
        return it->second;
    };
    std::vector<kt_assets::MessageRecord> records;
    for (size_t line = 1; line < lines.size(); ++line) {
        const WB_MessageLine& m = lines[line];
        kt_assets::MessageRecord r;
        r.line = static_cast<uint32_t>(line);
        r.kind = m.kind;
        r.delay = m.delay;
        r.first = id(m.text);
        r.second = id(m.short_text);
        r.third = m.extra.empty() ? 0 : id(m.extra);
        r.bots = (m.filters & BOTS) != 0;
        for (const Filter& f : FILTERS)
            if (f.record_bit != 0 && (m.filters & (1u << f.flag_bit)) != 0) r.byte12_bits |= 1u << f.record_bit;
        records.push_back(r);
    }
    Files files;
    files.bin = kt_assets::Messages_Bin(records);
    auto [sin, sof] = fixtures::StringTable(texts);
    files.sin = std::move(sin);
    files.sof = std::move(sof);
    return files;
}
