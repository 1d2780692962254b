/*
 * Builds items from QML layout files through one engine, keeping one component for each path, and
 * looks up the theme and its styles on first use.
 */
#include "components/Layouts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>

// The plugin is linked in statically, and without this import its types would not be registered
// with the engine.
Q_IMPORT_QML_PLUGIN(FernaquilPlugin)

namespace fq {

Layouts::Layouts()
{
    for (const char* weight : {"Regular", "Medium", "Bold"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-%1.ttf").arg(weight));
    QGuiApplication::setFont(QFont("Roboto"));
    _engine.addImportPath("qrc:/");
}

std::unique_ptr<QQuickItem> Layouts::make(const QString& path, QQuickItem& view, QQuickItem& parent)
{
    // `try_emplace` builds the component when a path is first asked for; later calls make their
    // items from that same one.
    QQmlComponent& component =
        _components.try_emplace(path, &_engine, QUrl("qrc:/Fernaquil/" + path)).first->second;
    std::unique_ptr<QQuickItem> layout(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"parent", QVariant::fromValue(&parent)}, {"view", QVariant::fromValue(&view)}})));
    // The layouts are compiled in, so this is a fault of the build or of the installed Qt.
    if (!layout)
        qFatal("%s", qPrintable(component.errorString()));
    return layout;
}

QObject& Layouts::theme()
{
    if (!_theme) {
        QQmlComponent reader(&_engine);
        reader.setData("import QtQml\nimport Fernaquil\nQtObject { property QtObject theme: Theme }", {});
        // The reader object is destroyed at the end of this statement, while the theme lives on
        // with the engine.
        _theme = std::unique_ptr<QObject>(reader.create())->property("theme").value<QObject*>();
    }
    return *_theme;
}

QVariantMap Layouts::style(const QString& name)
{
    if (_styles.isEmpty())
        _styles = theme().property("styles").toMap();
    return _styles.value(name).toMap();
}

} // namespace fq
