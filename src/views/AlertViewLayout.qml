import QtQuick
import Fernaquil

Popover {
    id: root

    required property AlertView view

    Accessible.role: Accessible.AlertMessage
    Accessible.name: view.message

    AppText {
        width: parent.width
        topPadding: Theme.gap
        bottomPadding: Theme.margin
        text: root.view.message
        font.pixelSize: Theme.titleSize
        lineHeight: 1.15
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    footer: [
        AppButton {
            width: parent.width
            visible: text !== ""
            primary: true
            text: root.view.buttonLabel
            onClicked: root.view.hide()
        },
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.view.buttonLabel === ""
        }
    ]
}
