import QtQuick
import Fernaquil

Item {
    id: root

    required property ListScreen view
    readonly property real columnWidth: list.paged ? width : Math.min(width, Theme.readableWidth)
    readonly property real columnX: Math.round((width - columnWidth) / 2)

    anchors.fill: parent

    SearchField {
        id: search

        readonly property real room: root.view.searchable ? height + 2 * y : 0

        objectName: "searchText"
        x: root.columnX + Theme.margin
        y: Window.height < Theme.lowWindow ? Theme.gap : 1.5 * Theme.gap
        width: root.columnWidth - 2 * Theme.margin
        visible: root.view.searchable
        placeholderText: root.view.filterPrompt
        onTextChanged: root.view.filter(text)
        onAccepted: root.view.searchEnterHandler()
    }
    BetterList {
        id: list

        objectName: "list"
        x: root.columnX
        y: search.room
        width: root.columnWidth
        height: pages.y - y
        allowMultipleSelection: root.view.allowMultipleSelection
        scrollSnappingMode: root.view.scrollSnappingMode
    }
    PageIndicator {
        id: pages

        y: strip.y - height
        width: parent.width
        height: list.paged && count > 1 ? implicitHeight : 0
        visible: height > 0
        count: list.paged ? list.count : 0
        current: Math.min(list.firstVisibleRow, count - 1)
    }
    PresentedByView {
        id: strip

        y: root.height - height
        width: parent.width
    }
    Column {
        anchors.centerIn: list
        width: list.width - 4 * Theme.margin
        visible: list.count === 0
        spacing: Theme.margin

        Spinner {
            objectName: "busyIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.view.busyWhileEmpty && root.view.sourceEmpty
            tint: Qt.colorEqual(root.view.busyIndicatorSymbolColor, "black") ? Theme.accent
                                                                             : root.view.busyIndicatorSymbolColor
        }
        AppText {
            width: parent.width
            text: root.view.sourceEmpty ? root.view.comingSoonMessage : "No match"
            color: root.view.comingSoonMessageColor
            font.pixelSize: Theme.titleSize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
