#pragma once

#include "race-server/Xml.h"
#include "support/screen/ScreenWorld.h"

namespace fq::test {

/// Waits until the browser view on screen has loaded a page whose HTML has that title.
inline bool loadsPage(ScreenWorld& world, const QString& title)
{
    const QQuickItem* view = world.find("nativeView");
    return view && World::waitUntil([&] {
               return view->property("title") == title && !view->property("loading").toBool();
           });
}

/// Has the server answer every race's parameter feed like this.
inline void serveParameters(ScreenWorld& world, const demo::KeyValues& entries)
{
    for (const int race : {1, 2, 3})
        world.server.answer(QString("/races/%1/xml/params/params.xml").arg(race),
                            demo::keyValuesDocument(entries));
}

} // namespace fq::test
