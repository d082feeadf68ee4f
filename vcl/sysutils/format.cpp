/*
 * Expands a format text in one pass, copying plain characters and taking one argument for each
 * directive except a doubled percent sign. Every mismatch goes through RaiseFormatError, so a
 * caller gets either the complete text or an exception.
 */
#include "vcl/sysutils/format.h"

#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

[[noreturn]] void RaiseFormatError(const std::string& Fmt)
{
    throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
}

}   // namespace

std::string Format(const std::string& Fmt, std::initializer_list<TVarRec> Args)
{
    std::string result;
    result.reserve(Fmt.size() + 16 * Args.size());
    auto next = Args.begin();
    for (size_t i = 0; i < Fmt.size(); ++i) {
        const char c = Fmt[i];
        if (c != '%') {
            result += c;
            continue;
        }
        // Steps onto the directive letter; a percent sign ending the text has none.
        if (++i == Fmt.size())
            RaiseFormatError(Fmt);
        const char directive = Fmt[i];
        if (directive == '%') {
            result += '%';
            continue;
        }
        // Must come before the dereference below, as the end iterator points at no argument.
        if (next == Args.end())
            RaiseFormatError(Fmt);
        const TVarRec& arg = *next++;
        if (directive == 'd' || directive == 'D') {
            // Checking the kind first means AsInteger cannot fail with the variant's own
            // exception.
            if (!arg.IsInteger())
                RaiseFormatError(Fmt);
            result += IntToStr(arg.AsInteger());
        } else if (directive == 's' || directive == 'S') {
            if (arg.IsInteger())
                RaiseFormatError(Fmt);
            result += arg.AsString();
        } else {
            RaiseFormatError(Fmt);
        }
    }
    if (next != Args.end())
        RaiseFormatError(Fmt);
    return result;
}

}   // namespace vcl
