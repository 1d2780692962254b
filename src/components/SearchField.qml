pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Fernaquil

// The search box above a list, with its magnifier, its hint while empty and a button that clears it.
T.TextField {
    id: field

    implicitHeight: Theme.touchSize
    leftPadding: Theme.touchSize
    rightPadding: Theme.touchSize
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.text
    selectionColor: Theme.accent
    selectedTextColor: Theme.textOnAccent
    font.pixelSize: Theme.bodySize
    // With prediction on, the text would not change until a word is committed.
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    EnterKey.type: Qt.EnterKeySearch
    Accessible.name: "Search"

    onVisibleChanged: if (!visible) focus = false

    // A blinking cursor would redraw the window twice a second.
    cursorDelegate: Rectangle {
        width: 2
        visible: field.activeFocus
        color: Theme.accent
    }
    background: Rectangle {
        radius: Theme.radius
        color: Theme.raised
        border.width: field.activeFocus ? 2 : 0
        border.color: Theme.accent
    }

    Picture {
        x: (Theme.touchSize - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        source: "search"
        tint: Theme.mutedText
    }
    AppText {
        anchors.fill: parent
        anchors.leftMargin: field.leftPadding
        visible: field.text === "" && field.preeditText === ""
        text: field.placeholderText
        color: Theme.mutedText
    }
    AppButton {
        anchors.right: parent.right
        visible: field.text !== ""
        flat: true
        focusPolicy: Qt.NoFocus
        picture: "clear"
        text: "Clear"
        showText: false
        onClicked: field.clear()
    }
}
