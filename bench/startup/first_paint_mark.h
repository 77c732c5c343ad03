// For the start-up and close benchmarks: at the first paint of the first top-level window, prints a
// CLOCK_MONOTONIC mark in nanoseconds on standard output and then either ends the event loop
// ("first-paint NS") or closes that window as a user would, through its close event ("closing NS").
// Qt sends the window its paint event before it draws the window's children, so "first-paint" comes
// before any control is drawn; before ending the loop the mark also prints "first-frame NS" once that
// whole first frame (every child drawn and flushed) is done.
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
        // Runs once the paint under way (the children's too) and its flush are over.
        QTimer::singleShot(0, [] {
          PrintMark("first-frame");
          QCoreApplication::exit(0);
        });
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
