/*
 * Gathers the registration calls of the data-aware controls and lists their classes for a
 * designer's palette.
 */
#include "vcl/dbctrls/dbctrls_classes.h"

#include "vcl/dbctrls/db_check_box.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/dbctrls/db_text.h"

namespace vcl {

void RegisterDBControlsClasses()
{
    RegisterDBGridClasses();
    RegisterDBNavigatorClasses();
    RegisterDBEditClasses();
    RegisterDBTextClasses();
    RegisterDBCheckBoxClasses();
}

std::vector<const TClassInfo*> DBControlsPaletteClasses()
{
    // The lookups below go by C++ type in the class registry, so the classes have to be registered
    // first.
    RegisterDBControlsClasses();
    return {FindClassInfo(typeid(TDBGrid)), FindClassInfo(typeid(TDBNavigator)), FindClassInfo(typeid(TDBText)),
            FindClassInfo(typeid(TDBEdit)), FindClassInfo(typeid(TDBCheckBox))};
}

}   // namespace vcl
