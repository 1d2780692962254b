#pragma once

#include "model/LoaderBase.h"
#include "platform/ObservableList.h"

namespace fq {

/// Fetches the races list and adds its public races to `tours`, newest first.
class ToursLoader : public LoaderBase {
public:
    static constexpr EventType<> Loaded{"ToursLoader_Loaded"};
    static constexpr EventType<> Error{"ToursLoader_Error"};

    ToursLoader();

    /// One attempt.
    void loadTours();

    ListPtr<Tour> tours;

protected:
    DocumentKind documentKind() const override { return {u"tours", u"the races list"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
    void loadErrorXMLWithData(const Token& data) override;
};

} // namespace fq
