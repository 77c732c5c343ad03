// The VIEW page recording a stream of ArtDmx (250 universes) against its floor, at rising rates, in one
// run: at each rate the program (real endpoint, user-interface loop, one write per recorded frame) and
// then a bare receive loop on the same loopback path (recv, build the 518-byte record, one write each)
// take the same stream for a few seconds. Prints, per rate, the frames sent, the frames each wrote and
// the rate the sender reached for each (a sender that cannot keep up stretches the step instead), and
// at the end the highest rate each took without losing a frame there or at any lower rate, and the
// ratio of the two.
//
// Usage: scripts/netns-run build/bench/monitor_rate_bench [SECONDS_PER_STEP [RATE,RATE,...]]
// (default 3 s, rates 100,000 to 900,000 a second)
// It opens sockets on loopback only and refuses to run where any other interface is up.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/Unit1.h"
#include "app/runtime.h"
#include "console/frame_record.h"
#include "vcl/forms.h"

#ifdef LUMIVANE_BENCH_ON_SCREEN
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kUniverses = 250;
constexpr std::size_t kArtDmxBytes = 530;
constexpr std::uint16_t kProgramPort = 6454;
constexpr std::uint16_t kBarePort = 6455;
constexpr std::array<unsigned, 14> kRates{100'000, 150'000, 200'000, 250'000, 300'000, 350'000, 400'000,
                                          450'000, 500'000, 550'000, 600'000, 700'000, 800'000, 900'000};

bool OnlyLoopbackIsUp() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool only_loopback = true;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if ((a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_LOOPBACK) == 0) only_loopback = false;
  }
  ::freeifaddrs(list);
  return only_loopback;
}

sockaddr_in Loopback(std::uint32_t host, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(host);
  a.sin_port = htons(port);
  return a;
}

std::array<std::uint8_t, kArtDmxBytes> ArtDmx(unsigned universe, std::uint8_t sequence) {
  std::array<std::uint8_t, kArtDmxBytes> p{};
  const char id[] = "Art-Net";
  std::copy(id, id + 8, p.begin());
  p[8] = 0x00, p[9] = 0x50, p[11] = 14;
  p[12] = sequence;
  p[14] = static_cast<std::uint8_t>(universe & 0xFF), p[15] = static_cast<std::uint8_t>(universe >> 8);
  p[16] = 0x02, p[17] = 0x00;
  for (std::size_t i = 18; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i + universe);
  return p;
}

// One sender's share: rate frames a second for seconds from a socket connected to 127.0.0.1:port,
// in 1 ms slices with sendmmsg; bounded by the count as well. Returns the frames the system took and
// leaves the seconds it took in took_seconds.
std::uint64_t SendShare(unsigned rate, double seconds, std::uint16_t port, double& took_seconds) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in from = Loopback(0x7F000002u, 0);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
  const sockaddr_in to = Loopback(0x7F000001u, port);
  // Connected: the route is looked up once, not for every datagram.
  ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  std::vector<std::array<std::uint8_t, kArtDmxBytes>> frames;
  for (unsigned u = 0; u < kUniverses; ++u) frames.push_back(ArtDmx(u, static_cast<std::uint8_t>(u)));
  const auto total = static_cast<std::uint64_t>(rate * seconds);
  std::uint64_t sent = 0;
  const auto start = Clock::now();
  std::vector<mmsghdr> batch(1024);
  std::vector<iovec> data(1024);
  while (sent < total) {
    const auto due =
        static_cast<std::uint64_t>(std::chrono::duration<double>(Clock::now() - start).count() * rate);
    const auto n =
        static_cast<unsigned>(std::min<std::uint64_t>({due > sent ? due - sent : 0, total - sent, 1024}));
    if (n == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    for (unsigned i = 0; i < n; ++i) {
      auto& frame = frames[(sent + i) % kUniverses];
      data[i] = iovec{frame.data(), frame.size()};
      batch[i] = mmsghdr{};
      batch[i].msg_hdr.msg_iov = &data[i];
      batch[i].msg_hdr.msg_iovlen = 1;
    }
    const int took = ::sendmmsg(fd, batch.data(), n, 0);
    if (took > 0) sent += static_cast<unsigned>(took);
  }
  took_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ::close(fd);
  return sent;
}

// Sends rate frames a second for seconds to 127.0.0.1:port from 127.0.0.2, shared out over a few
// sending threads: one thread alone cannot send much past 200,000 a second on loopback, where it also
// does the receiving side's part of the delivery. Returns the frames the system took; the rate reached
// is left in reached.
std::uint64_t Stream(unsigned rate, double seconds, std::uint16_t port, double& reached) {
  constexpr unsigned kSenders = 4;
  std::array<std::uint64_t, kSenders> sent{};
  std::array<double, kSenders> took{};
  std::vector<std::thread> senders;
  for (unsigned k = 0; k < kSenders; ++k) {
    const unsigned share = rate / kSenders + (k < rate % kSenders ? 1 : 0);
    senders.emplace_back([&, k, share] { sent[k] = SendShare(share, seconds, port, took[k]); });
  }
  for (std::thread& t : senders) t.join();
  std::uint64_t total = 0;
  for (const std::uint64_t n : sent) total += n;
  reached = static_cast<double>(total) / *std::max_element(took.begin(), took.end());
  return total;
}

