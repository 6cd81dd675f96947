#pragma once
// Multicast callbacks: handlers run in the order they were added; raising
// an event without handlers does nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace plat {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Add(Handler h) {
    Token t = ++next_;
    handlers_.push_back({t, std::move(h)});
    return t;
  }
  // Replaces every handler with this one.
  void Set(Handler h) {
    handlers_.clear();
    if (h) Add(std::move(h));
  }
  bool Remove(Token t) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->token == t) {
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  // Handlers added or removed while raising take effect from the next raise.
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto copy = handlers_;
    for (auto& e : copy) e.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Token token;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  Token next_ = 0;
};

}  // namespace plat
