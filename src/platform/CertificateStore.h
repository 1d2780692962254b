#pragma once

#include <QByteArray>
#include <QStringList>

/// The certificate authorities that a system trusts, where they lie as one file each in a folder. OpenSSL
/// finds a certificate in a folder by the hash of its subject in the file's name, and Android names them by
/// an older hash than the OpenSSL that an app brings, so a folder is read whole instead.
namespace fq::CertificateStore {

/// Where the system keeps them: on Android, the store that updates with the system's security module, then
/// the one of the system image; none elsewhere, where curl's own bundle file holds them.
QStringList systemFolders();

/// Every certificate in PEM in the files of those folders, one after the other, without the text that may
/// stand beside each. Folders that do not exist are passed over.
QByteArray certificatesIn(const QStringList& folders);

} // namespace fq::CertificateStore
