// qorv-designer end to end on the built package module: through its
// command line (the program itself), and through its window with input
// injected as a person gives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "apps/designer/designer_window.h"
#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/controls/application.h"
#include "vcl/controls/headless_backend.h"
#include "vcl/controls/hint_window.h"
#include "vcl/controls/text_input.h"
#include "vcl/data/data_source.h"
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
                                        " --set \"Form1.Caption=Booking dates\" --palette --save " +
                                        form + " --png " + png);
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
    EXPECT_EQ(ReadFileText(again), text);                     // reopened identical
    EXPECT_EQ(ReadFileBytes(pngAgain), ReadFileBytes(png));   // and drawn identically

    TBitmap picture;
    picture.LoadFromFile(png);
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_PIXEL(picture, 399, 299, clBtnFace);           // the form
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
                                          " --save " +
                                          form + " --png " + png);
    ASSERT_EQ(chosen.Status, 0) << chosen.Output;
    EXPECT_NE(chosen.Output.find("DBQFullCalendarLight1.LookUpField = SHIPDATE\n"), std::string::npos) << chosen.Output;
    EXPECT_NE(chosen.Output.find("DBQFullCalendarLight1.Date = 3/5/2005\n"), std::string::npos) << chosen.Output;
    const std::string text = ReadFileText(form);
    for (const char* line : {"object Table1: TTable", "TableName = 'ORDERS'", "Active = True", "LookUpTable = Table1",
                             "LookUpField = 'SHIPDATE'", "Date = 38416.0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    const TRunResult reopened = RunDesigner(packages + " --form " + form +
                                            " --values DBQFullCalendarLight1.LookUpField --save " + again + " --png " +
                                            pngAgain);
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

    struct Case {
        const char* Setting;
        int Status;
        const char* Message;
        const char* Stored;
    };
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
        const TRunResult r = RunDesigner(packages + " --form " + form + " --set DBQFullCalendarLight1." + c.Setting +
                                         " --save " + form);
        EXPECT_EQ(r.Status, c.Status);
        if (*c.Message)
            EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
        else
            EXPECT_EQ(r.Output.find("qorv-designer:"), std::string::npos) << r.Output;
        EXPECT_NE(ReadFileText(form).find(c.Stored), std::string::npos) << ReadFileText(form);
    }
}

// The orders application's form file, read and written back by the designer, byte for byte.
TEST(DesignerCommandLineTest, TheOrdersFormSavesAsItWasRead)
{
    const std::string saved = TestOutputPath("cli-orders.dfm");
    const TRunResult run = RunDesigner(std::string("--package ") + Package + " --form " + QORV_ORDERS_FORM +
                                       " --save " + saved);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(ReadFileText(saved), ReadFileText(QORV_ORDERS_FORM));
}

TEST(DesignerCommandLineTest, ErrorsNameWhatWasWrong)
{
    struct Case {
        const char* Arguments;
        int Status;
        const char* Message;
    };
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
    // Clicks the tab of the button's page.
    void ShowPageOf(int Button)
    {
        designer::TPaletteBar* palette = Window().Palette();
        for (int i = 0; i < palette->PageCount(); ++i)
            if (palette->PageName(i) == palette->ButtonPage(Button))
                ClickOn(palette, palette->TabRect(i).Left + 5, palette->TabRect(i).Top + 5);
    }
    // Picks the class's button on the palette, then clicks the form at (X, Y).
    TComponent* DropFromPalette(const std::string& ClassName, int X, int Y)
    {
        const int index = ButtonOf(ClassName);
        if (index < 0) {
            ADD_FAILURE() << "no " << ClassName << " on the palette";
            return nullptr;
        }
        ShowPageOf(index);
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
    ASSERT_EQ(palette->ButtonCount(),
              1 + static_cast<int>(PaletteEntries().size()));   // the pointer, then the package's classes
    const int first = ButtonOf("TCalendarLighted");
    ASSERT_GT(first, 0);
    EXPECT_EQ(palette->ButtonClass(first + 1)->Name(), "TFullCalendarLight");   // in the registered order
    ASSERT_NE(palette->Picture(palette->ButtonClass(first)), nullptr);          // the module's bitmap
    EXPECT_EQ(palette->Picture(palette->ButtonClass(first))->Width(), 24);
    EXPECT_EQ(palette->Picture(GetClass("TTable")), nullptr);   // the host's own: initials

    // Pick the class on its page, click the form: dropped where the click was, on the grid.
    ShowPageOf(first);
    EXPECT_EQ(palette->PageName(palette->ActivePage()), "QorvComps");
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
    TypeIntoRow("Date", "2/30/2005");   // no such day: kept, and told in the status line
    EXPECT_EQ(RowValue("Date"), "3/5/2005");
    EXPECT_EQ(Window().Status(), " '2/30/2005' is not a valid date");
    TypeIntoRow("LookUpField", "NOSUCH");   // stored, with a warning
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
    EXPECT_FALSE(surface->Handle(0)->Visible());            // handles belong to one control
    EXPECT_EQ(surface->MarkCount(), 8);                     // grey corners on each of the two
    EXPECT_EQ(Window().Inspector()->FindRow("Name"), -1);   // a name is one component's
    EXPECT_EQ(RowValue("Width"), "");                       // they differ
    EXPECT_EQ(RowValue("Height"), "115");                   // they agree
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

    ShowPageOf(ButtonOf("TCalendarLighted"));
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

}   // namespace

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

}   // namespace

