#pragma once

#include <QSslConfiguration>
#include <QString>
#include <optional>

// A certificate authority made for one run of the service and the server certificate it signs
// for 127.0.0.1 and localhost. Only the CA certificate is written out, so that the client can be
// told to trust it; the keys stay in memory.
class TlsAuthority {
public:
    // Absent with `error` set when OpenSSL fails.
    static std::optional<TlsAuthority> create(QString* error);

    // Writes the CA certificate (PEM) to `path`.
    bool writeCaCertificate(const QString& path, QString* error) const;
    // The server side: the leaf certificate with its chain and key.
    QSslConfiguration serverConfiguration() const;
    QByteArray caCertificatePem() const { return caPem_; }

private:
    QByteArray caPem_;
    QByteArray leafPem_;
    QByteArray leafKeyPem_;
};
