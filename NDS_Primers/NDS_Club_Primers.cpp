/** @file NDS_Club_Primers.cpp The club's names, badge, rivals, league standing, form and chairman's word, and the
 * registrars of the club context. */
#include "NDS_Club_Primers.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Club_Common.h"
#include "NDS_Club_Parts.h"
#include "NDS_Player_Common.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// Three clubs remembered between calls, shared by the whole program. Primers write them while
// filling a field, the accessors at the end of the file hand them out, and
// NDS_Club_Forget_References resets them.
cID g_nds_club_chosen;
// The two references are globals also because NDS_Club_Reference takes their addresses as template
// arguments, which needs objects with static storage.
cID g_nds_club_reference_a;
cID g_nds_club_reference_b;

// NDS_Club_Register puts every entry it is given under this context.
constexpr int32_t NDS_CLUB_CONTEXT = 4;
constexpr int32_t NDS_CLUB_USER_CONTEXT = 17;
constexpr int32_t NDS_CLUB_STRING_CUP_ROUND = 203;
constexpr int32_t NDS_CLUB_STRING_LEAGUE = 188;
constexpr int32_t NDS_CLUB_STRING_PLAY_OFFS = 289;
// Stadium scenes: the club's own one past this index, the stand-in without a club, and their animation.
constexpr uint16_t NDS_CLUB_SCENE_BASE = 1999;
// This and the animation are whole ID values for cID::FromValue, whereas the scene base above is
// only an item index, joined with NDS_CLUB_SCENE_KIND to make an ID.
constexpr uint32_t NDS_CLUB_NO_SCENE = 67920;
constexpr uint32_t NDS_CLUB_SCENE_ANIMATION = 132572;
constexpr uint16_t NDS_CLUB_SCENE_KIND = 1;
// NDS_Club_Form checks its LIMIT against this at compile time. The limits in use are 7, 11 and 21.
constexpr int32_t NDS_CLUB_FORM_TEXT_BYTES = 128;

// Short name, badge, highlight and link: the common form of the club's name fields.
void NDS_Club_Name_Badge(cNDS_Prime* p, const cKT_Club& club, const char* name) {
    // The caller passes the name, so the same steps serve the short and the stored one. Badge,
    // highlight and link come from `club`, which for the rival fields is the rival and not the
    // record's own club.
    p->text = name;
    NDS_Club_Badge(p, club);
    NDS_Club_Highlight(p, club);
    p->linked_id = club.id;
}

// Returns 0 with the record untouched when no club resolves. NDS_Club_Chosen_Name and
// NDS_Club_Choice rely on this and read linked_id only after a non-zero result.
int32_t NDS_Club_Short_Name(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    p->text = club->Get_Short_Name();
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Club_Chosen_Name(cNDS_Prime* p) {
    const int32_t shown = NDS_Club_Short_Name(p);
    // The club is remembered on every successful fill, not just on a submission. A failed one
    // keeps the earlier choice.
    if (shown != 0) g_nds_club_chosen = p->linked_id;
    return shown;
}

int32_t NDS_Club_Choice(cNDS_Prime* p) {
    const int32_t shown = NDS_Club_Short_Name(p);
    // Merely showing the field must not change the user's club, so the write waits for a
    // submission.
    if (shown != 0 && p->IsSubmission()) KT_Interface_User().club = p->linked_id;
    return shown;
}

int32_t NDS_Club_Highlighted_Name(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    // Returns 1 here, where NDS_Club_Short_Name returns 0 for the same case. The record itself is
    // left as it was.
    if (club == nullptr) return 1;
    p->text = club->Get_Short_Name();
    p->linked_id = club->id;
    NDS_Club_Highlight(p, *club);
    return 1;
}

template <bool STORED>
int32_t NDS_Club_Badged_Name(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) {
        // Only the icon is set without a club; text and link keep what the record held.
        NDS_Set_Blank_Icon(p);
        return 1;
    }
    NDS_Club_Name_Badge(p, *club, STORED ? club->Get_Stored_Name() : club->Get_Short_Name());
    return 1;
}

