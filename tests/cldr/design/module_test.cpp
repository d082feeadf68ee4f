// The built package module RaZ4, loaded as the designer loads it: its
// exported names, what Register registers, its resources decoded, and
// loading, unloading and loading again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/support/form_test.h"
#include "vcl/designer/package.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/bmp_codec.h"
#include "vcl/data/data_classes.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

// Examines the built module in three ways: its symbol table is read with command-line tools, the
// designer's loader loads it and shows its registrations and resources, and one test opens it with
// dlopen and calls its entry points by hand. The class registry, the palette and the list of
// loaded packages belong to the whole process, so a test that loads the module also unloads it,
// and later checks for an empty palette or an unmapped module depend on that. Objects made by the
// module's classes have to be destroyed before it is unloaded.
constexpr const char* ModulePath = QORV_RAZ4_PATH;

// Unloads on every way out of a test.
struct TLoaded {
    TPackageModule* Package;
    // LoadPackage throws when it fails, and then the guard was never built and its destructor does
    // not run. Each guard answers for one load.
    explicit TLoaded(const char* Path) : Package(LoadPackage(Path)) {}
    ~TLoaded()
    {
        if (Package)
            UnloadPackage(Package);
    }
    TPackageModule* operator->() const { return Package; }
};

bool ModuleMapped()
{
    // RTLD_NOLOAD gives a handle only if the module is mapped already, but that handle counts as
    // one more reference; without the dlclose below, asking would itself keep the module mapped.
    void* handle = dlopen(ModulePath, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::string RunCommand(const std::string& Command)
{
    std::string out;
    // The deleter closes the pipe on every way out and is not called for a null pipe, in which
    // case the loop is skipped and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(Command.c_str(), "r"), pclose);
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// Puts four bytes together with the lowest first, as BMP files store numbers: 18 00 00 00 in hex
// gives 24. The caller must make sure that At + 3 is still inside Data.
uint32_t Le32(const std::vector<uint8_t>& Data, size_t At)
{
    return static_cast<uint32_t>(Data[At] | Data[At + 1] << 8 | Data[At + 2] << 16 | Data[At + 3] << 24);
}

TEST(PackageModuleTest, ExportsItsEntryPointsByName)
{
    const std::string symbols = RunCommand(std::string("nm -D --defined-only ") + ModulePath);
    // These are extern "C" names, so nm lists them unmangled. T marks code defined here and
    // exported; the space before the name and the line end after it keep a longer name from
    // matching.
    for (const char* name : {"Register", "GetPackageInfoTable", "Initialize", "Finalize", "GetPackageResources"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(symbols.find(std::string(" T ") + name + "\n"), std::string::npos);
    }
    // The package's classes, their methods and property accessors by name too.
    const std::string defined = RunCommand(std::string("nm -DC --defined-only ") + ModulePath);
    // Matched without a line end, because the demangled names go on with their parameters. Each
    // string brings its own leading space, which completes the " T " that nm prints.
    for (const char* name : {" cldr::TCalendarLighted::TCalendarLighted(vcl::TComponent*)",
                             " cldr::TFullCalendarLight::TFullCalendarLight(vcl::TComponent*)",
                             " cldr::TFullCalendarAncestor::SetDate(double)", " cldr::TDateProperty::GetValue",
                             " cldr::TFullCalendarAncestor::CorrectString_toDate(",
                             " cldr::TFullCalendarAncestor::DayInMonth(double) const",
                             " cldr::TQLookFieldProperty::GetValues(", " cldr::Register()"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(defined.find(std::string(" T") + name), std::string::npos);
    }
    // One copy of the toolkit: the module uses the host's class registry, it has none of its own.
    const std::string demangled = RunCommand(std::string("nm -DC ") + ModulePath);
    // U means that the symbol is used here but has to be found elsewhere at load time, T that the
    // module defines it itself.
    EXPECT_NE(demangled.find(" U vcl::RegisterClassInfo("), std::string::npos);
    EXPECT_EQ(demangled.find(" T vcl::RegisterClassInfo("), std::string::npos);
    // No unique symbols, which would keep the module mapped after dlclose.
    EXPECT_EQ(RunCommand(std::string("readelf --dyn-syms -W ") + ModulePath).find("UNIQUE"), std::string::npos);
}

TEST(PackageModuleTest, RegisterPutsThePackageOnThePalette)
{
    TLoaded package(ModulePath);
    EXPECT_EQ(package->Units(), std::vector<std::string>{"cldr"});
    using K = TRegistrationRecord::TKind;
    std::vector<std::string> calls;
    // The registrations are turned into readable lines to compare kind, page, class and order at
    // once. Plain class registrations are passed over, and an editor tied to no class would read
    // "nil".
    for (const TRegistrationRecord& r : package->Registrations()) {
        if (r.Kind == K::Component)
            calls.push_back("RegisterComponents " + r.Page + " " + r.Class->Name());
        else if (r.Kind == K::PropertyEditor)
            calls.push_back("RegisterPropertyEditor " + r.Editor.PropertyType->Name() + " " +
                            (r.Editor.ComponentClass ? r.Editor.ComponentClass->Name() : "nil") + " " +
                            r.Editor.PropertyName + " " + r.Editor.EditorClass.Name);
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "RegisterComponents QorvComps TCalendarLighted", "RegisterComponents QorvComps TFullCalendarLight",
                  "RegisterComponents QorvComps TDBFullCalendarLight",
                  "RegisterComponents QorvComps TDBQFullCalendarLight",
                  "RegisterPropertyEditor TDateTime TFullCalendarLight Date TDateProperty",
                  "RegisterPropertyEditor string TDBQFullCalendarLight LookUpField TQLookFieldProperty"}));
    const auto palette = PaletteEntries();
    ASSERT_EQ(palette.size(), 4u);
    EXPECT_EQ(palette[0].Page, "QorvComps");
    const TClassInfo* grid = GetClass("TCalendarLighted");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(palette[0].ComponentClass, grid);
    for (const auto& entry : palette)   // the composite's ancestor lives in form files, never on the palette
        EXPECT_NE(entry.ComponentClass->Name(), "TFullCalendarAncestor");
    // Declared after the package guard, so it is destroyed first, while the code of its destructor
    // is still mapped.
    std::unique_ptr<TComponent> made(grid->Create(nullptr));   // the module's factory works
    EXPECT_EQ(made->ClassName(), "TCalendarLighted");
}

TEST(PackageModuleTest, PalettePicturesDecodeFromTheModule)
{
    TLoaded package(ModulePath);
    const auto& vga = VgaPalette();
    for (const char* name :
         {"TCALENDARLIGHTED", "TFULLCALENDARLIGHT", "TDBFULLCALENDARLIGHT", "TDBQFULLCALENDARLIGHT"}) {
        SCOPED_TRACE(name);
        const TPackageResource* r = package->FindResource(RT_BITMAP, name);
        ASSERT_NE(r, nullptr);
        const std::vector<uint8_t>& bmp = r->Data;
        // 118 is the 14-byte file header, the 40-byte info header and 16 palette entries of 4
        // bytes. Stopping here on a shorter resource keeps the fixed offsets below inside the
        // data.
        ASSERT_GE(bmp.size(), 118u);
        EXPECT_EQ(static_cast<int32_t>(Le32(bmp, 18)), 24);   // width
        EXPECT_EQ(static_cast<int32_t>(Le32(bmp, 22)), 24);   // height, positive: bottom-up
        EXPECT_EQ(bmp[28], 4);                                // bits per pixel
        EXPECT_EQ(Le32(bmp, 30), 0u);                         // uncompressed
        for (size_t i = 0; i < 16; ++i) {                     // the VGA palette, blue green red 0
            const uint32_t entry = Le32(bmp, 54 + 4 * i);
            // Blue, green, red, 0 read lowest byte first gives 0x00RRGGBB; the OR adds the opaque
            // alpha that the toolkit's palette carries.
            EXPECT_EQ(0xFF000000u | entry, vga[i]) << "entry " << i;
        }
        // At four bits a pixel the left one of each pair sits in the high half of the byte, and a
        // bottom-up picture starts with its lowest row.
        EXPECT_EQ(bmp[118] >> 4, 3);   // the first pixel stored: bottom-left, olive
        TBitmap picture;
        picture.LoadFromBytes(bmp, name);
        EXPECT_EQ(picture.Surface().At(0, 23), vga[3]);
        picture.SaveToFile(TestOutputPath(std::string("RaZ4-") + name + ".png"));
    }
}

TEST(PackageModuleTest, DescriptionInfoAndVersion)
{
    TLoaded package(ModulePath);
    const TPackageResource* description = package->FindResource(RT_RCDATA, "DESCRIPTION");
    ASSERT_NE(description, nullptr);
    std::vector<uint8_t> expected;
    // The text is stored as UTF-16 with the low byte first, so each of these ASCII characters
    // becomes itself and a zero: 24 characters and the terminator make 50 bytes.
    for (char c : std::string("Qorv Calendar components")) {
        expected.push_back(static_cast<uint8_t>(c));
        expected.push_back(0);
    }
    expected.push_back(0);   // the terminating zero character
    expected.push_back(0);
    EXPECT_EQ(description->Data, expected);
    EXPECT_EQ(package->Description(), "Qorv Calendar components");

    const TPackageInfo info = package->PackageInfo();
    EXPECT_TRUE(info.DesignTime);
    EXPECT_TRUE(info.RunTime);
    EXPECT_EQ(info.Requires, (std::vector<std::string>{"VCLSMP40", "VCLDB40", "vcl40"}));
    EXPECT_EQ(info.Contains, std::vector<std::string>{"cldr"});

    const TPackageResource* version = package->FindResource(RT_VERSION, "1");
    ASSERT_NE(version, nullptr);
    const TVersionInfo v = DecodeVersionInfo(version->Data);
    EXPECT_EQ(VersionToString(v.FileVersion), "1.0.0.0");
    EXPECT_EQ(VersionToString(v.ProductVersion), "1.0.0.0");
    ASSERT_EQ(v.StringTables.size(), 1u);
    // The key is the language and the code page in hex: 0419, then 04E3, which is 1251. The
    // translation pair checked below has to name the same two.
    EXPECT_EQ(v.StringTables[0].Key, "041904E3");
    for (const auto& [key, value] : v.StringTables[0].Strings) {
        SCOPED_TRACE(key);
        EXPECT_EQ(value, key == "FileVersion" || key == "ProductVersion" ? "1.0.0.0" : "");
    }
    EXPECT_EQ(v.Translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x0419, 1251}}));
}

