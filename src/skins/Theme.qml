pragma Singleton
import QtQuick

// Every colour, size and named style. Sizes are density-independent pixels.
QtObject {
    // Near-black behind white, for contrast in sunlight, with the course's orange as the accent. Every text
    // stands out from what lies behind it by 4.5:1 at least, large figures by 3:1: muted text on a surface
    // still does at half opacity, as the data tab dims it, and the accent on a pressed control.
    readonly property color background: "#0C0D10"
    readonly property color surface: "#121317"
    readonly property color raised: "#2A2D35"
    readonly property color pressed: "#363A44"
    readonly property color line: "#2F333C"
    readonly property color scrim: "#B0000000"
    readonly property color text: "#FFFFFF"
    readonly property color mutedText: "#EBEDF1"
    readonly property color faintText: "#959CAA"
    readonly property color accent: "#FE8A15"
    readonly property color accentPressed: "#FFB566"
    readonly property color accentWash: "#35220E"
    readonly property color textOnAccent: "#160C00"

    readonly property int captionSize: 13
    readonly property int smallSize: 15
    readonly property int bodySize: 18
    readonly property int titleSize: 20
    readonly property int headingSize: 28
    readonly property int figureSize: 112
    readonly property int smallestSize: 11

    readonly property int gap: 8
    readonly property int margin: 16
    readonly property int radius: 10
    readonly property int cardRadius: 16
    readonly property int touchSize: 48
    readonly property int iconSize: 24
    readonly property int spinnerSize: 36
    readonly property int rowContentHeight: 32
    readonly property int titleBarHeight: 56
    readonly property int tabBarHeight: 62
    readonly property int emblemSize: 96
    readonly property int popoverWidth: 420
    // Wider text and figures would be hard to take in at a glance.
    readonly property int readableWidth: 720
    // In a window lower than this, such as a phone on its side, the bars are only a touch target high.
    readonly property int lowWindow: 500 * extraScale
    // By which the launcher enlarges everything on a screen that reports too low a density.
    property real extraScale: 1

    readonly property int profileLabelRoom: 220

    // The map. Its background shows where there is no tile; texts on it lie on a plate.
    readonly property color mapBackground: "#565B65"
    readonly property color mapPlate: "#E60C0D10"
    readonly property int mapLabelRadius: 5
    readonly property int mapButtonSize: 52

    readonly property int fadeTime: 150

    readonly property var rowStyle: ({
        "fontSize": titleSize,
        "paddingLeft": margin,
        "paddingRight": margin,
        "paddingTop": 12,
        "paddingBottom": 12,
        "horizontalGap": 14,
        "verticalGap": 3,
        "verticalAlign": "middle",
        "iconDelay": 200,
        "rollOverColor": surface,
        "messageStyleName": "rowMessage",
        "valueStyleName": "rowValue",
        "indexStyleName": "rowValue"
    })

    // The styles that C++ items read by name. Each key is the name of the property that it sets.
    readonly property var styles: ({
        "profile": {
            "profileDistanceText": { "fontSize": captionSize, "fontWeight": Font.Medium }
        },

        "legs": { "swimColor": "#FE8A15", "bikeColor": "#FE6015", "runColor": "#FE8A15" },
        "mapCourse": { "dropShadow": true, "shadowColor": textOnAccent, "lineAlpha": 1 },
        "mapCourseMarkers": {
            "imageCenterX": 12.5,
            "imageCenterY": 12.5,
            "greenFlag": "start_25",
            "checkeredFlag": "finish_25",
            "climb": "climb_25",
            "climbOne": "climb_1_25",
            "climbTwo": "climb_2_25",
            "climbThree": "climb_3_25",
            "climbFour": "climb_4_25",
            "climbFive": "climb_5_25",
            "climbHC": "climb_hc_25",
            "sprintPoint": "sprint_25",
            "split": "split_25",
            "feedzone": "feedzone_25"
        },
        "mapAthletes": {
            "athleteMarker": "athlete_pin",
            "imageCenterX": 15,
            "imageCenterY": 39,
            "textDX": 16,
            "textDY": -42
        },
        "mapAtheleteNames": {
            "fontSize": captionSize,
            "color": text,
            "backgroundColor": background,
            "borderColor": faintText
        },
        "mapUser": { "userMarker": "user_position", "imageCenterX": 18, "imageCenterY": 18 },

        "row": rowStyle,
        "tweetRow": Object.assign({}, rowStyle, { "fontSize": bodySize, "verticalAlign": "top" }),
        "rowPicture": { "size": 44 },
        "rowMessage": { "fontSize": smallSize, "color": mutedText },
        "rowValue": { "fontSize": bodySize, "color": mutedText }
    })
}
