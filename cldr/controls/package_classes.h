#pragma once
// Registers every class of the package (and of the toolkit beneath it) with
// the class registry; runs once. Programs call it before reading form files.
namespace cldr {

void RegisterPackageClasses();

} // namespace cldr