template <cID* REFERENCE>
int32_t NDS_Club_Reference(cNDS_Prime* p) {
    const int32_t shown = NDS_Club_Badged_Name<false>(p);
    // NDS_Club_Badged_Name returns 1 with or without a club, so its result can't tell whether
    // there is one to remember. The link's index is tested instead, and 0 keeps the earlier
    // reference.
    if (p->linked_id.GetItemIndex() != 0) *REFERENCE = p->linked_id;
    return shown;
}

int32_t NDS_Club_Stadium_Scene(cNDS_Prime* p) {
    p->picture.SetAnimationID(cID::FromValue(NDS_CLUB_SCENE_ANIMATION));
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) {
        p->picture.SetSceneID(cID::FromValue(NDS_CLUB_NO_SCENE));
        p->linked_id = cID();
        return 1;
    }
    // The scene's number is the low half of the record's word at byte 44, the badge column.
    const uint16_t number = static_cast<uint16_t>(club->Get_Badge_Number() & 0xFFFFu);
    // Badge number 1 gives index 2000. The sum is cut to 16 bits, so a number of 63537 or more
    // would wrap round to 0 and up.
    p->picture.SetSceneID(cID(NDS_CLUB_SCENE_KIND, static_cast<uint16_t>(NDS_CLUB_SCENE_BASE + number)));
    p->linked_id = club->id;
    return 1;
}

// The figure is fixed at 99; the club only decides whether the field shows and where it links.
int32_t NDS_Club_Ninety_Nine(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    p->sort_value = 99;
    p->text = "99";
    p->linked_id = club->id;
    return 1;
}

// --- Rivals and the next opponent.
template <int32_t KIND>
int32_t NDS_Club_Rival(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    // The icon is blanked before the checks so that neither early return leaves an old badge on
    // the record. NDS_Club_Name_Badge replaces it once a rival is found.
    NDS_Set_Blank_Icon(p);
    if (club == nullptr) return 1;
    cKT_Club* rival = NDS_Resolve_Club_ID(club->Get_Rival_Club(KIND));
    if (rival == nullptr) {
        // A club without a rival of this kind gets a blank text and loses its link, while a record
        // without a club keeps both.
        p->text = " ";
        p->linked_id = cID();
        return 1;
    }
    NDS_Club_Name_Badge(p, *rival, rival->Get_Short_Name());
    return 1;
}

