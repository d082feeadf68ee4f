// The designer's model: a form made, components dropped and named, typed
// values set through editors, the form file written and read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/form_test.h"
#include "vcl/classes/form_writer.h"
#include "vcl/designer/form_designer.h"
#include "vcl/designer/registry.h"
#include "vcl/widgets/panel.h"

using namespace vcl;

namespace {

class FormDesignerTest : public TFormTest {};

TEST_F(FormDesignerTest, DroppedComponentsGetFreeNamesAndRoundTrip)
{
    TFormDesigner designer;
    designer.NewForm(300, 200);
    EXPECT_FALSE(designer.IsModified());
    const TClassInfo* panel = GetClass("TPanel");
    TComponent* first = designer.DropComponent(panel, 10, 20);
    TComponent* second = designer.DropComponent(panel, 50, 60);
    EXPECT_EQ(first->Name(), "Panel1");
    EXPECT_EQ(second->Name(), "Panel2");
    EXPECT_TRUE(first->ComponentState().Contains(csDesigning));
    EXPECT_EQ(designer.Selection(), TSelection{second});
    EXPECT_TRUE(designer.IsModified());
    EXPECT_EQ(designer.ControlAt(55, 65), second);
    EXPECT_EQ(designer.ControlAt(5, 5), nullptr);

    designer.SetPropertyText("Panel1", "Caption", "Hello");
    designer.SetPropertyText("Panel1", "Font.Size", "12");
    designer.SetPropertyText("Form1", "Color", "clWhite");
    EXPECT_EQ(designer.PropertyText("Panel1", "font.size"), "12");
    EXPECT_THROW(designer.SetPropertyText("Panel1", "NoSuch", "1"), EComponentError);
    EXPECT_THROW(designer.SetPropertyText("Panel9", "Caption", "1"), EComponentError);
    EXPECT_THROW(designer.SetPropertyText("Panel1", "Left", "x"), EConvertError);

    const std::string path = TestOutputPath("FormDesignerTest.form.txt");
    designer.SaveToFile(path);
    EXPECT_FALSE(designer.IsModified());
    const std::string text = designer.FormText();
    EXPECT_EQ(text.find("Visible"), std::string::npos);   // showing it is the designer's doing

    TFormDesigner reopened;
    reopened.OpenFile(path);
    EXPECT_EQ(reopened.FormText(), text);
    EXPECT_EQ(reopened.PropertyText("Panel1", "Caption"), "Hello");
    EXPECT_EQ(reopened.UniqueName("TPanel"), "Panel3");
}

TEST_F(FormDesignerTest, AFileThatIsNoFormKeepsTheFormThatWasOpen)
{
    TFormDesigner designer;
    designer.NewForm();
    designer.DropComponent(GetClass("TPanel"), 1, 1);
    const std::string path = TestOutputPath("FormDesignerTest.panel.txt");
    std::unique_ptr<TPanel> lone(new TPanel(nullptr));
    lone->SetName("Lone");
    WriteComponentToFile(lone.get(), path);
    EXPECT_THROW(designer.OpenFile(path), EReadError);
    EXPECT_THROW(designer.OpenFile(path + ".missing"), EReadError);
    EXPECT_NE(designer.Form()->FindComponent("Panel1"), nullptr);
}

} // namespace