namespace {

using designer::TDesignSurface;
using designer::TUnsavedAnswer;

// The surface with the focus takes the keys a person reaches for.
TEST_F(DesignerWindowTest, KeysMoveSizeUndoAndWalkTheSelection)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 16);
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 160);
    ProcessMessages();
    ClickOn(Window().Surface(), TDesignSurface::FormLeft + 20, TDesignSurface::FormTop + 20);
    ASSERT_EQ(FDesigner.Selection(), TSelection{FDesigner.ComponentNamed("CalendarLighted1")});
    struct Case {
        WORD Key;
        TShiftState Shift;
        const char* Selected;
        TRect Bounds;
    };
    const Case cases[] = {
        {VK_RIGHT, {}, "CalendarLighted1", Bounds(17, 16, 122, 115)},
        {VK_RIGHT, {ssCtrl}, "CalendarLighted1", Bounds(24, 16, 122, 115)},   // to the next grid line
        {VK_UP, {ssCtrl}, "CalendarLighted1", Bounds(24, 8, 122, 115)},
        {VK_DOWN, {ssShift}, "CalendarLighted1", Bounds(24, 8, 122, 116)},
        {VK_LEFT, {ssShift}, "CalendarLighted1", Bounds(24, 8, 121, 116)},
        {'Z', {ssCtrl}, "CalendarLighted1", Bounds(24, 8, 122, 116)},
        {'Z', {ssCtrl}, "CalendarLighted1", Bounds(24, 8, 122, 115)},
        {'Y', {ssCtrl}, "CalendarLighted1", Bounds(24, 8, 122, 116)},
        {'Z', {ssCtrl, ssShift}, "CalendarLighted1", Bounds(24, 8, 121, 116)},
        {VK_TAB, {}, "CalendarLighted2", Bounds(16, 160, 122, 115)},
        {VK_TAB, {ssShift}, "CalendarLighted1", Bounds(24, 8, 121, 116)},
        {VK_ESCAPE, {}, "Form1", Bounds(0, 0, 400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key << (c.Shift.Contains(ssCtrl) ? " ctrl" : "")
                                        << (c.Shift.Contains(ssShift) ? " shift" : ""));
        PressKey(c.Key, c.Shift);
        ProcessMessages();
        TComponent* selected = FDesigner.ComponentNamed(c.Selected);
        ASSERT_EQ(FDesigner.Selection(), TSelection{selected});
        EXPECT_EQ(TFormDesigner::DesignBounds(selected), c.Bounds);
    }
    EXPECT_EQ(Window().Surface()->Handle(0)->Visible(), false);   // the form has no handles
}

