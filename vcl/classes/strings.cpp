#include "vcl/classes/strings.h"

#include <algorithm>

#include "vcl/classes/filer.h"
#include "vcl/classes/list.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

// Bytes outside A to Z pass unchanged, so the parts of a multi-byte UTF-8 character are never
// altered.
char FoldCase(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// An empty string needs quotes to stay visible as an item. The unsigned cast keeps UTF-8 bytes
// above 127 from counting as blanks where char is signed.
bool NeedsQuotes(const std::string& S)
{
    return S.empty() || std::any_of(S.begin(), S.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
           });
}

std::string Quoted(const std::string& S)
{
    std::string quoted = "\"";
    for (char c : S) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool IsBlank(char C)
{
    return static_cast<unsigned char>(C) <= ' ';
}

// One item of a comma text from Pos on; Pos ends just after it.
std::string ReadCommaItem(const std::string& Text, size_t& Pos)
{
    std::string item;
    // Pos must lie inside Text. An unquoted item may be empty, as between the commas of a,,b, and
    // a quote further inside it is an ordinary character.
    if (Text[Pos] != '"') {
        const size_t start = Pos;
        while (Pos < Text.size() && !IsBlank(Text[Pos]) && Text[Pos] != ',')
            ++Pos;
        return Text.substr(start, Pos - start);
    }
    for (++Pos; Pos < Text.size(); ++Pos) {
        if (Text[Pos] == '"') {
            // A single quote closes the item, and Pos steps past it. Without a closing quote the
            // item runs to the end of the text.
            if (Pos + 1 >= Text.size() || Text[Pos + 1] != '"') {
                ++Pos;
                break;
            }
            ++Pos;   // a doubled quote stands for one
        }
        item += Text[Pos];
    }
    return item;
}

}   // namespace

int CompareText(const std::string& S1, const std::string& S2)
{
    const size_t common = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < common; ++i) {
        // Compared as unsigned, so non-ASCII bytes sort after ASCII ones on every platform.
        const auto a = static_cast<unsigned char>(FoldCase(S1[i]));
        const auto b = static_cast<unsigned char>(FoldCase(S2[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}

int TStrings::Add(const std::string& S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

// Uses the index Add returns, not Count() - 1, because a sorted list may place S elsewhere.
int TStrings::AddObject(const std::string& S, TObject* Object)
{
    BeginUpdate();
    const int index = Add(S);
    PutObject(index, Object);
    EndUpdate();
    return index;
}

void TStrings::AddStrings(const TStrings& Source)
{
    BeginUpdate();
    for (int i = 0; i < Source.Count(); ++i)
        AddObject(Source.Strings(i), Source.Objects(i));
    EndUpdate();
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* Object)
{
    BeginUpdate();
    Insert(Index, S);
    PutObject(Index, Object);
    EndUpdate();
}

// The first string and object are copied before Put overwrites them.
void TStrings::Exchange(int Index1, int Index2)
{
    BeginUpdate();
    const std::string s1 = Strings(Index1);
    TObject* o1 = Objects(Index1);
    Put(Index1, Strings(Index2));
    PutObject(Index1, Objects(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
    EndUpdate();
}

// NewIndex is the final position: moving 0 to 2 in a, b, c deletes a, then inserts it at 2, giving
// b, c, a. The range check comes before Delete so that a bad index cannot lose the string.
void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    if (NewIndex < 0 || NewIndex >= Count())
        RaiseListIndexError(NewIndex);
    BeginUpdate();
    const std::string s = Strings(CurIndex);
    TObject* object = Objects(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, object);
    EndUpdate();
}

int TStrings::IndexOf(const std::string& S) const
{
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(Get(i), S) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* Object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (GetObject(i) == Object)
            return i;
    }
    return -1;
}

// Compares exact bytes and ignores objects, so "a" and "A" differ here although the base IndexOf
// treats them as equal.
bool TStrings::Equals(const TStrings& Other) const
{
    if (Count() != Other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (Get(i) != Other.Get(i))
            return false;
    }
    return true;
}

std::string TStrings::Text() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i)
        text += Get(i) + '\n';
    return text;
}

void TStrings::SetText(const std::string& Value)
{
    BeginUpdate();
    Clear();
    size_t start = 0;
    while (start < Value.size()) {
        const size_t end = Value.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(Value.substr(start));
            break;
        }
        Add(Value.substr(start, end - start));
        // For "a\r\nb" the break is at 1 and the next line starts at 3; a lone "\r" or "\n"
        // advances by 1.
        start = end + (Value.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    EndUpdate();
}

// A list with one empty string gives a pair of quotes, while an empty list gives empty text, so
// the two stay distinct.
std::string TStrings::CommaText() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        const std::string s = Get(i);
        if (i > 0)
            text += ',';
        text += NeedsQuotes(s) ? Quoted(s) : s;
    }
    return text;
}

void TStrings::SetCommaText(const std::string& Value)
{
    BeginUpdate();
    Clear();
    size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < Value.size() && IsBlank(Value[pos]))
            ++pos;
    };
    skipBlanks();
    // Each pass consumes an item, a comma or both, so the loop ends. The text a b, c gives three
    // strings.
    while (pos < Value.size()) {
        Add(ReadCommaItem(Value, pos));
        skipBlanks();
        if (pos < Value.size() && Value[pos] == ',') {
            ++pos;
            skipBlanks();
            if (pos >= Value.size())
                Add("");   // a comma at the end leaves an empty last string
        }
    }
    EndUpdate();
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never drops below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::Assign(const TPersistent* Source)
{
    if (const auto* strings = dynamic_cast<const TStrings*>(Source)) {
        // Must precede Clear, which would empty the source as well.
        if (strings == this)
            return;
        BeginUpdate();
        Clear();
        AddStrings(*strings);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler* Filer)
{
    const auto read = [this](const TFilerValue& Value) {
        BeginUpdate();
        Clear();
        for (const TFilerValue& item : Value.AsList())
            Add(item.AsString());
        EndUpdate();
    };
    const auto write = [this] {
        std::vector<TFilerValue> items;
        items.reserve(static_cast<size_t>(Count()));
        for (int i = 0; i < Count(); ++i)
            items.push_back(TFilerValue::String(Get(i)));
        return TFilerValue::List(std::move(items));
    };
    Filer->DefineProperty("Strings", read, write, Count() > 0);
}

// Replaces by deleting and inserting; the object is fetched first because its entry goes with
// Delete.
void TStrings::Put(int Index, const std::string& S)
{
    BeginUpdate();
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
    EndUpdate();
}

// A descendant that keeps objects must override this together with PutObject.
TObject* TStrings::GetObject(int /*Index*/) const
{
    return nullptr;
}

void TStrings::PutObject(int /*Index*/, TObject* /*Object*/) {}

void TStrings::SetUpdateState(bool /*Updating*/) {}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const
{
    return CompareText(S1, S2);
}

}   // namespace vcl
