#pragma once

#include <QByteArray>
#include <QString>

namespace fq::test {

/// A certificate authority of a test's own, made with openssl in a folder that the test owns, and the
/// certificates it signs there. Throws `std::runtime_error` when openssl is missing or fails.
class TestAuthority {
public:
    explicit TestAuthority(const QString& folder);

    /// Its own certificate, in PEM, for a client to trust.
    QByteArray certificate() const;
    /// Signs a server's certificate for those subject alternative names (such as "IP:127.0.0.1,
    /// DNS:localhost"), valid from now for that many days, or expired as long when negative. Writes it and
    /// its key as NAME.pem and NAME.key, and gives both in PEM, the certificate first.
    QByteArray sign(const QString& name, const QString& alternativeNames, int days) const;

private:
    void run(const QStringList& arguments) const;
    QByteArray read(const QString& file) const;

    QString _folder;
};

} // namespace fq::test
