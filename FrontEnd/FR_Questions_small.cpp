/** @file FR_Questions_small.cpp The questions that answer from what they find, switch a menu or a sound, or do one
 * small thing. */
#include <cstdio>
#include <string>

#include "BPC_Debug.h"
#include "FR_Questions.h"
#include "KT_Prefs.h"
#include "UI_Questions.h"
#include "UI_TypeIDs.h"
#include "cBPC_File.h"
#include "cFR_IF.h"
#include "cFR_Menu.h"
#include "cIPES_System.h"
#include "cKTME_Control.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "cRM_System.h"
#include "kt_core.h"

namespace {
// The null test comes before the dereference because Get_System hands back a reference; callers
// get a null pointer when no flow exists and must test it.
cFR_System* Small_System() {
    cFR_Flow* flow = cFR_Flow::Get();
    return flow != nullptr ? &flow->Get_System() : nullptr;
}

// With no system the value is dropped silently, so the questions that use this can be asked
// without a running flow.
void Small_Set(const char* name, int32_t value) {
    if (cFR_System* system = Small_System()) system->Set_Exception_Value(name, value);
}

// The match day's inbox message, whose source is the user's fixture.
constexpr int32_t kSmallMatchDayMessage = 1670;

cID Small_Context(const cFR_IF* node) { return node != nullptr ? node->Get_Context_ID() : cID(); }

// The context as a fixture of the running game; null for another kind or none.
cKT_Fix* Small_Fixture(const cFR_IF* node) {
    const cID id = Small_Context(node);
    // The type is tested before the lookup because a context may name a club, a player or anything
    // else, and item index 0 counts as no fixture. A non-null result therefore also proves that
    // KT_Game_Core is set, and Question_Play_Fixture relies on this.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Fixture || id.GetItemIndex() == 0) return nullptr;
    return KT_Fixtures().Get_Fixture(id);
}

// The last chosen save file cannot be opened: true only when a name is set.
bool Small_Save_Unreadable() {
    const char* name = FR_Questions().save_name;
    // An empty name means that no save was chosen, which is not an error:
    // Question_Save_File_Exists then answers 2 and Question_Save_File_Missing answers 0.
    if (name[0] == '\0') return false;
    // Only a regular file counts: a FIFO under the save's name would hold the question for ever.
    return !BPC_FileExists(name);
}

// Every open menu, or only the menu nodes whose file holds the text, finished without a return.
void Small_Close_Menus(const char* file_part) {
    cFR_System* system = Small_System();
    if (system == nullptr) return;
    // With a null file_part the filter below is skipped, so every node the system holds is
    // finished, whether it is a menu or not.
    for (int32_t i = 0; i < system->Count(); ++i) {
        cFR_Base* node = system->Get(i);
        if (node == nullptr) continue;
        if (file_part != nullptr) {
            // A node must pass three tests to match: it is a cFR_Menu, its ID is of the FlowBox
            // type, and its file name contains the text. The search is case-sensitive, so
            // "tactics" does not match "Tactics".
            const auto* menu = dynamic_cast<const cFR_Menu*>(node);
            if (menu == nullptr || node->Get_ID().GetTypeIndex() != UILIB_TYPEID::FlowBox ||
                menu->Get_File_Name().find(file_part) == std::string::npos)
                continue;
        }
        node->Set_Finished(1);
        // The return value is zeroed along with the finish mark, so that the closed node passes no
        // answer on.
        node->Set_Return(0);
        // With a file text only the first matching node in system order is closed; a second menu
        // from the same file stays open until the question is asked again.
        if (file_part != nullptr) return;
    }
}

struct Small_Track {
    uint16_t sound;
    float volume;
};
// The index into this table is also the index into FR_Questions().music, so the two must keep the
// same order and length. The question numbers are one higher: Question_Play_Music_2 uses entry 1,
// sound 14070 at volume 0.001.
constexpr Small_Track kTracks[3] = {{14001, 1.0f}, {14070, 0.001f}, {14071, 0.001f}};

// Starts a track and keeps its handle for Small_Stop. The track is not range-checked, so callers
// must pass 0 to 2.
int32_t Small_Play(int32_t track) {
    int32_t& handle = FR_Questions().music[track];
    cIPES_System& sound = cIPES_System::Get();
    // A replay would leave the old loop playing with no handle to stop it.
    if (handle != -1 && sound.GetSoundState(handle) != 0) sound.StopSound(handle);
    // The new handle overwrites the old one, which is why a sound still active under the old
    // handle has to be stopped first.
    handle = sound.PlayMusic(cID(4, kTracks[track].sound), true, kTracks[track].volume, 1.0f);
    return 0;
}

int32_t Small_Stop(int32_t track) {
    const int32_t handle = FR_Questions().music[track];
    // The handle is kept after the fade. A later Small_Play asks for its sound state before
    // stopping it, so a handle whose sound has ended is simply replaced.
    if (handle != -1) cIPES_System::Get().FadeOut(handle, 0.001f);
    return 0;
}
}  // namespace

