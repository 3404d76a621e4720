import QtQuick
import QtQuick.Window
import Orvanta.App

// The frame's own root while the build has no shell: an empty window that reports its first frame
// and hands its close to the shut-down.
Window {
    id: window
    width: 1280
    height: 800
    visible: true
    title: "Orvanta"
    color: "#0A0A0F"

    property bool firstFrameReported: false

    onFrameSwapped: {
        if (firstFrameReported)
            return
        firstFrameReported = true
        App.root.firstFrameShown()
    }
    onClosing: close => {
        close.accepted = false
        App.root.shutdown()
    }
}
