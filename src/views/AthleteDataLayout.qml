import QtQuick
import Fernaquil

// Upright, everything stands in one column. On its side, the legs and the button move to a second one.
Item {
    id: root

    required property AthleteDataRenderer view
    readonly property bool low: Window.height < Theme.lowWindow
    readonly property bool wide: width > 1.25 * height
    readonly property real gap: low ? 0.75 * Theme.gap : Theme.gap
    readonly property real columnWidth: wide ? Math.floor((page.width - 2 * gap) / 2) : page.width
    readonly property real halfWidth: (columnWidth - gap) / 2
    // The figures share what the heading and the button leave, the total and the current ones taking more.
    readonly property real nowHeight: wide ? page.height - heading.height - 2 * gap
                                           : (page.height - heading.height - action.height - 6 * gap) * 0.46
    readonly property real legHeight: (page.height - legs.y - action.height - 3 * gap) / 3

    anchors.fill: parent

    Item {
        id: page

        anchors.centerIn: parent
        width: Math.min(parent.width - 3 * Theme.gap, (root.wide ? 1.6 : 1) * Theme.readableWidth)
        height: parent.height - 2 * root.gap

        Column {
            id: heading

            width: root.columnWidth
            topPadding: root.low ? 0 : Theme.gap
            bottomPadding: root.low ? 0 : Theme.gap / 2

            AppText {
                objectName: "athleteName"
                width: parent.width
                height: Math.ceil(1.2 * (root.low ? Theme.titleSize : Theme.headingSize))
                font.pixelSize: root.low ? Theme.titleSize : Theme.headingSize
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Theme.smallSize
                maximumLineCount: 1
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                objectName: "updateTime"
                width: parent.width
                color: Theme.mutedText
                font.pixelSize: root.low ? Theme.captionSize : Theme.smallSize
                horizontalAlignment: Text.AlignHCenter
            }
        }
        DataBox {
            id: total

            objectName: "totalTime"
            y: heading.height + root.gap
            width: root.columnWidth
            height: Math.round(root.nowHeight * 0.55)
            label: "Total time"
        }
        Row {
            id: current

            y: total.y + total.height + root.gap
            height: Math.round(root.nowHeight) - total.height
            spacing: root.gap

            DataBox { objectName: "currentDistance"; label: "Leg distance"; width: root.halfWidth; height: current.height }
            DataBox { objectName: "currentSpeed"; label: "Speed now"; width: root.halfWidth; height: current.height }
        }
        Grid {
            id: legs

            x: page.width - root.columnWidth
            y: root.wide ? 0 : current.y + current.height + root.gap
            columns: 2
            spacing: root.gap

            DataBox { objectName: "swimTime"; label: "Swim time"; width: root.halfWidth; height: root.legHeight }
            DataBox { objectName: "swimSpeed"; label: "Swim speed"; width: root.halfWidth; height: root.legHeight }
            DataBox { objectName: "bikeTime"; label: "Bike time"; width: root.halfWidth; height: root.legHeight }
            DataBox { objectName: "bikeSpeed"; label: "Bike speed"; width: root.halfWidth; height: root.legHeight }
            DataBox { objectName: "runTime"; label: "Run time"; width: root.halfWidth; height: root.legHeight }
            DataBox { objectName: "runSpeed"; label: "Run pace"; width: root.halfWidth; height: root.legHeight }
        }
        Item {
            id: action

            x: legs.x
            y: page.height - height
            width: root.columnWidth
            height: Theme.touchSize + (root.low ? 0 : Theme.gap)

            AppButton {
                objectName: "etaButton"
                anchors.fill: parent
                primary: true
                picture: "clock"
                text: "ETA"
                onClicked: root.view.etaClickHandler()
            }
            Row {
                objectName: "activityView"
                anchors.centerIn: parent
                spacing: Theme.gap

                Spinner {
                    width: Theme.iconSize
                    steps: root.view.waitSteps
                }
                AppText {
                    height: Theme.iconSize
                    text: "Waiting for the start"
                    color: Theme.mutedText
                    font.pixelSize: Theme.smallSize
                }
            }
        }
    }
}
