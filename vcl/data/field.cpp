/*
 * Converts column values between the form an engine stores and the types a program asks for, with
 * one field class per kind of column. A field keeps no value of its own: reading takes the value
 * from the data set by the field's index and passes it to a GetAs... method, and writing turns the
 * argument into a TDbValue with a ValueOf... method and hands it back to the data set. The kinds
 * override these two families of methods, while the public accessors stay in TField. Dates are
 * computed as day serials and written as ISO text. CreateField picks the class for a column's
 * type, and TFields finds the fields again by index or name.
 */
#include "vcl/data/field.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcl/classes/component.h"
#include "vcl/data/dataset.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

// Gives the words that RaiseConversion puts into its message, so they are read by users and not
// only by programmers.
const char* TypeName(TFieldType Type)
{
    switch (Type) {
    case ftString: return "string";
    case ftInteger: return "integer";
    case ftFloat: return "float";
    case ftBoolean: return "boolean";
    case ftDate: return "date";
    case ftTime: return "time";
    case ftDateTime: return "date and time";
    default: return "unknown";
    }
}

// Reads exactly Count digits and moves Pos past them, so "7" fails where two digits are wanted.
// After a failure Pos and Value are left partway, and the callers give up at once.
bool ReadDigits(const std::string& Text, size_t& Pos, size_t Count, int& Value)
{
    Value = 0;
    for (size_t i = 0; i < Count; ++i, ++Pos) {
        if (Pos >= Text.size() || Text[Pos] < '0' || Text[Pos] > '9')
            return false;
        Value = Value * 10 + (Text[Pos] - '0');
    }
    return true;
}

// "hh:mm[:ss[.fff...]]" from Pos; the rest may be a zone offset.
bool ReadTime(const std::string& Text, size_t& Pos, TDateTime& Time)
{
    int hour = 0, minute = 0, second = 0, milli = 0;
    // The test of Pos against the size has to come before Text[Pos++], which both reads the colon
    // and steps over it.
    if (!ReadDigits(Text, Pos, 2, hour) || Pos >= Text.size() || Text[Pos++] != ':' ||
        !ReadDigits(Text, Pos, 2, minute))
        return false;
    if (Pos < Text.size() && Text[Pos] == ':') {
        ++Pos;
        if (!ReadDigits(Text, Pos, 2, second))
            return false;
        if (Pos < Text.size() && Text[Pos] == '.') {
            ++Pos;
            // The first decimal counts hundreds of milliseconds, the next tens, and so on: ".5"
            // gives 500, and ".123456" adds up to 123.456, which rounds to 123.
            double scale = 100;
            double fraction = 0;
            while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9') {
                fraction += (Text[Pos++] - '0') * scale;
                scale /= 10;
            }
            milli = static_cast<int>(std::lround(fraction));
            // Rounding can reach 1000, as ".9996" does (999.6). The cap keeps the time within its
            // second, so that no carry into seconds, minutes and the day is needed.
            if (milli > 999)
                milli = 999;
        }
    }
    // Two digits allow up to 99, so the ranges are checked before encoding. Hour 24 and a leap
    // second 60 are refused.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    Time = EncodeTime(hour, minute, second, milli);
    return true;
}

