#pragma once

#include "platform/Singleton.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <map>

class QQuickItem;

namespace fq {

/// The app's one QML engine: it makes items from the layout files and reads the theme's named styles.
class Layouts : public Singleton<Layouts> {
public:
    Layouts();

    /// `path` is relative to the source folder. The layout's root gets `view` as a property of that name.
    std::unique_ptr<QQuickItem> make(const QString& path, QQuickItem& view, QQuickItem& parent);

    QObject& theme();
    /// A named style of the theme; empty when it has none of that name.
    QVariantMap style(const QString& name);

    QQmlEngine& engine() { return _engine; }

private:
    QQmlEngine _engine;
    std::map<QString, QQmlComponent> _components;
    QObject* _theme = nullptr; ///< The engine's.
    QVariantMap _styles;
};

} // namespace fq
