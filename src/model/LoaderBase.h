#pragma once

#include "model/ModelEvents.h"
#include "utilities/general/StringUtils.h"
#include "utilities/xml/XMLLoader.h"

namespace fq {

/// The request engine with what every feed shares: a URL template, delays, and the race it works for.
///
/// The template functions leave a template as it is when a race or stage that they need is missing.
class LoaderBase : public XMLLoader {
public:
    /// Also forgets the race and the template. The delays stay.
    void reset() override;

    TourPtr tour() const { return _tour; }
    void setTour(TourPtr tour) { _tour = std::move(tour); }

    static QString stringFromTemplateAndReplacements(const QString& text,
                                                     const StringUtils::Replacements& pairs);
    static QString stringFromTemplateAndTourID(const QString& text, double id);
    static QString stringFromTemplateAndTour(const QString& text, const TourPtr& tour);
    static QString stringFromTemplateAndTourAndStage(const QString& text, const TourPtr& tour,
                                                     const StagePtr& stage);
    QString stringFromTemplateAndStage(const QString& text, const StagePtr& stage) const;
    QString stringFromTemplateAndTourIDAndStage(const QString& text, double id, const StagePtr& stage) const;
    static QString stringFromTemplateAndTourAndStageAndIndexAndLength(const QString& text,
                                                                      const TourPtr& tour,
                                                                      const StagePtr& stage, double index,
                                                                      int length);

    QString template_;
    double delay = 0;    ///< Seconds.
    double maxDelay = 0; ///< Seconds; 0 is no back-off.

protected:
    /// Fetches the URL every `delay` seconds until the request is killed. An empty URL is a feed that is
    /// switched off.
    void poll(const QString& url, const Token& data = {});

private:
    TourPtr _tour;
};

} // namespace fq
