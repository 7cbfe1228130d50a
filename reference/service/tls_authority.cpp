/*
 * Makes a throwaway certificate authority and a server certificate signed by it, and packs them
 * for Qt's TLS server side. create generates two keys, issues the self-signed CA first and then
 * the leaf, which needs the CA's name, key and key identifier. OpenSSL objects live only inside
 * create; what remains is PEM text, which the other methods write out or parse again. Failures
 * travel up as null pointers or empty arrays until create turns them into a message.
 */
#include "tls_authority.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <memory>

namespace {

// The free function is a template argument, so the smart pointers below carry no extra data and
// release each OpenSSL type with its own function.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

KeyPtr newKey() {
    return KeyPtr(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

// Parses `value` in OpenSSL's configuration syntax. The context names both certificates because
// "hash" is computed from the subject's key and "keyid" is read from the issuer.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) {
        return false;
    }
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not adding worked.
    X509_EXTENSION_free(ext);
    return added;
}

// With a null `issuer` and `issuerKey` the certificate is self-signed; otherwise both must be
// given and belong together. Any failing step gives null.
CertPtr newCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                       const std::vector<std::pair<int, const char*>>& extensions) {
    CertPtr cert(X509_new());
    if (!cert) {
        return nullptr;
    }
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial below 2^127, so it stays positive in 16 bytes: a first
    // byte of 0xC3 becomes 0x43.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    X509_NAME* name = X509_get_subject_name(cert.get());
    // Version value 2 means X.509 v3, which extensions require. Validity starts 3600 seconds in
    // the past, so a peer whose clock is up to an hour slow still accepts the certificate, and
    // ends after 604800 seconds, seven days.
    if (!serialSet || X509_set_version(cert.get(), 2) != 1 ||
        !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600) ||
        X509_set_pubkey(cert.get(), key) != 1 ||
        X509_NAME_add_entry_by_txt(
            name, "O", MBSTRING_ASC,
            reinterpret_cast<const unsigned char*>("Nuvro reference service"), -1, -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0) != 1) {
        return nullptr;
    }
    // For a self-signed certificate this is the certificate itself, so its subject name must
    // already be filled in when it is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) != 1) {
        return nullptr;
    }
    // Has to follow X509_set_pubkey, since the subject key identifier is a hash of that key.
    for (const auto& [nid, value] : extensions) {
        if (!addExtension(cert.get(), signer, nid, value)) {
            return nullptr;
        }
    }
    // Signing comes last because the signature covers all fields set above. X509_sign returns the
    // signature's length, hence the test for zero or less.
    if (X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0) {
        return nullptr;
    }
    return cert;
}

// Copies the bytes, because the buffer belongs to the BIO and goes away with it.
QByteArray bioBytes(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

QByteArray certificatePem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) {
        return {};
    }
    return bioBytes(bio.get());
}

// No cipher is given, so the key is written unencrypted and serverConfiguration can read it
// without a passphrase.
QByteArray keyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio ||
        PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return {};
    }
    return bioBytes(bio.get());
}

}  // namespace

std::optional<TlsAuthority> TlsAuthority::create(QString* error) {
    KeyPtr caKey = newKey();
    KeyPtr leafKey = newKey();
    if (!caKey || !leafKey) {
        *error = QStringLiteral("cannot generate the TLS keys");
        return std::nullopt;
    }
    CertPtr ca = newCertificate(caKey.get(), "Nuvro reference service CA", nullptr, nullptr,
                                {{NID_basic_constraints, "critical,CA:TRUE"},
                                 {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                 {NID_subject_key_identifier, "hash"}});
    if (!ca) {
        *error = QStringLiteral("cannot create the CA certificate");
        return std::nullopt;
    }
    // Clients compare the host they dialled with the subject alternative names, so a further host
    // name or address must be added there; the common name is not enough.
    CertPtr leaf = newCertificate(leafKey.get(), "localhost", ca.get(), caKey.get(),
                                  {{NID_basic_constraints, "critical,CA:FALSE"},
                                   {NID_key_usage, "critical,digitalSignature"},
                                   {NID_ext_key_usage, "serverAuth"},
                                   {NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                   {NID_authority_key_identifier, "keyid:always"}});
    if (!leaf) {
        *error = QStringLiteral("cannot create the server certificate");
        return std::nullopt;
    }
    // The CA's private key is not kept: it is freed on return, and nothing more can be signed by
    // this authority.
    TlsAuthority authority;
    authority.caPem_ = certificatePem(ca.get());
    authority.leafPem_ = certificatePem(leaf.get());
    authority.leafKeyPem_ = keyPem(leafKey.get());
    if (authority.caPem_.isEmpty() || authority.leafPem_.isEmpty() ||
        authority.leafKeyPem_.isEmpty()) {
        *error = QStringLiteral("cannot encode the certificates");
        return std::nullopt;
    }
    return authority;
}

bool TlsAuthority::writeCaCertificate(const QString& path, QString* error) const {
    QFile file(path);
    // Comparing the count with the full size catches a short write as well as the -1 of a failed
    // one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(caPem_) != caPem_.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QSslConfiguration TlsAuthority::serverConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The leaf must come first, followed by its issuer.
    configuration.setLocalCertificateChain(
        {QSslCertificate(leafPem_, QSsl::Pem), QSslCertificate(caPem_, QSsl::Pem)});
    // The algorithm must match what newKey generates; another key type there needs a change here.
    configuration.setPrivateKey(QSslKey(leafKeyPem_, QSsl::Ec, QSsl::Pem));
    // Concerns certificates of connecting clients, which are not asked for; clients can still
    // verify this server.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}
