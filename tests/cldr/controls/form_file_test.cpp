/*
 * Writes the lighted calendar, the arrow panel and other controls to form text and reads them
 * back, checking which properties the text names and which values return. The fixture registers
 * classes before each test, because reading has to make each object from the class name in the
 * text. Three tests look at single components, the last at a panel holding a child of each class
 * in its list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "cldr/db/package_classes.h"
#include "tests/support/form_test.h"
#include "vcl/classes/typinfo.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;

namespace {

class FormFileTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        cldr::RegisterCalendarLightedClasses();
        cldr::RegisterButPanelClasses();
    }
};

TEST_F(FormFileTest, NewComponentsStoreTheirBoundsAndWhatHasNoDefault)
{
    auto grid = std::make_unique<TCalendarLighted>(nullptr);
    const std::string gridText = WriteComponentToText(grid.get());
    // The whole list is compared in order, so one more stored property or a changed order fails.
    // WeekEnd appears though nothing set it, while the colours, still at their defaults, stay out.
    EXPECT_EQ(StoredNames(gridText), (std::vector<std::string>{"Left", "Top", "Width", "Height", "WeekEnd"}))
        << gridText;
    EXPECT_NE(gridText.find("WeekEnd = [SunDay, SaturDay]"), std::string::npos) << gridText;

    auto arrow = std::make_unique<TButPanel>(nullptr);
    const std::string arrowText = WriteComponentToText(arrow.get());
    // Down and ExternalState have no default: a form always says what they are.
    EXPECT_EQ(StoredNames(arrowText),
              (std::vector<std::string>{"Left", "Top", "Width", "Height", "Down", "ExternalState"}))
        << arrowText;
    EXPECT_NE(arrowText.find("Down = False"), std::string::npos) << arrowText;
}

TEST_F(FormFileTest, ChangedPropertiesReadBackAsWritten)
{
    auto grid = std::make_unique<TCalendarLighted>(nullptr);
    grid->SetName("Grid1");
    grid->SetBounds(4, 5, 150, 130);
    // The colours and numbers set here have to differ from the defaults: a default is left out of
    // the text, and the copy would match without having read anything.
    grid->SetColorLight(clBlue);
    grid->SetColorLightSelect(clBtnFace);
    grid->SetColorLightSunday(RGB(1, 2, 3));
    grid->SetSundayColor(clGray);
    grid->SetStartOfWeek(0);
    // Set after the bounds because the rows follow a change of height. The text holds Height as
    // well, and reading must still end on 12.
    grid->SetDefaultRowHeight(12);
    grid->SetWeekEnd({cldr::FriDay});
    const std::string gridText = WriteComponentToText(grid.get());
    EXPECT_NE(gridText.find("ColorLightSelect = clBtnFace"), std::string::npos) << gridText;
    EXPECT_NE(gridText.find("WeekEnd = [FriDay]"), std::string::npos) << gridText;

    const std::unique_ptr<TComponent> read = ReadComponentFromText(gridText);
    auto* copy = dynamic_cast<TCalendarLighted*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->BoundsRect(), grid->BoundsRect());
    EXPECT_EQ(copy->ColorLight(), clBlue);
    EXPECT_EQ(copy->ColorLightSelect(), clBtnFace);
    EXPECT_EQ(copy->ColorLightSunday(), RGB(1, 2, 3));
    EXPECT_EQ(copy->ColorSunday(), clGray);
    EXPECT_EQ(copy->StartOfWeek(), 0);
    EXPECT_EQ(copy->DefaultRowHeight(), 12);
    EXPECT_EQ(copy->GetWeekEnd(), cldr::TLightDay{cldr::FriDay});

    auto arrow = std::make_unique<TButPanel>(nullptr);
    arrow->SetAutoRepeat(120);
    arrow->SetDown(true);
    arrow->SetExternalState(true);
    TBitmap glyph;
    glyph.SetSize(3, 2);
    // In a 3 x 2 picture (2, 1) is the last pixel, so a mirrored image would show: the red would
    // land at (0, 1) or (2, 0).
    glyph.Canvas()->SetPixel(2, 1, clRed);
    arrow->SetGlyph(&glyph);
    const std::unique_ptr<TComponent> readArrow = ReadComponentFromText(WriteComponentToText(arrow.get()));
    auto* arrowCopy = dynamic_cast<TButPanel*>(readArrow.get());
    ASSERT_NE(arrowCopy, nullptr);
    EXPECT_EQ(arrowCopy->AutoRepeat(), 120);
    EXPECT_TRUE(arrowCopy->GetDown());
    // The bevel was not set above: it is lowered because the arrow is down, so reading Down must
    // have its effect as well.
    EXPECT_EQ(arrowCopy->BevelInner(), bvLowered);
    EXPECT_TRUE(arrowCopy->ExternalState());
    ASSERT_EQ(arrowCopy->GetGlyph()->Width(), 3);
    EXPECT_EQ(arrowCopy->GetGlyph()->Canvas()->Pixel(2, 1), clRed);
}

TEST_F(FormFileTest, RowHeightIsStoredOnlyWhenSetApartFromTheHeight)
{
    auto grid = std::make_unique<TCalendarLighted>(nullptr);
    grid->SetHeight(140);   // rows follow: 19 pixels, not the published 24
    // The height of 140 already gives 19, so nothing needs storing even though it differs from 24.
    // With 20 the two part, and the value must be written.
    grid->SetDefaultRowHeight(19);
    EXPECT_EQ(WriteComponentToText(grid.get()).find("DefaultRowHeight"), std::string::npos);
    grid->SetDefaultRowHeight(20);
    EXPECT_NE(WriteComponentToText(grid.get()).find("DefaultRowHeight = 20"), std::string::npos);
}

// A form holding one of every class the package registers reads back to
// the same text: each class is creatable by name and each published property
// writes what it reads.
TEST_F(FormFileTest, EveryRegisteredClassRoundTripsInsideAForm)
{
    cldr::RegisterPackageClasses();
    const char* const classNames[] = {"TPanel", "TEdit",     "TComboBox",        "TSpinEdit",
                                      "TMemo",  "TCalendar", "TCalendarLighted", "TButPanel"};
    auto panel = std::make_unique<TPanel>(nullptr);
    panel->SetName("Host");
    int top = 0;
    for (const char* name : classNames) {
        SCOPED_TRACE(name);
        const TClassInfo* info = GetClass(name);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->CanCreate());
        // The panel becomes the owner, which frees the child and is what ComponentCount counts
        // below; the parent is a separate link.
        auto* control = dynamic_cast<TControl*>(info->Create(panel.get()));
        ASSERT_NE(control, nullptr);
        control->SetName(std::string(name).substr(1) + "1");
        control->SetParent(panel.get());
        // The tops run from 3 to 24 in steps of 3, so children read back in each other's place
        // would change the text.
        control->SetTop(top += 3);
    }
    const std::string text = WriteComponentToText(panel.get());
    const std::unique_ptr<TComponent> copy = ReadComponentFromText(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ComponentCount(), static_cast<int>(std::size(classNames)));
    EXPECT_EQ(WriteComponentToText(copy.get()), text) << text;
}

}   // namespace
