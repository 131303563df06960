/** @file cFE_LocaleLink_test.cpp Value formatting and the 3D graph's money texts over the core's locale and strings. */
#include <gtest/gtest.h>

#include <string>

#include "KT_StringFixtures.h"
#include "UIP_ValueFormat.h"
#include "cFE_GraphLink.h"
#include "cFE_LocaleLink.h"
#include "cKT_Core_Options.h"
#include "cKT_Locale.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Puts the core's locale link behind the UI's value formatter for the length of a test.
// KT_Locale() is shared by the whole program, so the two fields the tests change are saved first
// and put back afterwards.
class LocaleLink : public ::testing::Test {
protected:
    void SetUp() override {
        saved_language = KT_Locale().language;
        saved_money = KT_Locale().money;
        UI_SetLocaleLink(&link);
    }
    void TearDown() override {
        // The link is a member of the fixture, so the UI has to drop its pointer before the
        // fixture is destroyed.
        UI_SetLocaleLink(nullptr);
        KT_Locale().language = saved_language;
        KT_Locale().money = saved_money;
    }
    // The kind number picks the format. In these tests 4 is money in full, 5 short money, 6 a
    // length of time, 7 days, 9 months and 15 to 18 dates; times are in minutes.
    static std::string Value(int32_t value, int32_t kind) {
        char text[1024];
        FormatValueText(text, sizeof text, value, kind);
        return text;
    }

    cFE_LocaleLink link;
    int32_t saved_language = 1;
    const KT_MoneyOptions* saved_money = nullptr;
};

TEST_F(LocaleLink, LanguageAndMoneyDisplayComeFromTheCoresLocale) {
    KT_Locale().money = nullptr;
    KT_Locale().language = KT_LANGUAGE_ENGLISH;
    // The literal is split because a hex escape takes in every hex digit after it: written as one,
    // the 1 would become part of the escape.
    EXPECT_EQ(Value(1234, 4), "\xA3" "1,234") << "the options' defaults show pounds";

    KT_MoneyOptions options;
    options.currency = KT_CURRENCY_EUROS;
    // The factor multiplies the stored amount: 1234 * 2.0 gives the 2468 of every row below.
    // English keeps the pound sign even so; the other languages differ in separator, in the side
    // of the sign and, for Russian, in its byte.
    options.euro_factor = 2.0f;
    KT_Locale().money = &options;
    const struct {
        int32_t language;
        std::string text;
    } cases[] = {
        {KT_LANGUAGE_ENGLISH, "\xA3" "2,468"}, {KT_LANGUAGE_FRENCH, "2 468\x80"},  {KT_LANGUAGE_GERMAN, "2.468\x80"},
        {KT_LANGUAGE_ITALIAN, "\x80" "2.468"}, {KT_LANGUAGE_SPANISH, "2.468\x80"}, {KT_LANGUAGE_RUSSIAN, "\x88" "2 468"},
    };
    for (const auto& c : cases) {
        KT_Locale().language = c.language;
        EXPECT_EQ(Value(1234, 4), c.text) << c.language;
    }
    // The locale holds a pointer to these options, so the change counts at once. With pounds the
    // factor is left out and 1234 stays 1234, while German still writes its own sign.
    options.currency = KT_CURRENCY_POUNDS;
    KT_Locale().language = KT_LANGUAGE_GERMAN;
    EXPECT_EQ(Value(1234, 4), "1.234\x80");
}

TEST_F(LocaleLink, WordsDurationsAndDatesAreTheCores) {
    kt_test::CoreStrings strings({{151, "Tage"}, {155, "Tag"}, {154, "Jahre"}, {300, "Mio"}});
    ASSERT_TRUE(strings.loaded);
    // 1440 minutes are one day and take the singular, string 155; 4320 / 1440 = 3 takes the
    // plural, string 151.
    EXPECT_EQ(Value(1440, 7), "1 Tag");
    EXPECT_EQ(Value(4320, 7), "3 Tage");
    // The core's grammar of counts: Russian's three forms, by the last digits.
    {
        kt_test::CoreStrings russian({{151, "dney"}, {155, "den"}, {438, "dnya"}, {153, "mesyatsev"}, {157, "mesyats"},
                                      {440, "mesyatsa"}},
                                     560);
        const int32_t language = KT_Locale().language;
        KT_Locale().language = KT_LANGUAGE_RUSSIAN;
        // The last digit decides, except for the teens: 21 takes the form of 1 and 22 that of 2,
        // but 11 and 12 take the form of 5. A month counts as 30 days, 43200 minutes.
        const struct {
            int32_t minutes;
            int32_t kind;
            const char* text;
        } counts[] = {{1440, 7, "1 den"},           {3 * 1440, 7, "3 dnya"},         {5 * 1440, 7, "5 dney"},
                      {12 * 1440, 7, "12 dney"},    {21 * 1440, 7, "21 den"},        {22 * 43200, 9, "22 mesyatsa"},
                      {11 * 43200, 9, "11 mesyatsev"}, {43200, 9, "1 mesyats"}};
        for (const auto& c : counts) EXPECT_EQ(Value(c.minutes, c.kind), c.text) << c.minutes;
        KT_Locale().language = language;
    }
    EXPECT_EQ(std::string(link.Core_String(5000)), "***NOT LOCALISED***");
    KT_Locale().money = nullptr;
    EXPECT_EQ(Value(2000000, 5), "\xA3" "2M");

    // The expected text comes from the locale itself, so this checks that the value is passed on
    // unchanged, not the wording.
    for (int32_t minutes : {0, 4320, 2000000}) {
        char expected[256];
        KT_Locale().Format_Duration(static_cast<KT_GameTime>(minutes), expected, sizeof expected);
        EXPECT_EQ(Value(minutes, 6), expected) << minutes;
    }
    char at_zero[256];
    KT_Locale().Format_Duration(0, at_zero, sizeof at_zero);
    EXPECT_EQ(Value(-5, 6), at_zero) << "no negative lengths";

    const struct {
        int32_t kind;
        int32_t style;
    } dates[] = {{15, 19}, {16, 14}, {17, 17}, {18, 15}};
    // 110 years of 365 days in minutes, 57,816,000, which still fits in 32 bits.
    const int32_t time = 110 * 525600;
    for (const auto& d : dates) {
        char expected[256];
        KT_Locale().Format_Date(d.style, static_cast<KT_GameTime>(time), nullptr, expected, sizeof expected);
        EXPECT_EQ(Value(time, d.kind), expected) << d.kind;
        // Without this, two empty texts would pass as equal.
        EXPECT_FALSE(std::string(expected).empty());
    }
}

TEST_F(LocaleLink, TheGraphsMoneyTextsAreTheFieldsOnes) {
    KT_MoneyOptions options;
    options.currency = KT_CURRENCY_EUROS;
    options.euro_factor = 1.5f;
    KT_Locale().money = &options;
    KT_Locale().language = KT_LANGUAGE_SPANISH;
    cFE_GraphLink graph;
    // -2,000,000,000 * 1.5 is below the lowest 32-bit integer, so the converted amount needs a
    // wider type.
    EXPECT_EQ(graph.FormatMoneyText(-2000000000, true), "-3.000.000.000\x80");
    // Without the sign the factor is left out too: the digits are those passed in.
    EXPECT_EQ(graph.FormatMoneyText(1234567, false), "1.234.567");
    UI_CompetitionFacts facts;
    int record = 0;
    EXPECT_FALSE(graph.ReadCompetition(&record, facts));
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
