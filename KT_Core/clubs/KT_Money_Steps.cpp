/** @file KT_Money_Steps.cpp Amounts of money rounded to the step their size calls for. */
#include "KT_Money_Steps.h"

#include <iterator>

namespace {

// One band of a table. Rows must run from the highest threshold down, because Step_In takes the
// first one that lies below the amount.
struct Row {
    int64_t above;
    int64_t step;
};

constexpr Row TABLE_0[] = {{1000000, 25000}, {500000, 10000}, {100000, 1000}, {75000, 5000},
                           {50000, 2500},    {5000, 1000},    {0, 250}};
constexpr Row TABLE_1[] = {{20000000, 500000}, {10000000, 250000}, {1000000, 100000}, {500000, 25000},
                           {100000, 10000},    {20000, 5000},      {10000, 1000},     {0, 500}};

template <size_t N>
int64_t Step_In(const Row (&rows)[N], int64_t amount) {
    // The comparison is strict, so an amount on a threshold belongs to the band under it: in table
    // 0, 100000 steps by 5000 but 100001 by 1000.
    for (const Row& row : rows)
        if (amount > row.above) return row.step;
    // Nothing lies below 0 or a negative amount: it takes the smallest step.
    return rows[N - 1].step;
}

int64_t Step_Of(int32_t table, int64_t amount) { return table == 1 ? Step_In(TABLE_1, amount) : Step_In(TABLE_0, amount); }

// The count of steps nearest to the amount (half a step rounds up), and the step.
int64_t Steps_Near(int32_t table, int64_t amount, int64_t* step) {
    *step = Step_Of(table, amount);
    // In table 0, 61250 has step 2500: (61250 + 1250) / 2500 is 25 steps, so it rounds up to
    // 62500.
    return (amount + *step / 2) / *step;
}

// Rounding up can pass the 32-bit top: INT32_MAX in table 1 becomes 4295 steps of 500000, which is
// 2147500000, and is cut back.
int32_t Clamp_I32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Step_Down reaches -1 steps for an amount under half a step; that ends at 0 here instead of
// wrapping.
uint32_t Clamp_U32(int64_t value) {
    if (value > static_cast<int64_t>(UINT32_MAX)) return UINT32_MAX;
    return value < 0 ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

uint32_t Smallest_Step(int32_t table) { return static_cast<uint32_t>(Step_Of(table, 0)); }

int32_t Step_Money(int32_t table, int32_t amount) {
    const int64_t value = amount == 0 ? Smallest_Step(table) : amount;
    int64_t step = 0;
    return Clamp_I32(Steps_Near(table, value, &step) * step);
}

int32_t Step_Money_Up(int32_t table, int32_t amount) {
    const int64_t value = amount == 0 ? Smallest_Step(table) : amount;
    int64_t step = 0;
    return Clamp_I32((Steps_Near(table, value, &step) + 1) * step);
}

uint32_t Round_To_Step(int32_t table, uint32_t amount) {
    int64_t step = 0;
    return Clamp_U32(Steps_Near(table, amount, &step) * step);
}

uint32_t Step_Up(int32_t table, uint32_t amount) {
    int64_t step = 0;
    return Clamp_U32((Steps_Near(table, amount, &step) + 1) * step);
}

// The step comes from the starting amount's band, so up and down need not undo each other: in
// table 0, 500000 goes up to 501000, which goes down to 490000.
uint32_t Step_Down(int32_t table, uint32_t amount) {
    int64_t step = 0;
    return Clamp_U32((Steps_Near(table, amount, &step) - 1) * step);
}

uint32_t Dec_Value(int32_t table, uint32_t amount) {
    return Step_Down(table, amount == 0 ? Smallest_Step(table) : amount);
}
