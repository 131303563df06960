/** @file FR_Screen_Match_play.cpp The match screen's pitch (players and ball), its pop-ups and its sounds. */
#include <cmath>
#include <cstdio>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "FR_Screen_Match.h"
#include "KT_Kit_Colours.h"
#include "KT_Person_Lookup.h"
#include "KT_Prefs.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cUI_Base.h"
#include "cUI_System.h"
#include "cZE_Node.h"
#include "kt_strings.h"

namespace {

// Puts the engine's match on the screen as figures on the pitch, pop-ups and sounds. Players and
// ball pass through one mapping from engine to scene coordinates. Events, substitutions and staff
// comments share a busy test, so an open pop-up holds back the next, and what is left waits in a
// cursor, in shown marks and in the comment's is_new flag. Event and substitution pop-ups also
// clear the run flag, and while it is clear no new chant or event sound starts. The functions work
// on the one screen context, whose references set-up has to fill first.
constexpr uint16_t MATCHP_STRING_PLAYER = 163;
constexpr uint16_t MATCHP_STRING_CHAIRMAN = 165;
constexpr uint16_t MATCHP_STRING_PHYSIO = 167;
constexpr uint16_t MATCHP_STRING_COACH = 182;
constexpr int32_t MATCHP_EVENT_GOAL = 55;
constexpr int32_t MATCHP_EVENT_YELLOW = 64;
constexpr int32_t MATCHP_EVENT_RED = 65;

Match_Screen_Context& MatchP_Ctx() { return Match_Screen_Get_Context(); }

// A null reference counts as inactive, and the three setters below skip one, so callers pass
// context references without testing them.
bool MatchP_Active(const cUI_Base* element) { return element != nullptr && element->IsActive(); }
void MatchP_Set_Active(cUI_Base* element, int32_t on) {
    if (element != nullptr) element->SetActive(on);
}
void MatchP_Text(cUI_Base* element, const char* text) {
    if (element != nullptr) element->SetDataText(text);
}
void MatchP_Number(cUI_Base* element, int32_t value) {
    // Sixteen bytes hold any 32-bit value: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    MatchP_Text(element, text);
}

bool MatchP_Event_Popup_Active() {
    const Match_Screen_Context& c = MatchP_Ctx();
    return MatchP_Active(c.red_card) || MatchP_Active(c.yellow_card) || MatchP_Active(c.goal);
}

// While the user reads a pop-up or the actions menu, nothing new is shown.
bool MatchP_Screen_Busy() {
    const Match_Screen_Context& c = MatchP_Ctx();
    const cMatch_Screen_State& s = Match_Screen_State;
    // A requested actions menu counts as busy before its element is active, so no pop-up slips in
    // between the request and the opening.
    return MatchP_Active(c.actions) || MatchP_Event_Popup_Active() || MatchP_Active(c.substitution) ||
           MatchP_Active(c.staff_alert) || s.open_actions_request != 0 || s.actions_open != 0;
}

// Fills out with the side's kit colour as fractions, so a byte of 51 becomes 0.2 and 255 becomes
// 1.0. Black stands in when there is no control or fixture, and again when the colour lookup
// returns 0.
void MatchP_Kit(const cKTME_Control* control, int32_t side, float out[4]) {
    const uint32_t entry = control != nullptr && control->fixture != nullptr ? control->fixture->Get_Team_Kit_Colour(side)
                                                                              : KT_KIT_COLOUR_BLACK;
    uint8_t rgba[4] = {0, 0, 0, 255};
    if (Get_Kit_Colours(entry, &rgba[0], &rgba[1], &rgba[2], &rgba[3]) == 0)
        Get_Kit_Colours(KT_KIT_COLOUR_BLACK, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    for (int32_t k = 0; k < 4; ++k) out[k] = rgba[k] / 255.0f;
}

// Elements 12 to 14 hold the translation, the fourth row of a matrix stored row by row. The
// rotation in the first three rows stays as it was.
void MatchP_Translate(Zmat4f& m, const ZVec3f& at) {
    m.m[12] = at.x;
    m.m[13] = at.y;
    m.m[14] = at.z;
}

// The body faces the ball: Z along the horizontal direction, X across it, Y up; Y and Z rows negated.
void MatchP_Face(Zmat4f& m, float dx, float dz) {
    float length = std::sqrt(dx * dx + dz * dz);
    // Written as a negated test so that a NaN length is replaced as well as a zero one; the
    // divisions below then have a usable divisor.
    if (!(length > 0.0f)) length = 1.0f;
    const ZVec3f z{dx / length, 0.0f, dz / length};
    // z × (0, 1, 0)
    ZVec3f x{-z.z, 0.0f, z.x};
    const float xl = std::sqrt(x.x * x.x + x.z * x.z);
    if (xl > 0.0f) x = ZVec3f{x.x / xl, 0.0f, x.z / xl};
    const ZVec3f y{z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
    // With z and x level and of unit length, their cross product y points down, so negating its
    // row turns it up. For a ball straight along positive z, dx 0 and dz 5, z is (0, 0, 1) and x
    // is (-1, 0, 0), and the rows become (-1, 0, 0), (0, 1, 0) and (0, 0, -1).
    const float rows[3][3] = {{x.x, x.y, x.z}, {-y.x, -y.y, -y.z}, {-z.x, -z.y, -z.z}};
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t k = 0; k < 3; ++k) m.m[r * 4 + k] = rows[r][k];
        m.m[r * 4 + 3] = 0.0f;
    }
    m.m[15] = 1.0f;
}

bool MatchP_Finite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

void MatchP_Fill_Sub_Line(const Match_Screen_Sub_Fields& line, const Match_Screen_Sub_Record& record) {
    // Either player may fail to resolve, for instance when the record has no player coming on; his
    // texts are then not written. The club name in the heading comes from the player going off.
    const cKT_Player* off = cKT_Player::Resolve(record.off);
    const cKT_Player* on = cKT_Player::Resolve(record.on);
    char name[64];
    if (off != nullptr) {
        cID club_id;
        off->Get_Club_ID(&club_id);
        const cKT_Club* club = KT_Find_Club(club_id);
        if (club != nullptr) MatchP_Text(MatchP_Ctx().sub_club, club->Get_Short_Name());
        off->Get_Short_Name(name, sizeof name);
        MatchP_Text(line.off_name, name);
        MatchP_Number(line.off_number, off->Get_Shirt_Number());
    }
    if (on != nullptr) {
        on->Get_Short_Name(name, sizeof name);
        MatchP_Text(line.on_name, name);
        MatchP_Number(line.on_number, on->Get_Shirt_Number());
    }
    for (cUI_Base* e : {line.on_shirt, line.off_shirt, line.on_number, line.off_number, line.on_name, line.off_name})
        MatchP_Set_Active(e, 1);
    // Both names get the record's ids even when a player was not resolved, so an empty id replaces
    // the link left by an earlier substitution.
    const auto bind = [](cUI_Base* e, cID id) {
        if (e == nullptr) return;
        e->GetNDSID().SetSourceID(id);
        e->SetLinkedField(id);
    };
    bind(line.off_name, record.off);
    bind(line.on_name, record.on);
}

}  // namespace

