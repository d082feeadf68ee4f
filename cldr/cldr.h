#pragma once
// Qorv Calendar (namespace cldr): every class of the package, its
// designer support, and the toolkit it is built on (vcl/vcl.h).
#include "vcl/vcl.h"

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "cldr/controls/calendar_types.h"
#include "cldr/controls/full_calendar_ancestor.h"
#include "cldr/controls/full_calendar_light.h"
#include "cldr/db/db_full_calendar_light.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "cldr/dates/cache_months.h"
#include "cldr/dates/date_rules.h"
#include "cldr/dates/list_dates.h"
#include "cldr/design/date_property.h"
#include "cldr/design/package_resources.h"
#include "cldr/design/qlook_field_property.h"
#include "cldr/design/register.h"
