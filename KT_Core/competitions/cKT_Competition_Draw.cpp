/** @file cKT_Competition_Draw.cpp A competition's draw: its clubs for the season from its sources' tables, their records and entry money, then its fixtures. */
#include "cKT_Competition.h"

#include <string>

#include "BPC_Debug.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "cKT_Game_Comp_Services.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

constexpr int32_t RULE_WIDTH = 58;
// The entry money comes from league definition 1 (a type index known only once the types are registered).
cID Entry_Money_Payer() { return cID(KTCORE_TYPEID_League, 1); }
// Pay_Entry_Money picks one of these by tournament index and stage: a MAIN_STAGE amount goes with
// format 1 (FORMAT_LEAGUE), an OTHER_STAGE amount with any other format.
constexpr int32_t TOURNAMENT_A_MAIN_STAGE = 4000000;
constexpr int32_t TOURNAMENT_A_OTHER_STAGE = 3000000;
constexpr int32_t TOURNAMENT_B_MAIN_STAGE = 600000;
constexpr int32_t TOURNAMENT_B_OTHER_STAGE = 250000;
constexpr int32_t CUP_ENTRY_MONEY = 100000;

const char* Table_Text(bool this_year) { return this_year ? "THIS YEARS TABLE" : "LAST YEARS TABLE"; }

cKT_Club* Find_Club(cID club) { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(club) : nullptr; }

// Gives an empty cID when there is no game core or no current user, so Draw_Plug then treats no
// drawn club as the user's.
cID Competition_Draw_Current_User_Club() {
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return cID();
    return KT_Game_Core->users.current_user->Get_Club_ID(nullptr);
}

// One draw plug as the console lines name it.
struct Plug_View {
    // Held by value because Get_Name returns a temporary, while the console lines need its
    // characters at every position of the loop.
    std::string source_name;
    int32_t source_index;
    uint32_t question;
    int32_t first, last;
    bool this_year;
};

}  // namespace

// The first test that matches decides which fields are written. League, domestic cup, European cup
// and tournament each have their own, so a draw into one leaves the club's entries for the others
// alone. A definition that matches none of them writes nothing.
void cKT_Competition::Record_Drawn_Club(cKT_Club& club, const cPnP_Competition& drawn_into) {
    const uint32_t format = Get_Format();
    const uint16_t index = drawn_into.Get_Index();
    if (drawn_into.Is_League_Level()) {
        club.competition = drawn_into.id;
        club.Set_Division(drawn_into.Get_Level());
        // The count and the lines are reset together, so a club drawn into a league level starts
        // with an empty history.
        club.history_count = 0;
        for (cKT_Club_History_Entry& line : club.history) line = cKT_Club_History_Entry();
    } else if (drawn_into.Is_Domestic_Cup()) {
        club.cup_index = static_cast<uint8_t>(index);
        club.cup_format = static_cast<uint8_t>(format);
    } else if (drawn_into.Is_European_Cup()) {
        club.euro_index = static_cast<uint8_t>(index);
        club.euro_format = static_cast<uint8_t>(format);
    } else if (drawn_into.Is_European_Tournament()) {
        club.other_comp_index = index;
        club.other_comp_format = static_cast<uint8_t>(format);
    }
}

// Runs after Record_Drawn_Club for a club the table has just accepted. A play amount of 0 ends it
// at once, before the tournament fields below are written.
void cKT_Competition::Pay_Entry_Money(cKT_Club& club, const cPnP_Competition& drawn_into) {
    if (Get_Play_Amount() == 0) return;
    const uint16_t index = drawn_into.Get_Index();
    const bool main_stage = Get_Format() == FORMAT_LEAGUE;
    int32_t amount = 0;
    if (index == cPnP_Competition::EUROPEAN_A || index == cPnP_Competition::EUROPEAN_B) {
        // Written whichever branch Record_Drawn_Club took, because these two tournaments are
        // recognised here by index alone and not by the kind of definition.
        club.other_comp_index = index;
        club.other_comp_format = static_cast<uint8_t>(Get_Format());
        if (index == cPnP_Competition::EUROPEAN_A)
            amount = main_stage ? TOURNAMENT_A_MAIN_STAGE : TOURNAMENT_A_OTHER_STAGE;
        else
            amount = main_stage ? TOURNAMENT_B_MAIN_STAGE : TOURNAMENT_B_OTHER_STAGE;
    } else if (drawn_into.Is_Cup_Type()) {
        amount = CUP_ENTRY_MONEY;
    }
    // A definition that is neither one of the two tournaments nor of cup type still has amount 0
    // here, so nothing is booked.
    if (amount == 0) return;
    // For example, a user club drawn into EUROPEAN_A at format 1 has 4000000 posted through the
    // service with league definition 1 as payer, while any other club gets the same sum straight
    // on its balance.
    if (club.Is_User_Club())
        KT_Comp_Services().Post_Prize_Money(club.id, amount, Entry_Money_Payer());
    else
        KT_Add_To_Balance(&club, amount);
}

