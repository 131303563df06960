/** @file FR_Screen_Home_modules.cpp The home screen's inbox: the sorted list, the three modules and the detail panel,
 * the reply input and the messages' entry animations. */
#include <algorithm>
#include <cstdio>

#include "BPC_TypeIDs.h"
#include "FR_Screen_Home.h"
#include "FR_Screens.h"
#include "KT_Badge_Scenes.h"
#include "cBPC_ThreadLock.h"
#include "cIPES_System.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_TypeInfo.h"
#include "cNDS_Prime.h"
#include "cRM_System.h"
#include "cUIP_ScrollBar.h"
#include "cUI_EVB.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

constexpr uint32_t HOME_ANSWER_ONLY = 0x8000000u;
constexpr uint32_t HOME_TINT = 0xFFFFFF64u;
constexpr uint32_t HOME_PURPLE = 0x440044FFu;
constexpr int32_t HOME_NO_BADGE = KT_BADGE_SCENE_NO_CLUB;

// The source kinds the screen's tables tell apart (the type indexes are set at run time).
enum Home_Source : int32_t {
    HOME_SOURCE_NEWS, HOME_SOURCE_CLUB, HOME_SOURCE_PLAYER, HOME_SOURCE_FIXTURE, HOME_SOURCE_PRESS,
    HOME_SOURCE_CHAIRMAN, HOME_SOURCE_PHYSIO, HOME_SOURCE_COACH, HOME_SOURCE_SCOUT, HOME_SOURCE_OTHER,
};

// The table is built on every call because the type indexes are not constants, so they cannot
// serve as case labels either. An unlisted type ends as HOME_SOURCE_OTHER.
Home_Source Home_Source_Of(cID id) {
    const uint16_t type = id.GetTypeIndex();
    const struct {
        uint16_t type;
        Home_Source source;
    } kinds[] = {{KTCORE_TYPEID_News, HOME_SOURCE_NEWS},         {KTCORE_TYPEID_Club, HOME_SOURCE_CLUB},
                 {KTCORE_TYPEID_Player, HOME_SOURCE_PLAYER},     {KTCORE_TYPEID_Fixture, HOME_SOURCE_FIXTURE},
                 {KTCORE_TYPEID_Press, HOME_SOURCE_PRESS},       {KTCORE_TYPEID_Chairman, HOME_SOURCE_CHAIRMAN},
                 {KTCORE_TYPEID_Physio, HOME_SOURCE_PHYSIO},     {KTCORE_TYPEID_Coach, HOME_SOURCE_COACH},
                 {KTCORE_TYPEID_Scout, HOME_SOURCE_SCOUT}};
    // Index zero is refused even when a table entry holds it. Otherwise an empty ID would match a
    // kind whose type index is still zero.
    for (const auto& k : kinds)
        if (k.type == type && type != 0) return k.source;
    return HOME_SOURCE_OTHER;
}

// A message's item index is its line in the inbox, and line zero means no message. Callers must
// expect null for an ID of another type, as well as for a message that no longer exists.
cKT_IMBase* Home_Message_Of(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Message || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->informer.Get_Message(id.GetItemIndex());
}

// The reverse of Home_Message_Of: walks the inbox lines from 1 up to the highest, that one
// included, and compares pointers. A message that is not in the inbox gives an empty ID, whose
// item index is zero.
cID Home_Message_ID(const cKT_IMBase* message) {
    if (KT_Game_Core == nullptr || message == nullptr) return cID();
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int32_t line = 1; line <= static_cast<int32_t>(inbox.GetLines().GetHighest()); ++line)
        if (inbox.Get_Message(line) == message) return cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line));
    return cID();
}

// Bit 0 of the flags marks a message as read. Home_Screen_Input then skips its open action, and
// its animation does not play.
bool Home_Read(const cKT_IMBase& message) { return (message.Flags & 1u) != 0; }

// Looks the template up by the message's type among the inbox's templates. This is a separate
// lookup from message.Template, so either may be null without the other.
const cKT_ISMessageTemplate* Home_Type_Template(const cKT_IMBase& message) {
    return KT_Game_Core != nullptr ? message.Get_Type_Template(KT_Game_Core->informer.Templates()) : nullptr;
}

// Accepts null and treats a player without a club as not being at a user's club. Callers may
// therefore pass a lookup's result unchecked, and after a true result they may dereference the
// player.
bool Home_At_User_Club(const cKT_Player* player) {
    const cKT_Club* club = player != nullptr ? player->Get_Club() : nullptr;
    return club != nullptr && club->Is_User_Club();
}

