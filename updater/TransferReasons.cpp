/*
 * Puts into words why a transfer failed, as a Reason pair with English and German text. The words
 * come from an error code of the internet layer or an HTTP status. ReasonOfLayer reads the layer's
 * LastFailureDetail to learn where a redirect led and which proxy was used. The certificate cases
 * go to CertificateWords, which names the redirect's start, while the other cases name its target.
 * ReasonOfStatus separates the server's own answers from the proxy's answers, and
 * ProxyProblemOfStatus makes the window's single sentence for a proxy's answer. Reason::Shown
 * picks the language and starts the line with a capital letter.
 */
#include "TransferReasons.h"

#include "Global.h"
#include "inet/Waiting.h"
#include "inet/WinInet.h"
#include "runtime/Strings.h"

namespace verscout {

namespace {

// Packs the two texts into a Reason.
Reason Words(std::string english, std::string german) { return Reason{std::move(english), std::move(german)}; }

// The words of a certificate that was not accepted at `at`; `from` is the
// address asked for when a redirect led to `at`, else "".
Reason CertificateWords(uint32_t layerReason, const std::string& at, const std::string& from) {
  Reason words;
  switch (layerReason) {
    case inet::ERROR_INTERNET_SEC_CERT_DATE_INVALID:
      words = Words(
          "the certificate of " + at + " has expired or is not valid yet (is this computer's date right?)",
          "das Zertifikat von " + at + " ist abgelaufen oder noch nicht gültig (stimmt das Datum dieses Computers?)");
      break;
    case inet::ERROR_INTERNET_SEC_CERT_CN_INVALID:
      words = Words("the certificate of " + at + " is made out for another host",
                    "das Zertifikat von " + at + " ist für einen anderen Rechner ausgestellt");
      break;
    case inet::ERROR_INTERNET_INVALID_CA:
      words = Words("the certificate of " + at + " is not trusted: no trusted authority vouches for it",
                    "dem Zertifikat von " + at + " wird nicht vertraut: keine vertrauenswürdige Stelle bürgt dafür");
      break;
    default:
      words =
          Words("the certificate of " + at + " is not trusted", "dem Zertifikat von " + at + " wird nicht vertraut");
      break;
  }
  // Marks the host whose certificate failed as the target of a redirect, so the user can tell it
  // apart from the address that was asked for.
  if (!from.empty()) {
    words.english += " (a redirect from " + from + ")";
    words.german += " (umgeleitet von " + from + ")";
  }
  return words;
}

}  // namespace

// Only a first letter from a to z is raised, by subtracting 32, so "the server…" becomes "The
// server…"; a line that starts with any other character stays as it is.
std::string Reason::Shown() const {
  std::string line = IsEnglish ? english : german;
  if (!line.empty() && line.front() >= 'a' && line.front() <= 'z') line.front() = static_cast<char>(line.front() - 32);
  return line;
}

Reason ReasonOfLayer(uint32_t layerReason, const std::string& address) {
  const inet::FailureDetail& detail = inet::LastFailureDetail();
  const std::string at = detail.address.empty() ? address : detail.address;
  const bool redirected = at != address;
  // Where a redirect led elsewhere, the address it led to is named.
  const auto where = [&](Reason words) {
    if (redirected) {
      words.english += " (redirected to " + at + ")";
      words.german += " (umgeleitet nach " + at + ")";
    }
    return words;
  };
  // Proxy cases name the proxy rather than the server, and the cases that already name `at` skip
  // `where`. The redirect-loop case names no address either.
  switch (layerReason) {
    case inet::ERROR_INTERNET_NAME_NOT_RESOLVED:
      return where(Words("the server's name is not known", "der Name des Servers ist unbekannt"));
    case inet::ERROR_INTERNET_CANNOT_CONNECT:
      return where(Words("the server cannot be reached", "der Server ist nicht erreichbar"));
    case inet::ERROR_INTERNET_PROXY_UNREACHABLE:
      return Words("the proxy " + detail.proxy + " cannot be reached",
                   "der Proxy " + detail.proxy + " ist nicht erreichbar");
    case inet::ERROR_INTERNET_PROXY_REFUSED:
      return Words("the proxy " + detail.proxy + " refuses the connection: " + detail.words,
                   "der Proxy " + detail.proxy + " verweigert die Verbindung: " + detail.words);
    case inet::ERROR_INTERNET_TIMEOUT:
      return where(Words("the server does not answer in time", "der Server antwortet nicht rechtzeitig"));
    case inet::ERROR_INTERNET_CONNECTION_RESET:
      return where(Words("the connection was broken off", "die Verbindung wurde abgebrochen"));
    case inet::ERROR_HTTP_INVALID_SERVER_RESPONSE:
      return where(Words("the server's answer is not HTTP", "die Antwort des Servers ist kein HTTP"));
    case inet::ERROR_HTTP_REDIRECT_FAILED:
      return Words("the server redirects in a loop", "der Server leitet im Kreis weiter");
    case inet::ERROR_HTTP_DECODING_FAILED:
      return where(Words("the server's compressed answer cannot be unpacked",
                         "die komprimierte Antwort des Servers lässt sich nicht entpacken"));
    case inet::ERROR_HTTP_HEADERS_TOO_LARGE:
      return where(Words("the server's header is too large", "der Kopf der Antwort des Servers ist zu groß"));
    case inet::ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case inet::ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case inet::ERROR_INTERNET_INVALID_CA:
    case inet::ERROR_INTERNET_SEC_CERT_ERRORS:
      // The address asked for is passed as `from` only after a redirect, so the certificate words
      // end with "(a redirect from …)".
      return CertificateWords(layerReason, at, redirected ? address : std::string());
    case inet::ERROR_INTERNET_SECURE_FAILURE:
      return Words("no secure connection could be made with " + at,
                   "mit " + at + " ließ sich keine sichere Verbindung herstellen");
    case inet::ERROR_INTERNET_INVALID_URL:
      return Words("the address " + at + " is not valid", "die Adresse " + at + " ist ungültig");
    case inet::ERROR_INTERNET_UNRECOGNIZED_SCHEME:
      return Words("the address " + at + " is of a kind that cannot be fetched",
                   "die Adresse " + at + " ist von einer Art, die sich nicht abrufen lässt");
    case inet::ERROR_INTERNET_TRANSFER_FAILED:
      return where(
          Words("the transfer failed: " + detail.words, "die Übertragung ist fehlgeschlagen: " + detail.words));
    case inet::ERROR_INTERNET_INTERNAL_ERROR:
      return Words("the transfer could not be started (out of memory?)",
                   "die Übertragung konnte nicht beginnen (zu wenig Speicher?)");
    // The limit in the words is the layer's speed floor at this moment. Example: 100 bytes per
    // second over 30 seconds gives "stays below 100 bytes per second over 30 seconds".
    case inet::ERROR_INTERNET_TRANSFER_TOO_SLOW: {
      const inet::SpeedFloor floor = inet::CurrentSpeedFloor();
      const std::string bytes = std::to_string(floor.bytesPerSecond);
      const std::string seconds = std::to_string(floor.seconds);
      return Words("the transfer stays below " + bytes + " bytes per second over " + seconds + " seconds",
                   "die Übertragung bleibt über " + seconds + " Sekunden unter " + bytes + " Bytes pro Sekunde");
    }
    // A code without its own words is named by its number.
    default:
      return Words("the internet layer fails with its error " + std::to_string(layerReason),
                   "die Internet-Schicht scheitert mit ihrem Fehler " + std::to_string(layerReason));
  }
}

// The order of the checks matters. Without a proxy the server answered. A 407 is always the proxy
// asking for a login, whoever answered. Then a status that only passed through the proxy is told
// as the server's. Example: "502" that proxy "p:8080" gave itself reads "the proxy p:8080 answers
// status 502 in the server's place".
Reason ReasonOfStatus(const std::string& status, const std::string& proxy, bool fromProxy) {
  if (proxy.empty()) {
    return Words("the server answers status " + status, "der Server antwortet mit Status " + status);
  }
  if (status == "407") {
    return Words("the proxy " + proxy + " asks for a login", "der Proxy " + proxy + " verlangt eine Anmeldung");
  }
  if (!fromProxy) {
    // The server's answer, passed on by the proxy.
    return Words("the server answers status " + status + " (through the proxy " + proxy + ")",
                 "der Server antwortet mit Status " + status + " (über den Proxy " + proxy + ")");
  }
  if (status == "403") {
    return Words("the proxy " + proxy + " refuses access to the server (status 403)",
                 "der Proxy " + proxy + " verweigert den Zugang zum Server (Status 403)");
  }
  return Words("the proxy " + proxy + " answers status " + status + " in the server's place",
               "der Proxy " + proxy + " antwortet an Stelle des Servers mit Status " + status);
}

// A 407 asks for a login, and 502, 503 or 504 mean the proxy cannot reach the server; every other
// status is told as a refusal. The proxy is put in at "%s".
std::string ProxyProblemOfStatus(const std::string& status, const std::string& proxy) {
  const char* sentence = nullptr;
  if (status == "407") {
    sentence = Text("The proxy %s asks for a login.", "Der Proxy %s verlangt eine Anmeldung.");
  } else if (status == "502" || status == "503" || status == "504") {
    sentence = Text("The proxy %s cannot reach the update server.", "Der Proxy %s erreicht den Update-Server nicht.");
  } else {
    sentence = Text("The proxy %s refuses access to the update server.",
                    "Der Proxy %s verweigert den Zugang zum Update-Server.");
  }
  return rt::Replace(sentence, "%s", proxy);
}

}  // namespace verscout
