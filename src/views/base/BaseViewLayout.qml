import QtQuick
import QtQuick.Templates as T
import Fernaquil

Rectangle {
    id: root

    required property BaseView view

    component HeaderPicture: T.AbstractButton {
        id: button

        property alias source: picture.source
        property alias pictureHeight: picture.height

        width: Math.max(Theme.touchSize, picture.width)
        height: Theme.touchSize
        visible: source !== ""
        opacity: down ? 0.5 : 1
        Accessible.role: Accessible.Button
        Accessible.name: "Logo"

        Picture {
            id: picture

            x: Math.round((button.width - width) / 2)
            y: Math.round((button.height - height) / 2)
            width: ready ? height * implicitWidth / implicitHeight : 0
        }
    }

    anchors.fill: parent
    color: Theme.background

    Item {
        objectName: "content"
        anchors.fill: parent
        anchors.topMargin: root.view.titleBarVisible ? bar.height : 0
    }
    TitleBar {
        id: bar

        width: parent.width
        visible: root.view.titleBarVisible
        title: root.view.title

        leftContent: [
            AppButton {
                objectName: "backButton"
                visible: root.view.canGoBack
                flat: true
                picture: "back"
                text: root.view.backTitle || "Back"
                showText: root.view.backTitle !== ""
                onClicked: root.view.backButtonClicked()
            },
            AppButton {
                objectName: "leftButton"
                visible: text !== ""
                flat: true
                horizontalPadding: Theme.margin - Theme.gap / 2
                text: root.view.leftButtonTitle
                onClicked: root.view.leftButtonClicked()
            },
            HeaderPicture {
                objectName: "leftPicture"
                source: root.view.leftPicture
                pictureHeight: root.view.leftButtonHeight
                onClicked: root.view.leftButtonClicked()
            }
        ]
        rightContent: HeaderPicture {
            objectName: "rightPicture"
            source: root.view.rightPicture
            pictureHeight: root.view.rightButtonHeight
            onClicked: root.view.rightButtonClicked()
        }
    }
}
