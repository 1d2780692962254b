#pragma once

#include <QString>

#include <limits>

/// Numbers from feeds are doubles that may be NaN or infinite. These are safe for all of them.
namespace fq::Numbers {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

/// Decimal text as a number. Blanks around it are ignored; empty text is 0 and other text is NaN.
double fromText(QStringView text);

/// The shortest decimal form that reads back as the same number: "12", "0.5", "1355000000000", "NaN".
QString toText(double value);

/// With exactly that many decimals (0 to 20), and never "-0.0".
QString toFixed(double value, int decimals);

/// To the nearest whole number, halves towards the larger: 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double value);

/// Unlike `std::clamp`, it lets no NaN through: that gives `low`.
double held(double value, double low, double high);

/// Cut towards zero and held within the type's range; NaN gives 0.
int toInt(double value);
qint64 toInt64(double value);

} // namespace fq::Numbers
