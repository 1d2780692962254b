#pragma once

#include "platform/XmlDocument.h"

/// Typed values out of an element's first child or attribute of a name. The default is for a missing one.
namespace fq::XmlUtil {

/// A text from a document, cut to a length that no honest one reaches. Laying out megabytes of name or
/// message would freeze the screen.
QString toBoundedString(QStringView text);
inline constexpr qsizetype MaxStringLength = 10'000;

/// Whether the text holds only characters that an XML 1.0 document can carry, even as references.
bool fitsXml(QStringView text);

std::optional<XmlElement> getChild(const XmlElement& element, QStringView name);
QString getChildString(const XmlElement& element, QStringView name, const QString& fallback = {});
/// Empty text is 0, and text that is not a number is NaN.
double getChildNumber(const XmlElement& element, QStringView name, double fallback = 0);
/// As `getChildNumber`, with the default also for text that is not a finite number: for a value that would
/// otherwise spread NaN into every figure or order made from it.
double getChildFiniteNumber(const XmlElement& element, QStringView name, double fallback = 0);
/// True only for "true", in any case.
bool getChildBoolean(const XmlElement& element, QStringView name, bool fallback = false);

QString getAttributeString(const XmlElement& element, QStringView name, const QString& fallback = {});
double getAttributeNumber(const XmlElement& element, QStringView name, double fallback = 0);

/// The elements at a path of names below this one, through every match at each step.
std::vector<XmlElement> getDescendants(const XmlElement& element, std::initializer_list<QStringView> path);

} // namespace fq::XmlUtil
