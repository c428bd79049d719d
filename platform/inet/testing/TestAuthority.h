// Certificates made at test time: a certificate authority of the test's own
// (as a company's) and the server certificates it signs, for names and
// addresses and validity dates the test chooses (an expired one, one made
// out for another host). Nothing is read from or written to the system's
// store: a test hands the authority's certificate to the program under test
// as a file (SSL_CERT_FILE, CURL_CA_BUNDLE).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace inet {

// A server's certificate and key, in PEM.
struct TlsIdentity {
  std::string certificatePem;
  std::string keyPem;
};

class TestAuthority {
 public:
  // A new authority with a key of its own, named `name`.
  explicit TestAuthority(const std::string& name = "Quorvelle Test CA");
  ~TestAuthority();
  TestAuthority(const TestAuthority&) = delete;
  TestAuthority& operator=(const TestAuthority&) = delete;

  // The authority's own certificate in PEM.
  const std::string& CertificatePem() const;
  // Writes it as the file `path`.
  void WriteCertificate(const std::string& path) const;

  // A server certificate for `names` (host names, or IPv4 addresses such as
  // "127.0.0.1"), valid from `fromDays` to `toDays` days from now (both
  // below zero: expired).
  TlsIdentity Issue(const std::vector<std::string>& names, int fromDays = -1, int toDays = 30) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace inet
