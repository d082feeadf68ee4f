#pragma once
// The Qorv toolkit (namespace vcl): what an application needs to make forms
// and controls, run the message loop, read and write form files, paint and
// save pictures, read and format dates, and read and write databases.
#include "vcl/version.h"

#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/file_io.h"
#include "vcl/sysutils/format.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/scope_guards.h"
#include "vcl/sysutils/strutils.h"

#include "vcl/classes/component.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/classes/string_list.h"

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/font.h"

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/timer.h"
#if QORV_HAS_DESKTOP_BACKEND
#include "vcl/controls/sdl_backend.h"
#endif

#include "vcl/widgets/button.h"
#include "vcl/widgets/calendar.h"
#include "vcl/widgets/check_box.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/dialogs.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/group_box.h"
#include "vcl/widgets/label.h"
#include "vcl/widgets/list_box.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"
#include "vcl/widgets/widgets_classes.h"

#include "vcl/data/data_classes.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_link_message.h"
#include "vcl/data/data_source.h"
#include "vcl/data/field_data_link.h"
#include "vcl/data/field.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"

#include "vcl/dbctrls/db_check_box.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/dbctrls/db_text.h"
#include "vcl/dbctrls/dbctrls_classes.h"
