// Hello, calendar: a form with a lighted month grid, a few lit days and a
// handler for clicks on a day; the form saved to a form file, read back, and
// drawn to a PNG without a display.
//
// A form file keeps the published properties of the form and of every
// component it owns (bounds, colours, the weekend days, the first day of the
// week, names), and events bound to methods of the form by name. It does not
// keep run-time data — the lit days, the shown date — nor handlers set in
// code, like the lambda below: set those again after reading.
#include <iostream>
#include <memory>

#include "cldr/cldr.h"

int main(int argc, char** argv)
{
    const std::string formPath = argc > 1 ? argv[1] : "hello_calendar.dfm";
    const std::string picturePath = argc > 2 ? argv[2] : "hello_calendar.png";
    cldr::RegisterPackageClasses();   // before any form file is read

    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("HelloForm");
    form->SetCaption("Hello, calendar");
    form->SetBounds(0, 0, 240, 200);
    auto* grid = new cldr::TCalendarLighted(form.get());   // owned: freed with the form
    grid->SetName("Grid");
    grid->SetParent(form.get());
    grid->SetBounds(8, 8, 210, 150);
    vcl::WriteComponentToFile(form.get(), formPath);

    const std::unique_ptr<vcl::TComponent> read = vcl::ReadComponentFromFile(formPath);
    auto* shown = dynamic_cast<vcl::TForm*>(read.get());
    auto* shownGrid = dynamic_cast<cldr::TCalendarLighted*>(shown ? shown->FindComponent("Grid") : nullptr);
    if (!shownGrid) {
        std::cerr << formPath << " did not read back as a form with a grid\n";
        return 1;
    }
    shownGrid->SetCalendarDate(vcl::EncodeDate(2024, 5, 15));
    for (int day : {3, 11, 24})
        shownGrid->AddDate(vcl::EncodeDate(2024, 5, day));
    shownGrid->SetOnDateClick([](vcl::TObject*, vcl::TDateTime Date, vcl::TMouseButton) {
        std::cout << "clicked " << vcl::DateToStr(Date) << "\n";
    });

    shown->Show();
    vcl::Application()->ProcessMessages();   // paints the form into its back buffer
    shown->SaveToFile(picturePath);
    std::cout << "wrote " << formPath << " and " << picturePath << " (" << shownGrid->CountDate() << " lit days)\n";
    return 0;
}
