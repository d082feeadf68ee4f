// The standard editors: text shown and read for each kind of property,
// refused texts, multi-selection, sub-objects, references and events.
#include <gtest/gtest.h>

#include "tests/vcl/designer/sample_components.h"
#include "vcl/designer/prop_kinds.h"
#include "vcl/designer/registry.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;
using namespace sample;

namespace {

// Exercises property editors by typing text into them and reading the result from the component or
// from a newly fetched editor. The fixture holds a root owning two samples, plus a designer whose
// Changes counter shows how many edits were announced. Tests ask the registry for the editors of a
// selection, pick one by property name and drive it. Values set directly on a component prepare a
// test without passing through an editor.
class PropEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so this registration is repeated within one process and has
        // to tolerate that.
        RegisterSampleClasses();
        // Root is the owner, so the fixture keeps plain pointers and deletes neither sample.
        First = new TSample(&Root);
        First->SetName("First");
        Second = new TSample(&Root);
        Second->SetName("Second");
    }

    // The editor the registry picks for one property of the selection.
    std::unique_ptr<TPropertyEditor> Editor(const std::string& Name, TSelection Selection = {})
    {
        // No selection means First alone.
        if (Selection.empty())
            Selection = {First};
        // The match is moved out of the temporary list, which lives until the loop ends; the other
        // editors are destroyed with it.
        for (auto& e : GetComponentProperties(&Designer, Selection))
            if (e->GetName() == Name)
                return std::move(e);
        // Null means the selection has no such row, which the multi-selection test expects for
        // Name.
        return nullptr;
    }

    TSampleRoot Root{nullptr};
    // Declared after Root because it takes Root's address; members are destroyed in reverse, so
    // Root outlives it.
    TCountingDesigner Designer{&Root};
    TSample* First = nullptr;
    TSample* Second = nullptr;
};

TEST_F(PropEditorTest, EachKindShowsAndReadsItsText)
{
    struct Case {
        const char* Property;
        const char* Editor;
        const char* Typed;
        const char* Shown;
    };
    // The rows run in order on the same First. Buddy is set and then cleared, which the check
    // after the loop relies on. Count drops the blanks around its number, while Caption keeps
    // them.
    const Case cases[] = {
        {"Count", "TIntegerProperty", " -42 ", "-42"},
        {"Ratio", "TFloatProperty", "2.5", "2.5"},
        {"Caption", "TStringProperty", " with spaces ", " with spaces "},
        {"Flag", "TBoolProperty", "true", "True"},
        {"Shade", "TEnumProperty", "SHDEEP", "shDeep"},
        {"Shades", "TSetProperty", "[shLight, shDeep]", "[shLight,shDeep]"},
        {"Shades", "TSetProperty", "[]", "[]"},
        {"Tint", "TColorProperty", "clBtnFace", "clBtnFace"},
        {"Tint", "TColorProperty", "$00123456", "$00123456"},
        {"Buddy", "TComponentProperty", "Second", "Second"},
        {"Buddy", "TComponentProperty", "", ""},
        {"OnPing", "TMethodProperty", "Ping", "Ping"},
        {"Name", "TComponentNameProperty", "Renamed", "Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " <- " + c.Typed);
        auto editor = Editor(c.Property);
        ASSERT_TRUE(editor);
        EXPECT_EQ(GetEditorClass(editor->GetPropInfo(), First->ClassInfo()).Name, c.Editor);
        const int before = Designer.Changes;
        editor->SetValue(c.Typed);
        EXPECT_EQ(Designer.Changes, before + 1);   // one notice per commit
        // A second editor reads the value back, so the text comes from the component and not from
        // what the first editor was given.
        EXPECT_EQ(Editor(c.Property)->GetValue(), c.Shown);
    }
    EXPECT_EQ(First->Buddy(), nullptr);
    First->OnPing()(First);
    EXPECT_EQ(Root.Pings, 1);   // the bound handler is the root's
}

TEST_F(PropEditorTest, RefusedTextChangesNothing)
{
    // These direct setters leave Changes at 0, as the last check of the test requires.
    First->SetCount(7);
    First->SetShade(shDark);
    struct Case {
        const char* Property;
        const char* Typed;
    };
    // Count already holds 7, so reading "7x" as 7 would leave the shown text the same; the
    // expected throw catches it. Empty text is refused here for Count, though it validly clears
    // Buddy.
    const Case cases[] = {
        {"Count", "7x"},
        {"Count", ""},
        {"Count", "99999999999999999999"},
        {"Ratio", "1,5"},
        {"Ratio", "inf"},
        {"Flag", "yes"},
        {"Shade", "shNone"},
        {"Shades", "[shLight,,shDeep]"},
        {"Shades", "[shLight"},
        {"Tint", "clNoSuchColour"},
        {"Buddy", "Nobody"},
        {"Buddy", "Root"},
        {"OnPing", "NoHandler"},
    };
    const std::string before = Editor("Count")->GetValue() + Editor("Shade")->GetValue();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " <- " + c.Typed);
        const std::string shown = Editor(c.Property)->GetValue();
        EXPECT_ANY_THROW(Editor(c.Property)->SetValue(c.Typed));
        EXPECT_EQ(Editor(c.Property)->GetValue(), shown);
    }
    EXPECT_EQ(Editor("Count")->GetValue() + Editor("Shade")->GetValue(), before);
    EXPECT_EQ(Designer.Changes, 0);
}