// Through the system clipboard: copied as form text, pasted into a new form,
// saved and opened again; Delete and Cut take the selection away.
TEST_F(DesignerWindowTest, ComponentsGoThroughTheClipboardIntoAnotherForm)
{
    Window().SetOnAskToSave([](const std::string&) { return TUnsavedAnswer::Discard; });
    DropFromPalette("TTable", 304, 16);
    DropFromPalette("TDataSource", 304, 64);
    TypeIntoRow("DataSet", "Table1");
    const int fx = TDesignSurface::FormLeft, fy = TDesignSurface::FormTop;
    ClickOn(Window().Surface()->Icons()[0], 5, 5);
    Application()->Click(Window().Surface()->Icons()[1], 5, 5, mbLeft, {ssShift});
    ProcessMessages();
    ASSERT_EQ(FDesigner.Selection().size(), 2u);
    PressKey('C', {ssCtrl});
    ProcessMessages();
    const std::string copied = ClipboardText();
    EXPECT_EQ(copied.rfind("object Table1: TTable\n  Left = 304\n  Top = 16\nend\nobject DataSource1: TDataSource\n",
                           0),
              0u)
        << copied;

    ClickOn(Window().NewButton(), 5, 5);
    ClickOn(Window().Surface(), fx + 5, fy + 5);
    PressKey('V', {ssCtrl});
    ProcessMessages();
    ASSERT_EQ(Window().Surface()->Icons().size(), 2u) << Window().Status();
    auto* source = dynamic_cast<TDataSource*>(FDesigner.ComponentNamed("DataSource1"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DataSet(), FDesigner.ComponentNamed("Table1"));
    PressKey('V', {ssCtrl});   // again: new names, each reference to its own copy
    ProcessMessages();
    ASSERT_EQ(Window().Surface()->Icons().size(), 4u);
    EXPECT_EQ(dynamic_cast<TDataSource*>(FDesigner.ComponentNamed("DataSource2"))->DataSet(),
              FDesigner.ComponentNamed("Table2"));
    for (int step = 0; step < 10; ++step)   // the copies, still selected, off the originals
        PressKey(VK_LEFT, {ssCtrl});
    ProcessMessages();
    EXPECT_EQ(TFormDesigner::DesignBounds(FDesigner.ComponentNamed("Table2")).Left, 224);

    const std::string path = TestOutputPath("window-pasted.txt");
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(path);
    ClickOn(Window().SaveButton(), 5, 5);
    const std::string saved = ReadFileText(path);
    ClickOn(Window().OpenButton(), 5, 5);
    EXPECT_EQ(FDesigner.FormText(), saved);

    ClickOn(Window().Surface()->Icons()[0], 5, 5);
    PressKey(VK_DELETE);
    ProcessMessages();
    EXPECT_EQ(Window().Surface()->Icons().size(), 3u);
    EXPECT_THROW(FDesigner.ComponentNamed("Table1"), EComponentError);
    EXPECT_EQ(FDesigner.ComponentNamed("DataSource1")->Name(), "DataSource1");
    EXPECT_EQ(dynamic_cast<TDataSource*>(FDesigner.ComponentNamed("DataSource1"))->DataSet(), nullptr);
    ClickOn(Window().Surface()->Icons()[0], 5, 5);
    PressKey('X', {ssCtrl});
    ProcessMessages();
    EXPECT_EQ(Window().Surface()->Icons().size(), 2u);
    EXPECT_EQ(ClipboardText().rfind("object DataSource1: TDataSource\n", 0), 0u);
    PressKey('Z', {ssCtrl});
    PressKey('Z', {ssCtrl});
    ProcessMessages();
    EXPECT_EQ(FDesigner.FormText(), saved);
    EXPECT_FALSE(FDesigner.IsModified());
}

// The right button opens the menu over the selection; its letters run the commands.
TEST_F(DesignerWindowTest, TheContextMenuAlignsSizesAndOrders)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 40, 16);
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 144);
    ProcessMessages();
    auto* first = dynamic_cast<TControl*>(FDesigner.ComponentNamed("CalendarLighted1"));
    auto* second = dynamic_cast<TControl*>(FDesigner.ComponentNamed("CalendarLighted2"));
    second->SetWidth(200);
    const int fx = TDesignSurface::FormLeft, fy = TDesignSurface::FormTop;
    ClickOn(Window().Surface(), fx + 50, fy + 20);
    Application()->Click(Window().Surface(), fx + 20, fy + 150, mbLeft, {ssShift});
    ProcessMessages();
    struct Case {
        std::vector<char> Letters;
        TRect First, Second;
    };
    const Case cases[] = {
        {{'A', 'L'}, Bounds(40, 16, 122, 115), Bounds(40, 144, 200, 115)},
        {{'S', 'W'}, Bounds(40, 16, 122, 115), Bounds(40, 144, 122, 115)},
        {{'U'}, Bounds(40, 16, 122, 115), Bounds(40, 144, 200, 115)},
        {{'A', 'R'}, Bounds(40, 16, 122, 115), Bounds(-38, 144, 200, 115)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Letters.begin(), c.Letters.end()));
        Application()->Click(Window().Surface(), fx + 60, fy + 60, mbRight);
        ProcessMessages();
        ASSERT_TRUE(Window().Surface()->ContextMenu()->IsOpen());
        EXPECT_TRUE(Window().Surface()->MenuItem("Align")->Enabled());
        if (c.Letters.size() == 2 && c.Letters[1] == 'L') {   // its submenu open, as a person sees it
            PressKey('A');
            ProcessMessages();
            Window().SaveToFile(TestOutputPath("designer-menu.png"));
            PressKey(VK_LEFT);
            ProcessMessages();
        }
        for (const char letter : c.Letters) {
            PressKey(static_cast<WORD>(letter));
            ProcessMessages();
        }
        EXPECT_FALSE(Window().Surface()->ContextMenu()->IsOpen());
        first = dynamic_cast<TControl*>(FDesigner.ComponentNamed("CalendarLighted1"));
        second = dynamic_cast<TControl*>(FDesigner.ComponentNamed("CalendarLighted2"));
        EXPECT_EQ(first->BoundsRect(), c.First);
        EXPECT_EQ(second->BoundsRect(), c.Second);
        EXPECT_EQ(FDesigner.Selection().size(), 2u);
    }
    // A right press outside the selection selects what is under it.
    ClickOn(Window().Surface(), fx + 300, fy + 280);                       // the form
    Application()->Click(Window().Surface(), fx + 5, fy + 150, mbRight);   // only the second is there
    ProcessMessages();
    EXPECT_EQ(FDesigner.Selection(), TSelection{second});
    EXPECT_FALSE(Window().Surface()->MenuItem("Align")->Enabled());
    PressKey('K');   // Send to Back
    ProcessMessages();
    EXPECT_EQ(FDesigner.Form()->Controls(0)->Name(), "CalendarLighted2");
    Application()->Click(Window().Surface(), fx + 5, fy + 150, mbRight);
    ProcessMessages();
    PressKey('F');
    ProcessMessages();
    EXPECT_EQ(FDesigner.Form()->Controls(FDesigner.Form()->ControlCount() - 1)->Name(), "CalendarLighted2");
}

