/*
 * Resolves a face name to a family name as the machine's fontconfig file resolves it, building a
 * fresh configuration from that file on each lookup not yet cached. A mutex guards a lookup table
 * that remembers every answer, fallbacks included, for the life of the program.
 */
#include "gdi/MachineFonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "gdi/PangoOwners.h"

namespace gdi {

namespace {

using PatternOwner = detail::Owner<FcPattern, FcPatternDestroy>;
using ConfigOwner = detail::Owner<FcConfig, FcConfigDestroy>;

// The drawing layer points FONTCONFIG_FILE at the pinned file, so the
// machine's configuration is read from its standard place by name.
constexpr const char* kMachineConfig = "/etc/fonts/fonts.conf";

}  // namespace

std::string MachineFontFamily(std::string_view face) {
  static std::mutex mutex;
  // The transparent comparator lets find take the string_view as it comes.
  static std::map<std::string, std::string, std::less<>> resolved;
  std::lock_guard lock(mutex);
  if (auto it = resolved.find(face); it != resolved.end()) return it->second;
  std::string family(face);
  ConfigOwner config(FcConfigCreate());
  // If loading or building fails, the face name itself is cached and returned.
  if (config.ptr && FcConfigParseAndLoad(config.ptr, reinterpret_cast<const FcChar8*>(kMachineConfig), FcFalse) &&
      FcConfigBuildFonts(config.ptr)) {
    PatternOwner pattern(FcPatternCreate());
    const std::string name(face);
    FcPatternAddString(pattern.ptr, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Applies the configuration's aliases, then fontconfig's defaults, before matching.
    FcConfigSubstitute(config.ptr, pattern.ptr, FcMatchPattern);
    FcDefaultSubstitute(pattern.ptr);
    FcResult result = FcResultNoMatch;
    PatternOwner match(FcFontMatch(config.ptr, pattern.ptr, &result));
    FcChar8* found = nullptr;
    if (match.ptr && FcPatternGetString(match.ptr, FC_FAMILY, 0, &found) == FcResultMatch) {
      // Copied here, since found points into match, which frees it.
      family = reinterpret_cast<const char*>(found);
    }
  }
  resolved.emplace(std::string(face), family);
  return family;
}

}  // namespace gdi
