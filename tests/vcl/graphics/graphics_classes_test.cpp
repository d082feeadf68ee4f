/*
 * Checks that colours, fonts, pens, brushes and bitmaps can be reached through published
 * properties and survive being stored and read back. The smaller tests look a property up by name,
 * set or query it, and compare the result with the object's own accessors. Bitmap data is captured
 * by a recording filer, which lets one bitmap's write procedure feed another's read procedure
 * directly. The last test joins these pieces: a panel is written to form text and read back as a
 * new object. Class registration has to come first, so the fixture does it on construction and the
 * panel has its own step.
 */
#include <gtest/gtest.h>

#include <map>

#include "vcl/classes/filer.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/brush.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/graphics_classes.h"

namespace vcl {
namespace {

class GraphicsClassesTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this call is repeated within one run and
    // registration has to tolerate that.
    GraphicsClassesTest() { RegisterGraphicsClasses(); }
};

TEST_F(GraphicsClassesTest, ColoursReadAndWriteByName)
{
    const TTypeInfo* color = TypeInfoColor();
    std::string ident;
    ASSERT_TRUE(color->IntToIdent(clBtnFace, ident));
    EXPECT_EQ(ident, "clBtnFace");
    EXPECT_FALSE(color->IntToIdent(RGB(1, 2, 3), ident));
    // Bit 40 lies outside a 32-bit value. Cut down to 32 bits it would become 0, the value of
    // RGB(0, 0, 0), and wrongly find a name.
    EXPECT_FALSE(color->IntToIdent(int64_t(1) << 40, ident));
    int64_t value = 0;
    // The lookup ignores case: the lower-case spelling still finds clNone.
    ASSERT_TRUE(color->IdentToInt("clnone", value));
    EXPECT_EQ(value, clNone);
    EXPECT_FALSE(color->IdentToInt("clPink", value));
}

TEST_F(GraphicsClassesTest, FontPropertiesStoreOnlyWhatDiffersFromANewFont)
{
    TFont font;
    for (const char* name : {"Color", "Height", "Name", "Size", "Style"}) {
        SCOPED_TRACE(name);
        const TPropInfo* prop = GetPropInfo(&font, name);
        ASSERT_NE(prop, nullptr);
        EXPECT_FALSE(prop->IsStored(&font));
    }
    GetPropInfo(&font, "Color")->SetValue(&font, TValue(int64_t(clRed)));
    GetPropInfo(&font, "Style")->SetValue(&font, TValue(int64_t(TFontStyles{fsBold, fsUnderline}.Bits())));
    // Size is in points and Height in pixels, negative for character height: at 96 pixels per
    // inch, 12 * 96 / 72 = 16, hence the -16 below.
    GetPropInfo(&font, "Size")->SetValue(&font, TValue(12));
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(font.Height(), -16);
    EXPECT_TRUE(GetPropInfo(&font, "Height")->IsStored(&font));
    EXPECT_FALSE(GetPropInfo(&font, "Size")->IsStored(&font));   // Height carries it
    EXPECT_EQ(GetPropInfo(&font, "Style")->Type->ElementType()->EnumNames()[3], "fsStrikeOut");
}

// The pixel a brush and a font keep is their colour's, however it changed.
TEST_F(GraphicsClassesTest, BrushAndFontPixelsFollowTheirColour)
{
    // The two targets live through the whole loop, so from the second round on Assign must replace
    // a pixel kept from an earlier colour.
    TBrush brush, other;
    TFont font, otherFont;
    EXPECT_EQ(brush.Pixel(), ColorToPixel(clWhite));
    EXPECT_EQ(font.Pixel(), ColorToPixel(clWindowText));
    for (TColor color : {clBtnFace, clHighlight, RGB(12, 34, 56), clBlack}) {
        brush.SetColor(color);
        font.SetColor(color);
        EXPECT_EQ(brush.Pixel(), ColorToPixel(color));
        EXPECT_EQ(font.Pixel(), ColorToPixel(color));
        other.Assign(&brush);
        otherFont.Assign(&font);
        EXPECT_EQ(other.Pixel(), ColorToPixel(color));
        EXPECT_EQ(otherFont.Pixel(), ColorToPixel(color));
    }
}

TEST_F(GraphicsClassesTest, PenAndBrushStylesHaveTheirNames)
{
    TPen pen;
    TBrush brush;
    EXPECT_EQ(GetPropInfo(&pen, "Style")->Type->EnumValue("psClear"), psClear);
    EXPECT_EQ(GetPropInfo(&brush, "Style")->Type->EnumValue("bsClear"), bsClear);
    EXPECT_EQ(GetPropInfo(&brush, "Color")->Type, TypeInfoColor());
}

// Records what an object announces, as a form writer or reader would see it.
class TRecordingFiler : public TFiler {
public:
    struct TEntry {
        TReadProc Read;
        TWriteProc Write;
        bool HasData;
    };
    void DefineProperty(const std::string& Name, const TReadProc& ReadData, const TWriteProc& WriteData,
                        bool HasData) override
    {
        // The procedures are copied out, to be called by the test later; a second definition of
        // the same name would replace the first.
        Entries[Name] = {ReadData, WriteData, HasData};
    }
    std::map<std::string, TEntry> Entries;
};

TEST_F(GraphicsClassesTest, BitmapStoresItsPixelsAsBinaryData)
{
    TBitmap source;
    source.SetSize(3, 2);
    source.Canvas()->SetPixel(2, 1, clRed);
    TRecordingFiler writer;
    source.DefineProperties(&writer);
    ASSERT_TRUE(writer.Entries.count("Data"));
    EXPECT_TRUE(writer.Entries["Data"].HasData);
    const TFilerValue stored = writer.Entries["Data"].Write();

    TBitmap target;
    TRecordingFiler reader;
    target.DefineProperties(&reader);
    EXPECT_FALSE(reader.Entries["Data"].HasData);   // an empty bitmap stores nothing
    reader.Entries["Data"].Read(stored);
    EXPECT_EQ(target.Surface().Pixels(), source.Surface().Pixels());
    // Two bytes that form no known image must raise the graphics exception, not leave a half-read
    // bitmap unnoticed.
    EXPECT_THROW(reader.Entries["Data"].Read(TFilerValue::Binary({'x', 'y'})), EInvalidGraphic);
}

// A component with the graphics properties a control publishes.
class TPicturePanel : public TComponent {
public:
    using TComponent::TComponent;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TFont* Font() { return &FFont; }
    TBitmap* Glyph() { return &FGlyph; }
    // Copies the picture into the panel's own bitmap, so the caller keeps ownership of Value.
    void SetGlyph(TBitmap* Value) { FGlyph.Assign(Value); }

private:
    TColor FColor = clBtnFace;
    TFont FFont;
    TBitmap FGlyph;
};

void RegisterPicturePanel()
{
    // A function-local static runs the lambda on the first call only, so the panel class is
    // registered once however often this is called.
    static const bool registered = [] {
        RegisterGraphicsClasses();
        // The default colour has to agree with FColor's initial value, which is what a newly
        // created panel holds. Font has no setter: it is changed in place through the object its
        // getter returns.
        RegisterClass<TPicturePanel, TComponent>("TPicturePanel")
            .Property("Color", TypeInfoColor(), &TPicturePanel::Color, &TPicturePanel::SetColor, clBtnFace)
            .Property("Font", &TPicturePanel::Font, nullptr)
            .Property("Glyph", &TPicturePanel::Glyph, &TPicturePanel::SetGlyph);
        return true;
    }();
    (void)registered;
}

TEST_F(GraphicsClassesTest, FormFilesCarryColoursFontsAndBitmaps)
{
    RegisterPicturePanel();
    TPicturePanel panel(nullptr);
    panel.SetName("Panel1");
    panel.SetColor(clInfoBk);
    panel.Font()->SetName("Arial");
    panel.Font()->SetStyle({fsBold});
    panel.Glyph()->SetSize(2, 2);
    panel.Glyph()->Canvas()->SetPixel(1, 0, clRed);
    const std::string text = WriteComponentToText(&panel);
    EXPECT_NE(text.find("Color = clInfoBk"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;
    EXPECT_EQ(text.find("Font.Height"), std::string::npos) << text;   // still the default
    EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos) << text;

    // The reader creates the panel from the class name in the text, which is why registration must
    // precede it and the cast below can succeed.
    const std::unique_ptr<TComponent> read = ReadComponentFromText(text);
    auto* copy = dynamic_cast<TPicturePanel*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Color(), clInfoBk);
    EXPECT_TRUE(*copy->Font() == *panel.Font());
    EXPECT_EQ(copy->Glyph()->Surface().Pixels(), panel.Glyph()->Surface().Pixels());
}

}   // namespace
}   // namespace vcl
