#pragma once
// What a persistent object sees of a form reader or writer: values as they
// stand in a form file, and the hook for data that is no published property
// (a string list's lines, a bitmap's pixels).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

enum class TValueType { vaInteger, vaFloat, vaString, vaIdent, vaSet, vaList, vaBinary };
using enum TValueType;

// One value of a form file:
//   vaInteger 42 | vaFloat 1.5 | vaString 'It''s' | vaIdent clBtnFace, True
//   vaSet [SunDay, SaturDay] | vaList ( 'a' 'b' ) | vaBinary { 0A1B }
class TFilerValue {
public:
    static TFilerValue Integer(int64_t Value);
    static TFilerValue Float(double Value);
    static TFilerValue String(std::string Value);
    static TFilerValue Ident(std::string Value);
    static TFilerValue Set(std::vector<std::string> Names);
    static TFilerValue List(std::vector<TFilerValue> Items);
    static TFilerValue Binary(std::vector<uint8_t> Bytes);

    TValueType Type() const { return FType; }
    // Each accessor raises EReadError when the value is of another type;
    // AsFloat also takes an integer.
    int64_t AsInteger() const;
    double AsFloat() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    const std::vector<std::string>& AsSet() const;
    const std::vector<TFilerValue>& AsList() const;
    const std::vector<uint8_t>& AsBinary() const;

private:
    explicit TFilerValue(TValueType Type) : FType(Type) {}
    void Expect(TValueType Type) const;

    TValueType FType;
    int64_t FInteger = 0;
    double FFloat = 0;
    std::string FText;                 // string or identifier
    std::vector<std::string> FNames;   // set
    std::vector<TFilerValue> FItems;   // list
    std::vector<uint8_t> FBytes;       // binary
};

// The form reader and the form writer. A TPersistent announces its extra
// stored data in DefineProperties, the same way for both:
//   Filer->DefineProperty("Strings", read, write, Count() > 0);
// The reader calls ReadData when the file holds that name; the writer calls
// WriteData and stores the result when HasData is true.
class TFiler {
public:
    virtual ~TFiler() = default;

    using TReadProc = std::function<void(const TFilerValue& Value)>;
    using TWriteProc = std::function<TFilerValue()>;
    virtual void DefineProperty(const std::string& Name, const TReadProc& ReadData, const TWriteProc& WriteData,
                                bool HasData) = 0;

    // Raw bytes, stored as hex in braces.
    using TBinaryReadProc = std::function<void(const std::vector<uint8_t>& Bytes)>;
    using TBinaryWriteProc = std::function<std::vector<uint8_t>()>;
    void DefineBinaryProperty(const std::string& Name, const TBinaryReadProc& ReadData,
                              const TBinaryWriteProc& WriteData, bool HasData);
};

}   // namespace vcl
