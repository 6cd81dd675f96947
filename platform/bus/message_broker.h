#pragma once
// A message broker: values are published by type, and each type has a
// stream that handlers subscribe to. Each world has a default broker, which
// ends with it, so one world's subscriptions never hear another's messages.
//
//   auto sub = plat::MessageBroker::Default().Receive<LevelWon>().Subscribe(
//       [](const LevelWon& e) { ... });
//   plat::MessageBroker::Default().Publish(LevelWon{3});
//   sub->Dispose();
//
// Delivery follows subscription order. Handlers may publish, subscribe and
// dispose while a message is being delivered: a subscription made during a
// delivery gets the next message, one disposed during a delivery gets
// nothing more, even within that delivery. Everything runs on the main
// thread.

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/bus/disposable.h"

namespace plat {

namespace bus_detail {
struct Subscriber {
  std::function<void(const void*)> deliver;
  bool disposed = false;
};

// The subscribers of one message type, in subscription order.
class Channel : public std::enable_shared_from_this<Channel> {
 public:
  Disposable Add(std::function<void(const void*)> deliver);
  void Publish(const void* message);
  std::size_t Count() const;

 private:
  std::vector<std::shared_ptr<Subscriber>> subscribers_;
};
}  // namespace bus_detail

template <class T>
class Stream {
 public:
  explicit Stream(std::shared_ptr<bus_detail::Channel> channel) : channel_(std::move(channel)) {}
  Disposable Subscribe(std::function<void(const T&)> handler) const {
    return channel_->Add(
        [h = std::move(handler)](const void* m) { h(*static_cast<const T*>(m)); });
  }

 private:
  std::shared_ptr<bus_detail::Channel> channel_;
};

class MessageBroker {
 public:
  // The broker of the current world (an error with no world): one world per
  // process in the game, so the game's one broker.
  static MessageBroker& Default();

  template <class T>
  void Publish(const T& message) {
    auto it = channels_.find(std::type_index(typeid(T)));
    if (it == channels_.end()) return;
    // The channel stays alive for this delivery even if the broker is cleared.
    auto channel = it->second;
    channel->Publish(&message);
  }

  template <class T>
  Stream<T> Receive() {
    auto& c = channels_[std::type_index(typeid(T))];
    if (!c) c = std::make_shared<bus_detail::Channel>();
    return Stream<T>(c);
  }

  // Live subscriptions of a type (tests and diagnostics).
  template <class T>
  std::size_t SubscriberCount() const {
    auto it = channels_.find(std::type_index(typeid(T)));
    return it == channels_.end() ? 0 : it->second->Count();
  }

 private:
  std::map<std::type_index, std::shared_ptr<bus_detail::Channel>> channels_;
};

}  // namespace plat