int32_t NDS_Club_Rival_Names(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    std::string text;
    // Only kinds 0 and 1 are listed; kind 2 has just its own field, 1183.
    for (int32_t kind = 0; kind < 2; ++kind) {
        const cKT_Club* rival = NDS_Resolve_Club_ID(club->Get_Rival_Club(kind));
        if (rival == nullptr) continue;
        // The separator depends on the text so far, not on the loop index, so a missing first
        // rival leaves no leading comma: with only the second present the text is that one name.
        if (!text.empty()) text += ", ";
        text += rival->Get_Short_Name();
    }
    p->text = text.empty() ? " " : text;
    // Two rivals can't share one link, so it leads to the record's own club.
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Club_Next_Opponent(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    NDS_Set_Blank_Icon(p);
    if (club == nullptr) return 0;
    const cKT_Fix* fixture = KT_Fixtures().Get_Next_Unplayed_Fixture(club->id, cID(), 0, 0);
    // A missing fixture and an opponent that doesn't resolve both end as null, so the "-" branch
    // below serves both.
    const cKT_Club* opponent = fixture != nullptr ? NDS_Resolve_Club_ID(fixture->Get_Opponent_ID(club->id)) : nullptr;
    if (opponent == nullptr) {
        p->text = "-";
        p->linked_id = cID();
        return 1;
    }
    p->text = opponent->Get_Short_Name();
    p->linked_id = opponent->id;
    NDS_Club_Badge(p, *club);
    return 1;
}

// --- League standing.
int32_t NDS_Club_Position(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // This stays as the text when the club has no league or cup definition, or when the definition
    // has no running competition.
    p->text = "-";
    const cPnP_Competition* definition = NDS_Club_Competition(*club);
    if (definition == nullptr) return 1;
    p->linked_id = definition->id;
    const int32_t code = definition->current_stage;
    // In stages 2 to 4 a club listed for stage 4 shows the play-offs text instead of a position.
    // The others fall through to the table below.
    if (code >= 2 && code <= 4) {
        std::vector<cID> stage_clubs;
        definition->Get_Stage_Clubs(4, &stage_clubs);
        for (cID id : stage_clubs) {
            if (id != club->id) continue;
            p->text = NDS_Core_String(NDS_CLUB_STRING_PLAY_OFFS);
            // Sort value 0 puts these clubs ahead of position 1 in an ascending order.
            p->sort_value = 0;
            return 1;
        }
    }
    cKT_Competition* running = NDS_Club_Running(definition);
    if (running == nullptr) return 1;
    cKT_Comp_Table sorted;
    // The sort works on a local copy, so showing a position doesn't reorder the running
    // competition's table.
    sorted.Copy_And_Sort(running->Get_Active_Table(), cKT_Comp_Table::SORT_LEAGUE);
    const int32_t position = sorted.Get_Position(club->id);
    // A position below 1 means the sorted table has no place for the club.
    if (position < 1) {
        p->text = "- / -";
        return 1;
    }
    // Two 32-bit numbers take at most 11 characters each, so with the separator and the terminator
    // 26 of the 32 bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", position, sorted.GetCount());
    p->text = text;
    p->sort_value = position;
    return 1;
}

template <int32_t (*READ)(const cKT_Comp_Table_Entry&)>
int32_t NDS_Club_Table_Figure(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Without a running competition or a row for the club the text stays "0", and the sort value
    // isn't written.
    p->text = "0";
    cKT_Competition* running = NDS_Club_Running(NDS_Club_Competition(*club));
    const cKT_Comp_Table_Entry* row = running != nullptr ? running->Get_Active_Table().Find_Entry(club->id) : nullptr;
    if (row == nullptr) return 1;
    p->sort_value = READ(*row);
    NDS_Club_Number(p, p->sort_value);
    return 1;
}
// These readers bring the getters to one signature, int32_t from a const entry, which the READ
// argument of NDS_Club_Table_Figure requires.
int32_t NDS_Club_Played(const cKT_Comp_Table_Entry& e) { return static_cast<int32_t>(e.Get_Played()); }
int32_t NDS_Club_Won(const cKT_Comp_Table_Entry& e) { return static_cast<int32_t>(e.Get_Won()); }
int32_t NDS_Club_Lost(const cKT_Comp_Table_Entry& e) { return static_cast<int32_t>(e.Get_Lost()); }
int32_t NDS_Club_Drawn(const cKT_Comp_Table_Entry& e) { return static_cast<int32_t>(e.Get_Drawn()); }
int32_t NDS_Club_Difference(const cKT_Comp_Table_Entry& e) { return e.Get_Goal_Difference(); }
int32_t NDS_Club_Against(const cKT_Comp_Table_Entry& e) { return static_cast<int32_t>(e.Get_Goals_Against()); }
int32_t NDS_Club_For(const cKT_Comp_Table_Entry& e) { return static_cast<int32_t>(e.Get_Goals_For()); }

// The club's plugged-in definitions: its competition, then the three it enters besides, each with its code.
enum NDS_Club_Slot : int32_t { NDS_CLUB_OWN = -1, NDS_CLUB_FIRST = 0, NDS_CLUB_SECOND = 1, NDS_CLUB_THIRD = 2 };
cPnP_Competition* NDS_Club_Slot_Definition(const cKT_Club& club, int32_t slot, int32_t* code) {
    int32_t index = 0;
    *code = 0;
    switch (slot) {
        // The own slot leaves the code at 0, which NDS_Club_Stage_Text takes to mean the
        // definition's current stage.
        case NDS_CLUB_OWN: return NDS_Club_Competition(club);
        // Index and code are taken together from the same slot so that a code is never paired with
        // another slot's definition. Index 0 means the slot is empty.
        case NDS_CLUB_FIRST: index = club.other_comp_index, *code = club.other_comp_format; break;
        case NDS_CLUB_SECOND: index = club.cup_index, *code = club.cup_format; break;
        default: index = club.euro_index, *code = club.euro_format; break;
    }
    // An index from a save that names no definition reads as none.
    return KT_Game_Core != nullptr && index != 0 ? KT_Game_Core->pnp_comp_sys.Get(index) : nullptr;
}

// Resets text, sort value, link and icon together, so an empty slot shows nothing of an earlier
// definition.
void NDS_Club_No_Definition(cNDS_Prime* p) {
    p->text = "-";
    p->sort_value = 0;
    p->linked_id = cID();
    NDS_Set_Blank_Icon(p);
}

// The text of a stage code of the definition.
const char* NDS_Club_Stage_Text(const cPnP_Competition& definition, int32_t code) {
    // Code 0 means "wherever the definition is now". For a league type with current stage 3, code
    // 0 becomes 3 and gives the play-offs text; if the current stage is 0 too, the text is "-".
    if (code == 0) code = definition.current_stage;
    if (code == 0) return "-";
    // The type must be tested first because code 1 differs by type: the cup round text for a cup,
    // the league text otherwise. Codes without a text of their own, such as 3 in a cup, go on to
    // the format name.
    if (definition.Is_Cup_Type()) {
        if (code == 1) return NDS_Core_String(NDS_CLUB_STRING_CUP_ROUND);
    } else if (code >= 2 && code <= 4) {
        return NDS_Core_String(NDS_CLUB_STRING_PLAY_OFFS);
    } else if (code == 1) {
        return NDS_Core_String(NDS_CLUB_STRING_LEAGUE);
    }
    return cKT_Competition::Get_Format_Name(static_cast<uint32_t>(code));
}

enum class NDS_Club_Shown { Name, Format, Stage };
// SLOT and SHOWN are fixed for each table row, so one body serves all the name, format and stage
// fields. A slot without a definition still returns 1, with "-".
template <int32_t SLOT, NDS_Club_Shown SHOWN>
int32_t NDS_Club_Definition_Field(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    int32_t code = 0;
    const cPnP_Competition* definition = NDS_Club_Slot_Definition(*club, SLOT, &code);
    if (definition == nullptr) {
        NDS_Club_No_Definition(p);
        return 1;
    }
    p->linked_id = definition->id;
    switch (SHOWN) {
        case NDS_Club_Shown::Name: p->text = definition->Get_Full_Name(); break;
        case NDS_Club_Shown::Format:
            p->sort_value = code;
            p->text = cKT_Competition::Get_Format_Name(static_cast<uint32_t>(code));
            break;
        case NDS_Club_Shown::Stage:
            // The sort value is the slot's own code, even where the text falls back on the current
            // stage: a code of 0 sorts as 0.
            p->sort_value = code;
            p->text = NDS_Club_Stage_Text(*definition, code);
            break;
    }
    return 1;
}

// Result glyphs of the played fixtures, newest first, at most LIMIT.
template <int32_t LIMIT, bool OWN_COMPETITION>
int32_t NDS_Club_Form(cNDS_Prime* p) {
    static_assert(LIMIT < NDS_CLUB_FORM_TEXT_BYTES);
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    p->text = "-";
    // The core is needed for the clock below; without it, or without a competition, the "-"
    // stands.
    if (NDS_Club_Competition(*club) == nullptr || KT_Game_Core == nullptr) return 1;
    cKT_Fix_Filter filter;
    cBPC_Filter<cID> list;
    filter.list = &list;
    filter.club = club->id;
    // Without this the filter takes in the club's fixtures of other competitions as well.
    if (OWN_COMPETITION) filter.competition = club->competition;
    const KT_GameTime now = KT_Game_Core->clock.now;
    // Moves the limit to the last minute of today. With 1440 minutes a day, 1500 becomes 1500 - 60
    // + 1440 - 1 = 2879, so a match later today is still found.
    filter.to = now - now % KT_MINUTES_PER_DAY + KT_MINUTES_PER_DAY - 1;
    const int32_t count = KT_Fixtures().Find_Fixtures(filter);
    std::vector<cID> fixtures;
    // Bounded by the returned count and by the list's own length, so the loop can't read past what
    // the list holds.
    for (int32_t i = 0; i < count && i < list.GetCount(); ++i) fixtures.push_back(list.GetAt(i));
    NDS_Club_Sort_Fixtures(&fixtures);
    std::string glyphs;
    // The fixtures are sorted by date and walked from the back. LIMIT is compared with the glyphs
    // written, so skipped fixtures don't use up places.
    for (auto it = fixtures.rbegin(); it != fixtures.rend() && static_cast<int32_t>(glyphs.size()) < LIMIT; ++it) {
        const cKT_Fix* fixture = KT_Fixtures().Get_Fixture(*it);
        // The time limit lets in today's matches, including those still to be played, which have
        // no result to show.
        if (fixture == nullptr || !fixture->Has_Been_Played()) continue;
        const cID winner = fixture->Get_Winning_Team_ID();
        // A winner with index 0 means that neither side won and is tested first; then come the
        // glyph for this club's win and the one for its defeat.
        const char glyph = winner.GetItemIndex() == 0 ? '\xBE' : winner == club->id ? '\xBC' : '\xBD';
        glyphs += glyph;
    }
    if (!glyphs.empty()) p->text = glyphs;
    return 1;
}

int32_t NDS_Club_Expectation(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) {
        p->text = " ";
        p->sort_value = 0;
        return 1;
    }
    // The text numbers don't run in order, hence a table: code 1 gives 475, code 3 gives 457 and
    // code 9 gives 482. The range check below must match its length.
    static constexpr int32_t kStrings[] = {475, 476, 457, 477, 478, 479, 480, 481, 482};
    const int32_t code = club->Get_Chairmans_Expectations(false);
    // A code outside 1 to 9 leaves the text as the record held it.
    if (code >= 1 && code <= 9) p->text = NDS_Core_String(kStrings[code - 1]);
    return 1;
}

