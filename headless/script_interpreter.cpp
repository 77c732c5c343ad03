/*
 * Turns each script line into one call of a member function and reports a fault in that line
 * without ending the run. RunLine splits the text, looks the command word up in the table from
 * Commands and calls the handler found there. A handler that acts on a control checks its
 * arguments, finds the control by name, makes sure a user could reach it, and then calls its User
 * method. Helpers signal a fault by throwing ScriptError, which RunLine catches and hands to
 * Error. The log position and the line counter live on between lines, so new log output is picked
 * up where the last print stopped.
 */
#include "headless/script_interpreter.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/shown_text.h"
#include "vcl/comctrls.h"

namespace lumivane::headless {

namespace {

// A fault in the script line itself (unknown name, wrong kind of control, bad argument).
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::string_view kLogName = "Message";
constexpr std::string_view kPagesName = "PageControl1";

// Refuses a surplus word as well as a missing one; words of a trailing comment are not counted.
// Handlers call it first, because Argument(i) needs the word to be there.
void ExpectArguments(const ScriptLine& line, std::size_t count, std::string_view usage) {
  if (line.ArgumentCount() != count) throw ScriptError("usage: " + std::string(usage));
}

// For commands that end in free text, where the number of words is open. Only the words in front
// of the text can be demanded.
void ExpectAtLeast(const ScriptLine& line, std::size_t count, std::string_view usage) {
  if (line.ArgumentCount() < count) throw ScriptError("usage: " + std::string(usage));
}

// Argument i must exist already. The argument's name goes into the message, as in "INDEX '2x' is
// not an integer".
int IntegerArgument(const ScriptLine& line, std::size_t i, std::string_view what) {
  const auto value = ParseInteger(line.Argument(i));
  if (!value) throw ScriptError(std::string(what) + " '" + line.Argument(i) + "' is not an integer");
  return *value;
}

std::string ValidText(std::string text) {
  if (!IsValidUtf8(text)) throw ScriptError("the text is not valid UTF-8");
  return text;
}

// Declared noreturn because several handlers use their pointer right after "if null, WrongKind";
// it must go on throwing, or they would run on with a null pointer.
[[noreturn]] void WrongKind(std::string_view verb, std::string_view name, const vcl::TComponent& c) {
  throw ScriptError("cannot " + std::string(verb) + " " + std::string(name) + ": it is a " +
                    std::string(c.ClassName()));
}

// Valid indexes run from 0 to count - 1: with 3 items, 2 passes while 3 and -1 throw, and an empty
// list refuses every index.
void CheckIndex(int index, std::size_t count, std::string_view name) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    throw ScriptError("index " + std::to_string(index) + " is out of range: " + std::string(name) + " has " +
                      std::to_string(count) + " items");
  }
}

// Null means "not a combo box", which lets the caller go on to its WrongKind branch. A drop-down
// list throws here instead, so that the message can point to select.
vcl::TComboBox* EditableCombo(vcl::TComponent& c, std::string_view verb, std::string_view name) {
  auto* combo = dynamic_cast<vcl::TComboBox*>(&c);
  if (combo != nullptr && combo->Style == vcl::TComboBoxStyle::DropDownList) {
    throw ScriptError("cannot " + std::string(verb) + " " + std::string(name) +
                      ": it is a drop-down list (pick an item with select)");
  }
  return combo;
}

}  // namespace

// The references and window pointers are kept but not owned, so they must stay valid as long as
// the interpreter is used.
ScriptInterpreter::ScriptInterpreter(vcl::TApplication& application, platform::Clock& clock,
                                     HeadlessFrontEnd& front_end, std::vector<vcl::TForm*> forms,
                                     std::ostream& out, std::ostream& errors)
    : application_(application),
      clock_(clock),
      front_end_(front_end),
      forms_(std::move(forms)),
      out_(out),
      errors_(errors) {
  // Reads forms_, not the parameter, which has been moved from by now. Without a window or a memo
  // of that name log_ stays null and no log lines are printed.
  if (!forms_.empty()) log_ = dynamic_cast<const vcl::TMemo*>(forms_.front()->FindComponent(kLogName));
  // Clears made before this point are taken as seen. Lines already in the log still count as
  // unprinted, since log_lines_printed_ starts at 0.
  if (log_ != nullptr) log_clears_seen_ = log_->ClearCount();
}

