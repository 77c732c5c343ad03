// For the start-up and close benchmarks: at the first paint of the first top-level window, prints a
// CLOCK_MONOTONIC mark in nanoseconds on standard output and then either ends the event loop
// ("first-paint NS") or closes that window as a user would, through its close event ("closing NS").
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace lumivane::bench {

class FirstPaintMark final : public QObject {
 public:
  enum class Then { ExitLoop, CloseWindow };
  explicit FirstPaintMark(Then then = Then::ExitLoop) : then_(then) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!seen_ && event->type() == QEvent::Paint && widget != nullptr && widget->isWindow()) {
      seen_ = true;
      if (then_ == Then::ExitLoop) {
        PrintMark("first-paint");
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      } else {
        QTimer::singleShot(0, widget, [widget] {
          PrintMark("closing");
          widget->close();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void PrintMark(const char* what) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%s %lld\n", what,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
  }

  Then then_;
  bool seen_ = false;
};

}  // namespace lumivane::bench
