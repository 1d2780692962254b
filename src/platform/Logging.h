#pragma once

#include <QLoggingCategory>

namespace fq {

Q_DECLARE_LOGGING_CATEGORY(logNetwork)
Q_DECLARE_LOGGING_CATEGORY(logStorage)
/// Fixes that a tracker cannot have made.
Q_DECLARE_LOGGING_CATEGORY(logFixes)

/// A URL fit for a log: without the password and the query, where keys travel.
QString loggable(const QString& url);

} // namespace fq
