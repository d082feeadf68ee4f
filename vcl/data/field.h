#pragma once
// Fields: the columns of a data set's current record, one class per kind of
// value, chosen by the column's declared type:
//   TStringField    text                 TBooleanField   bool / boolean
//   TIntegerField   integers             TDateTimeField  datetime / timestamp
//   TFloatField     real, numeric        TDateField      date    (a TDateTimeField)
//                                        TTimeField      time    (a TDateTimeField)
// Every field reads and writes through AsString, AsInteger, AsFloat,
// AsBoolean and AsDateTime, converting where the value allows (a text that
// is no number raises EConvertError). Writing raises EDatabaseError unless
// the data set is in edit or insert mode and may be changed, and the field
// is not read-only.
//
// Dates are written as ISO-8601 text in SQLite ("2001-12-01",
// "2001-12-01 14:30:00") and as date/timestamp values in PostgreSQL;
// AsDateTime gives the serial. A field of a column declared as a date, time
// or timestamp reads what SQLite users store there:
//   text      ISO-8601, with or without a time, 'T' or ' ' before it,
//             seconds, fractions and a zone ("2001-12-01T14:30:00.250Z")
//   REAL      a julian day number, as julianday() gives it
//   INTEGER   seconds since 1970-01-01 00:00 UTC, as unixepoch() and
//             strftime('%s') give them; but a julian day of the years
//             1..9999 (julianday() at noon, which the column's numeric
//             affinity stores as an INTEGER) is read as that day's noon
// Anything else (a text that does not parse, PostgreSQL's 'infinity', a
// year outside 1..9999) is no date: AsDateTime raises EConvertError, and
// AsString gives the value as stored. A null field reads as 0 through
// AsDateTime, AsInteger and AsFloat, as "" through AsString, as false
// through AsBoolean; IsNull tells it apart.
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/data/db_types.h"
#include "vcl/sysutils/datetime.h"

namespace vcl {

class TDataSet;

// One column of a data set's current record: its value, read and written as text, number or date.
class TField : public TComponent {
public:
    ~TField() override;

    const std::string& FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FDataType; }
    TDataSet* DataSet() const { return FDataSet; }
    // 0-based place among the data set's fields.
    int Index() const { return FIndex; }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Whether a write could succeed now: the data set is open and may be
    // changed, and the field is not read-only.
    bool CanModify() const;

    bool IsNull() const;
    // Stores null.
    void Clear();
    // The value as the engine gave it (or as it will be written).
    const TDbValue& Value() const;
    void SetValue(const TDbValue& Value);

    std::string AsString() const;
    void SetAsString(const std::string& Value);
    int64_t AsInteger() const;
    void SetAsInteger(int64_t Value);
    double AsFloat() const;
    void SetAsFloat(double Value);
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime Value);

protected:
    TField(TDataSet* ADataSet, std::string AFieldName, TFieldType ADataType, int AIndex);

    // Conversions of a non-null stored value; the base reads text.
    virtual std::string GetAsString(const TDbValue& Value) const;
    virtual int64_t GetAsInteger(const TDbValue& Value) const;
    virtual double GetAsFloat(const TDbValue& Value) const;
    virtual bool GetAsBoolean(const TDbValue& Value) const;
    virtual TDateTime GetAsDateTime(const TDbValue& Value) const;
    // The value to store for a text; the base stores the text.
    virtual TDbValue ValueOfString(const std::string& Text) const;
    virtual TDbValue ValueOfDateTime(TDateTime Value) const;
    virtual TDbValue ValueOfFloat(double Value) const;
    virtual TDbValue ValueOfInteger(int64_t Value) const;

    [[noreturn]] void RaiseConversion(const char* Kind) const;

private:
    friend class TDataSet;
    TDataSet* FDataSet;
    std::string FFieldName;
    TFieldType FDataType;
    int FIndex;
    bool FReadOnly = false;
};

// A text column.
class TStringField : public TField {
public:
    TStringField(TDataSet* ADataSet, std::string AFieldName, int AIndex);
};

