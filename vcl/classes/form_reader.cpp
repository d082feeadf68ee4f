/*
 * Turns the text of a form file into live components in two stages. A lexer and a recursive parser
 * first build a tree of object nodes, so a syntax error is raised before a component is created or
 * changed. TReader::TState then walks the tree, creates the children, sets their properties and
 * puts references to other components aside until the whole tree stands. After that the references
 * are resolved and Loaded is called on the components read. If loading raises, Abandon takes back
 * the components made so far and the exception goes on to the caller.
 */
#include "vcl/classes/form_reader.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "vcl/classes/typinfo.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/file_io.h"

namespace vcl {

namespace {

// Errors that name their line pass on as they are; others get one where
// they are caught.
[[noreturn]] void Fail(int Line, const std::string& Message)
{
    throw EReadError(Line, Message);
}

// Lists and objects nested deeper than this are refused rather than
// followed down the stack.
constexpr int MaxNesting = 100;

// --- lexer -----------------------------------------------------------------

enum class TTokenKind { End, Ident, Integer, Float, String, Binary, Symbol };

// Kind decides which payload field counts. A number also keeps its spelling in Text, so that error
// messages can quote it.
struct TToken {
    TToken() = default;
    TToken(TTokenKind AKind, int ALine, std::string AText = {}) : Kind(AKind), Line(ALine), Text(std::move(AText)) {}