TEST(PackageModuleTest, LoadingTwiceAndUnloadingIsSafe)
{
    TPackageModule* first = LoadPackage(ModulePath);
    // Taken after the first load, as the mark for both the second load and the reload at the end.
    const size_t components = PaletteEntries().size();
    TPackageModule* second = LoadPackage(ModulePath);   // counted, not registered again
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->LoadCount(), 2);
    EXPECT_EQ(PaletteEntries().size(), components);
    // Gives back one of two loads, so the classes and the mapping must both survive it.
    UnloadPackage(second);
    EXPECT_NE(GetClass("TCalendarLighted"), nullptr);
    EXPECT_TRUE(ModuleMapped());

    UnloadPackage(first);   // Finalize, then nothing left pointing into the module
    EXPECT_FALSE(ModuleMapped());
    for (const char* name : {"TCalendarLighted", "TButPanel", "TFullCalendarAncestor", "TFullCalendarLight"})
        EXPECT_EQ(GetClass(name), nullptr) << name;
    for (const TPropertyEditorEntry& entry : RegisteredPropertyEditors())
        EXPECT_NE(entry.EditorClass.Name, "TDateProperty");
    EXPECT_TRUE(PaletteEntries().empty());
    EXPECT_TRUE(PalettePages().empty());
    EXPECT_NE(GetClass("TCalendar"), nullptr);   // the host's classes stay, whoever registered them first
    EXPECT_TRUE(LoadedPackages().empty());

    TLoaded again(ModulePath);   // Register after a reload does not raise
    ASSERT_NE(GetClass("TCalendarLighted"), nullptr);
    // Goes before the guard above it, for its class lives in the module.
    std::unique_ptr<TComponent> made(GetClass("TCalendarLighted")->Create(nullptr));
    EXPECT_EQ(PaletteEntries().size(), components);
}

