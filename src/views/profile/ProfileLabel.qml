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

    // Keeps the label readable where it crosses the elevation figures, a hillside or a faded label.
    Rectangle {
        x: -2
        y: Math.round((label.height + line.topPadding - height) / 2)
        width: line.contentWidth - 2 * x
        height: line.contentHeight
        radius: 3
        visible: line.text !== ""
        color: Qt.colorEqual(line.color, "black") ? Theme.text : Theme.background
        opacity: 0.85
    }
    AppText {
        id: line

        width: Math.max(1, label.y)
        height: label.height
        maximumLineCount: 1
    }
}