ZVec3f Match_Screen_Pitch_Position(float x, float y, float z) {
    // Bad input lands on the pitch's corner, (-0.745, 0, -1.17), since the zeroes still go through
    // the mapping below.
    if (!MatchP_Finite(x, y, z)) x = y = z = 0.0f;
    // The mapping centres the pitch on the scene's origin: x from 0 to 11000 becomes -0.745 to
    // 0.745, and z from 0 to 17000 becomes -1.17 to 1.17. An x of 5500 gives 74.5 * 0.01 - 0.745,
    // which is 0. Height passes through unscaled, so callers scale it themselves.
    const float px = x / 11000.0f * 149.0f;
    const float pz = z / 17000.0f * 234.0f;
    return ZVec3f{px * 0.01f - 0.745f, y, pz * 0.01f - 1.17f};
}

void Match_Screen_Update_Players() {
    cKTME_Control* control = Match_Screen_Control();
    if (control == nullptr) return;
    Match_Screen_Context& c = MatchP_Ctx();
    cKTME_Ball* ball = control->Parts().Get_Ball();
    const ZVec3f ball_at = ball != nullptr ? ball->display : ZVec3f{};
    // The ball's height is divided here because the mapping leaves y alone. The players turn
    // towards this same scene point, so it is worked out before them.
    const ZVec3f ball_scene = Match_Screen_Pitch_Position(ball_at.x, ball_at.y / 1000.0f, ball_at.z);
    for (int32_t side = 0; side < Match_Screen_Context::SIDES; ++side) {
        cKTME_Team* team = control->Get_Team(side);
        if (team == nullptr) continue;
        float kit[4];
        MatchP_Kit(control, side, kit);
        // Nodes from 11 up start each update hidden. The loop below turns one back on when a
        // record on the pitch names it in screen_slot.
        for (int32_t n = Match_Screen_Context::STARTERS; n < Match_Screen_Context::SLOTS; ++n)
            if (cZE_Node* body = c.slots[side][n].body) body->SetFlag(cZE_Node::FLAG_VISIBLE, false);
        for (int32_t n = 0; n < Match_Screen_Context::STARTERS; ++n) {
            cKTME_Player& record = team->players[n];
            // screen_slot indexes the node array, so it is checked against all 18 places; a record
            // without a valid place is not drawn.
            if (record.screen_slot < 0 || record.screen_slot >= Match_Screen_Context::SLOTS) continue;
            cZE_Node* body = c.slots[side][record.screen_slot].body;
            if (body == nullptr) continue;
            // A record is hidden when it has no player, one red card, a slot of 11 or more, or the
            // out-of-match mark. Its node then keeps its last colour and matrix, which is harmless
            // while it is invisible.
            const bool hidden = record.player.GetItemIndex() == 0 || record.Get_Red_Cards() == 1 ||
                                record.slot >= Match_Screen_Context::STARTERS || record.Has_Flag(KTME_Stat::OUT_OF_MATCH);
            body->SetFlag(cZE_Node::FLAG_VISIBLE, !hidden);
            if (hidden) continue;
            // The record in slot 0 wears a fixed colour in place of the side's kit.
            if (record.slot == 0) {
                body->SetColour(1.0f, 40.0f / 255.0f, 140.0f / 255.0f, 0.0f);
            } else {
                body->SetColour(kit[0], kit[1], kit[2], kit[3]);
            }
            const ZVec3f at = Match_Screen_Pitch_Position(record.drawn.x, 0.0f, record.drawn.z);
            // The facing test in pitch units (a scene unit is 100 of them).
            const float dx = (ball_scene.x - at.x) * 100.0f;
            const float dy = ball_scene.y * 100.0f;
            const float dz = (ball_scene.z - at.z) * 100.0f;
            Zmat4f& local = body->GetLocalMatrix();
            // Within one pitch unit of the ball the direction is too short to be steady, so the
            // body keeps its last facing and just moves. At scene offsets of 0.006 and 0.006 the
            // scaled values are 0.6 and 0.6, the sum is 0.72, and no turn is made.
            if (dx * dx + dy * dy + dz * dz > 1.0f) MatchP_Face(local, dx, dz);
            MatchP_Translate(local, ZVec3f{at.x, 0.0f, at.z});
            body->MarkDirty();
        }
    }
    if (c.ball != nullptr) {
        Zmat4f m;
        MatchP_Translate(m, ball_scene);
        // The ball has no facing to keep, so its whole matrix is replaced, in the local and the
        // bind matrix alike.
        c.ball->GetLocalMatrix() = m;
        c.ball->GetBindMatrix() = m;
        c.ball->MarkDirty();
    }
}

