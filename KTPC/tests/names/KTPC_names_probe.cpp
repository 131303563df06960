/** @file KTPC_names_probe.cpp The game's own start on a built world under a virtual X server, run until its "names"
 * menu is entered: the menu's script draws the club's and the player's names as the core answers them beside the
 * texts they should be, and the probe compares the pixels and asks the core's name queries.
 *
 * KTPC_names_probe --club TEXT|= --last TEXT|= [--save FILE] [--load FILE] [--refused TEXT]
 *   --club, --last  the club's short name and the player's last name the game must show (UTF-8); "=" for the
 *                   name tables' own
 *   --save FILE     afterwards the whole game is saved to FILE
 *   --load FILE     first the game saved in FILE is loaded through the core's load request
 *   --refused TEXT  the log must hold TEXT once the game has started
 * KTPC_names_probe --write-hostile FILE [--overcount]: writes a damaged overlay (no game is started)
 * The working folder is the data folder; XDG_DATA_HOME the user's. Exit status 0 when everything held. */
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "CMainFrame.h"
#include "KTPC_FrameCapture.h"
#include "KTPC_Globals.h"
#include "KT_Names_Choice.h"
#include "NDS_Primers.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Window.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cDBSystem.h"
#include "cFE_AppFrontEnd.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cKTPC_GameWindow.h"
#include "cKT_Name_Generator.h"
#include "cLuaVM.h"
#include "cSS_System.h"
#include "cUI_Scene.h"
#include "cUI_Text.h"
#include "kt_core.h"

