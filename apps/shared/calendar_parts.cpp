/*
 * Gives the parts of a composite calendar fixed names and its six arrows hints, reaching each
 * arrow by its tag.
 */
#include "apps/shared/calendar_parts.h"

namespace apps {

void NameCalendarParts(cldr::TFullCalendarAncestor& Calendar)
{
    Calendar.DateEdit()->SetName("DateEdit");
    Calendar.Calendar()->SetName("MonthGrid");
    Calendar.MonthCombo()->SetName("MonthCombo");
    Calendar.YearSpin()->SetName("YearSpin");
    // Both arrays follow the arrow tags, which start at 1: tag 3 takes entry 2, NextMonth.
    const char* arrows[] = {"NextDay", "PrevDay", "NextMonth", "PrevMonth", "NextYear", "PrevYear"};
    const char* hints[] = {"Next day", "Previous day", "Next month", "Previous month", "Next year", "Previous year"};
    for (int tag = 1; tag <= 6; ++tag) {
        Calendar.Arrow(tag)->SetName(arrows[tag - 1]);
        Calendar.Arrow(tag)->SetHint(hints[tag - 1]);
    }
}

}   // namespace apps
