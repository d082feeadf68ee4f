/*
 * Implements a panel that draws itself as nested rings around a captioned face: outer bevel,
 * border, inner bevel. Each setter stores a changed value and asks for a repaint, and Paint
 * derives the whole picture from the fields each time. Paint covers the full client area, which is
 * why the background is not erased separately. Registration publishes the properties on TPanel,
 * while TCustomPanel is registered without any.
 */
#include "vcl/widgets/panel.h"

#include <algorithm>

#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/canvas.h"

namespace vcl {

namespace {

// Bevels and borders wider than this cover any panel; the bound keeps the
// rings' arithmetic in range.
constexpr int MaxRingWidth = 1 << 24;

// Draws a ring of Width pixels and shrinks Rect to what lies inside it. With bvNone Rect stays
// whole, so a missing bevel takes no room. Raised and lowered differ only in which edges get the
// light colour.
void DrawBevel(TCanvas& Canvas, TRect& Rect, TBevelCut Cut, int Width)
{
    if (Cut == bvNone)
        return;
    const bool raised = Cut == bvRaised;
    Frame3D(&Canvas, Rect, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, Width);
}

void RegisterAll()
{
    // The ancestor goes first, as TPanel's registration names it.
    RegisterClass<TCustomPanel, TCustomControl>("TCustomPanel");
    auto panel = RegisterClass<TPanel, TCustomPanel>("TPanel");
    PublishStandardProperties(panel, clBtnFace, false)
        .Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter)
        .Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone)
        .Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised)
        .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
        .Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth, 0)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string());
    PublishStandardEvents(panel, TKeyEvents::Without).Property("OnResize", &TControl::OnResize, &TControl::SetOnResize);
}

}   // namespace

const TTypeInfo* TTypeInfoOf<TBevelCut>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TBevelCut", {"bvNone", "bvLowered", "bvRaised"});
    return &info;
}

void RegisterPanelClasses()
{
    // The comma expression registers the base controls before the panels, and the static makes it
    // happen only once.
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle({csAcceptsControls, csClickEvents, csDoubleClicks});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    if (Value == FBevelInner)
        return;
    FBevelInner = Value;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    if (Value == FBevelOuter)
        return;
    FBevelOuter = Value;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value)
{
    // Clamped before the comparison, so setting 0 on a panel of width 1 changes nothing and does
    // not repaint. Unlike the border, a bevel width is at least 1; bvNone is the way to have no
    // bevel.
    Value = std::clamp(Value, 1, MaxRingWidth);
    if (Value == FBevelWidth)
        return;
    FBevelWidth = Value;
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value)
{
    Value = std::clamp(Value, 0, MaxRingWidth);
    if (Value == FBorderWidth)
        return;
    FBorderWidth = Value;
    Invalidate();
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = *Canvas();
    // Each ring leaves inner smaller for the next. A panel of 185 by 41 with both bevels 1 wide
    // and a border of 3 keeps a face of 175 by 31.
    TRect inner = ClientRect();
    DrawBevel(canvas, inner, FBevelOuter, FBevelWidth);
    if (FBorderWidth > 0)
        Frame3D(&canvas, inner, Color(), Color(), FBorderWidth);
    DrawBevel(canvas, inner, FBevelInner, FBevelWidth);
    canvas.Brush()->SetColor(Color());
    if (Caption().empty()) {
        canvas.FillRect(inner);
        return;
    }
    // Left alignment needs no flag of its own.
    TTextFormat format{tfVerticalCenter};
    if (FAlignment == taCenter)
        format.Include(tfCenter);
    else if (FAlignment == taRightJustify)
        format.Include(tfRight);
    canvas.TextRect(inner, Caption(), format);   // fills the face around the caption too
}

// Empty on purpose: Paint fills every pixel, and erasing first would only add flicker.
void TCustomPanel::EraseBackground(HDC) {}

void TCustomPanel::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    // The caption is drawn by Paint, so a new text shows only after a repaint.
    Invalidate();
}

}   // namespace vcl
