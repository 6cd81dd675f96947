/*
 * Counts warnings and errors on the current world, passes each message to that world's captures,
 * then hands it to one process-wide stderr logger. The logger's level filters only what is
 * printed, so captures hold debug messages even in a quiet run.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/world.h"

#include "platform/core/log_capture.h"

namespace plat {
namespace {
// Set up once at start (Log::Init) and never changed after: process-wide.
spdlog::logger& Logger() {
  // Built on the first call, so messages logged before Init already work, at the warning level.
  // The _st logger takes no lock: two threads must not log at once.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_st("brindle");
    l->set_pattern("[%l] %v");
    l->set_level(spdlog::level::warn);
    return l;
  }();
  return *logger;
}
}  // namespace

void Log::Init(bool verbose) { Logger().set_level(verbose ? spdlog::level::debug : spdlog::level::warn); }
void Log::Info(std::string_view m) {
  detail::DeliverToCaptures(LogLevel::kInfo, m);
  Logger().info(m);
}
void Log::Debug(std::string_view m) {
  detail::DeliverToCaptures(LogLevel::kDebug, m);
  Logger().debug(m);
}
void Log::Warning(std::string_view m) {
  if (World* w = World::Current()) w->CountLogged(false);
  detail::DeliverToCaptures(LogLevel::kWarning, m);
  Logger().warn(m);
}
void Log::Error(std::string_view m) {
  if (World* w = World::Current()) w->CountLogged(true);
  detail::DeliverToCaptures(LogLevel::kError, m);
  Logger().error(m);
}
int Log::ErrorCount() {
  World* w = World::Current();
  return w ? w->LoggedErrors() : 0;
}
int Log::WarningCount() {
  World* w = World::Current();
  return w ? w->LoggedWarnings() : 0;
}

}  // namespace plat
