#pragma once

#include "model/Clients.h"
#include "views/base/ListView.h"
#include "views/base/StageHolder.h"

namespace fq {

/// A list screen for one stage: the one it is handed as its data, or through `setStagey`.
class StageListView : public fq::ListView, public StageHolder<StageListView> {
    Q_OBJECT
    Q_PROPERTY(fq::StagePtr stagey READ stagey WRITE setStagey NOTIFY stageyChanged)

public:
    void setData(const ScreenData& data) override
    {
        ListView::setData(data);
        takeStageFromData();
    }

signals:
    void stageyChanged();
};

/// A list screen that follows the loaded race from its completion until its disposal.
class TourListView : public ListView, public ITourClient {
public:
    TourPtr tour() const { return _tour; }
    void setTour(const TourPtr& tour) override { _tour = tour; }

    void dispose() override
    {
        ListView::dispose();
        setTour(nullptr);
    }

protected:
    void creationCompleteHandler() override
    {
        subscriptions() << ITourClientUtils::useTour(*this);
        ListView::creationCompleteHandler();
    }

private:
    TourPtr _tour;
};

} // namespace fq
