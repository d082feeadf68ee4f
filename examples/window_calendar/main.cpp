// A calendar in a real window: a form with the self-fitting calendar, a few
// lit days, and the message loop until the window is closed. The form's
// caption follows the calendar's date.
//
//   window_calendar             a window where there is a display (SDL2)
//   window_calendar --png FILE  the form drawn to FILE, no window
//
// The form is the main form, so closing its window ends Application()->Run().
// Without a display, or in a build without the desktop backend, the form is
// drawn in memory only and saved as window_calendar.png.
#include <iostream>
#include <memory>
#include <string>

#include "cldr/cldr.h"

namespace {

bool OpenWindows()
{
#if QORV_HAS_DESKTOP_BACKEND
    std::string reason;
    if (vcl::UseDesktopBackend(&reason))
        return true;
    std::cout << "no window: " << reason << "\n";
#else
    std::cout << "no window: this build has no desktop backend\n";
#endif
    return false;
}

}   // namespace

int main(int argc, char** argv)
{
    const bool pictureOnly = argc == 3 && std::string(argv[1]) == "--png";
    const std::string picturePath = pictureOnly ? argv[2] : "window_calendar.png";

    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 280, 300);
    auto* calendar = new cldr::TFullCalendarLight(form.get());   // owned: freed with the form
    calendar->SetParent(form.get());
    calendar->SetBounds(8, 8, 100, 280);   // it takes the width its fitted font needs
    calendar->SetDate(vcl::EncodeDate(2024, 5, 15));
    for (int day : {3, 11, 24})
        calendar->AddDate(vcl::EncodeDate(2024, 5, day));
    const auto showDate = [&form, calendar](vcl::TObject*) {
        form->SetCaption("Window calendar: " + vcl::FormatDateTime("d mmmm yyyy", calendar->Date()));
    };
    calendar->SetOnChange(showDate);
    showDate(calendar);
    form->SetClientWidth(calendar->Left() + calendar->Width() + 8);

    if (!pictureOnly && OpenWindows()) {
        vcl::Application()->SetMainForm(form.get());
        form->Show();
        vcl::Application()->Run();   // until the window is closed
        return 0;
    }
    form->Show();
    vcl::Application()->ProcessMessages();   // paints the form into its back buffer
    form->SaveToFile(picturePath);
    std::cout << "wrote " << picturePath << " (" << calendar->CountDate() << " lit days)\n";
    return 0;
}
