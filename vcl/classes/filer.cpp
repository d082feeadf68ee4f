/*
 * Builds and reads the tagged values that stand for the data of a form file. A named factory sets
 * the tag and fills the one payload member that goes with it; the accessors test the tag before
 * they hand that member out, so a value of the wrong type ends in an EReadError that names both
 * types. DefineBinaryProperty rests on the same check to offer raw bytes through the general
 * DefineProperty hook.
 */
#include "vcl/classes/filer.h"

#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

const char* TypeWord(TValueType Type)
{
    switch (Type) {
    case vaInteger: return "an integer";
    case vaFloat: return "a number";
    case vaString: return "a string";
    case vaIdent: return "an identifier";
    case vaSet: return "a set";
    case vaList: return "a list";
    case vaBinary: return "binary data";
    }
    return "a value";
}

}   // namespace

TFilerValue TFilerValue::Integer(int64_t Value)
{
    TFilerValue v(vaInteger);
    v.FInteger = Value;
    return v;
}

TFilerValue TFilerValue::Float(double Value)
{
    TFilerValue v(vaFloat);
    v.FFloat = Value;
    return v;
}

TFilerValue TFilerValue::String(std::string Value)
{
    TFilerValue v(vaString);
    v.FText = std::move(Value);
    return v;
}

TFilerValue TFilerValue::Ident(std::string Value)
{
    TFilerValue v(vaIdent);
    v.FText = std::move(Value);
    return v;
}

TFilerValue TFilerValue::Set(std::vector<std::string> Names)
{
    TFilerValue v(vaSet);
    v.FNames = std::move(Names);
    return v;
}

TFilerValue TFilerValue::List(std::vector<TFilerValue> Items)
{
    TFilerValue v(vaList);
    v.FItems = std::move(Items);
    return v;
}

TFilerValue TFilerValue::Binary(std::vector<uint8_t> Bytes)
{
    TFilerValue v(vaBinary);
    v.FBytes = std::move(Bytes);
    return v;
}

// The message takes both type words from TypeWord, as in "expected a string but found an integer".
// It carries no line number, since a value does not know where it stood.
void TFilerValue::Expect(TValueType Type) const
{
    if (FType != Type)
        throw EReadError(std::string("expected ") + TypeWord(Type) + " but found " + TypeWord(FType));
}

int64_t TFilerValue::AsInteger() const
{
    Expect(vaInteger);
    return FInteger;
}

// An integer is widened first, so 42 reads as 42.0; beyond 2^53 the conversion can round.
double TFilerValue::AsFloat() const
{
    if (FType == vaInteger)
        return static_cast<double>(FInteger);
    Expect(vaFloat);
    return FFloat;
}

// The reference points into this value and is valid no longer than the value itself.
const std::string& TFilerValue::AsString() const
{
    Expect(vaString);
    return FText;
}

const std::string& TFilerValue::AsIdent() const
{
    Expect(vaIdent);
    return FText;
}

const std::vector<std::string>& TFilerValue::AsSet() const
{
    Expect(vaSet);
    return FNames;
}

const std::vector<TFilerValue>& TFilerValue::AsList() const
{
    Expect(vaList);
    return FItems;
}

const std::vector<uint8_t>& TFilerValue::AsBinary() const
{
    Expect(vaBinary);
    return FBytes;
}

// Both lambdas hold copies of the callbacks, so they stay usable after the arguments are gone.
// AsBinary runs before ReadData, which therefore sees nothing of a value of another type.
void TFiler::DefineBinaryProperty(const std::string& Name, const TBinaryReadProc& ReadData,
                                  const TBinaryWriteProc& WriteData, bool HasData)
{
    DefineProperty(
        Name, [ReadData](const TFilerValue& Value) { ReadData(Value.AsBinary()); },
        [WriteData] { return TFilerValue::Binary(WriteData()); }, HasData);
}

}   // namespace vcl