    TTokenKind Kind = TTokenKind::End;
    int Line = 1;
    std::string Text;   // identifier, decoded string, symbol, or a number as written
    int64_t Integer = 0;
    double Float = 0;
    std::vector<uint8_t> Bytes;
};

// Compares ASCII ranges directly, so the answer does not depend on the locale and the bytes of a
// UTF-8 sequence are no letters.
bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// Gives -1 for anything but a hex digit. That includes the '\0' which TLexer::At returns past the
// end, so the digit loops stop there.
int HexDigit(char C)
{
    if (IsDigit(C))
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// The first byte holds the length mark and the top bits, each later byte six more bits. For 0xE9
// the two bytes are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. The caller has to rule out surrogates
// and codes above 0x10FFFF; nothing is checked here.
void AppendUtf8(std::string& Text, uint32_t CodePoint)
{
    if (CodePoint < 0x80) {
        Text += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Text += static_cast<char>(0xC0 | (CodePoint >> 6));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Text += static_cast<char>(0xE0 | (CodePoint >> 12));
        Text += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Text += static_cast<char>(0xF0 | (CodePoint >> 18));
        Text += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Text += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

// Splits the text into tokens with one token of lookahead held in FNext. The constructor scans the
// first token, so it can already raise. The text is kept by reference and must outlive the lexer.
class TLexer {
public:
    explicit TLexer(const std::string& Text) : FText(Text) { FNext = Scan(); }

    const TToken& Peek() const { return FNext; }
    // Scans the following token before returning the current one, so a malformed token raises when
    // the one before it is taken. A reference got from Peek shows the new token afterwards.
    TToken Next()
    {
        TToken token = std::move(FNext);
        FNext = Scan();
        return token;
    }

private:
    // Past the end this gives '\0', so the scanners can look ahead without checking bounds.
    char At(size_t Offset = 0) const { return FPos + Offset < FText.size() ? FText[FPos + Offset] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }

    TToken Scan();
    void SkipBlanks();
    TToken ScanIdent();
    TToken ScanNumber();
    TToken ScanString();
    TToken ScanBinary();
    void ScanCharCode(TToken& Token);

    const std::string& FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FNext;
};

void TLexer::SkipBlanks()
{
    // The AtEnd test is needed because the '\0' of At counts as a blank and the loop would not
    // stop. Without the cast, bytes from 0x80 up would be negative where char is signed and be
    // skipped as blanks.
    while (!AtEnd() && static_cast<unsigned char>(At()) <= ' ') {
        if (At() == '\n')
            ++FLine;
        ++FPos;
    }
}

TToken TLexer::Scan()
{
    SkipBlanks();
    if (AtEnd())
        return TToken{TTokenKind::End, FLine};
    const char c = At();
    if (IsIdentStart(c))
        return ScanIdent();
    // A minus belongs to the number when a digit or '$' follows directly; otherwise it falls
    // through to the symbols, which is how -INF reaches the parser in two tokens.
    if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(At(1)) || At(1) == '$')))
        return ScanNumber();
    if (c == '\'' || c == '#')
        return ScanString();
    if (c == '{')
        return ScanBinary();
    if (std::string_view("=:[](),+-").find(c) != std::string_view::npos) {
        ++FPos;
        return TToken{TTokenKind::Symbol, FLine, std::string(1, c)};
    }
    // Printable ASCII is quoted as it is; another byte is shown by its number, so 0xC3 appears as
    // #195.
    const auto byte = static_cast<unsigned char>(c);
    Fail(FLine, byte >= 0x20 && byte < 0x7F ? std::string("unexpected character '") + c + "'"
                                            : "unexpected character #" + std::to_string(byte));
}

TToken TLexer::ScanIdent()
{
    const size_t start = FPos;
    // Dots are taken as part of the identifier, so a path such as Font.Name arrives as one token
    // and SplitPath divides it later.
    while (IsIdentStart(At()) || IsDigit(At()) || At() == '.')
        ++FPos;
    return TToken{TTokenKind::Ident, FLine, FText.substr(start, FPos - start)};
}

// Reads a decimal integer, a float or a hex integer after '$', each with an optional minus. The
// end is found first and the slice then converted, so a value out of range is an error and is not
// cut short.
TToken TLexer::ScanNumber()
{
    TToken token{TTokenKind::Integer, FLine};
    const size_t start = FPos;
    if (At() == '-')
        ++FPos;
    if (At() == '$') {
        ++FPos;
        const size_t digits = FPos;
        while (HexDigit(At()) >= 0)
            ++FPos;
        uint64_t value = 0;
        const auto result = std::from_chars(FText.data() + digits, FText.data() + FPos, value, 16);
        // A '$' with no digit after it fails in from_chars. The limit on the magnitude keeps the
        // cast and the negation below in range: -$10 gives value 16 and the result -16.
        if (result.ec != std::errc() || value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            Fail(FLine, "bad number " + FText.substr(start, FPos - start));
        const bool negative = FText[start] == '-';
        token.Integer = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    } else {
        while (IsDigit(At()))
            ++FPos;
        // A dot counts only with a digit after it, so in "1." it is left over for the check at the
        // end to refuse.
        if (At() == '.' && IsDigit(At(1))) {
            token.Kind = TTokenKind::Float;
            for (++FPos; IsDigit(At());)
                ++FPos;
        }
        if ((At() == 'e' || At() == 'E') && (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
            token.Kind = TTokenKind::Float;
            // Steps over the 'e' and the sign or first digit, both tested above, then over the
            // remaining digits: 1e5 and 1e+5 are both taken whole.
            for (FPos += 2; IsDigit(At());)
                ++FPos;
        }
        const char* first = FText.data() + start;
        const char* last = FText.data() + FPos;
        const auto result = token.Kind == TTokenKind::Float ? std::from_chars(first, last, token.Float)
                                                            : std::from_chars(first, last, token.Integer);
        if (result.ec != std::errc() || result.ptr != last)
            Fail(FLine, "bad number " + FText.substr(start, FPos - start));
    }
    // A number must not run into a letter or a dot. The message includes the offending character,
    // so 12ab is reported as "bad number 12a".
    if (IsIdentStart(At()) || At() == '.')
        Fail(FLine, "bad number " + FText.substr(start, FPos + 1 - start));
    token.Text = FText.substr(start, FPos - start);
    return token;
}

// Pieces next to each other form one string: 'It''s'#13#10'done'.
TToken TLexer::ScanString()
{
    TToken token{TTokenKind::String, FLine};
    // Blanks are not skipped between pieces, so they must touch to be joined. With a blank between
    // them 'a' 'b' are two tokens, and so two items of a list.
    while (At() == '\'' || At() == '#') {
        if (At() == '#') {
            ScanCharCode(token);
            continue;
        }
        for (++FPos;; ++FPos) {
            // A string cannot run over a line end, so a forgotten quote is reported on its own
            // line instead of swallowing the text after it. Line breaks are written as character
            // codes.
            if (AtEnd() || At() == '\n' || At() == '\r')
                Fail(token.Line, "unterminated string");
            if (At() == '\'') {
                // In 'It''s' the quote after t is followed by another, so one is skipped and the
                // other appended; the quote after s has none behind it and closes the piece.
                if (At(1) != '\'')
                    break;
                ++FPos;   // a doubled quote stands for one
            }
            token.Text += At();
        }
        ++FPos;
    }
    return token;
}

// #nnn (decimal) or #$hh (hex): a Unicode code point, stored as UTF-8.
void TLexer::ScanCharCode(TToken& Token)
{
    ++FPos;
    const bool hex = At() == '$';
    if (hex)
        ++FPos;
    const size_t digits = FPos;
    while (hex ? HexDigit(At()) >= 0 : IsDigit(At()))
        ++FPos;
    uint32_t code = 0;
    const auto result = std::from_chars(FText.data() + digits, FText.data() + FPos, code, hex ? 16 : 10);
    // Fails also when no digit follows or the number overflows 32 bits. Surrogates are refused
    // because they have no valid UTF-8 form.
    if (result.ec != std::errc() || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        Fail(FLine, "bad character code #" + FText.substr(digits, FPos - digits));
    AppendUtf8(Token.Text, code);
}

// Reads hex digits in pairs up to the closing brace. Blanks and line breaks may stand anywhere,
// even between the two digits of a byte, and empty braces give no bytes.
TToken TLexer::ScanBinary()
{
    TToken token{TTokenKind::Binary, FLine};
    ++FPos;
    int high = -1;
    for (;; ++FPos) {
        SkipBlanks();
        if (AtEnd())
            Fail(token.Line, "missing '}' of binary data");
        if (At() == '}')
            break;
        const int digit = HexDigit(At());
        if (digit < 0)
            Fail(FLine, "bad character in binary data");
        // A high of -1 means that the next digit starts a byte. For 1B, high becomes 1 and then 1
        // << 4 | 11 gives 27. A digit still waiting at the brace is the odd one reported below.
        if (high < 0) {
            high = digit;
        } else {
            token.Bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    ++FPos;
    if (high >= 0)
        Fail(token.Line, "odd number of hex digits in binary data");
    return token;
}

// --- parser ----------------------------------------------------------------

struct TPropertyNode {
    std::string Path;
    TFilerValue Value;
    int Line;
};

// Name stays empty for an object written with its class alone. Properties and Children keep the
// order of the file, each within its own list.
struct TObjectNode {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TPropertyNode> Properties;
    std::vector<TObjectNode> Children;
};

// Strings and binary data are described by kind, as their content could be long or is not kept as
// text; other tokens are quoted as written.
std::string Describe(const TToken& Token)
{
    switch (Token.Kind) {
    case TTokenKind::End: return "the end of the text";
    case TTokenKind::String: return "a string";
    case TTokenKind::Binary: return "binary data";
    default: return "'" + Token.Text + "'";
    }
}

// Builds the node tree by recursive descent, choosing each step by the next token. FDepth counts
// open objects and lists together. An error leaves it as it is, so a parser is good for one
// ParseRoot.
class TParser {
public:
    explicit TParser(const std::string& Text) : FLexer(Text) {}

    TObjectNode ParseRoot()
    {
        TObjectNode root = ParseObject();
        if (FLexer.Peek().Kind != TTokenKind::End)
            Fail(FLexer.Peek().Line, "text after the end of the root object");
        return root;
    }

private:
    TObjectNode ParseObject();
    TFilerValue ParseValue();
    TFilerValue ParseSet(int Line);
    TFilerValue ParseList(int Line);
    TToken ExpectIdent(const std::string& What);
    void Enter(int Line);

    bool IsKeyword(const TToken& Token, const char* Keyword) const
    {
        return Token.Kind == TTokenKind::Ident && SameIdent(Token.Text, Keyword);
    }
    bool IsSymbol(const TToken& Token, char Symbol) const
    {
        return Token.Kind == TTokenKind::Symbol && Token.Text[0] == Symbol;
    }

    TLexer FLexer;
    int FDepth = 0;
};

// The hundredth level still passes and the next one raises. The caller lowers FDepth again when
// its object or list closes.
void TParser::Enter(int Line)
{
    if (++FDepth > MaxNesting)
        Fail(Line, "nested too deeply");
}

TToken TParser::ExpectIdent(const std::string& What)
{
    TToken token = FLexer.Next();
    if (token.Kind != TTokenKind::Ident)
        Fail(token.Line, "expected " + What + " but found " + Describe(token));
    return token;
}

TObjectNode TParser::ParseObject()
{
    const TToken head = FLexer.Next();
    if (!IsKeyword(head, "object"))
        Fail(head.Line, "expected 'object' but found " + Describe(head));
    Enter(head.Line);
    TObjectNode node;
    node.Line = head.Line;
    const TToken first = ExpectIdent("a name or class");
    // One identifier alone is the class; with a colon behind it, it was the name. "object Button1:
    // TButton" gives both, "object TButton" just the class.
    if (IsSymbol(FLexer.Peek(), ':')) {
        FLexer.Next();
        node.Name = first.Text;
        node.ClassName = ExpectIdent("a class name").Text;
    } else {
        node.ClassName = first.Text;
    }
    for (;;) {
        // This refers to the lexer's lookahead token, so it must not be used once Next or a nested
        // parse has run.
        const TToken& next = FLexer.Peek();
        // Names the line where the object began, since the end of the text would say little about
        // which object was left open.
        if (next.Kind == TTokenKind::End)
            Fail(node.Line, "missing 'end' of object " + (node.Name.empty() ? node.ClassName : node.Name));
        if (IsKeyword(next, "end")) {
            FLexer.Next();
            --FDepth;
            return node;
        }
        // Children may stand between properties in the text, but they go to a list of their own
        // and are read after all properties of this object.
        if (IsKeyword(next, "object")) {
            node.Children.push_back(ParseObject());
            continue;
        }
        const TToken name = ExpectIdent("a property name, 'object' or 'end'");
        if (!IsSymbol(FLexer.Peek(), '='))
            Fail(FLexer.Peek().Line, "expected '=' after " + name.Text + " but found " + Describe(FLexer.Peek()));
        FLexer.Next();
        node.Properties.push_back(TPropertyNode{name.Text, ParseValue(), name.Line});
    }
}

TFilerValue TParser::ParseValue()
{
    TToken token = FLexer.Next();
    switch (token.Kind) {
    case TTokenKind::Integer: return TFilerValue::Integer(token.Integer);
    case TTokenKind::Float: return TFilerValue::Float(token.Float);
    case TTokenKind::Binary: return TFilerValue::Binary(std::move(token.Bytes));
    case TTokenKind::Ident:
        // Without this test "Caption = end" would take the keyword as the value, and the error
        // would show up far from the property.
        if (IsKeyword(token, "end") || IsKeyword(token, "object"))
            break;   // a value left out
        return TFilerValue::Ident(token.Text);
    case TTokenKind::String: {
        std::string text = std::move(token.Text);
        while (IsSymbol(FLexer.Peek(), '+')) {   // 'long ' + 'string'
            FLexer.Next();
            const TToken piece = FLexer.Next();
            if (piece.Kind != TTokenKind::String)
                Fail(piece.Line, "expected a string after '+' but found " + Describe(piece));
            text += piece.Text;
        }
        return TFilerValue::String(std::move(text));
    }
    case TTokenKind::Symbol:
        if (IsSymbol(token, '['))
            return ParseSet(token.Line);
        if (IsSymbol(token, '('))
            return ParseList(token.Line);
        // The lexer gives the minus and INF as two tokens. They are joined into one identifier,
        // which FloatValue knows as negative infinity.
        if (IsSymbol(token, '-') && IsKeyword(FLexer.Peek(), "INF")) {
            FLexer.Next();
            return TFilerValue::Ident("-INF");
        }
        break;
    case TTokenKind::End: break;
    }
    Fail(token.Line, "expected a value but found " + Describe(token));
}

TFilerValue TParser::ParseSet(int Line)
{
    std::vector<std::string> names;
    // The empty set is settled here because the loop asks for an element first; for the same
    // reason a comma before the bracket is an error.
    if (IsSymbol(FLexer.Peek(), ']')) {
        FLexer.Next();
        return TFilerValue::Set(std::move(names));
    }
    for (;;) {
        names.push_back(ExpectIdent("a set element").Text);
        const TToken separator = FLexer.Next();
        if (IsSymbol(separator, ']'))
            return TFilerValue::Set(std::move(names));
        // At the end of the text the line of the opening bracket is reported, otherwise that of
        // the wrong token.
        if (!IsSymbol(separator, ','))
            Fail(separator.Kind == TTokenKind::End ? Line : separator.Line,
                 "expected ',' or ']' but found " + Describe(separator));
    }
}

// Items follow each other without separators and may be of mixed types, lists included. As
// ParseValue and ParseList call each other, Enter is what bounds the recursion here.
TFilerValue TParser::ParseList(int Line)
{
    Enter(Line);
    std::vector<TFilerValue> items;
    while (!IsSymbol(FLexer.Peek(), ')')) {
        if (FLexer.Peek().Kind == TTokenKind::End)
            Fail(Line, "missing ')'");
        items.push_back(ParseValue());
    }
    FLexer.Next();
    --FDepth;
    return TFilerValue::List(std::move(items));
}

// --- values ----------------------------------------------------------------

std::string NoValueOf(const std::string& Ident, const TTypeInfo& Type)
{
    return "'" + Ident + "' is no " + Type.Name() + " value";
}

// Takes integers and floats through AsFloat, and the names INF, -INF and NAN, for which the file
// has no number. Errors raised here carry no line; ReadProperty adds it.
double FloatValue(const TFilerValue& Value)
{
    if (Value.Type() != vaIdent)
        return Value.AsFloat();
    const std::string& ident = Value.AsIdent();
    if (SameIdent(ident, "INF"))
        return std::numeric_limits<double>::infinity();
    if (SameIdent(ident, "-INF"))
        return -std::numeric_limits<double>::infinity();
    if (SameIdent(ident, "NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    throw EConvertError(NoValueOf(ident, *TypeInfoDouble()));
}

// Sets the bit at each element's ordinal, so elements with the ordinals 0 and 6 give 1 + 64 = 65.
// A repeated name changes nothing and an empty set gives 0.
int64_t SetBits(const TTypeInfo& Type, const TFilerValue& Value)
{
    uint64_t bits = 0;
    for (const std::string& name : Value.AsSet()) {
        const int ordinal = Type.ElementType() ? Type.ElementType()->EnumValue(name) : -1;
        // A type without element information and an unknown name both arrive as -1. From 64 up the
        // shift below would be undefined.
        if (ordinal < 0 || ordinal >= 64)
            throw EConvertError("'" + name + "' is no element of " + Type.Name());
        bits |= uint64_t{1} << ordinal;
    }
    return static_cast<int64_t>(bits);
}

// A plain property's value from the file (not a reference or an event).
TValue PlainValue(const TTypeInfo& Type, const TFilerValue& Value)
{
    switch (Type.Kind()) {
    case tkInteger:
    case tkInt64: {
        // An integer property takes a number or the name of a constant that its type can
        // translate, such as clBtnFace.
        if (Value.Type() != vaIdent)
            return Value.AsInteger();
        int64_t number = 0;
        if (!Type.IdentToInt(Value.AsIdent(), number))
            throw EConvertError(NoValueOf(Value.AsIdent(), Type));
        return number;
    }
    case tkBool: {
        // AsIdent raises on a number, so 0 and 1 are not accepted for True and False.
        const std::string& ident = Value.AsIdent();
        if (SameIdent(ident, "True") || SameIdent(ident, "False"))
            return SameIdent(ident, "True");
        throw EConvertError(NoValueOf(ident, Type));
    }
    case tkFloat: return FloatValue(Value);
    case tkString: return Value.AsString();
    case tkEnumeration: {
        const int ordinal = Type.EnumValue(Value.AsIdent());
        if (ordinal < 0)
            throw EConvertError(NoValueOf(Value.AsIdent(), Type));
        return ordinal;
    }
    case tkSet: return SetBits(Type, Value);
    // SetProperty deals with these two kinds itself, so they do not get here by way of it.
    case tkClass:
    case tkMethod: break;
    }
    throw EConvertError("the value cannot be read");
}

// "Font.Name" gives Font and Name. The result has at least one segment and none is empty, which
// lets ReadProperty take the last one without a check; "Font." or "A..B" raises.
std::vector<std::string> SplitPath(const std::string& Path, int Line)
{
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        const size_t dot = Path.find('.', start);
        segments.push_back(Path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (segments.back().empty())
            Fail(Line, "bad property name '" + Path + "'");
        if (dot == std::string::npos)
            return segments;
        start = dot + 1;
    }
}

}   // namespace

// --- loading ---------------------------------------------------------------

struct TReader::TState {
    // A reference waiting for its target, which may stand further down in the file. Instance and
    // Property are plain pointers and must stay valid until ResolveFixups has run.
    struct TFixup {
        TObject* Instance;
        const TPropInfo* Property;
        std::string Name;
        int Line;
    };

    TState(TReader& Reader, const std::string& Text) : Reader(Reader), Text(Text) {}

    void Load(const TObjectNode& Node);
    void Abandon();
    TComponent* Create(const TObjectNode& Node, TComponent* Owner);
    void Begin(TComponent* Component);
    void ReadChild(const TObjectNode& Node, TComponent* Parent);
    void ReadProperty(TComponent* Component, const TPropertyNode& Node);
    void SetProperty(TComponent* Component, TObject* Instance, const TPropInfo& Property, const TPropertyNode& Node);
    bool ReadDefined(TObject* Instance, const std::string& Name, const TFilerValue& Value);
    void ResolveFixups();
    TComponent* FindReference(const std::string& Name) const;

    TReader& Reader;
    std::string Text;
    TComponent* Root = nullptr;
    // Tells Abandon whether the root is the read's own, to be deleted, or the caller's, to be
    // kept.
    bool RootCreated = false;
    std::vector<TComponent*> Loading;       // root first, then in reading order
    std::vector<TComponent*> Created;       // by this read, apart from a new root
    // Parallel to Created by index. A deque appends without moving the guards already in it.
    std::deque<TAliveGuard> CreatedAlive;   // one for each of Created
    std::vector<TFixup> Fixups;
    // These three carry one lookup from ReadDefined to TReader::DefineProperty, as the object's
    // DefineProperties stands between the two and passes nothing on.
    const std::string* DefinedName = nullptr;   // the defined property looked for
    const TFilerValue* DefinedValue = nullptr;
    bool DefinedFound = false;
};

// Puts the component in Loading, so that Load later clears both states and calls Loaded on it.
void TReader::TState::Begin(TComponent* Component)
{
    Component->SetLoading(true);
    TReader::SetReading(Component, true);
    Loading.push_back(Component);
}

TComponent* TReader::TState::Create(const TObjectNode& Node, TComponent* Owner)
{
    const TClassInfo* info = GetClass(Node.ClassName);
    if (!info)
        Fail(Node.Line, "unknown class '" + Node.ClassName +
                            "': no class of that name is registered; call "
                            "vcl::RegisterWidgetsClasses() (the toolkit's controls and forms) or "
                            "cldr::RegisterPackageClasses() (the calendars and the toolkit) before reading");
    if (!info->CanCreate())
        Fail(Node.Line, "class " + info->Name() + " cannot be created by name");
    return info->Create(Owner);
}

// Reads the root's properties, then the children, then the references. Names come first within
// each object because references are found by them, and the later steps need the whole tree.
void TReader::TState::Load(const TObjectNode& Node)
{
    Begin(Root);
    try {
        if (!Node.Name.empty())
            Root->SetName(Node.Name);
    } catch (const Exception& e) {
        Fail(Node.Line, e.Message());
    }
    for (const TPropertyNode& property : Node.Properties)
        ReadProperty(Root, property);
    for (const TObjectNode& child : Node.Children)
        ReadChild(child, Root);
    ResolveFixups();
    // Reading ends for all components before the first Loaded runs, so a Loaded that looks at
    // another component does not find it still reading. The loading state ends one by one, after
    // the component's own Loaded.
    for (TComponent* c : Loading)
        TReader::SetReading(c, false);
    for (TComponent* c : Loading) {
        c->Loaded();
        c->SetLoading(false);
    }
}

// The root owns every component below it, whatever the depth, while Parent is the object that
// encloses this one in the file. The name and the parent are set before the properties, and the
// properties before the grandchildren.
void TReader::TState::ReadChild(const TObjectNode& Node, TComponent* Parent)
{
    TComponent* child = Create(Node, Root);
    // Recorded before anything else is done with the child, so Abandon finds it if its name, its
    // parent or a property raises.
    Created.push_back(child);
    CreatedAlive.emplace_back(child);
    Begin(child);
    try {
        if (!Node.Name.empty())
            child->SetName(Node.Name);
        child->SetParentComponent(Parent);
    } catch (const Exception& e) {
        Fail(Node.Line, e.Message());
    }
    for (const TPropertyNode& property : Node.Properties)
        ReadProperty(child, property);
    for (const TObjectNode& grandChild : Node.Children)
        ReadChild(grandChild, child);
}

// Follows the path to the object that holds the last segment, then tries a published property and
// after it the data the object defines itself. For Font.Name the walk ends at the Font object,
// where Name is set.
void TReader::TState::ReadProperty(TComponent* Component, const TPropertyNode& Node)
{
    const std::vector<std::string> path = SplitPath(Node.Path, Node.Line);
    TObject* instance = Component;
    for (size_t i = 0; i + 1 < path.size(); ++i) {   // down through the sub-objects
        const TPropInfo* property = GetPropInfo(instance, path[i]);
        if (!property)
            Fail(Node.Line, "unknown property '" + path[i] + "' of " + instance->ClassName());
        TObject* sub = property->Type->Kind() == tkClass ? property->GetValue(instance).AsObject() : nullptr;
        // The walk stops at a component, so a path reaches into sub-objects but not through a
        // reference into another component.
        if (!sub || dynamic_cast<TComponent*>(sub))
            Fail(Node.Line, "property '" + path[i] + "' of " + instance->ClassName() + " has no properties");
        instance = sub;
    }
    const std::string& name = path.back();
    const std::string where = "property '" + name + "' of " + instance->ClassName();
    try {
        if (const TPropInfo* property = GetPropInfo(instance, name))
            SetProperty(Component, instance, *property, Node);
        else if (!ReadDefined(instance, name, Node.Value))
            Fail(Node.Line, "unknown " + where);
    } catch (const EReadError& e) {
        // A line of 0 counts as not given, as with the type errors of TFilerValue; this property's
        // line and name are added then. An error that has a line goes on unchanged.
        if (e.Line() == 0)
            Fail(Node.Line, "invalid value for " + where + ": " + e.Message());
        throw;
    } catch (const Exception& e) {
        Fail(Node.Line, "invalid value for " + where + ": " + e.Message());
    }
}

// Splits by kind: references are queued for ResolveFixups unless they are nil, events are bound to
// a method of the root, and the rest is converted by PlainValue and set at once.
void TReader::TState::SetProperty(TComponent* Component, TObject* Instance, const TPropInfo& Property,
                                  const TPropertyNode& Node)
{
    switch (Property.Type->Kind()) {
    case tkClass: {
        const std::string& name = Node.Value.AsIdent();
        if (SameIdent(name, "nil"))
            Property.SetValue(Instance, nullptr);
        else if (Property.ReadOnly())
            Property.SetValue(Instance, TValue());   // raises: a sub-object is set through its own properties
        else
            Fixups.push_back(TFixup{Instance, &Property, name, Node.Line});
        return;
    }
    case tkMethod: {
        const std::string& method = Node.Value.AsIdent();
        // Handlers are looked up on the root even for a nested component, so the methods named in
        // a file all belong to the root object.
        std::any handler = Root->MethodAddress(method);
        if (!handler.has_value() && Component->ComponentState().Contains(csDesigning)) {
            Component->SetEventMethodName(Node.Path, method);   // its code is the program's, not the designer's
            return;
        }
        if (!handler.has_value())
            Fail(Node.Line, "unknown method '" + method + "' of " + Root->ClassName());
        Property.SetValue(Instance, TValue::Method(std::move(handler), true));
        // The name is stored under the full path as seen from the component, so an event of a
        // sub-object is kept by the component too.
        Component->SetEventMethodName(Node.Path, method);
        return;
    }
    default: Property.SetValue(Instance, PlainValue(*Property.Type, Node.Value));
    }
}

// Offers the value to the object by calling its DefineProperties with the reader; the entry whose
// name matches takes it in TReader::DefineProperty. False means that no entry matched or the
// object is not persistent, and ReadProperty then reports an unknown property.
bool TReader::TState::ReadDefined(TObject* Instance, const std::string& Name, const TFilerValue& Value)
{
    auto* persistent = dynamic_cast<TPersistent*>(Instance);
    if (!persistent)
        return false;
    DefinedName = &Name;
    DefinedValue = &Value;
    DefinedFound = false;
    persistent->DefineProperties(&Reader);
    // Ends the lookup, so a DefineProperty call outside it does nothing.
    DefinedName = nullptr;
    return DefinedFound;
}

TComponent* TReader::TState::FindReference(const std::string& Name) const
{
    // The root is tested apart from the components it owns, so a child can refer to it by name. An
    // unnamed root is left out.
    if (!Root->Name().empty() && SameIdent(Name, Root->Name()))
        return Root;
    return Root->FindComponent(Name);
}

// Every name is looked up before any is set, so a bad one leaves no
// reference behind to a component the failed read is about to free.
void TReader::TState::ResolveFixups()
{
    std::vector<TComponent*> targets;
    for (const TFixup& fixup : Fixups) {
        TComponent* target = FindReference(fixup.Name);
        if (!target)
            Fail(fixup.Line, "unknown component '" + fixup.Name + "' for property '" + fixup.Property->Name + "'");
        // Checked in the first pass as well, so a target of the wrong class is found before the
        // first reference is set.
        if (!fixup.Property->Type->IsInstance(target))
            Fail(fixup.Line,
                 "'" + fixup.Name + "' is a " + target->ClassName() + ", not a " + fixup.Property->Type->Name());
        targets.push_back(target);
    }
    // targets[i] belongs to Fixups[i]. A setter can still refuse its value, and the error then
    // gets the line of the reference.
    for (size_t i = 0; i < Fixups.size(); ++i) {
        try {
            Fixups[i].Property->SetValue(Fixups[i].Instance, TValue(static_cast<TObject*>(targets[i])));
        } catch (const Exception& e) {
            Fail(Fixups[i].Line, "invalid value for property '" + Fixups[i].Property->Name + "': " + e.Message());
        }
    }
}

// Newest first, so a container goes after what it holds; one that went
// with another (a control with its parent) is skipped. What the read made
// leaves the root first, so that the root and the components it had before
// hear of each one, but the others going with it do not (which would take
// time in the square of their number).
void TReader::TState::Abandon()
{
    if (RootCreated) {
        delete Root;
        return;
    }
    std::vector<size_t> going;
    // The test comes before the decrement, so the unsigned index reaches 0 and stops without
    // wrapping.
    for (size_t i = Created.size(); i-- > 0;) {
        // A component that has died since, or that has another owner by now, is left alone.
        if (CreatedAlive[i] && Created[i]->Owner() == Root) {
            TReader::Detach(Root, Created[i]);
            going.push_back(i);
        }
    }
    for (const size_t i : going) {
        // Asked again because deleting an earlier entry may have taken this one with it.
        if (!CreatedAlive[i])
            continue;
        // Detaching has already removed the component from the root, so the root is told by hand,
        // while the component still exists.
        Root->Notification(Created[i], opRemove);
        delete Created[i];
    }
    // The caller's root lives on and must not stay marked as loading. Properties the read has
    // already set on it keep their new values.
    TReader::SetReading(Root, false);
    Root->SetLoading(false);
}

// --- TReader ---------------------------------------------------------------

TReader::TReader(const std::string& Text) : FState(std::make_unique<TState>(*this, Text)) {}

// Defined here, where TState is complete, because the unique_ptr has to be able to delete it.
TReader::~TReader() = default;

void TReader::Detach(TComponent* Owner, TComponent* Component)
{
    Owner->Remove(Component);
}

void TReader::SetReading(TComponent* Component, bool Value)
{
    if (Value)
        Component->FComponentState.Include(csReading);
    else
        Component->FComponentState.Exclude(csReading);
}

// Reads into a component that already exists. The parse and the class check come before the root
// is touched. FState's lists are not emptied afterwards, so a reader serves one read.
void TReader::ReadRootComponent(TComponent* Root)
{
    const TObjectNode node = TParser(FState->Text).ParseRoot();
    const TClassInfo* named = GetClass(node.ClassName);
    const TClassInfo* actual = Root->ClassInfo();
    // The object's class must be the root's own or a registered ancestor of it; a form of a
    // derived class can so be filled from text written for its base class.
    if (!SameIdent(node.ClassName, Root->ClassName()) && !(named && actual && actual->InheritsFrom(named)))
        Fail(node.Line, "a " + Root->ClassName() + " cannot be read from an object of class " + node.ClassName);
    FState->Root = Root;
    try {
        FState->Load(node);
    } catch (...) {
        FState->Abandon();
        throw;
    }
}

// Creation stands outside the try block, since nothing has to be undone if it fails. With a null
// Owner the caller takes over the returned root.
TComponent* TReader::ReadNewRootComponent(TComponent* Owner)
{
    const TObjectNode node = TParser(FState->Text).ParseRoot();
    FState->Root = FState->Create(node, Owner);
    FState->RootCreated = true;
    try {
        FState->Load(node);
    } catch (...) {
        FState->Abandon();
        throw;
    }
    return FState->Root;
}

void TReader::DefineProperty(const std::string& Name, const TReadProc& ReadData, const TWriteProc& /*WriteData*/,
                             bool /*HasData*/)
{
    // Does nothing outside a lookup, for another name, or once the value has been taken; if an
    // object announces a name twice, the first entry gets the value.
    if (!FState->DefinedName || FState->DefinedFound || !SameIdent(Name, *FState->DefinedName))
        return;
    FState->DefinedFound = true;
    ReadData(*FState->DefinedValue);
}

std::unique_ptr<TComponent> ReadComponentFromText(const std::string& Text)
{
    return std::unique_ptr<TComponent>(TReader(Text).ReadNewRootComponent(nullptr));
}

// A null owner is refused because the plain pointer returned would leave nobody in charge of
// freeing the component; the overload without an owner returns a unique_ptr for that case.
TComponent* ReadComponentFromText(const std::string& Text, TComponent* Owner)
{
    if (!Owner)
        throw EComponentError("a component read with an owner needs one");
    return TReader(Text).ReadNewRootComponent(Owner);
}

void ReadComponentInto(TComponent* Root, const std::string& Text)
{
    TReader(Text).ReadRootComponent(Root);
}

std::unique_ptr<TComponent> ReadComponentFromFile(const std::string& Path)
{
    return ReadComponentFromText(ReadFileText(Path));
}

// The file is read in full before Root is touched.
void ReadComponentIntoFromFile(TComponent* Root, const std::string& Path)
{
    ReadComponentInto(Root, ReadFileText(Path));
}

}   // namespace vcl
