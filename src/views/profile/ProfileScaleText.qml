import QtQuick
import Fernaquil

// An elevation or a distance. The outline keeps it legible where it lies on the silhouette.
AppText {
    required property ProfileChart view

    z: -1
    topPadding: 2
    style: view.blackMode ? Text.Outline : Text.Normal
    styleColor: Theme.background
}
