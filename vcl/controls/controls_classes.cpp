#include "vcl/controls/controls_classes.h"

#include "vcl/controls/custom_control.h"
#include "vcl/controls/timer.h"

namespace vcl {

namespace {

void RegisterAll()
{
    RegisterClass<TSizeConstraints, TPersistent>("TSizeConstraints")
        .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
        .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
        .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
        .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
    RegisterClass<TControl, TComponent>("TControl")
        .Property("Left", &TControl::Left, &TControl::SetLeft)
        .Property("Top", &TControl::Top, &TControl::SetTop)
        .Property("Width", &TControl::Width, &TControl::SetWidth)
        .Property("Height", &TControl::Height, &TControl::SetHeight)
        .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop});
    RegisterClass<TWinControl, TControl>("TWinControl");
    RegisterClass<TCustomControl, TWinControl>("TCustomControl");
    RegisterClass<TForm, TCustomControl>("TForm")
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string())
        .Property("Color", TypeInfoColor(), &TControl::Color, &TControl::SetColor, clBtnFace)
        .Property("Constraints", &PublishedConstraints, nullptr)
        .Stored(&ConstraintsAreStored)
        .Property("Font", &PublishedFont, nullptr)
        .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Property("Visible", &TControl::Visible, &TControl::SetVisible, false)
        .Property("OnClick", &TControl::OnClick, &TControl::SetOnClick)
        .Property("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick)
        .Property("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown)
        .Property("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove)
        .Property("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp)
        .Property("OnResize", &TControl::OnResize, &TControl::SetOnResize)
        .Property("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown)
        .Property("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress)
        .Property("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp)
        .Property("OnClose", &TForm::OnClose, &TForm::SetOnClose)
        .Property("OnPaint", &TForm::OnPaint, &TForm::SetOnPaint)
        .Property("OnShow", &TForm::OnShow, &TForm::SetOnShow);
    RegisterClass<TTimer, TComponent>("TTimer")
        .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
        .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000u)
        .Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

template <class F>
const TTypeInfo* MethodInfo(const char* Name)
{
    // Each F gets its own static, so the Name of the first call for that type is the one that
    // stays.
    static const TTypeInfo info = TTypeInfo::Method<F>(Name);
    return &info;
}

}   // namespace

const TTypeInfo* TTypeInfoOf<TAlign>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight",
                                                                    "alClient"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TAlignment>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TAnchorKind>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TAnchors>::Get()
{
    static const TTypeInfo info = TTypeInfo::Set("TAnchors", TTypeInfoOf<TAnchorKind>::Get());
    return &info;
}

const TTypeInfo* TTypeInfoOf<TMouseEvent>::Get()
{
    return MethodInfo<TMouseEvent>("TMouseEvent");
}
const TTypeInfo* TTypeInfoOf<TMouseMoveEvent>::Get()
{
    return MethodInfo<TMouseMoveEvent>("TMouseMoveEvent");
}
const TTypeInfo* TTypeInfoOf<TMouseWheelEvent>::Get()
{
    return MethodInfo<TMouseWheelEvent>("TMouseWheelEvent");
}
const TTypeInfo* TTypeInfoOf<TKeyEvent>::Get()
{
    return MethodInfo<TKeyEvent>("TKeyEvent");
}
const TTypeInfo* TTypeInfoOf<TKeyPressEvent>::Get()
{
    return MethodInfo<TKeyPressEvent>("TKeyPressEvent");
}
const TTypeInfo* TTypeInfoOf<TCloseEvent>::Get()
{
    return MethodInfo<TCloseEvent>("TCloseEvent");
}

void RegisterControlsClasses()
{
    // The comma operator runs the two registrations from left to right, and the static's
    // initialization makes that happen once. If one of them throws, the static stays uninitialized
    // and the next call runs both again.
    static const bool registered = (RegisterGraphicsClasses(), RegisterAll(), true);
    (void)registered;
}

}   // namespace vcl
