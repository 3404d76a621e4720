import QtQuick

// The probe's root: no window, only a component for the engine to hold.
Item {}
