import QtQuick
import Fernaquil

Rectangle {
    id: root

    required property DataBox view
    // In a low box, the title and the margins give way to the figure.
    readonly property bool tight: height < 1.25 * Theme.touchSize
    readonly property real figureHeight: (height - title.height) * (tight ? 0.78 : 0.62)

    anchors.fill: parent
    radius: Theme.radius
    color: Theme.surface
    Accessible.role: Accessible.StaticText
    Accessible.name: view.label + ": " + view.value

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.gap
        opacity: root.view.textAlpha

        AppText {
            id: title

            width: parent.width
            text: root.view.label
            color: Theme.mutedText
            font.pixelSize: root.tight ? Theme.smallestSize
                                       : root.height < 2 * Theme.touchSize ? Theme.captionSize : Theme.smallSize
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
        AppText {
            width: parent.width
            text: root.view.value
            // Sized for the longest usual figure, so that it does not jump about as the digits change.
            font.pixelSize: Math.max(Theme.smallestSize, Math.min(Theme.figureSize, root.figureHeight, width / 5))
            font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.smallestSize
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
    }
}
