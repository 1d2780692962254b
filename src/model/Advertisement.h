#pragma once

#include <QObject>

#include <memory>

namespace fq {

/// One image advert. Writing a field as a property announces the change.
class Advertisement : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString imageURL MEMBER imageURL NOTIFY changed)
    Q_PROPERTY(QString clickURL MEMBER clickURL NOTIFY changed)
    Q_PROPERTY(QString reportURL MEMBER reportURL NOTIFY changed)
    Q_PROPERTY(std::shared_ptr<QObject> image MEMBER image NOTIFY changed)

public:
    QString imageURL;
    QString clickURL;               ///< The page that a tap opens, if any.
    QString reportURL;              ///< Requested once when the advert is shown, if any.
    std::shared_ptr<QObject> image; ///< The picture control, whose class the model does not know.

signals:
    void changed();
};

using AdvertisementPtr = std::shared_ptr<Advertisement>;

} // namespace fq
