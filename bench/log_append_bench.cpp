// What the log costs: appending 1,000,000 typical lines to the main window's log memo, in time per line
// and resident memory.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace {

// The second field of statm counts resident pages, so it is scaled by the page size in KiB: with
// 4096-byte pages, 300 pages give 1200. If the file cannot be read, both counts stay 0 and so does
// the result.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0;
  long pages_resident = 0;
  statm >> pages_total >> pages_resident;
  return pages_resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::stol(argv[1]) : 1'000'000;
  vcl::RecordingFrontEnd front_end;
  vcl::TApplication application(front_end);
  vcl::TForm form(application, "Form1");
  auto* memo = form.Create<vcl::TMemo>("Message");

  // Sampled once the form and its memo exist, so their own setup stays out of the growth reported
  // per line.
  const long before = ResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < lines; ++i) {
    // Building the string falls inside the timed loop and counts towards the time per line; the
    // last number cycles through 0 to 249.
    memo->Add("Receive from IP:192.168.1." + std::to_string(i % 250) +
              " OpPollReply Node oneMAC:00:1A:2B:3C:4D:5E:");
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const long after = ResidentKiB();

  const double ns_per_line =
      std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(lines);
  std::printf("log lines appended: %ld\n", lines);
  std::printf("time per line: %.1f ns (total %.1f ms)\n", ns_per_line,
              std::chrono::duration<double, std::milli>(elapsed).count());
  std::printf("resident memory: %.1f MiB more (%.1f bytes per line)\n",
              static_cast<double>(after - before) / 1024.0,
              static_cast<double>(after - before) * 1024.0 / static_cast<double>(lines));
  return 0;
}
