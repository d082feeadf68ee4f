/*
 * Draws and drives a check box and a radio button that share one base. A press reaches Click,
 * which calls the virtual Toggle; that ends in SetState, which stores the state and repaints, and
 * only then does OnClick follow. Paint lays out the mark and the caption and leaves the picture to
 * the virtual PaintMark. Radio buttons have no group object: the group is gathered from the
 * parent's controls when needed, and SetState, ParentChanged and the arrow keys work on it to keep
 * one button checked and the tab stops in step.
 */
#include "vcl/widgets/check_box.h"

#include <algorithm>
#include <vector>

#include "vcl/controls/controls_classes.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

namespace {

// The offsets in both PaintMark methods are worked out for this size, so a change here needs them
// changed too.
constexpr int BoxSize = 13;
constexpr int CaptionGap = 4;   // between the box and the caption

// Checked is false for a grayed box as well as for an unchecked one, so a stored Checked could not
// bring back cbGrayed.
bool CheckedIsStored(TCustomCheckBox&)
{
    return false;   // State carries it
}

void RegisterAll()
{
    RegisterClass<TCustomCheckBox, TButtonControl>("TCustomCheckBox");
    auto checkBox = RegisterClass<TCheckBox, TCustomCheckBox>("TCheckBox");
    PublishStandardProperties(checkBox, clBtnFace, true)
        .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string())
        .Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked, false)
        .Stored(&CheckedIsStored)
        .Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, cbUnchecked);
    PublishStandardEvents(checkBox, TKeyEvents::With);
    // No State is published here, so Checked is stored the ordinary way.
    auto radio = RegisterClass<TRadioButton, TCustomCheckBox>("TRadioButton");
    PublishStandardProperties(radio, clBtnFace, true)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string())
        .Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked, false);
    PublishStandardEvents(radio, TKeyEvents::With);
}

// The radio buttons of Parent, in its order.
std::vector<TRadioButton*> RadioButtonsOf(const TWinControl* Parent)
{
    std::vector<TRadioButton*> group;
    // A null Parent ends the loop at once and gives an empty group.
    for (int i = 0; Parent && i < Parent->ControlCount(); ++i) {
        if (auto* r = dynamic_cast<TRadioButton*>(Parent->Controls(i)))
            group.push_back(r);
    }
    return group;
}

// Only the checked radio button of the group is a tab stop, all while none is.
void UpdateTabStops(const std::vector<TRadioButton*>& Group)
{
    // Of three buttons with the second checked, the tab stops become false, true, false; with none
    // checked, all three are true.
    const bool anyChecked = std::any_of(Group.begin(), Group.end(), [](const TRadioButton* r) { return r->Checked(); });
    for (TRadioButton* r : Group)
        r->SetTabStop(!anyChecked || r->Checked());
}

// A sunken square or disc: dark outer ring, white (or face-coloured) inside.
void DrawSunkenBox(TCanvas& Canvas, TRect Box, TColor Inside)
{
    // Box is a copy that each Frame3D call shrinks by a pixel a side, so the fill covers only what
    // the two rings leave: 9 by 9 of a 13 by 13 box.
    Frame3D(&Canvas, Box, clBtnShadow, clBtnHighlight, 1);
    Frame3D(&Canvas, Box, cl3DDkShadow, cl3DLight, 1);
    Canvas.Brush()->SetColor(Inside);
    Canvas.FillRect(Box);
}

}   // namespace

const TTypeInfo* TTypeInfoOf<TCheckBoxState>::Get()
{
    // The names carry no values of their own, so they must stay in the order of the enumerators.
    static const TTypeInfo info = TTypeInfo::Enumeration("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return &info;
}

void RegisterCheckBoxClasses()
{
    // The initializer of a local static runs once; the comma operator puts the layers below before
    // this file's classes.
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

// ---- TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetParentColor(true);
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (Value == FState)
        return;
    FState = Value;
    Invalidate();
}

void TCustomCheckBox::Click()
{
    // Toggle goes first so that an OnClick handler reads the new state. The guard keeps the base
    // Click from running on a control destroyed meanwhile.
    const TAliveGuard alive(this);
    Toggle();
    if (alive)
        TButtonControl::Click();
}

// The accelerator focuses the box as well as pressing it.
void TCustomCheckBox::AcceleratorPressed()
{
    // The press goes ahead even when the focus cannot be taken.
    if (CanFocus())
        SetFocus();
    Click();
}

// Measures the caption without its accelerator mark, in the font the canvas has now. The text
// starts at 13 + 4 = 17; in a control 97 wide, a caption of 60 ends at 77 and one of 100 is cut
// off at 97.
TRect TCustomCheckBox::CaptionRect(TCanvas& Canvas) const
{
    const TCaptionText caption = StripAccelerator(Caption());
    const TSize extent = Canvas.TextExtent(caption.Text);
    const int left = BoxSize + CaptionGap;
    const int top = (Height() - extent.cy) / 2;
    return TRect{left, top, std::min(left + extent.cx, Width()), top + extent.cy};
}

// box | caption | focus frame round the caption
void TCustomCheckBox::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(client);
    PaintMark(canvas, Bounds(0, (Height() - BoxSize) / 2, BoxSize, BoxSize));
    // PaintMark leaves its own colour in the brush, so the background is set again before the
    // caption is drawn.
    canvas.Brush()->SetColor(Color());
    canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    const TRect text = CaptionRect(canvas);
    DrawCaption(canvas, text, text.Left, text.Top, StripAccelerator(Caption()));
    if (Focused())
        canvas.DrawFocusRect(text.Inflate(1, 1).Intersect(client));
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner)
{
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::Toggle()
{
    switch (State()) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    // Grayed goes to unchecked whether or not AllowGrayed is still set, so a box grayed in code
    // can be left by a press.
    default: SetState(cbUnchecked); break;
    }
}

