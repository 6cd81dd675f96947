#pragma once
// Events by type on the current world's default broker:
//
//   disposables.Add(tulvane::KelMessageBus::OnEvent<KelScenarioFailedEvent>().Subscribe(
//       [this](const KelScenarioFailedEvent& e) { ... }));
//   tulvane::KelMessageBus::Publish(KelScenarioFailedEvent{});
//
// Publishing a type nobody listens to does nothing. Subscribers keep their
// subscriptions in a composite disposable that they dispose when destroyed.

#include "platform/bus/message_broker.h"

namespace tulvane {

class KelMessageBus {
 public:
  template <class T>
  static void Publish(const T& evnt) {
    plat::MessageBroker::Default().Publish<T>(evnt);
  }

  template <class T>
  static plat::Stream<T> OnEvent() {
    return plat::MessageBroker::Default().Receive<T>();
  }
};

}  // namespace tulvane
