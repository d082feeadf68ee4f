// Reading forms: a size that would need an unbounded back buffer is refused
// with the line at fault, and a form read in bulk keeps its windows, tab
// order and names as they were written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/classes/form_reader.h"
#include "vcl/controls/controls_classes.h"
#include "vcl/controls/winapi.h"
#include "vcl/widgets/widgets_classes.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

class FormLoadTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterControlsClasses();
        RegisterWidgetsClasses();   // panels for the bulk read
    }
};

TEST_F(FormLoadTest, ATooLargeFormIsAReadErrorOnItsLine)
{
    struct TCase {
        const char* Properties;   // from line 2 on
        int Line;
    };
    const TCase cases[] = {
        {"Width = 2147483647", 2},
        {"Left = 0\nHeight = 2147483647", 3},
        {"Width = 30000\nHeight = 30000", 2},
        {"Width = 16385", 2},
        {"Width = 16384\nHeight = 4097", 3},   // each side allowed, the pixels not
        {"Height = 16384\nWidth = 4097", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Properties);
        const std::string text = std::string("object F: TForm\n") + c.Properties + "\nend\n";
        try {
            ReadComponentFromText(text);
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Line(), c.Line) << e.what();
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
        }
    }
}

TEST_F(FormLoadTest, SizesUpToTheBoundReadAndLargerOnesLeaveTheFormAsItWas)
{
    auto wide = ReadComponentFromText("object F: TForm\nWidth = 16384\nHeight = 16\nend\n");
    EXPECT_EQ(static_cast<TForm*>(wide.get())->Pixels().Width(), 16384);
    auto none = ReadComponentFromText("object F: TForm\nWidth = -2147483648\nend\n");
    EXPECT_EQ(static_cast<TForm*>(none.get())->Width(), 0);

    EXPECT_THROW(Form()->SetBounds(5, 5, 100000, 10), EInvalidOperation);
    EXPECT_EQ(Form()->BoundsRect(), Bounds(0, 0, 320, 240));
    EXPECT_EQ(Form()->Pixels().Width(), 320);
    EXPECT_THROW(ReadComponentInto(Form(), "object F: TForm\nCaption = 'kept'\nHeight = 99999\nend\n"), EReadError);
    EXPECT_EQ(Form()->Height(), 240);
}

// Many children read at once: each window on top of the one before, the tab
// order and the names as written.
TEST_F(FormLoadTest, ABulkReadKeepsWindowOrderTabOrderAndNames)
{
    constexpr int Count = 300;
    std::string text = "object F: TForm\nWidth = 100\nHeight = 100\n";
    for (int i = 0; i < Count; ++i) {
        text += "object C" + std::to_string(i) +
                ": TPanel\nLeft = 0\nTop = 0\nWidth = 50\nHeight = 50\n"
                "TabOrder = " +
                std::to_string(i) + "\nend\n";
    }
    text += "end\n";
    auto root = ReadComponentFromText(text);
    auto* form = static_cast<TForm*>(root.get());
    form->Show();
    ProcessMessages();

    const TWindowEntry* entry = Application()->WindowTable().Find(form->Handle());
    ASSERT_EQ(entry->Children.size(), static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        auto* c = static_cast<TWinControl*>(form->Controls(i));
        EXPECT_EQ(c->Name(), "C" + std::to_string(i));
        EXPECT_EQ(entry->Children[static_cast<size_t>(i)], c->Handle());
        EXPECT_EQ(c->TabOrder(), i);
        EXPECT_EQ(form->FindComponent("c" + std::to_string(i)), c);
    }
    const HWND top = Application()->WindowTable().HitTest(form->Handle(), {10, 10});
    EXPECT_EQ(top, static_cast<TWinControl*>(form->Controls(Count - 1))->Handle());
}

// A container filled before it has a window makes its children's windows in
// order when it gets one.
TEST_F(FormLoadTest, AContainerGivenAWindowLaterStacksItsChildrenInOrder)
{
    auto box = std::make_unique<TProbe>(nullptr, Bounds(0, 0, 100, 100), "Box");
    TProbe* kids[3];
    for (int i = 0; i < 3; ++i)
        kids[i] = new TProbe(box.get(), Bounds(10, 10, 30, 30));
    EXPECT_FALSE(kids[0]->HandleAllocated());
    box->SetParent(Form());
    const TWindowEntry* entry = Application()->WindowTable().Find(box->Handle());
    ASSERT_EQ(entry->Children.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entry->Children[static_cast<size_t>(i)], kids[i]->Handle());
    box->SetParent(nullptr);
}

}   // namespace
