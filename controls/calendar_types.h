#pragma once
// Small types the package's calendars share: the days of the week, the
// weekend set, and the events that carry a date.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "platform/classes/typinfo.h"
#include "platform/controls/control_events.h"
#include "platform/sysutils/datetime.h"

namespace cldr {

// The order of DayOfWeek - 1: Sunday is 0.
enum TDayOfWeek : uint8_t { SunDay, Monday, TuesDay, WednesDay, ThursDay, FriDay, SaturDay };

// A set of TDayOfWeek in one byte, bit n for day n: {SunDay, SaturDay} is 0x41.
class TLightDay {
public:
    constexpr TLightDay() = default;
    constexpr TLightDay(std::initializer_list<TDayOfWeek> Days)
    {
        for (TDayOfWeek d : Days)
            Include(d);
    }

    constexpr bool Contains(TDayOfWeek D) const { return (FBits & Bit(D)) != 0; }
    constexpr void Include(TDayOfWeek D) { FBits = static_cast<uint8_t>(FBits | Bit(D)); }
    constexpr void Exclude(TDayOfWeek D) { FBits = static_cast<uint8_t>(FBits & ~Bit(D)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }
    // Bit 7 names no day and is dropped.
    static constexpr TLightDay FromBits(uint8_t Bits)
    {
        TLightDay set;
        set.FBits = static_cast<uint8_t>(Bits & 0x7F);
        return set;
    }
    friend constexpr bool operator==(TLightDay, TLightDay) = default;

private:
    static constexpr uint8_t Bit(TDayOfWeek D) { return static_cast<uint8_t>(1u << D); }
    uint8_t FBits = 0;
};

// A press or double click on a day: the day (at midnight for a press, the
// grid's current date for a double click) and, for a press, the button.
using TDateNotifyEvent = std::function<void(vcl::TObject* Sender, vcl::TDateTime CldrDate)>;
using TDateMouseNotifyEvent =
    std::function<void(vcl::TObject* Sender, vcl::TDateTime CldrDate, vcl::TMouseButton But)>;

} // namespace cldr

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

} // namespace vcl