const std::vector<ScriptInterpreter::Command>& ScriptInterpreter::Commands() {
  // Built once, on the first call. A new command needs an entry here and a handler with the same
  // signature; the order is free as long as the names differ.
  static const std::vector<Command> commands{
      {"page", &ScriptInterpreter::Page},
      {"click", &ScriptInterpreter::Click},
      {"type", &ScriptInterpreter::Type},
      {"paste", &ScriptInterpreter::Paste},
      {"select", &ScriptInterpreter::Select},
      {"scroll", &ScriptInterpreter::Scroll},
      {"arrow", &ScriptInterpreter::Arrow},
      {"mouse", &ScriptInterpreter::Mouse},
      {"wait", &ScriptInterpreter::Wait},
      {"dump", &ScriptInterpreter::Dump},
      {"dump-all", &ScriptInterpreter::DumpAll},
      {"answer-open", &ScriptInterpreter::AnswerOpen},
      {"answer-save", &ScriptInterpreter::AnswerSave},
      {"quit", &ScriptInterpreter::Quit},
  };
  return commands;
}

bool ScriptInterpreter::RunLine(std::string_view text) {
  // Counted before the line is looked at, so blank and comment lines count too and the number in a
  // message matches the script's own lines.
  ++line_number_;
  const ScriptLine line(text);
  // A blank line has no words, and Command() may be called only when there is at least one.
  if (!line.IsBlank()) {
    const Command* command = nullptr;
    for (const Command& c : Commands()) {
      if (c.name == line.Command()) command = &c;
    }
    if (command == nullptr) {
      Error("unknown command '" + line.Command() + "'");
    } else {
      try {
        (this->*command->run)(line);
      } catch (const std::exception& fault) {
        // Handlers run under the application's guard; what lands here is the script's own fault.
        Error(fault.what());
      }
    }
  }
  // Also reached after a fault or quit, so whatever a handler logged before it ended still
  // appears.
  PrintNewLogLines();
  return !quit_;
}

// quit_ is tested before the next read, so nothing after a quit line is taken from the stream.
void ScriptInterpreter::RunScript(std::istream& script) {
  std::string line;
  while (!quit_ && std::getline(script, line)) RunLine(line);
  // A read that failed part-way (an I/O error, a folder given as the script) is no quiet end of it.
  if (script.bad()) {
    out_.flush();
    errors_ << "line " << line_number_ + 1 << ": the script cannot be read any further" << std::endl;
    ++error_count_;
  }
}

void ScriptInterpreter::PrintNewLogLines() {
  if (log_ == nullptr) return;
  // A clear shows only in ClearCount, as the log may have been refilled since. Going back to 0 is
  // enough, because the max below moves the position up to the first line still held.
  if (log_->ClearCount() != log_clears_seen_) {
    log_clears_seen_ = log_->ClearCount();
    log_lines_printed_ = 0;
  }
  // One printed line per log line, whatever a node put into it: a control character would break the
  // line or forge another.
  // Lines the log dropped before they were printed (more than it keeps, added within one message)
  // are skipped.
  const std::uint64_t first_kept = log_->Added() - log_->Count();
  // With 10 lines added and 4 kept, first_kept is 6. A position of 3 jumps to 6, and the loop then
  // prints Line(0) to Line(3).
  log_lines_printed_ = std::max(log_lines_printed_, first_kept);
  for (; log_lines_printed_ < log_->Added(); ++log_lines_printed_)
    out_ << platform::ControlCharactersReplaced(
                log_->Line(static_cast<std::size_t>(log_lines_printed_ - first_kept)))
         << '\n';
  out_.flush();
}

