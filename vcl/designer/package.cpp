/*
 * Loads package modules through the dynamic loader, keeps the list of those loaded, and takes them
 * down again. Loading checks the entry points, copies unit names and resources out of the module,
 * and runs its initialization and registration inside a registration group; only a package that
 * got through all of this joins the list. Unloading works backwards through the same state:
 * finalize, unregister the group, close the handle. That order matters because both earlier steps
 * may still need code that lives in the module.
 */
#include "vcl/designer/package.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>

#include "vcl/classes/component.h"

namespace vcl {

namespace {

// The list owns the packages through pointers, so a TPackageModule handed out stays at its address
// when the list grows.
std::vector<std::unique_ptr<TPackageModule>>& Modules()
{
    static std::vector<std::unique_ptr<TPackageModule>> modules;
    return modules;
}

// Gives nullptr for a missing symbol; the caller must test the result before calling it.
template <class F>
F Lookup(void* Handle, const char* Name)
{
    return reinterpret_cast<F>(dlsym(Handle, Name));
}

// Closes a handle on every way out, unless released.
struct THandleGuard {
    void* Handle;
    ~THandleGuard()
    {
        if (Handle)
            dlclose(Handle);
    }
};

}   // namespace

// The result points into FResources and dies with the package.
const TPackageResource* TPackageModule::FindResource(const std::string& Type, const std::string& Name) const
{
    for (const TPackageResource& r : FResources) {
        if (SameIdent(r.Type, Type) && SameIdent(r.Name, Name))
            return &r;
    }
    return nullptr;
}

std::string TPackageModule::Description() const
{
    const TPackageResource* r = FindResource(RT_RCDATA, "DESCRIPTION");
    if (!r)
        return {};
    std::span<const uint8_t> bytes(r->Data);
    // Strips one UTF-16 zero, which is two bytes: of six bytes ending in two zeros, four are
    // decoded.
    if (bytes.size() >= 2 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0)
        bytes = bytes.first(bytes.size() - 2);
    return Utf16ToUtf8(bytes);
}

TPackageInfo TPackageModule::PackageInfo() const
{
    const TPackageResource* r = FindResource(RT_RCDATA, "PACKAGEINFO");
    if (!r)
        throw EReadError(FFileName + " has no PACKAGEINFO");
    return DecodePackageInfo(r->Data);
}

TPackageModule* LoadPackage(const std::string& FileName)
{
    // Clears any older message, so that the one read below belongs to this dlopen.
    dlerror();
    THandleGuard handle{dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL)};
    if (!handle.Handle) {
        const char* error = dlerror();
        throw EPackageError("cannot load package " + FileName + ": " + (error ? error : "unknown error"));
    }
    for (auto& loaded : Modules()) {
        // Compares handles, not file names, so one module reached by two paths is still found.
        // After two loads FLoadCount is 2 while dlopen's own count is back at 1, which is why
        // UnloadPackage closes the handle once.
        if (loaded->FHandle == handle.Handle) {   // the same module: the guard gives dlopen's count back
            ++loaded->FLoadCount;
            return loaded.get();
        }
    }
    auto doRegister = Lookup<void (*)()>(handle.Handle, PackageRegisterName);
    auto infoTable = Lookup<const TPackageUnitTable* (*)()>(handle.Handle, PackageInfoTableName);
    auto initialize = Lookup<void (*)()>(handle.Handle, PackageInitializeName);
    auto finalize = Lookup<void (*)()>(handle.Handle, PackageFinalizeName);
    auto resources = Lookup<const TResourceTable* (*)()>(handle.Handle, PackageResourcesName);
    // The resources function is optional and not tested here; without it the package simply has no
    // resources.
    if (!doRegister || !infoTable || !initialize || !finalize)
        throw EPackageError(FileName + " is no package: it lacks " +
                            std::string(!doRegister   ? PackageRegisterName
                                        : !infoTable  ? PackageInfoTableName
                                        : !initialize ? PackageInitializeName
                                                      : PackageFinalizeName));

    std::unique_ptr<TPackageModule> package(new TPackageModule);
    package->FFileName = FileName;
    if (const TPackageUnitTable* units = infoTable()) {
        for (size_t i = 0; i < units->UnitCount; ++i)
            package->FUnits.emplace_back(units->Units[i].Name ? units->Units[i].Name : "");
    }
    if (const TResourceTable* table = resources ? resources() : nullptr) {
        for (size_t i = 0; i < table->Count; ++i) {
            const TResourceEntry& e = table->Entries[i];
            package->FResources.push_back({e.Type, e.Name, std::vector<uint8_t>(e.Data, e.Data + e.Size)});
        }
    }

    const TRegistrationGroup group = BeginRegistrationGroup(dlsym(handle.Handle, PackageRegisterName));
    try {
        initialize();
        doRegister();
    } catch (const std::exception& e) {
        EndRegistrationGroup(group);
        try {
            finalize();
        } catch (const std::exception&) {
            // the load failed already; its own error is the one to report
        }
        // Must come before the throw, whose unwinding lets the guard close the module that the
        // registrations point into.
        UnregisterGroup(group);
        throw EPackageError("package " + FileName + " failed to register: " + e.what());
    }
    EndRegistrationGroup(group);
    package->FGroup = group;
    package->FFinalize = finalize;
    package->FHandle = handle.Handle;
    package->FLoadCount = 1;
    // Releases the guard: from here the package holds the handle, and UnloadPackage closes it.
    handle.Handle = nullptr;
    Modules().push_back(std::move(package));
    return Modules().back().get();
}

void UnloadPackage(TPackageModule* Package)
{
    auto& modules = Modules();
    const auto it = std::find_if(modules.begin(), modules.end(),
                                 [Package](const auto& m) { return m.get() == Package; });
    // The pointer is only compared up to here, so nullptr or a package not in the list is ignored.
    if (it == modules.end())
        return;
    if (--Package->FLoadCount > 0)
        return;
    // Leaves the list before Finalize runs, yet stays alive until the function returns. The
    // caller's pointer is invalid afterwards.
    std::unique_ptr<TPackageModule> owned = std::move(*it);
    modules.erase(it);
    try {
        owned->FFinalize();
    } catch (...) {
        // Whatever Finalize left is taken back below; the module must go.
    }
    UnregisterGroup(owned->FGroup);
    dlclose(owned->FHandle);
}

// A snapshot in load order; the list keeps ownership, and each pointer holds until its package is
// unloaded.
std::vector<TPackageModule*> LoadedPackages()
{
    std::vector<TPackageModule*> list;
    for (const auto& m : Modules())
        list.push_back(m.get());
    return list;
}

}   // namespace vcl