constexpr char kNDS_Club_Top_Rated[] = "not used NDS_LP_CLUB_ALLCOMPS_TOP_RATED_PLAYER";
constexpr char kNDS_Club_Top_Rated_2[] = "not used NDS_LP_CLUB_ALLCOMPS_TOP_RATED_PLAYER_2";
constexpr char kNDS_Club_Top_Rated_3[] = "not used NDS_LP_CLUB_ALLCOMPS_TOP_RATED_PLAYER_3";
constexpr char kNDS_Club_Scout_Report[] = "not used NDS_LP_CLUB_SCOUT_REPORT_CLUB_NAME";

// Some fields share a primer: 147 and 1027 show the same badged short name, 1223 and 1231 the same
// rival names. Fields 50 and 164 are missing here because they have registrars of their own below.
const NDS_Club_Entry kNDS_Club_Entries[] = {
    {698, NDS_Club_Highlighted_Name},
    {1027, NDS_Club_Badged_Name<false>},
    {1028, NDS_Club_Badged_Name<true>},
    {147, NDS_Club_Badged_Name<false>},
    {1241, NDS_Club_Reference<&g_nds_club_reference_a>},
    {1149, NDS_Club_Reference<&g_nds_club_reference_b>},
    {31, NDS_Club_Stadium_Scene},
    {1264, NDS_Club_Ninety_Nine},
    {1181, NDS_Club_Rival<0>},
    {1182, NDS_Club_Rival<1>},
    {1183, NDS_Club_Rival<2>},
    {1231, NDS_Club_Rival_Names},
    {1223, NDS_Club_Rival_Names},
    {1159, NDS_Club_Next_Opponent},
    {61, NDS_Club_Position},
    {62, NDS_Club_Table_Figure<NDS_Club_Played>},
    {63, NDS_Club_Table_Figure<NDS_Club_Won>},
    {64, NDS_Club_Table_Figure<NDS_Club_Lost>},
    {65, NDS_Club_Table_Figure<NDS_Club_Drawn>},
    {66, NDS_Club_Table_Figure<NDS_Club_Difference>},
    {67, NDS_Club_Table_Figure<NDS_Club_Against>},
    {68, NDS_Club_Table_Figure<NDS_Club_For>},
    {649, NDS_Club_Definition_Field<NDS_CLUB_OWN, NDS_Club_Shown::Name>},
    {654, NDS_Club_Definition_Field<NDS_CLUB_FIRST, NDS_Club_Shown::Name>},
    {650, NDS_Club_Definition_Field<NDS_CLUB_SECOND, NDS_Club_Shown::Name>},
    {651, NDS_Club_Definition_Field<NDS_CLUB_THIRD, NDS_Club_Shown::Name>},
    {655, NDS_Club_Definition_Field<NDS_CLUB_FIRST, NDS_Club_Shown::Format>},
    {652, NDS_Club_Definition_Field<NDS_CLUB_SECOND, NDS_Club_Shown::Stage>},
    {653, NDS_Club_Definition_Field<NDS_CLUB_THIRD, NDS_Club_Shown::Stage>},
    {114, NDS_Club_Form<11, false>},
    {113, NDS_Club_Form<21, true>},
    {1238, NDS_Club_Form<7, true>},
    {1219, NDS_Club_Expectation},
    {54, NDS_Club_Warning<kNDS_Club_Top_Rated>},
    {401, NDS_Club_Warning<kNDS_Club_Top_Rated_2>},
    {402, NDS_Club_Warning<kNDS_Club_Top_Rated_3>},
    {400, NDS_Club_Warning<kNDS_Club_Scout_Report>},
};

}  // namespace

