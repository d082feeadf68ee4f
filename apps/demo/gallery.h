#pragma once
// The demo's gallery: the package's calendars on one form, as a person
// would put them there, and a log of what they report.
#include <memory>
#include <string>

#include "vcl/controls/form.h"
#include "vcl/sysutils/datetime.h"

namespace demo {

// The gallery form, showing Today with five days of its month lighted in
// every calendar. Its children, by name:
//   Calendar        the large self-fitting calendar (TFullCalendarLight)
//   MediumCalendar  the same at a middle size
//   SmallCalendar   the same at a small size
//   Grid            the lighted month grid alone (TCalendarLighted)
//   Log             the memo that lists what happened (newest line in view)
// Inside each calendar its parts are named too, reached as "Calendar.DateEdit":
//   DateEdit, MonthGrid, MonthCombo, YearSpin,
//   PrevDay, NextDay, PrevMonth, NextMonth, PrevYear, NextYear
std::unique_ptr<vcl::TForm> CreateGalleryForm(vcl::TDateTime Today);

// The child at Path ("Log", "Calendar.NextMonth"), nullptr when there is none.
vcl::TComponent* GalleryChild(const vcl::TForm& Gallery, const std::string& Path);

} // namespace demo
