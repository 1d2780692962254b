import QtQuick
import Fernaquil

// Stands in for a page that cannot be shown. It needs no browser.
Item {
    id: root

    required property WebArea view

    anchors.fill: parent
    visible: view.failure !== ""

    AppText {
        objectName: "pageFailure"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.margin, Theme.readableWidth)
        text: root.view.failure
        font.pixelSize: Theme.titleSize
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
