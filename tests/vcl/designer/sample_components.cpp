/*
 * Publishes the sample classes, their properties and one method to the class registry. The work
 * sits in the initialiser of a local static, so the first call does it and later calls return at
 * once, which lets each test's setup call it.
 */
#include "tests/vcl/designer/sample_components.h"

#include "vcl/graphics/graphics_classes.h"

namespace sample {

using namespace vcl;

void RegisterSampleClasses()
{
    static const bool done = [] {
        RegisterGraphicsClasses();
        // When and Tint are given their type info by hand, so editors for TDateTime and TColor are
        // found for them. Font has a null setter: it is changed through the pointer its getter
        // returns.
        RegisterClass<TSample, TComponent>("TSample")
            .Property("Count", &TSample::Count, &TSample::SetCount, 0)
            .Property("Ratio", &TSample::Ratio, &TSample::SetRatio)
            .Property("When", TypeInfoDateTime(), &TSample::When, &TSample::SetWhen)
            .Property("Caption", &TSample::Caption, &TSample::SetCaption)
            .Property("Flag", &TSample::Flag, &TSample::SetFlag)
            .Property("Shade", &TSample::Shade, &TSample::SetShade)
            .Property("Shades", &TSample::Shades, &TSample::SetShades)
            .Property("Tint", TypeInfoColor(), &TSample::Tint, &TSample::SetTint)
            .Property("Buddy", &TSample::Buddy, &TSample::SetBuddy)
            .Property("Font", &TSample::Font, nullptr)
            .Property("OnPing", &TSample::OnPing, &TSample::SetOnPing);
        RegisterClass<TSampleChild, TSample>("TSampleChild");
        RegisterClass<TSampleRoot, TComponent>("TSampleRoot").Method("Ping", &TSampleRoot::Ping);
        return true;
    }();
    (void)done;
}

}   // namespace sample
