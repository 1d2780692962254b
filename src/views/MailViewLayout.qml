import QtQuick
import Fernaquil

Item {
    id: root

    required property MailView view

    anchors.fill: parent

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 3 * Theme.margin, Theme.popoverWidth)
        spacing: Math.min(1.5 * Theme.margin, root.height / 12)

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.emblemSize
            height: width
            visible: root.height > 3 * height
            radius: width / 2
            color: Theme.accentWash

            Picture {
                anchors.fill: parent
                anchors.margins: parent.width / 4
                source: root.view.picture
                tint: Theme.accent
            }
        }
        AppText {
            width: parent.width
            text: root.view.invitation
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.15
        }
        AppButton {
            width: parent.width
            primary: true
            text: root.view.buttonLabel
            onClicked: root.view.buttonClicked()
        }
    }
}
