// Any bytes as the serial device's reply to a read: the reply is used only when it holds every field,
// and whatever it holds, the edits stay within what they can show and the port is closed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumivane::testing::TestProgramOptions options;
  options.program.service_mode = true;
  options.serial_ports = {"/dev/ttyUSB0"};
  lumivane::testing::TestProgram program(options);
  lumivane::TForm1& f = program.Form1();
  f.PageControl1->UserShowPage(f.TabSheet5);
  program.SerialPort().QueueReply(std::vector<std::uint8_t>(data, data + size));
  f.SpeedButtonReadIP->UserClick();
  program.Tick();
  const bool used = size >= 45 && (data[21] == 0x21 || data[21] == 0x31);
  if (!used && f.Edit_MYIP->Text() != "2.168.1.168") std::abort();
  // Too short to be a reply is said, once; a reply of any other shape is not.
  const auto log = program.Log();
  const auto no_answer = std::count(log.begin(), log.end(), std::string("No answer from the device"));
  if (no_answer != (size < 45 ? 1 : 0)) std::abort();
  if (std::stoi(f.Edit_Myuniverse->Text()) > 32767) std::abort();
  if (program.SerialPort().IsOpen()) std::abort();
  if (!program.TakeErrors().empty()) std::abort();
  return 0;
}
