/*
 * Checks CDateTime against its day numbers, where day 0 is 30 December 1899 and the fraction holds
 * the time of day. Values go from calendar fields to number and back, then through refusal of bad
 * fields, comparison with a tolerance, and conversion to text and to QDateTime. The tests share no
 * state.
 */
#include "platform/DateTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(DateTime, CalendarAndDayNumbersAgree) {
    const struct {
        int y, mo, d, h, mi, s;
        double ole;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1899, 12, 30, 12, 0, 0, 0.5},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2024, 3, 5, 0, 0, 0, 45356.0},
        {2024, 3, 5, 14, 30, 0, 45356.0 + 14.5 / 24},
        {2000, 2, 29, 23, 59, 59, 36585.0 + 86399.0 / 86400},
        {1899, 12, 29, 6, 0, 0, -1.25},
        {100, 1, 1, 0, 0, 0, -657434.0},
    };
    for (const auto& c : cases) {
        const CDateTime built(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(built.IsValid());
        EXPECT_NEAR(built.GetOleDate(), c.ole, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
        // The way back has to round to the second: 36585 + 86399/86400 is not exact in a double,
        // and plain truncation could give 23:59:58.
        const CDateTime fromNumber(c.ole);
        EXPECT_EQ(fromNumber.GetYear(), c.y);
        EXPECT_EQ(fromNumber.GetMonth(), c.mo);
        EXPECT_EQ(fromNumber.GetDay(), c.d);
        EXPECT_EQ(fromNumber.GetHour(), c.h);
        EXPECT_EQ(fromNumber.GetMinute(), c.mi);
        EXPECT_EQ(fromNumber.GetSecond(), c.s);
    }
    // Sunday counts as 1 here, so Tuesday is 3; the %w directive counts from 0 and gives 2 for the
    // same day.
    EXPECT_EQ(CDateTime(2024, 3, 5).GetDayOfWeek(), 3); // a Tuesday
    EXPECT_EQ(CDateTime(2024, 12, 31).GetDayOfYear(), 366);
}

TEST(DateTime, InvalidAndNullDates) {
    const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
                          {99, 1, 1, 0, 0, 0},    {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}};
    for (const auto& b : bad) {
        const CDateTime dt(b[0], b[1], b[2], b[3], b[4], b[5]);
        EXPECT_EQ(dt.GetStatus(), CDateTime::invalid) << b[0] << "-" << b[1] << "-" << b[2];
        EXPECT_EQ(dt.Format(), "Invalid DateTime");
        EXPECT_EQ(dt.GetYear(), -1);
    }
    // Day 3,000,000 falls after the year 10000.
    EXPECT_EQ(CDateTime(3e6).GetStatus(), CDateTime::invalid);
    EXPECT_EQ(CDateTime::Null().Format(), "");
    EXPECT_EQ(CDateTime::Null(), CDateTime::Null());
    EXPECT_NE(CDateTime::Null(), CDateTime());
}

TEST(DateTime, DatesWithinHalfASecondAreEqual) {
    const CDateTime base(2024, 9, 16, 8, 0, 0);
    const double second = 1.0 / 86400;
    EXPECT_EQ(base, CDateTime(base.GetOleDate() + 0.4 * second));
    EXPECT_EQ(base, CDateTime(base.GetOleDate() - 0.4 * second));
    EXPECT_NE(base, CDateTime(base.GetOleDate() + 0.6 * second));
    // Ordering has to agree with equality: two dates 0.4 s apart are equal, so neither is less.
    EXPECT_FALSE(base < CDateTime(base.GetOleDate() + 0.4 * second));
    EXPECT_TRUE(base < CDateTime(base.GetOleDate() + 0.6 * second));
    EXPECT_TRUE(base <= CDateTime(base.GetOleDate() - 0.4 * second));
    // Before the epoch the time runs backwards inside the day; order still follows time.
    EXPECT_TRUE(CDateTime(1899, 12, 29, 6, 0, 0) < CDateTime(1899, 12, 29, 18, 0, 0));
    // The numbers are -1.75 and -1.25, and their plain difference would be -0.5; the operator has
    // to compare real time to give +0.5.
    EXPECT_NEAR(CDateTime(1899, 12, 29, 18, 0, 0) - CDateTime(1899, 12, 29, 6, 0, 0), 0.5, 1e-9);
    EXPECT_EQ(CDateTime(1899, 12, 29, 18, 0, 0) + 0.5, CDateTime(1899, 12, 30, 6, 0, 0));
}

TEST(DateTime, FormatDirectives) {
    const CDateTime dt(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(dt.Format(), "2024-03-05 14:07:09");
    EXPECT_EQ(dt.Format("%d/%m/%y %I:%M %p"), "05/03/24 02:07 PM");
    // %j pads to three digits: 31 + 29 + 5 = 65 becomes 065.
    EXPECT_EQ(dt.Format("%a %A %b %B %j %w %%"), "Tue Tuesday Mar March 065 2 %");
    EXPECT_EQ(dt.Format("%#d-%#m"), "5-3");
    EXPECT_EQ(dt.ToQDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(CDateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), dt);
}
