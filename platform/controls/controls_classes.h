#pragma once
// The window layer's published types and classes. TControl publishes only
// its bounds (Left, Top, Width, Height), as every control stores them; the
// rest of a control's properties are published by the classes that show
// them (TForm here, TPanel in the widgets), so that a descendant that
// leaves a property unpublished does not inherit it.
#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/control_events.h"
#include "platform/controls/form.h"
#include "platform/graphics/graphics_classes.h"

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
inline TFont* PublishedFont(TControl& Control) { return Control.Font(); }
inline bool FontIsStored(TControl& Control) { return !Control.ParentFont(); }
inline bool ColorIsStored(TControl& Control) { return !Control.ParentColor(); }

// Registers TControl, TWinControl, TCustomControl, TForm and TTimer once
// (after the layers below); later calls do nothing.
void RegisterControlsClasses();

} // namespace vcl
