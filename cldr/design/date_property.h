#pragma once
// TDateProperty: the designer's editor for the Date of the composite
// calendars. The value shows in the short date pattern with a four-digit
// year; a typed text is read with the two-digit-year completion of the
// Date property (cldr/dates/date_rules.h), pivoting on today's year, and
// stored as a whole day. A text that cannot be read changes nothing: no
// component is written, the form is not marked changed, no message shows;
// the designer is told why (Refused), for a script to report.
#include <string>

#include "vcl/designer/prop_kinds.h"
#include "vcl/sysutils/datetime.h"

namespace cldr {

class TDateProperty : public vcl::TFloatProperty {
public:
    using vcl::TFloatProperty::TFloatProperty;

    std::string GetValue() override;
    void SetValue(const std::string& Value) override;

    // "dd.MM.yy" -> "dd.MM.yyyy".
    std::string AlignDateFormat(const std::string& Format) const;
    // The date the text names; EConvertError when it names none.
    vcl::TDateTime SetProperDate(const std::string& Text) const;
};

}   // namespace cldr