namespace {

int g_failures = 0;

void Check(bool holds, const std::string& what) {
    if (holds) return;
    ++g_failures;
    std::fprintf(stderr, "KTPC_names_probe: FAILED: %s\n", what.c_str());
}

// The toolkit runs until `done` holds or about 30 seconds pass.
bool RunUntil(const std::function<bool()>& done, int passes = 3000) { return ktpc_display::RunUntil(done, passes); }

using ktpc_display::AlertWatch;
using ktpc_display::CapturingDisplay;
using ktpc_display::Rgb;
using ktpc_display::Screenshot;

// A picture of the frame after next, so that texts set now are drawn in it.
bool TakeShot(CapturingDisplay& display) {
    display.taken = false;
    display.wanted = 2;
    return RunUntil([&] { return display.taken; }, 1000);
}

// The rows of the text elements the names menu lays out (centres 150, 250, 350 and 450, 60 high, 800 wide).
constexpr int kLeft = 240, kRight = 1040, kHalfHeight = 30;
int RowTop(int element) { return 150 + 100 * (element - 1) - kHalfHeight; }

// Pixels of element a's row that differ from element b's by more than a little in any channel.
int DifferingPixels(const Screenshot& shot, int a, int b) {
    int differing = 0;
    for (int y = 0; y < 2 * kHalfHeight; ++y)
        for (int x = kLeft; x < kRight; ++x) {
            const Rgb p = shot.At(x, RowTop(a) + y);
            const Rgb q = shot.At(x, RowTop(b) + y);
            if (std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24) ++differing;
        }
    return differing;
}

// Pixels of the row that differ from its top-left pixel (the background): the drawn text.
int InkPixels(const Screenshot& shot, int element) {
    const Rgb background = shot.At(kLeft, RowTop(element));
    int ink = 0;
    for (int y = 0; y < 2 * kHalfHeight; ++y)
        for (int x = kLeft; x < kRight; ++x) {
            const Rgb p = shot.At(x, RowTop(element) + y);
            ink += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60;
        }
    return ink;
}

// The clubs whose full name holds the text, as the core's filter search finds them.
std::vector<cID> ClubsNamed(const std::string& text) {
    cFS_List result;
    cFS_Form form;
    form.SetWhat(KTCORE_TYPEID_Club);
    form.SetFromID(cID(KTCORE_TYPEID_Club, 0));
    form.SetResult(&result);
    Check(form.AddCriteria_Bstr("CLUB_FULLNAME", FS_OP_CONTAINS, text.c_str(), "") == BPC_ERR_OK, "the club search form");
    Check(form.Execute() == BPC_ERR_OK, "the club search");
    std::vector<cID> found;
    for (int32_t i = 0; i < result.GetCount(); ++i) found.push_back(result.GetAt(i));
    return found;
}

bool Holds(const std::vector<cID>& ids, cID id) {
    for (cID each : ids)
        if (each == id) return true;
    return false;
}

// What the game logged through its debug output, passed on to the log as before.
std::string g_logged;
void ProbeLogged(const char* text) {
    if (text == nullptr) return;
    g_logged += text;
    g_logged += '\n';
    BPC_DefaultDebugOutput(text);
}

// A user overlay as a player might pass one on: entries of kinds 0 and 8 for the first club, of records the world
// lacks (one with a text of 256 bytes without terminator), and a count past the file's end when `overcount`.
std::vector<uint8_t> HostileOverlay(bool overcount) {
    std::vector<uint8_t> bytes = {'C', 'D', 'B', 0};
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    float version = cDBSystem::VERSION;
    uint32_t version_bits = 0;
    std::memcpy(&version_bits, &version, 4);
    u32(version_bits);
    struct Entry {
        uint32_t id, kind;
        std::string text;
    };
    const std::vector<Entry> entries = {
        {cID(KTCORE_TYPEID_Club, 1).GetValue(), 0, "Kind Zero"},
        {cID(KTCORE_TYPEID_Club, 1).GetValue(), 8, "Kind Eight"},
        {cID(KTCORE_TYPEID_Club, 60000).GetValue(), DB_KIND_CLUB_NAME, "No Such Club"},
        {cID(KTCORE_TYPEID_Player, 65000).GetValue(), DB_KIND_LAST_NAME, std::string(256, 'W')},
    };
    u32(static_cast<uint32_t>(entries.size()) + (overcount ? 3u : 0u));
    for (const Entry& e : entries) {
        u32(e.id);
        u32(e.kind);
        std::string text = e.text.substr(0, 256);
        text.resize(256, '\0');
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

struct ProbeArgs {
    std::string club = "=", last = "=", save, load, refused, hostile;
    bool overcount = false;
};

bool ParseArgs(int argc, char** argv, ProbeArgs* args) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--overcount") {
            args->overcount = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (word == "--club") args->club = value;
        else if (word == "--last") args->last = value;
        else if (word == "--save") args->save = value;
        else if (word == "--load") args->load = value;
        else if (word == "--refused") args->refused = value;
        else if (word == "--write-hostile") args->hostile = value;
        else return false;
    }
    return true;
}

int32_t LoadGame(cKT_Core& core, const std::string& path) {
    std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
    cBPC_File file;
    if (file.Open(path.c_str(), BPC_FILE_READ_BINARY) == nullptr) return BPC_ERR_FILE;
    if (core.Request_Load("names.sav", &file, buffer.data(), nullptr) == 0) return BPC_ERR_GENERIC;
    core.Tick(0);
    return BPC_Error().GetCurrent();
}

int32_t SaveGame(const std::string& path) {
    std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
    cBPC_File file;
    return SS_System().Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
}

// Everything the probe asks of the running game.
void Probe(const ProbeArgs& args, cFE_AppFrontEnd& front_end, CapturingDisplay& display) {
    cKT_Core* core = KT_Game_Core;
    Check(core != nullptr, "a core after the start");
    if (core == nullptr) return;
    cID club_id, player_id;
    Check(KT_Names_Choose(*core, &club_id, &player_id), "a club with a player in the world");
    if (player_id.GetItemIndex() == 0) return;
    if (!args.load.empty()) {
        Check(LoadGame(*core, args.load) == BPC_ERR_OK,
              "loading " + args.load + ": " + BPC_Error().GetMessage().c_str());
    }
    cKT_Club* club = core->clubs.Item_At(club_id.GetItemIndex());
    cKT_Player* player = core->players.Item_At(player_id.GetItemIndex());
    Check(club != nullptr && player != nullptr, "the club and the player after the start");
    if (club == nullptr || player == nullptr) return;

    const std::string table_club = club->Get_Stored_Name();
    // The table's last name as the game shows every unrenamed one.
    cBPC_String altered(player->Get_Stored_Lastname_Text());
    cKT_Name_Generator::Alter_Name(altered);
    const std::string table_last = altered.GetText() != nullptr ? altered.GetText() : "";
    const std::string first = player->Get_Stored_Firstname_Text();
    std::string club_text = table_club, last_text = table_last;
    if (args.club != "=") Check(KT_Names_ToCodePage(args.club, &club_text), "the club's name in the code page");
    if (args.last != "=") Check(KT_Names_ToCodePage(args.last, &last_text), "the last name in the code page");
    const std::string short_text = std::string(1, first[0]) + " " + last_text;
    const std::string table_short = std::string(1, first[0]) + " " + table_last;

    // The core's name queries; a name kept as the table has it is linked to no rename at all.
    if (args.club == "=") Check(!club->Get_DB_Name()->HasOverlay(), "the club's name is linked to no rename");
    if (args.last == "=") Check(!player->Get_Lastname_DBString()->HasOverlay(), "the last name is linked to no rename");
    Check(!player->Get_Firstname_DBString()->HasOverlay(), "the first name is linked to no rename");
    Check(club_text == club->Get_Short_Name(), "the club's short name is \"" + club_text + "\", not \"" +
                                                   club->Get_Short_Name() + "\"");
    char full[cKT_Person::TEXT_SIZE] = {};
    player->Get_Full_Name(full, sizeof full);
    Check(short_text == full, "the player's full name is \"" + short_text + "\", not \"" + full + "\"");
    Check(last_text == player->Get_Lastname_Text(), "the player's last name");
    // The search: part of the shown name finds the club; the table's name finds it only when it is shown.
    const std::string part = club_text.substr(club_text.size() > 4 ? 1 : 0, 5);
    Check(Holds(ClubsNamed(part), club_id), "a search for \"" + part + "\" finds the club");
    if (club_text != table_club)
        Check(!Holds(ClubsNamed(table_club), club_id), "a search for the old name \"" + table_club + "\" finds nothing");

    if (!args.refused.empty()) {
        Check(g_logged.find(args.refused) != std::string::npos, "the log tells \"" + args.refused + "\"");
    }
    if (!args.load.empty()) return;  // the menu was drawn before the load

    // The menu: its script filled elements 1 and 3 from the core and 2 and 4 with the texts they must be.
    Check(cLuaVM::Call(&LUA_VM(), "names_set", "iiss", static_cast<int32_t>(club_id.GetValue()),
                       static_cast<int32_t>(player_id.GetValue()), club_text.c_str(), short_text.c_str()) == 1,
          "the names script's names_set");
    cUI_Scene* scene = nullptr;
    Check(RunUntil([&] {
              return front_end.Current_Menu(&scene) == cAPP_FrontEnd::MENU_FLOW_BOX && scene != nullptr &&
                     front_end.Open_Menu_Files() == std::vector<std::string>{"names"};
          }),
          "the names menu is entered");
    if (scene == nullptr) return;
    cUI_Text* texts[5] = {};
    for (int i = 1; i <= 4; ++i) {
        texts[i] = dynamic_cast<cUI_Text*>(scene->FindElementByName(("Name" + std::to_string(i)).c_str()));
        Check(texts[i] != nullptr, "text element " + std::to_string(i));
        if (texts[i] == nullptr) return;
    }
    Check(RunUntil([&] { return texts[2]->GetText() == club_text && texts[4]->GetText() == short_text; }, 500),
          "the script's texts in elements 2 and 4 (\"" + texts[2]->GetText() + "\", \"" + texts[4]->GetText() + "\")");
    Check(texts[1]->GetText() == club_text, "element 1 holds \"" + texts[1]->GetText() + "\"");
    Check(texts[3]->GetText() == short_text, "element 3 holds \"" + texts[3]->GetText() + "\"");
    Check(TakeShot(display), "a picture of the menu");
    for (int i = 1; i <= 4; ++i) Check(InkPixels(display.shot, i) > 50, "element " + std::to_string(i) + " is drawn");
    Check(DifferingPixels(display.shot, 1, 2) <= 8, "the club's name is drawn as its text: " +
                                                        std::to_string(DifferingPixels(display.shot, 1, 2)));
    Check(DifferingPixels(display.shot, 3, 4) <= 8, "the player's name is drawn as its text: " +
                                                        std::to_string(DifferingPixels(display.shot, 3, 4)));
    // The old names drawn in elements 2 and 4 look otherwise.
    texts[2]->SetText(table_club.c_str());
    texts[4]->SetText(table_short.c_str());
    Check(TakeShot(display), "a picture with the old names");
    if (club_text != table_club)
        Check(DifferingPixels(display.shot, 1, 2) > 100, "the club's new name is drawn unlike its old one");
    if (short_text != table_short)
        Check(DifferingPixels(display.shot, 3, 4) > 100, "the player's new name is drawn unlike his old one");

    if (!args.save.empty()) Check(SaveGame(args.save) == BPC_ERR_OK, "saving the game to " + args.save);
}

}  // namespace

