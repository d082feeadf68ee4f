#pragma once
// The fixture of every test that needs windows: a headless application, a
// manual clock (9:00 on 15 May 2024; it moves only when the test advances
// it), en-US settings with the short date format M/d/yyyy, the DejaVu Sans
// font file for every font name, and a shown form of the size the fixture
// is built with (320 x 240 by default):
//
//   class PanelTest : public TFormTest {};
//   TEST_F(PanelTest, ...) { auto* p = new TPanel(Form()); p->SetParent(Form()); ... }
//
// Two presses on one control within 500 ms of the clock make a double
// click, as they would for a user; advance the clock between clicks that
// are meant as single ones. A modal loop (ShowModal, MessageDlg) gets its
// input through RunModal; one left waiting for input fails the test with
// mrAbort instead of waiting forever.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/format_settings.h"

class TFormTest : public testing::Test {
public:
    static constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

protected:
    explicit TFormTest(int FormWidth = 320, int FormHeight = 240);
    ~TFormTest() override;

    void SetUp() override;
    void TearDown() override;

    vcl::TForm* Form() { return FForm.get(); }
    vcl::TManualClock& Clock() { return FClock; }
    void ProcessMessages() { vcl::Application()->ProcessMessages(); }

    // Mouse input at a point of the control's client area (its centre when
    // no point is given), routed through the form like real input.
    void PressMouse(vcl::TControl* Control);
    void PressMouse(vcl::TControl* Control, int X, int Y, vcl::TMouseButton Button = vcl::mbLeft);
    void ReleaseMouse(vcl::TControl* Control);
    void ReleaseMouse(vcl::TControl* Control, int X, int Y, vcl::TMouseButton Button = vcl::mbLeft);
    void ClickAt(vcl::TControl* Control, int X, int Y, vcl::TMouseButton Button = vcl::mbLeft);
    // Keys to the focused control.
    void TypeText(const std::string& Text) { vcl::Application()->Type(Text); }
    void PressKey(vcl::WORD Key, vcl::TShiftState Shift = {}) { vcl::Application()->PressKey(Key, Shift); }
    // Focuses a text box by a click a second after the last input, selects
    // all its text and types over it, key by key.
    void TypeInto(vcl::TControl* Edit, const std::string& Text);

    // Runs Show, which runs a modal loop (ShowModal, MessageDlg), with Steps
    // as a person's input: each runs when the loop next waits for input.
    // A loop still running after the last step fails the test and is ended
    // with mrAbort; steps left over when it ended fail the test too.
    vcl::TModalResult RunModal(const std::function<vcl::TModalResult()>& Show,
                               std::vector<std::function<void()>> Steps);

private:
    int FFormWidth, FFormHeight;
    vcl::TManualClock FClock;
    vcl::TClockScope FClockScope;
    vcl::TFormatSettingsScope FSettingsScope;
    std::unique_ptr<vcl::TForm> FForm;
};

// Where a test writes its files: $QORV_TEST_OUTPUT (set by CTest), else the
// temporary directory; the directory is made when missing.
std::string TestOutputPath(const std::string& FileName);

// The names of the properties a form text stores, in the order written.
std::vector<std::string> StoredNames(const std::string& FormText);

// Whether the pixel at (X, Y) has Color (a system colour is resolved first).
// On a mismatch the form (everything waiting painted first) or the bitmap is
// saved as <suite>.<test>.png in the test output directory, and the message
// says where.
testing::AssertionResult PixelIs(vcl::TForm& Form, int X, int Y, vcl::TColor Color);
testing::AssertionResult PixelIs(vcl::TBitmap& Bitmap, int X, int Y, vcl::TColor Color);

#define EXPECT_PIXEL(Target, X, Y, Color) EXPECT_TRUE(PixelIs(Target, X, Y, Color))
