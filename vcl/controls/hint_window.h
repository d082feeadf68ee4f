#pragma once
// THintWindow: the application's one hint, a tooltip under the pointer that
// shows the Hint of the control it rests on (or of the nearest parent with
// one) while that control's ShowHint holds and it is not being designed,
// in the hint's own font (the default one, whatever the control's).
//   the pointer comes to a control      -> the hint shows after HintPause
//   the pointer moves on to another one (or its control's Hint changes
//   under it) while a hint shows        -> that hint after HintShortPause
//   shown                               -> hidden after HintHidePause
//   a press, a key, the wheel           -> hidden, and shown again only once
//                                          the pointer has left the control
//   the pointer leaves our windows      -> hidden
#include <string>

#include "vcl/controls/popup_window.h"

namespace vcl {

class THintWindow : public TPopupWindow {
public:
    static constexpr UINT HintPause = 500;   // milliseconds
    static constexpr UINT HintShortPause = 50;
    static constexpr UINT HintHidePause = 2500;

    explicit THintWindow(TComponent* AOwner);

    // The text a hint over Control shows; empty when it shows none.
    static std::string HintOf(const TControl* Control);
    // The pointer moved, and is over Control (nullptr: over none of ours).
    void PointerOver(TControl* Control);
    void Cancel();

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void WMTimer(TMessage& Message) override;

private:
    void SetHintControl(TControl* Control);
    void ShowHintNow();

    TControl* FControl = nullptr;   // whose hint waits or shows
    std::string FHintText;          // the hint it had then
    bool FCancelled = false;        // FControl's hint stays away until the pointer leaves it
};

}   // namespace vcl