// A dragged control lines up with a sibling's edge and the guide shows
// while the button is down; the picture shows what a person sees then.
TEST_F(DesignerWindowTest, DraggingShowsGuidesOnASiblingsEdges)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 40, 24);
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 200, 160);
    ProcessMessages();
    designer::TDesignSurface* surface = Window().Surface();
    const int fx = TDesignSurface::FormLeft, fy = TDesignSurface::FormTop;
    Application()->MouseDown(surface, fx + 210, fy + 170);
    Application()->MouseMove(surface, fx + 150, fy + 170);
    Application()->MouseMove(surface, fx + 53, fy + 170);   // its left 3 px right of the first's
    ProcessMessages();
    auto* second = dynamic_cast<TControl*>(FDesigner.ComponentNamed("CalendarLighted2"));
    EXPECT_EQ(second->Left(), 40);
    EXPECT_EQ(second->Top(), 160);
    const std::vector<TGuide> expected = {{true, 40, 24, 275}, {true, 101, 24, 275}, {true, 162, 24, 275}};
    EXPECT_EQ(surface->Guides(), expected);   // left edges, centres and right edges of the two
    Window().SaveToFile(TestOutputPath("designer-guides.png"));
    TBitmap picture;
    Window().PaintTo(picture);
    const TPoint origin = surface->ClientToScreen({0, 0}), window = Window().ClientToScreen({0, 0});
    const int gx = origin.X - window.X + FDesigner.FormOrigin().X, gy = origin.Y - window.Y + FDesigner.FormOrigin().Y;
    EXPECT_PIXEL(picture, gx + 40, gy + 150, clBlue);   // the guide between the two
    EXPECT_PIXEL(picture, gx + 101, gy + 150, clBlue);
    Application()->MouseUp(surface, fx + 53, fy + 170);
    ProcessMessages();
    EXPECT_TRUE(surface->Guides().empty());
    Window().PaintTo(picture);
    EXPECT_PIXEL(picture, gx + 40, gy + 150, clBtnFace);
}

