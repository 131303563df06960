/** @file KT_Pick_Only_Handlers.cpp The handlers that only choose a wording, and the fired-staff messages. */
#include "KT_Pick_Only_Handlers.h"

#include <array>
#include <cstddef>
#include <utility>

#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Text_Context.h"

namespace {

// Maps message types to the templates they may use and registers one handler for each. PICKS holds
// a row for each type that needs no arguments; the compiler makes one Pick_Only function per row,
// and PICK_HANDLERS keeps them in the same order, so a type and its handler share an index. The
// fired-staff types have their own handler, which checks the person in the message before drawing.
// KT_Pick_Only_List reads the same table, so what it reports matches what the handlers draw from.
struct Pick_Row {
    int32_t type;
    // Must equal the number of templates written in list. The entries after them are zero and are
    // not drawn from as long as this count is right.
    int32_t count;
    // Five is the longest choice in the table; a longer one needs a larger array.
    int32_t list[5];
};

// A type with one template draws nothing; every other takes one draw.
constexpr Pick_Row PICKS[] = {
    // Messages that need nothing from their poster.
    {19, 3, {19, 20, 21}},
    {22, 3, {22, 23, 24}},
    {31, 3, {31, 32, 33}},
    {245, 3, {245, 246, 247}},
    {301, 3, {301, 302, 303}},
    {304, 3, {304, 305, 306}},
    {313, 3, {313, 314, 315}},
    {316, 3, {316, 317, 318}},
    {349, 3, {349, 350, 351}},
    {550, 3, {550, 551, 552}},
    {650, 3, {650, 651, 652}},
    {653, 3, {653, 654, 655}},
    {656, 3, {656, 657, 658}},
    {659, 3, {659, 660, 661}},
    {709, 3, {709, 710, 711}},
    {712, 3, {712, 713, 714}},
    {715, 3, {715, 716, 717}},
    {718, 3, {718, 719, 720}},
    {721, 3, {721, 722, 723}},
    {724, 3, {724, 725, 726}},
    {730, 3, {730, 731, 732}},
    {795, 3, {795, 796, 797}},
    {987, 5, {987, 988, 989, 990, 991}},
    {1194, 3, {1194, 1195, 1196}},
    {1481, 3, {1481, 1482, 1483}},
    {1496, 3, {1496, 1497, 1498}},
    {1563, 2, {1563, 1564}},
    {1565, 2, {1565, 1566}},
    {1567, 2, {1567, 1568}},
    {1599, 3, {1599, 1600, 1601}},
    {1602, 3, {1602, 1603, 1604}},
    {1666, 2, {1666, 1666}},
    {1668, 2, {1668, 1669}},
    {1742, 2, {1742, 1743}},
    {3020, 1, {3020}},
    {3021, 1, {3021}},
    {3022, 1, {3022}},
    {3027, 3, {3027, 3028, 3029}},
    {3033, 2, {3033, 3034}},
    {3035, 3, {3035, 3036, 3037}},
    {3038, 3, {3038, 3039, 3040}},
    {3081, 1, {3081}},
    {3082, 1, {3082}},
    {3083, 1, {3083}},
    {3134, 2, {3134, 3135}},
    {3137, 3, {3137, 3138, 3139}},
    {3180, 3, {3180, 3181, 3182}},
    {3187, 2, {3187, 3188}},
    {3189, 3, {3189, 3190, 3191}},
    {3202, 3, {3202, 3203, 3204}},
    {3220, 3, {3220, 3221, 3222}},
    {3226, 2, {3226, 3227}},
    {3228, 2, {3228, 3229}},
    {3230, 2, {3230, 3231}},
    {3232, 2, {3232, 3233}},
    {3234, 2, {3234, 3235}},
    {3239, 3, {3239, 3240, 3241}},
    // Staff remarks, most of them also spoken during a live match.
    {727, 3, {727, 728, 729}},
    {1093, 5, {1093, 1094, 1095, 1096, 1097}},
    {1098, 3, {1098, 1099, 1100}},
    {1101, 2, {1101, 1102}},
    {1103, 2, {1103, 1104}},
    {1105, 2, {1105, 1106}},
    {1107, 2, {1107, 1108}},
    {1109, 2, {1109, 1110}},
    {1111, 2, {1111, 1112}},
    {1113, 2, {1113, 1114}},
    {1115, 4, {1115, 1116, 1116, 1118}},
    {1119, 4, {1119, 1120, 1121, 1122}},
    {1123, 4, {1123, 1124, 1125, 1126}},
    {1127, 3, {1127, 1128, 1129}},
    {1130, 3, {1130, 1131, 1132}},
    {1133, 3, {1133, 1134, 1135}},
    {1136, 3, {1136, 1137, 1138}},
    {1139, 3, {1139, 1140, 1141}},
    {1142, 3, {1142, 1143, 1144}},
    {1145, 3, {1145, 1146, 1147}},
    {1148, 3, {1148, 1149, 1150}},
    {1151, 3, {1151, 1152, 1153}},
    {1154, 3, {1154, 1155, 1156}},
    {1157, 3, {1157, 1158, 1159}},
    {1160, 5, {1160, 1161, 1162, 1163, 1164}},
    {1165, 5, {1165, 1166, 1167, 1168, 1169}},
    {1176, 3, {1176, 1177, 1178}},
    {1179, 3, {1179, 1180, 1181}},
    {1182, 3, {1182, 1183, 1184}},
    {1185, 3, {1185, 1186, 1187}},
    {1188, 3, {1188, 1189, 1190}},
    {1191, 3, {1191, 1192, 1193}},
};
// Taken from the table itself, so a new row gets its handler and its registration without a second
// edit.
constexpr size_t PICK_COUNT = std::size(PICKS);

// The row is a template argument because a handler receives only the message arguments and the
// output slot, with nothing to tell it which type it serves.
template <size_t I>
int32_t Pick_Only(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    const Pick_Row& row = PICKS[I];
    return kt_handler::Accept(row.count == 1 ? kt_handler::Fixed(row.list[0]) : kt_handler::Draw_List(row.list, row.count),
                              out);
}

// Expands the indexes 0, 1, 2 and so on into Pick_Only<0>, Pick_Only<1>, Pick_Only<2>, at compile
// time. Element i therefore serves row i of PICKS, which the registration loop relies on.
template <size_t... I>
constexpr std::array<KT_MessageHandlerFunction, sizeof...(I)> Pick_Handlers(std::index_sequence<I...>) {
    return {Pick_Only<I>...};
}
constexpr auto PICK_HANDLERS = Pick_Handlers(std::make_index_sequence<PICK_COUNT>());

// The staff member is shown even when refused: Add_Message keeps that slot for the next message.
template <const uint16_t& STAFF_TYPE, int32_t FIRST>
int32_t Fired_Staff(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The person is taken from argument 1 and goes into the text context before the type check.
    const cID staff = kt_handler::Argument(args, 1);
    KT_Text_Context().staff = staff;
    if (!kt_handler::Is_Typed(staff, STAFF_TYPE)) return kt_handler::REFUSE_DERIVED;
    // Three consecutive templates, the first of them numbered like the type: 519 draws from 519,
    // 520 and 521.
    const int32_t list[] = {FIRST, FIRST + 1, FIRST + 2};
    return kt_handler::Accept(kt_handler::Draw_List(list), out);
}

}  // namespace

// Both arrays are walked with one index. The fired-staff types are set apart from the table
// because they read an argument and can refuse. Their staff type is passed by reference, so its
// value is read when a message arrives and not at registration.
void KT_Register_Pick_Only_Handlers() {
    for (size_t i = 0; i < PICK_COUNT; ++i) cKT_InformerSystem::Set_Handler(PICKS[i].type, PICK_HANDLERS[i]);
    cKT_InformerSystem::Set_Handler(519, Fired_Staff<KTCORE_TYPEID_Scout, 519>);
    cKT_InformerSystem::Set_Handler(522, Fired_Staff<KTCORE_TYPEID_Physio, 522>);
    cKT_InformerSystem::Set_Handler(525, Fired_Staff<KTCORE_TYPEID_Coach, 525>);
}

// Searches the rows one by one and hands out a pointer into the constant table, which the caller
// must not free. For an unknown type the result is 0 and *list keeps its old value.
int32_t KT_Pick_Only_List(int32_t type, const int32_t** list) {
    for (const Pick_Row& row : PICKS) {
        if (row.type != type) continue;
        // A caller that wants only the count may pass null.
        if (list != nullptr) *list = row.list;
        return row.count;
    }
    return 0;
}
