#pragma once
// TForm: a top-level window with its own back buffer, into which it and its
// controls paint. It keeps the focus among its controls: moving it sends
//   WM_KILLFOCUS to the old control, WM_SETFOCUS to the new one, then
//   CM_EXIT to each control that held the old one but not the new one, innermost first,
//   CM_ENTER to each control that holds the new one but not the old one, outermost first.
// A form starts hidden; Show makes it visible and the active form, which
// gets the keys.
//
// ShowModal shows the form and runs the loop until ModalResult is set (a
// button's ModalResult, Close: mrCancel, the application ending: mrCancel),
// then asks OnClose (caNone keeps the form open) and hides it. Meanwhile
// input reaches only this form and its popups.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/device_context.h"

namespace vcl {

enum TCloseAction : uint8_t { caNone, caHide };

// What ended a modal form: the button a person chose.
using TModalResult = int;
enum : TModalResult {
    mrNone = 0,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrAll,
    mrNoToAll,
    mrYesToAll,
};
// What kind of top-level window a form is: a form of its own, or a popup
// (popup_window.h) that shows over another window without taking the keys.
enum TWindowKind : uint8_t { wkForm, wkPopupMenu, wkTooltip };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // A form keeps a back buffer of 4 bytes a pixel, so its size is
    // bounded: at most MaxFormSide pixels on a side (what common graphics
    // drivers take for one texture, twice an 8K screen's width) and
    // MaxFormPixels in all (a 256 MB buffer, eight 4K screens). A larger
    // size raises EInvalidOperation and leaves the bounds as they were.
    static constexpr int MaxFormSide = 16384;
    static constexpr int64_t MaxFormPixels = int64_t{1} << 26;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    virtual TWindowKind WindowKind() const { return wkForm; }

    // Asks OnClose (caHide by default), then hides the form; closing the
    // application's main form ends Run. A modal form's Close sets
    // ModalResult to mrCancel instead, and its loop asks OnClose.
    void Close();

    // Raises EInvalidOperation for a form already shown or inside another
    // control. Returns the ModalResult that ended the loop; mrCancel when
    // the form was freed meanwhile.
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    // The control with the focus, nullptr when the form itself has it.
    TWinControl* ActiveControl() const { return FFocused; }
    // Moves the focus to Control (nullptr: to the form itself); on a hidden
    // form, Control takes the focus when the form is shown.
    void SetActiveControl(TWinControl* Control);
    // Moves the focus to the tab stop after (or before) Current, in tab
    // order through nested controls, wrapping around.
    void SelectNext(TWinControl* Current, bool GoForward);

    // The back buffer as painted so far. A form has none until it is shown
    // or this is asked for; then it gets one of the form's size.
    const TPixelSurface& Pixels() const;
    // Paints what waits to be painted, then copies the form's pixels with
    // the popups open over it, as the screen shows them.
    void PaintTo(TBitmap& Bitmap);
    // PNG or BMP by the extension (see TBitmap::SaveToFile).
    void SaveToFile(const std::string& Path);

    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
    const TCloseEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }

protected:
    void Paint() override;
    TPixelSurface* BackBuffer() override { return &FBuffer; }
    // Only a form without a parent has a window of its own on the screen:
    // one put inside another control shows there, as a control does.
    void VisibleChanged() override;
    void ParentChanged(TWinControl* OldParent) override;
    void WMSize(TMessage& Message) override;
    void WMClose(TMessage& Message) override;

private:
    friend class TWinControl;

    void SetFocusedControl(TWinControl* Control);
    // Fires OnClose; true when the form may go (caHide).
    bool CloseQuery();
    // The modal loop's end, once ModalResult is set: false when OnClose kept the form.
    bool CloseModal();
    // Copies the open popups that lie over the form into its picture.
    void DrawPopupsOver(TBitmap& Bitmap) const;
    // Gives the back buffer the form's size.
    void SizeBuffer();
    // The tab stops inside Parent that can take the focus, depth first in tab order.
    static void CollectTabStops(const TWinControl* Parent, std::vector<TWinControl*>& List);
    // Control leaves the form: the focus must not stay inside it.
    void ControlRemoved(const TControl* Control);

    TWinControl* FFocused = nullptr;
    unsigned FFocusMoves = 0;    // tells a focus chain that a handler moved the focus again
    bool FFocusOnShow = false;   // FFocused was chosen while hidden: it gets WM_SETFOCUS on show
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    TPixelSurface FBuffer;
    TNotifyEvent FOnShow, FOnPaint;
    TCloseEvent FOnClose;
};

}   // namespace vcl
