// A small program for the real-window test: a window with one button whose
// click raises an error that no handler takes, as a program's bug would.
// It prints where the button is ("layout Fail x y width height", then
// "layout end") and "clicked" each time the button raised its error.
#include <cstdio>
#include <memory>
#include <string>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/sdl_backend.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/widgets_classes.h"

int main()
{
    std::string reason;
    if (!vcl::UseDesktopBackend(&reason)) {
        std::fprintf(stderr, "no display: %s\n", reason.c_str());
        return 2;
    }
    vcl::RegisterWidgetsClasses();
    {
        auto form = std::make_unique<vcl::TForm>(nullptr);
        form->SetCaption("Qorv error probe");
        form->SetBounds(60, 60, 260, 100);
        auto* fail = new vcl::TButton(form.get());   // owned: freed with the form
        fail->SetParent(form.get());
        fail->SetBounds(20, 30, 120, 30);
        fail->SetCaption("&Fail");
        fail->SetOnClick([](vcl::TObject*) {
            std::printf("clicked\n");
            std::fflush(stdout);
            throw vcl::EDatabaseError("The order 1003 could not be posted");
        });
        vcl::Application()->SetMainForm(form.get());
        form->Show();
        std::printf("layout Fail %d %d %d %d\nlayout end\n", fail->Left(), fail->Top(), fail->Width(), fail->Height());
        std::fflush(stdout);
        vcl::Application()->Run();
    }
    return 0;
}
