// The yardsticks for start-up time and memory: a Qt Quick window with the app's modules, either empty, which
// builds no graphics pipeline, or drawing what a plain screen would: thirty rows of text, a gradient, a
// picture. Usage: yardstick empty|drawn

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebView>

#include <cstdio>

namespace {

const char* const Empty =
    "import QtQuick.Controls\nApplicationWindow { width: 400; height: 800; visible: true }";

const char* const Drawn = R"(
import QtQuick
Window {
    width: 400
    height: 800
    visible: true
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1b1e22" }
            GradientStop { position: 1; color: "#fe8a15" }
        }
    }
    Image {
        x: 100
        width: 200
        height: 200
        sourceSize: Qt.size(width, height)
        source: "qrc:/yardstick/logo.svg"
    }
    Column {
        x: 16
        y: 210
        Repeater {
            model: 30
            Text { text: "Row " + (index + 1) + " of thirty, 12:34:56"; color: "white"; font.pixelSize: 16 }
        }
    }
}
)";

} // namespace

int main(int argc, char** argv)
{
    const QByteArray scene = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (scene != "empty" && scene != "drawn") {
        std::fputs("Usage: yardstick empty|drawn\n", stderr);
        return 2;
    }
    QtWebView::initialize();
    const QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(scene == "empty" ? Empty : Drawn);
    return QGuiApplication::exec();
}
