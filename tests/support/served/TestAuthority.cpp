/*
 * Drives the openssl command line to make a self-signed authority and to sign server certificates
 * with it. Its state is the files in one folder, which is also openssl's working directory: the
 * constructor writes authority.key and authority.pem there, and sign() needs both. A step that
 * fails ends in failSetUp().
 */
#include "support/served/TestAuthority.h"

#include "support/served/Programs.h"

#include <QFile>
#include <QProcess>

namespace fq::test {
namespace {

// -nodes leaves the keys unencrypted, so that neither openssl nor a server that loads them asks
// for a passphrase.
const QStringList NewKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};

} // namespace

TestAuthority::TestAuthority(const QString& folder) : _folder(folder)
{
    // -x509 makes req give a self-signed certificate instead of a signing request.
    run(QStringList{"req", "-x509"} + NewKey
        + QStringList{"-keyout", "authority.key", "-out", "authority.pem", "-subj", "/CN=Race test authority",
                      "-days", "2"});
}

QByteArray TestAuthority::certificate() const
{
    return read("authority.pem");
}

QByteArray TestAuthority::sign(const QString& name, const QString& alternativeNames, int days) const
{
    run(QStringList{"req"} + NewKey
        + QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name});
    // The extensions go in a file for the signing step, as the request made above names none of
    // them.
    QFile extensions(_folder + '/' + name + ".ext");
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName = " + alternativeNames.toLatin1()
                            + "\nbasicConstraints = critical, CA:FALSE\nextendedKeyUsage = serverAuth\n")
               < 0)
        failSetUp("cannot write " + extensions.fileName());
    // Flushed before openssl reads it.
    extensions.close();
    run({"x509", "-req", "-in", name + ".csr", "-CA", "authority.pem", "-CAkey", "authority.key",
         "-CAcreateserial", "-out", name + ".pem", "-days", QString::number(days), "-extfile",
         name + ".ext"});
    return read(name + ".pem") + read(name + ".key");
}

void TestAuthority::run(const QStringList& arguments) const
{
    QProcess process;
    process.setWorkingDirectory(_folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(installed("openssl"), arguments);
    // The wait also fails when openssl could not be started, not only after 30 seconds.
    if (!process.waitForFinished(30'000) || process.exitCode() != 0)
        failSetUp("openssl " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAll()));
}

QByteArray TestAuthority::read(const QString& file) const
{
    QFile pem(_folder + '/' + file);
    if (!pem.open(QIODevice::ReadOnly))
        failSetUp("cannot read " + pem.fileName());
    return pem.readAll();
}

} // namespace fq::test
