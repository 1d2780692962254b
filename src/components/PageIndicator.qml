pragma ComponentBehavior: Bound
import QtQuick
import Fernaquil

// Which of several pages is in view: dots, or figures when there are too many to count at a glance.
Item {
    id: indicator

    property int count
    property int current
    readonly property bool dotted: count <= 8
    readonly property string label: (current + 1) + " of " + count

    implicitHeight: Theme.iconSize
    Accessible.role: Accessible.Indicator
    Accessible.name: "Page " + label

    Row {
        anchors.centerIn: parent
        spacing: Theme.gap

        Repeater {
            model: indicator.dotted ? indicator.count : 0

            Rectangle {
                required property int index

                width: index === indicator.current ? 3 * Theme.gap : Theme.gap
                height: Theme.gap
                radius: height / 2
                color: index === indicator.current ? Theme.accent : Theme.faintText
            }
        }
    }
    AppText {
        anchors.centerIn: parent
        visible: !indicator.dotted
        text: indicator.label
        color: Theme.mutedText
        font.pixelSize: Theme.smallSize
        Accessible.ignored: true
    }
}
