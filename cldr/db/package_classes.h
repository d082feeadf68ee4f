#pragma once
// Registers every class of the package (and of the toolkit beneath it) with
// the class registry; runs once. Programs call it before reading form files.
// It belongs to cldr_db, the package's top library of classes, since it
// registers the data-bound calendars too: a program that calls it links
// cldr_db (or the qorv_cldr umbrella).
namespace cldr {

void RegisterPackageClasses();

}   // namespace cldr
