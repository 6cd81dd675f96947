/*
 * Runs clean-up at most once, marking state before calling out so that an action may re-enter the
 * same object.
 */
#include "platform/bus/disposable.h"

#include <algorithm>

namespace plat {

void ActionDisposable::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Moved to a local, so the action may even destroy this object while it runs.
  auto action = std::move(action_);
  action_ = nullptr;
  if (action) action();
}

void CompositeDisposable::Add(Disposable d) {
  if (!d) return;
  if (disposed_) {
    d->Dispose();
    return;
  }
  items_.push_back(std::move(d));
}

bool CompositeDisposable::Remove(const Disposable& d) {
  auto it = std::find(items_.begin(), items_.end(), d);
  if (it == items_.end()) return false;
  Disposable held = std::move(*it);
  items_.erase(it);
  held->Dispose();
  return true;
}

void CompositeDisposable::Clear() {
  // Disposing may add to or remove from this composite: work on a copy.
  std::vector<Disposable> items;
  items.swap(items_);
  for (auto& d : items) d->Dispose();
}

void CompositeDisposable::Dispose() {
  if (disposed_) return;
  // Set before Clear, so whatever a disposal adds is disposed at once, not kept.
  disposed_ = true;
  Clear();
}

}  // namespace plat
