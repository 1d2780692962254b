#pragma once

#include "model/ConfigValues.h"
#include "utilities/xml/XMLLoader.h"

namespace fq {

/// Asks which country the device is in, and whether that is one of the allowed ones.
class GeoChecker : public XMLLoader {
public:
    /// Asks every two seconds until there is an answer.
    void checkGeoOkay();
    void reset() override;

    QString url = ConfigValues().geoURL;
    QString allowedCountries; ///< Two-letter codes between commas, compared exactly.
    std::optional<QString> countryCode;
    bool geoOkay = true;

protected:
    DocumentKind documentKind() const override { return {u"geo", u"the country check"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
};

} // namespace fq
