/** @file cKT_Locale_Sprintf_test.cpp Game texts from token templates: names, clubs, dates, money, salary periods, languages and cut buffers. */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_StringFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Locale.h"
#include "cKT_Text_Context.h"
#include "cKT_Text_Queries.h"
#include "cWB_Fault.h"
#include "cWB_Messages.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace kt_test;

namespace {

// Reports sent through BPC_DebugOutput collect here by way of Capture. SetUp empties the list, and
// tests that count the reports of one template clear it again just before formatting.
std::vector<std::string> g_prints;
// A null text is kept as an empty entry, because building a std::string from a null pointer is
// undefined.
void Capture(const char* text) { g_prints.emplace_back(text ? text : ""); }

// These makers read the type-index variables when called, so use them only after SetUp has
// initialised the type registry, not in static data.
cID Player(uint16_t i) { return cID(KTCORE_TYPEID_Player, i); }
cID Club(uint16_t i) { return cID(KTCORE_TYPEID_Club, i); }
cID Stadium(uint16_t i) { return cID(KTCORE_TYPEID_Stadium, i); }
cID Manager(uint16_t i) { return cID(KTCORE_TYPEID_Manager, i); }
cID Coach(uint16_t i) { return cID(KTCORE_TYPEID_Coach, i); }

// Answers the formatter's questions from maps that each test can edit. Keys are whole id values,
// not item indexes, so a player, a manager and a coach can share the people map. Texts built from
// an index, such as "group3", show in the output which player was asked about.
class cFakeTexts : public cKT_Text_Queries {
public:
    // An unknown person returns false and leaves out untouched; the test of missing entities
    // relies on this through Player(99).
    bool Get_Person_Texts(cID person, cKT_Person_Texts* out) override {
        auto it = people.find(person.GetValue());
        if (it == people.end()) return false;
        *out = it->second;
        return true;
    }
    cID Get_Current_User() override { return user; }
    std::string Get_Position_Group_Text(cID player) override { return "group" + std::to_string(player.GetItemIndex()); }
    std::string Get_Injury_Name(cID player) override { return "knock" + std::to_string(player.GetItemIndex()); }
    std::string Get_Injury_Text(cID player) override { return "a bad knock" + std::to_string(player.GetItemIndex()); }
    std::string Get_Club_Short_Name(cID club) override { return Find(clubs, club); }
    // A club without an entry gives an empty id, meaning no ground.
    cID Get_Club_Stadium(cID club) override {
        auto it = grounds.find(club.GetValue());
        return it == grounds.end() ? cID() : it->second;
    }
    // Chairmen are keyed by the club's id, not by a person's: with a club as the staff id, %sf and
    // %ss find their names here.
    bool Get_Chairman_Texts(cID club, cKT_Person_Texts* out) override {
        auto it = chairmen.find(club.GetValue());
        if (it == chairmen.end()) return false;
        *out = it->second;
        return true;
    }
    std::string Get_Stadium_Name(cID stadium) override { return Find(stadiums, stadium); }
    // Competitions come as plain numbers rather than ids, so league_1 = 11 in the context reads
    // "Competition 11".
    std::string Get_Competition_Name(int32_t index) override { return "Competition " + std::to_string(index); }
    std::string Get_Country_Name(cID country) override { return country.GetItemIndex() ? "Ruritania" : ""; }

    // An id missing from the map gives an empty text, so its token leaves nothing between the
    // characters around it.
    static std::string Find(const std::map<uint32_t, std::string>& names, cID id) {
        auto it = names.find(id.GetValue());
        return it == names.end() ? "" : it->second;
    }

