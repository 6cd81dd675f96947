/*
 * Delivers each message to a channel's subscribers and ties every subscription to a disposable
 * that removes it.
 */
#include "platform/bus/message_broker.h"

#include <algorithm>

#include "platform/core/world.h"

namespace plat {
namespace bus_detail {

Disposable Channel::Add(std::function<void(const void*)> deliver) {
  auto s = std::make_shared<Subscriber>();
  s->deliver = std::move(deliver);
  subscribers_.push_back(s);
  // Weak, so the disposable keeps neither alive and does nothing once they are gone. Dropping the
  // disposable does not unsubscribe; only Dispose does.
  std::weak_ptr<Subscriber> weakSub = s;
  std::weak_ptr<Channel> weakChannel = weak_from_this();
  return ActionDisposable::Create([weakSub, weakChannel] {
    auto sub = weakSub.lock();
    if (!sub) return;
    // A Publish in progress may still hold this subscriber in its snapshot; the flag makes it
    // skip.
    sub->disposed = true;
    sub->deliver = nullptr;
    if (auto channel = weakChannel.lock()) {
      auto& v = channel->subscribers_;
      v.erase(std::remove(v.begin(), v.end(), sub), v.end());
    }
  });
}

void Channel::Publish(const void* message) {
  // A snapshot: handlers may subscribe or dispose while we deliver.
  auto snapshot = subscribers_;
  for (auto& s : snapshot) {
    if (s->disposed) continue;
    auto deliver = s->deliver;  // the handler may dispose itself
    deliver(message);
  }
}

std::size_t Channel::Count() const { return subscribers_.size(); }

}  // namespace bus_detail

MessageBroker& MessageBroker::Default() {
  return World::Get().Local<MessageBroker>();
}

}  // namespace plat