TEST_F(PropEditorTest, ValueListsOfferWhatTheKindAllows)
{
    const auto values = [this](const std::string& Property) {
        std::vector<std::string> list;
        auto editor = Editor(Property);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a lambda that returns
        // a value.
        EXPECT_TRUE(editor->GetAttributes().Contains(paValueList)) << Property;
        editor->GetValues([&list](const std::string& V) { list.push_back(V); });
        return list;
    };
    EXPECT_EQ(values("Shade"), (std::vector<std::string>{"shLight", "shDark", "shDeep"}));
    EXPECT_EQ(values("Flag"), (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(values("Buddy"), (std::vector<std::string>{"First", "Second"}));   // TSamples only, not the root
    EXPECT_EQ(values("OnPing"), (std::vector<std::string>{"Ping"}));
    const auto colours = values("Tint");
    EXPECT_EQ(colours.front(), "clBlack");
    EXPECT_NE(std::find(colours.begin(), colours.end(), "clBtnFace"), colours.end());
    EXPECT_FALSE(Editor("Count")->GetAttributes().Contains(paValueList));
}

TEST_F(PropEditorTest, EditStepsAValueListOn)
{
    auto shade = Editor("Shade");
    // One step ends at shDark, the second choice, so a new sample starts at shLight.
    shade->Edit();
    EXPECT_EQ(First->Shade(), shDark);
    First->SetShade(shDeep);
    Editor("Shade")->Edit();
    EXPECT_EQ(First->Shade(), shLight);   // wraps around
}

TEST_F(PropEditorTest, MultiSelectionEditsAllAndTellsWhetherTheyAgree)
{
    const TSelection both{First, Second};
    First->SetRatio(1.5);
    Second->SetRatio(2.5);
    First->SetShades({shDark});
    Second->SetShades({shDark, shDeep});
    // 1.5 against 2.5 disagree, and so do the two sets; Caption agrees because neither sample's
    // was touched.
    EXPECT_FALSE(Editor("Ratio", both)->AllEqual());
    EXPECT_FALSE(Editor("Shades", both)->AllEqual());
    EXPECT_TRUE(Editor("Caption", both)->AllEqual());
    EXPECT_EQ(Editor("Name", both), nullptr);   // a name is one component's
    EXPECT_EQ(Editor("Ratio", both)->GetComponent(1), Second);
    EXPECT_THROW(Editor("Ratio", both)->GetComponent(2), EListError);

    Editor("Ratio", both)->SetValue("3");
    EXPECT_EQ(First->Ratio(), 3.0);
    EXPECT_EQ(Second->Ratio(), 3.0);
    // Two components were written, yet the designer hears of a single change.
    EXPECT_EQ(Designer.Changes, 1);
    EXPECT_TRUE(Editor("Ratio", both)->AllEqual());

    // A set's element rows: each selected component keeps its other elements.
    std::vector<std::unique_ptr<TPropertyEditor>> elements;
    // The rows follow the order of the enumeration: 0 is shLight, 1 is shDark, 2 is shDeep. Only
    // Second holds shDeep, so that row disagrees, while shDark is in both sets.
    Editor("Shades", both)->GetProperties([&](std::unique_ptr<TPropertyEditor> E) {
        elements.push_back(std::move(E));
    });
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[2]->GetName(), "shDeep");
    EXPECT_FALSE(elements[2]->AllEqual());
    EXPECT_TRUE(elements[1]->AllEqual());
    // Adds shLight to each set separately: {shDark} becomes {shLight, shDark}, and {shDark,
    // shDeep} gains it too. Copying First's whole set to both would lose Second's shDeep.
    elements[0]->SetValue("True");
    EXPECT_EQ(First->Shades(), (TShades{shLight, shDark}));
    EXPECT_EQ(Second->Shades(), (TShades{shLight, shDark, shDeep}));
}

TEST_F(PropEditorTest, SubObjectRowsEditTheSubObject)
{
    auto font = Editor("Font");
    // The row shows the class name in parentheses; the font's values are edited in the nested
    // rows.
    EXPECT_EQ(font->GetValue(), "(TFont)");
    EXPECT_TRUE(font->GetAttributes().Contains(paSubProperties));
    std::vector<std::unique_ptr<TPropertyEditor>> nested;
    font->GetProperties([&](std::unique_ptr<TPropertyEditor> E) { nested.push_back(std::move(E)); });
    const auto size = std::find_if(nested.begin(), nested.end(), [](const auto& e) { return e->GetName() == "Size"; });
    // Fatal, since the next line dereferences the iterator.
    ASSERT_NE(size, nested.end());
    (*size)->SetValue("14");
    EXPECT_EQ(First->Font()->Size(), 14);
    for (const auto& e : nested)
        EXPECT_NE(e->GetPropType()->Kind(), tkMethod) << e->GetName();   // no Font.OnChange row
}

}   // namespace
