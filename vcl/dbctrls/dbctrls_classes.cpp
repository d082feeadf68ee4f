#include "vcl/dbctrls/dbctrls_classes.h"

#include "vcl/dbctrls/db_grid.h"

namespace vcl {

void RegisterDBControlsClasses()
{
    RegisterDBGridClasses();
}

} // namespace vcl
