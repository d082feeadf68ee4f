#pragma once
// Qorv Calendar: every class of the package, and the routines it is built on.
#include "controls/but_panel.h"
#include "controls/calendar_lighted.h"
#include "controls/calendar_types.h"
#include "controls/package_classes.h"
#include "dates/cache_months.h"
#include "dates/date_rules.h"
#include "dates/list_dates.h"
