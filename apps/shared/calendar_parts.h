#pragma once
// The parts of a composite calendar get names, so that scripts and tests
// can reach them ("Calendar.NextMonth"), and its arrows hints for a person:
//   DateEdit, MonthGrid, MonthCombo, YearSpin,
//   NextDay, PrevDay, NextMonth, PrevMonth, NextYear, PrevYear
#include "cldr/controls/full_calendar_ancestor.h"

namespace apps {

void NameCalendarParts(cldr::TFullCalendarAncestor& Calendar);

}   // namespace apps
