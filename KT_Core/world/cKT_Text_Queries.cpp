/** @file cKT_Text_Queries.cpp The texts of the game's own entities, and the installed instance. */
#include "cKT_Text_Queries.h"

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cBPC_String.h"
#include "cESYS_Base.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"
#include "cKT_TypeInfo.h"
#include "cKT_TypeInfo_Lookups.h"

namespace {

// Finds the names and texts that game texts show, starting from IDs. Callers go through
// KT_Text_Queries, which picks the installed instance or a built-in one; the pointer here does not
// own its object, so the installer must pass null before destroying it. The built-in answers go to
// resolved entities, club queries or type information, and turn a failed lookup into an empty
// text, an empty ID or false.
cKT_Text_Queries* g_text_queries_installed = nullptr;

// A std::string must not be built from a null pointer, so null becomes the empty text.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

std::string Display_Name(cID id) {
    cBPC_String name;
    if (cKT_TypeInfo::Get_Display_Name(id, &name) == 0 || name.GetText() == nullptr) return "";
    return name.GetText();
}

bool Person_Texts(cID id, cKT_Person_Texts* out) {
    const auto* person = dynamic_cast<const cKT_Person*>(ESYS_ResolveEntity(id));
    // An ID that resolves to nothing also ends here, since a dynamic_cast of null gives null. *out
    // is then left as it was.
    if (person == nullptr || out == nullptr) return false;
    *out = cKT_Person_Texts{};
    // Name texts may share one buffer in the person: copy each before asking for the next.
    out->first = Text(person->Get_Firstname_Text());
    out->last = Text(person->Get_Lastname_Text());
    out->active = person->Is_Active() != 0;
    if (const auto* player = dynamic_cast<const cKT_Player*>(person)) {
        const cDBString* known = player->Get_Known_As_DBString();
        // Either source is enough: a known-as row, or an overlay on the known-as string.
        out->known_as = player->Has_Known_As_Row() || (known != nullptr && known->HasOverlay());
    }
    return true;
}

}  // namespace

bool cKT_Text_Queries::Get_Person_Texts(cID person, cKT_Person_Texts* out) { return Person_Texts(person, out); }

cID cKT_Text_Queries::Get_Current_User() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.id : cID();
}

std::string cKT_Text_Queries::Get_Position_Group_Text(cID player) {
    const cKT_Player* p = cKT_Player::Resolve(player);
    if (p == nullptr) return "";
    // The call below needs its leading :: because the member of the same name would otherwise hide
    // the global function.
    char text[128] = {};
    ::Get_Position_Group_Text(p->Get_Position(), text, sizeof text);
    return text;
}

std::string cKT_Text_Queries::Get_Injury_Name(cID player) {
    const cKT_Player* p = cKT_Player::Resolve(player);
    return p != nullptr ? Text(p->Get_Injury().Get_Name()) : "";
}

std::string cKT_Text_Queries::Get_Injury_Text(cID player) {
    const cKT_Player* p = cKT_Player::Resolve(player);
    return p != nullptr ? Text(p->Get_Injury().Get_Text()) : "";
}

// The type is tested first because Display_Name also answers for other kinds of ID.
std::string cKT_Text_Queries::Get_Club_Short_Name(cID club) { return Is_Club_ID(club) ? Display_Name(club) : ""; }

cID cKT_Text_Queries::Get_Club_Stadium(cID club) {
    cKT_TypeInfo_Club_Facts facts;
    return Is_Club_ID(club) && KT_TypeInfo_Lookups().Get_Club_Facts(club, &facts) ? facts.stadium : cID();
}

bool cKT_Text_Queries::Get_Chairman_Texts(cID club, cKT_Person_Texts* out) {
    cKT_Club_Player_Facts facts;
    if (!Is_Club_ID(club) || !KT_Club_Queries().Get_Player_Facts(club, &facts)) return false;
    // The club's facts give just the chairman's ID, so the names come from resolving that person.
    return Person_Texts(facts.chairman, out);
}

std::string cKT_Text_Queries::Get_Stadium_Name(cID stadium) {
    return Is_Stadium_ID(stadium) ? Display_Name(stadium) : "";
}

std::string cKT_Text_Queries::Get_Competition_Name(int32_t index) {
    // The index must fit the ID's 16-bit item part; without the upper limit, 65537 would wrap to 1
    // and name another competition.
    if (index <= 0 || index > 0xFFFF) return "";
    std::string text;
    return KT_TypeInfo_Lookups().Get_Text(cID(KTCORE_TYPEID_League, static_cast<uint16_t>(index)), &text) ? text : "";
}

std::string cKT_Text_Queries::Get_Country_Name(cID country) {
    return country.GetTypeIndex() == KTCORE_TYPEID_Country ? Display_Name(country) : "";
}

cKT_Text_Queries& KT_Text_Queries() {
    static cKT_Text_Queries own;
    return g_text_queries_installed != nullptr ? *g_text_queries_installed : own;
}

void KT_Set_Text_Queries(cKT_Text_Queries* queries) { g_text_queries_installed = queries; }
