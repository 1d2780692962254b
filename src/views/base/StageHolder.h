#pragma once

#include "model/Clients.h"
#include "model/Stagey.h"
#include "platform/Property.h"

namespace fq {

/// The stage that a screen bound to one shows, for plain and list screens alike. `Screen` declares the
/// `stagey` property with its `stageyChanged` signal, and calls `takeStageFromData` after storing its data.
template <class Screen>
class StageHolder : public ITodaysStageClient {
public:
    StagePtr stagey() const { return _stagey; }
    /// Sends `stageyChanged` on a real change only.
    void setStagey(const StagePtr& stage) override
    {
        assign(static_cast<Screen*>(this), _stagey, stage, &Screen::stageyChanged);
    }

protected:
    /// A stage handed over as the screen's data is shown; any other data shows none.
    void takeStageFromData() { setStagey(static_cast<Screen*>(this)->template dataAs<Stagey>()); }

private:
    StagePtr _stagey;
};

} // namespace fq