// Accepts a time alone, a date alone, or a date and a time parted by a space or 'T'. Value is
// written only on success, so a caller may try another reading after false.
bool ParseIso(const std::string& Text, TDateTime& Value)
{
    size_t pos = 0;
    TDateTime time = 0;
    // A colon in the third place tells a time from a date, which has a digit of its year there. A
    // time alone must fill the whole text: no zone may follow it.
    if (Text.size() >= 5 && Text[2] == ':') {   // a time alone
        if (!ReadTime(Text, pos, time) || pos != Text.size())
            return false;
        Value = time;
        return true;
    }
    int year = 0, month = 0, day = 0;
    if (!ReadDigits(Text, pos, 4, year) || pos >= Text.size() || Text[pos++] != '-' ||
        !ReadDigits(Text, pos, 2, month) || pos >= Text.size() || Text[pos++] != '-' || !ReadDigits(Text, pos, 2, day))
        return false;
    // The month is checked before DaysInAMonth is asked about it. The day limit follows the year,
    // so 2001-02-29 is refused and 2000-02-29 accepted.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    const TDateTime date = EncodeDate(year, month, day);
    if (pos == Text.size()) {
        Value = date;
        return true;
    }
    if (Text[pos] != ' ' && Text[pos] != 'T')
        return false;
    ++pos;
    if (!ReadTime(Text, pos, time))
        return false;
    // What may follow is a zone ("+02", "-05:30", "Z"), which a date serial cannot hold.
    if (pos != Text.size() && Text[pos] != '+' && Text[pos] != '-' && Text[pos] != 'Z')
        return false;
    // A zone that followed is dropped without shifting the time: "2001-12-01 14:30:00+02" reads as
    // 14:30. Before serial 0 the time still counts forward from midnight: 1899-12-29 06:00 is -1 +
    // 0.25 = -0.75.
    Value = date + time;   // the day is the serial's Floor, before 1899 too
    return true;
}

// Gives the shorter text when it reads back as the same double, and 17 digits otherwise, which are
// enough for any double. 0.1 stays "0.1", but the sum 0.1 + 0.2 needs "0.30000000000000004", since
// "0.3" is another double.
std::string FloatToText(double Value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", Value);
    if (std::strtod(text, nullptr) != Value)
        std::snprintf(text, sizeof text, "%.17g", Value);
    return text;
}

bool TextToInteger(const std::string& Text, int64_t& Value)
{
    const std::string trimmed = Trim(Text);
    if (trimmed.empty())
        return false;
    // strtoll reports overflow only through errno and never clears it, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(trimmed.c_str(), &end, 10);
    // The number must reach the end of the trimmed text: "12abc" and "1.5" are refused, not cut to
    // 12 and 1.
    if (errno != 0 || *end != '\0')
        return false;
    Value = parsed;
    return true;
}

bool TextToFloat(const std::string& Text, double& Value)
{
    const std::string trimmed = Trim(Text);
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    // strtod also reads "inf" and "nan" and turns an overflow such as "1e999" into infinity. The
    // finite test refuses them all.
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    Value = parsed;
    return true;
}

}   // namespace

TDateTime IsoToDateTime(const std::string& Text)
{
    TDateTime value = 0;
    if (!ParseIso(Text, value))
        throw EConvertError("'" + Text + "' is not a valid date and time");
    return value;
}

std::string DateTimeToIso(TDateTime Value, TFieldType DataType)
{
    const TDateParts date = DecodeDate(Value);
    const TTimeParts time = DecodeTime(Value);
    char text[48];
    if (DataType == ftDate)
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", date.Year, date.Month, date.Day);
    else if (DataType == ftTime)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.Hour, time.Minute, time.Second);
    else
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", date.Year, date.Month, date.Day, time.Hour,
                      time.Minute, time.Second);
    std::string result = text;
    // Milliseconds are written only when there are some, so a whole second stays "14:30:00" and a
    // quarter second more becomes "14:30:00.250". ReadTime reads both forms.
    if (DataType != ftDate && time.MilliSecond != 0) {
        std::snprintf(text, sizeof text, ".%03u", time.MilliSecond);
        result += text;
    }
    return result;
}

// --- TField ---------------------------------------------------------------

TField::TField(TDataSet* ADataSet, std::string AFieldName, TFieldType ADataType, int AIndex)
    : TComponent(nullptr), FDataSet(ADataSet), FFieldName(std::move(AFieldName)), FDataType(ADataType), FIndex(AIndex)
{
}

TField::~TField() = default;

bool TField::CanModify() const
{
    return !FReadOnly && FDataSet && FDataSet->CanModify();
}

