#pragma once
// The application's windows: for each handle its control, its rectangle in
// the parent's client area, visibility, enabled state, children in z-order
// (bottom first) and the part of it waiting to be painted. Handles are never
// reused, so a stale handle finds nothing instead of a stranger's window.
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/controls/messages.h"
#include "vcl/graphics/device_context.h"
#include "vcl/graphics/types.h"

namespace vcl {

class TComponent;
class TWinControl;

using TWndMethod = std::function<void(TMessage& Message)>;

// One window of the table: the control (or the handler) behind it, and its state.
struct TWindowEntry {
    TWinControl* Control = nullptr;          // null for a hidden helper window
    TWndMethod Method;                       // handles a helper window's messages
    const TComponent* Component = nullptr;   // whom a helper window serves, when one does
    HWND Parent = 0;
    std::vector<HWND> Children;   // bottom first
    TRect Bounds;                 // in the parent's client coordinates
    bool Visible = false;
    bool Enabled = true;
    TRect Invalid;                      // client coordinates; empty when nothing waits
    TRect Update;                       // while WM_PAINT runs: the part being painted
    TPixelSurface* Surface = nullptr;   // a top-level window's back buffer
    // A top-level window's: what was drawn there outside paint passes (top-
    // level coordinates), to be shown with the next frame.
    TRect Unpresented;
};

// Every window of the application by handle, with hit tests and the parts waiting to be painted.
class TWindowTable {
public:
    TWindowTable() = default;
    TWindowTable(const TWindowTable&) = delete;   // FFound points into this table's entries
    TWindowTable& operator=(const TWindowTable&) = delete;

    HWND Create(TWinControl* Control, HWND Parent, const TRect& Bounds, bool Visible, bool Enabled);
    HWND CreateHidden(TWndMethod Method, const TComponent* Component = nullptr);
    // Removes the window and its descendants; Before runs for each of them,
    // children first, while the entry still exists.
    void Destroy(HWND Wnd, const std::function<void(HWND)>& Before);

    TWindowEntry* Find(HWND Wnd);
    const TWindowEntry* Find(HWND Wnd) const;
    bool Exists(HWND Wnd) const { return Find(Wnd) != nullptr; }
    // Top-level windows in creation order.
    const std::vector<HWND>& Roots() const { return FRoots; }

    // Moves the window under NewParent (0: top level), on top of its siblings.
    void SetParent(HWND Wnd, HWND NewParent);
    // Within the siblings: 0 is the bottom; the index is clamped.
    void SetZOrder(HWND Wnd, size_t Index);

    HWND Root(HWND Wnd) const;
    // The client area's top-left corner in the top-level window's coordinates.
    TPoint ClientOrigin(HWND Wnd) const;
    // The window and its ancestors all visible.
    bool IsShowing(HWND Wnd) const;
    // The part of the window its ancestors leave visible, in top-level
    // coordinates; empty when it or an ancestor is hidden.
    TRect VisibleRect(HWND Wnd) const;
    // The deepest visible, enabled window under P (top-level coordinates of
    // Root); 0 when P is outside Root or Root is hidden or disabled.
    HWND HitTest(HWND Root, TPoint P) const;

    // Adds R (client coordinates; nullptr: the whole window) to what waits
    // to be painted.
    void Invalidate(HWND Wnd, const TRect* R);
    // True when anything was invalidated since the last TakePaintRequest.
    bool TakePaintRequest();
    // Asks for another paint pass (for windows that wait with their Invalid kept).
    void RequestPaint() { FPaintRequested = true; }

    // A context on the window's client area in its top-level window's back
    // buffer, clipped to VisibleRect and, when ForPaint, to the part being
    // painted (the whole window outside a paint), its visible children cut
    // out. It stays allocated until ReleaseDC; once the window is gone it
    // draws nothing. A window whose top-level window has no back buffer gets
    // a context that draws nothing. A context outside a paint marks what it
    // may draw on as Unpresented.
    HDC GetDC(HWND Wnd, bool ForPaint);
    // The same context made in DC, for a canvas that keeps its own; DC's
    // lists keep their storage from one context to the next.
    void WindowDC(HWND Wnd, bool ForPaint, TDeviceContext& DC);
    bool ReleaseDC(HDC DC);

private:
    // What one climb from a window to its top-level window finds; Root is 0
    // when the window is unknown or its chain of parents is broken.
    struct TPlacement {
        HWND Root = 0;
        TPoint Origin;   // as ClientOrigin
        TRect Visible;   // as VisibleRect
        bool Showing = false;
    };
    TPlacement Place(HWND Wnd) const;

    HWND Insert(TWindowEntry Entry);
    void Unlink(HWND Wnd, TWindowEntry& Entry);
    HWND HitChild(HWND Wnd, TPoint P) const;

    struct TWindowDC {
        HWND Wnd;
        std::unique_ptr<TDeviceContext> DC;
    };

    std::unordered_map<HWND, TWindowEntry> FEntries;
    // Entries found lately, by the handle's low bits: handles are handed out
    // in sequence, so a form's windows take different slots, and most
    // look-ups skip the hash table's division. A slot is emptied with its entry.
    struct TFound {
        HWND Wnd = 0;
        TWindowEntry* Entry = nullptr;
    };
    std::array<TFound, 64> FFound{};
    std::vector<TWindowDC> FDCs;
    // Contexts released, kept for the next GetDC: a paint pass takes and
    // releases one per window.
    std::vector<std::unique_ptr<TDeviceContext>> FSpareDCs;
    std::vector<HWND> FRoots;
    HWND FNextHandle = 1;
    bool FPaintRequested = false;
};

// The smallest rectangle holding both (an empty one adds nothing).
TRect UnionRect(const TRect& A, const TRect& B);

}   // namespace vcl
