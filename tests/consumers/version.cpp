// Built with nothing but `pkg-config --cflags --libs qorv-calendar`.
#include <cstdio>

#include "cldr/cldr.h"

int main()
{
    cldr::RegisterPackageClasses();
    const vcl::TDateTime date = vcl::EncodeDate(2024, 2, 29);
    std::printf("Qorv Calendar %s: %s\n", QORV_VERSION_STRING, vcl::FormatDateTime("yyyy-mm-dd", date).c_str());
    return vcl::DayOfWeek(date) == 5 ? 0 : 1;
}
