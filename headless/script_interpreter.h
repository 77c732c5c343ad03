// Runs a script of user actions on the windows of an application: each command reaches a control
// through its user-action door, as a front end with a display would; the log memo's new lines and
// the dumps a script asks for are printed as they come.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_front_end.h"
#include "headless/script_line.h"
#include "platform/clock.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane::headless {

// Commands, one a line:
//   page NAME                   show a page of PageControl1 by its name or caption
//   click NAME                  click a control (a list view: a click on no row)
//   type NAME TEXT              type TEXT key by key: at the caret of an edit, replacing its selection
//                               (a click on an edit that selects all, then type, replaces the text);
//                               at the end of an editable combo box
//   paste NAME TEXT             replace the text of an edit or editable combo box
//   select NAME INDEX           pick an item of a combo box, list view or tree
//   scroll NAME POSITION        move a scroll bar
//   arrow NAME up|down          click an arrow of an up-down
//   mouse NAME down|move|up X Y the left mouse button on a paint box
//   wait MS                     run ticks and received datagrams for MS ms of the clock
//   dump NAME                   print "NAME: " and the component's state (a window: its caption)
//   dump-all                    dump every window and every named control of each, in component order,
//                               each line as its own dump would print it
//   answer-open PATH            the next open dialog answers PATH (answers queue up; none: cancel)
//   answer-save PATH            the same for save dialogs
//   quit                        stop reading the script
// NAME is a control of the main window, or WINDOW.NAME a control of another window, or a window's own
// name. TEXT and PATH are the rest of the line after one blank, verbatim. A fault in a line is printed
// on the error stream as "line N: ..." (N counted from 1 over every line run) and the script goes on;
// message boxes the program raises are the front end's own "error: ..." lines and count as no fault.
class ScriptInterpreter {
 public:
  // forms: the windows a script can name, each by its component name; the first is the main window,
  // which holds the log memo "Message" and the page control "PageControl1". Answers to file dialogs are
  // queued on front_end, the one the application shows its dialogs through.
  ScriptInterpreter(vcl::TApplication& application, platform::Clock& clock, HeadlessFrontEnd& front_end,
                    std::vector<vcl::TForm*> forms, std::ostream& out, std::ostream& errors);

  // Runs one line of the script, then prints the log lines it added; false once the script quit.
  bool RunLine(std::string_view line);
  // Runs the lines of script until quit or its end; a stream that fails to read is a fault.
  void RunScript(std::istream& script);
  // How many faults the lines run so far had.
  std::size_t ErrorCount() const { return error_count_; }
  // Prints the log lines appended since the last print, one a line, and flushes. After the log was
  // emptied, printing goes on with the first line added afterwards.
  void PrintNewLogLines();

 private:
  struct Command {
    std::string_view name;
    void (ScriptInterpreter::*run)(const ScriptLine&);
  };
  static const std::vector<Command>& Commands();

  void Page(const ScriptLine& line);
  void Click(const ScriptLine& line);
  void Type(const ScriptLine& line);
  void Paste(const ScriptLine& line);
  void Select(const ScriptLine& line);
  void Scroll(const ScriptLine& line);
  void Arrow(const ScriptLine& line);
  void Mouse(const ScriptLine& line);
  void Wait(const ScriptLine& line);
  void Dump(const ScriptLine& line);
  void DumpAll(const ScriptLine& line);
  void AnswerOpen(const ScriptLine& line);
  void AnswerSave(const ScriptLine& line);
  void Quit(const ScriptLine& line);

  vcl::TForm* FormNamed(std::string_view name) const;
  vcl::TComponent& Find(std::string_view name) const;
  void RunMessagesFor(std::chrono::milliseconds duration);
  void Error(std::string_view message);

  vcl::TApplication& application_;
  platform::Clock& clock_;
  HeadlessFrontEnd& front_end_;
  std::vector<vcl::TForm*> forms_;
  std::ostream& out_;
  std::ostream& errors_;
  const vcl::TMemo* log_ = nullptr;
  std::uint64_t log_lines_printed_ = 0;  // counted as the log's Added()
  std::size_t line_number_ = 0;
  std::size_t error_count_ = 0;
  std::uint64_t log_clears_seen_ = 0;
  bool quit_ = false;
};

}  // namespace lumivane::headless
