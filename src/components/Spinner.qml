import QtQuick
import Fernaquil

// A busy indicator. It turns in steps, and only while it shows uncovered, because every step costs a whole frame.
Picture {
    id: spinner

    width: Theme.spinnerSize
    height: width
    source: "spinner"
    tint: Theme.accent
    Accessible.role: Accessible.Indicator
    Accessible.name: "Busy"

    Timer {
        interval: 125
        repeat: true
        running: spinner.visible && spinner.enabled
        onTriggered: spinner.rotation = (spinner.rotation + 45) % 360
    }
}
