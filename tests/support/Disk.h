#pragma once

#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

namespace fq::test {

/// While it lives no file grows beyond `room` bytes. Unlike permissions, this also binds root.
class FullDisk {
public:
    explicit FullDisk(rlim_t room) : _handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &_limit);
        const rlimit full{room, _limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &_limit);
        std::signal(SIGXFSZ, _handler);
    }

    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    void (*_handler)(int);
    rlimit _limit{};
};

/// Every file below the folder as "relative/path=content", sorted.
inline QStringList filesIn(const QString& folder)
{
    QStringList files;
    for (QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         entries.hasNext();) {
        QFile file(entries.next());
        file.open(QIODevice::ReadOnly);
        files.append(QDir(folder).relativeFilePath(file.fileName()) + u'='
                     + QString::fromUtf8(file.readAll()));
    }
    files.sort();
    return files;
}

} // namespace fq::test
