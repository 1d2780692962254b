import QtQuick
import Fernaquil

// The frame of an alert or a menu: a box that fades in over a dimmed backdrop, which takes every tap.
// `content` scrolls when it is too tall; `footer` always stays in view.
Rectangle {
    id: popover

    default property alias content: column.data
    property alias footer: footer.data
    property alias spacing: column.spacing
    property bool atBottom: false
    // Where a box at the bottom ends. An advert that goes while it is open must not move its buttons from under
    // the thumb, so more height leaves it where it is; less moves it up, and a new width lays it out afresh.
    property real boxBottom: 0

    function settle() {
        boxBottom = height;
    }

    anchors.fill: parent
    color: Theme.scrim

    // Or the button that opened it would go on taking keys.
    Component.onCompleted: forceActiveFocus()
    onHeightChanged: if (height < boxBottom || boxBottom <= 0) settle()
    // Once the height has followed too.
    onWidthChanged: afterResize.restart()

    Timer {
        id: afterResize

        interval: 0
        onTriggered: popover.settle()
    }
    NumberAnimation on opacity {
        from: 0
        to: 1
        duration: Theme.fadeTime
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        x: Math.round((parent.width - width) / 2)
        y: popover.atBottom ? popover.boxBottom - height - Theme.gap : Math.round((parent.height - height) / 2)
        width: Math.min(parent.width - 2 * Theme.margin, Theme.popoverWidth)
        height: Math.min(column.height + footer.room + 2 * Theme.margin, parent.height - 2 * Theme.gap)
        radius: Theme.cardRadius
        color: Theme.surface
        border.color: Theme.line

        Flickable {
            id: scroller

            anchors.fill: parent
            anchors.margins: Theme.margin
            anchors.bottomMargin: Theme.margin + footer.room
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column

                width: parent.width
                spacing: Theme.gap
            }
        }
        ScrollMark {
            flickable: scroller
        }
        Column {
            id: footer

            readonly property real room: height > 0 ? height + Theme.gap : 0

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.margin
        }
    }
}