int32_t Missing_Question(void*, cFR_IF*) {
    BPC_Printf("Missing Question..");
    return 0;
}
int32_t Question_Answer_Zero(void*, cFR_IF*) { return 0; }
int32_t Question_Answer_One(void*, cFR_IF*) { return 1; }
int32_t Question_Save_File_Exists(void*, cFR_IF*) { return Small_Save_Unreadable() ? 1 : 2; }
// Asks the same test as Question_Save_File_Exists but answers in other codes: 5 for a chosen save
// that is not there, 0 otherwise.
int32_t Question_Save_File_Missing(void*, cFR_IF*) { return Small_Save_Unreadable() ? 5 : 0; }

int32_t Question_Raise_NoControl(void*, cFR_IF*) {
    Small_Set("NoControl", 1);
    return 0;
}

// Sets both values together; Question_Lower_Hub clears the same pair, so a value added to one
// belongs in the other too.
int32_t Question_Raise_Hub(void*, cFR_IF*) {
    Small_Set("hubsystem", 1);
    Small_Set("NoJobHub", 1);
    return 0;
}

int32_t Question_Lower_Hub(void*, cFR_IF*) {
    Small_Set("hubsystem", 0);
    Small_Set("NoJobHub", 0);
    return 0;
}

int32_t Question_Close_Tactics_Menu(void*, cFR_IF*) {
    Small_Close_Menus("tactics");
    return 0;
}

int32_t Question_Lock_Input(void*, cFR_IF* node) { return UI_Question_BeginDrag(node); }

// A game runs while it has its user, with or without a club (sacked or resigned, he stays at his desk).
int32_t Question_User_Plays(void*, cFR_IF*) { return KT_Game_Core != nullptr && KT_Current_User() != nullptr ? 1 : 0; }

int32_t Question_Close_All_Menus(void*, cFR_IF*) {
    Small_Close_Menus(nullptr);
    return 0;
}

// A hook that starts null; until some code assigns it, Question_Quit_Game does nothing and still
// answers 0.
void (*FR_Quit_Request)() = nullptr;

int32_t Question_Quit_Game(void*, cFR_IF*) {
    if (FR_Quit_Request != nullptr) FR_Quit_Request();
    return 0;
}

int32_t Question_Start_Part2(void*, cFR_IF*) {
    if (KT_Game_Core != nullptr) KT_Game_Core->Initialise_Part2(0);
    return 0;
}

int32_t Question_Inbox_Empty(void*, cFR_IF* node) { return UI_Question_InboxEmpty(node); }

int32_t Question_Option_Flag(void*, cFR_IF*) { return FR_Questions().option_flag; }

int32_t Question_Is_Team_Line_Up_Valid(void*, cFR_IF* node) {
    const cKT_User* user = KT_Current_User();
    const cKT_Tactic* tactic = user != nullptr ? user->Get_Tactic() : nullptr;
    const cKT_Fix* fixture = Small_Fixture(node);
    // A null user leaves the tactic null, so this one test also guards the use of user on the next
    // line. Without a tactic or a fixture the line-up counts as not valid.
    if (tactic == nullptr || fixture == nullptr) return 0;
    return tactic->Check_Availability(user->Get_Club_ID(nullptr), fixture->Get_Definition_ID()) == 1 ? 1 : 0;
}

// The answer is 0 whether the set-up works or not; a failure, including a missing game control,
// shows only in the error print.
int32_t Question_Setup_Match(void*, cFR_IF* node) {
    cKT_Fix* fixture = Small_Fixture(node);
    if (fixture == nullptr) return 0;
    if (KTME_Game_Control == nullptr || !KTME_Game_Control->Setup_Match(fixture))
        BPC_ErrorPrintf("NDS_LP_MESSAGES_ACCEPT - cannot initialise the fixture -- RFS_QUESTION_IS_TEAM_LINE_UP_VALID");
    return 0;
}

int32_t Question_User_Unemployed(void*, cFR_IF*) {
    const cKT_User* user = KT_Current_User();
    const cID club = user != nullptr ? user->Get_Club_ID(nullptr) : cID();
    // Both tests must hold for the answer 0: a non-zero item index and the club type. An ID of
    // another type counts as unemployed.
    return club.GetItemIndex() != 0 && club.GetTypeIndex() == KTCORE_TYPEID_Club ? 0 : 1;
}

int32_t Question_Is_Friendly(void*, cFR_IF* node) {
    const cKT_Fix* fixture = Small_Fixture(node);
    return fixture != nullptr && fixture->Is_Friendly() ? 1 : 0;
}

// The question is negative, so whatever cannot be resolved answers 1: a context that is not a
// player, no running game, a player not found or one without a club. Only a player found at a user
// club gives 0.
int32_t Question_Player_Not_At_User_Club(void*, cFR_IF* node) {
    const cID id = Small_Context(node);
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Player) return 1;
    const cKT_Person* player = KT_Game_Core != nullptr ? KT_Game_Core->players.Item_At(id.GetItemIndex()) : nullptr;
    const cKT_Club* club = player != nullptr ? player->Get_Club() : nullptr;
    return club != nullptr && club->Is_User_Club() ? 0 : 1;
}