const TDbValue& TField::Value() const
{
    // The data set decides which row is meant: usually the current record, but a row of its window
    // while FDisplayRecord names one.
    return FDataSet->FieldValue(FIndex);
}

bool TField::IsNull() const
{
    return IsNullValue(Value());
}

// Stores the value as given, without the conversion and checks of the ValueOf... methods. Code
// that has a typed value should go through the SetAs... methods.
void TField::SetValue(const TDbValue& Value)
{
    FDataSet->SetFieldValue(this, Value);
}

void TField::Clear()
{
    SetValue(std::monostate());
}

// Ends in a throw, which is why the GetAs... methods may finish with a call to it and no return.
void TField::RaiseConversion(const char* Kind) const
{
    throw EConvertError("the value of " + std::string(TypeName(FDataType)) + " field '" + FFieldName +
                        "' cannot be read as " + Kind);
}

std::string TField::AsString() const
{
    // Null is answered here and in the accessors below, so the GetAs... methods can count on a
    // value that is not null. Null reads the same as an empty text or a zero; IsNull tells them
    // apart.
    return IsNull() ? std::string() : GetAsString(Value());
}
int64_t TField::AsInteger() const
{
    return IsNull() ? 0 : GetAsInteger(Value());
}
double TField::AsFloat() const
{
    return IsNull() ? 0.0 : GetAsFloat(Value());
}
bool TField::AsBoolean() const
{
    return IsNull() ? false : GetAsBoolean(Value());
}
TDateTime TField::AsDateTime() const
{
    return IsNull() ? 0.0 : GetAsDateTime(Value());
}

// The conversion runs before SetValue, so a text it refuses leaves the record unwritten. Empty
// text is not null: a string field stores it and an integer or float field raises. Clear is the
// way to write null.
void TField::SetAsString(const std::string& Value)
{
    SetValue(ValueOfString(Value));
}
void TField::SetAsInteger(int64_t Value)
{
    SetValue(ValueOfInteger(Value));
}
void TField::SetAsFloat(double Value)
{
    SetValue(ValueOfFloat(Value));
}
void TField::SetAsBoolean(bool Value)
{
    // Goes through ValueOfInteger, so each kind stores the flag in its own form: 1 in an integer
    // field, "1" in a string field.
    SetValue(ValueOfInteger(Value ? 1 : 0));
}
void TField::SetAsDateTime(TDateTime Value)
{
    SetValue(ValueOfDateTime(Value));
}

// The base holds text, or whatever an untyped column gave.
std::string TField::GetAsString(const TDbValue& Value) const
{
    if (const auto* text = std::get_if<std::string>(&Value))
        return *text;
    if (const auto* integer = std::get_if<int64_t>(&Value))
        return IntToStr(*integer);
    // Only a double is left at this point. A null would make std::get throw, so the caller must
    // have dealt with it.
    return FloatToText(std::get<double>(Value));
}

int64_t TField::GetAsInteger(const TDbValue& Value) const
{
    if (const auto* integer = std::get_if<int64_t>(&Value))
        return *integer;
    int64_t result = 0;
    // Text counts when the whole of it is an integer. A double ends in the error here; the integer
    // and float kinds handle it in their own overrides.
    if (const auto* text = std::get_if<std::string>(&Value); text && TextToInteger(*text, result))
        return result;
    RaiseConversion("an integer");
}

double TField::GetAsFloat(const TDbValue& Value) const
{
    if (const auto* real = std::get_if<double>(&Value))
        return *real;
    if (const auto* integer = std::get_if<int64_t>(&Value))
        return static_cast<double>(*integer);
    double result = 0;
    if (TextToFloat(std::get<std::string>(Value), result))
        return result;
    RaiseConversion("a number");
}

bool TField::GetAsBoolean(const TDbValue& Value) const
{
    const std::string text = UpperCase(GetAsString(Value));
    if (text == "TRUE" || text == "T" || text == "1" || text == "YES")
        return true;
    if (text == "FALSE" || text == "F" || text == "0" || text == "NO")
        return false;
    RaiseConversion("a boolean");
}