// The player an attached object names, or null.
cKT_Player* Home_Attached_Player(const cKT_IMBase& message) {
    // Extra_ID is a plain number that packs a whole ID, so it has to be unpacked before its type
    // can be tested.
    const cID attached = cID::FromValue(message.Extra_ID);
    return attached.GetTypeIndex() == KTCORE_TYPEID_Player ? cKT_TypeInfo::Core_Player(attached) : nullptr;
}

// A chairman carries his club's item index: chairman 12 leads to club 12.
cKT_Club* Home_Chairman_Club(cID chairman) {
    return cKT_TypeInfo::Core_Club(cID(KTCORE_TYPEID_Club, chairman.GetItemIndex()));
}

// With no current club the user's ID may be empty, and a club with an empty ID would then compare
// equal. The item index test rules that out.
bool Home_Is_User_Club(const cKT_Club* club) {
    return club != nullptr && club->id == Get_User_Club_ID(nullptr) && club->id.GetItemIndex() != 0;
}

// A std::string must not be built from a null pointer, so a missing club or a missing name becomes
// an empty string.
std::string Home_Short_Name(const cKT_Club* club) { return club != nullptr && club->Get_Short_Name() != nullptr ? club->Get_Short_Name() : ""; }

// Also marks the icon as shown, undoing an earlier hide. A null club still gets a scene,
// HOME_NO_BADGE, rather than a blank.
void Home_Badge(Home_Icon_Look& icon, const cKT_Club* club) {
    icon.scene = club != nullptr ? Home_Screen_Badge_Scene(club->Get_Badge_Number()) : HOME_NO_BADGE;
    icon.animation = KT_BADGE_ANIMATION;
    icon.shown = 1;
}

// Sets only the picture. Whether the icon is shown, tinted or linked stays as the caller has it,
// so those may be set before or after this call.
void Home_Icon(Home_Icon_Look& icon, int32_t scene, int32_t animation) {
    icon.scene = scene;
    icon.animation = animation;
}

// The message's parts that the screen reads all resolve: its template, its source and an attached player.
bool Home_Resolves(const cKT_IMBase& message) {
    if (message.Template == nullptr) return false;
    // An attached object of another type, or none at all, does not hold the message back. Only a
    // player who can no longer be found does.
    if (message.Extra_ID != 0 && cID::FromValue(message.Extra_ID).GetTypeIndex() == KTCORE_TYPEID_Player &&
        Home_Attached_Player(message) == nullptr)
        return false;
    // Home_Screen_Module_Look relies on these checks: it dereferences the fixture, and the club of
    // another club's chairman, without testing them again. A source type added there with such a
    // lookup needs its check here.
    const cID source = message.Source_ID;
    const uint16_t type = source.GetTypeIndex();
    if (type == KTCORE_TYPEID_Club) return cKT_TypeInfo::Core_Club(source) != nullptr;
    if (type == KTCORE_TYPEID_Player) return cKT_TypeInfo::Core_Player(source) != nullptr;
    if (type == KTCORE_TYPEID_Chairman) return Home_Chairman_Club(source) != nullptr;
    if (type == KTCORE_TYPEID_Fixture) return KT_Game_Core != nullptr && KT_Fixtures().Get_Fixture(source) != nullptr;
    return true;
}

// The flag is added to those already pending, so other changes waiting on the element are kept.
void Home_Redraw(cUI_Base* element) {
    if (element != nullptr) element->SetChangeFlags(element->GetChangeFlags() | cUI_Base::CH_REDRAW);
}

void Home_Text(cUI_Text* text, const char* value) {
    if (text == nullptr) return;
    text->SetText(value != nullptr ? value : "");
    Home_Redraw(text);
}

// Writes one number into a whole group of texts, or hides the group when the number is negative.
// Zero counts as a real number and is shown. Both the modules' squad texts and the detail's number
// texts come through here, so either array needs SQUAD_TEXTS slots, though single slots may be
// null.
void Home_Number_Texts(cUI_Text* const* texts, int32_t number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", number);
    for (int32_t i = 0; i < Home_Module::SQUAD_TEXTS; ++i) {
        if (texts[i] == nullptr) continue;
        texts[i]->SetActive(number >= 0 ? 1 : 0);
        if (number >= 0) Home_Text(texts[i], buffer);
    }
}

