// A callback's error is reported and counted even when memory runs out in
// the report itself: no exception escapes the callback's guard, whichever
// allocations of the failure and of its report fail.

#include <gtest/gtest.h>

#include <new>

#include "alloc_fault.h"
#include "param_names.h"
#include "platform/core/error.h"
#include "platform/core/log_capture.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

class Failing : public Component {
  PLAT_COMPONENT(Failing, Component)
};
PLAT_REGISTER(Failing);

struct ReportCase {
  const char* name;
  long nth;       // first allocation that fails, counted from the throw
  long failures;  // how many fail from there on
};
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class ErrorReportAllocTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportAllocTest, NothingEscapesAndTheErrorCounts) {
  const ReportCase& c = GetParam();
  World w;
  Object* o = w.CreateObject("Obj");
  Component* comp = o->AddComponent<Failing>();
  LogCapture logs;
  long failed = 0;
  EXPECT_NO_THROW({
    alloc_fault::Scope fail(c.nth, c.failures);
    w.SafeCall(comp, "Update", [] { throw Error("the update failed"); });
    failed = alloc_fault::Failed();
  });
  EXPECT_EQ(w.ErrorCount(), 1);
  if (failed == 0) {
    ASSERT_EQ(logs.Messages(LogLevel::kError).size(), 1u);
    EXPECT_NE(
        logs.Messages(LogLevel::kError)[0].find("Update of Failing on 'Obj': the update failed"),
        std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorReportAllocTest,
    ::testing::Values(ReportCase{"NoFailure", 1000000, 0}, ReportCase{"TheErrorItself", 1, 1},
                      ReportCase{"TheErrorThenItsReport", 1, 2}, ReportCase{"TheReportOnly", 2, 1},
                      ReportCase{"LaterInTheReport", 3, 1}, ReportCase{"TheLogLine", 4, 1},
                      ReportCase{"EveryAllocation", 1, 1000000},
                      ReportCase{"EveryAllocationOfTheReport", 2, 1000000}),
    test_names::ByName{});

TEST(ErrorReportAlloc, AnOutOfMemoryErrorIsReportedWhenTheReportCanAllocate) {
  World w;
  Object* o = w.CreateObject("Obj");
  Component* comp = o->AddComponent<Failing>();
  LogCapture logs;
  w.SafeCall(comp, "Awake", [] { throw std::bad_alloc(); });
  EXPECT_EQ(w.ErrorCount(), 1);
  ASSERT_EQ(logs.Messages(LogLevel::kError).size(), 1u);
  EXPECT_NE(logs.Messages(LogLevel::kError)[0].find("Awake of Failing on 'Obj'"),
            std::string::npos);
}

}  // namespace
