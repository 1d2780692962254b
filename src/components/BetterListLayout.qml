pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Fernaquil

Item {
    id: root

    required property BetterList view

    anchors.fill: parent

    ListView {
        id: rows

        function reportPosition() {
            const index = root.view.paged ? indexAt(contentX + width / 2, 1) : indexAt(1, contentY + 1);
            if (index >= 0)
                root.view.firstVisibleRow = index;
        }
        function showPage() {
            if (!root.view.paged)
                return;
            // The timer may come before the frame that lays the pages out at their new width, and a page
            // placed by the old layout would stay where the view's bounds then put it.
            forceLayout();
            positionViewAtIndex(Math.min(root.view.firstVisibleRow, count - 1), ListView.Beginning);
        }

        objectName: "rows"
        anchors.fill: parent
        model: root.view.model
        orientation: root.view.paged ? ListView.Horizontal : ListView.Vertical
        snapMode: root.view.scrollSnappingMode === "none" ? ListView.NoSnap : ListView.SnapOneItem
        boundsBehavior: Flickable.DragOverBounds
        maximumFlickVelocity: 8000
        currentIndex: -1
        cacheBuffer: 0
        reuseItems: true
        clip: true
        pixelAligned: true
        Accessible.role: Accessible.List

        // A page is where the user left it, not where a change of size happens to put it.
        onContentXChanged: if (moving) reportPosition()
        onContentYChanged: reportPosition()
        onMovementEnded: reportPosition()
        onCountChanged: afterRowsChanged.restart()
        onWidthChanged: afterResize.restart()

        delegate: T.AbstractButton {
            id: button

            required property int index
            required property var entry

            width: rows.width
            // The view also makes the row that starts right at its edge, and leaves it visible. Hidden, it draws
            // nothing, and whatever animates or listens in it stops.
            visible: root.view.paged ? x < rows.contentX + rows.width && x + width > rows.contentX
                                     : y < rows.contentY + rows.height && y + height > rows.contentY
            // Never 0, or the view would make every row in the list to fill itself.
            height: root.view.paged ? rows.height : Math.max(row.implicitHeight, Theme.touchSize)
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.ListItem
            Accessible.name: row.accessibleName
            Accessible.checkable: root.view.allowMultipleSelection
            Accessible.checked: row.selected
            Accessible.onPressAction: root.view.rowClicked(index)

            onClicked: root.view.rowClicked(index)
            ListView.onPooled: row.pooled = true
            ListView.onReused: row.pooled = false

            ListRow {
                id: row

                anchors.fill: parent
                list: root.view
                entry: button.entry
                pressed: button.down
            }
        }

        Timer {
            id: afterRowsChanged

            interval: 0
            onTriggered: rows.reportPosition()
        }
        Timer {
            id: afterResize

            interval: 0
            onTriggered: rows.showPage()
        }
        Connections {
            function onRestarted() {
                rows.positionViewAtBeginning();
                root.view.firstVisibleRow = 0;
            }

            target: root.view.model
        }
    }
    ScrollMark {
        flickable: rows
    }
}