// Each part of a look is optional. A link with item index zero, a missing tint, scene zero and a
// negative shown value each leave that side of the element as it was. A look must therefore state
// whatever has to change when the element passes from one message to another.
void Home_Apply_Icon(cUI_Base* element, const Home_Icon_Look& look) {
    if (element == nullptr) return;
    if (look.linked.GetItemIndex() != 0) {
        element->SetLinkedField(look.linked);
        element->GetNDSID().SetSourceID(look.linked);
        element->GetNDSID().SetLinkedValue(look.linked.GetValue());
    }
    if (look.tinted) element->SetColour(look.tint);
    if (look.scene != 0) {
        element->GetNDSID().SetContextField(0, 69);
        cUI_Picture picture;
        // The first number of these IDs is the resource type: 1 for the scene and 2 for the
        // animation, while Home_Texture uses 4 for a texture. The second number is cut to 16 bits,
        // so resource numbers must stay below 65536.
        picture.SetSceneID(cID(1, static_cast<uint16_t>(look.scene)));
        picture.SetAnimationID(cID(2, static_cast<uint16_t>(look.animation)));
        element->OnSetBitmap(picture);
    }
    if (look.shown >= 0) element->SetActive(look.shown);
}

// Texture zero means no picture and hides the element. Its old picture is not cleared, but a later
// call with a real texture replaces it before the element is shown again.
void Home_Texture(cUI_Base* element, int32_t texture) {
    if (element == nullptr) return;
    if (texture != 0) {
        cUI_Picture picture;
        picture.SetTextureID(0, cID(4, static_cast<uint16_t>(texture)));
        element->OnSetBitmap(picture);
    }
    element->SetActive(texture != 0 ? 1 : 0);
}

void Home_Refresh_Scroll() {
    cUIP_ScrollBar* scroll = Home_State().scroll;
    if (scroll == nullptr) return;
    // The position is read before the refresh so that it can be put back afterwards, whatever the
    // refresh does to it.
    const int32_t position = scroll->GetDataIndex();
    scroll->SetElementFlags(scroll->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    scroll->RefreshNDS();
    const int32_t length = Home_State().list.GetCount();
    scroll->SetRange(length);
    // Keeps the position inside the list: with 4 messages, position 4 becomes 3, and an empty list
    // gives 0.
    scroll->SetListData(position < length ? position : std::max(length - 1, 0));
}

// Takes the message out of the inbox first, so that the scroll bar and the modules are refreshed
// from what remains. The screen's list is not edited here; Home_Screen_Refresh_Modules skips an
// entry whose message no longer resolves. Null is accepted because callers look the message up
// again after running an action.
void Home_Remove(cKT_IMBase* message) {
    if (KT_Game_Core == nullptr || message == nullptr) return;
    KT_Game_Core->informer.Remove_Object(message);
    Home_Refresh_Scroll();
    Home_Screen_Refresh_Modules();
}

void Home_Sound() { cIPES_System::Get().PlaySound(cID(4, 14002), false, 1.0f, 1.0f); }

}  // namespace

// A message without a template has kind -1, which equals none of the kinds the screen asks about.
int32_t Home_Screen_Message_Kind(const cKT_IMBase& message) {
    return message.Template != nullptr ? message.Template->Get_Kind() : -1;
}

bool Home_Screen_Answer_Only(const cKT_IMBase& message) {
    return message.Template != nullptr && (message.Template->Flags & HOME_ANSWER_ONLY) != 0;
}

// Turns a crest number into a scene that can be shown. When a resource system exists, the scene
// must also be found in it; without one the scene number is returned unchecked.
int32_t Home_Screen_Badge_Scene(uint32_t crest) {
    // A crest past the badges would name the badge of no club or another screen's scene.
    const int32_t scene = KT_Badge_Scene(crest);
    if (scene == HOME_NO_BADGE) return HOME_NO_BADGE;
    const cRM_System* rm = cRM_System::GetCurrent();
    if (rm != nullptr && rm->FindResource(cID(1, static_cast<uint16_t>(scene))) == nullptr) return HOME_NO_BADGE;
    return scene;
}