// Walks the plug's table positions and tries to add the club at each one. A club must pass the
// question, then in the second pass the duplicate check, then Add_Club; its record and money are
// touched only after that. A 0 makes Draw stop at once, and clubs added before it stay in the
// table with their records and money changed.
int32_t cKT_Competition::Draw_Plug(const cKT_Comp_Plug& plug, bool second_pass, int32_t* free_places) {
    const std::string name = Get_Name();
    const int32_t own = id.GetItemIndex();
    cKT_Competition* source = KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Competition(plug.Get_Node().GetItemIndex()) : nullptr;
    // A plug whose node is not a known competition adds nobody but still answers 1, so the
    // remaining plugs are drawn.
    if (source == nullptr) {
        BPC_ErrorPrintf("Non Competition Type in Drawlist when doing draw");
        return 1;
    }
    // Number 0 means the plug has no condition. An unknown number stops the draw before any club
    // of this plug is added.
    const uint32_t number = plug.Get_Question();
    const KT_Comp_Question question = number != 0 && KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Question(static_cast<int32_t>(number)) : nullptr;
    if (number != 0 && question == nullptr) {
        BPC_ErrorPrintf("Drawing Comp [%s] :: Unhandled question [ %d ]", name.c_str(), static_cast<int32_t>(number));
        return 0;
    }
    // A domestic cup draws from the leagues' current tables; everything else from final standings.
    const bool this_year = Get_Format() != FORMAT_POOL && !Has_Format_1_To_4() && !Is_External() &&
                           source->Has_Format_1_To_4();
    const Plug_View view{source->Get_Name(), source->id.GetItemIndex(), number,
                         static_cast<int32_t>(plug.Get_First()), static_cast<int32_t>(plug.Get_Last()), this_year};
    // For example, a cup of format 10 that is not external reads the current table of a source
    // with format 1, but last year's table of a source with format 10. A stage of format 2 reads
    // last year's table whatever the source.
    const cKT_Comp_Table& table = this_year ? source->Get_Table() : source->Get_Last_Year_Table();
    // Without a definition the clubs still enter the table; just their records and entry money are
    // left out.
    cPnP_Competition* drawn_into = cKT_Game_Comp_Services::Find(definition);
    if (drawn_into == nullptr && definition.GetItemIndex() != 0)
        BPC_WarningPrintf("Drawing Comp [%s] :: no definition [%d] - club records left", name.c_str(),
                          definition.GetItemIndex());

    // Both ends are included: first 1 and last 4 try four positions, and a first above last tries
    // none.
    for (int32_t position = view.first; position <= view.last; ++position) {
        if (second_pass && *free_places <= 0) break;
        const cKT_Comp_Table_Entry* entry = table.Item_At(position);
        if (entry == nullptr) {
            // An inactive source may have gaps in its table, so the position is passed over. In an
            // active source a missing entry ends the whole draw.
            if (source->Is_Active() == 0) continue;
            BPC_ErrorPrintf(">>>> ERROR entry cant be found --> Comp [%s[%d]] --> From Comp [%s[%d]][%s] -- Table Pos's [%d] To "
                            "[%d] - Pos [%d]\n",
                            name.c_str(), own, view.source_name.c_str(), view.source_index, Table_Text(this_year),
                            view.first, view.last, position);
            return 0;
        }
        const cID club_id = entry->Get_Club_ID();
        cKT_Club* club = Find_Club(club_id);
        // Asked before the club is checked for null, so a question must cope with a null club when
        // the entry's club is not in the game.
        if (question != nullptr && question(this, source, club, position) == 0) {
            if (club != nullptr) {
                BPC_Printf("++++++++ NOT DRAWING entry [%s[%d]] Failed Question [%d] --> Comp [%s[%d]] --> From Comp "
                           "[%s[%d]][%s] -- Table Pos's [%d] To [%d] - Pos [%d]\n",
                           KT_Comp_Services().Get_Club_Name(club_id).c_str(), club_id.GetItemIndex(),
                           static_cast<int32_t>(number), name.c_str(), own, view.source_name.c_str(), view.source_index,
                           Table_Text(this_year), view.first, view.last, position);
            } else {
                BPC_Printf("++++++++ NOT DRAWING entry [NON PLUGGED IN CLUB[%d]] Failed Question [%d] --> Comp [%s[%d]] --> "
                           "From Comp [%s[%d]][%s] -- Table Pos's [%d] To [%d] - Pos [%d]\n",
                           club_id.GetItemIndex(), static_cast<int32_t>(number), name.c_str(), own,
                           view.source_name.c_str(), view.source_index, Table_Text(this_year), view.first, view.last,
                           position);
            }
            continue;
        }
        if (second_pass) {
            // Checked before the count goes down, so a club that is already drawn does not use up
            // a free place.
            if (Get_Table().Has_Club(club_id) != 0) {
                BPC_Printf("++++++++ [ONLY IF DRAW] - NOT DRAWING ALREADY IN DESTINATION [%d] Failed Question [%d] --> Comp "
                           "[%s[%d]] --> From Comp [%s[%d]] -- Table Pos's [%d] To [%d] - Pos [%d]\n",
                           club_id.GetItemIndex(), static_cast<int32_t>(number), name.c_str(), own,
                           view.source_name.c_str(), view.source_index, view.first, view.last, position);
                continue;
            }
            --*free_places;
        }
        // A club the table refuses (already in, or no room) keeps its record untouched.
        if (Get_Table().Add_Club(club_id) == nullptr) continue;
        if (club == nullptr) {
            BPC_WarningPrintf("Drawing Comp [%s] :: club [%d] is not in the game - no record to update", name.c_str(),
                              club_id.GetItemIndex());
        } else if (drawn_into != nullptr) {
            // A pool only collects clubs in its table; their records, the user club's notice and
            // the entry money belong to the other formats.
            if (Get_Format() != FORMAT_POOL) {
                Record_Drawn_Club(*club, *drawn_into);
                if (club_id == Competition_Draw_Current_User_Club()) drawn_into->On_User_Club_Drawn(id);
                Pay_Entry_Money(*club, *drawn_into);
            }
        }
        BPC_Printf(">>>> DRAW Club [%s] --> From Comp [%s[%d]][%s] -- Table Pos's [%d] To [%d] - Pos [%d]\n",
                   KT_Comp_Services().Get_Club_Name(club_id).c_str(), source->Get_Format_Name().c_str(),
                   view.source_index, Table_Text(this_year), view.first, view.last, position);
    }
    return 1;
}

