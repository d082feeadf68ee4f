#pragma once
// The toolkit's own components on the designer's palette, after the pages
// of the packages loaded before, each on the page a form designer of this
// kind shows it on:
//   Standard     TPopupMenu TLabel TEdit TMemo TButton TCheckBox TRadioButton
//                TListBox TComboBox TGroupBox TPanel
//   Data Access  TTable TQuery TDataSource (the tables a form's calendars look up)
//   Data Controls TDBGrid TDBNavigator TDBText TDBEdit TDBCheckBox
//   System       TTimer
//   Samples      TSpinEdit TCalendar
// Registering again adds nothing.
namespace designer {

inline constexpr const char* StandardPage = "Standard";
inline constexpr const char* DataAccessPage = "Data Access";
inline constexpr const char* DataControlsPage = "Data Controls";
inline constexpr const char* SystemPage = "System";
inline constexpr const char* SamplesPage = "Samples";

void RegisterHostComponents();

}   // namespace designer
