/** @file KT_Prefs.cpp "prefs.bin": read field by field through the bounded reader, checked, written whole or not at all. */
#include "KT_Prefs.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cBPC_System.h"
#include "cBPC_Writer.h"

int32_t KT_Option_Match_Speed = 1;
int32_t KT_Option_Instant_Result = 0;
int32_t KT_Option_Staff_Alerts = 1;
int32_t KT_Option_Event_Popups = 1;
int32_t KT_Option_Graphics = 1;

namespace {
// The file is shared between players: every value is checked before the quality indexes resource sets.
float Prefs_Volume(float value) { return std::isnan(value) ? KT_Prefs::DEFAULT_VOLUME : std::clamp(value, 0.0f, 1.0f); }

int32_t Prefs_Choice(int32_t value, int32_t lo, int32_t hi, int32_t fallback) {
    return value >= lo && value <= hi ? value : fallback;
}

// A preferences file that cannot be opened is no error; a fatal error stays, whatever happened to the file.
void Prefs_ForgetOpenFailure() {
    if (!BPC_Error().IsFatal()) BPC_Error().ClearError();
}
}  // namespace

KT_Prefs& KT_Preferences() {
    static KT_Prefs prefs;
    return prefs;
}

void KT_Prefs::Reset() {
    volume[0] = volume[1] = DEFAULT_VOLUME;
    match_speed = 1;
    instant_result = 0;
    match_presentation = 1;
    event_popups = 1;
    for (cID& id : hub_widgets) id.Clear();
    stored_quality = BPC_QUALITY_MEDIUM;
    loaded = 0;
}

std::string KT_Prefs::Path() {
    const cBPC_String& folder = BPC_Paths().GetUserFolder();
    if (folder.IsEmpty()) return {};
    std::string path = std::string(folder.c_str()) + "/prefs.bin";
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//")) path.erase(at, 1);
    return path;
}

void KT_Prefs::Decode(const uint8_t* bytes, size_t size) {
    cBPC_Reader in(bytes, std::min(size, SIZE));
    // A short file keeps the defaults of the fields it does not hold whole.
    // Volumes are read as raw bits: a volume that is not a number takes its default below rather than
    // refusing the rest of the record.
    auto f32 = [&in](const char* field, float& value) {
        if (in.Remaining() >= 4) value = std::bit_cast<float>(in.U32(field));
    };
    auto i32 = [&in](const char* field, int32_t& value) {
        if (in.Remaining() >= 4) value = in.I32(field);
    };
    f32("volume 1", volume[0]);
    f32("volume 2", volume[1]);
    i32("match speed", match_speed);
    i32("instant result", instant_result);
    i32("match presentation", match_presentation);
    i32("event pop-ups", event_popups);
    for (cID& id : hub_widgets)
        if (in.Remaining() >= 4) id = cID::FromValue(in.U32("hub widget"));
    i32("stored quality", stored_quality);

    volume[0] = Prefs_Volume(volume[0]);
    volume[1] = Prefs_Volume(volume[1]);
    match_speed = Prefs_Choice(match_speed, 1, 2, 1);
    instant_result = Prefs_Choice(instant_result, 0, 1, 0);
    match_presentation = Prefs_Choice(match_presentation, 0, 1, 1);
    event_popups = Prefs_Choice(event_popups, 0, 1, 1);
    stored_quality = Prefs_Choice(stored_quality, BPC_QUALITY_LOW, BPC_QUALITY_HIGH, BPC_QUALITY_MEDIUM);
}

void KT_Prefs::Encode(uint8_t (&out)[SIZE]) const {
    cBPC_Writer w(out, SIZE);
    w.PutF32("volume 1", volume[0]);
    w.PutF32("volume 2", volume[1]);
    w.PutI32("match speed", match_speed);
    w.PutI32("instant result", instant_result);
    w.PutI32("match presentation", match_presentation);
    w.PutI32("event pop-ups", event_popups);
    for (const cID& id : hub_widgets) w.PutU32("hub widget", id.GetValue());
    w.PutI32("stored quality", stored_quality);
}

int32_t KT_Prefs::Load() {
    Reset();
    const std::string path = Path();
    cBPC_File file;
    if (path.empty() || file.Open(path.c_str(), BPC_FILE_READ_BINARY) == nullptr) {
        Prefs_ForgetOpenFailure();
        return BPC_Error().GetCurrent();
    }
    uint8_t bytes[SIZE] = {};
    const int32_t got = file.Read(bytes, 1, static_cast<int32_t>(SIZE));
    file.Close();
    Decode(bytes, got > 0 ? static_cast<size_t>(got) : 0);
    loaded = 1;
    return BPC_Error().GetCurrent();
}

int32_t KT_Prefs::Save() {
    uint8_t bytes[SIZE] = {};
    Encode(bytes);
    const std::string path = Path();
    cBPC_File file;
    if (path.empty() || file.Open(path.c_str(), BPC_FILE_WRITE_BINARY) == nullptr) {
        Prefs_ForgetOpenFailure();
        return BPC_Error().GetCurrent();
    }
    file.Write(bytes, 1, static_cast<int32_t>(SIZE));
    file.Close();
    return BPC_Error().GetCurrent();
}

int32_t KT_Prefs::Store_From_Game(const cKT_Prefs_Game& game) {
    volume[0] = game.Get_Volume(0);
    volume[1] = game.Get_Volume(1);
    match_speed = KT_Option_Match_Speed;
    instant_result = KT_Option_Instant_Result;
    match_presentation = KT_Option_Staff_Alerts;
    event_popups = KT_Option_Event_Popups;
    stored_quality = KT_Option_Graphics != 0 ? BPC_QUALITY_MEDIUM : BPC_QUALITY_LOW;
    // At low quality there are no widgets: the slots are not kept.
    const bool widgets = BPC_System().GetQuality() != BPC_QUALITY_LOW;
    for (int32_t slot = 0; slot < HUB_SLOTS; ++slot) hub_widgets[slot] = widgets ? game.Get_Hub_Widget(slot) : cID();
    Save();
    return 1;
}