// New, Open and closing the window ask before unsaved changes go.
TEST_F(DesignerWindowTest, UnsavedChangesAreAskedAbout)
{
    const std::string path = TestOutputPath("window-unsaved.txt");
    {
        TFormDesigner other;
        other.NewForm(200, 100);
        other.SaveToFile(path);
    }
    struct Case {
        const char* Name;
        TUnsavedAnswer Answer;
        int Button;   // 0 New, 1 Open, 2 close
        bool Dropped;
        bool Saved;
    };
    const Case cases[] = {
        {"New, cancel", TUnsavedAnswer::Cancel, 0, false, false},
        {"New, no", TUnsavedAnswer::Discard, 0, true, false},
        {"New, yes", TUnsavedAnswer::Save, 0, true, true},
        {"Open, cancel", TUnsavedAnswer::Cancel, 1, false, false},
        {"Open, no", TUnsavedAnswer::Discard, 1, true, false},
        {"close, cancel", TUnsavedAnswer::Cancel, 2, false, false},
        {"close, no", TUnsavedAnswer::Discard, 2, true, false},
    };
    const std::string savedPath = TestOutputPath("window-unsaved-saved.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Window().Show();
        FDesigner.NewForm();
        FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 16);
        std::filesystem::remove(savedPath);
        Window().FileNameEdit()->SetText(c.Button == 1 ? path : savedPath);
        std::vector<std::string> questions;
        Window().SetOnAskToSave([&](const std::string& Question) {
            questions.push_back(Question);
            if (c.Answer == TUnsavedAnswer::Save)
                Window().FileNameEdit()->SetText(savedPath);
            return c.Answer;
        });
        TControl* buttons[] = {Window().NewButton(), Window().OpenButton()};
        if (c.Button < 2)
            ClickOn(buttons[c.Button], 5, 5);
        else
            Window().Close();
        ProcessMessages();
        EXPECT_EQ(questions, std::vector<std::string>{"Save changes to Form1?"});
        const bool dropped = c.Button == 2 ? !Window().Visible() : !FDesigner.Form()->FindComponent("CalendarLighted1");
        EXPECT_EQ(dropped, c.Dropped);
        EXPECT_EQ(std::filesystem::exists(savedPath), c.Saved);
    }
    Window().Show();
    FDesigner.NewForm();
    Window().SetOnAskToSave([](const std::string&) -> TUnsavedAnswer { throw std::logic_error("not asked"); });
    ClickOn(Window().NewButton(), 5, 5);   // nothing to lose: not asked
    EXPECT_EQ(Window().Status(), " new form");
}

// A form file that does not read is told with its line; the form shown stays.
TEST_F(DesignerWindowTest, AFormThatFailsToReadSaysWhereAndChangesNothing)
{
    const std::string path = TestOutputPath("window-broken.txt");
    WriteFileText(path, "object Form1: TForm\n  Width = 300\n  Colour = clRed\nend\n");
    Window().SetOnAskToSave([](const std::string&) { return TUnsavedAnswer::Discard; });
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 16);
    const std::string before = FDesigner.FormText();
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(path);
    ClickOn(Window().OpenButton(), 5, 5);
    EXPECT_EQ(Window().Status(), " line 3: unknown property 'Colour' of TForm");
    EXPECT_EQ(FDesigner.FormText(), before);
    EXPECT_TRUE(FDesigner.IsModified());
    EXPECT_TRUE(FDesigner.CanUndo());
}