// A whole-number column.
class TIntegerField : public TField {
public:
    TIntegerField(TDataSet* ADataSet, std::string AFieldName, int AIndex);

protected:
    std::string GetAsString(const TDbValue& Value) const override;
    int64_t GetAsInteger(const TDbValue& Value) const override;
    double GetAsFloat(const TDbValue& Value) const override;
    bool GetAsBoolean(const TDbValue& Value) const override;
    TDbValue ValueOfString(const std::string& Text) const override;
    TDbValue ValueOfFloat(double Value) const override;
    TDbValue ValueOfInteger(int64_t Value) const override;
};

// A floating-point column.
class TFloatField : public TField {
public:
    TFloatField(TDataSet* ADataSet, std::string AFieldName, int AIndex);

protected:
    std::string GetAsString(const TDbValue& Value) const override;
    int64_t GetAsInteger(const TDbValue& Value) const override;
    double GetAsFloat(const TDbValue& Value) const override;
    TDbValue ValueOfString(const std::string& Text) const override;
    TDbValue ValueOfInteger(int64_t Value) const override;
    TDbValue ValueOfFloat(double Value) const override;
};

// Stored as 0 or 1; reads "True" and "False" as text.
class TBooleanField : public TField {
public:
    TBooleanField(TDataSet* ADataSet, std::string AFieldName, int AIndex);

protected:
    std::string GetAsString(const TDbValue& Value) const override;
    int64_t GetAsInteger(const TDbValue& Value) const override;
    bool GetAsBoolean(const TDbValue& Value) const override;
    TDbValue ValueOfString(const std::string& Text) const override;
    TDbValue ValueOfInteger(int64_t Value) const override;
};

// A date and time of day. AsString is the short date of the locale
// settings, followed by the time when there is one; a text written is read
// as ISO-8601 first, then as a date typed in the locale's order.
class TDateTimeField : public TField {
public:
    TDateTimeField(TDataSet* ADataSet, std::string AFieldName, int AIndex);

protected:
    TDateTimeField(TDataSet* ADataSet, std::string AFieldName, TFieldType ADataType, int AIndex);
    // Text, a julian day or unix seconds; a serial outside the years 1..9999 raises.
    TDateTime GetAsDateTime(const TDbValue& Value) const override;
    std::string GetAsString(const TDbValue& Value) const override;
    double GetAsFloat(const TDbValue& Value) const override;
    TDbValue ValueOfString(const std::string& Text) const override;
    TDbValue ValueOfDateTime(TDateTime Value) const override;
    TDbValue ValueOfFloat(double Value) const override;
    TDbValue ValueOfInteger(int64_t Value) const override;
};

// A day: a time of day written into it is dropped.
class TDateField : public TDateTimeField {
public:
    TDateField(TDataSet* ADataSet, std::string AFieldName, int AIndex);
};

// A time of day: the date part of a serial written into it is dropped.
class TTimeField : public TDateTimeField {
public:
    TTimeField(TDataSet* ADataSet, std::string AFieldName, int AIndex);
};

// The fields of a data set, in column order.
class TFields {
public:
    int Count() const { return static_cast<int>(FList.size()); }
    // Raises EListError for an index out of range.
    TField* Fields(int Index) const;
    TField* operator[](int Index) const { return Fields(Index); }
    // By name, case-insensitive; nullptr when none.
    TField* FindField(const std::string& FieldName) const;

    void Add(std::unique_ptr<TField> Field) { FList.push_back(std::move(Field)); }
    void Clear() { FList.clear(); }

private:
    std::vector<std::unique_ptr<TField>> FList;
};

// The field class for a column type.
std::unique_ptr<TField> CreateField(TDataSet* DataSet, const std::string& FieldName, TFieldType DataType, int Index);

// ISO-8601 text and date serials: "2001-12-01", "2001-12-01 14:30:00[.250]"
// (or with 'T'; a zone offset after the time is ignored), "14:30:00".
// IsoToDateTime raises EConvertError "'...' is not a valid date and time".
TDateTime IsoToDateTime(const std::string& Text);
std::string DateTimeToIso(TDateTime Value, TFieldType DataType);

}   // namespace vcl
