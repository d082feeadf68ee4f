// qorv-designer end to end on the built package module: through its
// command line (the program itself), and through its window with input
// injected as a person gives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "apps/designer/designer_window.h"
#include "tests/support/form_test.h"
#include "vcl/controls/application.h"
#include "vcl/controls/headless_backend.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/designer/package.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/sysutils/file_io.h"

using namespace vcl;

namespace {

constexpr const char* Designer = QORV_DESIGNER_PATH;
constexpr const char* Package = QORV_RAZ4_PATH;

// The sample database: ORDERS (ID, SHIPDATE, NOTE, CREATED) shipping in March 2005.
std::string MakeSampleDatabase(const std::string& Name)
{
    const std::string path = TestOutputPath(Name);
    std::filesystem::remove(path);
    WriteFileText(path, "");   // SQLite takes an empty file for an empty database
    {
        auto connection = Session().Connection(path);
        connection->Execute("create table ORDERS (ID integer primary key, SHIPDATE date, NOTE varchar(40), "
                            "CREATED timestamp)");
        for (const char* day : {"01", "05", "09", "17", "24"})
            connection->Execute(std::string("insert into ORDERS (SHIPDATE, NOTE, CREATED) values ('2005-03-") + day +
                                "', 'order " + day + "', '2005-02-28 10:00:00')");
    }
    Session().CloseDatabases();
    return path;
}

// The designer's steps that drop Table1 on the sample's ORDERS, open, and
// DBQFullCalendarLight1 looking it up.
std::string CalendarOnOrders(const std::string& Database)
{
    return " --drop TTable@0,0 --drop TDBQFullCalendarLight@40,20 --set Table1.DatabaseName=" + Database +
           " --set Table1.TableName=ORDERS --set Table1.Active=True --set DBQFullCalendarLight1.LookUpTable=Table1";
}

struct TRunResult {
    int Status = -1;
    std::string Output;
};

TRunResult RunDesigner(const std::string& Arguments)
{
    TRunResult result;
    const std::string command = std::string(Designer) + " " + Arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        result.Output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(DesignerCommandLineTest, BuildsSavesReopensAndPicturesAForm)
{
    const std::string form = TestOutputPath("cli-form.txt"), again = TestOutputPath("cli-again.txt");
    const std::string png = TestOutputPath("cli-form.png"), pngAgain = TestOutputPath("cli-again.png");
    std::filesystem::remove(form);
    const TRunResult made = RunDesigner(std::string("--package ") + Package + " --form " + form +
                                        " --drop TCalendarLighted@16,24 --set CalendarLighted1.ColorLight=clLime"
                                        " --set CalendarLighted1.Width=210 --set CalendarLighted1.WeekEnd=[SunDay]"
                                        " --set \"Form1.Caption=Booking dates\" --palette --save " + form +
                                        " --png " + png);
    ASSERT_EQ(made.Status, 0) << made.Output;
    EXPECT_NE(made.Output.find("dropped CalendarLighted1"), std::string::npos);
    EXPECT_NE(made.Output.find("QorvComps: TCalendarLighted"), std::string::npos);
    const std::string text = ReadFileText(form);
    EXPECT_NE(text.find("object CalendarLighted1: TCalendarLighted"), std::string::npos) << text;
    EXPECT_NE(text.find("ColorLight = clLime"), std::string::npos);
    EXPECT_NE(text.find("WeekEnd = [SunDay]"), std::string::npos);

    const TRunResult reopened = RunDesigner(std::string("--package ") + Package + " --form " + form +
                                            " --properties CalendarLighted1 --save " + again + " --png " + pngAgain);
    ASSERT_EQ(reopened.Status, 0) << reopened.Output;
    EXPECT_NE(reopened.Output.find("CalendarLighted1.Width = 210"), std::string::npos);
    EXPECT_NE(reopened.Output.find("CalendarLighted1.ColorLight = clLime"), std::string::npos);
    EXPECT_EQ(ReadFileText(again), text);                        // reopened identical
    EXPECT_EQ(ReadFileBytes(pngAgain), ReadFileBytes(png));      // and drawn identically

    TBitmap picture;
    picture.LoadFromFile(png);
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_PIXEL(picture, 399, 299, clBtnFace);   // the form
    EXPECT_PIXEL(picture, 16 + 200, 24 + 40, 13535740);   // Sunday's column in ColorSunday: the weekend
}

// A table on the sample database and a query-highlighted calendar that
// looks it up: its LookUpField chosen from the list the editor offers, its
// Date typed with a two-digit year; saved, reopened identical, pictured.
TEST(DesignerCommandLineTest, ALookUpFieldChosenFromTheListAndATypedDateSurviveReopening)
{
    const std::string packages = std::string("--package ") + Package;
    const std::string database = MakeSampleDatabase("cli-dbq-sample.db");
    const std::string form = TestOutputPath("cli-dbq.txt"), again = TestOutputPath("cli-dbq-again.txt");
    const std::string png = TestOutputPath("cli-dbq.png"), pngAgain = TestOutputPath("cli-dbq-again.png");
    std::filesystem::remove(form);
    const TRunResult made = RunDesigner(packages + " --form " + form + CalendarOnOrders(database) +
                                        " --values DBQFullCalendarLight1.LookUpField --save " + form);
    ASSERT_EQ(made.Status, 0) << made.Output;
    EXPECT_NE(made.Output.find("DBQFullCalendarLight1.LookUpField offers SHIPDATE, CREATED\n"), std::string::npos)
        << made.Output;

    // The script takes the first entry offered, as a person picks it.
    const TRunResult chosen = RunDesigner(packages + " --form " + form +
                                          " --set DBQFullCalendarLight1.LookUpField=SHIPDATE"
                                          " --set DBQFullCalendarLight1.Date=3/5/05 --properties DBQFullCalendarLight1"
                                          " --save " + form + " --png " + png);
    ASSERT_EQ(chosen.Status, 0) << chosen.Output;
    EXPECT_NE(chosen.Output.find("DBQFullCalendarLight1.LookUpField = SHIPDATE\n"), std::string::npos)
        << chosen.Output;
    EXPECT_NE(chosen.Output.find("DBQFullCalendarLight1.Date = 3/5/2005\n"), std::string::npos) << chosen.Output;
    const std::string text = ReadFileText(form);
    for (const char* line : {"object Table1: TTable", "TableName = 'ORDERS'", "Active = True",
                             "LookUpTable = Table1", "LookUpField = 'SHIPDATE'", "Date = 38416.0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    const TRunResult reopened = RunDesigner(packages + " --form " + form +
                                            " --values DBQFullCalendarLight1.LookUpField --save " + again +
                                            " --png " + pngAgain);
    ASSERT_EQ(reopened.Status, 0) << reopened.Output;
    EXPECT_NE(reopened.Output.find("offers SHIPDATE, CREATED"), std::string::npos);   // the table opened with the form
    EXPECT_EQ(ReadFileText(again), text);
    EXPECT_EQ(ReadFileBytes(pngAgain), ReadFileBytes(png));

    // March 2005, the 5th selected; the designer asks the table nothing, so no day is lit.
    TBitmap picture;
    picture.LoadFromFile(png);
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_PIXEL(picture, 399, 299, clBtnFace);
    EXPECT_PIXEL(picture, 104, 83, clWindow);   // the 9th, on which an order ships
}

// The mended fault: a Date the editor could not read exited 0 and changed
// nothing. It is an error, as a bad integer is, with the editor's reason;
// a LookUpField that no date field of the open table has is stored with a
// warning.
TEST(DesignerCommandLineTest, ATextTheEditorsRefuseOrDoubtIsTold)
{
    const std::string packages = std::string("--package ") + Package;
    const std::string database = MakeSampleDatabase("cli-refused-sample.db");
    const std::string form = TestOutputPath("cli-refused.txt");
    std::filesystem::remove(form);
    const TRunResult made = RunDesigner(packages + " --form " + form + CalendarOnOrders(database) +
                                        " --set DBQFullCalendarLight1.Date=3/5/2005 --save " + form);
    ASSERT_EQ(made.Status, 0) << made.Output;
    const std::string saved = ReadFileText(form);

    struct Case { const char* Setting; int Status; const char* Message; const char* Stored; };
    const Case cases[] = {
        {"Date=2.3.27", 1, "qorv-designer: '2.3.27' is not a valid date\n", "Date = 38416.0"},
        {"Date=13/45/27", 1, "qorv-designer: '13/45/27' is not a valid date\n", "Date = 38416.0"},
        {"LookUpField=nosuch", 0, "qorv-designer: warning: the lookup table Table1 has no date field nosuch\n",
         "LookUpField = 'nosuch'"},
        {"LookUpField=NOTE", 0, "qorv-designer: warning: the lookup table Table1 has no date field NOTE\n",
         "LookUpField = 'NOTE'"},
        {"LookUpField=shipdate", 0, "", "LookUpField = 'shipdate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        WriteFileText(form, saved);
        const TRunResult r =
            RunDesigner(packages + " --form " + form + " --set DBQFullCalendarLight1." + c.Setting + " --save " + form);
        EXPECT_EQ(r.Status, c.Status);
        if (*c.Message)
            EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
        else
            EXPECT_EQ(r.Output.find("qorv-designer:"), std::string::npos) << r.Output;
        EXPECT_NE(ReadFileText(form).find(c.Stored), std::string::npos) << ReadFileText(form);
    }
}

TEST(DesignerCommandLineTest, ErrorsNameWhatWasWrong)
{
    struct Case { const char* Arguments; int Status; const char* Message; };
    const Case cases[] = {
        {"--frobnicate", 2, "unknown argument --frobnicate"},
        {"--set NoDot=1", 2, "--set wants Component.Property=Text"},
        {"--values NoDot", 2, "--values wants Component.Property"},
        {"--values Form1.Nothing", 1, "Form1 has no property Nothing"},
        {"--values Form1.Caption", 0, "Form1.Caption offers no list"},
        {"--package /nonexistent.so --palette", 1, "cannot load package /nonexistent.so"},
        {"--set Nobody.Width=1", 1, "the form has no component Nobody"},
        {"--drop TNoSuchClass@1,1", 1, "no class TNoSuchClass is registered"},
        {"--set Form1.Width=wide", 1, "'wide' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const TRunResult r = RunDesigner(c.Arguments);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    }
}

// The window, on the headless backend, driven through injected input.
class DesignerWindowTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FPackage = LoadPackage(Package);
        FWindow = std::make_unique<designer::TDesignerWindow>(nullptr, FDesigner);
        FWindow->Show();
        ProcessMessages();
    }
    void TearDown() override
    {
        FWindow.reset();
        FDesigner.CloseForm();
        UnloadPackage(FPackage);
        Session().CloseDatabases();
        TFormTest::TearDown();
    }
    designer::TDesignerWindow& Window() { return *FWindow; }
    // A press and release at a point of the control, then the loop.
    void ClickOn(TControl* Control, int X, int Y)
    {
        Application()->Click(Control, X, Y);
        ProcessMessages();
        Clock().Advance(1000);   // the next click is no double click
    }
    void Drag(TControl* Control, int X, int Y, int DX, int DY)
    {
        Application()->MouseDown(Control, X, Y);
        Application()->MouseMove(Control, X + DX / 2, Y + DY / 2);
        Application()->MouseMove(Control, X + DX, Y + DY);
        Application()->MouseUp(Control, X + DX, Y + DY);
        ProcessMessages();
        Clock().Advance(1000);
    }
    void ClickRow(const std::string& Path)
    {
        designer::TObjectInspector* inspector = Window().Inspector();
        const int row = inspector->FindRow(Path);
        ASSERT_GE(row, 0) << Path;
        for (int turns = 0; turns < 50 && row >= inspector->TopRow() + inspector->VisibleRows(); ++turns) {
            Application()->MouseWheel(inspector, 20, 20, -120);   // scroll down to the row
            ProcessMessages();
        }
        for (int turns = 0; turns < 50 && row < inspector->TopRow(); ++turns) {
            Application()->MouseWheel(inspector, 20, 20, 120);
            ProcessMessages();
        }
        const TRect r = inspector->RowRect(row);
        ClickOn(inspector, 20, r.Top + r.Height() / 2);
    }
    // The palette button of the class; -1 when none.
    int ButtonOf(const std::string& ClassName)
    {
        designer::TPaletteBar* palette = Window().Palette();
        for (int i = 1; i < palette->ButtonCount(); ++i)
            if (palette->ButtonClass(i)->Name() == ClassName)
                return i;
        return -1;
    }
    // Picks the class's button on the palette, then clicks the form at (X, Y).
    TComponent* DropFromPalette(const std::string& ClassName, int X, int Y)
    {
        const int index = ButtonOf(ClassName);
        if (index < 0) {
            ADD_FAILURE() << "no " << ClassName << " on the palette";
            return nullptr;
        }
        const TRect button = Window().Palette()->ButtonRect(index);
        ClickOn(Window().Palette(), button.Left + 10, button.Top + 10);
        ClickOn(Window().Surface(), designer::TDesignSurface::FormLeft + X, designer::TDesignSurface::FormTop + Y);
        return FDesigner.Selection().empty() ? nullptr : dynamic_cast<TComponent*>(FDesigner.Selection()[0]);
    }
    void TypeIntoRow(const std::string& Path, const std::string& Text)
    {
        ClickRow(Path);
        TypeText(Text);
        PressKey(VK_RETURN);
        ProcessMessages();
    }
    std::vector<std::string> ListItems()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Window().Inspector()->ValueList()->Items()->Count(); ++i)
            items.push_back(Window().Inspector()->ValueList()->Items()->Strings(i));
        return items;
    }
    std::string RowValue(const std::string& Path)
    {
        const int row = Window().Inspector()->FindRow(Path);
        return row < 0 ? "(no row)" : Window().Inspector()->RowValue(row);
    }

    TFormDesigner FDesigner;
    TPackageModule* FPackage = nullptr;
    std::unique_ptr<designer::TDesignerWindow> FWindow;
};

TEST_F(DesignerWindowTest, APersonDesignsSavesAndReopensAForm)
{
    designer::TPaletteBar* palette = Window().Palette();
    ASSERT_EQ(palette->ButtonCount(), 1 + static_cast<int>(PaletteEntries().size()));   // the pointer, then the package's classes
    const int first = ButtonOf("TCalendarLighted");
    ASSERT_GT(first, 0);
    EXPECT_EQ(palette->ButtonClass(first + 1)->Name(), "TFullCalendarLight");   // in the registered order
    ASSERT_NE(palette->Picture(palette->ButtonClass(first)), nullptr);   // the module's bitmap
    EXPECT_EQ(palette->Picture(palette->ButtonClass(first))->Width(), 24);
    EXPECT_EQ(palette->Picture(GetClass("TTable")), nullptr);             // the host's own: initials

    // Pick the class, click the form: dropped where the click was, on the grid.
    const TRect button = palette->ButtonRect(first);
    ClickOn(palette, button.Left + 10, button.Top + 10);
    EXPECT_EQ(palette->SelectedClass(), palette->ButtonClass(first));
    designer::TDesignSurface* surface = Window().Surface();
    const int fx = designer::TDesignSurface::FormLeft, fy = designer::TDesignSurface::FormTop;
    ClickOn(surface, fx + 22, fy + 30);
    auto* grid = dynamic_cast<TControl*>(FDesigner.Form()->FindComponent("CalendarLighted1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->BoundsRect(), Bounds(24, 32, 122, 115));
    EXPECT_EQ(palette->SelectedClass(), nullptr);   // back to the pointer
    EXPECT_EQ(RowValue("Name"), "CalendarLighted1");

    // Move it by dragging, size it by its bottom-right handle: the moved edges land on the grid.
    Drag(surface, fx + 40, fy + 50, 30, 10);
    EXPECT_EQ(grid->BoundsRect(), Bounds(56, 40, 122, 115));
    // The handle follows the pointer, so the pointer is given on the surface, where it stays put.
    TControl* corner = surface->Handle(4);
    const int hx = corner->Left() + 3, hy = corner->Top() + 3;
    Application()->MouseDown(corner, 3, 3);
    Application()->MouseMove(surface, hx + 14, hy + 7);
    Application()->MouseMove(surface, hx + 28, hy + 15);
    Application()->MouseUp(surface, hx + 28, hy + 15);
    ProcessMessages();
    Clock().Advance(1000);
    EXPECT_EQ(grid->BoundsRect(), Bounds(56, 40, 152, 128));
    EXPECT_EQ(RowValue("Width"), "152");

    // A value list: the colour steps on with Down; a text: typed and Enter.
    EXPECT_EQ(RowValue("ColorLight"), "clYellow");
    ClickRow("ColorLight");
    ASSERT_TRUE(Window().Inspector()->ValueList()->Visible());
    PressKey(VK_DOWN);
    ProcessMessages();
    EXPECT_EQ(RowValue("ColorLight"), "clBlue");
    ClickRow("Left");
    ASSERT_TRUE(Window().Inspector()->ValueEdit()->Visible());
    TypeText("64");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(grid->Left(), 64);
    ClickRow("Top");
    TypeText("north");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(grid->Top(), 40);   // refused: kept, and told in the status line
    EXPECT_NE(Window().Status().find("'north' is not a valid integer value"), std::string::npos);
    ClickRow("Font.Size");   // a sub-object's row
    TypeText("11");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(RowValue("Font.Size"), "11");

    // Save under a typed name, start anew, open it again.
    const std::string path = TestOutputPath("window-form.txt");
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(path);
    ClickOn(Window().SaveButton(), 5, 5);
    EXPECT_EQ(Window().Status(), " saved " + path);
    const std::string saved = ReadFileText(path);
    ClickOn(Window().NewButton(), 5, 5);
    EXPECT_EQ(FDesigner.Form()->FindComponent("CalendarLighted1"), nullptr);
    ClickOn(Window().OpenButton(), 5, 5);
    EXPECT_EQ(Window().Status(), " opened " + path);
    EXPECT_EQ(FDesigner.FormText(), saved);
    ClickOn(surface, fx + 70, fy + 60);   // select the reopened grid
    EXPECT_EQ(RowValue("ColorLight"), "clBlue");

    const std::string png = TestOutputPath("window-form.png");
    Window().SaveFormPicture(png);
    Window().SaveToFile(TestOutputPath("designer-window.png"));
    TBitmap picture;
    picture.LoadFromFile(png);
    EXPECT_EQ(picture.Width(), FDesigner.Form()->Width());
    EXPECT_PIXEL(picture, 399, 299, clBtnFace);
    EXPECT_PIXEL(picture, 64 + 2, 40 + 2, clBtnFace);   // the grid's title row, no grab handle over it
}

// A form with a table on the sample database and a query-highlighted
// calendar that looks it up, made with the mouse and the keyboard alone.
TEST_F(DesignerWindowTest, APersonChoosesALookUpFieldFromTheListAndTypesADate)
{
    const std::string database = MakeSampleDatabase("window-dbq-sample.db");
    TComponent* table = DropFromPalette("TTable", 300, 10);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Name(), "Table1");
    TypeIntoRow("DatabaseName", database);
    TypeIntoRow("TableName", "ORDERS");

    TComponent* calendar = DropFromPalette("TDBQFullCalendarLight", 24, 24);
    ASSERT_NE(calendar, nullptr);
    // No table yet: the field is typed as text, at most 60 characters of it.
    ClickRow("LookUpField");
    EXPECT_TRUE(Window().Inspector()->ValueEdit()->Visible());
    EXPECT_FALSE(Window().Inspector()->ValueList()->Visible());
    TypeText(std::string(70, 'F'));
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(RowValue("LookUpField"), std::string(60, 'F'));
    ClickRow("LookUpTable");
    EXPECT_EQ(ListItems(), std::vector<std::string>{"Table1"});
    PressKey(VK_DOWN);
    ProcessMessages();
    EXPECT_EQ(RowValue("LookUpTable"), "Table1");
    ClickRow("LookUpField");   // the table is closed: still text
    EXPECT_FALSE(Window().Inspector()->ValueList()->Visible());

    ASSERT_EQ(Window().Surface()->Icons().size(), 1u);
    ClickOn(Window().Surface()->Icons()[0], 5, 5);   // the table's icon
    ASSERT_EQ(FDesigner.Selection(), TSelection{table});
    ClickRow("Active");
    PressKey(VK_DOWN);   // False -> True
    ProcessMessages();
    EXPECT_EQ(RowValue("Active"), "True");
    EXPECT_TRUE(static_cast<TTable*>(table)->Active());

    const int fx = designer::TDesignSurface::FormLeft, fy = designer::TDesignSurface::FormTop;
    ClickOn(Window().Surface(), fx + 60, fy + 60);   // the calendar
    ASSERT_EQ(FDesigner.Selection(), TSelection{calendar});
    ClickRow("LookUpField");
    ASSERT_TRUE(Window().Inspector()->ValueList()->Visible());
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"SHIPDATE", "CREATED"}));
    PressKey(VK_DOWN);   // from the typed text, which is no entry, to the first
    ProcessMessages();
    EXPECT_EQ(RowValue("LookUpField"), "SHIPDATE");

