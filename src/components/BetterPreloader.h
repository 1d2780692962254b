#pragma once

#include "components/Picture.h"
#include "platform/Timer.h"

#include <variant>

namespace fq {

/// Picks a splash picture for "portrait" or "landscape", a density, and the screen's longer side.
using SplashChooser = std::function<QString(const QString& aspect, double density, double resolution)>;

/// How the app wants to start.
struct StartUpSettings {
    std::variant<QString, SplashChooser> splashPicture{};
    QString scaleMode = "none"; ///< Or "letterbox", "zoom", "stretch".
    double minimumDisplayTime = 1000;
    double runtimeDPI = 160;
};

/// Shows the splash picture from the very first frame, which needs no QML, until the app is ready and the
/// picture has been seen for long enough.
class BetterPreloader : public EventItem {
public:
    static constexpr EventType<> Complete{"complete"};

    /// Without this the preloader shows nothing, and finishes as soon as the app is ready.
    void initialize(StartUpSettings settings);
    QString getImageClass(const QString& aspect, double density, double resolution) const;

    /// A frame has reached the screen. The first one with a picture starts the display clock.
    void frameShown();
    void initializationComplete();

    /// The picture on show, if any. The shell takes it over.
    ItemPtr<Picture> splashImage;

protected:
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    void prepareImage();
    void finishWhenDue();

    std::optional<StartUpSettings> _info;
    std::optional<qint64> _displayTimeStart;
    bool _initialized = false;
    bool _finished = false;
    Timer _wait;
};

} // namespace fq
