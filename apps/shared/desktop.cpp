#include "apps/shared/desktop.h"

#include <iostream>
#include <string>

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

} // namespace apps
