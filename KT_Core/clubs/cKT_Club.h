/** @file cKT_Club.h A football club. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "cBPC_Filter.h"
#include "cDBString.h"
#include "cESYS_Base.h"
#include "cID.h"
#include "cKT_NG_Staff.h"
#include "cKT_Team_Selection.h"

// One line of the league history: the table position after a league match, the opponent's index, the fixture.
struct cKT_Club_History_Entry {
    uint16_t position = 0;
    uint16_t opponent = 0;
    uint32_t fixture = 0;
};

// One point of the league graph: the height (the league's clubs - the position + 1), opponent, fixture.
struct cKT_League_History_Item {
    uint16_t height = 0;
    uint16_t opponent = 0;
    uint32_t fixture = 0;
};

// The runs of a club's league results, walked in fixture order: the win run and the unbeaten run (each the
// current run, or the run the last result just ended) and the latest win, draw and loss.
struct cKT_Club_Form {
    enum Outcome : int32_t { DRAW, WIN, LOSS };
    int32_t wins = 0;       // current win run
    int32_t win_run = 0;
    int32_t unbeaten = 0;   // current unbeaten run
    int32_t unbeaten_run = 0;
    bool last_not_win = false;
    bool last_loss = false;
    cID latest_win;
    cID latest_draw;
    cID latest_loss;
    void Add(Outcome outcome, cID fixture);
};

// The working record of a squad-depth rebuild: the tactic's positions gathered into groups of fitting
// places, each with its best candidates, highest score first.
struct cKT_Depth_Candidate {
    float score = 0.0f;
    cID player;
};
struct cKT_Depth_Group {
    static constexpr int32_t CANDIDATES = 8;
    uint8_t position = 0;
    uint32_t slots = 0;  // the tactic's places that fall into the group
    uint32_t count = 0;  // candidates held, 0..CANDIDATES
    cKT_Depth_Candidate candidates[CANDIDATES];
};
struct cKT_Depth_Chart {
    static constexpr int32_t GROUPS = 11;
    int32_t squad_size = 0;
    int32_t unlisted = 0;  // squad players without transfer-status bit 3
    int32_t listed = 0;    // and with it
    int32_t group_count = 0;
    cKT_Depth_Group groups[GROUPS];
};

struct cKT_Squad_Analysis;
class cKT_Player;
class cKT_Tactic;
class cKT_User_Contract;
struct cKT_Staff_Contract;
struct cKT_HAM_Final_Entry;
class cKT_Competition;
class cKT_Fix;
struct cKT_Calendar_Entry;

class cKT_Club : public cESYS_Base {
public:
    static constexpr int32_t PNP_RECORD_SIZE = 40;   // one clubs.bin record
    static constexpr int32_t SAVE_RECORD_SIZE = 864;  // one CLUBS block record
    static constexpr int32_t SAVE_ID_OFFSET = 264;
    static constexpr int32_t SQUAD_CAPACITY = 100;
    static constexpr int32_t SAVED_SQUAD = 40;  // squad places in the save record
    static constexpr int32_t MIN_BALANCE = 250000;
    static constexpr int32_t MAX_INDEX = 2047;  // 11 bits in clubs.bin
    static constexpr uint8_t MAX_RATING = 100;
    static constexpr int32_t SPECIAL_ROLES = 8;  // 0 captain, 1-2 corners, 3-5 attacking and 6 defending free kicks, 7 penalties
    static constexpr int32_t RECENT_TARGETS = 8;
    static constexpr int32_t LOAN_PLAYERS = 8;
    static constexpr int32_t GROUP_COUNTS = 5;  // goalkeepers, defenders, midfielders, attackers, total
    static constexpr float NOT_MEASURED = 31268.0f;  // a squad quality nobody measured yet
    static constexpr uint32_t CHAIRMAN_STATUS_AFTER_RESET = 3;
    static constexpr int32_t SEASON_TICKET_SHARE = 40;  // percent of the ground

    static constexpr int32_t HISTORY_SIZE = 48;  // a home-and-away season of up to 25 clubs
    static constexpr int32_t FACILITY_BYTES = 5;  // 1 training, 2 medical, 3 business centre; 0 and 4 unused
    static constexpr int32_t BADGE_PAGE = 5;

    // First flag word.
    static constexpr uint32_t FLAG_CHANGED = 1u << 12;
    static constexpr uint32_t FLAG_PLUGGED_IN = 1u << 13;
    static constexpr uint32_t FLAG_USER_CLUB = 1u << 14;
    // Second flag word.
    static constexpr int32_t LEVEL_SHIFT = 20;  // bits 20-22: the level of its league definition
    static constexpr uint32_t FLAG2_NOT_IN_LEAGUE = 1u << 23;
    static constexpr int32_t FILE_VALUE_SHIFT = 24;  // bits 24-26: the three-bit value from clubs.bin
    static constexpr uint32_t FLAG2_TOP_CLUB = 1u << 27;
    // What a reset keeps of the two flag words: the changed bit and the unused top bits.
    static constexpr uint32_t FLAGS_KEPT_BY_RESET = FLAG_CHANGED | 0xC0000000u;
    static constexpr uint32_t FLAGS2_KEPT_BY_RESET = 0xF0000000u;

    cKT_Club() { staff.club = this; }
    ~cKT_Club() override;
    // The staff record points back at its club.
    cKT_Club(const cKT_Club&) = delete;
    cKT_Club& operator=(const cKT_Club&) = delete;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;
    // 0 when the form's criteria reject the club; else the club joins a search for clubs, its people are
    // searched, and 1.
    int32_t FS_Search(cFS_Form* form) override;

    // Every field back to its empty value (the chairman's status 3, squad qualities not measured, the staff
    // record cleared), except the flag bits kept by a reset, the special roles, the loan players, ticket prices
    // and season tickets.
    void Reset();
    // Fills the club from one clubs.bin record (PNP_RECORD_SIZE bytes); 1, or 0 (the club left reset) for a
    // null record, one whose club index is 0, or while a fatal error stands. A manager who cannot take the post
    // is reported ("Cant Link manager to club [surname]") and the club, still 1, keeps no manager, no
    // facilities and no plugged-in bit.
    int32_t Load_PnP_Record(const uint8_t* record);
    // The CLUBS record (SAVE_RECORD_SIZE bytes, cleared by the caller): the fields this club keeps.
    void Serialise_Out(uint8_t* record) const;
    // Rebuilds the club from its CLUBS record; IDs of the wrong kind are dropped and the user's-club bit follows
    // the manager's kind. A record without its staff check word or own ID twice raises BPC_ERR_SS_BAD_SECTION;
    // one without its end marker, rated above MAX_RATING, with more history lines than HISTORY_SIZE or a squad
    // quality or morale that is no finite number BPC_ERR_SS_CORRUPT_LOAD; a refused record leaves the club
    // reset. Returns the current error.
    int32_t Serialise_In(const uint8_t* record);
    // The selection as a load of a save without it leaves it: empty and to be picked afresh before its first use.
    void Forget_Selection();
    // The wrapping sum of the saved fields and the transfer counts: it tells a damaged club.
    uint32_t Get_Checksum() const;

    // Kinds 4 and 5 swap places in the stored order.
    static constexpr int32_t Special_Role_Slot(int32_t kind) { return kind == 4 ? 5 : kind == 5 ? 4 : kind; }
    // The player of a special role by kind (0-7); an empty ID for another kind.
    cID Get_Special_Role_Player(int32_t kind) const;
    void Set_Special_Role(int32_t kind, cID player);
    // Marks the club's manager, tactic or user as changed.
    void Mark_Changed() { flags |= FLAG_CHANGED; }
    // The club takes its manager's tactic; a new tactic marks it changed and rebuilds the line-up.
    void Sync_Manager_Tactic();

    // --- Competitions and fixtures (cKT_Club_Fixtures.cpp).
    // The club's league (whole id), or any id whose index is its cup's, European cup's or tournament's.
    bool Is_In_Competition(cID competition_id) const;
    // The club's fixtures in the competition (friendlies too) by date into the list; the count, 0 without a list.
    int32_t Get_Fixtures(cID competition_id, cBPC_Filter<cID>* list) const;
    // The league history as heights for a graph (the leader highest), one item per history line while the
    // list made for the club's league fixtures has room; the count, 0 without a running league.
    int32_t Get_League_History(cBPC_Filter<cKT_League_History_Item>* list) const;
    // The average home gate in the league this season; 0 without home matches.
    int32_t Get_Average_Attendance() const;
    // A friendly on the calendar entry in the club's running league stage, at home or away; false when none
    // could be made.
    bool Arrange_Friendly(cKT_Calendar_Entry* entry, cID opponent, bool at_home);

    // --- Booked matches, appearances and the season's end (cKT_Club_Results.cpp).
    static constexpr int32_t MESSAGE_UNBEATEN_RUN = 1620;
    static constexpr int32_t MESSAGE_UNBEATEN_RUN_ENDED = 1622;
    static constexpr int32_t MESSAGE_WIN_RUN = 1624;
    static constexpr int32_t MESSAGE_WIN_RUN_ENDED = 1626;
    static constexpr int32_t MESSAGE_PROMOTED_CHAIRMAN = 507;
    static constexpr int32_t MESSAGE_PROMOTED_BOARD = 647;
    static constexpr int32_t MESSAGE_PROMOTED_PLAYER = 1605;
    static constexpr int32_t MESSAGE_PROMOTED_NEWS = 63;
    static constexpr int32_t MESSAGE_CHAMPIONS_TOP = 57;
    static constexpr int32_t MESSAGE_CHAMPIONS = 64;
    static constexpr int32_t MESSAGE_OUT_OF_LEAGUES = 3276;
    static constexpr int32_t MESSAGE_RELEGATED_NEWS = 60;
    // Season-end standing (first flag word bits 21-22): 0 none, 1 promoted or a final won, 2 relegated.
    uint32_t Get_Season_Standing() const { return (flags >> 21) & 0x3u; }
    // A booked fixture: a league match is remembered for the history and may make form news; the gate is
    // booked; a user club's chairman and players react. Returns the current error.
    int32_t Process_Match_Result(cKT_Fix& fixture);
    // News of the club's league runs of wins and unbeaten matches, going on or just ended.
    void Form_News();
    // The news the runs make, each on a draw of the game stream; a computer club's last news waits two days.
    void Post_Form_News(const cKT_Club_Form& form);
    // The side's players who took part (count entries): each available squad player's last 20 matches, and a
    // computer club's rarely picked players grow unhappy or ask to leave, its picked ones settle again.
    void Record_Appearances(int32_t count, const cKT_HAM_Final_Entry* entries);
    // The club ended the stage in its top places (or won a one-leg final): the standing and the news; 0 for a
    // definition of level 5, else 1. `linked_definition` is the league it goes up to.
    int32_t On_Competition_End(cKT_Competition* stage, cID linked_definition);
    // The club ended the league season in its bottom places; `linked_definition` is the league it goes down
    // to. Always 1.
    int32_t On_League_Season_End(cKT_Competition* stage, cID linked_definition);

    // --- The daily step and the manager's post (cKT_Club_Day.cpp).
    static constexpr KT_GameTime VACANCY_MINUTES = 10080;        // a post is filled only after more than a week
    static constexpr KT_GameTime USER_REFUSAL_MINUTES = 129600;  // 90 days
    static constexpr int32_t MESSAGE_NOT_APPOINTED = 22;
    static constexpr int32_t MESSAGE_ABSENCE_SPREADS = 36;
    static constexpr int32_t ABSENCE_DRAWS = 200;  // squad draws for one day's spreading
    static constexpr size_t DAY_PREFETCH_LINE = 64;
    // The day stage's per-club call: Process_Day, and a failed step recorded as a fatal generic error.
    // Returns the current error.
    static int32_t Process_Callback(cKT_Club* club, int32_t kind);
    // The daily step: only changed clubs for kind 1; the entity's and the staff's day, then (unless a fatal
    // error stands) the league history, the user club's noted position, squad planning and the day, week and
    // month steps the clock marks. Returns the current error.
    int32_t Process_Day(int32_t kind);
    // Asks for the lines of the fields the daily step reads first (the staff and the club's own words, up to
    // the last league match): the day's walk asks for the next club's while this one's step runs.
    void Prefetch_Day_Fields() const {
        const char* const first = reinterpret_cast<const char*>(this);
        const char* const last = reinterpret_cast<const char*>(&last_fixture);
        for (const char* at = first; at <= last; at += DAY_PREFETCH_LINE) __builtin_prefetch(at);
    }
    // Asks for the squad's IDs, which the daily step's counts walk; the club's own fields should be at hand.
    void Prefetch_Squad() const {
        const char* const first = reinterpret_cast<const char*>(staff.squad.data());
        const char* const end = reinterpret_cast<const char*>(staff.squad.data() + staff.squad.size());
        for (const char* at = first; at < end; at += DAY_PREFETCH_LINE) __builtin_prefetch(at);
    }
    // A new day's checks: the failing computer manager sacked or the empty post filled, the record news, the
    // Christmas review and the spreading of an absence.
    void Daily_Management();
    // Fills an empty post once it has been empty more than VACANCY_MINUTES; a user candidate keeps it open.
    void Hire_Manager_If_Needed();
    // The current user when the club noted him and is willing, else the best free manager over the club's
    // rating (one of another country only above 80 and on half the draws); null when none.
    cID Find_Manager_Candidate();
    // Whether the club takes the candidate (a Manager or the User) whose experience curve less `threshold`
    // falls in a band; the middle bands draw from the game stream.
    static bool Is_Willing_To_Appoint(cID candidate, const cKT_Club& club, int32_t threshold);
    // Once in twenty days, a squad with an absence of class 'E' may see it spread to one or two more players.
    void Spread_Absence();
    // The news of a club record at stake in tomorrow's league match.
    void Check_Record_News();
    // Puts the club into the current user's job-offer list; false while its own offer is pending.
    bool Add_To_User_Job_List();
    // The user's answer to the club's offer: a refusal reserves his id, an acceptance moves his contract here.
    void Resolve_Job_Offer(cID person, bool accepted, const cKT_Staff_Contract* contract);
    bool Is_Refusing_User() const;
    void Set_User_Refusal();

    // The name handle over name_ref that the name overlay links to a rename.
    cDBString* Get_DB_Name();
    // The rename's text while the handle links a valid overlay entry, else the stored name.
    const char* Get_Short_Name() const;
    // The clubs' name-table text at name_ref, whatever the overlay says; "Not Defined" out of range.
    const char* Get_Stored_Name() const;
    // (KTCORE_TYPEID_Country, column 5) and (KTCORE_TYPEID_City, column 6) of the club's name-table record.
    cID Get_Country_ID() const;
    cID Get_City_ID() const;

    // The supporters the division draws: all in the top division, 3/4 in the second, 1/2 in the third, 1/4 below.
    uint32_t Get_Effective_Fan_Base() const;
    // Season tickets (half the effective fan base, at most 40% of the ground) and both ticket prices by division.
    void Apply_Division();
    void Set_Division(uint32_t level);
    // The computed rating into the rating byte and the status word's rating copy (bits 0-7).
    void Store_Rating();
    // A training, medical and business centre of the club's file level + 1 from the facility catalogue.
    void Choose_Facilities();
    // Adds a line to the league history; false, nothing written, when its HISTORY_SIZE lines are used.
    bool Append_History(uint16_t position, cID opponent, uint32_t fixture);
    // The first, second or third rival of the club's name-table record; an empty club ID for other kinds.
    cID Get_Rival_Club(int32_t kind) const;
    // The badge's texture page (BADGE_PAGE) and cell rectangle (start u, v, end u, v); the rectangle is left as
    // given when the club has no badge cell. Always 1.
    int32_t Get_Badge_UV(int32_t* page, float rect[4]) const;
    // The badge cell number of the club's name-table record; 0 without one.
    uint32_t Get_Badge_Number() const;
    // Whether the running competition at the league's index exists and is neither finished nor suspended.
    bool Is_League_Running() const;

    bool Is_User_Club() const { return (flags & FLAG_USER_CLUB) != 0; }
    bool Is_Top_Club() const { return (flags2 & FLAG2_TOP_CLUB) != 0; }
    uint32_t Get_Level() const { return (flags2 >> LEVEL_SHIFT) & 0x7u; }
    // Plays in a league whose level is 0.
    bool Is_Top_Flight_League() const { return home_league.GetItemIndex() != 0 && Get_Level() == 0; }

    // The staff record's squad list: false when the player is already in it or it is full.
    bool Squad_Add(cID player) { return staff.Squad_Add(player); }
    bool Squad_Remove(cID player) { return staff.Squad_Remove(player); }
    bool Squad_Has(cID player) const { return staff.Squad_Has(player); }

    // --- Squad planning (cKT_Club_Planning.cpp), for clubs no user manages.
    // The scheduled review: by the club's wealth, list a surplus player or look for one to buy or borrow for
    // a weak place of the line-up, then schedule the next review.
    void Plan_Squad_Changes();
    // Rates the line-up's starters and looks for a player for one of its three weakest places.
    void Plan_Purchase(int32_t allow_loan, int32_t allow_buy);
    // Looks through the transfer market for the best player for the position rated low..high and bids for him.
    void Search_Transfer_Target(uint8_t wanted, int32_t low, int32_t high);
    // Looks through every active player of the game for the best one to borrow.
    void Search_Loan_Target(uint8_t wanted, int32_t low, int32_t high);
    // Lists one player of the most crowded group of the squad.
    void Plan_Sale(const cKT_Squad_Analysis& analysis);

    // A starting slot of the team selection, 0..10; any other number prints "Bad Squad Index %d\n" and
    // answers an empty ID (position 0).
    cID Get_Starter(int32_t slot, uint8_t* position = nullptr) const;

    // --- Team selection and squad depth (cKT_Club_Selection.cpp).
    // The manager's tactic when the staff record names a manager or user who resolves, else the club's own.
    cID Get_Tactic_ID() const;
    // The tactic of Get_Tactic_ID in the core's tactic collection; null when there is none.
    cKT_Tactic* Get_Tactic() const;
    // A different tactic is stored, marks the club changed and rebuilds the squad depth.
    void Set_Tactic_ID(cID tactic_id);
    // The selection for a match of the competition, rebuilt when it has no valid starter or must be rebuilt;
    // null for a club without a tactic, or when no line-up can be picked ("Cant get the lineup for this
    // manager / Tactic").
    cKT_Team_Selection* Get_Lineup(cID competition);
    // The depth chart of the club's tactic over the squad; players with injury days only when asked for.
    void Build_Depth_Chart(cKT_Depth_Chart* chart, bool include_unavailable) const;
    // Every squad player's squad depth: 0-2 by his place among the candidates for his group, else 3.
    void Rebuild_Lineup();
    // At a week mark: the squad depth again and the rating measured afresh.
    void Refresh_Lineup_And_Rating();
    // The group counts of the players available in the club's league.
    void Count_Available_By_Group();
    // More than 15 available players (counted first when nothing is counted).
    bool Has_Enough_Players();
    // Tops the players available for the competition up to 18 with bots, first for the tactic's positions
    // nobody plays; the count reached, 0 when nothing was needed. Stops when no bot can be made.
    int32_t Fill_Squad_With_Bots(cID competition);
    // One bot of the club's country for the position, in the staff record; null when none can be made.
    cKT_Player* Create_Bot_For_Position(uint8_t position);

    // --- Strength and special roles (cKT_Club_Strength.cpp).
    // The cached rating, else the average current rating of the best eleven squad players (0 without any).
    int32_t Get_Rating() const;
    // 1.0 unless this is the current user's club: then the sum of the current ratings of its best 16.
    float Get_Squad_Quality() const;
    // The mean scouting knowledge (percent) of the squad's players of a group (1-4; 5 all); 0 without any.
    float Get_Group_Strength(int32_t group) const;
    // The squad's yellow and red cards over every competition; either may be null.
    void Get_Discipline_Counts(int32_t* yellow, int32_t* red) const;
    // The `count` best-rated squad players of the group (5 all), highest first (equals in squad order), null
    // IDs after them; true when `wanted` is a set ID among them.
    bool Get_Best_Players(cID* ids, int32_t count, cID wanted, int32_t group) const;
    // Whether the player stands among the club's first n by current rating.
    bool Is_Among_Top_Players(cID player, int32_t n) const;
    // The squad's mean value of the fact over the players whose fact the user's scouting shows; 0 for none.
    int32_t Get_Average_Disclosed_Fact(int32_t fact) const;
    // Comparisons of two club indexes for list sorts, true when a goes first (collection errors for bad indexes).
    static bool Compare_By_Status_Rating(int32_t a, int32_t b);
    static bool Compare_By_Rating(int32_t a, int32_t b);
    static bool Compare_By_Name(int32_t a, int32_t b);
    static bool Compare_Player_Rating(cID a, cID b);
    // A special role's holder is stored (kinds 0-7; a null player changes nothing).
    void Set_Special_Role_Player(int32_t kind, cID player);
    // Kinds that are chosen together are cleared together (1-2, 3-5).
    void Clear_Special_Role(int32_t kind);
    void Clear_All_Special_Roles();
    // The holder of a role chosen from starter slots 1-10 of the current line-up; the first of equals wins
    // and nothing changes when nobody qualifies (the captain falls back to starter slot 1).
    void Choose_Special_Role_Player(int32_t kind);
    void Choose_All_Special_Role_Players();
    // Every role the leaving player held is chosen again.
    void Replace_Special_Role_Player(cID player);

    // --- Attendance (cKT_Club_Attendance.cpp). Match kinds of the fixture.
    static constexpr int32_t MATCH_LEAGUE = 0;
    static constexpr int32_t MATCH_CUP = 1;
    static constexpr int32_t MATCH_EUROPEAN = 3;
    static constexpr int32_t MATCH_FRIENDLY = 5;
    static constexpr int32_t MESSAGE_AWAY_SOLD_OUT = 1628;
    static constexpr int32_t MESSAGE_HOME_SOLD_OUT = 1631;
    // The home and away supporters who come to the match at the stadium (empty: the home club's ground); 0 for
    // an away club that does not resolve or an unknown kind. `warn` tells the users of a sell-out, `book` books
    // the gate to the user's accounts. Season-ticket holders are not counted.
    static uint32_t Calc_Attendance(cKT_Club& home, cID away_id, int32_t kind, cID stadium_id, bool warn, bool book);
    // Its league table position x 100 / the table's clubs; 100 without a running league or outside its table.
    int32_t Get_League_Position_Percent() const;
    // 1-based league position; -1 outside the table, 0 without a running league.
    int32_t Get_Current_League_Pos() const;

    // --- The chairman (cKT_Club_Chairman.cpp), derived from the club's index and the game's seed.
    static constexpr int32_t MESSAGE_WON_BIG = 704;
    static constexpr int32_t MESSAGE_WON = 701;
    static constexpr int32_t MESSAGE_LOST_BIG = 687;
    static constexpr int32_t MESSAGE_LOST = 689;
    int32_t Get_Chairman_Face_Seed() const;   // 5,000-24,999, also his fortune
    int32_t Get_Chairman_Age() const;         // 40-79
    int32_t Get_Chairman_Personality() const;  // 0-4
    int32_t Get_Chairman_Value() const;       // 0-99
    cID Get_Chairman_Country_ID() const { return Get_Country_ID(); }
    // His names from the name generator's pools for the club's country; "Not Defined" (reported) when the
    // pick names no text of the players' name table.
    std::string Get_Chairman_Firstname() const;
    std::string Get_Chairman_Lastname() const;
    // "first surname", and "F surname" into the caller's buffer.
    std::string Get_Chairman_Name() const;
    void Get_Chairman_Short_Name(char* buffer, size_t size) const;
    // His fortune (the face number) as money in the player's currency.
    std::string Get_Chairman_Fortune_Text() const;
    // The core string of a temperament (0-4), of none for any other kind.
    static const char* Get_Personality_Text(int32_t kind);
    const char* Get_Chairman_Personality_Text() const { return Get_Personality_Text(Get_Chairman_Personality()); }
    const char* Get_Chairman_Text() const;
    // The season-end review; a user club also notes its final league position (0 outside the table).
    void End_Season_Review();
    // The expectation code 1-9 for the league season (5 outside its table, 0 for a division without codes or
    // a club without a running league); with `post_message` the chairman tells the user.
    int32_t Get_Chairmans_Expectations(bool post_message);
    // Kind 1 Christmas, kind 2 season end: the standing by the league position; any other kind sets 3.
    void Review_Chairman_Status(int32_t kind);
    // The funds of the band (temperament 0-4) for the divisor (division 1-5); 0 outside the table.
    static int32_t Get_Funds_Band_Amount(int32_t band, int32_t divisor);
    int32_t Get_Board_Funds() const { return Get_Funds_Band_Amount(Get_Chairman_Personality(), static_cast<int32_t>(Get_Level())); }
    // The chairman's mood, user club only: after a match (the own and the opponent's strength and goals, the
    // match kind 0 league, 1 cup, 3 European), and each month from the user's balance and the squad's quality.
    void Chairman_Match_Reaction(float own_strength, float opponent_strength, bool away, int32_t goals_for,
                                 int32_t goals_against, int32_t kind);
    void Chairman_Finance_Mood();
    void Chairman_Squad_Mood();
    void Chairman_Monthly_Mood() {
        Chairman_Finance_Mood();
        Chairman_Squad_Mood();
    }

    // --- Finance, transfer windows, targets, loans and manager terms (cKT_Club_Rules.cpp).
    static constexpr int32_t WINDOW_CLOSED = 1;
    static constexpr int8_t LOAN_ROOM = 1, LOAN_LIMIT_REACHED = -2, LOAN_LIST_FULL = -3;
    // 30-100 by the bank balance.
    int32_t Get_Bank_Balance_Rating() const;
    // 0-5: the first row of the wealth table, from the top, whose threshold in the division's column the
    // balance reaches (a negative balance counts as 0).
    int32_t Get_Wealth_Band() const;
    // The same band as a real; `share` (may be null) receives the share of the squad the club would sell.
    float Get_Selling_Share(float* share) const;
    // The index of the club's league definition; 0 when it names none.
    uint16_t Get_League_Definition() const;
    // 1 outside both windows, 3-6 inside one by the time left of it; a club without a league definition is
    // always inside (3). `extend` ends both windows a day later. For definitions 2-5 `emergency` (may be null)
    // is 1 while both windows are closed but moves are still allowed, else 0.
    int32_t Get_Transfer_Window_Status(int32_t extend, int32_t* emergency) const;
    // Now while a window is open, else when the next one opens.
    KT_GameTime Get_Next_Window_Opening() const;
    // The core's four window dates for a club of a main country, else zeros; nothing is written unless both
    // first-window outputs are given.
    void Get_Transfer_Window_Dates(KT_GameTime* first_start, KT_GameTime* first_end, KT_GameTime* second_start,
                                   KT_GameTime* second_end) const;
    // The ring of the eight players the club last went for.
    void Add_Recent_Target(cID player);
    bool Is_Recent_Target(cID player) const;
    void Remove_Recent_Target(cID player);
    // The eight players the club holds on loan.
    void Note_Loan_Player(cID player);
    void Remove_Loan_Player(cID player);
    // LOAN_ROOM when the club may borrow the player, else LOAN_LIMIT_REACHED or LOAN_LIST_FULL.
    int8_t Check_Loan_Room(cID player) const;
    // Whether a computer club goes for the player; draws from the game stream.
    bool Wants_Player(cID player) const;
    // The next squad review: the given number of days ahead, at an hour of the day of the club's own.
    void Schedule_Squad_Planning(int32_t days);
    uint32_t Get_Manager_Salary_Base() const;
    uint32_t Get_Manager_Salary_Cap() const;
    // The yearly salary the club pays the manager (a Manager or a User); never 0.
    uint32_t Calc_Manager_Salary(cID manager) const;
    // What the club would offer a manager: half by its rank among all clubs, the rest by the score level,
    // 50,000..1,500,000 rounded to a step that grows with the amount; 50,000 for an ID that is no club.
    static uint32_t Calc_Manager_Salary_Offer(cID club);
    static uint32_t Round_Salary_Offer(uint32_t amount);
    // 1-5: how far the value lies above or below the club's rating.
    int32_t Get_Mood_Band(int32_t value) const;

    cKT_NG_Staff staff;  // squad, manager and the other posts
    cID id;
    cID competition;  // League: the competition it plays in
    cID home_league;
    cID stadium;
    cID tactic;   // taken over from the manager
    uint32_t name_ref = 0;  // column 4 of the club name table
    cDBString name_handle;  // its overlay link; the string index follows name_ref
    int32_t opening_balance = 0;  // the balance the chairman last compared against
    int32_t balance = 0;
    uint32_t support = 0;  // 18 bits: the base of home attendance
    uint8_t rating = 0;    // 1-100, 0 until computed
    uint32_t rank = 0;     // 1-based place among the league clubs, 0 unranked
    uint32_t flags = 0;    // kit colours 0-5, 6-11, 15-20, 23-28; plugged in 13; user's club 14; state 21-22
    uint32_t flags2 = 0;   // stature 8-14; league position 15-19; level 20-22; bits 23, 24-26, 27 as above
    uint32_t lock = 0;     // non-zero keeps the club out of job searches
    KT_GameTime next_approach = 0;   // the club takes no user as manager until then
    KT_GameTime next_planning = 0;   // the next squad review
    // The competitions the club enters besides its league: a continental tournament, a domestic cup, a
    // continental cup, each with the format code of its entry.
    uint16_t other_comp_index = 0;
    uint8_t other_comp_format = 0;
    uint8_t cup_index = 0;
    uint8_t cup_format = 0;
    uint8_t euro_index = 0;
    uint8_t euro_format = 0;
    uint32_t reserved_word = 0;  // kept in the save and the checksum only
    float season_squad_quality = NOT_MEASURED;
    float chairman_squad_quality = NOT_MEASURED;
    uint32_t chairman_status = CHAIRMAN_STATUS_AFTER_RESET;  // 1-5
    cID special_roles[SPECIAL_ROLES];  // by stored slot: kinds 0, 1, 2, 3, 5, 4, 6, 7
    uint8_t group_counts[GROUP_COUNTS] = {};
    cID recent_targets[RECENT_TARGETS];
    uint16_t recent_next = 0;  // 0-7
    cID job_offer_to;  // the user offered the manager's job
    cID loan_players[LOAN_PLAYERS];
    // The last league match, until the next daily step.
    cID last_opponent;
    uint32_t last_fixture = 0;
    // Transfers of the last year, recounted every day.
    uint16_t first_club_count = 0;  // as the first club of a logged transfer
    uint16_t second_club_count = 0;  // as the second club
    uint32_t second_club_fees = 0;
    uint32_t first_club_fees = 0;
    uint32_t counters_a[4] = {};
    uint32_t counters_b[4] = {};
    uint16_t season_ticket_price = 0;
    uint16_t ticket_price = 0;
    uint32_t season_tickets = 0;
    uint8_t facility[FACILITY_BYTES] = {};  // catalogue facility indexes
    cKT_Club_History_Entry history[HISTORY_SIZE];
    uint16_t history_count = 0;
    cKT_Team_Selection selection;
};

// 1 when the window is empty or now lies outside it; inside it 6 on its last day, 5 in its last week, 4 in its
// last 30 days, else 3.
int32_t KT_Get_Window_Status(KT_GameTime now, int64_t start, int64_t end);
// The club's contract offer to the user: his salary at the club and the longer the better his reputation is
// against the club's rating. False, nothing filled, when the user does not resolve.
bool Create_Manager_Contract_Offer(const cKT_Club& club, cKT_User_Contract* contract, cID user);
// 1 when the club accepts the terms the manager asks (`demanded`) against its own (`offered`), 2-9 the
// reason it refuses.
int32_t Evaluate_Manager_Contract_Offer(const cKT_User_Contract& offered, const cKT_User_Contract& demanded,
                                        const cKT_Club& club);
// How keen the player is to join the club, 0-100, less the handicap; draws nothing.
int32_t Calc_Player_Interest_In_Club(cID player, cID club, int32_t handicap);
// 1 when a draw of the game stream (0-99) falls below the player's interest in the club.
int32_t Draw_Player_Interest(cID club, cID player);
// A club that exists and is a user's.
inline bool KT_Is_User_Club(const cKT_Club* club) { return club != nullptr && club->Is_User_Club(); }