TDateTime TField::GetAsDateTime(const TDbValue& Value) const
{
    TDateTime result = 0;
    if (const auto* text = std::get_if<std::string>(&Value); text && ParseIso(*text, result))
        return result;
    RaiseConversion("a date");
}

TDbValue TField::ValueOfString(const std::string& Text) const
{
    return Text;
}
TDbValue TField::ValueOfDateTime(TDateTime Value) const
{
    return DateTimeToIso(Value, ftDateTime);
}
TDbValue TField::ValueOfFloat(double Value) const
{
    return FloatToText(Value);
}
TDbValue TField::ValueOfInteger(int64_t Value) const
{
    return IntToStr(Value);
}

// --- the kinds ------------------------------------------------------------

TStringField::TStringField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TField(ADataSet, std::move(AFieldName), ftString, AIndex)
{
}

TIntegerField::TIntegerField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TField(ADataSet, std::move(AFieldName), ftInteger, AIndex)
{
}
std::string TIntegerField::GetAsString(const TDbValue& Value) const
{
    return IntToStr(GetAsInteger(Value));
}
int64_t TIntegerField::GetAsInteger(const TDbValue& Value) const
{
    // The cast cuts toward zero, so a stored 2.9 reads as 2 and -2.9 as -2. TFloatField rounds
    // instead.
    if (const auto* real = std::get_if<double>(&Value))
        return static_cast<int64_t>(*real);
    return TField::GetAsInteger(Value);
}
double TIntegerField::GetAsFloat(const TDbValue& Value) const
{
    return static_cast<double>(GetAsInteger(Value));
}
bool TIntegerField::GetAsBoolean(const TDbValue& Value) const
{
    return GetAsInteger(Value) != 0;
}
TDbValue TIntegerField::ValueOfString(const std::string& Text) const
{
    int64_t value = 0;
    if (!TextToInteger(Text, value))
        throw EConvertError("'" + Text + "' is not a valid integer value");
    return value;
}
TDbValue TIntegerField::ValueOfFloat(double Value) const
{
    // Refuses a fraction rather than losing it: 3.0 is stored as 3, 3.5 raises. The limit lies
    // just under 2^63 (about 9.223e18), so the cast below cannot overflow.
    if (!std::isfinite(Value) || std::floor(Value) != Value || std::fabs(Value) > 9.2e18)
        throw EConvertError(FloatToText(Value) + " is not a valid value for integer field '" + FieldName() + "'");
    return static_cast<int64_t>(Value);
}

TDbValue TIntegerField::ValueOfInteger(int64_t Value) const
{
    return Value;
}

TFloatField::TFloatField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TField(ADataSet, std::move(AFieldName), ftFloat, AIndex)
{
}
std::string TFloatField::GetAsString(const TDbValue& Value) const
{
    // Goes through the number, so the text has one form however the value was stored: the text
    // "3.50" shows as "3.5", and the integer 3 as "3".
    return FloatToText(GetAsFloat(Value));
}
int64_t TFloatField::GetAsInteger(const TDbValue& Value) const
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int64_t>(std::llround(GetAsFloat(Value)));
}
double TFloatField::GetAsFloat(const TDbValue& Value) const
{
    return TField::GetAsFloat(Value);
}
TDbValue TFloatField::ValueOfString(const std::string& Text) const
{
    double value = 0;
    if (!TextToFloat(Text, value))
        throw EConvertError("'" + Text + "' is not a valid floating point value");
    return value;
}
TDbValue TFloatField::ValueOfInteger(int64_t Value) const
{
    return static_cast<double>(Value);
}
TDbValue TFloatField::ValueOfFloat(double Value) const
{
    return Value;
}