int32_t Question_Clear_Context(void*, cFR_IF* node) {
    if (node != nullptr) node->Set_Context_ID(cID());
    // The selection stored by Question_Select_Fixture is cleared too, even when node is null, so
    // no old fixture outlives the context.
    FR_Questions().selected_fixture = cID();
    return 0;
}

int32_t Question_Is_User_Club(void*, cFR_IF* node) {
    const cID id = Small_Context(node);
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Club) return 0;
    const cKT_Club* club = KT_Game_Core->clubs.Find(id);
    return club != nullptr && club->Is_User_Club() ? 1 : 0;
}

// Answers 1 only when instant results are switched on and the context is a fixture; 0 means
// nothing was played or removed. A fixture already played still answers 1 and still loses its
// message.
int32_t Question_Play_Fixture(void*, cFR_IF* node) {
    if (KT_Preferences().instant_result == 0) return 0;
    cKT_Fix* fixture = Small_Fixture(node);
    if (fixture == nullptr) return 0;
    // A result is booked once: the match day's message goes with the played fixture, as after a live match, so the
    // desk no longer offers it.
    if (!fixture->Has_Been_Played()) fixture->Play();
    KT_Game_Core->informer.Remove_Messages_Of_Type_From_Source(kSmallMatchDayMessage, Small_Context(node));
    return 1;
}

int32_t Question_Is_Main_Country(void*, cFR_IF* node) {
    const cID id = Small_Context(node);
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Country || id.GetItemIndex() == 0) return 0;
    const cKT_Country* country = KT_Game_Core->countries.Item_At(id.GetItemIndex());
    // Bit 0 of the country's flags must be set as well as Is_Main_Country; either one alone gives
    // 0.
    return country != nullptr && (country->flags & 1u) != 0 && country->Is_Main_Country() ? 1 : 0;
}

int32_t Question_Is_League(void*, cFR_IF* node) {
    const cID id = Small_Context(node);
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_League || id.GetItemIndex() == 0) return 0;
    const cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(id.GetItemIndex());
    // Being a league is not enough: the definition must also carry B_LEAGUE_LEVEL, so a league
    // without that flag answers 0.
    return definition != nullptr && definition->Is_League() && (definition->flags_b & cPnP_Competition::B_LEAGUE_LEVEL) != 0
               ? 1
               : 0;
}

int32_t Question_Select_Fixture(void*, cFR_IF* node) {
    const cID id = Small_Context(node);
    // A context of another type leaves the earlier selection in place; Question_Clear_Context is
    // what empties it.
    if (id.GetTypeIndex() == KTCORE_TYPEID_Fixture) FR_Questions().selected_fixture = id;
    return 0;
}

int32_t Question_Flip_Menu(void*, cFR_IF* node) { return UI_Question_StartMenuTransition(node); }

int32_t Question_Release_Resources(void*, cFR_IF*) {
    // The kind picks the resource manager and the number the entry within it, so the same number
    // under two kinds would be two different resources.
    struct Item {
        int32_t kind;
        int32_t number;
    };
    static const Item kReleased[] = {{3, 10145}, {3, 10146}, {3, 10147}, {3, 10148}, {3, 10149},
                                     {3, 10150}, {3, 10204}, {1, 7000},  {2, 7500}};
    cRM_System* resources = cRM_System::GetCurrent();
    if (resources == nullptr) return 0;
    for (const Item& item : kReleased) {
        cRM_Manager* manager = resources->GetManager(item.kind);
        cRM_Resource* resource = manager != nullptr ? manager->GetAt(item.number) : nullptr;
        // A missing manager, a missing resource or a manager with no unload function skips just
        // that item, and the loop goes on to the rest. The manager is known to be non-null here
        // because resource could not be set without it.
        if (resource != nullptr && manager->GetUnload() != nullptr) manager->GetUnload()(resource);
    }
    return 0;
}

int32_t Question_Play_Music_1(void*, cFR_IF*) { return Small_Play(0); }
int32_t Question_Stop_Music_1(void*, cFR_IF*) { return Small_Stop(0); }
int32_t Question_Play_Music_2(void*, cFR_IF*) { return Small_Play(1); }
int32_t Question_Stop_Music_2(void*, cFR_IF*) { return Small_Stop(1); }
int32_t Question_Play_Music_3(void*, cFR_IF*) { return Small_Play(2); }
int32_t Question_Stop_Music_3(void*, cFR_IF*) { return Small_Stop(2); }

int32_t Question_Clear_Inbox(void*, cFR_IF*) {
    // Only delivered messages are removed; this is not a full reset of the informer.
    if (KT_Game_Core != nullptr) KT_Game_Core->informer.Remove_Delivered_Messages();
    return 0;
}
