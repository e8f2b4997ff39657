// The race clock's arithmetic: hundredths rounded half to even in single
// precision, the HUD's number format, and the countdown's open intervals.
#include "game/race/general_number.h"
#include "game/race/race_clock.h"
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace offroad::testing {
namespace {

// The value is the nearest float to the literal, and the text must match to the character.
struct NumberCase {
    float value;
    const char* shown;
};

class GeneralNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GeneralNumber, WritesLikeTheHud) {
    EXPECT_EQ(generalNumber(GetParam().value), GetParam().shown);
}

// The rows fix seven significant digits with trailing zeros dropped. 59.83f is 59.83000 to seven
// digits, so it shows 59.83; 12345678 is 1.2345678 times ten to the seventh, cut to 1.234568. The
// exponent has a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralNumber,
    ::testing::Values(NumberCase{120, "120"}, NumberCase{95.5f, "95.5"}, NumberCase{0.12f, "0.12"},
                      NumberCase{-0.01f, "-0.01"}, NumberCase{60, "60"},
                      NumberCase{59.83f, "59.83"}, // 59.8300018... in binary
                      NumberCase{0.0f, "0"},
                      NumberCase{-0.0f, "0"},               // a clock rounded to zero from below
                      NumberCase{1234567, "1234567"},       // seven digits still fixed
                      NumberCase{12345678, "1.234568E+07"}, // the eighth takes an exponent
                      NumberCase{0.0001f, "0.0001"},        // exponent -4: fixed
                      NumberCase{0.00001f, "1E-05"},        // exponent -5: scientific
                      NumberCase{-123.456f, "-123.456"},
                      NumberCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                      NumberCase{std::numeric_limits<float>::infinity(), "Infinity"},
                      NumberCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

// The last field is printed when a row fails, so it should say which way the rounding goes and
// why.
struct RoundCase {
    float seconds;
    float rounded;
    const char* why;
};

class Hundredths : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Hundredths, RoundHalfToEven) {
    const RoundCase& c = GetParam();
    const float got = roundToHundredths(c.seconds);
    // Compared exactly, not within a tolerance: a result one float away from the literal fails.
    EXPECT_EQ(got, c.rounded) << c.why;
    // Negative zero passes as "not lost", because -0.0f >= 0 is true; -0.006f gives -0.01f, which
    // is below zero and counts as lost.
    EXPECT_EQ(got >= 0, c.rounded >= 0) << c.why << ": the loss test reads the sign";
}

// The multiplication has to stay in single precision. 12.345f is really about 12.34500027; in
// double its hundredfold would lie just above 1234.5 and round to 1235, giving 12.35 instead of
// 12.34.
INSTANTIATE_TEST_SUITE_P(
    Clock, Hundredths,
    ::testing::Values(
        RoundCase{0.125f, 0.12f, "hundredfold exactly 12.5 goes down to the even 12"},
        RoundCase{0.375f, 0.38f, "exactly 37.5 goes up to the even 38"},
        RoundCase{0.625f, 0.62f, "exactly 62.5 goes down to 62"},
        RoundCase{0.135f, 0.14f, "the float nearest 0.135 is 13.5 hundredths and a bit: 14"},
        RoundCase{-0.004f, 0.0f, "just below zero is still zero: no loss yet"},
        RoundCase{-0.005f, 0.0f, "hundredfold -0.5 goes to the even 0: still no loss"},
        RoundCase{-0.006f, -0.01f, "the first loss shows -0.01"},
        RoundCase{59.99999f, 60.0f, "the limit itself"},
        RoundCase{12.345f, 12.34f,
                  "12.345f times 100 is exactly 1234.5 in single precision: 1234"}));

TEST(Hundredths, ExactHalvesInBetweenGoToTheEvenNeighbour) {
    // The hundredfold itself, for halves that no float of seconds times 100 hits exactly.
    EXPECT_EQ(roundToHundredths(12.5f / 100.0f), 0.12f);
    // std::round would fail here: it takes halves away from zero, so 12.5 would become 13 and -0.5
    // would become -1.
    EXPECT_EQ(eng::roundHalfEven(12.5f), 12.0f);
    EXPECT_EQ(eng::roundHalfEven(13.5f), 14.0f);
    EXPECT_EQ(eng::roundHalfEven(-0.5f), 0.0f);
}

struct CountdownCase {
    float t;
    const char* label; // nullptr: none
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

// Both functions are checked against one row, so the label and the go signal cannot drift apart:
// at 4.5 both say go, at 5.0 neither does.
TEST_P(Countdown, OpenIntervals) {
    const CountdownCase& c = GetParam();
    const char* got = countdownLabel(c.t);
    // The message streams got, which is harmless when it is null: gtest builds the message on
    // failure alone, and then got is not null. The labels are C strings, so the other branch
    // compares their text and not their addresses.
    if (!c.label)
        EXPECT_EQ(got, nullptr) << "t = " << c.t << " shows " << got;
    else
        EXPECT_STREQ(got, c.label) << "t = " << c.t;
    // The null check comes first because a std::string must not be built from a null pointer.
    EXPECT_EQ(isGoTime(c.t), c.label && std::string(c.label) == "GO!!!") << "t = " << c.t;
}

// Whole seconds belong to no interval, so the label blinks off between numbers. nextafter gives
// the closest floats inside an interval's ends, which catches a bound that is off by any margin or
// that includes its end.
INSTANTIATE_TEST_SUITE_P(
    Seconds, Countdown,
    ::testing::Values(CountdownCase{0.5f, nullptr}, CountdownCase{1.0f, nullptr},
                      CountdownCase{std::nextafter(1.0f, 2.0f), "3"}, CountdownCase{1.5f, "3"},
                      CountdownCase{std::nextafter(2.0f, 0.0f), "3"}, CountdownCase{2.0f, nullptr},
                      CountdownCase{2.5f, "2"}, CountdownCase{3.0f, nullptr},
                      CountdownCase{3.5f, "1"}, CountdownCase{4.0f, nullptr},
                      CountdownCase{4.5f, "GO!!!"}, CountdownCase{5.0f, nullptr},
                      CountdownCase{7.0f, nullptr}));

} // namespace
} // namespace offroad::testing
