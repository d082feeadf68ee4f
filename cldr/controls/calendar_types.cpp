/*
 * Builds the run-time type descriptions of the calendars' weekday, weekend set and event types,
 * each made on the first call of its Get and shared by later calls.
 */
#include "cldr/controls/calendar_types.h"

namespace vcl {

const TTypeInfo* TTypeInfoOf<cldr::TDayOfWeek>::Get()
{
    // The names must keep the enumerators' order, since only position ties them to values: SunDay
    // is 0, SaturDay 6.
    static const TTypeInfo info = TTypeInfo::Enumeration("TDayOfWeek", {"SunDay", "Monday", "TuesDay", "WednesDay",
                                                                        "ThursDay", "FriDay", "SaturDay"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<cldr::TLightDay>::Get()
{
    // Asking for the element type through Get builds it first, whichever of the two is requested
    // earlier.
    static const TTypeInfo info = TTypeInfo::Set("TLightDay", TTypeInfoOf<cldr::TDayOfWeek>::Get());
    return &info;
}

const TTypeInfo* TTypeInfoOf<cldr::TDateNotifyEvent>::Get()
{
    static const TTypeInfo info = TTypeInfo::Method<cldr::TDateNotifyEvent>("TDateNotifyEvent");
    return &info;
}

const TTypeInfo* TTypeInfoOf<cldr::TDateMouseNotifyEvent>::Get()
{
    static const TTypeInfo info = TTypeInfo::Method<cldr::TDateMouseNotifyEvent>("TDateMouseNotifyEvent");
    return &info;
}

const TTypeInfo* TTypeInfoOf<cldr::TInvalidDateEvent>::Get()
{
    static const TTypeInfo info = TTypeInfo::Method<cldr::TInvalidDateEvent>("TInvalidDateEvent");
    return &info;
}

}   // namespace vcl