vcl::TForm* ScriptInterpreter::FormNamed(std::string_view name) const {
  for (vcl::TForm* form : forms_) {
    if (form->Name() == name) return form;
  }
  return nullptr;
}

// Returns a component or throws, so handlers need no null test. It does not ask whether the
// component is visible; that is left to RequireReachable.
vcl::TComponent& ScriptInterpreter::Find(std::string_view name) const {
  if (forms_.empty()) throw ScriptError("there is no window");
  const std::size_t dot = name.find('.');
  // The name is split at its first dot, and a dotted name is looked up in the named window only,
  // with no second try in the main window.
  if (dot != std::string_view::npos) {
    vcl::TForm* form = FormNamed(name.substr(0, dot));
    if (form == nullptr) throw ScriptError("no window '" + std::string(name.substr(0, dot)) + "'");
    vcl::TComponent* found = form->FindComponent(name.substr(dot + 1));
    if (found == nullptr) throw ScriptError("unknown control " + std::string(name));
    return *found;
  }
  // Controls of the main window go first, so one that shares its name with a window hides that
  // window from plain names.
  if (vcl::TComponent* found = forms_.front()->FindComponent(name)) return *found;
  if (vcl::TForm* form = FormNamed(name)) return *form;
  throw ScriptError("unknown control " + std::string(name));
}

namespace {

// What a user cannot see, a user cannot use: a hidden control, one inside a hidden container or on a
// hidden page, or any control of a window that is not shown.
void RequireReachable(const vcl::TComponent& c, const std::string& name) {
  // Components that are not controls pass here; the handler's own type test deals with them.
  const auto* control = dynamic_cast<const vcl::TControl*>(&c);
  if (control == nullptr) return;
  for (const vcl::TControl* p = control; p != nullptr; p = p->Parent()) {
    if (!p->Visible()) throw ScriptError(name + " is hidden: a user cannot reach it");
    if (const auto* sheet = dynamic_cast<const vcl::TTabSheet*>(p);
        sheet != nullptr && !sheet->TabVisible()) {
      throw ScriptError(name + " is on a hidden page: a user cannot reach it");
    }
  }
  // Parent leads through the containers, Owner to the component at the top. That second walk finds
  // the window whose visibility counts.
  const vcl::TComponent* root = &c;
  while (root->Owner() != nullptr) root = root->Owner();
  if (const auto* window = dynamic_cast<const vcl::TForm*>(root); window != nullptr && !window->Visible()) {
    throw ScriptError(name + " is in a window that is not shown: a user cannot reach it");
  }
}

}  // namespace

// Looks only in the main window's page control, so pages of other windows cannot be named.
void ScriptInterpreter::Page(const ScriptLine& line) {
  ExpectArguments(line, 1, "page NAME");
  if (forms_.empty()) throw ScriptError("there is no window");
  auto* pages = dynamic_cast<vcl::TPageControl*>(forms_.front()->FindComponent(kPagesName));
  if (pages == nullptr) throw ScriptError("the main window has no " + std::string(kPagesName));
  const std::string& name = line.Argument(0);
  vcl::TTabSheet* page = pages->FindPage(name);
  if (page == nullptr) throw ScriptError("no page '" + name + "'");
  if (!page->TabVisible()) throw ScriptError("page '" + name + "' is hidden: its tab cannot be shown");
  pages->UserShowPage(page);
}

void ScriptInterpreter::Click(const ScriptLine& line) {
  ExpectArguments(line, 1, "click NAME");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  // Tested ahead of the general click, since a plain click would not say which of the two arrows
  // is meant.
  if (dynamic_cast<vcl::TUpDown*>(&c) != nullptr) {
    throw ScriptError(name + " is an up-down: use arrow " + name + " up|down");
  }
  if (auto* list = dynamic_cast<vcl::TListView*>(&c)) {
    list->UserClickRow(-1);
    return;
  }
  auto* control = dynamic_cast<vcl::TControl*>(&c);
  if (control == nullptr) WrongKind("click", name, c);
  control->UserClick();
}

