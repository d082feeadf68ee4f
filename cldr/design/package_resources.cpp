/*
 * Builds the module's resources in memory and hands them out as one table of raw pointers.
 * PackageResources encodes the pictures, description, package info and version on its first call;
 * later calls return the same table.
 */
#include "cldr/design/package_resources.h"

#include <string>
#include <vector>

#include "cldr/design/palette_bitmaps.h"

namespace cldr {

namespace {

// Owns the text and bytes that a table entry only points to.
struct TResourceData {
    std::string Type, Name;
    std::vector<uint8_t> Bytes;
};

std::vector<uint8_t> DescriptionBytes()
{
    // The vector holds bytes, so the 16-bit terminator takes two zero pushes.
    std::vector<uint8_t> bytes = vcl::Utf8ToUtf16(PackageDescription);
    bytes.push_back(0);   // the terminating zero character
    bytes.push_back(0);
    return bytes;
}

}   // namespace

vcl::TPackageInfo PackageInfo()
{
    vcl::TPackageInfo info;
    info.DesignTime = true;
    info.RunTime = true;
    info.Requires = {"VCLSMP40", "VCLDB40", "vcl40"};
    info.Contains = {"cldr"};
    return info;
}

vcl::TVersionInfo PackageVersion()
{
    vcl::TVersionInfo info;
    // The string table below repeats both versions as text; change them together.
    info.FileVersion = {1, 0, 0, 0};
    info.ProductVersion = {1, 0, 0, 0};
    // Language 0x0419, code page 1251 (0x04E3); every entry empty but the versions.
    info.StringTables.push_back({"041904E3",
                                 {{"CompanyName", ""},
                                  {"FileDescription", ""},
                                  {"FileVersion", "1.0.0.0"},
                                  {"InternalName", ""},
                                  {"LegalCopyright", ""},
                                  {"LegalTrademarks", ""},
                                  {"OriginalFilename", ""},
                                  {"ProductName", ""},
                                  {"ProductVersion", "1.0.0.0"},
                                  {"Comments", ""}}});
    // Must match the string table's key: 0x0419 followed by 0x04E3 gives "041904E3".
    info.Translations = {{0x0419, 0x04E3}};
    return info;
}

const vcl::TResourceTable* PackageResources()
{
    // The three statics build on one another in this order. This one stays const, since changing
    // it could move the strings and bytes that the entries point into.
    static const std::vector<TResourceData> data = {
        {vcl::RT_BITMAP, "TCALENDARLIGHTED", PaletteBitmap(TPaletteMotif::CalendarLighted)},
        {vcl::RT_BITMAP, "TFULLCALENDARLIGHT", PaletteBitmap(TPaletteMotif::FullCalendarLight)},
        {vcl::RT_BITMAP, "TDBFULLCALENDARLIGHT", PaletteBitmap(TPaletteMotif::DBFullCalendarLight)},
        {vcl::RT_BITMAP, "TDBQFULLCALENDARLIGHT", PaletteBitmap(TPaletteMotif::DBQFullCalendarLight)},
        {vcl::RT_RCDATA, "DESCRIPTION", DescriptionBytes()},
        {vcl::RT_RCDATA, "PACKAGEINFO", vcl::EncodePackageInfo(PackageInfo())},
        {vcl::RT_VERSION, "1", vcl::EncodeVersionInfo(PackageVersion())},
    };
    static const std::vector<vcl::TResourceEntry> entries = [] {
        std::vector<vcl::TResourceEntry> list;
        list.reserve(data.size());
        // Taken by reference: pointers into a copy would dangle after each pass.
        for (const TResourceData& d : data)
            list.push_back({d.Type.c_str(), d.Name.c_str(), d.Bytes.data(), d.Bytes.size()});
        return list;
    }();
    // Seven entries: four bitmaps, two RCDATA and one version.
    static const vcl::TResourceTable table{entries.size(), entries.data()};
    return &table;
}

}   // namespace cldr
