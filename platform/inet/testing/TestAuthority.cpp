/*
 * Builds an in-memory certificate authority with OpenSSL and signs server certificates with it.
 * The constructor makes a P-256 key and a self-signed CA certificate and caches its PEM. Issue
 * makes a fresh key on each call, names the authority as issuer, adds subject-alternative-name and
 * usage extensions, signs with the authority's key and returns certificate and key as PEM. Each
 * OpenSSL failure becomes a std::runtime_error through Check, and the unique_ptr deleters free
 * OpenSSL objects on every exit path.
 */
#include "inet/testing/TestAuthority.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace inet {

namespace {

// Deleters for the unique_ptr aliases below, so objects are freed even when a Check throws midway.
struct KeyFree {
  void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const noexcept { X509_free(certificate); }
};
struct BioFree {
  void operator()(BIO* bio) const noexcept { BIO_free(bio); }
};
struct ExtensionFree {
  void operator()(X509_EXTENSION* extension) const noexcept { X509_EXTENSION_free(extension); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertificatePtr = std::unique_ptr<X509, CertificateFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, ExtensionFree>;

// Turns a failed OpenSSL step into a std::runtime_error carrying `what`, so callers need no
// return-code handling.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

// A key on the P-256 curve: made in a moment, unlike an RSA key.
KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "no key");
  return key;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Naming issuer and subject lets values such as "hash" or "keyid:always" be computed from their
  // keys; for the authority itself both are the same certificate.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
  Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "an extension is refused");
}

// A certificate, not yet signed, for `subject`'s key, its name
// `commonName`, issued by `issuer` (itself when null).
CertificatePtr NewCertificate(EVP_PKEY* subject, const std::string& commonName, X509* issuer, int fromDays, int toDays,
                              long serial) {
  CertificatePtr certificate(X509_new());
  Check(certificate != nullptr, "no certificate");
  X509* c = certificate.get();
  // Version field 2 means an X.509 v3 certificate, which the extensions added later require.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
  // Offsets are seconds from now: fromDays -1 becomes -86400, so the certificate is valid from a
  // day ago; the cast to long comes before the multiply so large day counts do not overflow int.
  X509_gmtime_adj(X509_getm_notBefore(c), static_cast<long>(fromDays) * 86400);
  X509_gmtime_adj(X509_getm_notAfter(c), static_cast<long>(toDays) * 86400);
  X509_set_pubkey(c, subject);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  // With no issuer the certificate names itself as issuer, which makes the authority's certificate
  // self-signed.
  X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
  return certificate;
}

void Sign(X509* certificate, EVP_PKEY* key) { Check(X509_sign(certificate, key, EVP_sha256()) > 0, "not signed"); }

// `data` points into the BIO's buffer, so it is copied into the string before the BIO is freed.
std::string Pem(X509* certificate) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  Check(bio && PEM_write_bio_X509(bio.get(), certificate) == 1, "no PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(length));
}

std::string Pem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // Written without a cipher or passphrase, so a test can load the key directly.
  Check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "no PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(length));
}

bool IsAddress(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

// `serial` is mutable because the const Issue must still give each certificate a new number; the
// authority takes 1, so issued certificates start at 2.
struct TestAuthority::Impl {
  KeyPtr key;
  CertificatePtr certificate;
  std::string pem;
  mutable long serial = 1;
};

TestAuthority::TestAuthority(const std::string& name) : m_impl(std::make_unique<Impl>()) {
  m_impl->key = NewKey();
  m_impl->certificate = NewCertificate(m_impl->key.get(), name, nullptr, -1, 365, 1);
  X509* c = m_impl->certificate.get();
  // CA:TRUE and keyCertSign let verifiers accept certificates it signs; the subject key identifier
  // is what issued certificates' authority key identifier refers to.
  AddExtension(c, c, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(c, c, NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(c, c, NID_subject_key_identifier, "hash");
  // Signing comes after all extensions, since each extension changes the signed bytes.
  Sign(c, m_impl->key.get());
  m_impl->pem = Pem(c);
}

TestAuthority::~TestAuthority() = default;

const std::string& TestAuthority::CertificatePem() const { return m_impl->pem; }

void TestAuthority::WriteCertificate(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << m_impl->pem;
  // The flushed stream is false if opening or writing failed, so a bad path throws.
  Check(static_cast<bool>(out.flush()), "the certificate file cannot be written");
}

TlsIdentity TestAuthority::Issue(const std::vector<std::string>& names, int fromDays, int toDays) const {
  // The first name becomes the common name, so an empty list has nothing to use.
  Check(!names.empty(), "a certificate needs a name");
  KeyPtr key = NewKey();
  CertificatePtr certificate =
      NewCertificate(key.get(), names.front(), m_impl->certificate.get(), fromDays, toDays, ++m_impl->serial);
  X509* c = certificate.get();
  std::string alternatives;
  for (const std::string& name : names) {
    alternatives += (alternatives.empty() ? "" : ",") + std::string(IsAddress(name) ? "IP:" : "DNS:") + name;
  }
  AddExtension(c, m_impl->certificate.get(), NID_subject_alt_name, alternatives);
  AddExtension(c, m_impl->certificate.get(), NID_basic_constraints, "CA:FALSE");
  AddExtension(c, m_impl->certificate.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(c, m_impl->certificate.get(), NID_authority_key_identifier, "keyid:always");
  // Signed with the authority's key, not the new one, so it chains to the authority's certificate.
  Sign(c, m_impl->key.get());
  return TlsIdentity{Pem(c), Pem(key.get())};
}

}  // namespace inet
