#pragma once
// How the programs show a form: in a real window where there is a display,
// or as a picture.
#include <string>

#include "vcl/controls/form.h"

namespace apps {

// Makes the desktop backend the application's where a display answers;
// otherwise writes "No window: REASON" to standard output and gives false.
bool UseWindows();
// Shows Form as the main window and runs until it closes; with Layout, once
// the first frame is in the window, writes where its controls are
// (layout_listing.h) to standard output. The exit status.
int RunWindow(vcl::TForm& Form, bool Layout);
// Saves Form, drawn, as a PNG at Path, once the months its calendars ask in
// the background have come, and says so ("What saved as PATH").
// The exit status.
int SavePicture(vcl::TForm& Form, const std::string& Path, const std::string& What);

}   // namespace apps
