#pragma once
// Names for parameterised tests. Without them gtest names a case by its
// index and, having no printer for a case struct, lists the parameter as a
// dump of its bytes (pointers included, so the text changes from run to run);
// ctest takes both into its test names. Each case struct carries a `name`,
// used by `ByName` for the test name and by its `PrintTo` for the parameter.

#include <gtest/gtest.h>

#include <string>

namespace test_names {

// The name generator: a case is named after its `name` member.
struct ByName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace test_names