    EXPECT_EQ(RowValue("Date"), "5/15/2024");   // today, on the manual clock
    TypeIntoRow("Date", "3/5/05");
    EXPECT_EQ(RowValue("Date"), "3/5/2005");
    TypeIntoRow("Date", "2/30/2005");            // no such day: kept, and told in the status line
    EXPECT_EQ(RowValue("Date"), "3/5/2005");
    EXPECT_EQ(Window().Status(), " '2/30/2005' is not a valid date");
    TypeIntoRow("LookUpField", "NOSUCH");        // stored, with a warning
    EXPECT_EQ(RowValue("LookUpField"), "NOSUCH");
    EXPECT_EQ(Window().Status(), " warning: the lookup table Table1 has no date field NOSUCH");
    TypeIntoRow("LookUpField", "SHIPDATE");
    EXPECT_EQ(Window().Status(), "");

    const std::string path = TestOutputPath("window-dbq.txt");
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(path);
    ClickOn(Window().SaveButton(), 5, 5);
    ASSERT_EQ(Window().Status(), " saved " + path);
    const std::string saved = ReadFileText(path);
    for (const char* line : {"LookUpTable = Table1", "LookUpField = 'SHIPDATE'", "Active = True", "Date = 38416.0"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    const std::string png = TestOutputPath("window-dbq.png"), pngAgain = TestOutputPath("window-dbq-again.png");
    Window().SaveFormPicture(png);
    ClickOn(Window().NewButton(), 5, 5);
    Clock().Advance(24 * 3600 * 1000);   // read again another day: the date set stays
    ClickOn(Window().OpenButton(), 5, 5);
    ASSERT_EQ(Window().Status(), " opened " + path);
    EXPECT_EQ(FDesigner.FormText(), saved);
    ClickOn(Window().Surface(), fx + 60, fy + 60);
    EXPECT_EQ(RowValue("Date"), "3/5/2005");
    ClickRow("LookUpField");   // the table opened with the form
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"SHIPDATE", "CREATED"}));

    Window().SaveFormPicture(pngAgain);
    Window().SaveToFile(TestOutputPath("designer-window-dbq.png"));
    EXPECT_EQ(ReadFileBytes(pngAgain), ReadFileBytes(png));
    TBitmap picture;
    picture.LoadFromFile(png);
    EXPECT_EQ(picture.Width(), FDesigner.Form()->Width());
    EXPECT_PIXEL(picture, 104 - 16, 87, clWindow);   // nothing is asked in the designer: no day lit
}