TBooleanField::TBooleanField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TField(ADataSet, std::move(AFieldName), ftBoolean, AIndex)
{
}
std::string TBooleanField::GetAsString(const TDbValue& Value) const
{
    return GetAsBoolean(Value) ? "True" : "False";
}
int64_t TBooleanField::GetAsInteger(const TDbValue& Value) const
{
    return GetAsBoolean(Value) ? 1 : 0;
}
bool TBooleanField::GetAsBoolean(const TDbValue& Value) const
{
    if (const auto* integer = std::get_if<int64_t>(&Value))
        return *integer != 0;
    return TField::GetAsBoolean(Value);
}
TDbValue TBooleanField::ValueOfString(const std::string& Text) const
{
    // Spaces around the word and its case do not matter. Any other text raises, the empty one
    // included.
    const std::string upper = UpperCase(Trim(Text));
    if (upper == "TRUE" || upper == "T" || upper == "1" || upper == "YES")
        return int64_t{1};
    if (upper == "FALSE" || upper == "F" || upper == "0" || upper == "NO")
        return int64_t{0};
    throw EConvertError("'" + Text + "' is not a valid boolean value");
}

TDbValue TBooleanField::ValueOfInteger(int64_t Value) const
{
    // Whatever is not zero is stored as 1, so the column holds only 0 or 1 by this way.
    return int64_t{Value != 0 ? 1 : 0};
}

TDateTimeField::TDateTimeField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TDateTimeField(ADataSet, std::move(AFieldName), ftDateTime, AIndex)
{
}
TDateTimeField::TDateTimeField(TDataSet* ADataSet, std::string AFieldName, TFieldType ADataType, int AIndex)
    : TField(ADataSet, std::move(AFieldName), ADataType, AIndex)
{
}

namespace {

// The half is there because julian days begin at noon and serial days at midnight. As a check,
// 1970-01-01 is julian day 2440587.5, and taking this away leaves 25569, the constant below.
constexpr double JulianDayOfSerialZero = 2415018.5;   // julianday('1899-12-30')
constexpr double SerialOfUnixEpoch = 25569;           // 1970-01-01
constexpr double SecondsPerDay = 86400;

bool InDateRange(double Serial)
{
    // The upper bound is the midnight after the last day and is itself excluded, so every time on
    // 31 December 9999 still counts.
    return std::isfinite(Serial) && Serial >= EncodeDate(1, 1, 1) && Serial < EncodeDate(9999, 12, 31) + 1;
}

// A julian day at noon is a whole number, which a date column's numeric
// affinity stores as an INTEGER: whole numbers that are julian days of the
// years 1..9999 are read as such, the rest as unix seconds (so the seconds
// of 20 January to 4 March 1970 cannot be told apart, and read as julian days).
TDateTime SerialOfInteger(int64_t Value)
{
    // The julian reading has to be tried first. 2452245 gives 37226.5, noon of 2001-12-01, and is
    // taken. 1007164800 is far out of range as a julian day, so it counts as seconds: 11657 days +
    // 25569 = 37226, midnight of the same day.
    const double julian = static_cast<double>(Value) - JulianDayOfSerialZero;
    if (InDateRange(julian))
        return julian;
    return static_cast<double>(Value) / SecondsPerDay + SerialOfUnixEpoch;
}

}   // namespace

TDateTime TDateTimeField::GetAsDateTime(const TDbValue& Value) const
{
    double serial = 0;
    if (const auto* real = std::get_if<double>(&Value))
        serial = *real - JulianDayOfSerialZero;
    else if (const auto* integer = std::get_if<int64_t>(&Value))
        serial = SerialOfInteger(*integer);
    else
        return TField::GetAsDateTime(Value);
    // Only numbers get here, as text has returned above with its ranges checked by ParseIso.
    // Seconds too large or too small for the years 1 to 9999 are caught here too.
    if (!InDateRange(serial))
        RaiseConversion("a date");
    return serial;
}

