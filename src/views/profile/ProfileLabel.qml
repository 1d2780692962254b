import QtQuick
import Fernaquil

// An annotation's label. It reads upward from its position, and is cut short at the profile's top.
Item {
    id: label

    required property Item view
    property alias text: line.text
    property alias font: line.font
    property alias color: line.color
    property alias topPadding: line.topPadding

    rotation: -90
    transformOrigin: Item.TopLeft

    AppText {
        id: line

        width: Math.max(1, label.y)
        height: label.height
        maximumLineCount: 1
    }
}
