// The "VIEW" page under a flood: 250 universes at 44 frames a second (11,000 ArtDmx a second) from two
// simulated nodes into the real program (endpoint, timer, user-interface loop), first with recording
// on, then with recording off and one universe watched. Prints frames sent, frames recorded or shown,
// the losses apart (in the kernel, in the program's queue, between queue and file) and the program's
// CPU share.
//
// Usage: scripts/netns-run build/bench/monitor_stream_bench build/lumivane-nodesim [SECONDS]
// It opens sockets on loopback only and refuses to run where any other interface is up.
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/Unit1.h"
#include "app/runtime.h"
#include "console/frame_record.h"
#include "vcl/forms.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kUniverses = 250;
constexpr unsigned kRateHz = 44;
constexpr int kDefaultSeconds = 30;

// C linkage makes this name the process's own environment even though it is declared inside an
// unnamed namespace; the simulator is started with it.
extern "C" char** environ;

// Only loopback may be up: the stream must not reach any network.
bool OnlyLoopbackIsUp() {
  ifaddrs* list = nullptr;
  // A failed listing counts as "not only loopback", so main refuses to run rather than stream with
  // the interfaces unknown.
  if (::getifaddrs(&list) != 0) return false;
  bool only_loopback = true;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if ((a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_LOOPBACK) == 0) only_loopback = false;
  }
  ::freeifaddrs(list);
  return only_loopback;
}

