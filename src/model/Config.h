#pragma once

#include "model/ConfigValues.h"
#include "model/LoaderBase.h"

namespace fq {

/// The settings of the race being followed. They come from the defaults and a race id, or from a
/// configuration document, which `loadString` on this object fetches and reads.
class Config : public LoaderBase, public ConfigValues, public Singleton<Config> {
public:
    static constexpr EventType<> Loaded{"Config_Loaded"};
    static constexpr EventType<> Error{"Config_Error"};

    Config();

    /// Every keyed setting but `debug` goes back to its default.
    void reset() override;
    /// Fills the id in and makes the URLs absolute. Meant to be called once after each `reset`.
    void loadWithTourID(double id);
    /// The path without the data root, when it begins with that.
    QString getRelativePathForPath(const QString& path) const;

    QString defaultDataRoot = serverDataRoot();
    QString toursTemplate = Settings::instance().server + "/races/tours.xml";

protected:
    DocumentKind documentKind() const override { return {u"config", u"the configuration"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
    void loadErrorXMLWithData(const Token& data) override;

private:
    void resolveTemplates();
};

} // namespace fq
