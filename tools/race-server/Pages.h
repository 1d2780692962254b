#pragma once

#include <QByteArray>

/// The organisers' web pages.
namespace fq::demo::pages {

QByteArray welcome();
QByteArray guide();
QByteArray advertiser();

} // namespace fq::demo::pages
