/** @file cUI_Ani.cpp The animation command's common part: copying, reading its header, the instant rule. */
#include "cUI_Ani.h"

#include "cUI_Ani_Sys.h"

void cUI_Ani::Read(const cUI_AniHeader& header, cBPC_Reader&) {
    SetTimes(header.start, header.end);
    channel = header.Channel();
    code = header.Code();
}

void cUI_Ani::CopyBase(const cUI_Ani& other) {
    if (&other == this) return;
    channel = other.channel;
    code = other.code;
    SetTimes(other.start, other.end);
}

void cUI_Ani::ApplyInstant() {
    if (sequence != nullptr) sequence->SetClock(static_cast<float>(end));
}
