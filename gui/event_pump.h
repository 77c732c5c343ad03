// Runs the user-interface thread's message queue on Qt's main thread: every post (a tick, a received
// datagram) wakes the pump through a queued Qt call, which runs the waiting messages and then redraws.
// Messages never run inside a user action (a handler that opens a dialog spins Qt's loop): they wait
// until the action is over, as they would on the one thread that runs both.
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <functional>

#include "vcl/forms.h"

namespace lumivane::gui {

class EventPump {
 public:
  // on_terminated runs once, after the work in which the application was told to end.
  explicit EventPump(std::function<void()> on_terminated);
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Hooks the application's queue. The pump must outlive the application: the queue keeps calling it
  // from the posting threads until those threads are gone. Messages already waiting are run soon.
  void Attach(vcl::TApplication& application);
  // Takes the application without hooking its queue: for a queue whose hook (calling RequestDrain) was
  // set before its posting threads started.
  void Bind(vcl::TApplication& application);
  // What runs after every batch of messages and every user action: the redraw of dirty controls.
  void SetRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  // Runs a user action under the application's guard, then redraws and lets waiting messages run.
  void RunUserAction(const std::function<void()>& action);
  // Safe from any thread.
  void RequestDrain();
  bool InUserAction() const { return depth_ > 0; }

  // Messages run per batch before Qt gets to process input again.
  static constexpr std::size_t kMaxBatch = 256;

 private:
  void Drain();
  void AfterWork();

  QObject context_;  // lives on the main thread: queued calls run there
  vcl::TApplication* application_ = nullptr;
  std::function<void()> redraw_;
  std::function<void()> on_terminated_;
  std::atomic<bool> drain_scheduled_{false};
  int depth_ = 0;
  bool drain_deferred_ = false;
  bool terminated_reported_ = false;
};

}  // namespace lumivane::gui
