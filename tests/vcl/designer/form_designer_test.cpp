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

// Tells whether it was in the designer when a form file set its property and
// when its loading ended.
class TDesignWatcher : public TComponent {
public:
    using TComponent::TComponent;
    int Mark() const { return FMark; }
    void SetMark(int Value)
    {
        FMark = Value;
        DesigningWhenSet = ComponentState().Contains(csDesigning);
    }
    bool DesigningWhenSet = false, DesigningWhenLoaded = false;

protected:
    void Loaded() override
    {
        TComponent::Loaded();
        DesigningWhenLoaded = ComponentState().Contains(csDesigning);
    }

private:
    int FMark = 0;
};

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

// A component read into the designer is designed while it is read, as one
// dropped from the palette is: a component that works a database or fires
// events only at run time must not do so while the designer reads it.
TEST_F(FormDesignerTest, AFormIsReadInDesignMode)
{
    static const bool registered = (RegisterClass<TDesignWatcher, TComponent>("TDesignWatcher")
                                        .Property("Mark", &TDesignWatcher::Mark, &TDesignWatcher::SetMark),
                                    true);
    (void)registered;
    const std::string path = TestOutputPath("FormDesignerTest.watcher.txt");
    {
        TFormDesigner made;
        made.NewForm();
        made.DropComponent(GetClass("TDesignWatcher"), 0, 0);
        made.SetPropertyText("DesignWatcher1", "Mark", "7");
        made.SaveToFile(path);
    }
    TFormDesigner designer;
    designer.OpenFile(path);
    auto* watcher = dynamic_cast<TDesignWatcher*>(designer.ComponentNamed("DesignWatcher1"));
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->Mark(), 7);
    EXPECT_TRUE(watcher->DesigningWhenSet);
    EXPECT_TRUE(watcher->DesigningWhenLoaded);
    EXPECT_TRUE(designer.Form()->ComponentState().Contains(csDesigning));
    EXPECT_EQ(designer.Form()->Owner(), nullptr);   // the form is the designer's, owned by nobody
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

}   // namespace
