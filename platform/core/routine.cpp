/*
 * Drives coroutines by polling. First runs a fresh one to its first wait, and each later Step
 * tests that wait and resumes when it is over. An awaited routine hangs off its parent's promise,
 * so Step goes down to the innermost one first and resumes the parent once that child has ended.
 */
#include "platform/core/routine.h"

namespace plat {

bool detail::WaitState::Ready() const {
  switch (kind) {
    case kNone: return true;
    case kGameTime: return ClockGameTime() >= until;
    case kRealTime: return ClockRealTime() >= until;
    // A wait begun in frame 10 is over from frame 11.
    case kFrame: return ClockFrame() > frame;
    case kUntil: return ClockFrame() > frame && predicate();
    case kWhile: return ClockFrame() > frame && !predicate();
    case kOperation: return !operation || operation->IsDone();
  }
  return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  std::exception_ptr err;
  Status s = Routine::First(child, err);
  if (s == Status::kRunning) {
    parent.promise().child = child;
    child = {};
    return true;
  }
  child.destroy();
  child = {};
  error = err;
  return false;  // finished at once: the parent goes straight on
}

Routine::Status Routine::First(Handle h, std::exception_ptr& error) {
  h.resume();
  // A coroutine that threw is also done(), so the error is tested first.
  if (h.promise().error) {
    error = h.promise().error;
    return Status::kFailed;
  }
  return h.done() ? Status::kDone : Status::kRunning;
}

Routine::Status Routine::Step(Handle h, std::exception_ptr& error) {
  auto& p = h.promise();
  if (p.child) {
    Status cs = Step(p.child, error);
    if (cs == Status::kRunning) return cs;
    p.child.destroy();
    p.child = {};
    if (cs == Status::kFailed) return cs;
    // The child has ended: the parent goes on in the same frame.
  } else {
    bool ready;
    try {
      ready = p.wait.Ready();
    } catch (...) {
      error = std::current_exception();
      return Status::kFailed;
    }
    if (!ready) return Status::kRunning;
  }
  // Cleared before resuming, since the resumed body may store its next wait here.
  p.wait = {};
  h.resume();
  if (p.error) {
    error = p.error;
    return Status::kFailed;
  }
  return h.done() ? Status::kDone : Status::kRunning;
}

}  // namespace plat
