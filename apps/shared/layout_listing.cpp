/*
 * Writes a form's layout as text by walking the components each control owns, depth first. A
 * control's own line comes first, then the days, rows or buttons it draws itself, then its owned
 * controls under its dotted name. Every rectangle goes through PrintRect, which shifts it by an
 * origin.
 */
#include "apps/shared/layout_listing.h"

#include <ostream>
#include <string>

#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/widgets/calendar.h"

namespace apps {

namespace {

using namespace vcl;

// R is relative to Origin: with Origin (10, 20), a cell at left 30, top 16 is written as 40 36.
void PrintRect(std::ostream& Out, const std::string& Name, TPoint Origin, const TRect& R)
{
    Out << "layout " << Name << ' ' << Origin.X + R.Left << ' ' << Origin.Y + R.Top << ' ' << R.Width() << ' '
        << R.Height() << "\n";
}

void PrintDays(std::ostream& Out, const std::string& Name, TPoint Origin, const TCalendar& Grid)
{
    // Row 0 holds the weekday names; cells outside the month have empty text and get no line.
    for (int row = 1; row < TCalendar::RowCount; ++row)
        for (int col = 0; col < TCalendar::ColCount; ++col)
            if (const std::string day = Grid.GetCellText(col, row); !day.empty())
                PrintRect(Out, Name + ".Day" + day, Origin, Grid.CellRect(col, row));
}

void PrintRows(std::ostream& Out, const std::string& Name, TPoint Origin, const TDBGrid& Grid)
{
    // Without a column there is no cell 0 to ask CellRect for.
    for (int row = 0; row < Grid.VisibleRowCount() && Grid.ColumnCount() > 0; ++row)
        PrintRect(Out, Name + ".Row" + std::to_string(row + 1), Origin, Grid.CellRect(0, row));
}

void PrintButtons(std::ostream& Out, const std::string& Name, TPoint Origin, const TDBNavigator& Navigator)
{
    // Indexed by the button's enum value, so the order must match TNavigateBtn.
    const char* names[] = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"};
    for (int button = nbFirst; button <= nbRefresh; ++button)
        if (const TRect r = Navigator.ButtonRect(static_cast<TNavigateBtn>(button)); !r.IsEmpty())
            PrintRect(Out, Name + "." + names[button], Origin, r);
}

void PrintControls(const TComponent& Owner, const std::string& Prefix, std::ostream& Out)
{
    for (int i = 0; i < Owner.ComponentCount(); ++i) {
        const auto* control = dynamic_cast<const TControl*>(Owner.Components(i));
        // An unnamed control is skipped together with whatever it owns.
        if (!control || control->Name().empty())
            continue;
        const std::string name = Prefix + control->Name();
        const TPoint origin = control->ClientOrigin();
        // The rectangle already starts at the control's origin, so nothing is added to it.
        PrintRect(Out, name, {0, 0}, Bounds(origin.X, origin.Y, control->Width(), control->Height()));
        if (const auto* days = dynamic_cast<const TCalendar*>(control))
            PrintDays(Out, name, origin, *days);
        if (const auto* grid = dynamic_cast<const TDBGrid*>(control))
            PrintRows(Out, name, origin, *grid);
        if (const auto* navigator = dynamic_cast<const TDBNavigator*>(control))
            PrintButtons(Out, name, origin, *navigator);
        PrintControls(*control, name + ".", Out);
    }
}

}   // namespace

void PrintLayout(const TForm& Form, std::ostream& Out)
{
    PrintControls(Form, "", Out);
    // endl also flushes, so a reader on a pipe gets the list while the program runs on.
    Out << "layout end" << std::endl;
}

}   // namespace apps
