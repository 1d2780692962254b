pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Fernaquil

Item {
    id: root

    required property AdvertTabbedViewNavigatorSkin view

    anchors.fill: parent

    Binding {
        target: root.view
        property: "implicitWidth"
        value: Math.max(content.implicitWidth, tabBar.implicitWidth)
    }
    Binding {
        target: root.view
        property: "implicitHeight"
        value: root.view.overlay ? Math.max(content.implicitHeight, tabBar.implicitHeight)
                                 : content.implicitHeight + tabBar.implicitHeight
    }

    Item {
        id: content

        objectName: "contentGroup"
        width: parent.width
        height: root.view.overlay ? parent.height : Math.max(advertSlot.y, 0)
    }
    Rectangle {
        y: advertSlot.y
        width: parent.width
        height: advertSlot.height
        visible: !root.view.overlay
        color: Theme.surface
    }
    T.AbstractButton {
        id: advertSlot

        objectName: "advertSlot"
        x: Math.round((parent.width - width) / 2)
        y: tabBar.y - height
        width: root.view.advertisement ? root.view.advertisement.width : 0
        height: root.view.advertisement ? root.view.advertisement.height : 0
        visible: root.view.advertisement !== null
        opacity: down ? 0.6 : 1
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Link
        Accessible.name: "Advert"
        onClicked: root.view.advertisementClicked()
    }
    Rectangle {
        id: tabBar

        readonly property bool low: Window.height < Theme.lowWindow

        objectName: "tabBar"
        y: parent.height - height
        width: parent.width
        height: Math.min(implicitHeight, parent.height)
        implicitWidth: buttons.count * Theme.touchSize
        implicitHeight: low ? Theme.touchSize : Theme.tabBarHeight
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