void ScriptInterpreter::Type(const ScriptLine& line) {
  ExpectAtLeast(line, 1, "type NAME TEXT");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  // Word 1 is NAME, so the text starts one blank after it: "type Edit1  hi" types " hi". Asking
  // for one argument only lets the text be empty or begin with '#', which makes no word.
  const std::string text = ValidText(line.TextAfterWord(1));
  if (auto* edit = dynamic_cast<vcl::TEdit*>(&c)) {
    edit->UserType(text);
  } else if (auto* combo = EditableCombo(c, "type into", name)) {
    combo->UserType(text);
  } else {
    WrongKind("type into", name, c);
  }
}

void ScriptInterpreter::Paste(const ScriptLine& line) {
  ExpectAtLeast(line, 1, "paste NAME TEXT");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  const std::string text = ValidText(line.TextAfterWord(1));
  if (auto* edit = dynamic_cast<vcl::TEdit*>(&c)) {
    edit->UserPaste(text);
  } else if (auto* combo = EditableCombo(c, "paste into", name)) {
    combo->UserPaste(text);
  } else {
    WrongKind("paste into", name, c);
  }
}

void ScriptInterpreter::Select(const ScriptLine& line) {
  ExpectArguments(line, 2, "select NAME INDEX");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  const int index = IntegerArgument(line, 1, "INDEX");
  // Any style of combo box is accepted here, drop-down lists included, unlike in Type and Paste.
  if (auto* combo = dynamic_cast<vcl::TComboBox*>(&c)) {
    CheckIndex(index, combo->Items().size(), name);
    combo->UserSelect(index);
  } else if (auto* list = dynamic_cast<vcl::TListView*>(&c)) {
    CheckIndex(index, list->Count(), name);
    list->UserClickRow(index);
  } else if (auto* tree = dynamic_cast<vcl::TTreeView*>(&c)) {
    CheckIndex(index, tree->Count(), name);
    tree->UserSelect(index);
  } else {
    WrongKind("select in", name, c);
  }
}

void ScriptInterpreter::Scroll(const ScriptLine& line) {
  ExpectArguments(line, 2, "scroll NAME POSITION");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  const int position = IntegerArgument(line, 1, "POSITION");
  auto* bar = dynamic_cast<vcl::TScrollBar*>(&c);
  if (bar == nullptr) WrongKind("scroll", name, c);
  // The position goes to the bar as given; only its being an integer is checked here.
  bar->UserScroll(position);
}

void ScriptInterpreter::Arrow(const ScriptLine& line) {
  ExpectArguments(line, 2, "arrow NAME up|down");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  const std::string& which = line.Argument(1);
  // Checked before the click, so that the choice below can take anything other than "up" as
  // "down".
  if (which != "up" && which != "down") throw ScriptError("arrow '" + which + "' is neither up nor down");
  auto* arrows = dynamic_cast<vcl::TUpDown*>(&c);
  if (arrows == nullptr) WrongKind("click an arrow of", name, c);
  arrows->UserClick(which == "up" ? vcl::TUDBtnType::btNext : vcl::TUDBtnType::btPrev);
}

