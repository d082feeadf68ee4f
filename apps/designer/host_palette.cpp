/*
 * Registers the toolkit's data classes, then lists the table, query and data source under the data
 * access page from which the palette offers them.
 */
#include "apps/designer/host_palette.h"

#include "vcl/data/data_classes.h"
#include "vcl/data/data_source.h"
#include "vcl/data/query.h"
#include "vcl/data/table.h"
#include "vcl/designer/registry.h"

namespace designer {

void RegisterHostComponents()
{
    vcl::RegisterDataClasses();
    vcl::RegisterComponents(DataAccessPage, {vcl::ClassInfoOf<vcl::TTable>(), vcl::ClassInfoOf<vcl::TQuery>(),
                                             vcl::ClassInfoOf<vcl::TDataSource>()});
}

} // namespace designer
