// Time stamps, colours, identifiers and the random sequence.

#include "TestFolder.h"
#include "plat/Colour.h"
#include "plat/Guid.h"
#include "plat/Random.h"
#include "plat/Time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using plat::Colour;
using plat::Time;

TEST(Time, DateCheckFollowsGregorianLeapYears) {
    struct Case {
        unsigned year, month, day;
        bool valid;
    };
    // 2000 is a leap year because it divides by 400, and 1900 is not because it divides by 100 but
    // not 400. Months 0 and 13, day 0 and 31 April are refused.
    const Case cases[] = {
        {2000, 2, 29, true},  {1900, 2, 29, false}, {2004, 2, 29, true},
        {2003, 2, 29, false}, {2003, 13, 1, false}, {2003, 0, 1, false},
        {2003, 4, 31, false}, {2003, 12, 31, true}, {2003, 1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Time::IsValidDate(c.year, c.month, c.day), c.valid)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Time, LocalTimeRoundTripsInAPinnedZone) {
    struct Case {
        const char* zone;
        std::int32_t expected; // 2002/09/15 22:17 local
    };
    // The same local wall time in each zone. In UTC the stamp is unchanged. In September the
    // eastern zone is on daylight time, four hours behind UTC, so its stamp is 4 × 3600 later. JST
    // is nine hours ahead, so its stamp is 9 × 3600 earlier.
    const Case cases[] = {
        {"UTC0", 1032128220},
        {"EST5EDT,M4.1.0,M10.5.0", 1032128220 + 4 * 3600}, // daylight time in September
        {"JST-9", 1032128220 - 9 * 3600},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        Time time;
        ASSERT_TRUE(Time::FromLocal(2002, 9, 15, 22, 17, 0, time)) << c.zone;
        EXPECT_EQ(time.Seconds(), c.expected) << c.zone;
        // Format works in local time, so both layouts show the time asked for in every zone.
        EXPECT_STREQ(time.Format("%Y/%m/%d %H:%M").c_str(), "2002/09/15 22:17") << c.zone;
        EXPECT_STREQ(time.Format("%d/%m/%Y %H:%M").c_str(), "15/09/2002 22:17") << c.zone;
    }
}

TEST(Time, StampsOutsideThe32BitRangeAreRefused) {
    ScopedTimeZone zone("UTC0");
    Time time(5);
    // 2100 is past the signed 32-bit range, so FromLocal fails and leaves the earlier value of 5
    // untouched.
    EXPECT_FALSE(Time::FromLocal(2100, 1, 1, 0, 0, 0, time));
    EXPECT_EQ(time.Seconds(), 5);
    // One second before the epoch is −1, so negative stamps are accepted.
    EXPECT_TRUE(Time::FromLocal(1969, 12, 31, 23, 59, 59, time));
    EXPECT_EQ(time.Seconds(), -1);
    // 2147483647 is the largest signed 32-bit value, and one second later is refused.
    EXPECT_TRUE(Time::FromLocal(2038, 1, 19, 3, 14, 7, time));
    EXPECT_EQ(time.Seconds(), 2147483647);
    EXPECT_FALSE(Time::FromLocal(2038, 1, 19, 3, 14, 8, time));
}

TEST(Time, LongFormatsComeBackWhole) {
    ScopedTimeZone zone("UTC0");
    std::string format;
    for (int i = 0; i < 100; ++i) {
        format += "%Y/%m/%d ";
    }
    const plat::String text = Time(0).Format(format.c_str());
    // Each "%Y/%m/%d " gives eleven characters for the epoch ("1970/01/01 "), so 100 copies must
    // come back as 1100 with nothing cut off. An empty format gives an empty string.
    EXPECT_EQ(text.Length(), 100u * 11u);
    EXPECT_STREQ(Time(0).Format("").c_str(), "");
}

TEST(Colour, TintKeepsHueAndWhitensGreys) {
    struct Case {
        Colour in;
        int percentage;
        Colour out;
    };
    // A zero channel at 20 percent becomes 204, and at 40 percent becomes 153. Black and grey both
    // come out pure white, and a colour already tinted is left as it is.
    const Case cases[] = {
        {Colour::Blue, 20, {204, 204, 255}},    {Colour::Red, 20, {255, 204, 204}},
        {Colour::Yellow, 20, {255, 255, 204}},  {Colour::Orange, 20, {255, 229, 204}},
        {Colour::Black, 20, Colour::White},     {Colour::Grey, 20, Colour::White},
        {Colour::White, 40, Colour::White},     {Colour::Cyan, 40, {153, 255, 255}},
        {{255, 255, 204}, 20, {255, 255, 204}}, // a tinted colour stays as it is
    };
    for (const Case& c : cases) {
        const Colour out = c.in.Tint(c.percentage);
        EXPECT_EQ(out, c.out) << int(c.in.red) << "," << int(c.in.green) << "," << int(c.in.blue)
                              << " -> " << int(out.red) << "," << int(out.green) << ","
                              << int(out.blue);
    }
}

TEST(Colour, ShadeDarkensEveryChannelAlikeWithinBlackAndTheColourItself) {
    const struct {
        Colour in;
        int percentage;
        Colour out;
    } cases[] = {
        {{255, 255, 204}, 10, {229, 229, 183}}, {{255, 255, 204}, 0, {255, 255, 204}},
        {{255, 255, 204}, 100, Colour::Black},  {{255, 255, 204}, 150, Colour::Black},
        {{255, 255, 204}, -5, {255, 255, 204}}, {Colour::White, 50, {127, 127, 127}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.in.Shade(c.percentage), c.out) << c.percentage;
    }
}

TEST(Guid, FreshIdentifiersAreSetAndDistinct) {
    std::set<std::array<std::uint8_t, 16>> seen;
    for (int i = 0; i < 100; ++i) {
        plat::Guid guid;
        // A default Guid is not set until Create succeeds.
        ASSERT_FALSE(guid.IsSet());
        ASSERT_TRUE(guid.Create());
        ASSERT_TRUE(guid.IsSet());
        seen.insert(guid.Bytes());
    }
    // One hundred insertions into a set leave 100 entries only if no identifier repeated.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, AFailingGeneratorKeepsTheOldValue) {
    struct Failing : plat::GuidImp {
        bool Generate(std::array<std::uint8_t, 16>&) override { return false; }
    } failing;
    plat::GuidImp::Install(&failing);
    plat::Guid guid;
    // A byte is changed so the Guid differs from a default one, and a reset by the failing Create
    // would show.
    guid.Bytes()[3] = 9;
    const plat::Guid before = guid;
    EXPECT_FALSE(guid.Create());
    EXPECT_EQ(guid, before);
    // The local generator goes out of scope at the end of the test, so it is uninstalled first.
    plat::GuidImp::Install(nullptr);
}

TEST(Random, FollowsTheClassicSequence) {
    // The same seed must always give the same values, and reseeding restarts the sequence.
    plat::Random::Seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (const int value : expected) {
        EXPECT_EQ(plat::Random::Next(), value);
    }
    plat::Random::Seed(12345);
    EXPECT_EQ(plat::Random::Next(), 7584);
}

TEST(Time, LocalConversionAgreesWithTheCLibraryAcrossDaylightSaving) {
    for (const char* zone :
         {"EST5EDT,M3.2.0,M11.1.0", "LHST-10:30LHDT-11,M10.1.0,M4.1.0", "UTC0", "<+0545>-5:45"}) {
        ScopedTimeZone scoped(zone);
        for (int day = 0; day < 366; ++day) {
            for (int hour = 0; hour < 24; ++hour) {
                for (int minute : {0, 30, 59}) {
                    std::tm parts{};
                    parts.tm_year = 2026 - 1900;
                    parts.tm_mday = 1 + day;
                    parts.tm_hour = hour;
                    parts.tm_min = minute;
                    // −1 lets mktime decide daylight time itself, just as FromLocal has to.
                    parts.tm_isdst = -1;
                    // Normalise the day of the year into a date first.
                    std::tm date = parts;
                    date.tm_hour = 12;
                    date.tm_min = 0;
                    std::mktime(&date);
                    parts.tm_mon = date.tm_mon;
                    parts.tm_mday = date.tm_mday;
                    std::tm expected = parts;
                    const std::time_t reference = std::mktime(&expected);
                    Time time;
                    ASSERT_TRUE(Time::FromLocal(2026, date.tm_mon + 1, date.tm_mday, hour, minute,
                                                0, time));
                    // Times that fall in a spring-forward gap show a different hour under both
                    // conversions, so there the two results must match exactly.
                    if (time.Seconds() == reference) {
                        continue;
                    }
                    // Only a time that occurs twice may come out differently,
                    // and then both answers must show the asked-for time.
                    std::tm ours{}, theirs{};
                    const std::time_t stamp = time.Seconds();
                    localtime_r(&stamp, &ours);
                    localtime_r(&reference, &theirs);
                    // In a repeated hour both stamps are valid answers, so each only has to show
                    // the asked-for hour and minute.
                    EXPECT_TRUE(ours.tm_hour == hour && ours.tm_min == minute &&
                                theirs.tm_hour == hour && theirs.tm_min == minute)
                        << zone << " day " << day << " " << hour << ":" << minute;
                }
            }
        }
    }
}
