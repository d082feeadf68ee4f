#include "apps/shared/desktop.h"

#include <filesystem>
#include <iostream>

#include "apps/shared/layout_listing.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "vcl/controls/application.h"
#include "vcl/data/dataset.h"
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

// Whether a data set among Owner's components still opens in the background,
// or a query-highlighted calendar still waits for the rows of its month.
bool AnyAwaited(const vcl::TComponent& Owner)
{
    for (int i = 0; i < Owner.ComponentCount(); ++i) {
        const vcl::TComponent* child = Owner.Components(i);
        const auto* calendar = dynamic_cast<const cldr::TDBQFullCalendarLight*>(child);
        const auto* dataSet = dynamic_cast<const vcl::TDataSet*>(child);
        if ((calendar && calendar->Querying()) || (dataSet && dataSet->Fetching()) || AnyAwaited(*child))
            return true;
    }
    return false;
}

}   // namespace

int SavePicture(vcl::TForm& Form, const std::string& Path, const std::string& What)
{
    Form.Show();
    vcl::Application()->ProcessMessages();
    while (AnyAwaited(Form)) {   // the rows and the busy days come when they do
        vcl::Application()->HandleMessage();
        vcl::Application()->ProcessMessages();   // and what they set off: the month of the order shown
    }
    Form.SaveToFile(Path);
    std::cout << What << " saved as " << std::filesystem::absolute(Path).string() << "\n";
    return 0;
}

}   // namespace apps
