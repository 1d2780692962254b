#pragma once

#include "model/LoaderBase.h"

#include <QHash>
#include <QSet>

#include <deque>

namespace fq {

/// The app's main loop. It polls the athletes feed to learn who takes part, and on every tick of its timer
/// fetches the device document of each athlete tracked on today's stage.
class TriGpsLoader : public LoaderBase {
public:
    static constexpr EventType<> AthletesLoaded{"TriGpsLoader_AthletesLoaded"};
    static constexpr EventType<> GpsLoaded{"TriGpsLoader_GpsLoaded"};
    /// The most athletes that the feeds make for a race, so that no feed can grow it without bound. A
    /// favourite comes in beyond it, so that the cap never drops whom the user follows.
    static constexpr qsizetype MaxAthletes = 20'000;
    /// Device documents on their way at once. The rest wait their turn, so that however many are followed,
    /// the trackers hold up no other feed; and a few that stall still leave room for the others.
    static constexpr int MaxDeviceFetches = 12;

    TriGpsLoader();

    void start();
    void stop();
    void reset() override;

    void loadAthletes();
    /// One attempt, given up after two ticks. It waits its turn behind others, and a device already
    /// waiting or on its way is not asked again.
    void loadGpsForImei(const QString& imei);
    void imeiTimerFired();

    void athletesSuccessCallbackWithData(const XmlElement& xml);
    /// Unreachable, over its limit or unreadable: the race says so until a read succeeds.
    void athletesErrorCallback();
    void imeiSuccessCallbackWithData(const XmlElement& xml);

    QString athletesTemplate;
    QString imeiTemplate;
    double athletesDelay = 30; ///< Seconds.
    double imeiDelay = 10;     ///< Seconds.
    /// Makes an athlete of a device that the athletes feed has not named.
    bool createAthletesFromGps = false;
    Timer imeiTimer;

protected:
    /// Of the athletes feed; a tracker's document names its own.
    DocumentKind documentKind() const override { return {u"riders", u"the athletes document"}; }

private:
    StagePtr todaysStage() const;
    double tickInterval() const;
    double fixTimeout() const;
    /// Whether the feeds may make an athlete of that name now.
    bool mayMake(const XmlElement& rider) const;

    void fetchDevices();

    Subscription _athleteAdded;
    qsizetype _made = 0; ///< Athletes that the feeds have made for the race.
    std::deque<QString> _dueDevices;
    QSet<QString> _askedDevices; ///< Due, or on their way.
    int _deviceFetches = 0;
    /// What each device's last fix was, so that an unchanged one is not sent again.
    QHash<QString, std::shared_ptr<KnownVersion>> _deviceVersions;
};

} // namespace fq