// Fills the table from the plugs in two passes, falls back to last season's clubs if nobody came,
// then schedules the fixtures and updates the definition. An inactive competition answers 1
// without doing anything.
int32_t cKT_Competition::Draw(const cKT_Comp_Day_Entry* /*entry*/) {
    if (Is_Active() == 0) return 1;
    const int32_t own = id.GetItemIndex();
    const std::string format_name = Get_Format_Name();
    const int32_t teams = static_cast<int32_t>(Get_Team_Amount());
    BPC_Printf("%s\n", std::string(RULE_WIDTH, '>').c_str());
    BPC_Printf(">>>> DRAWING COMPETITION %s-%s [%d]\n", Get_Name().c_str(), format_name.c_str(), own);
    BPC_Printf("%s\n", std::string(RULE_WIDTH, '-').c_str());

    cKT_Comp_Table& table = Get_Table();
    // A new draw needs plugs and either an ended season, an empty last-year table or format 16.
    // Otherwise the clubs already in the table stay, and the method goes straight on to the
    // fixtures.
    if (Get_Plug_Count() > 0 &&
        (Has_State(ENDED) || Get_Last_Year_Table().GetCount() == 0 || Get_Format() == FORMAT_EVERY_SEASON)) {
        if (table.Prepare(this) != BPC_ERR_OK) return 0;
        // Old fixtures go only once the table is prepared, so a failed Prepare leaves them in
        // place.
        if (Get_Format() != FORMAT_POOL) Remove_Fixtures();
        // The plugs of the second pass only fill the places the first pass left free.
        for (const bool second_pass : {false, true}) {
            // With 20 teams and 17 clubs after the first pass, 3 places are free. All second-pass
            // plugs share this count through the pointer: one that takes 2 leaves 1 for the next.
            // The first pass does not read it.
            int32_t free_places = second_pass ? teams - table.GetCount() : 0;
            for (int32_t i = 0; i < Get_Plug_Count(); ++i) {
                const cKT_Comp_Plug& plug = Get_Plugs()[i];
                if (plug.Is_Second_Pass() != second_pass) continue;
                if (Draw_Plug(plug, second_pass, &free_places) == 0) return 0;
            }
        }
        // Nobody drawn: last season's clubs play again, in a new order.
        if (table.GetCount() == 0) {
            table.Copy(Get_Last_Year_Table());
            table.Shuffle();
        }
    }
    // A wrong number of clubs is only reported; the fixtures are still scheduled with the clubs
    // there are.
    if (table.GetCount() != teams) {
        BPC_ErrorPrintf(">>>> DRAW ERROR: Not enough team after draw with a plugged in comp - Comp [%s[%d]]",
                        format_name.c_str(), own);
    }
    table.Clear_Split_Marks();
    if (Get_Format() != FORMAT_POOL) {
        Schedule_Fixtures();
        KT_Fixtures().Report_Fixtures(id);
        if (cPnP_Competition* drawn_into = cKT_Game_Comp_Services::Find(definition)) {
            // The definition's season start moves to its first fixture only if the state bit says
            // fixtures were scheduled; otherwise it keeps its old value.
            if (Has_State(FIXTURES_SCHEDULED)) {
                if (const cKT_Fix* first = KT_Fixtures().Find_First_Definition_Fixture(definition))
                    drawn_into->season_start = first->Get_Time();
            }
            drawn_into->Set_Current_Stage(static_cast<int32_t>(Get_Format()));
        }
    }
    BPC_Printf(">> Draw %d Club - Should Be %d\n", table.GetCount(), teams);
    BPC_Printf("%s\n", std::string(RULE_WIDTH, '>').c_str());
    return 1;
}
