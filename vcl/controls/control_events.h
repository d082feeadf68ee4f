#pragma once
// Input vocabulary of the controls: mouse buttons, the shift state, and the
// event types that carry them.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>

#include "vcl/controls/messages.h"
#include "vcl/graphics/types.h"
#include "vcl/classes/set.h"

namespace vcl {

class TObject;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateFlag: the modifier keys and mouse buttons held, and
// ssDouble for the second press of a double click.
using TShiftState = TSet<TShiftStateFlag, 7>;

// The MK_ flags of a mouse message as a shift state (Alt is not among them:
// it comes from the keyboard state).
TShiftState KeysToShiftState(WPARAM Keys);
// The MK_ flags of a shift state.
WPARAM ShiftStateToKeys(TShiftState Shift);

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Handled set to true stops the wheel message from reaching the parent.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// Key set to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

}   // namespace vcl
