// A host that links the package itself and has registered its classes
// before it loads the module: Register keeps the host's classes instead of
// raising, and unloading leaves them registered.
#include <gtest/gtest.h>

#include "cldr/controls/calendar_lighted.h"
#include "cldr/db/package_classes.h"
#include "vcl/designer/package.h"

using namespace vcl;

TEST(PackageInHostTest, RegisterKeepsClassesTheHostHasAlready)
{
    cldr::RegisterPackageClasses();
    const TClassInfo* own = FindClassInfo(typeid(cldr::TCalendarLighted));
    ASSERT_NE(own, nullptr);
    TPackageModule* package = LoadPackage(QORV_RAZ4_PATH);
    const auto palette = PaletteEntries();
    ASSERT_FALSE(palette.empty());
    EXPECT_EQ(palette[0].ComponentClass, own);   // the host's own class, not a second copy
    for (const TRegistrationRecord& r : package->Registrations())
        EXPECT_NE(r.Kind, TRegistrationRecord::TKind::Class) << r.Class->Name();
    UnloadPackage(package);
    EXPECT_EQ(GetClass("TCalendarLighted"), own);
    EXPECT_TRUE(PaletteEntries().empty());
}
