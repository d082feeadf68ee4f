#pragma once
// Input vocabulary of the controls: mouse buttons, the shift state, and the
// event types that carry them.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>

#include "platform/controls/messages.h"
#include "platform/graphics/types.h"

namespace vcl {

class TObject;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateFlag: the modifier keys and mouse buttons held, and
// ssDouble for the second press of a double click.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftStateFlag> Flags)
    {
        for (TShiftStateFlag f : Flags)
            Include(f);
    }

    constexpr bool Contains(TShiftStateFlag F) const { return (FBits & Bit(F)) != 0; }
    constexpr void Include(TShiftStateFlag F) { FBits = static_cast<uint8_t>(FBits | Bit(F)); }
    constexpr void Exclude(TShiftStateFlag F) { FBits = static_cast<uint8_t>(FBits & ~Bit(F)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }
    friend constexpr TShiftState operator+(TShiftState A, TShiftState B)
    {
        A.FBits = static_cast<uint8_t>(A.FBits | B.FBits);
        return A;
    }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
    static constexpr uint8_t Bit(TShiftStateFlag F) { return static_cast<uint8_t>(1u << F); }
    uint8_t FBits = 0;
};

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

} // namespace vcl