// Only describes how a module should look and touches no element; Home_Screen_Fill_Module applies
// the result. When a needed object is missing, the look comes back with resolves unset and the
// caller must not apply it.
Home_Module_Look Home_Screen_Module_Look(const cKT_IMBase& message) {
    Home_Module_Look look;
    if (!Home_Resolves(message)) return look;
    look.resolves = true;
    const int32_t kind = Home_Screen_Message_Kind(message);
    // Alerts get one marker. A message with an accept or reject answer gets one of two, chosen by
    // the answer-only flag. Other kinds keep the look's initial texture. This stands before the
    // switch because a fixture overrides it there.
    if (kind == KT_MESSAGE_ALERT) look.kind_texture = 10964;
    if (kind == KT_MESSAGE_ACCEPT_REJECT) look.kind_texture = Home_Screen_Answer_Only(message) ? 10963 : 10975;
    const cID source = message.Source_ID;
    // The separate coloured flag is needed because zero is a real colour here: the club and player
    // cases pass it. A test for a nonzero colour would lose them.
    const auto colour = [&](uint32_t c) {
        look.coloured = true;
        look.colour = c;
    };
    const auto hide_badge = [&] { look.badge.shown = 0; };
    switch (Home_Source_Of(source)) {
        case HOME_SOURCE_NEWS:
            look.title = KT_Get_Core_String(288);
            colour(HOME_PURPLE);
            Home_Icon(look.icon, 9825, 9926);
            hide_badge();
            break;
        case HOME_SOURCE_CLUB: {
            const cKT_Club* club = cKT_TypeInfo::Core_Club(source);
            look.title = Home_Short_Name(club);
            colour(0);
            look.icon.linked = look.badge.linked = source;
            look.icon.tinted = true;
            look.icon.tint = HOME_TINT;
            Home_Icon(look.icon, 9820, 9921);
            Home_Badge(look.badge, club);
            const cKT_Player* attached = Home_Attached_Player(message);
            // The shirt number is that of the attached player, not of the source, and is taken
            // only when he is at a user's club.
            if (Home_At_User_Club(attached)) look.squad_number = attached->Get_Shirt_Number();
            break;
        }
        case HOME_SOURCE_PLAYER: {
            const cKT_Player* player = cKT_TypeInfo::Core_Player(source);
            cBPC_String name;
            cKT_TypeInfo::Get_Display_Name(source, &name);
            look.title = name.c_str();
            colour(0);
            Home_Icon(look.icon, 9821, 9922);
            // A player at a user's club is marked by his shirt number and the badge is hidden. Any
            // other player gets the badge of his club, or the no-club badge when he has none.
            if (Home_At_User_Club(player)) {
                hide_badge();
                look.squad_number = player->Get_Shirt_Number();
            } else {
                Home_Badge(look.badge, player != nullptr ? player->Get_Club() : nullptr);
            }
            break;
        }
        case HOME_SOURCE_FIXTURE: {
            const cKT_Fix* fixture = KT_Fixtures().Get_Fixture(source);
            // The opponent is taken from the user's side of the fixture, so the title names the
            // other club whichever side the user's club is on.
            const cID opponent = fixture->Get_Opponent_ID(Get_User_Club_ID(nullptr));
            const std::string first = KT_Get_Core_String(fixture->Is_Friendly() ? 197 : 248);
            const std::string second = KT_Get_Core_String(246);
            // The title has three parts joined by spaces: one of two strings depending on whether
            // the match is a friendly, a fixed string, and the opponent's short name. An opponent
            // that cannot be found leaves the last part empty.
            look.title = first + " " + second + " " + Home_Short_Name(cKT_TypeInfo::Core_Club(opponent));
            colour(HOME_PURPLE);
            look.icon.shown = 1;
            Home_Icon(look.icon, 9826, 9927);
            hide_badge();
            // Drops the marker chosen from the message's kind, so a fixture module shows none even
            // for an alert.
            look.kind_texture = 0;
            break;
        }
        case HOME_SOURCE_PRESS:
            look.title = KT_Get_Core_String(150);
            break;
        case HOME_SOURCE_CHAIRMAN: {
            const cKT_Club* club = Home_Chairman_Club(source);
            // The user's own chairman has a fixed title, colour and icon. Another club's chairman
            // is shown under his club's name, with the icon and the badge linked to that club.
            if (Home_Is_User_Club(club)) {
                look.title = KT_Get_Core_String(165);
                colour(0x024480FFu);
                look.icon.shown = 1;
                Home_Icon(look.icon, 9822, 9923);
                hide_badge();
            } else {
                look.title = Home_Short_Name(club);
                colour(0);
                look.icon.linked = look.badge.linked = club->id;
                look.icon.shown = look.badge.shown = 1;
            }
            break;
        }
        case HOME_SOURCE_PHYSIO:
        case HOME_SOURCE_COACH:
        case HOME_SOURCE_SCOUT: {
            const uint16_t type = source.GetTypeIndex();
            look.title = cKT_TypeInfo::Get_Type_Name(source);
            // Only three types reach this case, so the last branch here and in the icon choice
            // below stands for the scout. Another staff type added to the case would silently take
            // the scout's colour and icon.
            colour(type == KTCORE_TYPEID_Physio ? 0x0A1392FFu : type == KTCORE_TYPEID_Coach ? 0x235E16FFu : 0x8D410EFFu);
            look.icon.shown = 1;
            if (type == KTCORE_TYPEID_Physio) {
                look.icon.tinted = true;
                look.icon.tint = HOME_TINT;
                Home_Icon(look.icon, 9819, 9920);
            } else if (type == KTCORE_TYPEID_Coach) {
                Home_Icon(look.icon, 9823, 9924);
            } else {
                Home_Icon(look.icon, 9824, 9925);
            }
            hide_badge();
            break;
        }
        default:
            // A source with no case of its own is titled by its type name, on white, with neither
            // icon nor badge.
            look.title = cKT_TypeInfo::Get_Type_Name(source);
            colour(0xFFFFFFFFu);
            look.icon.shown = 0;
            hide_badge();
            break;
    }
    return look;
}

