#pragma once
// Format: fills a text's directives from a list of arguments, checking each
// argument against its directive.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>

namespace vcl {

// One argument of Format: an integer or a string (a C string is a string).
class TVarRec {
public:
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>) TVarRec(I Value)
        : FValue(static_cast<int64_t>(Value))
    {
    }
    TVarRec(std::string Value) : FValue(std::move(Value)) {}
    TVarRec(const char* Value) : FValue(std::string(Value ? Value : "")) {}

    bool IsInteger() const { return std::holds_alternative<int64_t>(FValue); }
    int64_t AsInteger() const { return std::get<int64_t>(FValue); }
    const std::string& AsString() const { return std::get<std::string>(FValue); }

private:
    std::variant<int64_t, std::string> FValue;
};

// The text of Fmt with each directive replaced by the next argument:
//   %s  a string argument, as it stands
//   %d  an integer argument in decimal, a minus sign when negative, no
//       leading zeros or blanks
//   %%  a percent sign (takes no argument)
// Raises EConvertError "Format '...' invalid or incompatible with argument"
// for an unknown or unfinished directive, an argument of the wrong kind, too
// few arguments, or arguments left over.
std::string Format(const std::string& Fmt, std::initializer_list<TVarRec> Args);

}   // namespace vcl
