#pragma once
// Loading a package module into the designer or a program:
//   LoadPackage   dlopen; look up Register, GetPackageInfoTable, Initialize,
//                 Finalize (and GetPackageResources) by name; Initialize,
//                 then Register, inside a registration group; copy the
//                 resources
//   UnloadPackage Finalize; take back whatever the group still holds (what
//                 Finalize left); dlclose
// A module loaded again while it is loaded is counted, not initialized
// again; it goes when the last load is undone. Unloading leaves no class,
// palette entry or editor that points into the module, so the components of
// its classes must be freed first.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vcl/designer/package_format.h"
#include "vcl/designer/registry.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

// A file that is no package module, or one whose Initialize or Register raised.
class EPackageError : public Exception {
    using Exception::Exception;
};

// A resource a package module carries: its type, name and bytes.
struct TPackageResource {
    std::string Type;
    std::string Name;
    std::vector<uint8_t> Data;
};

// A loaded package module, as LoadPackage gives it and UnloadPackage takes it back.
class TPackageModule {
public:
    TPackageModule(const TPackageModule&) = delete;
    TPackageModule& operator=(const TPackageModule&) = delete;

    const std::string& FileName() const { return FFileName; }
    // The unit names of GetPackageInfoTable, in their order.
    const std::vector<std::string>& Units() const { return FUnits; }
    // What Initialize and Register registered, in the order of the calls.
    std::vector<TRegistrationRecord> Registrations() const { return RegistrationRecords(FGroup); }
    const std::vector<TPackageResource>& Resources() const { return FResources; }
    // nullptr when the module has no such resource (type and name ignore case).
    const TPackageResource* FindResource(const std::string& Type, const std::string& Name) const;
    // DESCRIPTION, without its terminating zero; empty when there is none.
    std::string Description() const;
    // PACKAGEINFO; EReadError when it is missing or broken.
    TPackageInfo PackageInfo() const;
    int LoadCount() const { return FLoadCount; }

private:
    friend TPackageModule* LoadPackage(const std::string& FileName);
    friend void UnloadPackage(TPackageModule* Package);
    TPackageModule() = default;

    std::string FFileName;
    void* FHandle = nullptr;
    void (*FFinalize)() = nullptr;
    TRegistrationGroup FGroup = 0;
    std::vector<std::string> FUnits;
    std::vector<TPackageResource> FResources;
    int FLoadCount = 0;
};

// Raises EPackageError, and leaves nothing loaded or registered, when the
// file cannot be loaded, lacks an entry point, or its Initialize or Register
// raises.
TPackageModule* LoadPackage(const std::string& FileName);
// Undoes one LoadPackage; the module goes with the last.
void UnloadPackage(TPackageModule* Package);
std::vector<TPackageModule*> LoadedPackages();

}   // namespace vcl
