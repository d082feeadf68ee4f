// The package loader when a module misbehaves: nothing it registered, and
// nothing of it mapped, is left behind.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "vcl/designer/package.h"

using namespace vcl;

namespace {

bool Mapped(const char* Path)
{
    void* handle = dlopen(Path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(PackageLoaderTest, ARegisterThatRaisesLeavesNothing)
{
    try {
        LoadPackage(FAILING_PACKAGE);
        FAIL() << "the load should fail";
    } catch (const EPackageError& e) {
        EXPECT_NE(std::string(e.what()).find("the sample package fails to register"), std::string::npos);
    }
    EXPECT_EQ(GetClass("TSampleWidget"), nullptr);
    EXPECT_TRUE(PaletteEntries().empty());
    EXPECT_TRUE(LoadedPackages().empty());
    EXPECT_FALSE(Mapped(FAILING_PACKAGE));
}

TEST(PackageLoaderTest, WhatFinalizeLeavesIsTakenBackBeforeTheModuleGoes)
{
    TPackageModule* package = LoadPackage(FORGETFUL_PACKAGE);
    EXPECT_EQ(package->Units(), std::vector<std::string>{"sample"});
    ASSERT_NE(GetClass("TSampleWidget"), nullptr);
    ASSERT_EQ(PaletteEntries().size(), 1u);
    UnloadPackage(package);
    EXPECT_EQ(GetClass("TSampleWidget"), nullptr);
    EXPECT_TRUE(PaletteEntries().empty());
    EXPECT_FALSE(Mapped(FORGETFUL_PACKAGE));
    TPackageModule* again = LoadPackage(FORGETFUL_PACKAGE);   // and it can come back
    EXPECT_NE(GetClass("TSampleWidget"), nullptr);
    UnloadPackage(again);
}

TEST(PackageLoaderTest, AModuleWithoutEntryPointsIsNoPackage)
{
    // The maths library is a shared object without the entry points.
    EXPECT_THROW(LoadPackage("libm.so.6"), EPackageError);
    EXPECT_TRUE(LoadedPackages().empty());
}

}   // namespace