// Each registered component on its page, named by the hint over its button.
TEST_F(DesignerWindowTest, ThePaletteShowsEveryComponentOnItsPage)
{
    designer::TPaletteBar* palette = Window().Palette();
    std::vector<std::string> pages;
    for (int i = 0; i < palette->PageCount(); ++i)
        pages.push_back(palette->PageName(i));
    for (const char* page : {"Standard", "Data Access", "Data Controls", "System", "Samples", "QorvComps"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << page;
    struct Case {
        const char* ClassName;
        const char* Page;
    };
    const Case cases[] = {{"TLabel", "Standard"},
                          {"TListBox", "Standard"},
                          {"TTable", "Data Access"},
                          {"TDBGrid", "Data Controls"},
                          {"TTimer", "System"},
                          {"TCalendar", "Samples"},
                          {"TDBQFullCalendarLight", "QorvComps"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const int button = ButtonOf(c.ClassName);
        ASSERT_GT(button, 0);
        EXPECT_EQ(palette->ButtonPage(button), c.Page);
        ShowPageOf(button);
        const TRect r = palette->ButtonRect(button);
        ASSERT_FALSE(r.IsEmpty());
        for (int other = 1; other < palette->ButtonCount(); ++other) {   // one page at a time
            if (palette->ButtonPage(other) != c.Page) {
                EXPECT_TRUE(palette->ButtonRect(other).IsEmpty()) << palette->ButtonClass(other)->Name();
            }
        }
        Application()->MouseMove(palette, r.Left + 5, r.Top + 5);
        Clock().Advance(THintWindow::HintPause);
        ProcessMessages();
        EXPECT_TRUE(Application()->Hint().Visible());
        EXPECT_EQ(Application()->Hint().Text(), c.ClassName);
        Application()->MouseMove(palette, 900, 5);
        ProcessMessages();
    }
}

// A table shows as its icon with its name, is dragged on the grid and keeps its place in the file.
TEST_F(DesignerWindowTest, AnIconIsDraggedAndKeepsItsPlace)
{
    DropFromPalette("TTable", 300, 200);
    ASSERT_EQ(Window().Surface()->Icons().size(), 1u);
    designer::TComponentIcon* icon = Window().Surface()->Icons()[0];
    const TPoint origin = FDesigner.FormOrigin();
    EXPECT_EQ(icon->Top(), origin.Y + 200);
    EXPECT_GT(icon->Width(), TFormDesigner::IconSize);   // room for "Table1" under it
    EXPECT_EQ(icon->Height(), TFormDesigner::IconSize + designer::TComponentIcon::NameHeight);
    Application()->MouseDown(icon, icon->Width() / 2, 5);
    Application()->MouseMove(icon, icon->Width() / 2 - 30, 5 - 60);
    Application()->MouseUp(icon, icon->Width() / 2 - 30 + 30, 5);   // the icon has moved under the pointer
    ProcessMessages();
    TComponent* table = FDesigner.ComponentNamed("Table1");
    EXPECT_EQ(TFormDesigner::DesignBounds(table).Left, 272);   // 304 - 30, on the grid
    EXPECT_EQ(TFormDesigner::DesignBounds(table).Top, 144);
    ASSERT_EQ(Window().Surface()->Icons().size(), 1u);
    EXPECT_EQ(Window().Surface()->Icons()[0]->Top(), origin.Y + 144);
    const std::string text = FDesigner.FormText();
    EXPECT_NE(text.find("object Table1: TTable\n    Left = 272\n    Top = 144\n"), std::string::npos) << text;
    PressKey('Z', {ssCtrl});
    ProcessMessages();
    EXPECT_EQ(TFormDesigner::DesignBounds(FDesigner.ComponentNamed("Table1")).Top, 200);
    Window().SaveToFile(TestOutputPath("designer-icon.png"));
}

}   // namespace

namespace {

// Where the values are known the inspector offers them.
TEST_F(DesignerWindowTest, TheInspectorListsDatabasesTablesAndFittingComponents)
{
    const std::string database = MakeSampleDatabase("window-lists.db");
    Session().AddAlias("ORDERSDB", database);
    DropFromPalette("TTable", 304, 16);
    ClickRow("DatabaseName");
    ASSERT_TRUE(Window().Inspector()->ValueList()->Visible());
    std::vector<std::string> names = ListItems();
    EXPECT_EQ(names.front(), "ORDERSDB");
    TypeText(database);
    PressKey(VK_RETURN);
    ProcessMessages();
    ClickRow("TableName");
    EXPECT_EQ(ListItems(), std::vector<std::string>{"ORDERS"});   // the database's tables
    PressKey(VK_DOWN);
    ProcessMessages();
    EXPECT_EQ(RowValue("TableName"), "ORDERS");

    DropFromPalette("TQuery", 304, 64);
    ClickRow("DatabaseName");
    names = ListItems();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[1], database);   // the file named a moment ago, after the aliases
    PressKey(VK_ESCAPE);
    DropFromPalette("TDataSource", 304, 112);
    ClickRow("DataSet");
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"Table1", "Query1"}));   // no data source
    DropFromPalette("TDBFullCalendarLight", 16, 16);
    ClickRow("DataSource");
    EXPECT_EQ(ListItems(), std::vector<std::string>{"DataSource1"});

    FDesigner.SetPropertyText("Table1", "DatabaseName", TestOutputPath("no-such-folder/x.db"));
    FDesigner.Select(FDesigner.ComponentNamed("Table1"));
    ClickRow("TableName");   // unreachable: nothing to offer, still typed
    EXPECT_TRUE(ListItems().empty());
    Session().DeleteAlias("ORDERSDB");
}

