// A form file read, shown and painted, then given some input as a person
// would (clicks across it, Tab, arrows, typed text and Enter) and painted
// again. Reading may raise EReadError; the loop hands what a handler raises
// to OnException, where only the toolkit's own errors are expected: any
// other exception (std::bad_alloc among them) aborts the run as a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "cldr/cldr.h"
#include "vcl/classes/form_reader.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/exceptions.h"

namespace {

// Painting a large form costs time, not coverage: forms are kept to this.
constexpr int MaxSide = 1024;

void Setup()
{
    cldr::RegisterPackageClasses();
    vcl::UseFixedFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    vcl::Application()->SetOnException([](vcl::TObject*, const std::exception& E) {
        if (dynamic_cast<const vcl::Exception*>(&E))
            return;
        std::fprintf(stderr, "a handler raised %s: %s\n", typeid(E).name(), E.what());
        std::abort();
    });
}

void Exercise(vcl::TForm& Form, vcl::TManualClock& Clock)
{
    vcl::TApplication* app = vcl::Application();
    Form.SetBounds(0, 0, std::min(Form.Width(), MaxSide), std::min(Form.Height(), MaxSide));
    Form.Show();
    app->ProcessMessages();
    const int w = Form.Width(), h = Form.Height();
    for (int i = 1; i <= 3; ++i) {
        const vcl::TPoint p{w * i / 4, h * i / 4};
        app->InputMouseDown(&Form, p, vcl::mbLeft, {});
        app->InputMouseUp(&Form, p, vcl::mbLeft, {});
        Clock.Advance(600);   // no double clicks
        app->ProcessMessages();
    }
    for (vcl::WORD key : {vcl::VK_TAB, vcl::VK_DOWN, vcl::VK_RIGHT, vcl::VK_SPACE, vcl::VK_TAB})
        app->PressKey(key);
    app->InputText("2/29/2024");
    app->PressKey(vcl::VK_RETURN);
    Clock.Advance(1000);
    app->ProcessMessages();
    Form.Hide();
    app->ProcessMessages();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    vcl::TManualClock clock(vcl::EncodeDate(2024, 5, 15), 1'000'000);
    vcl::TClockScope clockScope(clock);
    std::unique_ptr<vcl::TComponent> root;
    try {
        root = vcl::ReadComponentFromText(std::string(reinterpret_cast<const char*>(Data), Size));
    } catch (const vcl::EReadError&) {
        return 0;
    }
    if (auto* form = dynamic_cast<vcl::TForm*>(root.get())) {
        Exercise(*form, clock);
    } else if (auto* control = dynamic_cast<vcl::TControl*>(root.get())) {
        // A control read on its own goes on a form of its own.
        vcl::TForm host(nullptr);
        control->SetParent(&host);
        Exercise(host, clock);
        control->SetParent(nullptr);
    }
    root.reset();
    vcl::Application()->ProcessMessages();
    return 0;
}