// A value that is no date shows as it is stored, so that a grid or an edit
// of the field can still show its row.
std::string TDateTimeField::GetAsString(const TDbValue& Value) const
{
    TDateTime value = 0;
    try {
        value = GetAsDateTime(Value);
    } catch (const EConvertError&) {
        return TField::GetAsString(Value);
    }
    if (DataType() == ftTime)
        return FormatDateTime("hh:nn:ss", value);
    std::string text = DateToStr(value);
    // A date and time at exactly midnight shows the date alone: 37226 has no time part, while
    // 37226.5 adds " 12:00:00".
    if (DataType() == ftDateTime && value != std::floor(value))
        text += FormatDateTime(" hh:nn:ss", value);
    return text;
}
double TDateTimeField::GetAsFloat(const TDbValue& Value) const
{
    // Gives the serial, not the stored number: a julian day stored as 2452245.0 reads as 37226.5.
    return GetAsDateTime(Value);
}
TDbValue TDateTimeField::ValueOfString(const std::string& Text) const
{
    TDateTime value = 0;
    // ISO text is tried first, and StrToDate gets what is not ISO. Either way the result is
    // written anew in the field's own form, so "2001-12-01 14:30:00" put into a date field is
    // stored as "2001-12-01".
    if (ParseIso(Trim(Text), value))
        return ValueOfDateTime(value);
    return ValueOfDateTime(StrToDate(Text));
}
TDbValue TDateTimeField::ValueOfDateTime(TDateTime Value) const
{
    return DateTimeToIso(Value, DataType());
}
TDbValue TDateTimeField::ValueOfFloat(double Value) const
{
    // The number is taken as a serial, as GetAsFloat gives it, not as a julian day: 37226.5 is
    // stored in a date and time field as "2001-12-01 12:00:00".
    return ValueOfDateTime(Value);
}
TDbValue TDateTimeField::ValueOfInteger(int64_t Value) const
{
    // Counts days of the serial, unlike an integer read from the engine, which is a julian day or
    // unix seconds.
    return ValueOfDateTime(static_cast<double>(Value));
}

TDateField::TDateField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TDateTimeField(ADataSet, std::move(AFieldName), ftDate, AIndex)
{
}

TTimeField::TTimeField(TDataSet* ADataSet, std::string AFieldName, int AIndex)
    : TDateTimeField(ADataSet, std::move(AFieldName), ftTime, AIndex)
{
}

// --- TFields --------------------------------------------------------------

TField* TFields::Fields(int Index) const
{
    // A bad index raises, while FindField answers an unknown name with nullptr, which its callers
    // must test.
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FList[static_cast<size_t>(Index)].get();
}

TField* TFields::FindField(const std::string& FieldName) const
{
    // The first match wins, so when two columns of a query share a name the later one can be
    // reached only by its index.
    for (const auto& field : FList) {
        if (SameIdent(field->FieldName(), FieldName))
            return field.get();
    }
    return nullptr;
}

std::unique_ptr<TField> CreateField(TDataSet* DataSet, const std::string& FieldName, TFieldType DataType, int Index)
{
    switch (DataType) {
    case ftInteger: return std::make_unique<TIntegerField>(DataSet, FieldName, Index);
    case ftFloat: return std::make_unique<TFloatField>(DataSet, FieldName, Index);
    case ftBoolean: return std::make_unique<TBooleanField>(DataSet, FieldName, Index);
    case ftDate: return std::make_unique<TDateField>(DataSet, FieldName, Index);
    case ftTime: return std::make_unique<TTimeField>(DataSet, FieldName, Index);
    case ftDateTime: return std::make_unique<TDateTimeField>(DataSet, FieldName, Index);
    // Strings and columns of unknown type both become a TStringField, which reports ftString. Such
    // a column may still deliver integers or doubles, which is why the base GetAs... methods
    // accept more than text.
    default: return std::make_unique<TStringField>(DataSet, FieldName, Index);
    }
}

}   // namespace vcl