TEST_F(DesignerWindowTest, TheFilterKeepsTheRowsThatHoldItsText)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 16);
    ProcessMessages();
    const int all = Window().Inspector()->RowCount();
    ClickOn(Window().FilterEdit(), 5, 5);
    TypeText("font.s");
    ProcessMessages();
    std::vector<std::string> rows;
    for (int i = 0; i < Window().Inspector()->RowCount(); ++i)
        rows.push_back(Window().Inspector()->RowPath(i));
    EXPECT_EQ(rows, (std::vector<std::string>{"Font", "Font.Size", "Font.Style"}));
    TypeIntoRow("Font.Size", "12");
    EXPECT_EQ(RowValue("Font.Size"), "12");
    EXPECT_EQ(Window().Inspector()->RowCount(), 3);   // the filter stays over the edit
    Window().FilterEdit()->SetText("");
    EXPECT_EQ(Window().Inspector()->RowCount(), all);
}

// A table stored active whose database is gone: the form opens, the table
// closed, and the status line says why; the form saved keeps the table
// active, as the program that runs it wants it.
TEST_F(DesignerWindowTest, ATableWhoseDatabaseIsGoneLeavesTheFormOpen)
{
    const std::string path = TestOutputPath("window-gone-db.txt");
    WriteFileText(path, "object Form1: TForm\n  Width = 300\n  Height = 200\n  object Table1: TTable\n"
                        "    DatabaseName = '" +
                            TestOutputPath("no-such-folder/gone.db") +
                            "'\n"
                            "    TableName = 'ORDERS'\n    Active = True\n    Left = 16\n    Top = 16\n  end\nend\n");
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(path);
    ClickOn(Window().OpenButton(), 5, 5);
    EXPECT_EQ(Window().Status().rfind(" opened " + path + "; warning: Table1 is inactive: ", 0), 0u)
        << Window().Status();
    auto* table = dynamic_cast<TTable*>(FDesigner.ComponentNamed("Table1"));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->Active());
    ASSERT_EQ(Window().Surface()->Icons().size(), 1u);
    ClickOn(Window().Surface()->Icons()[0], 5, 5);
    EXPECT_EQ(RowValue("Active"), "True");
    FDesigner.SaveToFile(path);
    EXPECT_NE(ReadFileText(path).find("    Active = True\n"), std::string::npos) << ReadFileText(path);
}

}   // namespace

namespace {

// A drag of one of several selected moves them all, one step to undo.
TEST_F(DesignerWindowTest, DraggingOneOfSeveralMovesThemAllAsOneStep)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 16);
    FDesigner.DropComponent(GetClass("TTable"), 304, 16);
    ProcessMessages();
    const std::string before = FDesigner.FormText();
    const int fx = TDesignSurface::FormLeft, fy = TDesignSurface::FormTop;
    ClickOn(Window().Surface(), fx + 30, fy + 30);
    Application()->Click(Window().Surface()->Icons()[0], 5, 5, mbLeft, {ssShift});
    ProcessMessages();
    ASSERT_EQ(FDesigner.Selection().size(), 2u);
    Drag(Window().Surface(), fx + 30, fy + 30, 31, 17);
    EXPECT_EQ(TFormDesigner::DesignBounds(FDesigner.ComponentNamed("CalendarLighted1")).Left, 48);
    EXPECT_EQ(TFormDesigner::DesignBounds(FDesigner.ComponentNamed("CalendarLighted1")).Top, 32);
    EXPECT_EQ(TFormDesigner::DesignBounds(FDesigner.ComponentNamed("Table1")).Left, 336);
    EXPECT_EQ(TFormDesigner::DesignBounds(FDesigner.ComponentNamed("Table1")).Top, 32);
    EXPECT_EQ(FDesigner.Selection().size(), 2u);
    PressKey('Z', {ssCtrl});
    ProcessMessages();
    EXPECT_EQ(FDesigner.FormText(), before);
}

