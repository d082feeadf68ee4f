#pragma once
// What the package registers with the designer, in this order:
//   1-4  RegisterComponents("QorvComps", ...) TCalendarLighted, TFullCalendarLight,
//        TDBFullCalendarLight, TDBQFullCalendarLight: one call each
//   5    RegisterPropertyEditor(TDateTime, TFullCalendarLight, "Date", TDateProperty)
//   6    RegisterPropertyEditor(String, TDBQFullCalendarLight, "LookUpField", TQLookFieldProperty)
// The package's classes are registered first unless the host has them.
namespace cldr {

inline constexpr const char* PalettePage = "QorvComps";

void Register();

}   // namespace cldr
