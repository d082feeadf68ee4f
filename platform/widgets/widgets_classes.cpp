/*
 * Gives the widget units a single entry point: one call has each unit register its own classes,
 * from panels through to the calendar.
 */
#include "platform/widgets/widgets_classes.h"

#include "platform/widgets/calendar.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/spin_edit.h"

namespace vcl {

void RegisterWidgetsClasses()
{
    RegisterPanelClasses();
    RegisterEditClasses();
    RegisterComboBoxClasses();
    RegisterSpinEditClasses();
    RegisterMemoClasses();
    RegisterCalendarClasses();
}

} // namespace vcl
