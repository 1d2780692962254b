/*
 * Builds three complete HTML pages from fixed text. welcome(), guide() and advertiser() each hand
 * a title and a body fragment to page(), which sets them into one shared frame of head, styles and
 * footer and encodes the result as UTF-8. Nothing is kept between calls, so a page is built afresh
 * whenever it is asked for.
 */
#include "race-server/Pages.h"

#include <QString>

namespace fq::demo::pages {
namespace {

QByteArray page(const char* title, const char* body)
{
    // The title fills both places marked %1, in the head and in the h1, and the body fills %2.
    // Both go in without escaping, so they must already be valid HTML. A percent sign followed by
    // a digit anywhere in this frame, styles included, would be taken for one more place to fill.
    return QString(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%1</title>
<style>
:root { color-scheme: dark; }
body { max-width: 36em; margin: 0 auto; padding: 24px 20px; background: #121417; color: #e8eaed;
       font: 16px/1.5 Roboto, sans-serif; }
h1 { margin: 0 0 12px; font-size: 28px; line-height: 1.2; }
h1::after { content: ""; display: block; width: 48px; margin-top: 14px; border-top: 4px solid #FE8A15; }
section { margin: 14px 0; padding: 14px 16px; border-radius: 10px; background: #1e2227; }
h2 { margin: 0 0 4px; font-size: 17px; color: #FE8A15; }
footer { margin-top: 24px; font-size: 13px; color: #9aa0a6; }
</style>
</head>
<body>
<h1>%1</h1>
%2
<footer>This page comes from the demo race server. Everything on it is invented.</footer>
</body>
</html>
)")
        .arg(title, body)
        .toUtf8();
}

} // namespace

QByteArray welcome()
{
    return page("Welcome to the Tour of the Thin Air", R"(
<p>Four days, a great deal of climbing and rather little oxygen. We are glad you came.</p>
<section><h2>Today</h2>Stage 1 leaves Longmont, climbs into the mountains and drops to the finish in Boulder.</section>
<section><h2>Follow a rider</h2>Pick the riders you came for, and watch them move on the map and the profile.</section>
<section><h2>On the climbs</h2>Stay behind the white line, and keep dogs and flags out of the road.</section>)");
}

QByteArray guide()
{
    return page("Spectator Guide", R"(
<p>How to see the most of race day.</p>
<section><h2>Getting there</h2>Shuttles leave the town centre every ten minutes. Car parks fill early.</section>
<section><h2>Where to stand</h2>Athletes are slowest, and most grateful, near the top of a hill.</section>
<section><h2>What to bring</h2>Water, a hat and a jacket: the sun is strong here and the weather turns fast.</section>)");
}

QByteArray advertiser()
{
    return page("Pikawool Socks", R"(
<p>Knitted for long days uphill.</p>
<section><h2>Race-day offer</h2>Three pairs for the price of two, at our tent beside the finish line.</section>)");
}

} // namespace fq::demo::pages