// User plus system time of all threads of this process. The simulator runs as a separate process,
// so its cost stays out of the program's share.
double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Owns the simulator process. The only way back from it is its standard output, redirected to a
// log file that Ready, Done and FramesSent each read afresh from the start. The destructor stops
// the process, so leaving Run early does not leave it sending.
class Streamer {
 public:
  Streamer(const std::string& nodesim, int seconds, const fs::path& log) : log_(log) {
    // The frame count is the rate times the run length, 44 * 30 = 1320 by default, and the
    // universe range is "0-249".
    const std::vector<std::string> args{nodesim,
                                        "--nodes",
                                        "2",
                                        "--first-ip",
                                        "127.0.0.2",
                                        "--dmx-send",
                                        "0-" + std::to_string(kUniverses - 1),
                                        "--dmx-rate",
                                        std::to_string(kRateHz),
                                        "--dmx-senders",
                                        "2",
                                        "--dmx-frames",
                                        std::to_string(kRateHz * static_cast<unsigned>(seconds)),
                                        "--dmx-to",
                                        "127.0.0.1",
                                        "--quiet"};
    std::vector<char*> argv;
    // posix_spawn wants pointers to non-const char, ended by a null pointer. They point into args,
    // which must therefore stay alive and unchanged until the spawn has returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating matters: a "; done" left in the file by an earlier process would end the new run
    // at once.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // posix_spawn returns an error number instead of setting errno. On failure pid_ goes back to
    // -1, which makes Started false and Stop do nothing.
    if (posix_spawn(&pid_, nodesim.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Streamer() { Stop(); }

  bool Started() const { return pid_ > 0; }
  std::string Log() const {
    std::ifstream in(log_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Ready() const { return Log().find("ready") != std::string::npos; }
  bool Done() const { return Log().find("; done") != std::string::npos; }
  std::uint64_t FramesSent() const {
    std::smatch match;
    // The match holds iterators into this string, so it needs a named copy that lives until stoull
    // has read the digits. A log without the totals line gives 0.
    const std::string log = Log();
    static const std::regex kTotals("dmx stream: ([0-9]+) ArtDmx frames sent");
    return std::regex_search(log, match, kTotals) ? std::stoull(match[1]) : 0;
  }
  // Waits until the process has exited, which also reaps it. Clearing pid_ lets the destructor
  // call this again after Run has, without signalling a process id that may since belong to
  // another process.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  fs::path log_;
  pid_t pid_ = -1;
};

struct RunFigures {
  std::uint64_t sent = 0;
  std::uint64_t kernel_dropped = 0;
  std::uint64_t queue_dropped = 0;
  std::uint64_t delivered = 0;
  std::uint64_t recorded = 0;
  std::uint64_t shown = 0;
  double seconds = 0;
  double cpu_share = 0;
};

// One run: the program on the VIEW page, the stream from start to end, a second to drain.
std::optional<RunFigures> Run(const std::string& nodesim, int seconds, const fs::path& work, bool record) {
  vcl::RecordingFrontEnd front_end;
  lumivane::Runtime runtime(front_end, {}, work);
  lumivane::TForm1& f = runtime.GetProgram().Form1();
  // The program's own start-up ArtDmx come back to it on loopback: let them pass before the page shows.
  const auto settle = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < settle) runtime.RunOne(std::chrono::milliseconds(5));
  // Baseline taken after the settling loop, so datagrams from start-up are subtracted from the
  // delivered figure.
  const std::uint64_t delivered_before = runtime.DatagramsDelivered();
  f.PageControl1->UserShowPage(f.TabSheet4);
  if (record) f.SpeedButton23->UserClick();
  // Only lines added to the log from here on are counted as shown.
  const std::size_t log_before = f.Message->Count();

  Streamer streamer(nodesim, seconds, work / (record ? "nodesim-record.log" : "nodesim-watch.log"));
  if (!streamer.Started()) return std::nullopt;
  const auto start = Clock::now();
  const double cpu_start = CpuSeconds();
  auto done_at = std::optional<Clock::time_point>();
  // This thread has to keep calling RunOne, as it drives the program's loop. Once the simulator
  // reports done, the loop goes on for one more second to drain; without that report it gives up
  // 20 seconds after the planned length, at 50 s for the default 30.
  while (true) {
    runtime.RunOne(std::chrono::milliseconds(5));
    const auto now = Clock::now();
    // Testing done_at first keeps the moment of the first sighting and spares rereading the log
    // during the drain.
    if (!done_at && streamer.Done()) done_at = now;
    if (done_at && now - *done_at > std::chrono::seconds(1)) break;
    if (now - start > std::chrono::seconds(seconds + 20)) break;  // the stream never ended
  }
  while (runtime.RunOne(std::chrono::milliseconds(0))) {
  }
  RunFigures figures;
  // The span includes the simulator's start and the drain second, so the CPU share is averaged
  // over somewhat more than the stream itself.
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.cpu_share = (CpuSeconds() - cpu_start) / figures.seconds;
  // Must come before FramesSent: after the wait the simulator can write no more, so the totals are
  // read from a finished log.
  streamer.Stop();
  figures.sent = streamer.FramesSent();
  figures.kernel_dropped = runtime.Endpoint().KernelDroppedCount();
  figures.queue_dropped = runtime.Endpoint().DroppedCount();
  figures.delivered = runtime.DatagramsDelivered() - delivered_before;
  if (record) {
    f.SpeedButton23->UserClick();
    std::error_code ec;
    // Whole records only: the integer division drops a partial one at the end of the file.
    figures.recorded =
        fs::file_size(work / lumivane::frame_record::kFileName, ec) / lumivane::frame_record::kBytes;
  }
  for (std::size_t i = log_before; i < f.Message->Count(); ++i) {
    if (f.Message->Line(i).starts_with("Receive from IP")) ++figures.shown;
  }
  for (const std::string& message : front_end.messages) {
    // The work folder has no pictures; anything else shown is news.
    if (message.find(".bmp") == std::string::npos) std::printf("  error shown: %s\n", message.c_str());
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scripts/netns-run %s PATH/TO/lumivane-nodesim [SECONDS]\n", argv[0]);
    return 2;
  }
  if (!OnlyLoopbackIsUp()) {
    std::fprintf(stderr, "an interface besides loopback is up: run this inside scripts/netns-run\n");
    return 2;
  }
  // Made absolute before the current folder changes below; a relative path would otherwise be
  // looked up inside the work folder.
  const std::string nodesim = fs::absolute(argv[1]).string();
  // Text that is not a number reads as 0 and is raised to 1, which also keeps the later divisions
  // by seconds valid.
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultSeconds;
  const fs::path work = fs::temp_directory_path() / ("lumivane-monitor-bench-" + std::to_string(::getpid()));
  fs::create_directories(work);
  fs::current_path(work);  // the recording is written to the current folder

  std::printf("stream: %u universes x %u Hz = %u ArtDmx/s for %d s, into the VIEW page\n", kUniverses,
              kRateHz, kUniverses * kRateHz, seconds);
  const auto recorded = Run(nodesim, seconds, work, true);
  if (!recorded) {
    std::fprintf(stderr, "could not start %s\n", nodesim.c_str());
    return 1;
  }
  std::printf("recording on:\n");
  std::printf("  frames sent                 %llu\n", static_cast<unsigned long long>(recorded->sent));
  std::printf("  frames recorded             %llu\n", static_cast<unsigned long long>(recorded->recorded));
  std::printf("  lost in the kernel          %llu (SO_RXQ_OVFL)\n",
              static_cast<unsigned long long>(recorded->kernel_dropped));
  std::printf("  lost in the program's queue %llu\n",
              static_cast<unsigned long long>(recorded->queue_dropped));
  // Both counts are made signed before subtracting, since a file holding more frames than were
  // delivered would otherwise wrap to a huge number.
  std::printf("  lost between queue and file %lld (handed to the window %llu)\n",
              static_cast<long long>(recorded->delivered) - static_cast<long long>(recorded->recorded),
              static_cast<unsigned long long>(recorded->delivered));
  // What neither drop counter nor the delivery count explains: 330,000 sent with 1,000 lost in the
  // kernel, 500 in the queue and 328,400 delivered leaves 100.
  std::printf(
      "  not accounted for           %lld\n",
      static_cast<long long>(recorded->sent) -
          static_cast<long long>(recorded->kernel_dropped + recorded->queue_dropped + recorded->delivered));
  std::printf("  program CPU                 %.1f %% of one core over %.1f s\n", 100 * recorded->cpu_share,
              recorded->seconds);

  // Run builds and destroys its own runtime, so the first one is gone before this one starts, and
  // the drop counters are read from a new endpoint.
  const auto watched = Run(nodesim, seconds, work, false);
  if (!watched) return 1;
  // Assumes the frames are spread evenly: 330,000 sent over 250 universes is 1,320 for one, or 44
  // a second over 30 s.
  const double for_universe = static_cast<double>(watched->sent) / kUniverses;
  std::printf("recording off, universe 0 watched:\n");
  std::printf("  frames sent                 %llu (%.0f for universe 0)\n",
              static_cast<unsigned long long>(watched->sent), for_universe);
  std::printf("  grid updates                %llu (%.1f per second against %.1f frames per second sent)\n",
              static_cast<unsigned long long>(watched->shown), watched->shown / static_cast<double>(seconds),
              for_universe / seconds);
  std::printf("  lost in the kernel          %llu, in the queue %llu\n",
              static_cast<unsigned long long>(watched->kernel_dropped),
              static_cast<unsigned long long>(watched->queue_dropped));
  std::printf("  program CPU                 %.1f %% of one core\n", 100 * watched->cpu_share);
  std::error_code ignored;
  // Steps out of the work folder before deleting it; the error code keeps a failed removal from
  // throwing after the results are printed.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(work, ignored);
  return 0;
}
