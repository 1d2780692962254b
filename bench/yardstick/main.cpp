// The yardstick for start-up time and memory: an empty Qt Quick Controls window with the app's modules.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebView>

int main(int argc, char** argv)
{
    QtWebView::initialize();
    const QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick.Controls\nApplicationWindow { width: 400; height: 800; visible: true }");
    return QGuiApplication::exec();
}