    std::map<uint32_t, cKT_Person_Texts> people;
    std::map<uint32_t, cKT_Person_Texts> chairmen;
    std::map<uint32_t, std::string> clubs, stadiums;
    std::map<uint32_t, cID> grounds;
    cID user;
};

// The defaults describe an ordinary active person. known_as marks somebody shown by a single name;
// active = false makes the staff tokens print a report.
cKT_Person_Texts Named(const char* first, const char* last, bool known_as = false, bool active = true) {
    cKT_Person_Texts texts;
    texts.first = first;
    texts.last = last;
    texts.known_as = known_as;
    texts.active = active;
    return texts;
}

// Keys are the numbers the formatter looks up in the core string table. Weekdays start at 1 with
// Monday and months at 8 with January, so month 6 is entry 13 and month 12 is entry 19.
const std::map<int, std::string> kEnglish = {
    {1, "Monday"}, {2, "Tuesday"}, {3, "Wednesday"}, {4, "Thursday"}, {5, "Friday"}, {6, "Saturday"}, {7, "Sunday"},
    {8, "January"}, {13, "June"}, {19, "December"}, {38, "rd"}, {39, "th"}, {40, "nd"}, {76, "st"}, {151, "days"},
    {152, "weeks"}, {153, "months"}, {154, "years"}, {160, "a week"}, {161, "a month"}, {162, "a year"},
    {196, "million"}};

// Fills the global text context with one known value for each token, so a test changes just the
// fields it is about. The context, the queries and the debug output are global, which is why SetUp
// saves or replaces them and TearDown puts them back.
class Sprintf : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // The type-index variables are set when the registry registers the built-in types.
        static const bool types = [] {
            BPC_System().GetTypes().Initialise();
            return true;
        }();
        (void)types;
        ASSERT_EQ(Initialise_Time(), 1);
        g_prints.clear();
        saved_output = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
        saved_context = KT_Text_Context();
        // Starting from a default context keeps values left by an earlier test out of the expected
        // texts; stadium, for one, has to stay unset until a test sets it.
        KT_Text_Context() = cKT_Text_Context{};
        // The locale holds a pointer, so a test that changes options afterwards changes the next
        // formatted text without another call.
        locale.money = &options;
        KT_Set_Text_Queries(&texts);

        texts.people[Player(1).GetValue()] = Named("John", "Smith");
        texts.people[Player(2).GetValue()] = Named("Edson", "Edson", true);
        texts.people[Player(3).GetValue()] = Named("Ann", "Lee");
        // Stored in capitals so that title case shows when this manager is the user; the next one
        // starts with a small letter to show that an initial is raised to a capital.
        texts.people[Manager(4).GetValue()] = Named("JOHN", "MCDONALD");
        texts.people[Manager(5).GetValue()] = Named("harry", "Redknee");
        texts.people[Coach(6).GetValue()] = Named("Otto", "Rehm", false, false);
        texts.chairmen[Club(1).GetValue()] = Named("Ken", "Bates");
        texts.clubs[Club(1).GetValue()] = "Rovers";
        texts.clubs[Club(2).GetValue()] = "United";
        texts.clubs[Club(3).GetValue()] = "Athletic";
        texts.clubs[Club(4).GetValue()] = "Wanderers";
        texts.stadiums[Stadium(7).GetValue()] = "Park Lane";
        texts.stadiums[Stadium(8).GetValue()] = "The Dell";
        // Club 1 plays at stadium 8. Stadium 7 belongs to no club and appears only when a test
        // puts it in the context.
        texts.grounds[Club(1).GetValue()] = Stadium(8);
        texts.user = Manager(4);

        cKT_Text_Context& c = KT_Text_Context();
        c.players[0] = Player(1);
        c.players[1] = Player(2);
        c.players[2] = Player(3);
        // Slot i holds club i + 1, so the digit in %c1 to %c4 equals the club's index.
        for (uint16_t i = 0; i < 4; ++i) c.clubs[i] = Club(static_cast<uint16_t>(i + 1));
        c.manager = Manager(4);
        c.league_1 = 11;
        c.league_2 = 12;
        c.competition = 13;
        c.country = cID(KTCORE_TYPEID_Country, 3);
        c.staff = Club(1);
        c.month = 6;
        // Read by %a: 22 ends in 2 and is not 12, so its English suffix is "nd".
        c.ordinal = 22;
        const BPC_PackedTime date = Make_Packed_Time(14, 12, 2011, 15, 30);  // a Wednesday
        c.time = Recompose_Time(&date);
        // %d, %b and %b1 read slot 0, and %b2 to %b5 the slots after it. The values cover
        // grouping, a short number, a negative one and two separators.
        c.numbers[0] = 1234;
        c.numbers[1] = 2;
        c.numbers[2] = 30000;
        c.numbers[3] = -5;
        c.numbers[4] = 1000000;
        c.money = 1000;
        c.weekly_salary = 100;
    }
    void TearDown() override {
        // The queries live inside the fixture, which is destroyed after each test, so the global
        // pointer must be cleared first.
        KT_Set_Text_Queries(nullptr);
        KT_Text_Context() = saved_context;
        BPC_DebugOutput = saved_output;
        Free_Year_Table();
    }
    // Formats into a buffer filled with 'X', so the terminator can't be a zero that happened to
    // lie on the stack, and checks that the returned length matches the text.
    std::string Format(const char* format) {
        char buffer[512];
        std::memset(buffer, 'X', sizeof buffer);
        const int32_t length = locale.Sprintf(buffer, sizeof buffer, format);
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(buffer))) << format;
        return buffer;
    }
    // Expected amounts come from the abbreviating form of Format_Money itself. These tests
    // therefore check which amount a token picks, while the spelling of money is tested with
    // cKT_Locale on its own.
    std::string Money(KT_Money amount) { return locale.Format_Money(amount, options, 0).c_str(); }

    cKT_Locale locale;
    KT_MoneyOptions options;
    cFakeTexts texts;
    cKT_Text_Context saved_context;
    BPC_OutputFunction saved_output = nullptr;
};

