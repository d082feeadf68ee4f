/*
 * Converts package and version descriptions between plain structs and the byte layouts of their
 * resources, with UTF-8 and UTF-16 conversion in between. Encoding appends little-endian values to
 * byte vectors, and version nodes are built from the leaves up because a parent stores its total
 * length. Decoding goes through a bounds-checked cursor that raises EReadError on short data.
 * Version data is first parsed into a tree whose values are views into the input, so the input has
 * to stay alive until decoding ends. Writer and reader share the same four-byte alignment rule and
 * must change together.
 */
#include "vcl/designer/package_format.h"

#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

// Appends the low 16 bits of Value, low byte first. Higher bits are dropped, so 0x12345 is stored
// as 45 23.
void Put16(std::vector<uint8_t>& Out, uint32_t Value)
{
    Out.push_back(static_cast<uint8_t>(Value));
    Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void Put32(std::vector<uint8_t>& Out, uint32_t Value)
{
    Put16(Out, Value & 0xFFFF);
    Put16(Out, Value >> 16);
}

// Pads to a multiple of four counted from the start of Out: 30 bytes grow to 32, and 32 stay as
// they are.
void Pad4(std::vector<uint8_t>& Out)
{
    while (Out.size() % 4 != 0)
        Out.push_back(0);
}

// Reads little-endian values, raising EReadError when the data ends early.
class TByteReader {
public:
    // Borrows both the bytes and the text of What, which Fail needs later for its message, so both
    // must outlive the reader.
    TByteReader(std::span<const uint8_t> Data, const char* What) : FData(Data), FWhat(What) {}
    size_t Position() const { return FPos; }
    size_t Size() const { return FData.size(); }
    void Seek(size_t Pos)
    {
        // Seeking to the very end is allowed and leaves nothing to read. FPos thus stays at most
        // FData.size(), which Need relies on.
        if (Pos > FData.size())
            Fail();
        FPos = Pos;
    }
    uint32_t U8()
    {
        Need(1);
        return FData[FPos++];
    }
    uint32_t U16()
    {
        // The low byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated. U32 treats its halves the same way.
        const uint32_t low = U8();
        return low | U8() << 8;
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | U16() << 16;
    }
    std::string Bytes(size_t Count)
    {
        Need(Count);
        std::string text(FData.begin() + static_cast<std::ptrdiff_t>(FPos),
                         FData.begin() + static_cast<std::ptrdiff_t>(FPos + Count));
        FPos += Count;
        return text;
    }
    // A zero-terminated UTF-16 text.
    std::string WideString()
    {
        // Scans for the zero unit, then converts what lies before it. FPos ends up behind the
        // terminator, hence the 2 taken off the length. Without a terminator, U16 runs out of data
        // and raises.
        const size_t start = FPos;
        while (U16() != 0) {
        }
        return Utf16ToUtf8(FData.subspan(start, FPos - 2 - start));
    }
    // Rounds up, for example from 30 to 32, but stops at the end of the data, where the final
    // padding may be absent.
    void Align4() { Seek(std::min(FData.size(), (FPos + 3) / 4 * 4)); }
    [[noreturn]] void Fail() const { throw EReadError(std::string(FWhat) + ": the data ends too early"); }

private:
    void Need(size_t Count) const
    {
        // Compares Count with the bytes left instead of adding it to FPos, so a huge Count cannot
        // overflow a sum.
        if (FData.size() - FPos < Count)
            Fail();
    }
    std::span<const uint8_t> FData;
    const char* FWhat;
    size_t FPos = 0;
};

// One node of a VS_VERSIONINFO tree: length, value length, type, key, value, children.
void PutVersionNode(std::vector<uint8_t>& Out, const std::string& Key, uint32_t Type, const std::vector<uint8_t>& Value,
                    uint32_t ValueLength, const std::vector<std::vector<uint8_t>>& Children)
{
    Pad4(Out);
    const size_t start = Out.size();
    Put16(Out, 0);   // length, filled in below
    // The caller supplies ValueLength because its unit depends on Type: UTF-16 units for text (1),
    // bytes for binary data (0).
    Put16(Out, ValueLength);
    Put16(Out, Type);
    const std::vector<uint8_t> key = Utf8ToUtf16(Key);
    Out.insert(Out.end(), key.begin(), key.end());
    Put16(Out, 0);
    // The value starts on a four-byte boundary. For "Translation" the header takes 6 bytes, the
    // key 22 and its zero 2, so 30 is padded to 32. One language pair of 4 bytes then makes the
    // node 36 bytes long.
    Pad4(Out);
    Out.insert(Out.end(), Value.begin(), Value.end());
    for (const auto& child : Children) {
        // A child was padded relative to offset 0 of its own buffer, so its inner alignment holds
        // here only if it is copied to a multiple of four.
        Pad4(Out);
        Out.insert(Out.end(), child.begin(), child.end());
    }
    const size_t length = Out.size() - start;
    Out[start] = static_cast<uint8_t>(length);
    Out[start + 1] = static_cast<uint8_t>(length >> 8);
}

std::vector<uint8_t> VersionNode(const std::string& Key, uint32_t Type, const std::vector<uint8_t>& Value,
                                 uint32_t ValueLength, const std::vector<std::vector<uint8_t>>& Children = {})
{
    std::vector<uint8_t> out;
    PutVersionNode(out, Key, Type, Value, ValueLength, Children);
    return out;
}

struct TVersionNode {
    std::string Key;
    uint32_t Type = 0;
    // A view into the parsed data, not a copy.
    std::span<const uint8_t> Value;
    std::vector<TVersionNode> Children;
};

// Parses the node at At and, recursively, its children. Next receives the offset just past the
// node, before any padding. Alignment is counted from the start of Data, which works because nodes
// begin on multiples of four.
TVersionNode ReadVersionNode(std::span<const uint8_t> Data, size_t At, size_t& Next)
{
    TByteReader reader(Data, "version information");
    reader.Seek(At);
    const size_t length = reader.U16();
    const uint32_t valueLength = reader.U16();
    TVersionNode node;
    node.Type = reader.U16();
    // The length counts the 6 header bytes too, so a smaller one is broken, and the node may not
    // reach past the data it lies in.
    if (length < 6 || At + length > Data.size())
        reader.Fail();
    const size_t end = At + length;
    node.Key = reader.WideString();
    reader.Align4();
    const size_t valueBytes = node.Type == 1 ? valueLength * 2 : valueLength;   // text counts characters
    if (reader.Position() + valueBytes > end)
        reader.Fail();
    node.Value = Data.subspan(reader.Position(), valueBytes);
    reader.Seek(reader.Position() + valueBytes);
    reader.Align4();
    size_t pos = reader.Position();
    while (pos < end) {
        size_t next = 0;
        // Data is cut at this node's end, so a child cannot claim bytes beyond its parent, while
        // offsets still count from the same start. The next child begins at the rounded-up end of
        // this one.
        node.Children.push_back(ReadVersionNode(Data.first(end), pos, next));
        pos = (next + 3) / 4 * 4;
    }
    Next = end;
    return node;
}

// Packs the first two parts into one word: {1, 2, 3, 4} gives 0x00010002 here and 0x00030004 from
// Low. Split undoes both.
uint32_t High(const std::array<uint16_t, 4>& V)
{
    return static_cast<uint32_t>(V[0]) << 16 | V[1];
}
uint32_t Low(const std::array<uint16_t, 4>& V)
{
    return static_cast<uint32_t>(V[2]) << 16 | V[3];
}

std::array<uint16_t, 4> Split(uint32_t HighPart, uint32_t LowPart)
{
    return {static_cast<uint16_t>(HighPart >> 16), static_cast<uint16_t>(HighPart),
            static_cast<uint16_t>(LowPart >> 16), static_cast<uint16_t>(LowPart)};
}

}   // namespace

