#pragma once
// Registers every data-aware control (and the widgets and the data layer
// below them) with the class registry; runs once. Call it before reading a
// form file that names them.
namespace vcl {

void RegisterDBControlsClasses();

} // namespace vcl