// The module's own Finalize, called as a host without this loader would:
// every class, palette entry and editor that Register added goes, and the
// registry is as it was before.
TEST(PackageModuleTest, FinalizeTakesBackWhatRegisterAdded)
{
    RegisterWidgetsClasses();   // the host's own classes, which stay
    RegisterDataClasses();
    const auto names = [] {
        std::vector<std::string> list;
        for (const TClassInfo* info : RegisteredClasses())
            list.push_back(info->Name());
        return list;
    };
    // Taken after the host's classes are in, so they stand in both lists and only what the module
    // adds can make a difference.
    const std::vector<std::string> before = names();
    const size_t editors = RegisteredPropertyEditors().size();
    // Opened past the loader, which therefore does none of the work: the test has to call
    // Initialize, Register and Finalize itself, and close the handle last.
    void* handle = dlopen(ModulePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The entry points called here take nothing and return nothing, so one cast serves them all.
    const auto call = [handle](const char* Name) { reinterpret_cast<void (*)()>(dlsym(handle, Name))(); };
    call("Initialize");
    call("Register");
    call("Register");   // a second call adds nothing and does not raise
    EXPECT_GE(PaletteEntries().size(), 2u);
    EXPECT_NE(GetClass("TFullCalendarLight"), nullptr);
    EXPECT_NE(GetClass("TFullCalendarAncestor"), nullptr);
    EXPECT_GE(RegisteredPropertyEditors().size(), editors + 1);
    // Has to come before dlclose, since the registry would otherwise keep entries that point into
    // unmapped code.
    call("Finalize");
    // Compares names and order, so a class left behind, lost or moved would show.
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(PaletteEntries().empty());
    EXPECT_TRUE(PalettePages().empty());
    EXPECT_EQ(RegisteredPropertyEditors().size(), editors);
    dlclose(handle);
    EXPECT_FALSE(ModuleMapped());
}

TEST(PackageModuleTest, AFileThatIsNoPackageLeavesNothingLoaded)
{
    EXPECT_THROW(LoadPackage("/nonexistent/RaZ4.so"), EPackageError);
    const std::string notPackage = TestOutputPath("not-a-package.so");
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(notPackage.c_str(), "w"), fclose);
    fputs("no ELF here", file.get());
    // Closes the file before the load; until then the text may still sit in the stream's buffer
    // and the loader would find an empty file.
    file.reset();
    EXPECT_THROW(LoadPackage(notPackage), EPackageError);
    EXPECT_TRUE(LoadedPackages().empty());
}

}   // namespace