// The counterpart of Home_Screen_Module_Look for the larger panel. It does not check the message
// itself: the helpers it uses accept a club or player that was not found.
// Home_Screen_Refresh_Modules passes on only messages that have resolved.
Home_Detail_Look Home_Screen_Detail_Look(const cKT_IMBase& message) {
    Home_Detail_Look look;
    // The starting point is the large item alone. The cases below change this where they need the
    // small one, so these two lines must stay ahead of the switch.
    look.item_small.shown = 0;
    look.item.shown = 1;
    const cID source = message.Source_ID;
    switch (Home_Source_Of(source)) {
        case HOME_SOURCE_CLUB: {
            Home_Icon(look.item, 9820, 9921);
            Home_Badge(look.item_small, cKT_TypeInfo::Core_Club(source));
            const cKT_Player* attached = Home_Attached_Player(message);
            if (Home_At_User_Club(attached)) look.number = attached->Get_Shirt_Number();
            break;
        }
        case HOME_SOURCE_PLAYER: {
            Home_Icon(look.item, 9821, 9922);
            const cKT_Player* player = cKT_TypeInfo::Core_Player(source);
            if (Home_At_User_Club(player)) look.number = player->Get_Shirt_Number();
            break;
        }
        case HOME_SOURCE_CHAIRMAN: {
            const cKT_Club* club = Home_Chairman_Club(source);
            if (Home_Is_User_Club(club)) {
                look.staff_texture = 10900;
                // Keeps the staff picture out of the small slot, where Home_Screen_Show_Detail
                // would otherwise repeat it.
                look.large_only = true;
                Home_Icon(look.item, 9822, 9923);
            } else {
                // For another club's chairman the items change places: the chairman's icon goes
                // into the small one and his club's badge takes the large one.
                Home_Icon(look.item_small, 9822, 9923);
                look.item_small.shown = 1;
                Home_Badge(look.item, club);
            }
            break;
        }
        case HOME_SOURCE_SCOUT:
            look.staff_texture = 10939;
            Home_Icon(look.item, 9824, 9925);
            break;
        case HOME_SOURCE_PHYSIO:
            look.staff_texture = 10923;
            Home_Icon(look.item, 9819, 9920);
            break;
        case HOME_SOURCE_COACH:
            look.staff_texture = 10937;
            Home_Icon(look.item, 9823, 9924);
            break;
        case HOME_SOURCE_NEWS:
            Home_Icon(look.item, 9825, 9926);
            break;
        default:
            Home_Icon(look.item, 9826, 9927);
            break;
    }
    return look;
}

