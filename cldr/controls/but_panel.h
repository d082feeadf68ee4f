#pragma once
// TButPanel: a panel that works as an auto-repeating push button with a
// picture on it.
//   left press inside  -> pressed look, OnTick at once, repeat timer starts
//   held               -> OnTick every AutoRepeat ms
//   release (anywhere) -> pressed look off, timer stops, no tick
//   press on the edge (x = 0, y = 0) or beyond -> timer stops, look off,
//                         no more ticks, and the press goes no further
// A press while already down, or in the designer, does nothing of its own.
// A quick second click counts as a press of its own.
// Setting Down from code changes only the look.
#include <cstdint>

#include "vcl/classes/events.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/widgets/panel.h"

namespace cldr {

class TButPanel;

// What MDisp needs of a panel's owner: its arrows by Tag. The composite
// calendar is that owner, and the panel knows it only by this, so that the
// panel's files stand below the composite's.
class TArrowOwner {
public:
    // The arrow with that Tag (1..6), nullptr for another.
    virtual TButPanel* Arrow(int Tag) const = 0;

protected:
    ~TArrowOwner() = default;
};

class TButPanel : public vcl::TCustomPanel {
public:
    // The id of the repeat timer on the panel's window.
    static constexpr vcl::UINT RepeatTimerId = 1;

    // Raised, no caption, the parent's colour, AutoRepeat 300 ms.
    explicit TButPanel(vcl::TComponent* AOwner);
    // Stops a running repeat timer first.
    ~TButPanel() override;

    // Milliseconds between ticks while held; a change takes effect at the
    // next press. Values below 0 count as 0 (the timer's shortest period).
    int AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(int Value) { FAutoRepeat = Value; }
    // The pressed look: the inner bevel lowered.
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    // Stored for the user; the panel never reads it.
    bool ExternalState() const { return FExternalState; }
    void SetExternalState(bool Value) { FExternalState = Value; }
    // The picture, drawn centred and opaque over the panel. SetGlyph copies
    // the bitmap (nullptr empties the picture), so later changes to it do
    // not show; GetGlyph gives the panel's own copy.
    vcl::TBitmap* GetGlyph() { return &FGlyph; }
    void SetGlyph(vcl::TBitmap* Value);

    const vcl::TNotifyEvent& OnTick() const { return FOnTick; }
    void SetOnTick(vcl::TNotifyEvent Value) { FOnTick = std::move(Value); }

    // Hands a left-button press or release (a point on this panel) on to
    // the composite calendar's arrow under that point: posted, so the
    // target handles it later from the queue. Returns the target's window,
    // or 0 for another message, a panel without owner, or no other arrow
    // there. Raises EInvalidCast when the owner is no TArrowOwner.
    vcl::HWND MDisp(const vcl::TMessage& Message);

    void WndProc(vcl::TMessage& Message) override;

protected:
    void Paint() override;

private:
    // Handles a left press; false when the press is swallowed here.
    bool LeftButtonDown(const vcl::TMessage& Message);
    void StopRepeat();
    vcl::HWND Window();   // 0 while the panel has no window

    vcl::TBitmap FGlyph;
    int FAutoRepeat = 300;
    bool FDown = false;
    bool FExternalState = false;
    vcl::UINT FTimerId = 0;   // 0 while no repeat timer runs
    vcl::TNotifyEvent FOnTick;
};

// Registers TButPanel with its published properties (after the layers
// below) once; later calls do nothing.
void RegisterButPanelClasses();

}   // namespace cldr
