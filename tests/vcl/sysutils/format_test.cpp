/*
 * Checks Format, which fills %s and %d directives from a list of TVarRec arguments, and the
 * EConvertError raised when the two do not match.
 */
#include <gtest/gtest.h>

#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format.h"

using namespace vcl;

TEST(Format, FillsStringsAndPlainIntegers)
{
    EXPECT_EQ(Format(R"(w.%s>="%d/%d/%d")", {"SHIPDATE", 12, 1, 2001}), R"(w.SHIPDATE>="12/1/2001")");
    EXPECT_EQ(Format("%d%% of %s", {-5, std::string("all")}), "-5% of all");
    // The lowest int64_t is built by subtraction because 9223372036854775808 without its sign does
    // not fit the type.
    EXPECT_EQ(Format("%d", {int64_t{-9223372036854775807} - 1}), "-9223372036854775808");
    EXPECT_EQ(Format("", {}), "");
    EXPECT_EQ(Format("%s", {""}), "");
}

TEST(Format, RaisesWhenDirectivesAndArgumentsDisagree)
{
    struct Case {
        const char* Fmt;
        std::initializer_list<TVarRec> Args;
    };
    // An unused argument is as much an error as a missing one, and so is a lone % at the end.
    const Case cases[] = {
        {"%d", {"text"}}, {"%s", {5}}, {"%s %s", {"one"}}, {"%s", {"one", "two"}}, {"%x", {5}}, {"50%", {}}, {"%", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fmt);
        try {
            Format(c.Fmt, c.Args);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Format '") + c.Fmt + "' invalid or incompatible with argument");
        }
    }
}
