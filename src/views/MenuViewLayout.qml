pragma ComponentBehavior: Bound
import QtQuick
import Fernaquil

// At the bottom, within reach of the thumb.
Popover {
    id: root

    required property MenuView view

    atBottom: true
    Accessible.role: Accessible.PopupMenu

    Column {
        id: buttonParent

        objectName: "buttonParent"
        width: parent.width
        spacing: Theme.gap

        Repeater {
            model: root.view.entries

            Item {
                id: entry

                required property var modelData
                readonly property bool isTitle: modelData.number < 0

                width: buttonParent.width
                height: isTitle ? title.implicitHeight + Theme.gap : button.height

                AppText {
                    id: title

                    width: parent.width
                    visible: entry.isTitle
                    text: entry.modelData.text
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                }
                AppButton {
                    id: button

                    width: parent.width
                    visible: !entry.isTitle
                    text: entry.modelData.text
                    onClicked: root.view.buttonClicked(entry.modelData.number)
                }
            }
        }
    }
}
