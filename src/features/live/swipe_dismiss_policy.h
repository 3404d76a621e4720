#pragma once

namespace orvanta {

// The mobile live view's swipe-up dismiss: the child follows the finger upward only, and a drag
// closes the view when it went far enough or was flicked fast enough.
struct SwipeDismissPolicy {
    static constexpr double closeFraction = 0.2;       // of the screen height
    static constexpr double flickVelocity = -300.0;    // pixels per second, upward

    // The offset (0 or negative) after a drag step of change pixels.
    static double dragOffset(double offset, double change) {
        if (change >= 0 && offset >= 0) return offset;  // a downward drag from rest does not move it
        const double next = offset + change;
        return next < 0 ? next : 0;
    }

    // Whether releasing the drag at offset with velocity closes the view.
    static bool closes(double offset, double height, double velocity) {
        const double distance = offset < 0 ? -offset : offset;
        return (height > 0 && distance / height > closeFraction) || velocity < flickVelocity;
    }
};

}  // namespace orvanta
