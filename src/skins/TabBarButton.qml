import QtQuick
import QtQuick.Templates as T
import Fernaquil

// One tab of the tab bar: its picture over its label, or beside it in a low window.
T.AbstractButton {
    id: button

    property string picture
    property bool current
    property bool sideBySide
    readonly property color ink: current ? Theme.accent : Theme.mutedText

    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: current

    background: Rectangle {
        color: button.down ? Theme.pressed : button.visualFocus ? Theme.raised : "transparent"

        Rectangle {
            x: Theme.gap
            width: parent.width - 2 * x
            height: 3
            visible: button.current
            color: Theme.accent
        }
    }

    Grid {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 2
        columns: button.sideBySide ? 2 : 1
        columnSpacing: Theme.gap
        rowSpacing: button.height > Theme.touchSize ? 3 : 0
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        Picture {
            source: button.picture
            tint: button.ink
        }
        AppText {
            text: button.text
            color: button.ink
            font.pixelSize: button.sideBySide ? Theme.smallSize : Theme.captionSize
            font.weight: button.current ? Font.Bold : Font.Medium
            Accessible.ignored: true
        }
    }
}
