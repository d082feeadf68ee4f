#include "vcl/dbctrls/dbctrls_classes.h"

#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"

namespace vcl {

void RegisterDBControlsClasses()
{
    RegisterDBGridClasses();
    RegisterDBNavigatorClasses();
    RegisterDBEditClasses();
}

} // namespace vcl