struct ProgramFigures {
  std::uint64_t recorded = 0;
  std::uint64_t kernel_dropped = 0;  // for want of room in the socket's buffer
  std::uint64_t queue_dropped = 0;   // for want of room in the queue to the user-interface thread
  double reached = 0;                // the rate the sender reached, a second
  std::uint64_t sent = 0;            // the frames the system took from the sender
};

#ifdef LUMIVANE_BENCH_ON_SCREEN
constexpr const char* kProgramPath =
    "the windows on Qt's loop (offscreen), as the program's own main runs them";

// Runs Qt's loop until until() holds, looking every 5 ms.
void RunQtUntil(const std::function<bool()>& until) {
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (until()) loop.quit();
  });
  look.start(5);
  loop.exec();
}

void RunQtFor(std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  RunQtUntil([end] { return Clock::now() >= end; });
}

// The program on the VIEW page, recording, while the stream runs: its windows as its own main builds
// them, the user's presses through the event pump, every message and redraw on Qt's loop. The frames it
// wrote and where the others were lost.
ProgramFigures ProgramRecords(unsigned rate, double seconds, const fs::path& work) {
  // A message box is answered at once, and said on the error output.
  lumivane::gui::QtFrontEnd front_end([](QDialog& dialog) {
    const auto* box = qobject_cast<QMessageBox*>(&dialog);
    const QString text = box != nullptr ? box->text() : dialog.windowTitle();
    std::fprintf(stderr, "a dialog was answered: %s\n", text.toStdString().c_str());
    return 0;
  });
  lumivane::gui::EventPump pump([] {});
  lumivane::ProgramOptions options;
  options.service_mode = true;  // the record button
  lumivane::gui::AppWindows windows(front_end, pump, work, options);
  lumivane::Runtime& runtime = windows.GetRuntime();
  lumivane::TForm1& f = runtime.GetProgram().Form1();
  RunQtFor(std::chrono::milliseconds(300));
  pump.RunUserAction([&f] { f.PageControl1->UserShowPage(f.TabSheet4); });
  pump.RunUserAction([&f] { f.SpeedButton23->UserClick(); });
  std::atomic<bool> done{false};
  double reached = 0;
  std::uint64_t sent = 0;
  std::thread sender([&] {
    sent = Stream(rate, seconds, kProgramPort, reached);
    done = true;
  });
  RunQtUntil([&done] { return done.load(); });
  sender.join();
  RunQtFor(std::chrono::seconds(1));
  const ProgramFigures figures{f.Monitor.FramesRecorded, runtime.Endpoint().KernelDroppedCount(),
                               runtime.Endpoint().DroppedCount(), reached, sent};
  pump.RunUserAction([&f] { f.SpeedButton23->UserClick(); });
  return figures;
}
#else
constexpr const char* kProgramPath = "the runtime's loop without windows (a build without Qt)";

// The program on the VIEW page, recording, while the stream runs; the frames it wrote and where the
// others were lost.
ProgramFigures ProgramRecords(unsigned rate, double seconds, const fs::path& work) {
  vcl::RecordingFrontEnd front_end;
  lumivane::ProgramOptions options;
  options.service_mode = true;  // the record button
  lumivane::Runtime runtime(front_end, {}, work, options);
  lumivane::TForm1& f = runtime.GetProgram().Form1();
  const auto settle = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < settle) runtime.RunOne(std::chrono::milliseconds(5));
  f.PageControl1->UserShowPage(f.TabSheet4);
  f.SpeedButton23->UserClick();
  std::atomic<bool> done{false};
  double reached = 0;
  std::uint64_t sent = 0;
  std::thread sender([&] {
    sent = Stream(rate, seconds, kProgramPort, reached);
    done = true;
  });
  while (!done) runtime.RunOne(std::chrono::milliseconds(5));
  sender.join();
  const auto drain = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < drain) runtime.RunOne(std::chrono::milliseconds(5));
  const ProgramFigures figures{f.Monitor.FramesRecorded, runtime.Endpoint().KernelDroppedCount(),
                               runtime.Endpoint().DroppedCount(), reached, sent};
  f.SpeedButton23->UserClick();
  return figures;
}
#endif

