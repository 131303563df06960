/** @file cKT_ScoreSystem.cpp The manager score: awards by kind in six categories, periods, levels and the SCORESYS block. */
#include "cKT_ScoreSystem.h"

#include <bit>
#include <cmath>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cSS_System.h"

namespace {
// Collects score awards in six category sums, adds them to a running total when a period is
// rolled, and turns a total into a level. Award looks the kind up in the registry, so a kind must
// be registered before it can score. The total changes at Roll_Period, not at each award. The save
// block carries the totals and the category sums, but not the registered kinds, which must be
// registered separately.
constexpr const char* SCORESYSTEM_SOURCE = "cKT_ScoreSystem";
constexpr int32_t SCORESYSTEM_LINE_NO_DATA = 481;
constexpr int32_t SCORESYSTEM_LINE_CORRUPT = 490;
constexpr const char* SCORESYSTEM_TAG = "SCORESYS";
constexpr double TOP_SCORE = 1500000.0;

// Percentages of the top score at which the levels turn, two to a level; kept in single precision.
constexpr float PERCENTAGES[100] = {
    0.05f,  0.06f,  0.10f,  0.15f,  0.19f,  0.24f,  0.29f,  0.35f,  0.40f,  0.46f,  0.52f,  0.59f,  0.66f,
    0.73f,  0.80f,  0.88f,  0.97f,  1.05f,  1.15f,  1.24f,  1.34f,  1.45f,  1.56f,  1.68f,  1.80f,  1.93f,
    2.06f,  2.21f,  2.36f,  2.51f,  2.68f,  2.85f,  3.03f,  3.22f,  3.42f,  3.63f,  3.85f,  4.09f,  4.33f,
    4.58f,  4.85f,  5.13f,  5.43f,  5.74f,  6.07f,  6.41f,  6.77f,  7.14f,  7.54f,  7.96f,  8.39f,  8.85f,
    9.33f,  9.84f,  10.37f, 10.93f, 11.51f, 12.13f, 12.77f, 13.45f, 14.16f, 14.91f, 15.70f, 16.52f, 17.38f,
    18.29f, 19.25f, 20.25f, 21.30f, 22.40f, 23.56f, 24.78f, 26.06f, 27.40f, 28.81f, 30.29f, 31.84f, 33.47f,
    35.18f, 36.98f, 38.87f, 40.85f, 42.93f, 45.12f, 47.41f, 49.82f, 52.35f, 55.01f, 57.80f, 60.73f, 63.80f,
    67.03f, 70.42f, 73.98f, 77.72f, 81.65f, 85.77f, 90.10f, 94.64f, 100.0f,
};

// The value's exact bits go out as two 32-bit words, low word first; Get_F64 must read them in the
// same order.
void Put_F64(cBPC_Writer& out, const char* field, double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    out.PutU32(field, static_cast<uint32_t>(bits));
    out.PutU32(field, static_cast<uint32_t>(bits >> 32));
}
double Get_F64(cBPC_Reader& in, const char* field) {
    const uint64_t low = in.U32(field);
    const uint64_t high = in.U32(field);
    return std::bit_cast<double>(low | (high << 32));
}
}  // namespace

cKT_ScoreSystem::cKT_ScoreSystem() { Clear_Sums(); }

void cKT_ScoreSystem::Clear_Sums() {
    total = 0.0;
    reserved = 0;
    period_sum = 0.0;
    for (double& sum : category_sums) sum = 0.0;
    closed = 1;
}

// Returns the category that was credited, or -1 with nothing changed when the kind is unknown. The
// points show up in the total only after Roll_Period.
int32_t cKT_ScoreSystem::Award(cID kind) {
    const cKT_ScoreReg* reg = kinds.Find(kind);
    if (reg == nullptr || reg->category < 0 || reg->category >= cKT_ScoreReg::CATEGORIES) return -1;
    category_sums[reg->category] += reg->points;
    period_sum += reg->points;
    return reg->category;
}

