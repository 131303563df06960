/** @file KTME_Plays.cpp The list of current plays by code: each code holds its own stand-in until its play exists. */
#include "KTME_Plays.h"

#include <array>
#include <utility>

int32_t KTME_Last_Stand_In_Play = 0;

namespace {

template <int32_t CODE>
int32_t Stand_In_Play(cKTME_Player*) {
    KTME_Last_Stand_In_Play = CODE;
    return 1;
}

template <int32_t... CODES>
constexpr auto Make_List(std::integer_sequence<int32_t, CODES...>) {
    return std::array<KTME_CurrentPlayFunction, KTME_PLAY_SLOTS>{nullptr, &Stand_In_Play<CODES + 1>...};
}

}  // namespace

const KTME_CurrentPlayFunction* KTME_Play_List() {
    static const auto list = Make_List(std::make_integer_sequence<int32_t, KTME_PLAY_SLOTS - 1>());
    return list.data();
}
