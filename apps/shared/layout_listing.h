#pragma once
// What the programs' --layout prints, so that a test driving a real window
// finds the controls on it: one line per named control,
//   layout NAME LEFT TOP WIDTH HEIGHT
// in the form's client coordinates, "Parent.Child" for the parts of a
// control, then "layout end". The parts that have no component of their own
// are listed too: a month grid's days as NAME.DayN, a record grid's rows of
// records as NAME.RowN (1 for the top row, its first column's cell) and a
// navigator's buttons as NAME.First ... NAME.Refresh.
#include <iosfwd>

#include "vcl/controls/form.h"

namespace apps {

void PrintLayout(const vcl::TForm& Form, std::ostream& Out);

}   // namespace apps
