// How long the windows go without a paint while the patch window's Write runs over a full list: the
// program as its own main builds it (runtime, windows, look), a table of 512 fixtures, the patch window
// open, then one press of Write (512 requests, 50 ms apart). Every paint event of any widget is stamped;
// the figure is the longest stretch between the press, the paints and the end of the handler.
// Run it only inside a private network namespace (patch_write_paint_bench.sh does): it broadcasts.
// Usage: patch_write_paint [ROWS]   (default 512)
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"
#include "rdm/Unit2.h"

namespace {

using Clock = std::chrono::steady_clock;

class PaintStamps final : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (recording && event->type() == QEvent::Paint) stamps.push_back(Clock::now());
    return false;
  }
  bool recording = false;
  std::vector<Clock::time_point> stamps;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  const int rows = argc > 1 ? std::atoi(argv[1]) : 512;
  if (rows < 1 || rows > static_cast<int>(lumivane::kUidTableSize)) {
    std::fprintf(stderr, "usage: %s [rows 1..512]\n", argv[0]);
    return 2;
  }
  PaintStamps paints;
  qt.installEventFilter(&paints);
  lumivane::gui::ApplyDarkLook(qt);
  lumivane::gui::QtFrontEnd front_end;
  lumivane::gui::EventPump pump([] { QCoreApplication::exit(0); });
  try {
    lumivane::gui::AppWindows windows(front_end, pump);
    lumivane::TForm1& f = windows.GetRuntime().GetProgram().Form1();
    for (int k = 0; k < rows; ++k) {
      const auto i = static_cast<std::size_t>(k);
      f.Devices.UidTable[i] = {0x0D0A00000000u + i, 0, 0, 1, static_cast<std::uint16_t>(i)};
      f.ComboBox_UID->AddItem(std::to_string(k + 1) + " UID");
    }
    f.Devices.DeviceCount = rows;
    pump.RunUserAction([&f] { f.ImageB->UserClick(); });
    int status = 1;
    // Once both windows are up and painted, one press of Write.
    QTimer::singleShot(1000, [&] {
      paints.recording = true;
      const Clock::time_point start = Clock::now();
      pump.RunUserAction([&f] { f.Form2->SpeedButton6->UserClick(); });
      const Clock::time_point end = Clock::now();
      paints.recording = false;
      std::vector<Clock::time_point> marks{start};
      for (const Clock::time_point t : paints.stamps) {
        if (t <= end) marks.push_back(t);
      }
      marks.push_back(end);
      Clock::duration longest{};
      std::size_t longest_at = 1;
      std::vector<double> gaps;
      for (std::size_t i = 1; i < marks.size(); ++i) {
        gaps.push_back(Ms(marks[i] - marks[i - 1]));
        if (marks[i] - marks[i - 1] > longest) {
          longest = marks[i] - marks[i - 1];
          longest_at = i;
        }
      }
      std::sort(gaps.begin(), gaps.end());
      // Paints come in bursts (one per widget redrawn): the gaps that count are those between bursts.
      const auto over = [&gaps](double ms) {
        return static_cast<long>(gaps.end() - std::upper_bound(gaps.begin(), gaps.end(), ms));
      };
      std::printf(
          "rows %d: Write took %.0f ms; %zu paint events during it; longest unpainted %.1f ms, ending %.0f "
          "ms "
          "after the press; stretches over 30 ms: %ld, over 50 ms: %ld\n",
          rows, Ms(end - start), marks.size() - 2, Ms(longest), Ms(marks[longest_at] - start), over(30.0),
          over(50.0));
      std::fflush(stdout);
      status = 0;
      QCoreApplication::exit(0);
    });
    QApplication::exec();
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