TEST_F(DesignerWindowTest, InspectorShowsValuesAsTheirEditorsDo)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 10, 10);
    ProcessMessages();
    EXPECT_EQ(RowValue("WeekEnd"), "[SunDay,SaturDay]");
    EXPECT_EQ(RowValue("ColorSunday"), "$00CE89FC");
    EXPECT_EQ(RowValue("Font"), "(TFont)");
    EXPECT_EQ(RowValue("Font.Name"), "MS Sans Serif");
    EXPECT_EQ(RowValue("OnDateClick"), "");   // an event: its handler's name, none yet
    ClickRow("Align");
    std::vector<std::string> choices;
    for (int i = 0; i < Window().Inspector()->ValueList()->Items()->Count(); ++i)
        choices.push_back(Window().Inspector()->ValueList()->Items()->Strings(i));
    EXPECT_EQ(choices.front(), "alNone");
    EXPECT_EQ(choices.size(), 6u);
}

TEST_F(DesignerWindowTest, ShiftClickSelectsSeveralAndTheInspectorEditsThemTogether)
{
    auto* first = dynamic_cast<TControl*>(FDesigner.DropComponent(GetClass("TCalendarLighted"), 10, 10));
    auto* second = dynamic_cast<TControl*>(FDesigner.DropComponent(GetClass("TCalendarLighted"), 10, 150));
    second->SetWidth(200);
    ProcessMessages();
    designer::TDesignSurface* surface = Window().Surface();
    const int fx = designer::TDesignSurface::FormLeft, fy = designer::TDesignSurface::FormTop;
    ClickOn(surface, fx + 20, fy + 20);
    Application()->Click(surface, fx + 20, fy + 160, mbLeft, {ssShift});
    ProcessMessages();
    ASSERT_EQ(FDesigner.Selection().size(), 2u);
    EXPECT_FALSE(surface->Handle(0)->Visible());          // handles belong to one control
    EXPECT_EQ(Window().Inspector()->FindRow("Name"), -1);  // a name is one component's
    EXPECT_EQ(RowValue("Width"), "");                     // they differ
    EXPECT_EQ(RowValue("Height"), "115");                 // they agree
    ClickRow("Width");
    TypeText("180");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(first->Width(), 180);
    EXPECT_EQ(second->Width(), 180);
    EXPECT_EQ(RowValue("Width"), "180");
}

