import QtQuick
import Fernaquil

// A text on the map. It lies on a plate, because no one colour reads on both streets and satellite pictures.
Rectangle {
    id: label

    required property Item view
    property alias text: words.text
    property var look: ({})
    property bool shadow: false

    width: words.width + 10
    height: words.height + 4
    visible: false
    radius: Theme.mapLabelRadius
    color: look.backgroundColor ?? "transparent"
    border.color: look.borderColor ?? "transparent"

    AppText {
        x: words.x + Math.SQRT2
        y: words.y + Math.SQRT2
        visible: label.shadow
        text: words.text
        font: words.font
        color: Qt.colorEqual(words.color, "black") ? "white" : "black"
        Accessible.ignored: true
    }
    AppText {
        id: words

        x: 5
        y: 2
        color: label.look.color ?? Theme.text
        font.pixelSize: label.look.fontSize ?? Theme.captionSize
        font.weight: Font.Medium
    }
}
