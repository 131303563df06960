/** @file cPnP_Competition.h A plugged-in competition definition: a league division, domestic cup or European tournament. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "KT_Comp_Stats.h"
#include "cBPC_Filter.h"
#include "cBPC_String.h"
#include "cDBString.h"
#include "cESYS_Base.h"
#include "cID.h"

class cKT_Comp_Base;

class cPnP_Competition : public cESYS_Base {
public:
    static constexpr int32_t RECORD_SIZE = 24;        // one competitions.bin record
    static constexpr int32_t SAVE_RECORD_SIZE = 452;  // one PNP_CS record
    static constexpr uint32_t SAVE_CHECK = 1111;
    static constexpr int32_t MAX_INDEX = 127;  // 7 bits in the file
    static constexpr uint16_t EUROPEAN_A = 31;  // the two European tournaments
    static constexpr uint16_t EUROPEAN_B = 32;
    static constexpr int32_t LAST_STAGE_FORMAT = 16;  // formats above are not recorded as the last stage
    static constexpr int32_t POOL_FORMAT = 17;
    // Bytes of the competitions name table's 80-byte records.
    static constexpr int32_t NAME_ASSET_OFFSET = 16;

    // Flag word A.
    static constexpr uint32_t A_PLUGGED_IN = 1u << 0;
    static constexpr uint32_t A_SEASON_ENDED = 1u << 1;  // one day only
    static constexpr uint32_t A_STARTED = 1u << 2;       // one day only
    static constexpr int32_t A_LEVEL_SHIFT = 3;          // bits 3-5: division level, 1 = top
    static constexpr uint32_t A_EUROPEAN = 1u << 14;
    static constexpr uint32_t A_IN_SEASON = 1u << 30;
    // Flag word B.
    static constexpr uint32_t B_CLEARED = 1u << 2;
    static constexpr uint32_t B_LEAGUE_STAGES = 1u << 3;  // has a stage of format 2-4
    static constexpr uint32_t B_STAGE_BITS = 0x70u;       // bits 4-6, cleared when a stage starts
    static constexpr uint32_t B_CHAMPIONS = 1u << 7;
    static constexpr uint32_t B_USER_TOLD = 1u << 9;
    static constexpr uint32_t B_LEAGUE_LEVEL = 1u << 10;

    cPnP_Competition();
    ~cPnP_Competition() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;
    // Adds the definition to the form's list when the form searches for its type, then searches its running
    // competitions while it is plugged in. Always 1 unless the definition fails the form.
    int32_t FS_Search(cFS_Form* form) override;

    // Drops both names' overlays; returns the current error.
    virtual int32_t Reset_Names();
    // Back to an unset definition; the flag bits the file does not set are partly kept.
    virtual void Clear();
    // Sets the definition up from its competitions.bin record; BPC_ERR_GENERIC for a null record.
    virtual int32_t D32_Initialise(const uint8_t* record);

    // --- Names. The overlay text when renamed, else the current language's text of the competitions name
    // table; "Not Defined" for a bad string index.
    const char* Get_Full_Name() const;
    const char* Get_Short_Name() const;
    // The current language's texts of the competitions name table, whatever the overlay says.
    const char* Get_Stored_Full_Name() const;
    const char* Get_Stored_Short_Name() const;
    // The asset folder's name, the same in every language.
    const char* Get_Asset_Name() const;
    // The name of a stage's format; 0 names the last stage, "-" when there is none.
    const char* Get_Stage_Name(int32_t format) const;
    // "-" and 0 first; a cup writes its stage name, a league "position / entries" and the position once the club
    // has played in this year's table of its main running competition.
    void Get_Position_Text(cID club, cBPC_String* text, int32_t* position) const;
    cDBString* Get_Full_Name_DBString() { return &full_name; }
    cDBString* Get_Short_Name_DBString() { return &short_name; }

    // --- Kinds.
    uint16_t Get_Index() const { return id.GetItemIndex(); }
    bool Is_Cup_Type() const;
    bool Is_European_Tournament() const { return (flags_a & A_EUROPEAN) != 0; }
    bool Is_League_Level() const { return (flags_b & B_LEAGUE_LEVEL) != 0; }
    bool Is_Plugged_In() const { return (flags_a & A_PLUGGED_IN) != 0; }
    uint32_t Get_Level() const { return (flags_a >> A_LEVEL_SHIFT) & 0x7u; }
    // The scene of the competition's trophy (scene resources, kind 1); 0 when the world gives it none.
    uint16_t Get_Scene_Word() const { return tag; }
    bool Is_League() const;
    bool Is_European_Cup() const;
    bool Is_Domestic_Cup() const;
    // 1 league level, 2 domestic cup, 3 European cup, 4 and 5 the two European tournaments.
    int32_t Get_Stats_Kind() const;
    bool Is_Title_Race_League() const;

    // --- Running stages, through the competition system.
    cKT_Comp_Base* Get_Competition() const;
    bool Has_Table_Stage_Started() const;
    // One stage per format 1-16 (the last in node order for a format several stages share), by format.
    int32_t Get_Stages_By_Format(std::vector<cID>* out) const;
    int32_t Get_Table_Stages(int32_t format, std::vector<cID>* out) const;
    int32_t Get_Stage_Clubs(int32_t format, std::vector<cID>* out) const;
    bool Has_Club(cID club) const;
    // Every distinct club of the active tables of the running stages.
    int32_t Get_All_Clubs(std::vector<cID>* out) const;
    int32_t Get_Fixtures(std::vector<cID>* out, KT_GameTime from, KT_GameTime to) const;
    // 0..1 through the season: by date for a league, by stages ended for a cup; 0 when it cannot be told.
    float Get_Season_Progress() const;
    // The value moved by the band of flag word A bits 15-19.
    uint32_t Map_Value_By_Band(uint32_t value) const;

    // --- Season events, called by the running stages (cPnP_Competition_Season.cpp).
    // A stage starts: flag word B bits 4-7 cleared, started and in-season set; the clubs of a league-level
    // definition's tables reset for the season.
    void On_Stage_Start();
    // The stage now played; a title-race league tells the user.
    void Set_Current_Stage(int32_t format);
    // A stage ended; with the last of the definition's stages its season ends and its tables are emptied.
    void On_Stage_End(cID stage);
    // The user's club was drawn into the stage: once a season the user and his chairman hear of it.
    void On_User_Club_Drawn(cID stage);

    // --- Statistics and awards (cPnP_Competition_Awards.cpp).
    // The best three clubs of the running table stages: kind 0 highest rating, 1 lowest rating, 2 highest bank
    // balance, each club once; another kind is logged and gives value 0. Returns the entries.
    int32_t Stats_Get_Generic_Team_Stat(int32_t kind, cBPC_Filter<cKT_Stat_Entry>* table) const;
    // A league's player, young player and manager of the month.
    void Give_Monthly_Awards();
    // Once a season: the news that the leader of a league-level definition can no longer be caught.
    void Check_Title_Race();
    // The user's league ended: its discipline awards when a user's player or the user's club leads them.
    void Give_League_Season_Awards();
    // The ended stage's winner news, the user's trophies and prizes, and the season's awards.
    void Award_Competition(cID stage);

    // --- The PNP_CS record (SAVE_RECORD_SIZE bytes, cleared by the caller).
    void Serialise_Out(uint8_t* record) const;
    // Restores the saved fields; other flag bits keep their values, and the country of a plugged-in definition
    // is marked plugged in. False, nothing changed, for a record without its check value or of another ID.
    /** True when the record carries the check word and this definition's own ID. */
    bool Accepts_Record(const uint8_t* record) const;
    bool Serialise_In(const uint8_t* record);

    cID id;
    uint32_t flags_a = 0;
    uint32_t flags_b = 0;
    KT_GameTime season_start = 0;
    KT_GameTime season_end = 0;
    cID country;  // empty for the European tournaments
    int16_t stage_count = 0;
    int16_t stages_ended = 0;
    cID first_link;
    cID second_link;
    int32_t current_stage = 0;
    cID main_competition;  // its league stage (format 1) in the competition system
    int32_t last_stage = 0;
    uint16_t tag = 0;  // the trophy's scene word from the file; 0 none
    uint32_t value_1 = 0;
    uint32_t value_2 = 0;
    uint32_t value_3 = 0;
    uint32_t value_4 = 0;

private:
    // The text at a byte of the definition's name-table record.
    const char* Name_Text(int32_t offset) const;

    cDBString full_name;
    cDBString short_name;
};
