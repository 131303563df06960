/** @file NDS_Primers.cpp The table of registration steps this library fills. */
#include "NDS_Primers.h"

#include <cstdint>

#include "NDS_Player_Primers.h"
#include "cNDS_System.h"

namespace {
struct NDS_Primers_Step {
    int32_t step;
    NDS_StepRegistrar registrar;
};
// Each primer group adds its step here.
constexpr NDS_Primers_Step kNDS_Primers_Steps[] = {
    {20, NDS_Register_Player_Primers},
};
}  // namespace

void NDS_InstallPrimers() {
    for (const NDS_Primers_Step& s : kNDS_Primers_Steps)
        if (s.registrar != nullptr) cNDS_System::Set_Step_Registrar(s.step, s.registrar);
}