std::vector<uint8_t> Utf8ToUtf16(const std::string& Text)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < Text.size();) {
        const auto lead = static_cast<uint8_t>(Text[i]);
        // The lead byte tells how many continuation bytes follow. A byte from 0x80 to 0xBF cannot
        // start a character and gives -1.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= Text.size() + (extra == 0 ? 1 : 0))
            throw EConvertError("broken UTF-8 text");
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. E2 82 AC runs through 0x2 and 0x82 to 0x20AC.
        uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(Text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw EConvertError("broken UTF-8 text");
            code = code << 6 | (next & 0x3Fu);
        }
        i += static_cast<size_t>(extra) + 1;
        if (code >= 0x10000) {
            // Codes beyond 16 bits become a surrogate pair with ten bits in each half: 0x1F600
            // leaves 0xF600, which gives 0xD83D and 0xDE00.
            code -= 0x10000;
            Put16(out, 0xD800 | (code >> 10));
            Put16(out, 0xDC00 | (code & 0x3FF));
        } else {
            Put16(out, code);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::span<const uint8_t> Bytes)
{
    if (Bytes.size() % 2 != 0)
        throw EConvertError("UTF-16 text of an odd number of bytes");
    std::string out;
    for (size_t i = 0; i < Bytes.size(); i += 2) {
        uint32_t code = static_cast<uint32_t>(Bytes[i] | Bytes[i + 1] << 8);
        // Joins a high surrogate with the unit after it: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. The extra step of 2 skips that second unit.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < Bytes.size()) {
            const uint32_t low = static_cast<uint32_t>(Bytes[i + 2] | Bytes[i + 3] << 8);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::vector<uint8_t> EncodePackageInfo(const TPackageInfo& Info)
{
    std::vector<uint8_t> out;
    Put32(out, (Info.DesignTime ? 1u : 0u) | (Info.RunTime ? 2u : 0u));
    const auto putName = [&out](const std::string& Name) {
        // The length has to fit its single byte, and it counts UTF-8 bytes, not characters.
        if (Name.size() > 255)
            throw EConvertError("package or unit name longer than 255 bytes: " + Name);
        out.push_back(static_cast<uint8_t>(Name.size()));
        out.insert(out.end(), Name.begin(), Name.end());
    };
    Put32(out, static_cast<uint32_t>(Info.Requires.size()));
    for (const std::string& name : Info.Requires)
        putName(name);
    Put32(out, static_cast<uint32_t>(Info.Contains.size()));
    for (const std::string& name : Info.Contains) {
        out.push_back(0);
        putName(name);
    }
    return out;
}

TPackageInfo DecodePackageInfo(std::span<const uint8_t> Data)
{
    TByteReader reader(Data, "package information");
    TPackageInfo info;
    const uint32_t flags = reader.U32();
    info.DesignTime = (flags & 1) != 0;
    info.RunTime = (flags & 2) != 0;
    // Each name takes at least one byte, so a count beyond the data is broken.
    const auto count = [&reader]() {
        const uint32_t n = reader.U32();
        if (n > reader.Size() - reader.Position())
            reader.Fail();
        return n;
    };
    for (uint32_t i = 0, n = count(); i < n; ++i)
        info.Requires.push_back(reader.Bytes(reader.U8()));
    for (uint32_t i = 0, n = count(); i < n; ++i) {
        // The unit's flag byte is read past and not kept; the encoder writes 0 there.
        reader.U8();
        info.Contains.push_back(reader.Bytes(reader.U8()));
    }
    if (reader.Position() != reader.Size())
        throw EReadError("package information: " + std::to_string(reader.Size() - reader.Position()) +
                         " bytes after its end");
    return info;
}

std::vector<uint8_t> EncodeVersionInfo(const TVersionInfo& Info)
{
    std::vector<uint8_t> fixed;
    // Thirteen words, 52 bytes, in the order in which DecodeVersionInfo reads them back.
    for (uint32_t v :
         {0xFEEF04BDu, 0x00010000u, High(Info.FileVersion), Low(Info.FileVersion), High(Info.ProductVersion),
          Low(Info.ProductVersion), 0x3Fu, 0u, 0x00040004u, Info.FileType, 0u, 0u, 0u})
        Put32(fixed, v);

    std::vector<std::vector<uint8_t>> tables;
    for (const auto& table : Info.StringTables) {
        std::vector<std::vector<uint8_t>> strings;
        for (const auto& [key, value] : table.Strings) {
            std::vector<uint8_t> text = Utf8ToUtf16(value);
            // The terminator belongs to the value and its length: "1.0" takes 8 bytes and is
            // recorded as 4 units.
            Put16(text, 0);
            strings.push_back(VersionNode(key, 1, text, static_cast<uint32_t>(text.size() / 2)));
        }
        tables.push_back(VersionNode(table.Key, 1, {}, 0, strings));
    }
    std::vector<uint8_t> translations;
    for (const auto& [language, codePage] : Info.Translations) {
        Put16(translations, language);
        Put16(translations, codePage);
    }
    std::vector<std::vector<uint8_t>> children = {VersionNode("StringFileInfo", 1, {}, 0, tables)};
    children.push_back(
        VersionNode("VarFileInfo", 1, {}, 0,
                    {VersionNode("Translation", 0, translations, static_cast<uint32_t>(translations.size()))}));
    return VersionNode("VS_VERSION_INFO", 0, fixed, static_cast<uint32_t>(fixed.size()), children);
}

TVersionInfo DecodeVersionInfo(std::span<const uint8_t> Data)
{
    size_t next = 0;
    const TVersionNode root = ReadVersionNode(Data, 0, next);
    if (root.Key != "VS_VERSION_INFO" || root.Value.size() < 52)
        throw EReadError("version information: no VS_VERSION_INFO with fixed file information");
    TByteReader fixed(root.Value, "version information");
    if (fixed.U32() != 0xFEEF04BD)
        throw EReadError("version information: the fixed file information has a wrong signature");
    fixed.U32();
    TVersionInfo info;
    const uint32_t fileHigh = fixed.U32(), fileLow = fixed.U32();
    const uint32_t productHigh = fixed.U32(), productLow = fixed.U32();
    info.FileVersion = Split(fileHigh, fileLow);
    info.ProductVersion = Split(productHigh, productLow);
    // Three words are read just to reach the file type. Their contents are dropped, and the
    // encoder writes constants for them.
    fixed.U32();
    fixed.U32();
    fixed.U32();
    info.FileType = fixed.U32();
    for (const TVersionNode& child : root.Children) {
        if (child.Key == "StringFileInfo") {
            for (const TVersionNode& table : child.Children) {
                TVersionInfo::TStringTable decoded{table.Key, {}};
                for (const TVersionNode& s : table.Children) {
                    std::string value = Utf16ToUtf8(s.Value);
                    // Strips the terminator counted in the value length, along with any further
                    // zeros at the end.
                    while (!value.empty() && value.back() == '\0')
                        value.pop_back();
                    decoded.Strings.emplace_back(s.Key, value);
                }
                info.StringTables.push_back(std::move(decoded));
            }
        } else if (child.Key == "VarFileInfo") {
            for (const TVersionNode& var : child.Children) {
                TByteReader values(var.Value, "version information");
                while (values.Position() + 4 <= values.Size()) {
                    // Read before the call, since the order in which function arguments are
                    // evaluated is not fixed and the language comes first in the data.
                    const auto language = static_cast<uint16_t>(values.U16());
                    info.Translations.emplace_back(language, static_cast<uint16_t>(values.U16()));
                }
            }
        }
    }
    return info;
}

std::string VersionToString(const std::array<uint16_t, 4>& Version)
{
    return std::to_string(Version[0]) + "." + std::to_string(Version[1]) + "." + std::to_string(Version[2]) + "." +
           std::to_string(Version[3]);
}

}   // namespace vcl
