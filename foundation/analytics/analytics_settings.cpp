/*
 * Works out what analytics runs with: the folder, the endpoint and the sending tunables. Resolve
 * takes the settings from the world's options, an asset already loaded or the file at
 * kSettingsPath, in that order, and then lets the options' own folder and endpoint win over them.
 * The result is a copy, so later changes to the asset do not reach it.
 */
#include "foundation/analytics/analytics_settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/net/http.h"

namespace tulvane::analytics {
namespace {
constexpr const char* kSettingsPath = "settings/analytics.json";

// An unset, empty or relative value counts as missing, so the data folder never depends on the
// working directory.
std::string AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return {};
  return v;
}
}  // namespace

void KelAnalyticsSettings::Declare(plat::TypeBuilder<KelAnalyticsSettings>& t) {
  using S = KelAnalyticsSettings;
  t.Field("endpoint", &S::endpoint)
      .Field("batchSize", &S::batchSize)
      .Range(1, 10000)
      .Field("queueCapacity", &S::queueCapacity)
      .Range(1, 1000000)
      .Field("retryMinSeconds", &S::retryMinSeconds)
      .Range(0, 86400)
      .Field("retryMaxSeconds", &S::retryMaxSeconds)
      .Range(0, 86400)
      .Field("connectTimeoutSeconds", &S::connectTimeoutSeconds)
      .Range(0, 3600)
      .Field("requestTimeoutSeconds", &S::requestTimeoutSeconds)
      .Range(0, 3600)
      .Field("quitWaitSeconds", &S::quitWaitSeconds)
      .Range(0, 3600);
}

PLAT_REGISTER(KelAnalyticsSettings);

std::string DefaultAnalyticsFolder() {
  std::filesystem::path base;
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) {
    base = xdg;
  } else if (auto home = AbsoluteEnv("HOME"); !home.empty()) {
    // With HOME=/home/u and no XDG_DATA_HOME the result is /home/u/.local/share/brindle/analytics.
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "brindle" / "analytics").string();
}

std::string CheckAnalyticsEndpoint(const std::string& url) {
  return plat::CheckUrl(url, {"http", "https"});
}

KelAnalyticsConfig KelAnalyticsConfig::Resolve(plat::World& world) {
  const KelAnalyticsOptions& options = world.Local<KelAnalyticsOptions>();
  std::shared_ptr<const KelAnalyticsSettings> settings = options.settings;
  if (!settings) settings = plat::AssetDatabase::FirstLoaded<KelAnalyticsSettings>();
  if (!settings) {
    std::error_code ec;
    // A missing file is a normal case and gives the defaults without a message; only a file that
    // exists but fails to load is logged.
    if (std::filesystem::exists(plat::AssetDatabase::Resolve(kSettingsPath), ec)) {
      // A bad settings file must not end the caller's callback (the level
      // manager reporting a result): the defaults serve, without an endpoint.
      try {
        settings = plat::AssetDatabase::Load<KelAnalyticsSettings>(kSettingsPath);
      } catch (const std::exception& e) {
        plat::Log::Errorf("analytics: {}; using the default settings", e.what());
      }
    }
  }
  KelAnalyticsConfig c;
  if (settings) c.tunables = *settings;
  c.folder = options.folder.empty() ? DefaultAnalyticsFolder() : options.folder;
  // Empty means "not overridden", so an empty option cannot switch off an endpoint that the
  // settings name.
  c.endpoint = options.endpoint.empty() ? c.tunables.endpoint : options.endpoint;
  return c;
}

}  // namespace tulvane::analytics
