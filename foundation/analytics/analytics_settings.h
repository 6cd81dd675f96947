#pragma once
// Where analytics events go and how they are sent. The studio's endpoint
// and the sending tunables sit in a settings asset (assets/settings/
// analytics.json); the command line (or a test) may override the folder
// and the endpoint for one world through KelAnalyticsOptions.

#include <memory>
#include <string>

#include "platform/core/asset.h"

namespace plat {
class World;
}

namespace tulvane::analytics {

class KelAnalyticsSettings : public plat::Asset {
  PLAT_ASSET(KelAnalyticsSettings, plat::Asset)
 public:
  static void Declare(plat::TypeBuilder<KelAnalyticsSettings>& t);

  // Empty: events are only written to the events file.
  std::string endpoint;
  int batchSize = 50;
  // Undelivered events kept; past it the oldest are dropped.
  int queueCapacity = 1000;
  // Wait after a failed send, doubling from the first to the last.
  double retryMinSeconds = 1;
  double retryMaxSeconds = 60;
  double connectTimeoutSeconds = 5;
  double requestTimeoutSeconds = 15;
  // How long quit waits for a batch on its way.
  double quitWaitSeconds = 0.5;
};

// Per-world overrides, set before the service initializes.
struct KelAnalyticsOptions {
  std::string folder;    // empty: the user's data folder
  std::string endpoint;  // empty: the settings' endpoint
  std::shared_ptr<const KelAnalyticsSettings> settings;  // none: the loaded settings asset
};

// What the service runs with, worked out once at initialization.
struct KelAnalyticsConfig {
  std::string folder;  // holds events.jsonl and queue.jsonl; empty: nothing is written
  std::string endpoint;
  KelAnalyticsSettings tunables;

  // The world's options over the settings asset (the first loaded, else
  // settings/analytics.json when it exists, else the defaults).
  static KelAnalyticsConfig Resolve(plat::World& world);
};

// $XDG_DATA_HOME/brindle/analytics, else ~/.local/share/brindle/analytics;
// empty when neither can be worked out.
std::string DefaultAnalyticsFolder();

// Empty when `url` may be an analytics endpoint (http or https), else why not.
std::string CheckAnalyticsEndpoint(const std::string& url);

}  // namespace tulvane::analytics
