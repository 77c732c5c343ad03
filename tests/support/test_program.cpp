/*
 * Starts a whole program on fakes and temporary folders, then feeds it input and reads back what
 * it showed. The constructor lays out the files, moves the process into the working folder and
 * only then creates the program, which looks for its files as it starts. Datagrams go in at once
 * or wait in a queue that the program can empty through a callback. The current folder belongs to
 * the whole process, so test programs alive at the same time share it.
 */
#include "tests/support/test_program.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace lumivane::testing {

namespace {
std::atomic<int> g_temp_counter{0};  // unique folder names within one test process
}  // namespace

TempDir::TempDir() {
  path_ = std::filesystem::temp_directory_path() /
          ("lumivane-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_temp_counter++));
  // A process that had the same number earlier may have left a folder of this name behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code the removal reports failure instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void TypeOver(vcl::TEdit& edit, const std::string& text) {
  // The first key replaces the selection; an empty text presses no key, so it does not clear the
  // edit.
  edit.SetSelection(0, edit.Text().size());
  for (const char c : text) edit.UserKeyPress(static_cast<char32_t>(c));
}

std::string TinyBitmap() {
  // Rows are padded to a multiple of four bytes: 2 pixels of 3 bytes make 6, padded to 8. Two rows
  // give 16 pixel bytes, and 54 + 16 = 70 is the file size.
  const unsigned char bytes[] = {
      'B',  'M',                       // file type
      70,   0,    0,   0,              // file size
      0,    0,    0,   0,              // reserved
      54,   0,    0,   0,              // pixels start at 54
      40,   0,    0,   0,              // info header size
      2,    0,    0,   0,              // width 2
      2,    0,    0,   0,              // height 2, bottom-up
      1,    0,                         // planes
      24,   0,                         // bits per pixel
      0,    0,    0,   0,              // no compression
      16,   0,    0,   0,              // pixel bytes
      0x13, 0x0B, 0,   0,              // 72 dpi across
      0x13, 0x0B, 0,   0,              // 72 dpi down
      0,    0,    0,   0,              // palette colours
      0,    0,    0,   0,              // important colours
      0,    0,    255, 0,   255, 0,    // bottom row: red, green
      0,    0,                         // row padding
      255,  0,    0,   255, 255, 255,  // top row: blue, white
      0,    0,                         // row padding
  };
  // The size is passed because the data holds zero bytes, where a plain C string would end.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TestProgram::TestProgram(const TestProgramOptions& options)
    : previous_cwd_(std::filesystem::current_path()),
      application_(front_end_),
      timers_(clock_),
      interfaces_(options.interfaces),
      serial_ports_(options.serial_ports),
      endpoint_(clock_) {
  front_end_.work_area = options.work_area;
  if (options.ticks_follow_clock) clock_.SetOnMove([this] { timers_.FireDue(); });
  for (const auto& [name, content] : options.files) exe_dir_.Write(name, content);
  if (options.with_pictures) {
    // These go to the fresh folder even when the options name another one to start in.
    for (const char* name : {"A.bmp", "B.bmp", "C.bmp"}) work_dir_.Write(name, TinyBitmap());
  }
  // Written after the pictures, so a test can replace one by giving a file of the same name.
  for (const auto& [name, content] : options.work_files) work_dir_.Write(name, content);
  // Pictures and the show file are opened by bare name in the current folder.
  std::filesystem::current_path(options.work_dir.value_or(work_dir_.Path()));
  program_ = std::make_unique<Program>(SystemServices{
      application_, endpoint_, timers_, clock_, interfaces_, serial_ports_, serial_port_, exe_dir_.Path(),
      options.program, [this] { DeliverQueued(); }, options.settings_dir.value_or(std::filesystem::path())});
  // Taking them empties the endpoint, so they count neither in a test's first check nor as
  // unchecked at the end.
  start_up_sends_ = endpoint_.Take();
}

TestProgram::~TestProgram() {
  // The program goes first, while the fakes it refers to and its current folder still exist; the
  // temporary folders are removed after the old folder is restored.
  program_.reset();
  std::filesystem::current_path(previous_cwd_);
}

void TestProgram::Receive(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  application_.Guard([&] { program_->DataReceived(datagram, from_ip); });
}

void TestProgram::ReceiveLater(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  // The bytes are copied because the caller's buffer may be gone by the time they are delivered.
  queued_.emplace_back(std::vector<std::uint8_t>(datagram.begin(), datagram.end()), from_ip);
}

void TestProgram::DeliverQueued() {
  while (!queued_.empty()) {
    const auto [bytes, from] = std::move(queued_.front());
    // Removed before it is handled, so a handler that asks for the queue again gets the next
    // datagram, not this one twice.
    queued_.pop_front();
    Receive(bytes, from);
  }
}

void TestProgram::Tick() {
  timers_.FireAll();
  application_.RunPending();
}

std::vector<std::string> TestProgram::Log() const {
  const vcl::TMemo& memo = *program_->Form1().Message;
  return memo.Lines();
}

std::vector<std::string> TestProgram::NewLog() {
  const vcl::TMemo& memo = *program_->Form1().Message;
  // After a clear the old position means nothing, so reading starts again from the oldest line
  // kept.
  if (memo.ClearCount() != log_clears_seen_ || log_seen_ > memo.Added()) {
    log_clears_seen_ = memo.ClearCount();
    log_seen_ = 0;
  }
  // Lines are numbered by how many were ever added, since the memo may hold fewer. With 120 added
  // and 100 kept, the first kept is number 20; if 115 were seen, the loop reads positions 95 to
  // 99.
  const std::uint64_t first_kept = memo.Added() - memo.Count();
  std::vector<std::string> out;
  for (std::uint64_t n = std::max(log_seen_, first_kept); n < memo.Added(); ++n)
    out.push_back(memo.Line(static_cast<std::size_t>(n - first_kept)));
  log_seen_ = memo.Added();
  return out;
}

std::vector<std::string> TestProgram::TakeErrors() {
  std::vector<std::string> out;
  out.swap(front_end_.messages);
  return out;
}

}  // namespace lumivane::testing