TEST_F(Sprintf, TemplatesExpandFromTheTextContext) {
    // The string table serves the formatter while this object is in scope, so it has to be created
    // before the first call.
    CoreStrings core(kEnglish);
    char date3[64];
    locale.Format_Date(3, KT_Text_Context().time, nullptr, date3, sizeof date3);
    // A digit after a token picks a slot counted from 1, and no digit means the first. A digit
    // past the last slot stays as text: %c5 gives "Rovers5" and %b6 gives "1,2346". In "%%d" the
    // first percent sign is dropped and %d still expands. "Not Defined" gives one space, but only
    // as the whole template, in either case.
    const struct {
        const char* format;
        // A std::string rather than a pointer, because some rows are put together at run time from
        // Money and date3.
        std::string expected;
    } cases[] = {
        {"%pf %ps scored", "John Smith scored"},
        // A known-as name shows once: the separator and his last-name token go.
        {"%pf2 %ps2 signs", "Edson signs"},
        {"%pf2-%ps2", "Edson"},
        {"%pf2 %ps3", "Edson Lee"},       // another player's last name stays
        {"%pf2", "Edson"},
        {"%pf3 %ps3 (%pp3), %pp", "Ann Lee (group3), group1"},
        {"%i: %if", "knock1: a bad knock1"},
        {"%c1 v %c2, %c3 and %c4", "Rovers v United, Athletic and Wanderers"},
        {"%c, %c5", "Rovers, Rovers5"},
        {"%s!", "The Dell!"},             // the club's ground without a stadium of its own
        {"%sf %ss", "Ken Bates"},         // a club stands for its chairman
        {"%mf %ms", "John Mcdonald"},     // the user's names in title case
        {"%ln, %ln1, %ln2, %cn in %co", "Competition 11, Competition 11, Competition 12, Competition 13 in Ruritania"},
        {"%t %z", "Wednesday June"},
        {"%d3", date3},
        {"%d goals, %b, %b1, %b2, %b3, %b4, %b5", "1,234 goals, 1,234, 1,234, 2, 30,000, -  5, 1,000,000"},
        {"%b6", "1,2346"},
        {"%x", Money(1000)},
        {"%gx %gt", Money(100) + " a week"},
        {"%b4%a", "-  5nd"},
        {"%y %m, %w %da", "years months, weeks days"},
        {"50%", "50"},
        {"%q", "q"},
        {"%%d", "1,234"},
        {"", ""},
        {"Not Defined", " "},
        {"NOT DEFINED", " "},
        {"not defined.", "not defined."},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.format), c.expected) << c.format;
}

TEST_F(Sprintf, UnknownTokensAreReportedAndOnlyThePercentSignDropped) {
    CoreStrings core(kEnglish);
    // A letter that makes no known token spoils the shorter one before it: "%ca" gives "ca", not
    // the club's name and an "a". A percent sign at the very end counts as unknown too.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {{"%q!", "q!"}, {"%ca", "ca"}, {"%dx", "dx"}, {"%mz", "mz"}, {"%gy", "gy"},
                 {"%lx", "lx"}, {"%pz", "pz"}, {"100%", "100"}};
    for (const auto& c : cases) {
        g_prints.clear();
        EXPECT_EQ(Format(c.format), c.expected) << c.format;
        // One report per template, asserted before the first entry is read.
        ASSERT_EQ(g_prints.size(), 1u) << c.format;
        // The spelling must match what the formatter prints, letter for letter; the comparison
        // with the world builder searches for the same words.
        EXPECT_NE(g_prints[0].find("kt_locale - unrecoginsed format - %"), std::string::npos) << g_prints[0];
    }
}

