/*
 * Registers the toolkit's widget and data classes first, then the package's own, with the
 * data-bound calendars last. The designer's Register calls it only when TCalendarLighted is not
 * yet registered, because registering a class twice raises.
 */
#include "cldr/db/package_classes.h"

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "cldr/controls/full_calendar_ancestor.h"
#include "cldr/controls/full_calendar_light.h"
#include "cldr/db/db_full_calendar_light.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "vcl/data/data_classes.h"
#include "vcl/widgets/widgets_classes.h"

namespace cldr {

void RegisterPackageClasses()
{
    vcl::RegisterWidgetsClasses();
    vcl::RegisterDataClasses();
    RegisterCalendarLightedClasses();
    RegisterButPanelClasses();
    RegisterFullCalendarAncestorClasses();
    RegisterFullCalendarLightClasses();
    RegisterDBFullCalendarLightClasses();
    RegisterDBQFullCalendarLightClasses();
}

}   // namespace cldr
