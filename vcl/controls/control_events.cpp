#include "vcl/controls/control_events.h"

namespace vcl {

namespace {

struct TKeyFlag {
    WPARAM Key;
    TShiftStateFlag Flag;
};
// ssAlt and ssDouble have no row here, so ShiftStateToKeys drops them.
constexpr TKeyFlag KeyFlags[] = {
    {MK_SHIFT, ssShift}, {MK_CONTROL, ssCtrl}, {MK_LBUTTON, ssLeft}, {MK_RBUTTON, ssRight}, {MK_MBUTTON, ssMiddle},
};

}   // namespace

TShiftState KeysToShiftState(WPARAM Keys)
{
    TShiftState shift;
    for (const TKeyFlag& f : KeyFlags) {
        if (Keys & f.Key)
            shift.Include(f.Flag);
    }
    return shift;
}

WPARAM ShiftStateToKeys(TShiftState Shift)
{
    WPARAM keys = 0;
    for (const TKeyFlag& f : KeyFlags) {
        if (Shift.Contains(f.Flag))
            keys |= f.Key;
    }
    return keys;
}

}   // namespace vcl
