#pragma once
// Disposables: what a subscription or a timer hands back so that its owner
// can end it. Disposing twice is harmless.

#include <functional>
#include <memory>
#include <vector>

namespace plat {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
  virtual bool IsDisposed() const = 0;
};

using Disposable = std::shared_ptr<IDisposable>;

// Runs an action on the first Dispose.
class ActionDisposable : public IDisposable {
 public:
  explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
  static Disposable Create(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
  }
  void Dispose() override;
  bool IsDisposed() const override { return disposed_; }

 private:
  std::function<void()> action_;
  bool disposed_ = false;
};

// Holds disposables for one owner and disposes them together. Once the
// composite is disposed, anything added to it is disposed at once (a late
// subscription never outlives its owner).
class CompositeDisposable : public IDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() override = default;

  void Add(Disposable d);
  // Removes and disposes it; false when it was not held.
  bool Remove(const Disposable& d);
  // Disposes everything held and stays usable.
  void Clear();
  void Dispose() override;
  bool IsDisposed() const override { return disposed_; }
  std::size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

// Lets `d.AddTo(composite)` read as in a subscriber's set-up.
inline Disposable AddTo(Disposable d, CompositeDisposable& c) {
  c.Add(d);
  return d;
}

}  // namespace plat
