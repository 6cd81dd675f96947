/*
 * Turns the service's JSON text into a list of picture addresses, stopping at the first fault and
 * returning its description. Users read before the fault stay in out, so the results count only
 * when the returned text is empty.
 */
#include "foundation/randomuser/kel_random_user_api_response.h"

#include <nlohmann/json.hpp>

namespace tulvane::randomuserapi {

std::string KelRandomUserApiResponse::Parse(std::string_view text, KelRandomUserApiResponse& out) {
  out.results.clear();
  // With exceptions off, malformed text comes back as a discarded value, which is tested first.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return "the answer is not JSON";
  if (!j.is_object()) return "the answer is not a JSON object";
  auto results = j.find("results");
  if (results == j.end() || !results->is_array()) return "the answer has no \"results\" array";
  if (results->empty()) return "the answer's \"results\" array is empty";
  for (const nlohmann::json& user : *results) {
    if (!user.is_object()) return "a user in \"results\" is not an object";
    auto picture = user.find("picture");
    if (picture == user.end() || !picture->is_object()) return "a user has no \"picture\" object";
    auto large = picture->find("large");
    // The type test precedes get_ref, which throws on a value that is not a string.
    if (large == picture->end() || !large->is_string() ||
        large->get_ref<const std::string&>().empty())
      return "a user's \"picture\" has no \"large\" address";
    out.results.push_back({{large->get<std::string>()}});
  }
  return {};
}

}  // namespace tulvane::randomuserapi
