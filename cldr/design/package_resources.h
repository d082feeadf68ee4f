#pragma once
// The resources of the package module RaZ4, by type and name:
//   BITMAP  TCALENDARLIGHTED, TFULLCALENDARLIGHT, TDBFULLCALENDARLIGHT,
//           TDBQFULLCALENDARLIGHT   the palette pictures (palette_bitmaps.h)
//   RCDATA  DESCRIPTION             "Qorv Calendar components", UTF-16, zero-terminated
//   RCDATA  PACKAGEINFO             design and run time; requires VCLSMP40,
//                                   VCLDB40, vcl40; contains cldr
//   VERSION 1                       1.0.0.0, one string table 041904E3
#include "vcl/designer/package_format.h"

namespace cldr {

inline constexpr const char* PackageDescription = "Qorv Calendar components";

vcl::TPackageInfo PackageInfo();
vcl::TVersionInfo PackageVersion();
// Made on first use and kept for the module's life.
const vcl::TResourceTable* PackageResources();

}   // namespace cldr