TEST_F(Sprintf, LanguagesMoneyAndSalaryPeriodsFollowTheOptions) {
    CoreStrings core(kEnglish);
    options.currency = 2;
    // Context amounts are in pounds, so 1000 becomes 1000 x 1.5 = 1500 before it is written.
    options.euro_factor = 1.5f;
    options.salary_period = 1;
    EXPECT_EQ(Format("%x"), Money(1500));
    EXPECT_EQ(Format("%gx %gt"), Money(600) + " a month");  // 100 a week, 4 weeks a month, in euros
    options.salary_period = 2;
    // 100 a week is 100 x 52 = 5200 a year, and 5200 x 1.5 = 7800.
    EXPECT_EQ(Format("%gx %gt"), Money(7800) + " a year");
    KT_Text_Context().money = 2000000000;  // beyond the range in euros: held at its top
    EXPECT_EQ(Format("%x"), Money(2147483647));

    locale.language = 2;
    // Back to pounds, yet %d still writes "1.234": digit groups of plain numbers follow the
    // language, not the currency.
    options.currency = 1;
    options.salary_period = 0;
    EXPECT_EQ(Format("%b2%a %d"), "2 1.234");  // no ordinal suffix outside English, French digit groups
}

TEST_F(Sprintf, PeopleOutsideTheUsersSeatAndMissingEntitiesGiveTheirOwnTexts) {
    CoreStrings core(kEnglish);
    cKT_Text_Context& c = KT_Text_Context();
    // The user is still manager 4, so this one is formatted as somebody else.
    c.manager = Manager(5);
    EXPECT_EQ(Format("%mf %ms"), "H Redknee");  // another manager: his initial and his name as stored
    c.staff = Coach(6);
    EXPECT_EQ(Format("%sf %ss"), "Otto Rehm");  // an inactive staff member is reported and still written
    // One report for each of the two tokens. Comparing the whole list also proves that the other
    // manager above caused none.
    EXPECT_EQ(g_prints, std::vector<std::string>(2, "ERROR!!! - Staff ID - In cKT_Locale::Sprintf"));
    // A stadium in the context goes before the club's own ground.
    c.stadium = Stadium(7);
    EXPECT_EQ(Format("%s"), "Park Lane");
    // An unknown player, an empty club, month 0 and no stadium: each token gives an empty text and
    // the template's own characters stay, such as the space between the two name tokens. With no
    // club there is no ground to fall back on either.
    c.players[0] = Player(99);
    c.clubs[0] = cID();
    c.month = 0;
    c.stadium = cID();
    EXPECT_EQ(Format("[%pf %ps][%c][%s][%z]"), "[ ][][][]");
    texts.people[Manager(4).GetValue()] = Named(" x", "");
    c.manager = Manager(4);
    EXPECT_EQ(Format("[%mf][%ms]"), "[][]");  // a user name beginning with a space gives nothing
}

TEST_F(Sprintf, TheInboxTwinTakesItsPlayersFromTheMessage) {
    CoreStrings core(kEnglish);
    char buffer[128];
    // The three ids fill slots 1 to 3 in argument order, so %pf is Player(3) and %ps2 is
    // Player(1). The known-as rule holds here too: the third player's name appears once.
    locale.Sprintf_Message(buffer, sizeof buffer, "%pf %ps, %ps2 and %pf3 %ps3", Player(3), Player(1), Player(2));
    EXPECT_STREQ(buffer, "Ann Lee, Smith and Edson");
    EXPECT_EQ(KT_Text_Context().players[0], Player(1));  // the global context is left alone
}

TEST_F(Sprintf, OutputIsCutToTheBufferAndAlwaysTerminated) {
    CoreStrings core(kEnglish);
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // Seven characters and the terminator fill the buffer. The result is the length written, not
    // the length the whole text would have needed.
    EXPECT_EQ(locale.Sprintf(buffer, sizeof buffer, "%c1 v %c2"), 7);
    EXPECT_STREQ(buffer, "Rovers ");
    char one = 'X';
    EXPECT_EQ(locale.Sprintf(&one, 1, "%c1"), 0);
    EXPECT_EQ(one, '\0');
    // With size 0 there is no room even for a terminator, so the byte must keep its value.
    char untouched = 'X';
    EXPECT_EQ(locale.Sprintf(&untouched, 0, "%c1"), 0);
    EXPECT_EQ(untouched, 'X');
    EXPECT_EQ(locale.Sprintf(nullptr, 16, "%c1"), 0);
    char empty[4] = "abc";
    // A null template still leaves a terminated, empty text in a buffer that has room.
    EXPECT_EQ(locale.Sprintf(empty, sizeof empty, nullptr), 0);
    EXPECT_STREQ(empty, "");
}

