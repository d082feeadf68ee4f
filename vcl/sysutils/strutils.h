#pragma once
// Integer and string conversions in the VCL's vocabulary.
#include <cstdint>
#include <string>

namespace vcl {

// Decimal text of Value ("-42").
std::string IntToStr(int64_t Value);

// Reads S as a 32-bit integer: leading blanks, an optional sign, then
// decimal digits up to the end. Code is 0 on success; otherwise it is the
// 1-based position of the first character that cannot belong to the number
// (a digit that overflows counts as such), and Value is 0. The empty text
// gives Code 1, "5." Code 2, "-" Code 2: any text that is no integer gives
// a non-zero Code.
void Val(const std::string& S, int& Value, int& Code);

// The integer Val reads; raises EConvertError "'abc' is not a valid integer
// value" when Val reports an error.
int StrToInt(const std::string& S);

// S without its leading and trailing blanks and control characters.
std::string Trim(const std::string& S);

// S with the ASCII letters a..z made upper case; other bytes, UTF-8
// sequences included, stay as they are.
std::string UpperCase(const std::string& S);

}   // namespace vcl
