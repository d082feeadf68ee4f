#pragma once
// TGraphicsObject: what a font, a pen and a brush share — a canvas or a
// control listens to OnChange to learn that one of its tools changed.
#include "vcl/classes/component.h"
#include "vcl/classes/events.h"

namespace vcl {

class TGraphicsObject : public TPersistent {
public:
    // Fired after every change of a property (a store of the same value is no change).
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    virtual void Changed()
    {
        if (FOnChange)
            FOnChange(this);
    }

private:
    TNotifyEvent FOnChange;
};

}   // namespace vcl
