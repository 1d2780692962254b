import QtQuick
import QtQuick.Templates as T
import Fernaquil

T.AbstractButton {
    id: root

    required property SplashView view

    anchors.fill: parent
    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: "Continue"
    onClicked: view.clicked()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    Picture {
        objectName: "ready"
        anchors.fill: parent
        source: root.view.readyImage
    }
    AppText {
        id: hint

        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round(Math.min(parent.height * 0.85, status.y - height))
        height: Theme.touchSize
        visible: root.view.toursReady
        text: "Tap to continue"
        color: root.down ? Theme.accentPressed : Theme.accent
        font.pixelSize: Theme.titleSize
        font.weight: Font.Medium
    }
    Spinner {
        anchors.centerIn: hint
        visible: !root.view.toursReady
    }
    AppText {
        id: status

        objectName: "error"
        x: root.view.errorLeft
        y: parent.height - height - root.view.errorBottom
        width: version.x - x - Theme.gap
        text: root.view.error
        color: root.view.errorColor
        font.pixelSize: Theme.captionSize
        wrapMode: Text.Wrap
    }
    AppText {
        id: version

        objectName: "version"
        x: parent.width - width - root.view.versionRight
        y: parent.height - height - root.view.versionBottom
        text: "Version " + root.view.version
        color: root.view.versionColor
        font.pixelSize: Theme.captionSize
    }
}
