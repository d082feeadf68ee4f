// The self-fitting calendar's texts at the sizes where they ran into their
// neighbours: the month names into the month combo's button.
#include <gtest/gtest.h>

#include "cldr/controls/full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/widgets/combo_box.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TFullCalendarLight;

namespace {

class TextFitTest : public TFormTest {
protected:
    TextFitTest() : TFormTest(400, 400) {}
};

// With the test font, heights 186 to 202 (font size 7) and 230 to 238 (10)
// drew "September" up to the pixel beside the combo's button; 160, 226 and
// 330 are the demo's sizes. The column before the button stays clear: a name
// too long for the combo ends with an ellipsis instead, and the combo keeps
// the width the layout gave it.
TEST_F(TextFitTest, MonthNamesStayClearOfTheComboButton)
{
    cldr::RegisterPackageClasses();
    for (const int height : {160, 186, 194, 202, 226, 230, 238, 330}) {
        for (const int month : {9, 11, 12}) {
            SCOPED_TRACE(testing::Message() << "height " << height << ", month " << month);
            auto calendar = std::make_unique<TFullCalendarLight>(Form());
            calendar->SetParent(Form());
            calendar->SetBounds(0, 0, 100, height);
            calendar->SetDate(EncodeDate(2024, month, 10));
            ProcessMessages();
            TComboBox* combo = calendar->MonthCombo();
            const int beside = combo->Width() - 2 - TComboBox::ButtonWidth - 2;   // the text area's last column
            TBitmap shown;
            Form()->PaintTo(shown);
            for (int y = 3; y < combo->Height() - 3; ++y) {
                const TPoint p = combo->ClientToScreen({beside, y});
                ASSERT_TRUE(PixelIs(shown, p.X, p.Y, clWindow));
            }
        }
    }
}

}   // namespace
