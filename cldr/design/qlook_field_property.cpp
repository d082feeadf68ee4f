#include "cldr/design/qlook_field_property.h"

#include "vcl/data/field.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace cldr {

namespace {

// The edited calendar's lookup table, read through its published
// LookUpTable: the registration ties the editor to the query-highlighted
// calendar, and any class publishing that property works the same. A
// component without it is none of them: EInvalidCast, as a checked cast of
// the wrong class raises.
vcl::TTable* LookUpTable(vcl::TPersistent* Component)
{
    const vcl::TPropInfo* property = vcl::GetPropInfo(Component, "LookUpTable");
    if (!property)
        throw vcl::EInvalidCast("Invalid class typecast: " + Component->ClassName() + " has no LookUpTable");
    return dynamic_cast<vcl::TTable*>(property->GetValue(Component).AsObject());
}

// Assigned and not dsInactive.
vcl::TTable* OpenLookUpTable(vcl::TPersistent* Component)
{
    vcl::TTable* table = LookUpTable(Component);
    return table && table->State() != vcl::dsInactive ? table : nullptr;
}

}   // namespace

// The list is offered exactly while the table is open at activation.
void TQLookFieldProperty::Activate()
{
    FAttributes = OpenLookUpTable(GetComponent(0)) ? vcl::TPropertyAttributes{vcl::paValueList}
                                                   : vcl::TPropertyAttributes{};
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

// Fields in the table's own order; only the date, time and date-and-time
// ones. The table's state is looked at now, not as Activate found it.
void TQLookFieldProperty::GetValues(const vcl::TGetStrProc& Proc)
{
    vcl::TTable* table = OpenLookUpTable(GetComponent(0));
    if (!table)
        return;
    for (int i = 0; i < table->FieldCount(); ++i)
        if (const auto* field = dynamic_cast<const vcl::TDateTimeField*>(table->Fields(i)))
            Proc(field->FieldName());
}

// Stored unchanged; a name that no date field of the open table has is
// stored too, with a warning to the designer. The store comes last: the
// designer may answer it by making new editors and freeing this one.
void TQLookFieldProperty::SetValue(const std::string& Value)
{
    vcl::TTable* table = OpenLookUpTable(GetComponent(0));
    if (table && !Value.empty()) {
        bool listed = false;
        GetValues([&](const std::string& Name) { listed = listed || vcl::UpperCase(Name) == vcl::UpperCase(Value); });
        if (!listed)
            Warn("the lookup table " + table->Name() + " has no date field " + Value);
    }
    vcl::TStringProperty::SetValue(Value);
}

}   // namespace cldr
