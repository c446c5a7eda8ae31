/*
 * Parses and prints local times as year/month/day hour:minute, with optional seconds.
 * ScanLocalTime reads the fields, checks them against the calendar and the clock, and converts
 * them through plat::Time::FromLocal; LocalTimeText writes a form that it reads back.
 */
#include "notes/LocalTimeText.h"

namespace {

constexpr std::uint32_t HoursPerDay = 24;
constexpr std::uint32_t MinutesPerHour = 60;
constexpr std::uint32_t SecondsPerMinute = 60;
constexpr std::uint32_t LastYear = 9999;

} // namespace

bool ScanLocalTime(plat::TextScanner& scan, plat::Time& out, Seconds seconds) {
    // Seconds start at zero, so a time typed without them lands on :00.
    std::uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!scan.ReadUnsigned(year) || !scan.SkipIfIn("/") || !scan.ReadUnsigned(month) ||
        !scan.SkipIfIn("/") || !scan.ReadUnsigned(day)) {
        return false;
    }
    scan.SkipSpace();
    if (!scan.ReadUnsigned(hour) || !scan.SkipIfIn(":") || !scan.ReadUnsigned(minute)) {
        return false;
    }
    // A colon here must be followed by digits. With seconds refused, a colon after the minutes is
    // left unread.
    if (seconds == Seconds::Allowed && scan.SkipIfIn(":") && !scan.ReadUnsigned(second)) {
        return false;
    }
    if (year > LastYear || !plat::Time::IsValidDate(year, month, day) || hour >= HoursPerDay ||
        minute >= MinutesPerHour || second >= SecondsPerMinute) {
        return false;
    }
    return plat::Time::FromLocal(static_cast<int>(year), static_cast<int>(month),
                                 static_cast<int>(day), static_cast<int>(hour),
                                 static_cast<int>(minute), static_cast<int>(second), out);
}

plat::String LocalTimeText(plat::Time time) {
    // Example: 22:17:00 prints as "2002/09/15 22:17", while 22:17:05 keeps its ":05".
    return time.Format(time.Format("%S") == plat::String("00") ? "%Y/%m/%d %H:%M"
                                                               : "%Y/%m/%d %H:%M:%S");
}
