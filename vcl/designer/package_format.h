#pragma once
// What a package module hands its host, as plain data the host copies:
//   - its resources, by type and name (palette bitmaps, the description, the
//     package information, the version information), through the exported
//     function GetPackageResources;
//   - its units, each with an initialization and a finalization, through the
//     exported function GetPackageInfoTable;
// and the formats of the package information and version resources.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// Resource types.
inline constexpr const char* RT_BITMAP = "BITMAP";     // a BMP file
inline constexpr const char* RT_RCDATA = "RCDATA";     // raw data
inline constexpr const char* RT_VERSION = "VERSION";   // version information (EncodeVersionInfo)

// The layout a module's tables have; the C linkage keeps it plain.
extern "C" {
// One resource of a module, as its table lays it out.
struct TResourceEntry {
    const char* Type;
    const char* Name;
    const uint8_t* Data;
    size_t Size;
};
// The resources a module exports.
struct TResourceTable {
    size_t Count;
    const TResourceEntry* Entries;
};
// One unit of a module, with its initialization and finalization.
struct TPackageUnit {
    const char* Name;
    void (*Initialization)();   // nullptr: nothing to do
    void (*Finalization)();
};
// The units a module exports through GetPackageInfoTable.
struct TPackageUnitTable {
    size_t UnitCount;
    const TPackageUnit* Units;
};
}

// The names a package module exports.
inline constexpr const char* PackageRegisterName = "Register";
inline constexpr const char* PackageInfoTableName = "GetPackageInfoTable";
inline constexpr const char* PackageInitializeName = "Initialize";
inline constexpr const char* PackageFinalizeName = "Finalize";
inline constexpr const char* PackageResourcesName = "GetPackageResources";

// UTF-16LE bytes of UTF-8 text, and back (EConvertError for broken text).
std::vector<uint8_t> Utf8ToUtf16(const std::string& Text);
std::string Utf16ToUtf8(std::span<const uint8_t> Bytes);

// The PACKAGEINFO resource:
//   uint32 flags (1 design time, 2 run time)
//   uint32 count, then per required package: uint8 length, the name
//   uint32 count, then per contained unit: uint8 flags (0), uint8 length, the name
struct TPackageInfo {
    bool DesignTime = false;
    bool RunTime = false;
    std::vector<std::string> Requires;
    std::vector<std::string> Contains;
    friend bool operator==(const TPackageInfo&, const TPackageInfo&) = default;
};
std::vector<uint8_t> EncodePackageInfo(const TPackageInfo& Info);
// EReadError for data that ends early or holds more than it should.
TPackageInfo DecodePackageInfo(std::span<const uint8_t> Data);

// The VERSION resource: the Windows VS_VERSIONINFO layout (fixed file
// information, one StringFileInfo with its string tables, one VarFileInfo
// with the translations).
struct TVersionInfo {
    std::array<uint16_t, 4> FileVersion{};
    std::array<uint16_t, 4> ProductVersion{};
    uint32_t FileType = 2;   // a library
    struct TStringTable {
        std::string Key;   // language and code page in hex: "041904E3"
        std::vector<std::pair<std::string, std::string>> Strings;
        friend bool operator==(const TStringTable&, const TStringTable&) = default;
    };
    std::vector<TStringTable> StringTables;
    std::vector<std::pair<uint16_t, uint16_t>> Translations;   // language, code page
    friend bool operator==(const TVersionInfo&, const TVersionInfo&) = default;
};
std::vector<uint8_t> EncodeVersionInfo(const TVersionInfo& Info);
TVersionInfo DecodeVersionInfo(std::span<const uint8_t> Data);
// "1.0.0.0"
std::string VersionToString(const std::array<uint16_t, 4>& Version);

}   // namespace vcl
