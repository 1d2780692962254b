pragma ComponentBehavior: Bound
import QtQuick
import Fernaquil

Item {
    id: root

    required property AdvertTabbedViewNavigatorSkin view

    anchors.fill: parent

    Item {
        objectName: "contentGroup"
        width: parent.width
        height: root.view.overlay ? parent.height : Math.max(advertSlot.y, 0)
    }
    Item {
        id: advertSlot

        objectName: "advertSlot"
        x: (parent.width - width) / 2
        y: tabBar.y - height
        width: root.view.advertisement ? root.view.advertisement.width : 0
        height: root.view.advertisement ? root.view.advertisement.height : 0
    }
    Rectangle {
        id: tabBar

        readonly property bool low: Window.height < Theme.lowWindow

        objectName: "tabBar"
        y: parent.height - height
        width: parent.width
        height: Math.min(low ? Theme.touchSize : Theme.tabBarHeight, parent.height)
        color: Qt.alpha(Theme.surface, root.view.overlay ? 0.75 : 1)
        Accessible.role: Accessible.PageTabList

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.line
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter

            Repeater {
                id: buttons

                model: root.view.hostComponent.tabs

                TabBarButton {
                    required property int index
                    required property var modelData

                    width: Math.floor(Math.min(tabBar.width, Theme.readableWidth) / buttons.count)
                    height: tabBar.height
                    text: modelData.label
                    picture: modelData.icon
                    current: index === root.view.hostComponent.selectedIndex
                    sideBySide: tabBar.low && width > 2.2 * height
                    onClicked: root.view.hostComponent.tabClicked(index)
                }
            }
        }
    }
}
