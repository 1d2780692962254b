import QtQuick
import Fernaquil

// Shows at its parent's right edge which part of a sibling's content is in view, when not all of it is.
Rectangle {
    required property Flickable flickable
    readonly property real share: flickable.height / Math.max(flickable.contentHeight, 1)
    readonly property real progress: (flickable.contentY - flickable.originY)
                                     / Math.max(flickable.contentHeight - flickable.height, 1)

    x: parent.width - 2 * width
    y: flickable.y + Math.max(0, Math.min(progress, 1)) * (flickable.height - height)
    width: 3
    height: Math.max(Theme.iconSize, share * flickable.height)
    radius: width / 2
    visible: flickable.contentHeight > flickable.height + 1
    color: Theme.faintText
}
