#pragma once

#include <QString>

namespace orvanta::testing {

// What a window manager does to the application's window, for a private X server that has none.
// Each acts on every mapped top-level window of the display named title and returns how many
// it reached (0 when the display cannot be opened).

// The close button: a WM_DELETE_WINDOW message; the window decides whether it goes.
int requestWindowClose(const QString& display, const QString& title);

// Minimising as ICCCM describes it: WM_STATE becomes IconicState and the window is unmapped.
int iconifyWindow(const QString& display, const QString& title);

// Restores iconified windows: WM_STATE NormalState, mapped again.
int restoreWindow(const QString& display, const QString& title);

}  // namespace orvanta::testing
