import QtQuick
import Fernaquil

Item {
    id: root

    required property TitleCloseWebView view

    anchors.fill: parent

    Item {
        objectName: "pageArea"
        anchors.fill: parent
        anchors.topMargin: bar.height
    }
    TitleBar {
        id: bar

        width: parent.width
        title: root.view.title

        rightContent: AppButton {
            flat: true
            horizontalPadding: Theme.margin - Theme.gap / 2
            text: "Close"
            onClicked: root.view.closeButtonClicked()
        }
    }
}
