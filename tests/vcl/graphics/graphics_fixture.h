#pragma once
// Pixel checks on a small bitmap: draw, then compare the pixels that matter,
// often as a picture of characters (one per pixel, by a colour legend).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"

namespace vcl::test {

inline const char* const TestFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GraphicsTest : public testing::Test {
protected:
    // White 12 x 8 to start with; tests resize it as they need.
    GraphicsTest()
    {
        UseFixedFontFile(TestFontFile);
        FBitmap.SetSize(12, 8);
    }

    // On a failure the bitmap is kept as a PNG beside the other test output.
    void TearDown() override
    {
        const char* dir = std::getenv("QORV_TEST_OUTPUT");
        if (!HasFailure() || !dir || FBitmap.Empty())
            return;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::create_directories(dir);
        FBitmap.SaveToFile(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png");
    }

    TBitmap& Bitmap() { return FBitmap; }
    TCanvas& Canvas() { return *FBitmap.Canvas(); }

    // One character per pixel of rows Top..Bottom-1 of the bitmap: the
    // legend's character for its colour, '?' for any other colour.
    std::vector<std::string> Picture(const std::map<TColor, char>& Legend, int Top = 0, int Bottom = -1)
    {
        std::vector<std::string> rows;
        for (int y = Top; y < (Bottom < 0 ? FBitmap.Height() : Bottom); ++y) {
            std::string row;
            for (int x = 0; x < FBitmap.Width(); ++x) {
                const auto it = Legend.find(Canvas().Pixel(x, y));
                row += it == Legend.end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    TBitmap FBitmap;
};

}   // namespace vcl::test
