#pragma once

#include <QDateTime>
#include <QObject>

namespace fq {

/// One entry of a stage's running commentary.
class Play : public QObject {
    Q_OBJECT

public:
    void dispose() { title = comment = QString(); }

    qint64 play_id = 0;
    double timestamp = 0;
    QDateTime date;
    QString title;
    QString comment;
};

/// What photos and videos have in common. Writing a field as a property announces the change.
class Medium : public QObject {
    Q_OBJECT
    Q_PROPERTY(double timestamp MEMBER timestamp NOTIFY changed)
    Q_PROPERTY(QDateTime date MEMBER date NOTIFY changed)
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
    Q_PROPERTY(QString thumbnail MEMBER thumbnail NOTIFY changed)

public:
    double timestamp = 0;
    QDateTime date;
    QString caption;
    QString thumbnail;

signals:
    void changed();
};

/// A stage's photo, in three sizes.
class Photo : public Medium {
    Q_OBJECT
    Q_PROPERTY(qint64 photo_id MEMBER photo_id NOTIFY changed)
    Q_PROPERTY(QString original MEMBER original NOTIFY changed)
    Q_PROPERTY(QString medium MEMBER medium NOTIFY changed)

public:
    void dispose()
    {
        caption = original = medium = thumbnail = QString();
        emit changed();
    }

    qint64 photo_id = 0;
    QString original;
    QString medium;
};

/// A stage's video.
class Video : public Medium {
    Q_OBJECT
    Q_PROPERTY(qint64 video_id MEMBER video_id NOTIFY changed)
    Q_PROPERTY(QString source MEMBER source NOTIFY changed)

public:
    qint64 video_id = 0;
    QString source;
};

/// One message about the race. Tweets are told apart by their time stamps.
class Tweet : public QObject {
    Q_OBJECT

public:
    double timestamp = 0;
    QString text;
    QString name;
    QString handle;
    QString profileImageURL;
};

} // namespace fq
