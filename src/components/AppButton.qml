import QtQuick
import QtQuick.Templates as T
import Fernaquil

// A button with a text, a picture or both. With a picture alone, `text` is still its accessible name.
T.Button {
    id: control

    property string picture
    property bool showText: true
    property bool primary: false
    readonly property color ink: !enabled ? Theme.faintText : primary ? Theme.textOnAccent
                                                            : flat ? Theme.accent : Theme.text

    implicitWidth: Math.max(Theme.touchSize, glyph.room + (showText ? label.implicitWidth : 0) + 2 * horizontalPadding)
    implicitHeight: Theme.touchSize
    horizontalPadding: showText && !flat ? Theme.margin : Theme.gap
    Accessible.name: text

    background: Rectangle {
        radius: Theme.radius
        color: {
            if (control.primary && control.enabled)
                return control.down ? Theme.accentPressed : Theme.accent;
            return control.down ? Theme.pressed : control.flat ? "transparent" : Theme.raised;
        }
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.text
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: glyph.gap

            Picture {
                id: glyph

                readonly property real gap: control.showText ? Theme.gap / 2 : 0
                readonly property real room: source ? width + gap : 0

                anchors.verticalCenter: parent.verticalCenter
                width: Theme.iconSize
                height: Theme.iconSize
                visible: source !== ""
                source: control.picture
                tint: control.ink
            }
            AppText {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, control.availableWidth - glyph.room)
                visible: control.showText
                text: control.text
                color: control.ink
                font.weight: control.primary ? Font.Bold : Font.Medium
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
    }
}
