// The package module RaZ4: the entry points its host looks up by name
// (vcl/designer/package.h). The module links nothing of the toolkit; it binds
// to the host's copy.
//   Initialize  the units' initializations, in unit order (cldr has none)
//   Register    cldr::Register, recorded in a registration group
//   Finalize    the group taken back, then the units' finalizations, in reverse
#include "cldr/design/package_resources.h"
#include "cldr/design/register.h"
#include "vcl/designer/registry.h"
#include "vcl/sysutils/scope_guards.h"

namespace {

const vcl::TPackageUnit Units[] = {{"cldr", nullptr, nullptr}};
const vcl::TPackageUnitTable UnitTable{sizeof(Units) / sizeof(Units[0]), Units};
vcl::TRegistrationGroup Group = 0;

}   // namespace

extern "C" {

__attribute__((visibility("default"))) const vcl::TPackageUnitTable* GetPackageInfoTable()
{
    return &UnitTable;
}

__attribute__((visibility("default"))) void Initialize()
{
    for (const vcl::TPackageUnit& unit : Units)
        if (unit.Initialization)
            unit.Initialization();
}

// Registering twice adds nothing: the group of the first call stands.
__attribute__((visibility("default"))) void Register()
{
    if (Group != 0)
        return;
    Group = vcl::BeginRegistrationGroup(&Group);   // the module's classes, not the host's
    vcl::RollBackOnFailure([] { cldr::Register(); },
                           [] {   // a registration that failed half-way leaves nothing behind
                               vcl::EndRegistrationGroup(Group);
                               vcl::UnregisterGroup(Group);
                               Group = 0;
                           });
    vcl::EndRegistrationGroup(Group);
}

__attribute__((visibility("default"))) void Finalize()
{
    if (Group != 0) {
        vcl::UnregisterGroup(Group);
        Group = 0;
    }
    for (size_t i = UnitTable.UnitCount; i-- > 0;)
        if (Units[i].Finalization)
            Units[i].Finalization();
}

__attribute__((visibility("default"))) const vcl::TResourceTable* GetPackageResources()
{
    return cldr::PackageResources();
}

}   // extern "C"
