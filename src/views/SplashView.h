#pragma once

#include "components/LayoutItem.h"
#include "platform/Property.h"

#include <QColor>

namespace fq {

/// The screen that covers the app at start-up, with the version and a status text, until it is tapped.
class SplashView : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString error MEMBER _error NOTIFY changed)
    Q_PROPERTY(double errorLeft MEMBER _errorLeft NOTIFY changed)
    Q_PROPERTY(double errorBottom MEMBER _errorBottom NOTIFY changed)
    Q_PROPERTY(QColor errorColor MEMBER _errorColor NOTIFY changed)
    Q_PROPERTY(QString version MEMBER _version NOTIFY changed)
    Q_PROPERTY(double versionRight MEMBER _versionRight NOTIFY changed)
    Q_PROPERTY(double versionBottom MEMBER _versionBottom NOTIFY changed)
    Q_PROPERTY(QColor versionColor MEMBER _versionColor NOTIFY changed)
    Q_PROPERTY(bool toursReady MEMBER _toursReady NOTIFY changed)
    Q_PROPERTY(QString readyImage READ readyImage NOTIFY changed)

public:
    /// Sent once, when both the picture and the races list are in.
    static constexpr EventType<> ReadyImageReady{"readyImageReady"};
    /// Sent on every tap.
    static constexpr EventType<> Continue{"continue"};

    void setError(const QString& text) { assign(this, _error, text, &SplashView::changed); }
    void setVersion(const QString& text) { assign(this, _version, text, &SplashView::changed); }
    void toursLoaded() { noteReady(_toursReady); }

    /// The preloader's picture, so that the change-over cannot be seen.
    QString readyImage() const { return width() < height() ? "splash_portrait" : "splash_landscape"; }

    Q_INVOKABLE void clicked() { dispatchEvent(Continue); }

signals:
    void changed();

protected:
    void createChildren() override;

private:
    void noteReady(bool& flag);

    QString _error;
    double _errorLeft = 10;
    double _errorBottom = 5;
    QColor _errorColor = Qt::white;
    QString _version;
    double _versionRight = 10;
    double _versionBottom = 5;
    QColor _versionColor = Qt::white;
    bool _imageReady = false;
    bool _toursReady = false;
};

} // namespace fq
