/*
 * Builds the "[Singleton]" messages for Singleton<T>::Instance in plain functions that take names
 * as strings, so the template header needs no log header.
 */
#include "foundation/singletons/singleton.h"

#include "platform/core/log.h"

namespace tulvane::singleton_detail {

void LogDestroyedOnQuit(const std::string& typeName) {
  plat::Log::Warning(
      "[Singleton] Instance '" + typeName +
      "' already destroyed on application quit. Won't create again - returning null.");
}

// By the time this is called the first instance found is already stored, so the caller still
// returns one.
void LogDuplicates() {
  plat::Log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
      "Reopening the "
      "scene might fix it.");
}

void LogCreated(const std::string& typeName, const std::string& objectName) {
  plat::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                  objectName + "' was created to survive scene loads.");
}

void LogUsingExisting(const std::string& objectName) {
  plat::Log::Info("[Singleton] Using instance already created: " + objectName);
}

}  // namespace tulvane::singleton_detail
