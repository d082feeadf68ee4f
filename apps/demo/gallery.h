#pragma once
// The demo's gallery: one form with the package's controls wired together as
// a person would use them.
#include <memory>

#include "vcl/controls/form.h"
#include "vcl/sysutils/datetime.h"

namespace demo {

// The gallery form, showing Today with five days of its month lighted. Its
// children are named: Title, PrevMonth, NextMonth, Grid, DateEdit,
// MonthCombo, YearSpin and Log.
std::unique_ptr<vcl::TForm> CreateGalleryForm(vcl::TDateTime Today);

} // namespace demo
