#pragma once
// TSizeConstraints: the smallest and largest width and height a control
// may take; 0 sets no bound. Every size given to the control (in code, by
// alignment, by anchors, by the person resizing a form) is held inside
// them; a new bound applies to the size the control has at once.
#include "vcl/classes/component.h"
#include "vcl/classes/events.h"

namespace vcl {

class TSizeConstraints : public TPersistent {
public:
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { Change(FMinWidth, Value); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value) { Change(FMinHeight, Value); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { Change(FMaxWidth, Value); }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value) { Change(FMaxHeight, Value); }

    // Width held in its bounds; a maximum below the minimum gives way to it.
    int ConstrainWidth(int Width) const { return Constrain(Width, FMinWidth, FMaxWidth); }
    int ConstrainHeight(int Height) const { return Constrain(Height, FMinHeight, FMaxHeight); }
    bool Empty() const { return !FMinWidth && !FMinHeight && !FMaxWidth && !FMaxHeight; }

    void Assign(const TPersistent* Source) override;

    // Fired after a bound changed (the control applies it).
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    static int Constrain(int Value, int Min, int Max);
    void Change(int& Field, int Value);

    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
    TNotifyEvent FOnChange;
};

}   // namespace vcl
