#pragma once
// Qorv Calendar: every class of the package.
#include "controls/but_panel.h"
#include "controls/calendar_lighted.h"
