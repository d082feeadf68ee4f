// What a person does to a designed form besides setting properties: each
// change undone and redone to the byte, the clipboard's form text, the grid,
// nudges and the alignment commands.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/form_test.h"
#include "vcl/controls/text_input.h"
#include "vcl/data/data_source.h"
#include "vcl/designer/alignment.h"
#include "vcl/designer/form_designer.h"
#include "vcl/designer/form_text.h"
#include "vcl/sysutils/file_io.h"

using namespace vcl;

namespace {

// Works a TFormDesigner as a person would, by drops, nudges, cut and paste, undo and alignment,
// and judges most results by the form's text, where a change to a component shows. The fixture
// builds a small form through the designer and saves it as its last act, so a test starts
// unmodified and can open the file again. Components are looked up by name when they are needed.
// The last three tests need no form: they give rectangles and numbers to AlignRects, SnapToGrid,
// NextGridLine and SnapToGuides and compare the results.
class DesignerEditTest : public TFormTest {
protected:
    // Panel1 (8,8) holding Edit1, Panel2 (64,80), Table1 and DataSource1 on it.
    void SetUp() override
    {
        TFormTest::SetUp();
        FDesigner.NewForm(400, 300);
        FDesigner.DropComponent(GetClass("TPanel"), 8, 8);
        FDesigner.DropComponent(GetClass("TPanel"), 64, 80);
        auto* edit = dynamic_cast<TControl*>(FDesigner.DropComponent(GetClass("TEdit"), 0, 0));
        edit->SetParent(dynamic_cast<TWinControl*>(FDesigner.ComponentNamed("Panel1")));
        FDesigner.DropComponent(GetClass("TTable"), 200, 16);
        FDesigner.DropComponent(GetClass("TDataSource"), 240, 16);
        FDesigner.SetPropertyText("DataSource1", "DataSet", "Table1");
        // The save marks this step as the saved one, so IsModified is false when the test begins,
        // and BasePath can be opened again.
        FDesigner.SaveToFile(BasePath());
    }
    // The form as set up, saved; one file a test, since tests may run at once.
    static std::string BasePath()
    {
        return TestOutputPath(std::string("DesignerEditTest.") +
                              testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    }
    void TearDown() override
    {
        // The form is closed while what the base class set up still stands.
        FDesigner.CloseForm();
        TFormTest::TearDown();
    }
    void SelectNamed(std::initializer_list<const char*> Names)
    {
        TSelection selection;
        for (const char* name : Names)
            selection.push_back(FDesigner.ComponentNamed(name));
        FDesigner.SetSelection(selection);
    }
    TRect BoundsOf(const char* Name) { return TFormDesigner::DesignBounds(FDesigner.ComponentNamed(Name)); }

    TFormDesigner FDesigner;
};

// Every kind of change is one step: undo gives the text before it, redo the
// text after it, byte for byte, and "modified" follows the step saved.
TEST_F(DesignerEditTest, EachCommandIsUndoneAndRedoneToTheByte)
{
    struct Case {
        const char* Name;
        std::function<void(TFormDesigner&)> Command;
    };
    const auto select = [this](std::initializer_list<const char*> names) { SelectNamed(names); };
    // The cases share one form, since the loop takes each of them back. A command must change the
    // text, so the selections are picked to have an effect: Panel1 lies behind Panel2 and can come
    // to the front, and Panel2 can go to the back.
    const Case cases[] = {
        {"drop", [](TFormDesigner& d) { d.DropComponent(GetClass("TPanel"), 100, 100); }},
        {"nudge",
         [&](TFormDesigner& d) {
             select({"Panel1"});
             d.NudgeSelection(1, 0, false);
         }},
        {"nudge an icon by the grid",
         [&](TFormDesigner& d) {
             select({"Table1"});
             d.NudgeSelection(0, 1, true);
         }},
        {"grow",
         [&](TFormDesigner& d) {
             select({"Panel1", "Panel2"});
             d.GrowSelection(0, -1);
         }},
        {"delete",
         [&](TFormDesigner& d) {
             // Edit1 goes with Panel1, and DataSource1 refers to Table1; undo has to bring back
             // both the child and the reference to give the same text.
             select({"Panel1", "Table1"});
             d.DeleteSelection();
         }},
        {"cut",
         [&](TFormDesigner& d) {
             select({"DataSource1"});
             d.CutSelection();
         }},
        {"paste",
         [&](TFormDesigner& d) {
             select({"Panel1"});
             // Copying touches the clipboard alone, so the paste is the one step to undo.
             d.CopySelection();
             d.PasteFromClipboard();
         }},
        {"edit of two",
         [&](TFormDesigner& d) {
             select({"Panel1", "Panel2"});
             // With two panels selected, Caption has one editor for both, and the text set through
             // it counts as one step.
             auto editors = d.Properties();
             for (auto& e : editors)
                 if (e->GetName() == "Caption") {
                     d.SetEditorText(*e, "Both");
                     break;
                 }
         }},
        {"align",
         [&](TFormDesigner& d) {
             select({"Panel2", "Panel1"});
             d.AlignSelection(TAlignCommand::Lefts);
         }},
        {"to front",
         [&](TFormDesigner& d) {
             select({"Panel1"});
             d.BringSelectionToFront();
         }},
        {"to back",
         [&](TFormDesigner& d) {
             select({"Panel2"});
             d.SendSelectionToBack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // True at first through SetUp's save, and afterwards because the case before ended by
        // undoing back to that step.
        ASSERT_FALSE(FDesigner.IsModified());
        const std::string before = FDesigner.FormText();
        c.Command(FDesigner);
        const std::string after = FDesigner.FormText();
        ASSERT_NE(after, before);
        EXPECT_TRUE(FDesigner.IsModified());
        FDesigner.Undo();
        EXPECT_EQ(FDesigner.FormText(), before);
        EXPECT_FALSE(FDesigner.IsModified());
        FDesigner.Redo();
        EXPECT_EQ(FDesigner.FormText(), after);
        EXPECT_FALSE(FDesigner.CanRedo());
        FDesigner.Undo();
        EXPECT_EQ(FDesigner.FormText(), before);
    }
}

TEST_F(DesignerEditTest, StepsUndoInTurnAndANewChangeDropsTheRedo)
{
    const std::string base = FDesigner.FormText();
    SelectNamed({"Panel1"});
    FDesigner.NudgeSelection(1, 0, false);
    const std::string moved = FDesigner.FormText();
    FDesigner.DeleteSelection();
    FDesigner.Undo();
    EXPECT_EQ(FDesigner.FormText(), moved);
    EXPECT_EQ(FDesigner.Selection(), TSelection{FDesigner.ComponentNamed("Panel1")});   // as it was after the step
    FDesigner.Undo();
    EXPECT_EQ(FDesigner.FormText(), base);
    EXPECT_FALSE(FDesigner.IsModified());

    // Saves with the nudge redone, so the saved step is now the moved form and the base text
    // counts as modified.
    FDesigner.Redo();
    FDesigner.SaveToFile(TestOutputPath("DesignerEditTest.moved.txt"));
    FDesigner.Undo();
    EXPECT_TRUE(FDesigner.IsModified());   // away from the step saved
    SelectNamed({"Panel2"});
    FDesigner.NudgeSelection(0, 1, false);   // a new change: the redo and the saved step are gone
    EXPECT_FALSE(FDesigner.CanRedo());
    FDesigner.Undo();
    EXPECT_EQ(FDesigner.FormText(), base);
    EXPECT_TRUE(FDesigner.IsModified());

    FDesigner.NewForm();   // a new form starts a new stack: nothing to undo
    const std::string empty = FDesigner.FormText();
    EXPECT_FALSE(FDesigner.CanUndo());
    FDesigner.Undo();
    EXPECT_EQ(FDesigner.FormText(), empty);
}

// The clipboard holds form text: a selection reads as a form file's objects.
TEST_F(DesignerEditTest, CopiedComponentsAreFormText)
{
    SelectNamed({"DataSource1", "Panel1", "Edit1"});   // Edit1 goes with its panel
    FDesigner.CopySelection();
    const std::string text = ClipboardText();
    EXPECT_EQ(text.rfind("object DataSource1: TDataSource\n", 0), 0u) << text;   // in the form's order
    // The first and the last find agree, so Edit1 is written once though it was selected along
    // with its panel; the two spaces in the next check put it inside the panel's object.
    EXPECT_EQ(text.find("object Edit1"), text.rfind("object Edit1"));
    EXPECT_NE(text.find("  object Edit1: TEdit\n"), std::string::npos) << text;
    EXPECT_NE(text.find("object DataSource1: TDataSource\n  DataSet = Table1\n  Left = 240\n  Top = 16\nend\nobject "
                        "Panel1: TPanel\n"),
              std::string::npos)
        << text;
    SelectNamed({});
    FDesigner.Select(FDesigner.Form());
    // A marker text: were the form copied, it would be replaced.
    SetClipboardText("kept");
    FDesigner.CopySelection();   // the form itself is never copied
    EXPECT_EQ(ClipboardText(), "kept");
}

// Pasted names are made unique and the references among them follow;
// references outside the pasted text stay where the form has their target.
TEST_F(DesignerEditTest, PastedComponentsGetFreeNamesAndKeepTheirReferences)
{
    struct Case {
        const char* Name;
        std::vector<const char*> Copied;
        bool IntoNewForm;
        std::vector<std::string> Pasted;
        const char* DataSet;   // of the pasted data source; "" for none
    };
    // In the same form Table1 and DataSource1 are taken, so the copies become number 2, and a
    // source copied with its table points to Table2 but alone to the Table1 already there. A new
    // form has the names free, and a source that arrives alone finds no Table1 and has no dataset.
    const Case cases[] = {
        {"both, same form", {"Table1", "DataSource1"}, false, {"Table2", "DataSource2"}, "Table2"},
        {"source alone, same form", {"DataSource1"}, false, {"DataSource2"}, "Table1"},
        {"both, new form", {"Table1", "DataSource1"}, true, {"Table1", "DataSource1"}, "Table1"},
        {"source alone, new form", {"DataSource1"}, true, {"DataSource1"}, ""},
    };
    const std::string base = FDesigner.FormText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Opening the saved form again frees the case from what the one before pasted.
        FDesigner.OpenFile(BasePath());
        TSelection selection;
        for (const char* name : c.Copied)
            selection.push_back(FDesigner.ComponentNamed(name));
        FDesigner.SetSelection(selection);
        FDesigner.CopySelection();
        // The old form is gone by the time of the paste, so what is pasted can come from the
        // clipboard's text alone.
        if (c.IntoNewForm)
            FDesigner.NewForm();
        FDesigner.PasteFromClipboard();
        std::vector<std::string> selected;
        for (TPersistent* object : FDesigner.Selection())
            selected.push_back(dynamic_cast<TComponent*>(object)->Name());
        EXPECT_EQ(selected, c.Pasted);
        auto* source = dynamic_cast<TDataSource*>(FDesigner.ComponentNamed(c.Pasted.back()));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->DataSet() ? source->DataSet()->Name() : "", c.DataSet);
        // A copy lands exactly where the original stood, without an offset.
        EXPECT_EQ(TFormDesigner::DesignBounds(source),
                  Bounds(240, 16, TFormDesigner::IconSize, TFormDesigner::IconSize));

        const std::string path = TestOutputPath("DesignerEditTest.pasted.txt");
        FDesigner.SaveToFile(path);
        const std::string saved = FDesigner.FormText();
        // A second designer reads the saved file, so names and references must hold in the text
        // too.
        TFormDesigner reopened;
        reopened.OpenFile(path);
        EXPECT_EQ(reopened.FormText(), saved);
    }
}

TEST_F(DesignerEditTest, AContainerPastesWithWhatItHoldsAndItsHandlers)
{
    FDesigner.SetPropertyText("Panel1", "OnClick", "Panel1Click");   // a name for the form's code
    SelectNamed({"Panel1"});
    FDesigner.CopySelection();
    FDesigner.PasteFromClipboard();
    // Panel1 and Panel2 are taken, so the copy is Panel3, and the copy of Edit1 is Edit2.
    auto* panel = dynamic_cast<TWinControl*>(FDesigner.ComponentNamed("Panel3"));
    auto* edit = dynamic_cast<TControl*>(FDesigner.ComponentNamed("Edit2"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Parent(), panel);
    EXPECT_EQ(panel->BoundsRect(), BoundsOf("Panel1"));
    EXPECT_EQ(FDesigner.PropertyText("Panel3", "OnClick"), "Panel1Click");   // one handler for both
}

// Text from a form file, or text that is no form text at all.
TEST_F(DesignerEditTest, AWholeFormPastesAsItsComponentsAndAnythingElseChangesNothing)
{
    TFormDesigner other;
    other.NewForm();
    other.DropComponent(GetClass("TMemo"), 16, 16);
    other.SetPropertyText("Memo1", "Lines", "first");
    // The text is that of the whole form; the paste adds the memo it holds, not the form object
    // itself.
    SetClipboardText(other.FormText());
    FDesigner.PasteFromClipboard();
    EXPECT_NE(dynamic_cast<TControl*>(FDesigner.ComponentNamed("Memo1")), nullptr);
    EXPECT_EQ(FDesigner.Selection(), TSelection{FDesigner.ComponentNamed("Memo1")});

    const std::string before = FDesigner.FormText();
    // Nothing, no object, an object without its end, an unknown class and a bad value. The last
    // fails after Panel9 has been begun, so the paste must leave no part of it behind.
    for (const char* text : {"", "hello", "object Panel9: TPanel\n  Left = 1\n", "object Panel9: TNoSuchClass\nend\n",
                             "object Panel9: TPanel\n  Left = x\nend\n"}) {
        SCOPED_TRACE(text);
        SetClipboardText(text);
        EXPECT_THROW(FDesigner.PasteFromClipboard(), EReadError);
        EXPECT_EQ(FDesigner.FormText(), before);
    }
    // The line told is the clipboard's, not the line of the form the text went into.
    SetClipboardText("object Panel9: TPanel\n  Caption = 'ok'\n  object Edit9: TEdit\n    Left = x\n  end\nend\n");
    try {
        FDesigner.PasteFromClipboard();
        ADD_FAILURE() << "pasted";
    } catch (const EReadError& e) {
        // Counted in the clipboard's text: the Panel9 line, its Caption, the Edit9 line, then Left
        // = x as the fourth.
        EXPECT_EQ(e.Line(), 4);
        EXPECT_EQ(std::string(e.what()).rfind("line 4: invalid value for property 'Left' of TEdit", 0), 0u) << e.what();
    }
}

// Drops and nudges by the grid land on its lines; plain nudges move a pixel.
TEST_F(DesignerEditTest, NudgesAndDropsFollowTheGrid)
{
    struct Case {
        int DX, DY;
        bool ByGrid;
        TPoint To;
    };
    // Each case starts where the one before ended: Left goes from 8 to 9, then by the grid right
    // to 16 and left to 8; Top goes up a pixel to 7, then by the grid up to 0 and down to 8. A
    // nudge by the grid goes to the next line, not eight pixels on.
    const Case cases[] = {
        {1, 0, false, {9, 8}},  {1, 0, true, {16, 8}}, {-1, 0, true, {8, 8}},
        {0, -1, false, {8, 7}}, {0, -1, true, {8, 0}}, {0, 1, true, {8, 8}},
    };
    SelectNamed({"Panel1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.DX << "," << c.DY << (c.ByGrid ? " by grid" : ""));
        FDesigner.NudgeSelection(c.DX, c.DY, c.ByGrid);
        EXPECT_EQ(BoundsOf("Panel1").Left, c.To.X);
        EXPECT_EQ(BoundsOf("Panel1").Top, c.To.Y);
    }
    FDesigner.SetGridSize(10);
    EXPECT_EQ(BoundsOf(FDesigner.DropComponent(GetClass("TPanel"), 14, 16)->Name().c_str()).Left, 10);
    FDesigner.SetSnapToGrid(false);
    EXPECT_EQ(BoundsOf(FDesigner.DropComponent(GetClass("TPanel"), 14, 16)->Name().c_str()).Left, 14);
}

TEST_F(DesignerEditTest, TabWalksTheComponentsAndEscapeSelectsTheParent)
{
    SelectNamed({"Panel2"});
    // The walk follows the order in which SetUp dropped the components, Panel1, Panel2, Edit1,
    // Table1, DataSource1, and wraps from the last to the first without stopping at the form.
    const char* forward[] = {"Edit1", "Table1", "DataSource1", "Panel1"};
    for (const char* name : forward) {
        FDesigner.SelectNextComponent(true);
        EXPECT_EQ(FDesigner.Selection(), TSelection{FDesigner.ComponentNamed(name)}) << name;
    }
    FDesigner.SelectNextComponent(false);
    EXPECT_EQ(FDesigner.Selection(), TSelection{FDesigner.ComponentNamed("DataSource1")});
    SelectNamed({"Edit1"});
    FDesigner.SelectParent();
    EXPECT_EQ(FDesigner.Selection(), TSelection{FDesigner.ComponentNamed("Panel1")});
    FDesigner.SelectParent();
    EXPECT_EQ(FDesigner.Selection(), TSelection{FDesigner.Form()});
}

// A component that is no control keeps its place as Left and Top; a control's stay its own.
TEST_F(DesignerEditTest, AnIconsPlaceIsKeptInTheFormFile)
{
    const std::string text = FDesigner.FormText();
    EXPECT_NE(text.find("object Table1: TTable\n    Left = 200\n    Top = 16\n"), std::string::npos) << text;
    // A place outside the 400 by 300 form must come back as it was, neither clipped nor snapped.
    TFormDesigner::SetDesignPosition(FDesigner.ComponentNamed("Table1"), {-8, 300});
    const std::string path = TestOutputPath("DesignerEditTest.icon.txt");
    FDesigner.SaveToFile(path);
    TFormDesigner reopened;
    reopened.OpenFile(path);
    EXPECT_EQ(TFormDesigner::DesignBounds(reopened.ComponentNamed("Table1")).Left, -8);
    EXPECT_EQ(TFormDesigner::DesignBounds(reopened.ComponentNamed("Table1")).Top, 300);
    EXPECT_EQ(reopened.FormText(), FDesigner.FormText());
}

TEST(Alignment, CommandsFollowTheFirstRectangle)
{
    const std::vector<TRect> rects = {Bounds(10, 10, 40, 20), Bounds(30, 50, 20, 30), Bounds(100, 5, 60, 10)};
    struct Case {
        TAlignCommand Command;
        std::vector<TRect> Expected;
    };
    // The first rectangle stays as it is save in spacing, and the others go to its edge, centre or
    // size. Its right edge is 10 + 40 = 50, so Rights puts the third at 50 - 60 = -10: results may
    // be negative. Its middle is at 30 across, so HorzCentres gives 30 - 10 = 20 and 30 - 30 = 0.
    const Case cases[] = {
        {TAlignCommand::Lefts, {Bounds(10, 10, 40, 20), Bounds(10, 50, 20, 30), Bounds(10, 5, 60, 10)}},
        {TAlignCommand::Rights, {Bounds(10, 10, 40, 20), Bounds(30, 50, 20, 30), Bounds(-10, 5, 60, 10)}},
        {TAlignCommand::Tops, {Bounds(10, 10, 40, 20), Bounds(30, 10, 20, 30), Bounds(100, 10, 60, 10)}},
        {TAlignCommand::Bottoms, {Bounds(10, 10, 40, 20), Bounds(30, 0, 20, 30), Bounds(100, 20, 60, 10)}},
        {TAlignCommand::HorzCentres, {Bounds(10, 10, 40, 20), Bounds(20, 50, 20, 30), Bounds(0, 5, 60, 10)}},
        {TAlignCommand::VertCentres, {Bounds(10, 10, 40, 20), Bounds(30, 5, 20, 30), Bounds(100, 15, 60, 10)}},
        {TAlignCommand::SameWidth, {Bounds(10, 10, 40, 20), Bounds(30, 50, 40, 30), Bounds(100, 5, 40, 10)}},
        {TAlignCommand::SameHeight, {Bounds(10, 10, 40, 20), Bounds(30, 50, 20, 20), Bounds(100, 5, 60, 20)}},
        // across by Left: 10..50, 30..50, 100..160 -> 150 of room, 120 filled: gaps of 15
        {TAlignCommand::SpaceHorz, {Bounds(10, 10, 40, 20), Bounds(65, 50, 20, 30), Bounds(100, 5, 60, 10)}},
        // down by Top: 5..15, 10..30, 50..80 -> 75 of room, 60 filled: gaps of 8 and 7
        {TAlignCommand::SpaceVert, {Bounds(10, 23, 40, 20), Bounds(30, 50, 20, 30), Bounds(100, 5, 60, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Command));
        const std::vector<TRect> aligned = AlignRects(c.Command, rects);
        ASSERT_EQ(aligned.size(), c.Expected.size());
        for (size_t i = 0; i < aligned.size(); ++i) {
            EXPECT_EQ(aligned[i].Left, c.Expected[i].Left) << i;
            EXPECT_EQ(aligned[i].Top, c.Expected[i].Top) << i;
            EXPECT_EQ(aligned[i].Width(), c.Expected[i].Width()) << i;
            EXPECT_EQ(aligned[i].Height(), c.Expected[i].Height()) << i;
        }
    }
}

TEST(Alignment, GridLinesNearestAndNext)
{
    struct Case {
        int Value, Nearest, Next, Previous;
    };
    // A value halfway, 4, goes up to 8. NextGridLine leaves the line a value stands on: 8 gives 16
    // and 0. Below zero the lines go on evenly: -3 lies between -8 and 0 and is nearer to 0, while
    // -5 is nearer to -8.
    const Case cases[] = {{0, 0, 8, -8}, {3, 0, 8, 0}, {4, 8, 8, 0}, {8, 8, 16, 0}, {-3, 0, 0, -8}, {-5, -8, 0, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(SnapToGrid(c.Value, 8), c.Nearest);
        EXPECT_EQ(NextGridLine(c.Value, 1, 8), c.Next);
        EXPECT_EQ(NextGridLine(c.Value, -1, 8), c.Previous);
    }
    EXPECT_EQ(SnapToGrid(5, 1), 5);
}

// A dragged rectangle near a sibling's edge or centre moves onto it and the
// guide runs over both; one too far away moves nowhere and shows none.
TEST(Alignment, GuidesSnapToTheNearestSiblingLine)
{
    const std::vector<TRect> siblings = {Bounds(100, 100, 50, 40), Bounds(300, 20, 40, 40)};
    struct Case {
        const char* Name;
        TRect Moving;
        TRect Snapped;
        std::vector<TGuide> Guides;
    };
    // A guide is given as vertical or not, its position, and where it begins and ends. In "left on
    // left" 103 is 3 from 100, within the reach of 4, and the line runs from the sibling's top,
    // 100, to the moved bottom, 220. "centres" brings 108 + 15 = 123 to 125. In "both ways" the
    // moved width equals the sibling's 40, so left, centre and right coincide and three vertical
    // guides show, while the bottom, 120, also meets the first sibling's centre.
    const Case cases[] = {
        {"left on left", Bounds(103, 200, 30, 20), Bounds(100, 200, 30, 20), {{true, 100, 100, 220}}},
        {"top on bottom", Bounds(10, 138, 30, 20), Bounds(10, 140, 30, 20), {{false, 140, 10, 150}}},
        {"centres", Bounds(108, 200, 30, 20), Bounds(110, 200, 30, 20), {{true, 125, 100, 220}}},
        {"both ways",
         Bounds(298, 98, 40, 20),
         Bounds(300, 100, 40, 20),
         {{true, 300, 20, 120},
          {true, 320, 20, 120},
          {true, 340, 20, 120},
          {false, 100, 100, 340},
          {false, 120, 100, 340}}},
        {"too far", Bounds(10, 200, 30, 20), Bounds(10, 200, 30, 20), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGuideSnap snap = SnapToGuides(c.Moving, siblings, 4);
        EXPECT_EQ(snap.Bounds, c.Snapped);
        EXPECT_EQ(snap.Guides, c.Guides);
    }
}

}   // namespace
