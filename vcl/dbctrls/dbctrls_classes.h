#pragma once
// Registers every data-aware control (and the widgets and the data layer
// below them) with the class registry; runs once. Call it before reading a
// form file that names them.
#include <vector>

#include "vcl/classes/typinfo.h"

namespace vcl {

void RegisterDBControlsClasses();

// The palette page a designer shows them on, and the classes for it in
// their order (registered first).
inline constexpr const char* DataControlsPage = "Data Controls";
std::vector<const TClassInfo*> DBControlsPaletteClasses();

}   // namespace vcl
