#pragma once
// Small types the package's calendars share: the days of the week, the
// weekend set, and the events that carry a date.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "vcl/classes/typinfo.h"
#include "vcl/controls/control_events.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/classes/set.h"

namespace cldr {

// The order of DayOfWeek - 1: Sunday is 0.
enum TDayOfWeek : uint8_t { SunDay, Monday, TuesDay, WednesDay, ThursDay, FriDay, SaturDay };

// A set of TDayOfWeek in one byte, bit n for day n: {SunDay, SaturDay} is 0x41.
using TLightDay = vcl::TSet<TDayOfWeek, 7>;

// A press or double click on a day: the day (at midnight for a press, the
// grid's current date for a double click) and, for a press, the button.
using TDateNotifyEvent = std::function<void(vcl::TObject* Sender, vcl::TDateTime CldrDate)>;
using TDateMouseNotifyEvent = std::function<void(vcl::TObject* Sender, vcl::TDateTime CldrDate, vcl::TMouseButton But)>;

// A typed text the calendar did not take as a date (Enter, or leaving the
// date edit): the calendar and the text as it stands in the edit.
using TInvalidDateEvent = std::function<void(vcl::TObject* Sender, const std::string& Text)>;

}   // namespace cldr

// Their type information, so that form files write `WeekEnd = [SunDay, SaturDay]`.
namespace vcl {

template <>
struct TTypeInfoOf<cldr::TDayOfWeek> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<cldr::TLightDay> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<cldr::TDateNotifyEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<cldr::TDateMouseNotifyEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<cldr::TInvalidDateEvent> {
    static const TTypeInfo* Get();
};

}   // namespace vcl
