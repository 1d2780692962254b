import QtQuick

// The line from an annotation's place on the profile to its icon.
Rectangle {
    required property Item view

    z: -1
    height: 1
    antialiasing: true
    transformOrigin: Item.Left
}
