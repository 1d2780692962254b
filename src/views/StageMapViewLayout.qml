import QtQuick
import Fernaquil

Rectangle {
    id: root

    required property StageMapView view

    component CourseLine: MapCourseSegmentOverlay {
        styleName: "mapCourse"
    }
    component MapButton: AppButton {
        id: button

        width: Theme.mapButtonSize
        height: width
        showText: false

        background: Rectangle {
            radius: width / 2
            color: button.down ? Theme.pressed : Theme.surface
            border.width: button.visualFocus ? 2 : 1
            border.color: button.visualFocus ? Theme.text : Theme.faintText
        }
    }

    anchors.fill: parent
    color: Theme.mapBackground

    OpenStreetMap {
        id: mapBase

        objectName: "mapBase"
        anchors.fill: parent
        Accessible.role: Accessible.Graphic
        Accessible.name: "Course map"

        CourseLine {
            objectName: "routeOverlay"
        }
        CourseLine {
            objectName: "swimOverlay"
        }
        CourseLine {
            objectName: "bikeOverlay"
        }
        CourseLine {
            objectName: "runOverlay"
        }
        MapCourseMarkersOverlay {
            objectName: "markersOverlay"
            styleName: "mapCourseMarkers"
        }
        MapUserOverlay {
            objectName: "userOverlay"
            styleName: "mapUser"
            visible: false
        }
        MapAthletesOverlay {
            objectName: "ridersOverlay"
            styleName: "mapAthletes"
        }
    }
    PresentedByView {
        objectName: "presentedByView"
        width: parent.width
    }

    // The tile providers' terms ask for this to be in view at all times, so it wraps rather than elides.
    Rectangle {
        anchors.bottom: parent.bottom
        width: credit.width
        height: credit.height
        visible: credit.text !== ""
        color: Theme.mapPlate

        AppText {
            id: credit

            width: Math.min(implicitWidth, buttons.x - Theme.gap)
            padding: Theme.gap / 4
            leftPadding: Theme.gap
            rightPadding: Theme.gap
            text: mapBase.credit
            wrapMode: Text.Wrap
            font.pixelSize: Theme.smallestSize
        }
    }

    // In the corner where the thumb rests.
    Column {
        id: buttons

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.gap * 1.5
        spacing: Theme.gap

        MapButton {
            text: "Zoom in"
            picture: "zoom_in"
            onClicked: root.view.zoomIn()
        }
        MapButton {
            text: "Zoom out"
            picture: "zoom_out"
            onClicked: root.view.zoomOut()
        }
        MapButton {
            text: "Map options"
            picture: "gear"
            onClicked: root.view.zoom_clickHandler()
        }
    }
}
