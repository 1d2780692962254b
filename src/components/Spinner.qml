import QtQuick
import Fernaquil

// A busy indicator. Every step of it costs a whole frame, so it moves only where the user can see it: shown,
// uncovered, in a window that is on screen and an app that is in the foreground.
Picture {
    id: spinner

    // Counts the steps of a wait that may last hours. Set, the indicator takes one step for each count and has
    // no timer; left at -1, it turns by itself eight times a second.
    property int steps: -1
    property int turns: 0
    readonly property bool seen: visible && enabled && Window.visibility !== Window.Hidden
                                 && Window.visibility !== Window.Minimized
                                 && Application.state !== Qt.ApplicationHidden
                                 && Application.state !== Qt.ApplicationSuspended

    width: Theme.spinnerSize
    height: width
    source: "spinner"
    tint: Theme.accent
    rotation: 45 * ((steps < 0 ? turns : steps) % 8)
    Accessible.role: Accessible.Indicator
    Accessible.name: "Busy"

    Timer {
        interval: 125
        repeat: true
        running: spinner.steps < 0 && spinner.seen
        onTriggered: spinner.turns = (spinner.turns + 1) % 8
    }
}
