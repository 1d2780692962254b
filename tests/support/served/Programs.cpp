/*
 * Looks for programs in PATH first, then in the sbin folders that an ordinary user's PATH may
 * leave out, and reports a missing one by an exception.
 */
#include "support/served/Programs.h"

#include <QStandardPaths>

#include <stdexcept>

namespace fq::test {

void failSetUp(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString installed(const QString& program)
{
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/local/sbin"});
    if (path.isEmpty())
        failSetUp(program + " is not installed: scripts/setup installs it");
    return path;
}

} // namespace fq::test
