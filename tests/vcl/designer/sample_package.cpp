// A package module for the loader's tests, built twice:
//   SAMPLE_PACKAGE_FAILS     Register registers a class and a palette entry, then raises
//   otherwise                Register registers them and Finalize forgets to take them back
#include <stdexcept>

#include "vcl/classes/typinfo.h"
#include "vcl/designer/package_format.h"
#include "vcl/designer/registry.h"

namespace {

class TSampleWidget : public vcl::TComponent {
public:
    using TComponent::TComponent;
};

const vcl::TPackageUnit Units[] = {{"sample", nullptr, nullptr}};
const vcl::TPackageUnitTable UnitTable{1, Units};

}   // namespace

extern "C" {

const vcl::TPackageUnitTable* GetPackageInfoTable()
{
    return &UnitTable;
}

void Initialize() {}

void Register()
{
    vcl::RegisterClass<TSampleWidget, vcl::TComponent>("TSampleWidget");
    vcl::RegisterComponents("Samples", {vcl::ClassInfoOf<TSampleWidget>()});
#ifdef SAMPLE_PACKAGE_FAILS
    throw std::runtime_error("the sample package fails to register");
#endif
}

void Finalize() {}

}   // extern "C"
