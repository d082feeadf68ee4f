#pragma once
// Whether a program can show real windows here.

namespace apps {

// Makes the desktop backend the application's where a display answers;
// otherwise writes "No window: REASON" to standard output and gives false.
bool UseWindows();

} // namespace apps
