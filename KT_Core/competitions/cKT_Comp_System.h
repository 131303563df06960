/** @file cKT_Comp_System.h The competition system: every league, cup and pool of the game, their calendar and fixtures. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cBPC_Filter.h"
#include "cKT_Collection.h"
#include "cKT_Comp_Base.h"
#include "cKT_Comp_Calendar.h"
#include "cKT_Competition.h"

class cKT_Club;
class cKT_Competition;
class cKT_Fix_System;

// A competition question: non-zero takes the club offered at a source table position into the destination.
using KT_Comp_Question = int32_t (*)(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club,
                                     int32_t position);

// The nodes of the competition flow by their node index. Once loaded only competitions remain: the question
// nodes are folded into the draw plugs that pass through them.
class cKT_Comp_System : public cKT_Collection<cKT_Comp_Base> {
public:
    static constexpr const char* NAME = "Comp Sys";
    static constexpr const char* FILE_NAME = "kestrel.cob";
    static constexpr const char* SAVE_TAG = "COMP_SYS";
    static constexpr size_t FILE_HEADER_SIZE = 12;
    static constexpr uint32_t MAX_NODE_INDEX = 0xFFFF;  // 16 bits in the id word
    static constexpr int32_t QUESTION_COUNT = 22;
    static constexpr uint32_t CLASS_LEAGUE = 1;
    static constexpr uint32_t CLASS_POOL = 17;
    static constexpr int32_t STAGE_LIST_SIZE = 50;
    static constexpr int32_t DEFINITION_LIST_SIZE = 150;

    cKT_Comp_System();
    ~cKT_Comp_System() override;

    int32_t Create(int32_t count);
    // No nodes, calendar, question table or fixture system.
    void Clear() override;

    // Loads kestrel.cob from the assets folder; returns the current error.
    int32_t Load();
    int32_t Load_File(const char* path);
    // The loader proper. A file refused for any reason (BPC_ERR_FILE, the record named) leaves the system
    // empty and the definitions as they were.
    int32_t Load_Bytes(const uint8_t* data, size_t size, const char* name);
    // A cleared node of the class stored at the id's index; null for a taken index or an id of no node kind.
    cKT_Comp_Base* Create_Node(uint32_t class_code, cID id);
    static uint16_t Get_Node_Type(uint32_t kind) { return cKT_Comp_Base::Get_Node_Type(kind); }

    // A new game's tables: each active competition takes its first-year clubs; last year's table becomes a
    // league-ordered copy. Returns the current error.
    int32_t Kickstart_Competitions();
    // Day stage 11: the fixture system's next day, then every competition's calendar day, stopping at a fatal
    // error. Returns the current error.
    int32_t Process_Day();
    // Every table emptied and every fixture taken out; then the players' season statistics. 1.
    int32_t Season_End();

    // The COMP_SYS block: one record per competition in index order, matched by order on reading. A block of
    // another count is refused before any record is applied (BPC_ERR_SS_CORRUPT_LOAD); a record without its
    // check value stops the reading (BPC_ERR_SS_CORRUPT_SAVE). Both return the current error.
    int32_t Serialise_Out();
    int32_t Serialise_In();
    // The block comes before the clubs: once they are in, a table naming a club the game lacks empties every
    // table and raises BPC_ERR_SS_CORRUPT_LOAD. Returns the current error.
    int32_t Refuse_Unknown_Clubs();

    // The competition at a node index; null for an empty slot. Inline: the stage queries walk every node.
    cKT_Competition* Get_Competition(int32_t index) const {
        cKT_Comp_Base* node = Item_At(index);
        return node != nullptr && node->Is_Competition_Node() ? static_cast<cKT_Competition*>(node) : nullptr;
    }
    // The European competitions; the list is sized for the highest node index plus 3.
    int32_t Get_European_Competitions(cBPC_Filter<cID>* list) const;
    // The competitions of the definition with the format code; 0 (the list untouched) for a definition id
    // without type or index, or no list.
    int32_t Get_Stage_Competitions(uint32_t format, cID definition, cBPC_Filter<cID>* list) const;
    // Every competition of the definition, the list sized for 150.
    int32_t Get_Competitions(cBPC_Filter<cID>* list, cID definition) const;

    cKT_Comp_Calendar& Get_Calendar() { return calendar; }
    const cKT_Comp_Calendar& Get_Calendar() const { return calendar; }
    cKT_Fix_System* Get_Fixture_System() const { return fixtures.get(); }

    // The questions by number (entry 0 stays empty).
    enum Question_Number : int32_t {
        IS_IN_EUROPE = 1,
        IS_NOT_IN_EUROPE = 2,
        FIRST_12_WITH_USER_CLUB = 3,
        FIRST_12_WITH_USER_CLUB_B = 4,
        FIRST_14_WITH_USER_CLUB = 5,
        IS_CUP_WINNER_NOT_QUALIFIED = 6,
        IS_FROM_UNPLUGGED_COMP = 7,
        IS_FROM_PLUGGED_COMP = 8,
        IS_NOT_IN_TOURNAMENT_31 = 9,
        IS_HOLDER_IN_TOURNAMENT_31 = 10,
        HOLDER_TAKES_LAST_PLACE = 11,
        HOLDER_TAKES_LAST_PLACE_NOW = 12,
        IS_A_LOWER_DIV_TEAM_IN_EUROPE = 13,
        HOLDER_FROM_MINOR_COUNTRY = 14,
        IS_NOT_YET_DRAWN = 15,
        FIRST_12_NOT_IN_EUROPE = 16,
        HOLDER_QUALIFIED_BY_LEAGUE = 17,
        IS_NOT_LAST_CUP_WINNER = 18,
        FIRST_13_IF_EUROPE_IN_DIV_18 = 19,
        IS_NEW_TO_COMPETITION = 20,
        IS_FEWER_THAN_4_HOME_CLUBS = 21,
    };

    // The question table: `count` empty entries, then the registrar fills them. 1.
    int32_t Create_Question_Table(int32_t count);
    // 1, or 0 (reported) for a number outside the table or an entry already filled.
    int32_t Register_Question(int32_t number, KT_Comp_Question question);
    // Null for an empty entry or one outside the table.
    KT_Comp_Question Get_Question(int32_t number) const;
    int32_t Get_Question_Count() const { return static_cast<int32_t>(questions.size()); }
    // The game's questions into entries 1-21 (cKT_Comp_System_Questions.cpp); each refusal is reported. 1.
    int32_t Register_Questions();

    uint32_t value = 0;

private:
    // Reports the refused file, undoes what the loaded competitions told their definitions and empties the
    // system; returns BPC_ERR_FILE.
    int32_t Refuse(const char* name, int32_t record, const char* why);
    // Each competition's out-plugs become draw plugs of their targets; then the draw lists are built and the
    // question nodes deleted. False at a plug whose target is not a node of the file.
    bool Link();
    template <typename Test>
    int32_t List_Competitions(cBPC_Filter<cID>* list, Test test) const;

    cKT_Comp_Calendar calendar;
    std::vector<KT_Comp_Question> questions;
    std::unique_ptr<cKT_Fix_System> fixtures;
};

// The game's competition system: set by its constructor, cleared by its destructor.
extern cKT_Comp_System* KT_Comp_Sys;
// Fills a new question table: the game's questions unless replaced; null leaves it empty.
extern int32_t (*KT_Comp_Question_Registrar)(cKT_Comp_System& system);
