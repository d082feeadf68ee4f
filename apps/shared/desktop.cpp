#include "apps/shared/desktop.h"

#include <filesystem>
#include <iostream>

#include "apps/shared/layout_listing.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "vcl/controls/application.h"
#include "vcl/version.h"
#if QORV_HAS_DESKTOP_BACKEND
#include "vcl/controls/sdl_backend.h"
#endif

namespace apps {

bool UseWindows()
{
#if QORV_HAS_DESKTOP_BACKEND
    std::string reason;
    if (vcl::UseDesktopBackend(&reason))
        return true;
    std::cout << "No window: " << reason << "\n";
#else
    std::cout << "No window: this build has no desktop backend (SDL2 was not found)\n";
#endif
    return false;
}

int RunWindow(vcl::TForm& Form, bool Layout)
{
    vcl::Application()->SetMainForm(&Form);
    Form.Show();
    vcl::Application()->ProcessMessages();   // the first frame is in the window
    if (Layout)
        PrintLayout(Form, std::cout);
    vcl::Application()->Run();
    return 0;
}

namespace {

// Whether a query-highlighted calendar among Owner's components still waits
// for the rows of its month (a server asked in the background).
bool AnyMonthQueried(const vcl::TComponent& Owner)
{
    for (int i = 0; i < Owner.ComponentCount(); ++i) {
        const vcl::TComponent* child = Owner.Components(i);
        const auto* calendar = dynamic_cast<const cldr::TDBQFullCalendarLight*>(child);
        if ((calendar && calendar->Querying()) || AnyMonthQueried(*child))
            return true;
    }
    return false;
}

} // namespace

int SavePicture(vcl::TForm& Form, const std::string& Path, const std::string& What)
{
    Form.Show();
    vcl::Application()->ProcessMessages();
    while (AnyMonthQueried(Form))   // the busy days come when their rows do
        vcl::Application()->HandleMessage();
    vcl::Application()->ProcessMessages();
    Form.SaveToFile(Path);
    std::cout << What << " saved as " << std::filesystem::absolute(Path).string() << "\n";
    return 0;
}

} // namespace apps
