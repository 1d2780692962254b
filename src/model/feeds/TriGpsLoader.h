#pragma once

#include "model/LoaderBase.h"

namespace fq {

/// The app's main loop. It polls the athletes feed to learn who takes part, and on every tick of its timer
/// fetches the device document of each athlete tracked on today's stage.
class TriGpsLoader : public LoaderBase {
public:
    static constexpr EventType<> AthletesLoaded{"TriGpsLoader_AthletesLoaded"};
    static constexpr EventType<> GpsLoaded{"TriGpsLoader_GpsLoaded"};

    TriGpsLoader();

    void start();
    void stop();
    void reset() override;

    void loadAthletes();
    /// One attempt, given up after two ticks.
    void loadGpsForImei(const QString& imei);
    void imeiTimerFired();

    void athletesSuccessCallbackWithData(const XmlElement& xml);
    void imeiSuccessCallbackWithData(const XmlElement& xml);

    QString athletesTemplate;
    QString imeiTemplate;
    double athletesDelay = 30; ///< Seconds.
    double imeiDelay = 10;     ///< Seconds. The timer keeps the interval of its first start.
    /// Makes an athlete of a device that the athletes feed has not named.
    bool createAthletesFromGps = false;
    Timer imeiTimer;

private:
    StagePtr todaysStage() const;
    double tickInterval() const;

    Subscription _athleteAdded;
};

} // namespace fq
