#include "tests/support/form_test.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "vcl/controls/headless_backend.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/datetime.h"

using namespace vcl;

namespace {

TFormatSettings TestSettings()
{
    TFormatSettings settings;   // en-US
    settings.ShortDateFormat = "M/d/yyyy";
    settings.DateSeparator = '/';
    return settings;
}

std::string Hex(TColor Color)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(Color));
    return text;
}

// <suite>.<test>.png for the running test.
std::string FailurePngPath()
{
    // There is no current test outside a running one, hence the fallback name. Parameterized tests
    // have slashes in their names, which would otherwise be taken for folders.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "pixel";
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return TestOutputPath(name + ".png");
}

// Snapshot must be the bitmap that Pixels belongs to, as it is what gets saved. A point outside
// the image fails before any pixel is read, and saves nothing.
testing::AssertionResult ComparePixel(const TPixelSurface& Pixels, int X, int Y, TColor Color, TBitmap& Snapshot)
{
    if (!Pixels.Bounds().Contains({X, Y}))
        return testing::AssertionFailure() << "pixel (" << X << ", " << Y << ") is outside the " << Pixels.Width()
                                           << " x " << Pixels.Height() << " image";
    const TColor actual = PixelToColor(Pixels.At(X, Y));
    const TColor expected = ColorToRGB(Color);
    if (actual == expected)
        return testing::AssertionSuccess();
    const std::string path = FailurePngPath();
    Snapshot.SaveToFile(path);
    return testing::AssertionFailure() << "pixel (" << X << ", " << Y << ") is " << Hex(actual) << ", expected "
                                       << Hex(expected) << "; image saved to " << path;
}

// The headless backend, except that a modal loop left waiting for input
// that no step gives fails the test and ends, instead of waiting forever.
class TTestBackend : public THeadlessBackend {
public:
    bool WaitEvent(uint64_t TimeoutMs) override
    {
        TForm* modal = Application()->ModalForm();
        if (QueuedInput() > 0 || !modal)
            return THeadlessBackend::WaitEvent(TimeoutMs);
        ADD_FAILURE() << "a modal loop (\"" << modal->Caption() << "\") waits for input the test never gives; "
                      << "run it through RunModal";
        modal->SetModalResult(mrAbort);
        return true;
    }
};

}   // namespace

TFormTest::TFormTest(int FormWidth, int FormHeight)
    : FFormWidth(FormWidth),
      FFormHeight(FormHeight),
      FClock(EncodeDate(2024, 5, 15) + EncodeTime(9, 0, 0, 0), 1'000'000),
      FClockScope(FClock),
      FSettingsScope(TestSettings())
{
}

TFormTest::~TFormTest() = default;

void TFormTest::SetUp()
{
    UseFixedFontFile(FontFile);
    Application()->SetBackend(std::make_unique<TTestBackend>());
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBounds(0, 0, FFormWidth, FFormHeight);
    FForm->Show();
    ProcessMessages();
}

void TFormTest::TearDown()
{
    FForm.reset();
    Application()->SetOnException(nullptr);
    ProcessMessages();
    if (dynamic_cast<TTestBackend*>(&Application()->Backend()))
        Application()->SetBackend(nullptr);
    UseSystemFonts();
}

void TFormTest::PressMouse(TControl* Control)
{
    PressMouse(Control, Control->ClientWidth() / 2, Control->ClientHeight() / 2);
}

void TFormTest::PressMouse(TControl* Control, int X, int Y, TMouseButton Button)
{
    Application()->MouseDown(Control, X, Y, Button);
}

void TFormTest::ReleaseMouse(TControl* Control)
{
    ReleaseMouse(Control, Control->ClientWidth() / 2, Control->ClientHeight() / 2);
}

void TFormTest::ReleaseMouse(TControl* Control, int X, int Y, TMouseButton Button)
{
    Application()->MouseUp(Control, X, Y, Button);
}

void TFormTest::ClickAt(TControl* Control, int X, int Y, TMouseButton Button)
{
    Application()->Click(Control, X, Y, Button);
}

void TFormTest::TypeInto(TControl* Edit, const std::string& Text)
{
    FClock.Advance(1000);
    ClickAt(Edit, 5, Edit->Height() / 2);
    PressKey('A', {ssCtrl});
    for (char c : Text)
        TypeText(std::string(1, c));
}

TModalResult TFormTest::RunModal(const std::function<TModalResult()>& Show, std::vector<std::function<void()>> Steps)
{
    auto& backend = dynamic_cast<THeadlessBackend&>(Application()->Backend());
    const auto ended = std::make_shared<bool>(false);   // steps left run as nothing once the loop ended
    for (std::function<void()>& step : Steps)
        backend.QueueInput([ended, step = std::move(step)] {
            if (!*ended)
                step();
        });
    backend.QueueInput([ended] {
        if (*ended)
            return;
        ADD_FAILURE() << "the modal loop went on after its last step";
        if (TForm* modal = Application()->ModalForm())
            modal->SetModalResult(mrAbort);
    });
    const TModalResult result = Show();
    *ended = true;
    if (const size_t left = backend.QueuedInput(); left > 1)
        ADD_FAILURE() << "the modal loop ended with " << left - 1 << " step(s) not taken";
    while (backend.QueuedInput() > 0)
        backend.WaitEvent(0);
    return result;
}

std::string TestOutputPath(const std::string& FileName)
{
    const char* env = std::getenv("QORV_TEST_OUTPUT");
    const std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                                  : std::filesystem::temp_directory_path() / "qorv-test-output";
    std::filesystem::create_directories(dir);
    return (dir / FileName).string();
}

testing::AssertionResult PixelIs(TForm& Form, int X, int Y, TColor Color)
{
    TBitmap snapshot;
    Form.PaintTo(snapshot);
    return ComparePixel(snapshot.Surface(), X, Y, Color, snapshot);
}

testing::AssertionResult PixelIs(TBitmap& Bitmap, int X, int Y, TColor Color)
{
    return ComparePixel(Bitmap.Surface(), X, Y, Color, Bitmap);
}

std::vector<std::string> StoredNames(const std::string& FormText)
{
    std::vector<std::string> names;
    std::istringstream lines(FormText);
    for (std::string line; std::getline(lines, line);) {
        // For "  Left = 8" start is 2 and equals is 6, which gives "Left". Lines without " = ",
        // such as object headers and "end", are skipped.
        const size_t start = line.find_first_not_of(' ');
        const size_t equals = line.find(" = ");
        if (start != std::string::npos && equals != std::string::npos)
            names.push_back(line.substr(start, equals - start));
    }
    return names;
}
