#pragma once
// The random-user service's answer: {"results":[{"picture":{"large":"..."}}]};
// other members are ignored.

#include <string>
#include <string_view>
#include <vector>

namespace tulvane::randomuserapi {

struct KelRandomUserPicture {
  std::string large;  // address of the large picture
};

struct KelRandomUser {
  KelRandomUserPicture picture;
};

struct KelRandomUserApiResponse {
  std::vector<KelRandomUser> results;

  // Reads the answer; empty when it holds at least one user with a
  // picture address, otherwise what is wrong with it (malformed text, no
  // results, a user without "picture" or "large").
  static std::string Parse(std::string_view text, KelRandomUserApiResponse& out);
};

}  // namespace tulvane::randomuserapi