int32_t Match_Screen_Show_Popup(cUI_Base* menu, cID id) {
    // The 0 tells an event's caller that nothing opened, so the match is not stopped for a pop-up
    // the user cannot close.
    if (menu == nullptr) return 0;
    // The link is set before the refresh, so the refresh runs with the new id in place.
    menu->SetLinkedField(id);
    menu->MarkForRefreshRecursive(true, true);
    menu->RestartEventBlock(538, 1);
    menu->SetActive(1);
    menu->RestartEventBlock(402, 1);
    menu->RestartEventBlock(101, 0);
    menu->RestartEventBlock(401, 1);
    return 1;
}

namespace {
// The pop-up of a goal or a card, its minute filled; false for any other entry.
bool MatchP_Show_Event(cKTME_Control& control, const KTME_Event& entry) {
    const cID player(KTCORE_TYPEID_Player, entry.first);
    Match_Screen_Context& c = MatchP_Ctx();
    cUI_Base* popup = nullptr;
    cUI_Base* minute = nullptr;
    switch (entry.Kind()) {
    case MATCHP_EVENT_GOAL:
        popup = c.goal, minute = c.goal_time;
        break;
    case MATCHP_EVENT_YELLOW: {
        const cKTME_Player* record = control.Get_Match_Player(player);
        // A booking whose player already has a red card on his record shows the red card pop-up
        // instead of the yellow one.
        if (record != nullptr && record->Get_Red_Cards() > 0) {
            popup = c.red_card, minute = c.red_time;
        } else {
            popup = c.yellow_card, minute = c.yellow_time;
        }
        break;
    }
    case MATCHP_EVENT_RED:
        popup = c.red_card, minute = c.red_time;
        break;
    default: return false;
    }
    MatchP_Number(minute, entry.Minute());
    if (Match_Screen_Show_Popup(popup, player) == 0) return false;
    // Clearing run stops the engine while the pop-up is read. This comes after the pop-up has
    // opened, so a missing element leaves the match running.
    Match_Screen_State.run = 0;
    return true;
}
}  // namespace

