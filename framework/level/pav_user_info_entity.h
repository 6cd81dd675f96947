#pragma once
// The saved user record, {"UserName":"You"} by default. A record made
// empty has no name and is written {"UserName":null}.

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/json/record.h"

namespace tulvane::hypercasual {

struct PavUserInfoEntity {
  std::optional<std::string> UserName;

  PavUserInfoEntity() = default;
  explicit PavUserInfoEntity(std::string userName) : UserName(std::move(userName)) {}

  static constexpr auto Fields() {
    return std::make_tuple(plat::JsonField("UserName", &PavUserInfoEntity::UserName));
  }
  friend bool operator==(const PavUserInfoEntity&, const PavUserInfoEntity&) = default;
};

}  // namespace tulvane::hypercasual