// The floor: receive, build the record, write it; nothing else. The rate the sender reached and the
// frames the system took from it are left in reached and sent.
std::uint64_t BareRecords(unsigned rate, double seconds, const fs::path& work, double& reached,
                          std::uint64_t& sent) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int buffer = 4 * 1024 * 1024;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer);
  const sockaddr_in local = Loopback(0x7F000001u, kBarePort);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  const timeval wait{0, 200'000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  const int out = ::open((work / "bare.dmx").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::atomic<bool> done{false};
  std::thread sender([&] {
    sent = Stream(rate, seconds, kBarePort, reached);
    done = true;
  });
  std::uint64_t written = 0;
  std::array<std::uint8_t, 1500> in{};
  std::array<std::uint8_t, 518> record{};
  auto quiet_since = Clock::now();
  while (!done || Clock::now() - quiet_since < std::chrono::seconds(1)) {
    const ssize_t n = ::recv(fd, in.data(), in.size(), 0);
    if (n < static_cast<ssize_t>(kArtDmxBytes)) continue;
    quiet_since = Clock::now();
    unsigned sum = 30;
    for (std::size_t i = 0; i < 512; ++i) sum += in[18 + i];
    record[0] = in[12], record[1] = static_cast<std::uint8_t>(sum), record[2] = in[15] & 0x7F,
    record[3] = in[14];
    record[4] = 0x02, record[5] = 0x00;
    std::copy(in.begin() + 18, in.begin() + 530, record.begin() + 6);
    if (::write(out, record.data(), record.size()) == static_cast<ssize_t>(record.size())) ++written;
  }
  sender.join();
  ::close(out);
  ::close(fd);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef LUMIVANE_BENCH_ON_SCREEN
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  lumivane::gui::ApplyDarkLook(qt);
#endif
  if (!OnlyLoopbackIsUp()) {
    std::fprintf(stderr, "an interface besides loopback is up: run this inside scripts/netns-run\n");
    return 2;
  }
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 3.0;
  const fs::path work = fs::temp_directory_path() / ("lumivane-monitor-rate-" + std::to_string(::getpid()));
  fs::create_directories(work);
  // The program's pictures and language files, from the ready folder beside this benchmark's folder,
  // so that it starts as it does there.
  std::error_code no_ready_folder;
  const fs::path ready = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lumivane";
  for (const auto& entry : fs::directory_iterator(ready, no_ready_folder)) {
    const auto extension = entry.path().extension();
    if (extension == ".bmp" || extension == ".ini" || extension == ".png")
      fs::copy_file(entry.path(), work / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  fs::current_path(work);  // the recording is written to the current folder
  std::printf("ArtDmx over %u universes, %.0f s per rate; frames sent = rate x seconds, to each\n",
              kUniverses, seconds);
  std::printf("the program: %s\n", kProgramPath);
  std::printf(
      "  rate/s    sent      program wrote  (lost: kernel, queue)  bare loop wrote   reached/s: program, "
      "bare\n");
  unsigned program_best = 0;
  unsigned bare_best = 0;
  bool program_lossless = true;
  bool bare_lossless = true;
  std::vector<unsigned> rates(kRates.begin(), kRates.end());
  if (argc > 2) {
    rates.clear();
    for (const char* r = argv[2]; *r != '\0';) {
      char* end = nullptr;
      rates.push_back(static_cast<unsigned>(std::strtoul(r, &end, 10)));
      r = *end == ',' ? end + 1 : end;
      if (end == r && *r != '\0') break;
    }
  }
  for (const unsigned rate : rates) {
    const ProgramFigures figures = ProgramRecords(rate, seconds, work);
    const std::uint64_t program = figures.recorded;
    double bare_reached = 0;
    std::uint64_t bare_sent = 0;
    const std::uint64_t bare = BareRecords(rate, seconds, work, bare_reached, bare_sent);
    const std::uint64_t sent = figures.sent;
    std::printf("  %7u  %8llu  %13llu  %8llu, %8llu      %15llu   %9.0f, %9.0f\n", rate,
                static_cast<unsigned long long>(sent), static_cast<unsigned long long>(program),
                static_cast<unsigned long long>(figures.kernel_dropped),
                static_cast<unsigned long long>(figures.queue_dropped), static_cast<unsigned long long>(bare),
                figures.reached, bare_reached);
    std::fflush(stdout);
    // Without loss at this rate and at every lower one.
    if (program >= sent && program_lossless) program_best = rate;
    if (bare >= bare_sent && bare_lossless) bare_best = rate;
    program_lossless = program_lossless && program >= sent;
    bare_lossless = bare_lossless && bare >= bare_sent;
    if (!program_lossless && !bare_lossless) break;
  }
  std::printf("highest rate without loss there and below: program %u/s, bare loop %u/s, ratio %.2f\n",
              program_best, bare_best, bare_best > 0 ? static_cast<double>(program_best) / bare_best : 0.0);
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(work, ignored);
  return 0;
}
