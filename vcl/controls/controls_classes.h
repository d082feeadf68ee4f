#pragma once
// The window layer's published types and classes. TControl publishes only
// its bounds (Left, Top, Width, Height) and Anchors, as every control
// stores them; the rest of a control's properties are published by the
// classes that show them (TForm here, TPanel in the widgets), so that a
// descendant that leaves a property unpublished does not inherit it.
#include "vcl/classes/typinfo.h"
#include "vcl/controls/control.h"
#include "vcl/controls/control_events.h"
#include "vcl/controls/form.h"
#include "vcl/controls/win_control.h"
#include "vcl/graphics/graphics_classes.h"

namespace vcl {

template <>
struct TTypeInfoOf<TAlign> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TAlignment> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TAnchorKind> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TAnchors> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TMouseEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TMouseMoveEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TMouseWheelEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TKeyEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TKeyPressEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TCloseEvent> {
    static const TTypeInfo* Get();
};

// A control's font as a published sub-object (Font() is overloaded):
//   .Property("Font", &PublishedFont, nullptr).Stored(&FontIsStored)
inline TFont* PublishedFont(TControl& Control)
{
    return Control.Font();
}
inline bool FontIsStored(TControl& Control)
{
    return !Control.ParentFont();
}
inline bool ColorIsStored(TControl& Control)
{
    return !Control.ParentColor();
}
inline TSizeConstraints* PublishedConstraints(TControl& Control)
{
    return Control.Constraints();
}
inline bool ConstraintsAreStored(TControl& Control)
{
    return !Control.Constraints()->Empty();
}
// A control that follows its parent's ShowHint stores none of its own.
inline bool ShowHintIsStored(TControl& Control)
{
    return !Control.ParentShowHint();
}
// A tab order means something only among the children of a parent.
inline bool TabOrderIsStored(TControl& Control)
{
    return Control.Parent() != nullptr;
}

// The properties that every standard control publishes, in the order form
// files write them: Align, Color, Constraints, Enabled, Font,
// Hint, ParentColor, ParentFont, ParentShowHint, PopupMenu, ShowHint,
// TabOrder, TabStop, Visible. A class publishes its own before or
// after them, as its setters need (an edit's AutoSize before its Font).
template <class T>
TClassBuilder<T>& PublishStandardProperties(TClassBuilder<T>& Builder, TColor DefaultColor, bool DefaultTabStop)
{
    return Builder.Property("Align", &TControl::Align, &TControl::SetAlign, alNone)
        .Property("Color", TypeInfoColor(), &TControl::Color, &TControl::SetColor, DefaultColor)
        .Stored(&ColorIsStored)
        .Property("Constraints", &PublishedConstraints, nullptr)
        .Stored(&ConstraintsAreStored)
        .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Property("Font", &PublishedFont, nullptr)
        .Stored(&FontIsStored)
        .Property("Hint", &TControl::Hint, &TControl::SetHint, std::string())
        .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
        .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
        .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu, static_cast<TComponent*>(nullptr))
        .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
        .Stored(&ShowHintIsStored)
        .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Stored(&TabOrderIsStored)
        .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, DefaultTabStop)
        .Property("Visible", &TControl::Visible, &TControl::SetVisible, true);
}

// Whether a control publishes the key events too.
enum class TKeyEvents { Without, With };

// The events every standard control publishes: OnClick, OnDblClick,
// OnEnter, OnExit, the key events where asked, and the mouse events.
template <class T>
TClassBuilder<T>& PublishStandardEvents(TClassBuilder<T>& Builder, TKeyEvents Keys)
{
    Builder.Property("OnClick", &TControl::OnClick, &TControl::SetOnClick)
        .Property("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick)
        .Property("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter)
        .Property("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit);
    if (Keys == TKeyEvents::With)
        Builder.Property("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown)
            .Property("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress)
            .Property("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
    return Builder.Property("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown)
        .Property("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove)
        .Property("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp);
}

// Registers TControl, TWinControl, TCustomControl, TForm and TTimer once
// (after the layers below); later calls do nothing.
void RegisterControlsClasses();

}   // namespace vcl
