/*
 * Joins the PEM certificates in the files of some folders into one bundle, by reading each file
 * whole and cutting out the marked blocks.
 */
#include "platform/CertificateStore.h"

#include "platform/Files.h"

#include <QDir>

namespace fq::CertificateStore {

QStringList systemFolders()
{
#ifdef Q_OS_ANDROID
    return {"/apex/com.android.conscrypt/cacerts", "/system/etc/security/cacerts"};
#else
    return {};
#endif
}

QByteArray certificatesIn(const QStringList& folders)
{
    static constexpr QByteArrayView Begin = "-----BEGIN CERTIFICATE-----", End = "-----END CERTIFICATE-----";
    QByteArray bundle;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QByteArray file = Files::read(dir.filePath(name)).value_or(QByteArray());
            // A file may hold several blocks. The search goes on from the end marker just used,
            // which contains no begin marker, so each round moves forward.
            for (qsizetype from = file.indexOf(Begin); from >= 0; from = file.indexOf(Begin, from)) {
                const qsizetype to = file.indexOf(End, from);
                if (to < 0)
                    break;
                bundle += file.sliced(from, to + End.size() - from) + '\n';
                from = to;
            }
        }
    }
    return bundle;
}

} // namespace fq::CertificateStore
