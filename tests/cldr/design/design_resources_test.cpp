// The package's palette pictures and resources as the package makes them
// (the module's copies are checked in module_test.cpp).
#include <gtest/gtest.h>

#include <set>

#include "cldr/design/package_resources.h"
#include "cldr/design/palette_bitmaps.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/bmp_codec.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TPaletteMotif;

namespace {

// Checks what the package draws and lists before it is built into a module. The first test draws
// each palette motif, looks at its size, colours and share of background, and keeps the pixels in
// a set to prove that no two are alike; it also writes the pictures out, singly and side by side.
// The second pins the names and the order of the resource table.
TEST(PaletteBitmapTest, EveryPictureIsItsOwnMotifOnOlive)
{
    const auto& vga = VgaPalette();
    std::set<std::vector<uint32_t>> distinct;
    for (TPaletteMotif motif : {TPaletteMotif::CalendarLighted, TPaletteMotif::FullCalendarLight,
                                TPaletteMotif::DBFullCalendarLight, TPaletteMotif::DBQFullCalendarLight}) {
        SCOPED_TRACE(static_cast<int>(motif));
        const TPixelSurface picture = cldr::PalettePicture(motif);
        ASSERT_EQ(picture.Width(), 24);
        ASSERT_EQ(picture.Height(), 24);
        EXPECT_EQ(picture.At(0, 23), vga[3]);   // bottom-left: olive
        size_t olive = 0;
        for (uint32_t pixel : picture.Pixels()) {
            EXPECT_NE(std::find(vga.begin(), vga.end(), pixel), vga.end());
            olive += pixel == vga[3];
        }
        // Of 576 pixels, more than 72 and fewer than 432 must be olive, so neither a blank picture
        // nor one filled to the edges passes.
        EXPECT_GT(olive, 24u * 24 / 8);       // a background around
        EXPECT_LT(olive, 24u * 24 * 3 / 4);   // and a motif on it
        distinct.insert(picture.Pixels());
        TBitmap bitmap;
        bitmap.Surface() = picture;
        bitmap.SaveToFile(TestOutputPath("palette-" + std::to_string(static_cast<int>(motif)) + ".png"));
    }
    EXPECT_EQ(distinct.size(), 4u);
    // The four side by side, eight times their size, for a person to look at.
    constexpr int scale = 8;
    TBitmap montage;
    // Each picture takes 26 columns, 24 of its own and a gap of 2, so the montage is 832 by 192
    // and the second picture starts at x = 208.
    montage.SetSize(4 * (24 + 2) * scale, 24 * scale);
    int index = 0;
    for (TPaletteMotif motif : {TPaletteMotif::CalendarLighted, TPaletteMotif::FullCalendarLight,
                                TPaletteMotif::DBFullCalendarLight, TPaletteMotif::DBQFullCalendarLight}) {
        const TPixelSurface picture = cldr::PalettePicture(motif);
        // Dividing by the scale repeats each source pixel as an 8 by 8 block; the loop stops at
        // column 192 of each slot and leaves the gap unpainted.
        for (int y = 0; y < montage.Height(); ++y)
            for (int x = 0; x < 24 * scale; ++x)
                montage.Surface().At(index * (24 + 2) * scale + x, y) = picture.At(x / scale, y / scale);
        ++index;
    }
    montage.SaveToFile(TestOutputPath("palette-montage.png"));
    // The query-highlighted one shows red rows in its data window; the bound one does not.
    const auto reds = [&](TPaletteMotif M) {
        // Counts bright red only inside columns 10 to 22 and rows 1 to 12, 156 pixels in all, so
        // red elsewhere in the picture does not matter.
        const TPixelSurface p = cldr::PalettePicture(M);
        int n = 0;
        for (int y = 1; y < 13; ++y)
            for (int x = 10; x < 23; ++x)
                n += p.At(x, y) == vga[9];
        return n;
    };
    EXPECT_GT(reds(TPaletteMotif::DBQFullCalendarLight), 10);
    EXPECT_EQ(reds(TPaletteMotif::DBFullCalendarLight), 0);
}

TEST(PackageResourceTest, TableHoldsTheDescriptionInfoAndVersion)
{
    const TResourceTable* table = cldr::PackageResources();
    ASSERT_EQ(table->Count, 7u);
    std::vector<std::string> names;
    for (size_t i = 0; i < table->Count; ++i)
        names.push_back(std::string(table->Entries[i].Type) + "/" + table->Entries[i].Name);
    // The order is compared too, so a new resource has to be added here at its own place.
    EXPECT_EQ(names, (std::vector<std::string>{"BITMAP/TCALENDARLIGHTED", "BITMAP/TFULLCALENDARLIGHT",
                                               "BITMAP/TDBFULLCALENDARLIGHT", "BITMAP/TDBQFULLCALENDARLIGHT",
                                               "RCDATA/DESCRIPTION", "RCDATA/PACKAGEINFO", "VERSION/1"}));
    EXPECT_EQ(table, cldr::PackageResources());   // made once
}

}   // namespace
