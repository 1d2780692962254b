#pragma once

#include "components/Layouts.h"

#include <QColor>

namespace fq {

/// The theme's "swimColor", "bikeColor" or "runColor", which the map and the profile share.
inline QColor legColor(const QString& name)
{
    return Layouts::instance().style("legs").value(name).value<QColor>();
}

} // namespace fq