// A form file keeps the form's own place on the screen however the designer shows it.
TEST_F(DesignerWindowTest, TheFormsOwnPlaceIsKeptWhileItShowsOnTheSurface)
{
    const std::string path = TestOutputPath("placed-form.txt"), copy = TestOutputPath("placed-copy.txt");
    {
        TFormDesigner made;
        made.NewForm(300, 200);
        made.SetPropertyText("Form1", "Left", "300");
        made.SetPropertyText("Form1", "Top", "200");
        made.SaveToFile(path);
    }
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(path);
    ClickOn(Window().OpenButton(), 5, 5);
    ASSERT_EQ(Window().Status(), " opened " + path);
    EXPECT_EQ(RowValue("Left"), "300");
    const TPoint origin = FDesigner.FormOrigin();
    EXPECT_EQ(origin.X, designer::TDesignSurface::FormLeft);
    EXPECT_EQ(origin.Y, designer::TDesignSurface::FormTop);

    const TRect button = Window().Palette()->ButtonRect(ButtonOf("TCalendarLighted"));
    ClickOn(Window().Palette(), button.Left + 10, button.Top + 10);
    ClickOn(Window().Surface(), origin.X + 24, origin.Y + 30);
    auto* grid = dynamic_cast<TControl*>(FDesigner.Form()->FindComponent("CalendarLighted1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Left(), 24);
    EXPECT_EQ(grid->Top(), 32);
    ClickOn(Window().Surface(), origin.X + 5, origin.Y + 5);   // the form itself
    ClickRow("Width");
    TypeText("350");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(FDesigner.FormOrigin().X, origin.X);   // still shown where it was

    FDesigner.SaveToFile(copy);
    const std::string text = ReadFileText(copy);
    EXPECT_NE(text.find("Left = 300"), std::string::npos) << text;
    EXPECT_NE(text.find("Width = 350"), std::string::npos) << text;
}

TEST_F(DesignerWindowTest, AComponentWithoutAWindowShowsAsAnIconToSelect)
{
    FDesigner.DropComponent(GetClass("TTimer"), 0, 0);
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 10, 10);
    ProcessMessages();
    designer::TDesignSurface* surface = Window().Surface();
    ASSERT_EQ(surface->Icons().size(), 1u);
    designer::TComponentIcon* icon = surface->Icons()[0];
    EXPECT_EQ(icon->Component()->Name(), "Timer1");
    ClickOn(icon, 5, 5);
    ASSERT_EQ(FDesigner.Selection().size(), 1u);
    EXPECT_EQ(FDesigner.Selection()[0], icon->Component());
    EXPECT_EQ(RowValue("Interval"), "1000");
    ClickRow("Interval");
    TypeText("250");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(RowValue("Interval"), "250");
    ASSERT_EQ(surface->Icons().size(), 1u);   // made again after the change, still one
}

} // namespace

