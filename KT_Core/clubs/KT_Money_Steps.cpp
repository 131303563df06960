/** @file KT_Money_Steps.cpp Amounts of money rounded to the step their size calls for. */
#include "KT_Money_Steps.h"

#include <iterator>

namespace {

struct Row {
    int32_t above;
    int32_t step;
};

constexpr Row TABLE_0[] = {{1000000, 25000}, {500000, 10000}, {100000, 1000}, {75000, 5000},
                           {50000, 2500},    {5000, 1000},    {0, 250}};
constexpr Row TABLE_1[] = {{20000000, 500000}, {10000000, 250000}, {1000000, 100000}, {500000, 25000},
                           {100000, 10000},    {20000, 5000},      {10000, 1000},     {0, 500}};

template <size_t N>
int32_t Step_Of(const Row (&rows)[N], int32_t amount) {
    for (const Row& row : rows)
        if (amount > row.above) return row.step;
    // Nothing lies below a negative amount: it takes the smallest step.
    return rows[N - 1].step;
}

int64_t Nearest(int32_t table, int32_t amount, int32_t* step) {
    const bool second = table == 1;
    if (amount == 0) amount = second ? 500 : 250;
    *step = second ? Step_Of(TABLE_1, amount) : Step_Of(TABLE_0, amount);
    return static_cast<int64_t>(*step) * ((static_cast<int64_t>(amount) + *step / 2) / *step);
}

int32_t Clamp(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t Step_Money(int32_t table, int32_t amount) {
    int32_t step = 0;
    return Clamp(Nearest(table, amount, &step));
}

int32_t Step_Money_Up(int32_t table, int32_t amount) {
    int32_t step = 0;
    const int64_t nearest = Nearest(table, amount, &step);
    return Clamp(nearest + step);
}