void Match_Screen_Show_Events() {
    cKTME_Control* control = Match_Screen_Control();
    cMatch_Screen_State& s = Match_Screen_State;
    if (control == nullptr) return;
    // A cursor outside the buffer is mended to its end; without pop-ups the entries are passed by.
    if (s.last_event < 0 || s.last_event > control->event_count || KT_Option_Event_Popups == 0) {
        // Moving the cursor to the end also means that switching the pop-ups on later does not
        // replay old events.
        s.last_event = control->event_count;
        return;
    }
    // Every entry is read: the engine writes several a frame (kick-offs, whistles), and a goal or card among them
    // shows its pop-up, which holds the entries after it until it closes.
    while (!MatchP_Screen_Busy() && s.last_event < control->event_count) {
        // The cursor moves on before the entry is shown, so no entry opens twice. With the cursor
        // at 4, a count of 7 and a goal at 5, entry 4 is passed by, the goal opens, and the cursor
        // rests at 6 until the pop-up closes.
        const KTME_Event* entry = control->Get_Event_Entry(s.last_event++);
        if (entry == nullptr) {
            s.last_event = control->event_count;
            return;
        }
        if (MatchP_Show_Event(*control, *entry)) return;
    }
}

void Match_Screen_Show_Substitutions() {
    cKTME_Control* control = Match_Screen_Control();
    if (control == nullptr || Match_Screen_State.tactics_pending != 0 || MatchP_Screen_Busy()) return;
    Match_Screen_Context& c = MatchP_Ctx();
    for (int32_t side = 0; side < Match_Screen_Context::SIDES; ++side) {
        const cKTME_Team* team = control->Get_Team(side);
        int32_t count = 0;
        for (int32_t j = 0; j < Match_Screen_Context::SUB_LINES && team != nullptr; ++j) {
            const KTME_Substitution& entry = team->substitutions[j];
            if (entry.off == 0) continue;
            // Empty entries are skipped and the rest packed to the front. The shown mark is left
            // untouched and belongs to the position, so this relies on the team's entries keeping
            // their order.
            Match_Screen_Sub_Record& record = c.subs[side][count++];
            record.off = cID(KTCORE_TYPEID_Player, entry.off);
            record.on = entry.on != 0 ? cID(KTCORE_TYPEID_Player, entry.on) : cID();
        }
        c.sub_count[side] = count;
    }
    // One call opens the pop-up for one side. If both have new substitutions, the second side's
    // stay unmarked and come up on a later call, once the screen is free.
    for (int32_t side = 0; side < Match_Screen_Context::SIDES; ++side) {
        if (c.sub_count[side] <= 0) continue;
        for (const Match_Screen_Sub_Fields& line : c.sub_lines)
            for (cUI_Base* e : {line.on_shirt, line.off_shirt, line.on_number, line.off_number, line.on_name, line.off_name})
                MatchP_Set_Active(e, 0);
        int32_t filled = 0;
        for (Match_Screen_Sub_Record& record : c.subs[side]) {
            if (record.off.GetItemIndex() == 0 || record.shown != 0) continue;
            record.shown = 1;
            MatchP_Fill_Sub_Line(c.sub_lines[filled++], record);
        }
        if (filled > 0) {
            if (cUI_Base* menu = c.substitution) {
                menu->SetActive(1);
                menu->RestartEventBlock(402, 1);
                menu->RestartEventBlock(101, 0);
                menu->RestartEventBlock(401, 1);
            }
            Match_Screen_State.run = 0;
            return;
        }
    }
}

