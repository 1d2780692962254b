#pragma once

#include "utilities/SponsorHelper.h"

namespace fq {

/// The shell's answers to the sponsor and branding lookups, taken from the loaded race.
class SponsorAnswers : public ISponsorHelper {
public:
    QString stringForRaceTitle() const override;
    QString imageForUpperLeft() const override { return {}; }
    QString imageForUpperRight() const override { return {}; }
    QString stringForSovrellTitle() const override { return "Pelomara"; }
    QString titleForPage(const QString& page) const override { return page; }
    QString titleForJersey(const QString& kind) const override;
    QString imageForJersey(const QString& kind) const override;
    QString imageForTeamJersey(const QString& /*teamCode*/) const override { return {}; }
    QString sponsorForStage(double index) const override;
    QString sponsorImageForStage(double index, bool onBlack) const override;
    QString sponsorForPage(const QString& /*page*/) const override { return {}; }
    QString sponsorImageForPage(const QString& page, bool onBlack) const override;

    /// The race's own name for the jersey, if it has one.
    static QString titleForJerseyFromTour(const QString& kind);
};

} // namespace fq
