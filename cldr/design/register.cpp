#include "cldr/design/register.h"

#include "cldr/controls/calendar_lighted.h"
#include "cldr/controls/full_calendar_light.h"
#include "cldr/db/db_full_calendar_light.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "cldr/design/date_property.h"
#include "cldr/design/qlook_field_property.h"
#include "vcl/designer/registry.h"

namespace cldr {

void Register()
{
    // A host that has the classes already (it links the package, or a copy
    // is loaded) keeps them: registering them again would raise.
    if (!vcl::FindClassInfo(typeid(TCalendarLighted)))
        RegisterPackageClasses();

    vcl::RegisterComponents(PalettePage, {vcl::ClassInfoOf<TCalendarLighted>()});
    vcl::RegisterComponents(PalettePage, {vcl::ClassInfoOf<TFullCalendarLight>()});
    vcl::RegisterComponents(PalettePage, {vcl::ClassInfoOf<TDBFullCalendarLight>()});
    vcl::RegisterComponents(PalettePage, {vcl::ClassInfoOf<TDBQFullCalendarLight>()});
    vcl::RegisterPropertyEditor(vcl::TypeInfoDateTime(), vcl::ClassInfoOf<TFullCalendarLight>(), "Date",
                                vcl::EditorClass<TDateProperty>("TDateProperty"));
    vcl::RegisterPropertyEditor(vcl::TypeInfoString(), vcl::ClassInfoOf<TDBQFullCalendarLight>(), "LookUpField",
                                vcl::EditorClass<TQLookFieldProperty>("TQLookFieldProperty"));
}

}   // namespace cldr
