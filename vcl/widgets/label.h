#pragma once
// TLabel: a caption on its parent's colour, in rows: the caption's lines
// ("\n" ends one), with WordWrap also broken to the label's width. Each
// row is placed by Alignment. With AutoSize (the default) the label takes
// the size its text needs: the widest row and every row's height, or,
// with WordWrap, its own width and the rows' height. The caption's & marks
// an accelerator (unless ShowAccelChar is off: then it is shown as it
// stands): Alt + that key anywhere on the form (or the key alone while a
// button has the focus) focuses FocusControl. Disabled, the text
// is grey. A label never takes the focus.
#include "vcl/controls/custom_control.h"
#include "vcl/controls/win_control.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

class TLabel : public TCustomControl {
public:
    explicit TLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    // A reference only: cleared when that control goes away.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

private:
    // Gives the label the size of its text, when AutoSize holds.
    void AdjustSize();
    TCaptionText ShownCaption() const;

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    bool FAdjusting = false;
    TWinControl* FFocusControl = nullptr;
};

// Registers TLabel (after the layers below) once; later calls do nothing.
void RegisterLabelClasses();

}   // namespace vcl
