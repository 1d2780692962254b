#pragma once

#include <QString>

namespace fq {

/// Answers for branded texts and pictures. A picture is the name of a built-in one, or a URL.
/// An empty text or picture means that there is none.
class ISponsorHelper {
public:
    virtual ~ISponsorHelper() = default;

    virtual QString stringForRaceTitle() const = 0;
    virtual QString imageForUpperLeft() const = 0;
    virtual QString imageForUpperRight() const = 0;
    virtual QString stringForSovrellTitle() const = 0;
    virtual QString titleForPage(const QString& page) const = 0;
    virtual QString titleForJersey(const QString& kind) const = 0;
    virtual QString imageForJersey(const QString& kind) const = 0;
    virtual QString imageForTeamJersey(const QString& teamCode) const = 0;
    virtual QString sponsorForStage(double index) const = 0;
    virtual QString sponsorImageForStage(double index, bool onBlack) const = 0;
    virtual QString sponsorForPage(const QString& page) const = 0;
    virtual QString sponsorImageForPage(const QString& page, bool onBlack) const = 0;
};

/// Lets any screen ask for branding without knowing who answers. Without a delegate there is none.
namespace SponsorHelper {

/// The shell, for as long as it lives.
inline const ISponsorHelper* delegate = nullptr;

inline const QString GCLeader = QStringLiteral("leader");
inline const QString TeamLeader = QStringLiteral("team");
inline const QString leader_jersey = QStringLiteral("leader_jersey");
inline const QString team_jersey = QStringLiteral("team_jersey");
inline const QString placeholder_jersey = QStringLiteral("placeholder_jersey");

QString sponsorForStage(int index);
QString sponsorImageForStage(double index, bool onBlack);
QString stringForRaceTitle();
QString titleForPage(const QString& page);
QString titleForJersey(const QString& kind);
QString imageForJersey(const QString& kind);
/// Always a picture: the placeholder when nobody has a better one.
QString imageForTeamJersey(const QString& teamCode);
QString imageForUpperLeft();
QString imageForUpperRight();
QString stringForSovrellTitle();
QString sponsorForPage(const QString& page);
QString sponsorImageForPage(const QString& page, bool onBlack);

} // namespace SponsorHelper

} // namespace fq
