/*
 * Runs the registration of each widget family in turn and then installs the error dialog, so that
 * one call prepares the layer.
 */
#include "vcl/widgets/widgets_classes.h"

#include "vcl/widgets/button.h"
#include "vcl/widgets/calendar.h"
#include "vcl/widgets/check_box.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/dialogs.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/group_box.h"
#include "vcl/widgets/label.h"
#include "vcl/widgets/list_box.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/menus.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"

namespace vcl {

void RegisterWidgetsClasses()
{
    RegisterPanelClasses();
    RegisterEditClasses();
    RegisterComboBoxClasses();
    // This registers the edit classes it descends from by itself, so it does not depend on the
    // earlier call.
    RegisterSpinEditClasses();
    RegisterMemoClasses();
    RegisterMenuClasses();
    RegisterCalendarClasses();
    RegisterButtonClasses();
    RegisterLabelClasses();
    RegisterCheckBoxClasses();
    RegisterGroupBoxClasses();
    RegisterListBoxClasses();
    UseMessageDialogForErrors();
}

}   // namespace vcl