// The grid's size and its snap are set in the tool row.
TEST_F(DesignerWindowTest, TheGridIsSetInTheToolRow)
{
    const int fx = TDesignSurface::FormLeft, fy = TDesignSurface::FormTop;
    struct Case {
        const char* Size;
        bool Snap;
        TPoint Dropped;
    };
    const Case cases[] = {{"8", true, {16, 16}}, {"10", true, {10, 20}}, {"10", false, {13, 17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size << (c.Snap ? " snapping" : ""));
        TypeInto(Window().GridSizeEdit(), c.Size);
        if (Window().SnapBox()->Checked() != c.Snap)
            ClickOn(Window().SnapBox(), 5, 5);
        TComponent* dropped = DropFromPalette("TCalendarLighted", 13, 17);
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(TFormDesigner::DesignBounds(dropped).Left, c.Dropped.X);
        EXPECT_EQ(TFormDesigner::DesignBounds(dropped).Top, c.Dropped.Y);
        ClickOn(Window().Surface(), fx + 390, fy + 290);
    }
}

// A double click on an event row names its handler; the name is the
// program's to bind, and the designer keeps it through a save and a reopening.
TEST_F(DesignerWindowTest, ADoubleClickOnAnEventNamesItsHandler)
{
    const auto doubleClickRow = [this](const std::string& Path) {
        ClickRow(Path);   // scrolled into view
        const TRect r = Window().Inspector()->RowRect(Window().Inspector()->FindRow(Path));
        Application()->DoubleClick(Window().Inspector(), 20, r.Top + r.Height() / 2);
        ProcessMessages();
        Clock().Advance(1000);
    };
    DropFromPalette("TCalendarLighted", 16, 16);
    doubleClickRow("OnDateClick");
    EXPECT_EQ(RowValue("OnDateClick"), "CalendarLighted1DateClick");
    TypeIntoRow("OnDateClick", "GridPressed");   // typed: any name
    doubleClickRow("OnDateClick");               // one there already: kept
    EXPECT_EQ(RowValue("OnDateClick"), "GridPressed");
    ClickOn(Window().Surface(), TDesignSurface::FormLeft + 300, TDesignSurface::FormTop + 250);
    doubleClickRow("OnShow");
    EXPECT_EQ(RowValue("OnShow"), "FormShow");
    TypeIntoRow("OnPaint", "not a name");
    EXPECT_EQ(RowValue("OnPaint"), "");

    const std::string path = TestOutputPath("window-handlers.txt");
    FDesigner.SaveToFile(path);
    const std::string text = ReadFileText(path);
    EXPECT_NE(text.find("  OnShow = FormShow\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    OnDateClick = GridPressed\n"), std::string::npos) << text;
    FDesigner.OpenFile(path);
    EXPECT_EQ(FDesigner.FormText(), text);
    EXPECT_THROW(ReadComponentFromText(text), EReadError);   // run as it is, the form lacks the code
}

// The orders application's own form: opened, edited, the edit undone: as it was.
// (Shown, its self-fitting calendars store the font size they fitted.)
TEST_F(DesignerWindowTest, TheOrdersFormComesBackByteForByte)
{
    ClickOn(Window().FileNameEdit(), 5, 5);
    TypeText(QORV_ORDERS_FORM);
    ClickOn(Window().OpenButton(), 5, 5);
    ASSERT_EQ(Window().Status(), std::string(" opened ") + QORV_ORDERS_FORM);
    const std::string original = FDesigner.FormText();
    ClickOn(Window().Surface(), TDesignSurface::FormLeft + 20, TDesignSurface::FormTop + 20);   // the navigator
    PressKey(VK_RIGHT, {ssShift});
    PressKey(VK_DELETE);
    ProcessMessages();
    EXPECT_NE(FDesigner.FormText(), original);
    PressKey('Z', {ssCtrl});
    PressKey('Z', {ssCtrl});
    ProcessMessages();
    EXPECT_EQ(FDesigner.FormText(), original);
    EXPECT_FALSE(FDesigner.IsModified());
}

// A click on a control off the grid selects it and moves nothing.
TEST_F(DesignerWindowTest, AClickSelectsWithoutMoving)
{
    FDesigner.DropComponent(GetClass("TCalendarLighted"), 16, 16);
    FDesigner.NudgeSelection(1, 0, false);
    ProcessMessages();
    const std::string before = FDesigner.FormText();
    ClickOn(Window().Surface(), TDesignSurface::FormLeft + 30, TDesignSurface::FormTop + 30);
    EXPECT_EQ(FDesigner.FormText(), before);
    EXPECT_TRUE(FDesigner.CanUndo());
    PressKey('Z', {ssCtrl});
    PressKey('Y', {ssCtrl});   // the redo is still there
    ProcessMessages();
    EXPECT_EQ(FDesigner.FormText(), before);
}

}   // namespace