// Random templates of known tokens, cut tokens and stray characters into buffers of random sizes: the
// sanitizers catch any read or write outside the template or the buffer.
TEST_F(Sprintf, FuzzedTemplatesStayInsideTheirBuffers) {
    CoreStrings core(kEnglish);
    // With no output function set, the reports of 3000 rounds are not stored in g_prints.
    BPC_DebugOutput = nullptr;
    const char* pieces[] = {"%pf", "%ps", "%pf2", "%ps2", "%pf3", "%ps3", "%pp", "%pp2", "%i", "%if", "%c", "%c1",
                            "%c4", "%s", "%sf", "%ss", "%mf", "%ms", "%ln", "%ln2", "%cn", "%co", "%t", "%z",
                            "%d", "%d7", "%da", "%b", "%b5", "%x", "%gx", "%gt", "%a", "%y", "%m", "%w", "%",
                            "%p", "%l", "%g", "%l2", " ", "-", "abc", "%pf2 %ps2", "%pf %ps"};
    // A fixed seed makes a failing round repeatable. The standard fixes this generator's sequence,
    // and plain remainders avoid the library distributions, whose results may differ between
    // toolchains.
    std::mt19937 random(20111214);
    for (int round = 0; round < 3000; ++round) {
        std::string format;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) format += pieces[random() % std::size(pieces)];
        // The new length is below the old one, so at least one character goes and a token may be
        // split. The empty check comes first because a remainder by zero is undefined.
        if (!format.empty() && random() % 3 == 0) format.resize(random() % format.size());
        // Up to 599 plain characters, more than the largest buffer of 299, so the cut also falls
        // in ordinary text.
        if (round % 7 == 0) format.append(static_cast<size_t>(random() % 600), 'w');
        KT_Text_Context().weekly_salary = static_cast<int32_t>(random());
        KT_Text_Context().money = static_cast<int32_t>(random());
        // Periods 0 to 2 are week, month and year; 3 is no known period and must be survived as
        // well.
        options.salary_period = static_cast<int32_t>(random() % 4);
        options.currency = static_cast<int32_t>(random() % 2) + 1;
        // The template in a block of its own size, so a read past its end is caught.
        std::vector<char> text(format.begin(), format.end());
        text.push_back('\0');
        const size_t size = random() % 300;
        std::vector<char> buffer(size);
        const int32_t length = locale.Sprintf(buffer.data(), size, text.data());
        if (size == 0) {
            EXPECT_EQ(length, 0);
            continue;
        }
        // A negative length becomes a huge size_t and fails here, before it is used as an index.
        ASSERT_LT(static_cast<size_t>(length), size) << format;
        EXPECT_EQ(buffer[static_cast<size_t>(length)], '\0') << format;
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(length)) << format;
    }
}

// The world builder refuses a text with a token this formatter would report and drop; it takes every other.
TEST_F(Sprintf, TheWorldBuildersTokenCheckAgreesWithTheFormatter) {
    CoreStrings core(kEnglish);
    // Single letters and digits join by chance into known, unknown and half-finished tokens, which
    // whole tokens alone would seldom do.
    const char* pieces[] = {"%", "p", "f", "s", "2", "3", "4", "5", "0", "1", "i", "c", "n", "o", "m", "l", "t",
                            "z", "d", "a", "b", "x", "g", "y", "w", "q", "%%", " ", "-", "%pf2", "%ln", "%c"};
    std::mt19937 random(20261216);
    int32_t refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string format;
        const int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) format += pieces[random() % std::size(pieces)];
        g_prints.clear();
        // The text is of no interest here: the reports left in g_prints are the answer.
        Format(format.c_str());
        bool formatter_knows = true;
        // Other reports may be in the list as well, so only the unknown-token wording counts as a
        // refusal.
        for (const std::string& line : g_prints)
            if (line.find("unrecoginsed format") != std::string::npos) formatter_knows = false;
        bool builder_takes = true;
        try {
            cWB_Messages::Check_Tokens(WB_Value{}, "t", format, "placeholder");
        } catch (const cWB_Fault&) {
            builder_takes = false;
        }
        EXPECT_EQ(builder_takes, formatter_knows) << "\"" << format << "\"";
        refused += builder_takes ? 0 : 1;
    }
    // Both verdicts must occur in at least about a tenth of the 4000 rounds; otherwise the two
    // sides could agree merely because everything was taken or everything refused.
    EXPECT_GT(refused, 400);
    EXPECT_LT(refused, 3600);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
