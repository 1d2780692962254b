import QtQuick
import Fernaquil

// The bar at the top of a screen. The title is centred as long as the controls leave it room.
Rectangle {
    id: bar

    property alias title: label.text
    property alias leftContent: leftArea.data
    property alias rightContent: rightArea.data

    implicitHeight: Window.height < Theme.lowWindow ? Theme.touchSize : Theme.titleBarHeight
    color: Theme.surface

    Row {
        id: leftArea

        x: Theme.gap / 2
        anchors.verticalCenter: parent.verticalCenter
    }
    AppText {
        id: label

        readonly property real from: leftArea.x + leftArea.width + Theme.gap
        readonly property real to: rightArea.x - Theme.gap

        x: Math.round(Math.max(from, Math.min((bar.width - width) / 2, to - width)))
        width: Math.min(implicitWidth, to - from)
        height: parent.height
        maximumLineCount: 1
        font.pixelSize: Theme.titleSize
        font.weight: Font.Bold
        font.letterSpacing: text === text.toUpperCase() ? 2 : 0
        Accessible.role: Accessible.Heading
    }
    Row {
        id: rightArea

        x: parent.width - width - Theme.gap / 2
        anchors.verticalCenter: parent.verticalCenter
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.line
    }
}
