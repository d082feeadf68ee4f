#pragma once
// TStrings: the interface of every list of UTF-8 strings (a string list, a
// combo box's items, a memo's lines), each string with an optional object.
#include <string>

#include "vcl/classes/component.h"

namespace vcl {

class TStrings : public TPersistent {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    virtual int Count() const = 0;
    // Index errors raise EListError "List index out of bounds (N)".
    std::string Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const std::string& S) { Put(Index, S); }
    // The object kept with each string; the list does not own it.
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* Object) { PutObject(Index, Object); }

    // Appends S (a sorted list puts it in its place); gives its index.
    virtual int Add(const std::string& S);
    int AddObject(const std::string& S, TObject* Object);
    void AddStrings(const TStrings& Source);
    virtual void Insert(int Index, const std::string& S) = 0;
    void InsertObject(int Index, const std::string& S, TObject* Object);
    // Later strings move down one place.
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // The first string equal to S by CompareStrings; -1 when none.
    virtual int IndexOf(const std::string& S) const;
    int IndexOfObject(const TObject* Object) const;
    bool Equals(const TStrings& Other) const;

    // Every string followed by "\n". Setting splits at "\n", "\r\n" or "\r";
    // a last line break adds no empty string.
    std::string Text() const;
    void SetText(const std::string& Value);
    // Strings separated by commas; one that is empty or holds a comma, a
    // quote or a space or control character is quoted ("a b", doubled "").
    // Setting also splits at unquoted spaces.
    std::string CommaText() const;
    void SetCommaText(const std::string& Value);

    // Changes between BeginUpdate and the matching EndUpdate are announced once.
    void BeginUpdate();
    void EndUpdate();

    // Copies the strings and objects of another TStrings.
    void Assign(const TPersistent* Source) override;
    // Stores the strings as `Strings = ( 'a' 'b' )`.
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual std::string Get(int Index) const = 0;
    virtual void Put(int Index, const std::string& S);
    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* Object);
    // Told when the outermost update begins (true) and ends (false).
    virtual void SetUpdateState(bool Updating);
    // Zero when equal, the sign of the order otherwise. The base ignores the
    // case of ASCII letters.
    virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
    int UpdateCount() const { return FUpdateCount; }

private:
    int FUpdateCount = 0;
};

// Byte order of the texts after folding ASCII letters to lower case.
int CompareText(const std::string& S1, const std::string& S2);

}   // namespace vcl
