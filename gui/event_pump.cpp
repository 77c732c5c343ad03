/*
 * Runs the application's queue inside Qt's event loop, in batches, with a redraw and a check for
 * termination after each batch and each user action. A post only schedules a drain, which runs in
 * the thread of context_.
 */
#include "gui/event_pump.h"

#include <QMetaObject>
#include <chrono>

namespace lumivane::gui {

EventPump::EventPump(std::function<void()> on_terminated) : on_terminated_(std::move(on_terminated)) {}

void EventPump::Attach(vcl::TApplication& application) {
  application.Queue().SetOnPost([this] { RequestDrain(); });
  Bind(application);
}

void EventPump::Bind(vcl::TApplication& application) {
  application_ = &application;
  RequestDrain();
}

void EventPump::RequestDrain() {
  // Of three posts before a drain, the first schedules it and the others return here.
  if (drain_scheduled_.exchange(true)) return;
  QMetaObject::invokeMethod(
      &context_, [this] { Drain(); }, Qt::QueuedConnection);
}

void EventPump::Drain() {
  // Cleared before running, so that a post made meanwhile schedules the next drain.
  drain_scheduled_ = false;
  if (application_ == nullptr) return;
  // A nested event loop can deliver a drain while work is running. An outer Drain goes on taking
  // items itself; an outer user action requests a new drain when it ends.
  if (depth_ > 0) {
    drain_deferred_ = true;
    return;
  }
  ++depth_;
  std::size_t ran = 0;
  while (ran < kMaxBatch && application_->RunOne(std::chrono::nanoseconds::zero())) ++ran;
  --depth_;
  AfterWork();
  // A full batch may leave items behind; queuing another drain lets Qt handle input and painting
  // in between.
  if (ran == kMaxBatch) RequestDrain();
}

void EventPump::RunUserAction(const std::function<void()>& action) {
  ++depth_;
  if (application_ != nullptr) {
    application_->Guard(action);
  } else {
    action();
  }
  --depth_;
  AfterWork();
  if (depth_ == 0 && drain_deferred_) {
    drain_deferred_ = false;
    RequestDrain();
  }
}

void EventPump::AfterWork() {
  if (redraw_) redraw_();
  if (application_ != nullptr && application_->Terminated() && !terminated_reported_) {
    terminated_reported_ = true;
    if (on_terminated_) on_terminated_();
  }
}

}  // namespace lumivane::gui
