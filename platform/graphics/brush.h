#pragma once
// The brush a canvas fills areas and text backgrounds with.
#include <cstdint>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/graphics/colors.h"

namespace vcl {

enum TBrushStyle : uint8_t { bsSolid, bsClear };

class TBrush : public TPersistent {
public:
    TColor Color() const { return FColor; }
    // Also makes a clear brush solid again: a colour is set to be painted.
    void SetColor(TColor Value);
    // bsClear fills nothing: FillRect and FrameRect draw nothing, shapes get
    // only their outline, text keeps the background it is drawn on.
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

    // Fired after every change of a property.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    // From another TBrush: copies every property, then fires OnChange once
    // when anything differed.
    void Assign(const TPersistent* Source) override;

protected:
    virtual void Changed();

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TNotifyEvent FOnChange;
};

} // namespace vcl