// Picks the element and the event block that act a message out, from its type and its template's
// index t. An empty result, with a null element, means the message has no animation.
Home_Animation Home_Screen_Message_Animation(int32_t type, int32_t t) {
    const auto in = [t](int32_t low, int32_t high) { return t >= low && t <= high; };
    const char* const one = "poly_spawner1";
    const char* const two = "poly_spawner2";
    const char* const master = "Master_Spawner";
    switch (type) {
        case 31: return {one, 403};
        case 289: return {one, 402};
        case 295: case 307: case 343: return {one, 406};
        case 301: case 313: case 349: return {one, 405};
        case 304: case 316: case 1194: return {one, 404};
        case 3020: return {one, 416};
        case 3021: return {one, 417};
        case 3022: return {one, 418};
        case 3031: case 3032: return {one, 419};
        case 3035: return {one, 408};
        case 3038: return {one, 410};
        case 3046: return {one, 409};
        // Here the type alone is not enough, and t selects the block from inclusive ranges. With t
        // 3054 the result is block 411 on the first spawner; with t 3066 no range fits and nothing
        // plays.
        case 3049:
            if (in(3049, 3053)) return {one, 412};
            if (in(3054, 3055)) return {one, 411};
            if (in(3056, 3060)) return {one, 414};
            if (in(3061, 3065)) return {one, 415};
            if (in(3071, 3072)) return {one, 413};
            return {};
        case 3081: case 3082: case 3083: return {one, 420};
        case 3180: return {one, 407};
        case 3189: return {one, 401};
        case 840: return {master, 410};
        case 851: return {master, 412};
        case 1754: return {master, 411};
        case 3075: return {two, in(3078, 3079) ? 410 : 409};
        // Unlike types 3049 and 3095, this one has a fallback: t 950 gives block 408, and an index
        // outside the three ranges gives 405.
        case 3088:
            if (in(945, 948)) return {two, 407};
            if (in(949, 952)) return {two, 408};
            if (in(3084, 3087)) return {two, 406};
            return {two, 405};
        case 3095:
            if (in(3095, 3097)) return {two, 401};
            if (in(3098, 3099)) return {two, 402};
            if (in(3100, 3101)) return {two, 403};
            if (in(3102, 3103)) return {two, 404};
            return {};
        case 3110: return {two, in(3107, 3109) ? 412 : 411};
        case 3129: return {two, 413};
        case 3137: return {two, 414};
        default: return {};
    }
}

// The selected row counts from the scroll position, not from the start of the list: position 4
// with row 2 means entry 6. A negative row, an index past the end or a message that has gone gives
// null.
cKT_IMBase* Home_Screen_Selected_Message() {
    Home_Screen_State& s = Home_State();
    if (s.list.GetCount() == 0 || s.selected_row < 0) return nullptr;
    const int32_t position = s.scroll != nullptr ? s.scroll->GetDataIndex() : 0;
    const int32_t index = position + s.selected_row;
    if (index < 0 || index >= s.list.GetCount()) return nullptr;
    return Home_Message_Of(s.list.GetAt(index));
}

// Sorts the list in place, highest kind first: kinds 1, 3, 1 become 3, 1, 1. The pointer to the
// first item is used as the start of one unbroken array. Lists of fewer than two entries return
// before that pointer is taken.
void Home_Screen_Sort_List(cBPC_Filter<cID>& list) {
    const int32_t count = list.GetCount();
    if (count <= 1) return;
    cID* first = list.ItemAt(0);
    // Stable: messages of one kind keep the inbox's order, as the list fields of the data stores keep it.
    std::stable_sort(first, first + count, [](cID a, cID b) {
        const cKT_IMBase* ma = Home_Message_Of(a);
        const cKT_IMBase* mb = Home_Message_Of(b);
        // The comparison must stay strict. With "greater or equal", two messages of one kind would
        // each come before the other, which std::stable_sort does not allow. A missing message
        // counts as -1, like one without a template.
        return (ma != nullptr ? Home_Screen_Message_Kind(*ma) : -1) > (mb != nullptr ? Home_Screen_Message_Kind(*mb) : -1);
    });
}

// Refills the list from the inbox, sorts it, brings the selection and the scroll bar back into
// range and then redraws. The lock is held throughout, and Home_Screen_Refresh_Modules takes it
// again inside, so it has to allow nesting on one thread.
void Home_Screen_Rebuild_List() {
    const cBPC_ScopedLock lock;
    Home_Screen_State& s = Home_State();
    s.list.Clear();
    s.list.Reallocate(Home_Screen_State::LIST_LIMIT);
    if (KT_Game_Core != nullptr) KT_Game_Core->informer.List_Delivered(&s.list);
    Home_Screen_Sort_List(s.list);
    const int32_t count = s.list.GetCount();
    // When the list has shrunk, the selection falls back to the last entry: row 5 of 3 messages
    // becomes 2. An empty list gives 0.
    if (s.selected_row >= count) s.selected_row = std::max(count - 1, 0);
    // A new day leaves no row selected: its first message is shown, so that the detail and the answer buttons
    // speak of the same message.
    if (s.selected_row < 0 && count > 0) s.selected_row = 0;
    if (s.scroll != nullptr) {
        s.scroll->SetPageRows(3);
        s.scroll->SetRange(count);
        if (s.scroll->GetDataIndex() >= count) s.scroll->SetListData(std::max(count - 1, 0));
    }
    Home_Screen_Refresh_Modules();
}

