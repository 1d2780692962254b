#pragma once

#include "model/Clients.h"
#include "model/Stagey.h"
#include "views/base/BaseView.h"

namespace fq {

/// A screen that shows one stage: the one it is handed as its data, or through `setStagey`.
class StageView : public fq::BaseView, public ITodaysStageClient {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(fq::StagePtr stagey READ stagey WRITE setStagey NOTIFY stageyChanged)

public:
    StagePtr stagey() const { return _stagey; }
    void setStagey(const StagePtr& stage) override
    {
        assign(this, _stagey, stage, &StageView::stageyChanged);
    }

    void setData(const ScreenData& data) override
    {
        BaseView::setData(data);
        setStagey(dataAs<Stagey>());
    }

signals:
    void stageyChanged();

private:
    StagePtr _stagey;
};

} // namespace fq