int main(int argc, char** argv) {
    ProbeArgs args;
    if (!ParseArgs(argc, argv, &args)) {
        std::fprintf(stderr,
                     "usage: KTPC_names_probe --club TEXT|= --last TEXT|= [--save FILE] [--load FILE] [--refused TEXT]\n"
                     "       KTPC_names_probe --write-hostile FILE [--overcount]\n");
        return 2;
    }
    if (!args.hostile.empty()) {
        const std::vector<uint8_t> bytes = HostileOverlay(args.overcount);
        std::ofstream out(args.hostile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out.good() ? 0 : 1;
    }
    wxApp::SetInstance(new wxApp());
    int toolkit_argc = 1;  // the toolkit's own options are not the probe's
    if (!wxEntryStart(toolkit_argc, argv)) return 1;
    wxTheApp->CallOnInit();
    {
        BPC_DebugOutput = ProbeLogged;
        KTPC_Build_Globals();
        NDS_InstallPrimers();
        AlertWatch alerts;
        cKTPC_GameWindow window;
        cFE_AppFrontEnd front_end;
        const char* game_argv[] = {"KTPC"};
        const int32_t opened = KTPC_Open_Game(window, &front_end, 1, game_argv);
        Check(opened == 0, std::string("the game starts: ") + (alerts.texts.empty() ? "" : alerts.texts.front()) +
                               BPC_Error().GetMessage().c_str());
        cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
        if (opened == 0 && app != nullptr && window.GetFrame() != nullptr) {
            CapturingDisplay display;
            app->display = &display;
            Probe(args, front_end, display);
            Check(alerts.texts.empty(), "no alert: " + (alerts.texts.empty() ? std::string() : alerts.texts.front()));
            app->display = nullptr;
            window.GetFrame()->Close(true);
            RunUntil([&] { return cAPP_PC_Main::GetCurrent() == nullptr; }, 500);
        }
    }
    wxEntryCleanup();
    BPC_DebugOutput = BPC_DefaultDebugOutput;
    if (g_failures == 0) std::printf("KTPC_names_probe: all held\n");
    return g_failures == 0 ? 0 : 1;
}