// The accessors return the ID by value, so callers can't alter the remembered one. Before any club
// is recorded they give a default ID.
cID NDS_Club_Chosen() { return g_nds_club_chosen; }
cID NDS_Club_Reference_A() { return g_nds_club_reference_a; }
cID NDS_Club_Reference_B() { return g_nds_club_reference_b; }
void NDS_Club_Forget_References() { g_nds_club_chosen = g_nds_club_reference_a = g_nds_club_reference_b = cID(); }

// All three tables of the club context pass through here, which keeps the context number in one
// place.
void NDS_Club_Register(cNDS_System& nds, const NDS_Club_Entry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) nds.Register_Primer(NDS_CLUB_CONTEXT, entries[i].field, entries[i].primer);
}

// One call brings in this table, the squad fields and the finance fields. The choice field and
// field 50 need their own calls.
void NDS_Register_Club_Primers(cNDS_System& nds) {
    NDS_Club_Register(nds, kNDS_Club_Entries, std::size(kNDS_Club_Entries));
    NDS_Register_Club_Squad_Primers(nds);
    NDS_Register_Club_Finance_Primers(nds);
}

// The club chosen for a new game: a field of the user career's context, where the club selection binds it.
void NDS_Register_Club_Choice_Primers(cNDS_System& nds) { nds.Register_Primer(NDS_CLUB_USER_CONTEXT, 164, NDS_Club_Choice); }

// Field 50 is the one that records the chosen club, through NDS_Club_Chosen_Name.
void NDS_Register_Club_Own_Primers(cNDS_System& nds) { nds.Register_Primer(NDS_CLUB_CONTEXT, 50, NDS_Club_Chosen_Name); }