namespace {

// The windows a window system would have open: one per form shown on its own.
class TWindowListBackend : public THeadlessBackend {
public:
    void FormShown(TForm& Form) override { Windows.push_back(&Form); }
    void FormHidden(TForm& Form) override { std::erase(Windows, &Form); }
    std::vector<TForm*> Windows;
};

// The designed form shows on the surface, inside the designer's window:
// New, Save, Open and clicks on it never give it a window of its own.
TEST_F(DesignerWindowTest, TheDesignedFormNeverOpensAWindowOfItsOwn)
{
    auto backend = std::make_unique<TWindowListBackend>();
    TWindowListBackend& windows = *backend;
    Application()->SetBackend(std::move(backend));
    Window().Hide();
    Window().Show();
    const std::string path = TestOutputPath("designer-one-window.txt");
    Window().FileNameEdit()->SetText(path);
    for (TControl* button : {Window().NewButton(), Window().SaveButton(), Window().OpenButton()}) {
        ClickOn(button, 10, 10);
        ClickOn(Window().Surface(), designer::TDesignSurface::FormLeft + 5, designer::TDesignSurface::FormTop + 5);
        EXPECT_EQ(windows.Windows, std::vector<TForm*>{&Window()}) << button->Caption();
    }
    EXPECT_NE(FDesigner.Form()->Parent(), nullptr) << "the form opened is on the surface";
    Application()->SetBackend(nullptr);
}

} // namespace