void ScriptInterpreter::Mouse(const ScriptLine& line) {
  ExpectArguments(line, 4, "mouse NAME down|move|up X Y");
  const std::string& name = line.Argument(0);
  vcl::TComponent& c = Find(name);
  RequireReachable(c, name);
  const std::string& action = line.Argument(1);
  if (action != "down" && action != "move" && action != "up") {
    throw ScriptError("mouse action '" + action + "' is none of down, move, up");
  }
  // Coordinates are passed on unchanged, negative ones too. An "up" needs them as well, as the
  // argument count is the same for all three actions.
  const int x = IntegerArgument(line, 2, "X");
  const int y = IntegerArgument(line, 3, "Y");
  auto* box = dynamic_cast<vcl::TPaintBox*>(&c);
  if (box == nullptr) WrongKind("use the mouse on", name, c);
  if (action == "down") {
    box->UserMouseDown(vcl::TMouseButton::Left, x, y);
  } else if (action == "move") {
    box->UserMouseMove(x, y);
  } else {
    box->UserMouseUp(vcl::TMouseButton::Left, x, y);
  }
}

void ScriptInterpreter::Wait(const ScriptLine& line) {
  ExpectArguments(line, 1, "wait MS");
  const int ms = IntegerArgument(line, 0, "MS");
  if (ms < 0) throw ScriptError("MS must not be negative");
  RunMessagesFor(std::chrono::milliseconds(ms));
}

void ScriptInterpreter::RunMessagesFor(std::chrono::milliseconds duration) {
  const std::chrono::nanoseconds deadline = clock_.Now() + duration;
  // The clock is read again after each call, and RunOne gets only the time still left. With "wait
  // 0" the deadline is already reached, so no message is run.
  for (auto now = clock_.Now(); now < deadline; now = clock_.Now()) {
    if (application_.RunOne(deadline - now)) PrintNewLogLines();
  }
}

// Has no RequireReachable, so hidden controls and windows that are not shown can be dumped too.
void ScriptInterpreter::Dump(const ScriptLine& line) {
  ExpectArguments(line, 1, "dump NAME");
  const std::string& name = line.Argument(0);
  const vcl::TComponent& c = Find(name);
  // Lines the log got before this point come first, so the dump reads in the order things happened.
  PrintNewLogLines();
  out_ << name << ": " << platform::ControlCharactersReplaced(c.Describe()) << std::endl;
}

void ScriptInterpreter::DumpAll(const ScriptLine& line) {
  ExpectArguments(line, 0, "dump-all");
  PrintNewLogLines();
  for (const vcl::TForm* form : forms_) {
    out_ << form->Name() << ": " << platform::ControlCharactersReplaced(form->Describe()) << '\n';
    // The names a dump of each control takes: plain in the main window, WINDOW.NAME in the others.
    const std::string prefix = form == forms_.front() ? std::string() : form->Name() + ".";
    // Unnamed components are left out because no dump command could name them, and those that are
    // not controls are left out as well.
    for (const auto& owned : form->Components()) {
      if (owned->Name().empty() || dynamic_cast<const vcl::TControl*>(owned.get()) == nullptr) continue;
      out_ << prefix << owned->Name() << ": " << platform::ControlCharactersReplaced(owned->Describe())
           << '\n';
    }
  }
  out_.flush();
}

void ScriptInterpreter::AnswerOpen(const ScriptLine& line) {
  ExpectAtLeast(line, 1, "answer-open PATH");
  // Only queues the answer, so the line must come before the action that opens the dialog. The
  // text follows word 0, which keeps blanks inside a path.
  front_end_.QueueOpenAnswer(ValidText(line.TextAfterWord(0)));
}

void ScriptInterpreter::AnswerSave(const ScriptLine& line) {
  ExpectAtLeast(line, 1, "answer-save PATH");
  front_end_.QueueSaveAnswer(ValidText(line.TextAfterWord(0)));
}

void ScriptInterpreter::Quit(const ScriptLine& line) {
  ExpectArguments(line, 0, "quit");
  // Only sets the flag; RunLine still prints the pending log lines and then returns false.
  quit_ = true;
}

// Flushes the normal output first, so that both streams keep their order when they end up in the
// same place.
void ScriptInterpreter::Error(std::string_view message) {
  out_.flush();
  errors_ << "line " << line_number_ << ": " << message << std::endl;
  ++error_count_;
}

}  // namespace lumivane::headless