double cKT_ScoreSystem::Roll_Period() {
    // The old total is kept before the sums are added, so the difference between the two is what
    // the period brought.
    previous_total = total;
    for (double& sum : category_sums) {
        total += sum;
        // Each sum is emptied once counted, so a second roll without new awards adds nothing.
        sum = 0.0;
    }
    closed = 1;
    return total;
}

// Finds the first threshold above the score; each pair of thresholds makes one level. A score of
// 1,000 passes 750 and 900 and stops at 1,500, which is entry 2, so the level is 2 / 2 + 1 = 2. A
// score equal to a threshold has passed it.
int32_t cKT_ScoreSystem::Get_Level(double score) const {
    if (score == CURRENT) score = total;
    for (int32_t i = 0; i < 100; ++i) {
        const float threshold = PERCENTAGES[i] / 100.0f * static_cast<float>(TOP_SCORE);
        if (static_cast<double>(threshold) > score) return i / 2 + 1;
    }
    return LEVELS;
}

void cKT_ScoreSystem::Reset() {
    Clear_Sums();
    // The kinds are emptied on one reset only, so those registered afterwards survive later
    // resets.
    if (!kinds_emptied) {
        kinds.Clear();
        kinds_emptied = true;
    }
}

// The fields take 72 bytes: 16 for the two totals, 8 for the reserved word and its padding, and 48
// for the six sums. Serialise_In reads them in this same order, so a change here needs the same
// change there.
int32_t cKT_ScoreSystem::Serialise_Out() const {
    uint8_t record[RECORD_SIZE] = {};
    cBPC_Writer out(record, sizeof record);
    Put_F64(out, "total", total);
    Put_F64(out, "previous total", previous_total);
    out.PutU32("reserved", reserved);
    out.PutU32("padding", 0);
    for (double sum : category_sums) Put_F64(out, "category sum", sum);
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(RECORD_SIZE, SCORESYSTEM_TAG, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    ss.WriteBytes(record, RECORD_SIZE);
    return BPC_Error().GetCurrent();
}

int32_t cKT_ScoreSystem::Serialise_In() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(SCORESYSTEM_TAG, RECORD_SIZE, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (ss.GetCount() == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, SCORESYSTEM_SOURCE, SCORESYSTEM_LINE_NO_DATA);
    uint8_t record[RECORD_SIZE] = {};
    ss.ReadBytes(record, RECORD_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    cBPC_Reader in(record, sizeof record);
    // Everything is read into locals first, so a block that fails a check leaves the present score
    // untouched.
    const double new_total = Get_F64(in, "total");
    const double new_previous = Get_F64(in, "previous total");
    const uint32_t new_reserved = in.U32("reserved");
    in.Skip("padding", 4);
    double sums[cKT_ScoreReg::CATEGORIES] = {};
    for (double& sum : sums) sum = Get_F64(in, "category sum");
    // A score that is no number would stay one through every period and rank the manager at the top level.
    bool finite = std::isfinite(new_total) && std::isfinite(new_previous);
    for (double sum : sums) finite = finite && std::isfinite(sum);
    // Marking the reader as failed sends bad numbers down the same corrupt-load path as a record
    // that could not be read.
    if (!finite) in.Fail("score", "not a finite number");
    if (in.Failed()) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, SCORESYSTEM_SOURCE, SCORESYSTEM_LINE_CORRUPT);
    total = new_total;
    previous_total = new_previous;
    reserved = new_reserved;
    for (int32_t i = 0; i < cKT_ScoreReg::CATEGORIES; ++i) category_sums[i] = sums[i];
    closed = 1;
    return BPC_Error().GetCurrent();
}

// The one shared instance is built on the first call and lives until the program ends.
cKT_ScoreSystem& KT_ScoreSystem() {
    static cKT_ScoreSystem system;
    return system;
}
