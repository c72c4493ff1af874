#pragma once
// Certificates made on the spot for loopback HTTPS servers: a test CA and a
// server certificate it signs for 127.0.0.1 and localhost, plus a self-signed
// one that no client trusts. Keys are P-256, made fresh in every test program.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace test_support {

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

/// A certificate with its private key.
struct CertifiedKey {
    KeyPtr key;
    CertPtr cert;
};

namespace detail {

inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

/// A certificate for `commonName`, signed by `issuer` (self-signed when null).
inline CertifiedKey MakeCertificate(const char* commonName, const CertifiedKey* issuer, bool isCa, long serial) {
    CertifiedKey out;
    out.key.reset(EVP_EC_gen("P-256"));
    out.cert.reset(X509_new());
    if (!out.key || !out.cert) throw std::runtime_error("cannot make a key");
    X509* cert = out.cert.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, out.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    X509* issuerCert = issuer != nullptr ? issuer->cert.get() : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    if (isCa) {
        AddExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, issuerCert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth");
    }
    EVP_PKEY* signer = issuer != nullptr ? issuer->key.get() : out.key.get();
    if (X509_sign(cert, signer, EVP_sha256()) == 0) throw std::runtime_error("cannot sign a certificate");
    return out;
}

}  // namespace detail

/// The test CA, the server certificate it signed, and the CA's PEM file.
class TestCertificates {
public:
    TestCertificates() {
        ca_ = detail::MakeCertificate("trainsim test CA", nullptr, true, 1);
        server_ = detail::MakeCertificate("127.0.0.1", &ca_, false, 2);
        stranger_ = detail::MakeCertificate("127.0.0.1", nullptr, false, 3);
        caFile_ = (std::filesystem::temp_directory_path() /
                   ("trainsim-test-ca-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++) + ".pem"))
                      .string();
        FILE* f = std::fopen(caFile_.c_str(), "wb");
        if (f == nullptr) throw std::runtime_error("cannot write the CA file");
        PEM_write_X509(f, ca_.cert.get());
        std::fclose(f);
    }
    ~TestCertificates() {
        std::error_code ec;
        std::filesystem::remove(caFile_, ec);
    }
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    /// PEM file holding the test CA (what `tls_ca_file` names).
    const std::string& CaFile() const { return caFile_; }
    /// Signed by the test CA, for 127.0.0.1 and localhost.
    const CertifiedKey& Server() const { return server_; }
    /// Self-signed, for 127.0.0.1: no client trusts it.
    const CertifiedKey& Stranger() const { return stranger_; }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    CertifiedKey ca_;
    CertifiedKey server_;
    CertifiedKey stranger_;
    std::string caFile_;
};

}  // namespace test_support
