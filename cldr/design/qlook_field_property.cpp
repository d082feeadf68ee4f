#include "cldr/design/qlook_field_property.h"

namespace cldr {

// The first edited component is a TDBQFullCalendarLight (the registration
// ties the editor to that class); the cast raises EInvalidCast for another.
//   LookUpTable assigned and its State not dsInactive -> {paValueList}
//   otherwise                                         -> {}
void TQLookFieldProperty::Activate()
{
    FAttributes = {};
    // FIXME: needs TDBQFullCalendarLight and the data layer (TTable, State); on merge:
    //   auto& calendar = vcl::typinfo_detail::InstanceAs<TDBQFullCalendarLight>(GetComponent(0));
    //   vcl::TTable* table = calendar.LookUpTable();
    //   if (table && table->State() != vcl::dsInactive)
    //       FAttributes = {vcl::paValueList};
}

vcl::TPropertyAttributes TQLookFieldProperty::GetAttributes()
{
    return FAttributes;
}

int TQLookFieldProperty::GetEditLimit()
{
    return 60;
}

std::string TQLookFieldProperty::GetValue()
{
    return vcl::TStringProperty::GetValue();
}

// Fields in the table's own order; only the date, time and date-and-time ones.
void TQLookFieldProperty::GetValues(const vcl::TGetStrProc& Proc)
{
    (void)Proc;
    // FIXME: needs TDBQFullCalendarLight and the data layer (TTable, TDateTimeField); on merge:
    //   auto& calendar = vcl::typinfo_detail::InstanceAs<TDBQFullCalendarLight>(GetComponent(0));
    //   vcl::TTable* table = calendar.LookUpTable();
    //   if (!table || table->State() == vcl::dsInactive)
    //       return;
    //   for (int i = 0; i < table->FieldCount(); ++i)
    //       if (dynamic_cast<vcl::TDateTimeField*>(table->Fields(i)))
    //           Proc(table->Fields(i)->FieldName());
}

void TQLookFieldProperty::SetValue(const std::string& Value)
{
    vcl::TStringProperty::SetValue(Value);
}

} // namespace cldr
