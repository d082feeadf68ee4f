#pragma once
// TQLookFieldProperty: the designer's editor for LookUpField of the
// query-highlighted calendar. While the calendar's lookup table is open it
// offers the table's date fields (every TDateTimeField or descendant, in
// the table's field order, unsorted); otherwise the name is typed as plain
// text, up to 60 characters. The value is read and stored as the string
// editor does, whether or not it names a field; a name that no date field
// of the open table has is stored with a warning to the designer.
//
// Activate decides once whether the drop-down is offered; GetValues looks
// at the table afresh at every call.
#include <string>

#include "vcl/designer/prop_kinds.h"

namespace cldr {

class TQLookFieldProperty : public vcl::TStringProperty {
public:
    using vcl::TStringProperty::TStringProperty;

    void Activate() override;
    vcl::TPropertyAttributes GetAttributes() override;
    int GetEditLimit() override;
    std::string GetValue() override;
    void GetValues(const vcl::TGetStrProc& Proc) override;
    void SetValue(const std::string& Value) override;

private:
    vcl::TPropertyAttributes FAttributes;   // as the last Activate left them
};

}   // namespace cldr
