#pragma once
// Registers every class of the widgets layer (and the layers below) with the
// class registry; runs once. Call it before reading a form file that names them.
namespace vcl {

void RegisterWidgetsClasses();

} // namespace vcl
