#pragma once

#include <QString>

namespace fq::Nationalities {

/// The country's name for a three-letter code in capitals; an unknown code stands for itself.
QString nationalityForCode(const QString& code);

} // namespace fq::Nationalities
