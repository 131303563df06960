/** @file NDS_Slot_Set_test.cpp The game's start-up fills exactly the primer slots the data store promises: the
 * reference set of 1,095 slots, the game's own additions and the one slot it keeps elsewhere; a slot taken twice is
 * reported. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DebugCapture.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cNDS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Slot = std::pair<int32_t, int32_t>;  // context, field

// The reference slots by context: fields and ranges of fields, with the count each row holds.
struct ContextRow {
    int32_t context;
    // Written beside the fields as a check on them: ReferenceSlots compares it with the number it
    // reads from the text.
    int32_t count;
    // Single fields and inclusive ranges, separated by spaces: "48-49 51" stands for 48, 49 and
    // 51, which is a count of 3.
    const char* fields;
};
// A context without a row here must have no primer at all unless an addition or the moved slot
// puts one there, because the test compares the complete table and not only these contexts.
const ContextRow kReference[] = {
    {1, 146, "1 10 22 47 70-71 81 89-110 324-328 334-342 411 434 436 468-476 478-498 505 536 620-622 "
         "630 632-633 645-647 689-690 692-695 699-700 869-873 875-877 987-992 995-996 1038 1045 "
         "1063 1088 1090-1100 1102 1106-1107 1138-1139 1169-1172 1174-1177 1252 1256 1265-1269"},
    {2, 31, "72 549-578"},
    {3, 9, "76 439-445 587"},
    {4, 168, "25-27 31 50 52-68 88 113-147 164 166-214 217 329 400-402 532 538 583-585 605-610 "
         "649-660 680-683 696 698 901 1027-1028 1033 1052 1115-1118 1149 1153-1154 1159 1173 "
         "1180-1183 1189 1219 1223 1231 1238 1241 1243 1264"},
    {5, 31, "73 87 157 258 267-272 323 412-413 452 581 617 904 1119-1122 1130-1132 1162-1164 "
         "1167-1168 1184-1185"},
    {6, 88, "273-297 300-307 311-322 415-417 423 447-451 453-466 534-535 664-677 1239-1240 "
         "1254-1255"},
    {7, 71, "77 244-247 399 403-408 618-619 623-624 697 716-732 738 796 841-844 874 878 883-889 "
         "971-986 997-999 1142 1144 1221"},
    {8, 44, "78 226-237 589-590 797-800 947-963 965-970 1076 1220"},
    {9, 34, "79 238-240 591 851-859 1000-1001 1003 1005 1011 1013 1023 1026 1046-1047 1051 1062 "
         "1089 1103-1105 1222 1228-1230"},
    {10, 5, "80 241-243 592"},
    {11, 27, "29-30 34 82-86 158-163 165 224 902 1030 1123-1129 1165-1166"},
    {12, 15, "2-9 1143 1245 1247-1251"},
    {13, 4, "11-14"},
    {14, 65, "15-21 111-112 218-220 225 333 588 715 736-737 905-930 937-946 1048-1050 1084-1085 1160 "
         "1186 1271-1274"},
    {15, 12, "148-156 418-419 582"},
    {16, 4, "420 422 702 704"},
    {17, 22, "35 330-332 537 539-548 579-580 586 678-679 735 1053"},
    {18, 28, "36-46 625 847-850 890-895 1054 1150-1151 1155 1158 1257"},
    {19, 58, "215-216 223 414 424-433 438 499-504 531 661-663 1031-1032 1039 1041-1044 1055-1061 "
         "1078-1082 1112-1114 1190-1196 1218 1224 1242 1277"},
    {20, 3, "48-49 51"},
    {21, 34, "28 32-33 509-512 514-530 1161 1232-1237 1270 1275-1276"},
    {22, 2, "23-24"},
    {23, 10, "248-257"},
    {24, 8, "259-266"},
    {25, 55, "347-350 352 359-365 614-616 761-772 786 792 794-795 807-811 813-816 832-833 837 839 "
         "846 896 900 1029 1036-1037 1083 1108 1110 1141 1187"},
    {26, 6, "353-358"},
    {27, 21, "375-383 634-643 705 1178"},
    {28, 7, "384-386 626-629"},
    {29, 3, "387-388 701"},
    {30, 5, "389-393"},
    {31, 6, "394-398 648"},
    {32, 1, "446"},
    {33, 21, "593-604 613 1156-1157 1225-1227 1260-1262"},
    {34, 17, "706-714 734 931-936 964"},
    {36, 27, "739-751 793 802-806 845 897 1034-1035 1109 1111 1140 1188"},
    {45, 7, "1145-1148 1258-1259 1263"},
};

// Slots the game registers beyond the reference set, each with what it is for.
struct Addition {
    int32_t context;
    int32_t field;
    // Printed when the entry turns out to be in the reference set already, to tell which one no
    // longer belongs here.
    const char* why;
};
// A slot is the pair of context and field, so a field number may appear again elsewhere: 659 is a
// reference field in context 4 and an addition in context 19.
const Addition kAdditions[] = {
    {1, 1069, "the player's rating, as the squad's lists show and sort it"},
    {1, 1198, "the user's players other clubs bid for, the Transfers screen's third list"},
    {5, 1246, "the clubs of a league, from which a new game's club is chosen"},
    {14, 1216, "releasing a coach, scout or physio of the user's club"},
    {17, 1210, "the board request for funds"},
    {17, 1211, "the board request to see the chairman"},
    {17, 1212, "the board request for a meeting"},
    {17, 1213, "why the funds request is refused"},
    {17, 1214, "why the chairman request is refused"},
    {17, 1215, "why the meeting request is refused"},
    {19, 659, "the match screen's actions button"},
    {19, 660, "the match screen's changes button"},
    {27, 644, "the negotiation screen's \"Make the offer\""},
};

// The reference slot the game registers at another context: the club selection binds the chosen club in the
// user career's context, where the chosen club is kept.
const std::pair<Slot, Slot> kMoved = {{4, 164}, {17, 164}};

// Expands the rows into single slots. The count goes up for each field read, but the set keeps a
// repeated one only once, so a repeat with a matching count slips past the check here and shows up
// as a total below 1,095.
std::set<Slot> ReferenceSlots() {
    std::set<Slot> slots;
    for (const ContextRow& row : kReference) {
        std::istringstream in(row.fields);
        std::string token;
        int32_t count = 0;
        while (in >> token) {
            const size_t dash = token.find('-');
            // Without a dash, find gives npos and substr takes the whole token, so first and last
            // are equal and the loop below runs once. "70-71" gives 70 and 71 and adds 2 to the
            // count.
            const int32_t first = std::atoi(token.substr(0, dash).c_str());
            const int32_t last = dash == std::string::npos ? first : std::atoi(token.substr(dash + 1).c_str());
            for (int32_t field = first; field <= last; ++field, ++count) slots.insert({row.context, field});
        }
        EXPECT_EQ(count, row.count) << "context " << row.context;
    }
    return slots;
}

// Asks for every context and field the table can hold, so that a primer in an unexpected place is
// found as well.
std::set<Slot> Registered(const cNDS_System& nds) {
    std::set<Slot> slots;
    for (int32_t context = 0; context < cNDS_System::CONTEXTS; ++context)
        for (int32_t field = 0; field < cNDS_System::FIELDS; ++field)
            if (nds.Get_Primer(static_cast<uint32_t>(context), static_cast<uint32_t>(field)) != nullptr)
                slots.insert({context, field});
    return slots;
}

std::string Listed(const std::vector<Slot>& slots) {
    std::string out;
    for (const auto& [context, field] : slots) out += " " + std::to_string(context) + "/" + std::to_string(field);
    return out;
}

// Keeps the lines that come from registering and leaves out other debug output, so that their
// number can be compared with the number of slots.
std::vector<std::string> Reports(const DebugCapture& capture) {
    std::vector<std::string> reports;
    for (const std::string& line : capture.Get())
        if (line.find("Register:") != std::string::npos) reports.push_back(line);
    return reports;
}

class SlotSet : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing provides the registrars that Register_Primers runs later. The table is then
        // emptied, since a slot already filled would be reported as taken twice.
        NDS_InstallPrimers();
        harness.System().Clear();
    }
    // Also removes the registrar that the second test puts in place of the last step.
    void TearDown() override { cNDS_System::Clear_Step_Registrars(); }
    NDS_PrimerHarness harness;
};

TEST_F(SlotSet, StartUpRegistersTheReferenceSlotsAndTheAdditionsOnly) {
    std::set<Slot> expected = ReferenceSlots();
    // Asserted before the list is changed, so a slip in the table above stops the test here and is
    // not mistaken for a wrong registration.
    ASSERT_EQ(expected.size(), 1095u);
    for (const Addition& a : kAdditions) {
        EXPECT_TRUE(expected.insert({a.context, a.field}).second) << a.context << "/" << a.field << " is no addition: " << a.why;
    }
    // The moved slot has to leave one context and enter another: erase answers 1 only if 4/164 was
    // there, and insert succeeds only if 17/164 was not. The size is unchanged, so 1,095 and the
    // 13 additions make 1,108 expected slots.
    ASSERT_EQ(expected.erase(kMoved.first), 1u);
    ASSERT_TRUE(expected.insert(kMoved.second).second);

    DebugCapture capture;
    EXPECT_EQ(harness.System().Register_Primers(), 1);
    // The message after the check is built only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(Reports(capture).empty()) << Reports(capture).front();
    const std::set<Slot> registered = Registered(harness.System());
    // The difference is taken both ways, so a failure names the slots concerned and not just that
    // the two sets differ.
    std::vector<Slot> missing, extra;
    for (const Slot& s : expected)
        if (registered.count(s) == 0) missing.push_back(s);
    for (const Slot& s : registered)
        if (expected.count(s) == 0) extra.push_back(s);
    EXPECT_TRUE(missing.empty()) << "not registered:" << Listed(missing);
    EXPECT_TRUE(extra.empty()) << "registered beyond the list:" << Listed(extra);
}

// A registrar that takes a slot another step already holds: the run says so once and keeps the first primer.
int32_t StandInPrimer(cNDS_Prime*) { return 1; }
// Kept outside the test so that the lambda below can call the original step without capturing
// anything.
NDS_StepRegistrar g_last_step = nullptr;

TEST_F(SlotSet, ASlotTakenTwiceIsReportedAndKeepsItsFirstPrimer) {
    g_last_step = cNDS_System::Get_Step_Registrar(cNDS_System::STEPS);
    ASSERT_NE(g_last_step, nullptr);
    cNDS_System::Set_Step_Registrar(cNDS_System::STEPS, [](cNDS_System& nds) {
        g_last_step(nds);
        nds.Register_Primer(17, 735, StandInPrimer);
    });
    DebugCapture capture;
    // One collision makes the whole run answer 0, although the other slots are filled as usual.
    EXPECT_EQ(harness.System().Register_Primers(), 0);
    EXPECT_EQ(Reports(capture), std::vector<std::string>{"Register: Primer Function already exists"});
    EXPECT_NE(harness.System().Get_Primer(17, 735), StandInPrimer);
    // Needed beside the line above, which an empty slot would satisfy too.
    EXPECT_NE(harness.System().Get_Primer(17, 735), nullptr);
    // The same steps once more over a full table: every slot is reported, and nothing changes.
    const std::set<Slot> before = Registered(harness.System());
    cNDS_System::Set_Step_Registrar(cNDS_System::STEPS, g_last_step);
    capture.Clear();
    // The table is deliberately not cleared, so each registration meets its own earlier primer and
    // gives exactly one report.
    EXPECT_EQ(harness.System().Register_Primers(), 0);
    EXPECT_EQ(Reports(capture).size(), before.size());
    EXPECT_EQ(Registered(harness.System()), before);
}

}  // namespace KT_UNITY_FILE
}  // namespace
