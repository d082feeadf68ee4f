#include "vcl/classes/form_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vcl/classes/typinfo.h"
#include "vcl/sysutils/file_io.h"

namespace vcl {

namespace {

std::string Indentation(int Indent)
{
    return std::string(static_cast<size_t>(Indent) * 2, ' ');
}

// Bit i stands for element i, so Bits 5 (binary 101) gives the first and third names. Bits without
// an element name are dropped, and the bound of 64 keeps the shift within the width of the
// integer.
TFilerValue SetValue(const TTypeInfo& Type, int64_t Bits)
{
    std::vector<std::string> names;
    const std::vector<std::string>& elements = Type.ElementType()->EnumNames();
    for (size_t i = 0; i < elements.size() && i < 64; ++i) {
        if ((static_cast<uint64_t>(Bits) >> i) & 1)
            names.push_back(elements[i]);
    }
    return TFilerValue::Set(std::move(names));
}

// A plain value as the file holds it (not a reference, sub-object or event).
TFilerValue ToFilerValue(const TTypeInfo& Type, const TValue& Value)
{
    switch (Type.Kind()) {
    case tkInteger:
    case tkInt64: {
        std::string ident;
        // A number the type has a name for is written as that name, other numbers as digits.
        if (Type.IntToIdent(Value.AsInteger(), ident))
            return TFilerValue::Ident(ident);
        return TFilerValue::Integer(Value.AsInteger());
    }
    case tkBool: return TFilerValue::Ident(Value.AsBoolean() ? "True" : "False");
    // at() throws std::out_of_range for an ordinal without a name instead of reading past the
    // table.
    case tkEnumeration: return TFilerValue::Ident(Type.EnumNames().at(static_cast<size_t>(Value.AsInteger())));
    case tkSet: return SetValue(Type, Value.AsInteger());
    case tkFloat: return TFilerValue::Float(Value.AsFloat());
    case tkString: return TFilerValue::String(Value.AsString());
    case tkClass:
    case tkMethod: break;
    }
    return TFilerValue::Ident("nil");
}

std::string HexBytes(const std::vector<uint8_t>& Bytes, int Indent)
{
    static const char digits[] = "0123456789ABCDEF";
    constexpr size_t bytesPerLine = 32;
    std::string text = "{";
    for (size_t i = 0; i < Bytes.size(); ++i) {
        // A line break comes before bytes 0, 32, 64 and so on; with no bytes the result is just
        // {}.
        if (i % bytesPerLine == 0) {
            text += '\n';
            text += Indentation(Indent + 1);
        }
        text += digits[Bytes[i] >> 4];
        text += digits[Bytes[i] & 0x0F];
    }
    return text + "}";
}

}   // namespace

std::string QuoteString(const std::string& Value)
{
    std::string text;
    bool quoted = false;
    for (const char c : Value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool control = byte < 0x20 || byte == 0x7F;
        if (control != !quoted) {   // switch between 'quoted text' and #nn
            text += '\'';
            quoted = !quoted;
        }
        if (control) {
            text += '#';
            text += std::to_string(byte);
        } else
            text += c == '\'' ? std::string("''") : std::string(1, c);
    }
    if (quoted)
        text += '\'';
    return text.empty() ? "''" : text;
}

std::string FormatFloat(double Value)
{
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    std::string text(buffer, result.ptr);
    // to_chars gives 1 for 1.0, which would look like an integer, so .0 is added; 0.5 and 1e+20
    // are recognisable as they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string FormatFilerValue(const TFilerValue& Value, int Indent)
{
    switch (Value.Type()) {
    case vaInteger: return std::to_string(Value.AsInteger());
    case vaFloat: return FormatFloat(Value.AsFloat());
    case vaString: return QuoteString(Value.AsString());
    case vaIdent: return Value.AsIdent();
    case vaSet: {
        std::string text = "[";
        for (const std::string& name : Value.AsSet()) {
            if (text.size() > 1)
                text += ", ";
            text += name;
        }
        return text + "]";
    }
    // Passing Indent + 1 down makes a nested list step in once more. The closing parenthesis stays
    // on the last item's line, and an empty list gives ().
    case vaList: {
        std::string text = "(";
        for (const TFilerValue& item : Value.AsList()) {
            text += '\n';
            text += Indentation(Indent + 1);
            text += FormatFilerValue(item, Indent + 1);
        }
        return text + ")";
    }
    case vaBinary: return HexBytes(Value.AsBinary(), Indent);
    }
    return {};
}

std::string TWriter::WriteRootComponent()
{
    FText.clear();
    WriteComponent(FRoot);
    return FText;
}

void TWriter::WriteComponent(TComponent* Component)
{
    const std::string& name = Component->Name();
    WriteLine("object " + (name.empty() ? "" : name + ": ") + Component->ClassName());
    ++FIndent;
    // The recursion into children overwrites FComponent, so the outer one is kept here and put
    // back at the end.
    TComponent* outer = FComponent;
    FComponent = Component;
    Component->FComponentState.Include(csWriting);
    try {
        WriteProperties(Component, "");
        Component->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
    } catch (...) {
        // csWriting must not outlive a failed write, so it is cleared before the exception travels
        // on.
        Component->FComponentState.Exclude(csWriting);
        throw;
    }
    Component->FComponentState.Exclude(csWriting);
    FComponent = outer;
    --FIndent;
    WriteLine("end");
}

void TWriter::WriteProperties(TObject* Instance, const std::string& Prefix)
{
    if (const TClassInfo* info = Instance->ClassInfo()) {
        for (const TPropInfo& property : info->Properties())
            WriteProperty(Instance, property, Prefix);
    }
    if (auto* persistent = dynamic_cast<TPersistent*>(Instance)) {
        // Set only now, because the properties above may have led through sub-objects that left
        // their own prefix here.
        FPrefix = Prefix;
        persistent->DefineProperties(this);
    }
}

void TWriter::WriteProperty(TObject* Instance, const TPropInfo& Property, const std::string& Prefix)
{
    if (Property.StoredProc && !Property.StoredProc(Instance))
        return;
    const TValue value = Property.GetValue(Instance);
    const std::string path = Prefix + Property.Name;
    switch (Property.Type->Kind()) {
    case tkClass: {
        TObject* object = value.AsObject();
        if (!object)
            return;
        if (const auto* component = dynamic_cast<const TComponent*>(object)) {
            const std::string name = ReferenceName(component);
            if (!Property.ReadOnly() && !name.empty())
                WriteLine(path + " = " + name);
            return;
        }
        if (std::find(FSubObjects.begin(), FSubObjects.end(), object) != FSubObjects.end())
            return;
        FSubObjects.push_back(object);
        WriteProperties(object, path + ".");
        FSubObjects.pop_back();
        return;
    }
    case tkMethod: {
        const bool named = value.Assigned() || FComponent->ComponentState().Contains(csDesigning);
        const std::string method = named ? FComponent->EventMethodName(path) : std::string();
        if (!method.empty())
            WriteLine(path + " = " + method);
        return;
    }
    default:
        if (Property.ReadOnly() || (Property.Default && value == *Property.Default))
            return;
        WriteLine(path + " = " + FormatFilerValue(ToFilerValue(*Property.Type, value), FIndent));
    }
}

void TWriter::DefineProperty(const std::string& Name, const TReadProc& /*ReadData*/, const TWriteProc& WriteData,
                             bool HasData)
{
    // WriteData is called only when there is data. With FPrefix "Items." and Name "Strings" the
    // line starts with Items.Strings.
    if (HasData)
        WriteLine(FPrefix + Name + " = " + FormatFilerValue(WriteData(), FIndent));
}

void TWriter::WriteLine(const std::string& Text)
{
    // Only the first line is indented here; further lines of lists and binary data already carry
    // their indentation from FormatFilerValue.
    FText += Indentation(FIndent) + Text + "\n";
}

// An empty result makes WriteProperty leave the reference out.
std::string TWriter::ReferenceName(const TComponent* Component) const
{
    if (Component == FRoot || Component->Owner() == FRoot)
        return Component->Name();
    return {};
}

std::string WriteComponentToText(TComponent* Root)
{
    return TWriter(Root).WriteRootComponent();
}

void WriteComponentToFile(TComponent* Root, const std::string& Path)
{
    // The whole text is built before the file is touched, so an exception during the walk leaves
    // the file as it was.
    WriteFileText(Path, WriteComponentToText(Root));
}

}   // namespace vcl
