/*
 * Fills the designer's palette with the toolkit's own components, through one function that passes
 * each page's name and its list of class descriptors to the designer's registry.
 */
#include "apps/designer/host_palette.h"

#include "vcl/controls/timer.h"
#include "vcl/dbctrls/db_check_box.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/dbctrls/db_text.h"
#include "vcl/dbctrls/dbctrls_classes.h"
#include "vcl/data/data_source.h"
#include "vcl/data/query.h"
#include "vcl/data/table.h"
#include "vcl/designer/registry.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/calendar.h"
#include "vcl/widgets/check_box.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/group_box.h"
#include "vcl/widgets/label.h"
#include "vcl/widgets/list_box.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/menus.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"

namespace designer {

using namespace vcl;

// Call it before a palette bar is built or refreshed: TPaletteBar copies the registry's entries in
// Refresh and does not see later ones until it refreshes again.
void RegisterHostComponents()
{
    RegisterDBControlsClasses();   // the widgets and the data layer with them
    // ClassInfoOf takes each class as a type, so a misspelt or removed component stops the build
    // instead of leaving a gap on the page. A new component needs its header included above as
    // well.
    RegisterComponents(StandardPage, {ClassInfoOf<TPopupMenu>(), ClassInfoOf<TLabel>(), ClassInfoOf<TEdit>(),
                                      ClassInfoOf<TMemo>(), ClassInfoOf<TButton>(), ClassInfoOf<TCheckBox>(),
                                      ClassInfoOf<TRadioButton>(), ClassInfoOf<TListBox>(), ClassInfoOf<TComboBox>(),
                                      ClassInfoOf<TGroupBox>(), ClassInfoOf<TPanel>()});
    RegisterComponents(DataAccessPage, {ClassInfoOf<TTable>(), ClassInfoOf<TQuery>(), ClassInfoOf<TDataSource>()});
    RegisterComponents(DataControlsPage, {ClassInfoOf<TDBGrid>(), ClassInfoOf<TDBNavigator>(), ClassInfoOf<TDBText>(),
                                          ClassInfoOf<TDBEdit>(), ClassInfoOf<TDBCheckBox>()});
    RegisterComponents(SystemPage, {ClassInfoOf<TTimer>()});
    RegisterComponents(SamplesPage, {ClassInfoOf<TSpinEdit>(), ClassInfoOf<TCalendar>()});
}

}   // namespace designer