// Lays the messages from the scroll position onwards over the modules and sends the selected one
// to the detail panel. Run it after a change to the list, the scroll position or the selected row.
void Home_Screen_Refresh_Modules() {
    const cBPC_ScopedLock lock;
    Home_Screen_State& s = Home_State();
    // Home_Screen_Input raises this flag when the selected row changes. It is served before the
    // position is read below, because refreshing the scroll bar may clamp that position.
    if (s.refresh != 0) {
        Home_Refresh_Scroll();
        s.refresh = 0;
    }
    const int32_t count = s.list.GetCount();
    if (s.inbox_data != nullptr) s.inbox_data->SetActive(count > 0 ? 1 : 0);
    Home_Redraw(s.focus_marker);
    const int32_t position = s.scroll != nullptr ? s.scroll->GetDataIndex() : 0;
    cKT_IMBase* detail = nullptr;
    int32_t used = 0;
    // r walks the list while used counts the modules filled, so a message that does not resolve
    // costs no module and the next one moves up. The loop ends at the end of the list or when the
    // modules are full.
    for (int32_t r = 0; r < count - position && used < Home_Screen_State::MODULES; ++r) {
        cKT_IMBase* message = Home_Message_Of(s.list.GetAt(position + r));
        if (message == nullptr || !Home_Resolves(*message)) continue;
        Home_Module& module = s.modules[used++];
        if (module.menu != nullptr) module.menu->SetActive(1);
        Home_Screen_Fill_Module(message, module);
        Home_Text(module.info, message->Extra_Text.c_str());
        if (r == s.selected_row) detail = message;
    }
    for (int32_t n = used; n < Home_Screen_State::MODULES; ++n)
        if (s.modules[n].menu != nullptr) s.modules[n].menu->SetActive(0);
    // The detail stays null when the selected row was not among the messages laid out, and the
    // panel's text is then emptied.
    Home_Screen_Show_Detail(detail);
}

void Home_Screen_Fill_Module(cKT_IMBase* message, Home_Module& module) {
    if (message == nullptr) return;
    Home_Redraw(module.icon);
    Home_Redraw(module.badge);
    const Home_Module_Look look = Home_Screen_Module_Look(*message);
    // Nothing of an unresolved look is applied; the module keeps its former content apart from the
    // redraw asked for above.
    if (!look.resolves) return;
    Home_Texture(module.kind, look.kind_texture);
    if (look.coloured && module.colour != nullptr) module.colour->SetColour(look.colour);
    Home_Apply_Icon(module.icon, look.icon);
    Home_Apply_Icon(module.badge, look.badge);
    Home_Number_Texts(module.squad, look.squad_number);
    Home_Text(module.title, look.title.c_str());
}

// Fills the large panel from one message. The same text goes to info and to info_shadow, so the
// two must be changed together. Null empties both texts and leaves the pictures alone.
void Home_Screen_Show_Detail(cKT_IMBase* message) {
    Home_Screen_State& s = Home_State();
    if (message == nullptr) {
        // No message is shown: none of an earlier day's text stays.
        Home_Text(s.info, "");
        Home_Text(s.info_shadow, "");
        return;
    }
    Home_Text(s.info, message->Text.c_str());
    Home_Text(s.info_shadow, message->Text.c_str());
    Home_Redraw(s.item_small);
    Home_Redraw(s.item);
    const Home_Detail_Look look = Home_Screen_Detail_Look(*message);
    Home_Texture(s.staff_large, look.staff_texture);
    Home_Texture(s.staff_small, look.large_only ? 0 : look.staff_texture);
    Home_Apply_Icon(s.item_small, look.item_small);
    Home_Apply_Icon(s.item, look.item);
    Home_Number_Texts(s.number, look.number);
}

