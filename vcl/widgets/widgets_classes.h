#pragma once
// Registers every class of the widgets layer (and the layers below) with the
// class registry, and makes the message dialog the application's way to
// show errors (dialogs.h). Call it before reading a form file that names them.
namespace vcl {

void RegisterWidgetsClasses();

}   // namespace vcl
