/*
 * Registers the platform's widget classes first, then the lighted calendar's and the button
 * panel's.
 */
#include "controls/package_classes.h"

#include "controls/but_panel.h"
#include "controls/calendar_lighted.h"
#include "platform/widgets/widgets_classes.h"

namespace cldr {

void RegisterPackageClasses()
{
    vcl::RegisterWidgetsClasses();
    RegisterCalendarLightedClasses();
    RegisterButPanelClasses();
}

} // namespace cldr
