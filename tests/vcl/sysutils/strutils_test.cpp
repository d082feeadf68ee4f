/*
 * Checks the conversions between text and integers, with Val reporting errors by position and
 * StrToInt by exception, and the trimming and upper-casing of strings.
 */
#include "vcl/sysutils/strutils.h"

#include <climits>

#include <gtest/gtest.h>

#include "vcl/sysutils/exceptions.h"

namespace {

using namespace vcl;

TEST(Val, ReportsTheFirstBadPosition)
{
    struct Case {
        const char* Text;
        int Value, Code;
    };
    // Code is 0 on success, otherwise the 1-based position where reading failed. Text that ends
    // too early gives the position past its end: "-" gives 2 and three spaces give 4. On overflow
    // it is the digit that leaves the range: nine nines still fit an int, so the long row of nines
    // fails at 10.
    const Case cases[] = {
        {"123", 123, 0},
        {"-42", -42, 0},
        {"+7", 7, 0},
        {"  12", 12, 0},
        {"007", 7, 0},
        {"", 0, 1},
        {"5.", 0, 2},
        {"-", 0, 2},
        {"   ", 0, 4},
        {"12 ", 0, 3},
        {"abc", 0, 1},
        {"1x2", 0, 2},
        {"--1", 0, 2},
        {"2147483647", INT_MAX, 0},
        {"-2147483648", INT_MIN, 0},
        {"2147483648", 0, 10},
        {"-2147483649", 0, 11},
        {"99999999999999999999", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Starting at -1 shows that Val writes both outputs, even on failure, where the value must
        // be 0.
        int value = -1, code = -1;
        Val(c.Text, value, code);
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(value, c.Value);
    }
}

TEST(StrToInt, RaisesWithTheTextOnBadInput)
{
    EXPECT_EQ(StrToInt(IntToStr(INT_MIN)), INT_MIN);
    EXPECT_EQ(StrToInt(" +15"), 15);
    for (const char* text : {"abc", "", "1.5", "12 ", "2147483648"}) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "no EConvertError";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(StringCase, TrimAndUpperCaseLeaveUtf8Alone)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xD0\x9C\xD0\xB0\xD0\xB9 "), "\xD0\x9C\xD0\xB0\xD0\xB9");   // "Май": bytes >= 0x80 stay
    EXPECT_EQ(UpperCase("dd.mm.yy"), "DD.MM.YY");
    EXPECT_EQ(UpperCase("m\xC3\xA4rz"), "M\xC3\xA4RZ");   // "märz": ä untouched
}

}   // namespace