// A tick of seven columns, three pixels high each: down for three, up for four.
void TCheckBox::PaintMark(TCanvas& Canvas, const TRect& Box)
{
    const bool grey = State() == cbGrayed || !Enabled();
    DrawSunkenBox(Canvas, Box, grey || Pressed() ? clBtnFace : clWindow);
    if (State() == cbUnchecked)
        return;
    Canvas.Brush()->SetColor(grey ? clGrayText : clWindowText);
    for (int column = 0; column < 7; ++column) {
        // The tops run 2, 3, 4, 3, 2, 1, 0 for columns 0 to 6. With the offset of 3, the tick
        // covers pixels 3 to 9 both ways, which centres it in the box.
        const int top = column < 3 ? column + 2 : 6 - column;
        Canvas.FillRect(Bounds(Box.Left + 3 + column, Box.Top + 3 + top, 1, 3));
    }
}

// ---- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TCustomCheckBox(AOwner)
{
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetState(TCheckBoxState Value)
{
    // Mapped before the comparison, so that graying an unchecked button counts as no change.
    if (Value == cbGrayed)
        Value = cbUnchecked;   // a radio button is on or off
    if (Value == State())
        return;
    // This button's state is stored first, then the others are cleared, and the tab stops come
    // last because they are worked out from the final states.
    TCustomCheckBox::SetState(Value);
    if (Value == cbChecked)
        UncheckOthers();
    UpdateTabStops(Group());
}

void TRadioButton::UncheckOthers()
{
    for (TRadioButton* other : Group()) {
        // The base setter is named outright to bypass the override, which would work out the tab
        // stops again for each button; the callers do that once afterwards.
        if (other != this)
            other->TCustomCheckBox::SetState(cbUnchecked);
    }
}

// Without a parent the group is this button alone, so callers need no null check.
std::vector<TRadioButton*> TRadioButton::Group()
{
    return Parent() ? RadioButtonsOf(Parent()) : std::vector<TRadioButton*>{this};
}

// The group left and the group joined both keep one tab stop.
void TRadioButton::ParentChanged(TWinControl* OldParent)
{
    TCustomCheckBox::ParentChanged(OldParent);
    if (OldParent && !OldParent->ComponentState().Contains(csDestroying))
        UpdateTabStops(RadioButtonsOf(OldParent));
    if (Checked())   // the new group keeps one checked radio button at most: this one
        UncheckOthers();
    UpdateTabStops(Group());
}

// Pressing a checked button leaves it checked, but Click still goes on to the base and OnClick.
void TRadioButton::Toggle()
{
    SetChecked(true);
}

void TRadioButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomCheckBox::KeyDown(Key, Shift);
    const bool forward = Key == VK_DOWN || Key == VK_RIGHT;
    if (!forward && Key != VK_UP && Key != VK_LEFT)
        return;
    std::vector<TRadioButton*> group = Group();
    // Buttons that cannot take the focus are passed over. This one is kept regardless, so the
    // search below finds it and count is at least 1.
    std::erase_if(group, [this](const TRadioButton* r) { return r != this && !r->CanFocus(); });
    const auto at = std::find(group.begin(), group.end(), this) - group.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // A step back is made as count - 1 steps on, which keeps the sum from going negative: of 3
    // buttons, Up at 0 gives (0 + 2) % 3 = 2.
    TRadioButton* next = group[static_cast<size_t>((at + (forward ? 1 : count - 1)) % count)];
    // The arrow counts as used even when there is no other button to go to.
    Key = 0;
    if (next == this)
        return;
    next->SetFocus();
    // Click checks the button through Toggle and fires its OnClick, just as a press would.
    next->Click();
}

void TRadioButton::PaintMark(TCanvas& Canvas, const TRect& Box)
{
    Canvas.Brush()->SetColor(clBtnShadow);
    Canvas.Pen()->SetColor(clBtnShadow);
    // The disc of 12 is covered by one of 10 set in by 1, leaving a thin ring; the dot of 4 at
    // offset 4 is centred, as 4 + 4 + 4 = 12. Pen and brush share a colour each time, so the
    // outline merges with its disc.
    Canvas.Polygon(DiscPolygon({Box.Left, Box.Top}, BoxSize - 1));
    const TColor inside = !Enabled() || Pressed() ? clBtnFace : clWindow;
    Canvas.Brush()->SetColor(inside);
    Canvas.Pen()->SetColor(inside);
    Canvas.Polygon(DiscPolygon({Box.Left + 1, Box.Top + 1}, BoxSize - 3));
    if (!Checked())
        return;
    const TColor dot = Enabled() ? clWindowText : clGrayText;
    Canvas.Brush()->SetColor(dot);
    Canvas.Pen()->SetColor(dot);
    Canvas.Polygon(DiscPolygon({Box.Left + 4, Box.Top + 4}, 4));
}

}   // namespace vcl
