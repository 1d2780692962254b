import QtQuick
import Fernaquil

Rectangle {
    id: root

    required property BaseItemRenderer view
    readonly property var style: Theme.styles[view.styleName]
    readonly property var messageStyle: Theme.styles[style.messageStyleName] ?? style
    readonly property var valueStyle: Theme.styles[style.valueStyleName] ?? style
    readonly property var indexStyle: Theme.styles[style.indexStyleName] ?? style
    readonly property bool highlighted: view.highlight.a > 0 && !view.pressed && !view.selected
    readonly property real alignment: style.verticalAlign === "top" ? 0 : style.verticalAlign === "bottom" ? 1 : 0.5
    readonly property real textHeight: label.height + message.height + (label.text && message.text ? style.verticalGap : 0)

    function topFor(partHeight: real): real {
        const room = height - style.paddingTop - style.paddingBottom;
        return Math.round((room - partHeight) * alignment) + style.paddingTop;
    }
    function roomFor(part: Item): real {
        return part.width > 0 ? part.width + style.horizontalGap : 0;
    }

    anchors.fill: parent
    implicitHeight: Math.ceil(Math.max(icon.height, decorator.height, textHeight, Theme.rowContentHeight))
                    + style.paddingTop + style.paddingBottom
    color: view.pressed ? Theme.pressed : view.selected ? Theme.accentWash : view.highlight

    Item {
        id: icon

        x: root.style.paddingLeft
        y: root.topFor(height)
        width: root.view.hasIcon ? root.view.iconWidth : 0
        height: root.view.hasIcon ? root.view.iconHeight : 0
        clip: root.view.iconFillMode !== "scale"

        Picture {
            id: picture

            objectName: "icon"
            width: icon.clip ? implicitWidth : icon.width
            height: icon.clip ? implicitHeight : icon.height
            source: root.view.shownIcon
            keepAspect: root.view.iconScaleMode === "letterbox"
        }
        Picture {
            anchors.fill: parent
            source: picture.ready ? "" : root.view.iconPlaceholder
        }
    }
    AppText {
        id: index

        x: icon.x + root.roomFor(icon)
        y: root.topFor(height)
        rightPadding: text ? 5 : 0
        text: root.view.indexText
        opacity: root.view.textOpacity
        color: root.highlighted ? Theme.textOnAccent : root.indexStyle.color ?? Theme.text
        font.pixelSize: root.indexStyle.fontSize
    }
    AppText {
        id: label

        objectName: "label"
        x: index.x + root.roomFor(index)
        y: root.topFor(root.textHeight)
        width: Math.max(0, value.x - (value.text ? root.style.horizontalGap : 0) - x)
        height: text ? Math.ceil(root.style.fontSize * 1.2) : 0
        text: root.view.labelText
        opacity: root.view.textOpacity
        color: root.highlighted ? Theme.textOnAccent : Theme.text
        font.pixelSize: root.style.fontSize
        font.weight: root.view.selected ? Font.Bold : Font.Medium
        minimumPixelSize: Theme.smallestSize
        maximumLineCount: 1
    }
    AppText {
        id: message

        objectName: "message"
        x: label.x
        y: label.y + root.textHeight - height
        width: label.width
        height: text ? contentHeight : 0
        text: root.view.messageText
        textFormat: root.view.messageIsHtml ? Text.StyledText : Text.PlainText
        color: root.highlighted ? Theme.textOnAccent : root.messageStyle.color ?? Theme.text
        font.pixelSize: root.messageStyle.fontSize
        minimumPixelSize: Theme.smallestSize
        wrapMode: root.view.messageIsMultiline ? Text.Wrap : Text.NoWrap
        elide: root.view.messageIsMultiline ? Text.ElideNone : Text.ElideRight
    }
    AppText {
        id: value

        x: root.width - root.style.paddingRight - root.roomFor(decorator) - width
        anchors.verticalCenter: parent.verticalCenter
        text: root.view.valueText
        opacity: root.view.textOpacity
        color: root.highlighted ? Theme.textOnAccent : root.valueStyle.color ?? Theme.text
        font.pixelSize: root.valueStyle.fontSize
    }
    Picture {
        id: decorator

        readonly property bool sized: ready && root.view.decoratorSize.width > 0 && root.view.decoratorSize.height > 0

        objectName: "decorator"
        x: root.width - root.style.paddingRight - width
        y: Math.round((root.height - height) / 2)
        width: sized ? root.view.decoratorSize.width : implicitWidth
        height: sized ? root.view.decoratorSize.height : implicitHeight
        // A tick, so that the selection does not show by colour alone.
        source: !root.view.checkable ? root.view.decorator : root.view.selected ? "checked" : "unchecked"
    }
    Rectangle {
        x: label.x
        y: root.height - height
        width: root.width - x
        height: 1
        color: Theme.line
    }
}