// First brings the selected row into line with the module that holds the focus marker, then, on an
// accept press, acts according to the focused button. The marker's parent element tells which
// module it is in; if that is none of the modules, both steps are skipped.
void Home_Screen_Input() {
    Home_Screen_State& s = Home_State();
    cUI_Base* frame = s.focus_marker != nullptr ? s.focus_marker->GetParent() : nullptr;
    if (frame == nullptr) return;
    int32_t found = -1;
    for (int32_t n = 0; n < Home_Screen_State::MODULES; ++n)
        if (s.modules[n].frame == frame) found = n;
    if (found < 0) return;
    const auto usable = [&](int32_t n) {
        const cUI_Base* f = s.modules[n].frame;
        return f != nullptr && f->IsActive() && f->IsVisible();
    };
    int32_t row = found;
    // When the marker sits in a hidden module, the nearest usable one above it is taken: from
    // module 2, with 1 hidden and 0 shown, the row becomes 0. If none is usable, the row stays
    // where the marker is.
    if (found != 0 && !usable(found)) {
        for (int32_t n = found - 1; n >= 0; --n)
            if (usable(n)) {
                row = n;
                break;
            }
    }
    if (row != s.selected_row) s.refresh = 1;
    s.selected_row = row;

    if (FR_Frame_Input_Code == nullptr || *FR_Frame_Input_Code != UI_INPUT_ACCEPT) return;
    cKT_IMBase* message = Home_Screen_Selected_Message();
    if (message == nullptr || KT_Game_Core == nullptr) return;
    // The ID is taken before any action runs. An action may remove the message and leave the
    // pointer stale, so the removals below look it up again by this ID.
    const cID id = Home_Message_ID(message);
    if (s.scene != nullptr) {
        s.scene->SetSelectedID(id);
        if (cUI_FlowNode* node = s.scene->GetFlowNode()) node->SetContextID(id);
    }
    const cUI_System* ui = cUI_System::Get();
    const cUI_Base* focus = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    if (focus == nullptr) return;
    const cKT_ISMessageTemplate* type_template = Home_Type_Template(*message);
    const bool open_action = type_template != nullptr && type_template->Open_Action != nullptr;
    const bool question = Home_Screen_Message_Kind(*message) == KT_MESSAGE_ACCEPT_REJECT;
    const bool answer_only = Home_Screen_Answer_Only(*message);
    // The yes button comes here only when the type has an open action; without one it falls
    // through to the talk branch further down. This test must therefore stay first.
    if (focus == s.button_yes && open_action) {
        Home_Sound();
        // The action runs only for an unread message, but a read one is removed just the same.
        if (!Home_Read(*message)) cKT_ISMessageTemplate::Run_Open_Action(message, type_template);
        Home_Remove(KT_Game_Core->informer.Get_Message(id.GetItemIndex()));
    } else if (focus == s.button_no) {
        Home_Sound();
        if (question && !answer_only) {
            cKT_ISMessageTemplate::Run_Accept_Action(message, type_template);
            Home_Remove(KT_Game_Core->informer.Get_Message(id.GetItemIndex()));
            s.refresh = 1;
        }
    } else if (focus == s.button_talk || focus == s.button_yes) {
        Home_Sound();
        Home_Screen_Play_Message_Animation(message);
        // A question with a real answer leaves the inbox once its animation has been started. Any
        // other message stays, and only the scroll bar is refreshed.
        if (question && !answer_only) {
            Home_Remove(KT_Game_Core->informer.Get_Message(id.GetItemIndex()));
        } else {
            Home_Refresh_Scroll();
        }
    } else if (focus == s.button_confirm) {
        cIPES_System::Get().PlaySoundByID(4, 14002, false, 1.0f, 1.0f);
        if (!Home_Read(*message)) cKT_ISMessageTemplate::Run_Open_Action(message, type_template);
        Home_Remove(KT_Game_Core->informer.Get_Message(id.GetItemIndex()));
    }
}

// Starts the animation that belongs to a message, unless it has already been read. The inbox's
// current message is set before the animation is looked up, so it changes even when the type has
// none.
void Home_Screen_Play_Message_Animation(cKT_IMBase* message) {
    Home_Screen_State& s = Home_State();
    if (message == nullptr || Home_Read(*message) || KT_Game_Core == nullptr) return;
    const cID id = Home_Message_ID(message);
    KT_Game_Core->informer.current_message = id.GetItemIndex();
    const Home_Animation a =
        Home_Screen_Message_Animation(message->Type, message->Template != nullptr ? message->Template->Index : 0);
    if (a.element == nullptr) return;
    // Compares the text of the names, not their pointers. Any name other than the two spawners
    // means the master spawner, so a new element name needs a branch of its own.
    cUI_Base* element = std::string(a.element) == "poly_spawner1"   ? s.spawner1
                        : std::string(a.element) == "poly_spawner2" ? s.spawner2
                                                                    : s.master_spawner;
    // These two types hand their attached object to the flow as the forced context, and do so
    // before the event block starts.
    if (message->Type == 851 || message->Type == 1754) {
        const cUI_System* ui = cUI_System::Get();
        if (cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr) flow->Set_Forced_Context(cID::FromValue(message->Extra_ID));
    }
    cUI_EVB* block = element != nullptr ? element->FindEventBlock(a.block) : nullptr;
    // A missing element, an unknown block number or a block that is not a sequence ends the call
    // quietly, after the current message has been set.
    if (block == nullptr || !block->IsSequence()) return;
    element->RestartEventBlock(a.block, 1);
    block->Run(0.0f, 2.0f);
}
