/*
 * Keeps markers in step with what they mark, with setLocation telling event listeners and signal
 * receivers alike of a move.
 */
#include "views/map/overlays/MapMarker.h"

#include "components/Picture.h"

namespace fq {

void MapMarker::setLocation(const PointPtr& location)
{
    // Stored even with a location object, though location() then still gives the object's place.
    _location = location;
    dispatchEvent(LocationChanged);
    emit locationChanged();
}

QQuickItem* MapMarker::loadImage()
{
    auto picture = makeItem<Picture>(*this);
    picture->setSource(imageSource);
    image = std::move(picture);
    return image.get();
}

void MapMarker::dropItems()
{
    image = nullptr;
    text = nullptr;
}

MapAthleteMarker::MapAthleteMarker(const AthletePtr& athlete) : MapMarker(athlete)
{
    setAthlete(athlete);
}

void MapAthleteMarker::setAthlete(const AthletePtr& athlete)
{
    // Otherwise the former athlete's moves would still be announced here.
    if (_athlete)
        _athlete->disconnect(this);
    _athlete = athlete;
    if (athlete)
        connect(athlete.get(), &Athlete::locationChanged, this,
                [this] { setLocation(_athlete->location()); });
}

MapUserMarker::MapUserMarker(std::shared_ptr<User> spectator) : user(std::move(spectator))
{
    const auto follow = [this] { setLocation(user->location()); };
    _userMoved = user->addEventListener(LocationChanged, follow);
    // The subscription reports later moves only, so the present place is fetched once.
    follow();
}

} // namespace fq
