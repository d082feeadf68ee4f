#pragma once
// The toolkit's own components on the designer's palette, after the pages
// of the packages loaded before: the data access page (TTable, TQuery,
// TDataSource), so that a form can hold the tables its calendars look up.
// Registering again adds nothing.
namespace designer {

inline constexpr const char* DataAccessPage = "Data Access";

void RegisterHostComponents();

} // namespace designer
