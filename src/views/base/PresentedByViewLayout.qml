import QtQuick
import Fernaquil

Rectangle {
    required property PresentedByView view

    anchors.fill: parent
    color: Theme.surface

    Row {
        anchors.centerIn: parent
        spacing: Theme.gap

        AppText {
            objectName: "presentedByLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: "Presented by"
            color: Theme.mutedText
            font.pixelSize: Theme.captionSize
        }
        Picture {
            objectName: "sponsorImage"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
