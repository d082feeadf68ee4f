#pragma once
// The data layer's shared vocabulary: the kinds of values a column holds, a
// value as it travels between a data set and an engine, and the states and
// notices of a data set.
#include <cstdint>
#include <string>
#include <variant>

namespace vcl {

// The type of a field, from the column's declared type.
enum class TFieldType : uint8_t { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDate, ftTime, ftDateTime };
using enum TFieldType;

// A value read from or written to an engine: null, a 64-bit integer, a
// double, or text (UTF-8). Dates travel as ISO-8601 text ("2001-12-01",
// "2001-12-01 14:30:00", "14:30:00"); booleans as 0 or 1.
using TDbValue = std::variant<std::monostate, int64_t, double, std::string>;

inline bool IsNullValue(const TDbValue& Value)
{
    return std::holds_alternative<std::monostate>(Value);
}

// What a post of a changed record (or a delete) compares with the row as it
// was read, so that another user's change since then is never overwritten
// or deleted unseen:
//   upWhereAll      every column: the post fails when any of them changed
//   upWhereChanged  the columns this edit wrote: another user's change to
//                   other columns survives the post
//   upWhereKeyOnly  the key alone: the last writer wins
enum class TUpdateMode : uint8_t { upWhereAll, upWhereChanged, upWhereKeyOnly };
using enum TUpdateMode;

enum class TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };
using enum TDataSetState;

// What a data set tells its data sources, and they their links.
enum class TDataEvent : uint8_t {
    deDataSetChange,   // the records changed as a whole (opened, posted, cancelled, deleted, refreshed)
    deRecordChange,    // the current record's values changed (entering edit mode)
    deFieldChange,     // one field of the current record was written (the field comes with it)
    deUpdateRecord,    // post is about to run: controls put their values into the record
    deUpdateState,     // the state changed (opened, closed, edit, insert, browse)
    deDataSetScroll,   // another record became current
};
using enum TDataEvent;

}   // namespace vcl
