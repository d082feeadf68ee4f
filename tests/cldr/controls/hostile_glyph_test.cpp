// A glyph read from a form file goes through the same image decoders as a
// file: a crafted image there fails the read as EReadError naming the line,
// before its claims cost memory, and the components made are freed again.
#include <gtest/gtest.h>

#include <string>

#include "cldr/controls/but_panel.h"
#include "tests/support/form_test.h"
#include "tests/vcl/graphics/crafted_png.h"
#include "vcl/classes/form_reader.h"

using namespace vcl;
using cldr::TButPanel;

namespace {

class HostileGlyphTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        cldr::RegisterButPanelClasses();
    }
    static std::string PanelWithGlyph(const std::vector<uint8_t>& Bytes)
    {
        return "object Arrow: TButPanel\n  Left = 4\n  Glyph.Data = {" + test::HexDigits(Bytes) + "}\nend\n";
    }
};

TEST_F(HostileGlyphTest, CraftedGlyphDataFailsTheReadNamingItsLine)
{
    test::TPngBytes beyondCap;   // 65 bytes that claim a gigabyte
    beyondCap.Header(1000000, 268, 8, 6);
    beyondCap.Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    beyondCap.End();
    test::TPngBytes tooShort;   // within the cap, with nothing to fill it
    tooShort.Header(8000, 8000, 8, 6);
    tooShort.Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    tooShort.End();
    struct Case {
        const char* Name;
        const std::vector<uint8_t>& Bytes;
        const char* Complaint;
    };
    const Case cases[] = {
        {"beyond the cap", beyondCap.Data, "beyond the limit of 67108864 pixels"},
        {"too short", tooShort.Data, "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = Form()->ComponentCount();
        try {
            ReadComponentFromText(PanelWithGlyph(c.Bytes), Form());
            ADD_FAILURE() << "no exception";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find("line 3"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.Complaint), std::string::npos) << e.Message();
        }
        EXPECT_EQ(Form()->ComponentCount(), before);
    }
}

TEST_F(HostileGlyphTest, ASoundGlyphStillReadsAndShows)
{
    TBitmap glyph;
    glyph.SetSize(3, 2);
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect({0, 0, 3, 2});
    auto* panel = dynamic_cast<TButPanel*>(ReadComponentFromText(PanelWithGlyph(glyph.SaveToBytes()), Form()));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetGlyph()->Width(), 3);
    EXPECT_EQ(panel->GetGlyph()->Canvas()->Pixel(2, 1), clRed);
}

}   // namespace
