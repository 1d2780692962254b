import QtQuick
import Fernaquil

// An elevation or a distance.
AppText {
    required property Item view
    // Faint white on orange needs an outline to be read.
    property bool onSilhouette: false

    z: -1
    topPadding: 2
    style: onSilhouette ? Text.Outline : Text.Normal
    styleColor: Theme.background
}
