#pragma once
// TGroupBox: an etched frame with a caption in its top edge, around the
// controls placed on it (radio buttons on it form a group of their own).
// Aligned children fill the inside of the frame, below the caption. The
// caption's accelerator (Alt + key, or the key alone while a button has
// the focus) focuses the first control inside that can take the focus.
#include "vcl/controls/custom_control.h"

namespace vcl {

class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) const override;
    void Dispatch(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

private:
    int CaptionHeight() const;
};

// Registers TGroupBox (after the layers below) once; later calls do nothing.
void RegisterGroupBoxClasses();

}   // namespace vcl
