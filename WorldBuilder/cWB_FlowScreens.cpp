/** @file cWB_FlowScreens.cpp The menu nodes the game's code opens by number: the world's flow must have each. */
#include "cWB_Flow.h"

namespace {
constexpr cWB_Flow::Required kWBFlowScreens_Numbers[] = {
    // The manager, club, competition and options columns of the hub, the tool tips' links and the favourites.
    {1447, "the manager's profile"},
    {110, "the manager's contract"},
    {754, "the manager's career"},
    {175, "the squad"},
    {7310, "the tactics"},
    {1201, "the board"},
    {1444, "the club's finances"},
    {1510, "a country"},
    {5668, "the club's facilities"},
    {144, "a user's club"},
    {145, "a league club"},
    {6023, "a club outside the leagues"},
    {174, "the league table"},
    {172, "the league's fixtures"},
    {173, "the league's statistics"},
    {2228, "the exit", false},
    {4066, "the favourites' removal notice"},
    {4067, "the favourites' addition notice"},
    {4068, "the favourites' full notice"},
    // The coach, scout and physio columns of the hub and the tool tips' player and fixture links.
    {807, "the coach's profile"},
    {245, "the coach's tasks"},
    {177, "the staff search"},
    {1203, "the scout's profile"},
    {247, "the scout's assignments"},
    {1202, "the scout's search"},
    {1382, "the physio's profile"},
    {246, "the physio's tasks"},
    {176, "the treatment history"},
    {1442, "the injured players"},
    {113, "a player of the user's club"},
    {114, "another club's player"},
    {981, "a played fixture"},
};
}  // namespace

std::span<const cWB_Flow::Required> cWB_Flow::GameScreens() { return kWBFlowScreens_Numbers; }
