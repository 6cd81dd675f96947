#pragma once
// Routines: C++20 coroutines started on a component. They run at once up to
// their first wait, then resume once per frame (after the frame updates)
// when their wait is over. They die with their component or when its
// object is deactivated.
//
//   plat::Routine Blink() {
//     co_await plat::WaitForSeconds{0.35f};   // game time, frozen at scale 0
//     co_await plat::NextFrame{};
//     co_await OtherRoutine();               // runs it to its end
//   }

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace plat {

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
// Checked once a frame, from the frame after the wait began.
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

// Work that finishes over later frames or on another thread (a background
// scene load, a web request).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  float Progress() const { return IsDone() ? 1.0f : progress_.load(); }
  void SetProgress(float p) { progress_ = p; }
  void MarkDone() { done_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0};
};

struct WaitForOperation {
  std::shared_ptr<AsyncOperation> operation;
};

namespace detail {
double ClockGameTime();
double ClockRealTime();
std::uint64_t ClockFrame();

struct WaitState {
  enum Kind { kNone, kGameTime, kRealTime, kFrame, kUntil, kWhile, kOperation } kind = kNone;
  double until = 0;
  std::uint64_t frame = 0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  bool Ready() const;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  template <class Setter>
  struct WaitAwaiter {
    Setter set;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) { set(h.promise().wait); }
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    Handle child;
    std::exception_ptr error;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() {
      if (error) std::rethrow_exception(error);
    }
  };

  struct promise_type {
    detail::WaitState wait;
    Handle child;
    std::exception_ptr error;

    ~promise_type() {
      if (child) child.destroy();
    }
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    auto await_transform(WaitForSeconds w) {
      auto set = [s = w.seconds](detail::WaitState& st) {
        st.kind = detail::WaitState::kGameTime;
        st.until = detail::ClockGameTime() + s;
      };
      return WaitAwaiter<decltype(set)>{set};
    }
    auto await_transform(WaitForSecondsRealtime w) {
      auto set = [s = w.seconds](detail::WaitState& st) {
        st.kind = detail::WaitState::kRealTime;
        st.until = detail::ClockRealTime() + s;
      };
      return WaitAwaiter<decltype(set)>{set};
    }
    auto await_transform(NextFrame) {
      auto set = [](detail::WaitState& st) {
        st.kind = detail::WaitState::kFrame;
        st.frame = detail::ClockFrame();
      };
      return WaitAwaiter<decltype(set)>{set};
    }
    auto await_transform(WaitUntil w) {
      auto set = [p = std::move(w.predicate)](detail::WaitState& st) mutable {
        st.kind = detail::WaitState::kUntil;
        st.predicate = std::move(p);
        st.frame = detail::ClockFrame();
      };
      return WaitAwaiter<decltype(set)>{std::move(set)};
    }
    auto await_transform(WaitWhile w) {
      auto set = [p = std::move(w.predicate)](detail::WaitState& st) mutable {
        st.kind = detail::WaitState::kWhile;
        st.predicate = std::move(p);
        st.frame = detail::ClockFrame();
      };
      return WaitAwaiter<decltype(set)>{std::move(set)};
    }
    auto await_transform(WaitForOperation w) {
      auto set = [op = std::move(w.operation)](detail::WaitState& st) mutable {
        st.kind = detail::WaitState::kOperation;
        st.operation = std::move(op);
      };
      return WaitAwaiter<decltype(set)>{std::move(set)};
    }
    ChildAwaiter await_transform(Routine child) { return ChildAwaiter{child.Release(), nullptr}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  enum class Status { kRunning, kDone, kFailed };
  // Resumes the innermost routine if its wait is over. On kFailed, `error`
  // holds what was thrown.
  static Status Step(Handle h, std::exception_ptr& error);
  // Runs a fresh routine up to its first wait.
  static Status First(Handle h, std::exception_ptr& error);

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace plat
