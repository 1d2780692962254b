#pragma once

#include "components/ItemRenderer.h"
#include "model/Athlete.h"

namespace fq {

class DataBox;

/// One athlete's page of live figures, always in miles. It listens to its athlete only while it shows.
class AthleteDataRenderer : public fq::ItemRenderer {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the list control")
    Q_PROPERTY(fq::AthletePtr athlete READ athlete WRITE setAthlete NOTIFY athleteChanged)
    Q_PROPERTY(int waitSteps READ waitSteps NOTIFY waitStepsChanged)

public:
    /// Bubbles up to the data tab.
    static constexpr EventType<AthleteEvent> ETA_REQUESTED{"etaRequested"};

    RowPtr data() const override { return _athlete; }
    void setData(const RowPtr& data) override;
    QString accessibleName() const override;

    AthletePtr athlete() const { return _athlete; }
    void setAthlete(const AthletePtr& athlete);

    void updateData();
    /// The four times and nothing else.
    void updateTimeData();
    /// Dims the figures that the athlete is not working on.
    void setAlphaForState(int state);

    Q_INVOKABLE void etaClickHandler();

    /// The race clock's ticks while the athlete has no elapsed time. A wait for the start or for a silent
    /// device may last hours, so its indicator moves on these alone: one frame in five seconds.
    int waitSteps() const { return _waitSteps; }

signals:
    void athleteChanged();
    void waitStepsChanged();

protected:
    void createChildren() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    DataBox& box(const QString& name) const { return *_boxes[name]; }
    /// For the start, or for a device that has not yet told of any elapsed time.
    bool waiting() const { return !(_athlete->totalTime() > 0); }

    AthletePtr _athlete;
    int _waitSteps = 0;
    Subscriptions _updates;
    QHash<QString, DataBox*> _boxes; ///< Those of the layout, by name.
};

} // namespace fq