int32_t Match_Screen_Show_Staff_Alert() {
    cKTME_Control* control = Match_Screen_Control();
    // A busy screen leaves is_new set, so the comment waits. The result is 0 when the club or
    // person behind the name is not found, and 1 otherwise, whether or not an alert was shown.
    if (control == nullptr || MatchP_Screen_Busy()) return 1;
    KTME_Staff_Comment& alert = control->staff_comment;
    if (KT_Option_Staff_Alerts == 0) {
        // The comment is dropped rather than kept, so an old one does not appear when the option
        // is switched on again.
        alert.is_new = 0;
        return 1;
    }
    if (alert.is_new == 0) return 1;
    const cID subject = alert.subject;
    const uint16_t type = subject.GetTypeIndex();
    uint16_t role = 0;
    if (type == KTCORE_TYPEID_Player) role = MATCHP_STRING_PLAYER;
    else if (type == KTCORE_TYPEID_Coach) role = MATCHP_STRING_COACH;
    else if (type == KTCORE_TYPEID_Physio) role = MATCHP_STRING_PHYSIO;
    else if (type == KTCORE_TYPEID_Chairman) role = MATCHP_STRING_CHAIRMAN;
    if (role == 0) {
        alert.is_new = 0;
        return 1;
    }
    Match_Screen_Context& c = MatchP_Ctx();
    MatchP_Set_Active(c.staff_alert, 1);
    Match_Screen_Show_Popup(c.staff_alert, subject);
    char name[128] = {};
    // The chairman's name is read from the user's club; the other kinds go through the person
    // lookup.
    if (type == KTCORE_TYPEID_Chairman) {
        const cKT_Club* club = Get_User_Club();
        if (club == nullptr) return 0;
        std::snprintf(name, sizeof name, "%s", club->Get_Chairman_Name().c_str());
    } else {
        const cKT_Person* person = KT_Find_Person(subject);
        if (person == nullptr) return 0;
        if (type == KTCORE_TYPEID_Player) {
            person->Get_Short_Name(name, sizeof name);
        } else {
            person->Get_Full_Name(name, sizeof name);
        }
    }
    MatchP_Text(c.coach_name, name);
    if (c.coach_name != nullptr) {
        c.coach_name->SetLinkedField(subject);
        c.coach_name->MarkForRefreshRecursive(true, true);
    }
    const char* role_text = KT_Get_Core_String(role);
    MatchP_Text(c.coach_role, role_text != nullptr ? role_text : KT_NOT_LOCALISED);
    MatchP_Text(c.coach_text, alert.text.c_str());
    // Exactly one of the two panels is switched on, depending on whether the subject is a player.
    MatchP_Set_Active(c.club_player, type == KTCORE_TYPEID_Player ? 1 : 0);
    MatchP_Set_Active(c.staff, type == KTCORE_TYPEID_Player ? 0 : 1);
    alert.is_new = 0;
    return 1;
}

// --- sounds ---

bool Match_Screen_Chant_Step(uint32_t* generator) {
    // The product wraps at 32 bits, and 16 of its bits times 1000 become the next word. A chant is
    // asked for when those bits are 1310 or less, about one step in fifty. From 0x12345678 the
    // wrapped product is 706273352, the bits are 21553 and the word is 21553000, so no chant.
    const uint32_t g = (((*generator * 16807u) >> 15) & 0xFFFFu) * 1000u;
    *generator = g;
    return g < 1310720u;
}

uint16_t Match_Screen_Chant_Sound(int32_t r) {
    static const uint16_t chants[8] = {14060, 14061, 14062, 14063, 14064, 14065, 14050, 14054};
    // The cast and the mask keep the index between 0 and 7 even for a negative value; 13 gives 5,
    // which is sound 14065.
    return chants[static_cast<uint32_t>(r) & 7u];
}

