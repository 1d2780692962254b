import QtQuick
import Fernaquil

Item {
    required property StageProfileView view

    anchors.fill: parent
    clip: true

    PresentedByView {
        id: sponsor

        objectName: "presentedByView"
        width: parent.width
    }
    ProfileChart {
        objectName: "profileView"
        // A tall window has more room above the hills than their labels need.
        profilePercentHeight: Math.max(0.4, 1 - Theme.profileLabelRoom / height)
        anchors.fill: parent
        anchors.margins: Theme.gap / 2
        anchors.topMargin: (sponsor.visible ? sponsor.height : 0) + Theme.gap / 2
        // The distance labels hang below the chart.
        anchors.bottomMargin: Theme.gap + Theme.gap / 2
    }
}