Match_Screen_Event_Sounds Match_Screen_Event_Sound(int32_t kind, int32_t r) {
    // 14068 stands twice, so it comes up for two of the three remainders.
    static const uint16_t cheers[3] = {14068, 14066, 14068};
    const uint32_t u = static_cast<uint32_t>(r);
    Match_Screen_Event_Sounds out;
    if (kind == 3 || kind == 5) {
        out.first = 14058;
    } else if (kind == 51) {
        out.first = 14050;
    } else if (kind == MATCHP_EVENT_GOAL) {
        // A goal plays two sounds drawn from the same value: 4 is even, giving 14051, and leaves
        // remainder 1, giving 14066.
        out.first = (u & 1u) != 0 ? 14067 : 14051;
        out.second = cheers[u % 3u];
    } else if (kind == 18 || kind == 43) {
        out.first = cheers[u % 3u];
    } else if (kind >= 56 && kind <= 59) {
        out.first = (u & 1u) != 0 ? 14057 : 14053;
    }
    return out;
}

void Match_Screen_Play_Ambient(uint16_t index, float volume) {
    Match_Screen_Context& c = MatchP_Ctx();
    for (int32_t& slot : c.ambient) {
        if (slot != -1) continue;
        // The first free slot takes the handle. When Play returns -1 the slot simply stays free,
        // and when all 20 are taken the sound is dropped.
        slot = Match_Screen_Sounds_In_Use().Play(index, false, volume, 1.0f);
        return;
    }
}

void Match_Screen_Restart_Ambient() {
    for (int32_t& slot : MatchP_Ctx().ambient) {
        // Despite the name, nothing is started again: slots whose sound has ended are stopped and
        // freed for Match_Screen_Play_Ambient, and sounds still playing are left alone.
        if (slot == -1 || Match_Screen_Sounds_In_Use().Playing(slot) != 0) continue;
        Match_Screen_Sounds_In_Use().Stop(slot);
        slot = -1;
    }
}

void Match_Screen_Stop_Ambient() {
    for (int32_t& slot : MatchP_Ctx().ambient) {
        if (slot != -1) Match_Screen_Sounds_In_Use().Stop(slot);
        slot = -1;
    }
}

void Match_Screen_Update_Crowd(int32_t kind) {
    Match_Screen_Context& c = MatchP_Ctx();
    Match_Screen_Sounds& sounds = Match_Screen_Sounds_In_Use();
    if (kind == 0) {
        c.crowd = sounds.Play(14069, true, 0.5f, 1.0f);
        c.sound_cursor = 0;
        const cUI_System* ui = cUI_System::Get();
        const float now = ui != nullptr ? const_cast<cUI_System*>(ui)->GetClock().GetTime() : 0.0f;
        // The clock varies the seed between matches, and the added number keeps it from being 0
        // when the clock reads 0; a reading of 12.7 gives 54333.
        c.seed = static_cast<int32_t>(now) + 54321;
        return;
    }
    if (kind != 1) {
        if (sounds.Enabled()) {
            if (c.crowd != -1) sounds.Stop(c.crowd);
            if (c.chant != -1) sounds.Stop(c.chant);
        }
        // The handles are forgotten even when sound is off, so a later match does not act on old
        // ones.
        c.crowd = c.chant = -1;
        Match_Screen_Stop_Ambient();
        return;
    }
    // Runs before the run test, so slots of finished sounds are freed while the match is stopped
    // too.
    Match_Screen_Restart_Ambient();
    if (Match_Screen_State.run == 0) return;
    if (Match_Screen_Chant_Step(&FR_UI_Shared_Generator)) {
        // An ended chant keeps its handle until the next one is asked for. If the last is still
        // playing, the request passes without a new chant.
        if (c.chant != -1 && sounds.Playing(c.chant) == 0) {
            sounds.Stop(c.chant);
            c.chant = -1;
        }
        if (c.chant == -1) c.chant = sounds.Play(Match_Screen_Chant_Sound(Random_Next_Seed(&c.seed)), false, 0.4f, 1.0f);
    }
    cKTME_Control* control = Match_Screen_Control();
    // The sounds have their own cursor, apart from last_event, so switching the pop-ups off does
    // not silence them.
    if (control == nullptr || c.sound_cursor == control->event_count) return;
    if (const KTME_Event* entry = control->Get_Event_Entry(c.sound_cursor)) {
        const Match_Screen_Event_Sounds chosen = Match_Screen_Event_Sound(entry->Kind(), Random_Next_Seed(&c.seed));
        if (chosen.first != 0) Match_Screen_Play_Ambient(chosen.first, 0.2f);
        if (chosen.second != 0) Match_Screen_Play_Ambient(chosen.second, 0.2f);
    }
    c.sound_cursor = control->event_count;
}
