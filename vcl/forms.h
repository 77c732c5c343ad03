// Windows, the application object with the user-interface thread's message queue and exception guard,
// and the services a front end provides.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

class TForm;
class TOpenDialog;
class TSaveDialog;

struct TScreenSize {
  int Width = 1920;
  int Height = 1080;
};

// The part of the screen a window may take (without task bars), measured for the window's inside:
// the front end leaves out what its own frame and title bar need.
struct TWorkArea {
  int Left = 0;
  int Top = 0;
  int Width = 1920;
  int Height = 1080;
};

// The size below which a window's regions would overlap; 0: no limit.
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
};

// What the program needs from whatever shows it: a message box, file dialogs, the screen's size.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void ShowMessageBox(const std::string& text) = 0;
  virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
  virtual bool ExecuteSaveDialog(TSaveDialog& dialog) = 0;
  virtual TScreenSize ScreenSize() const = 0;
  // The whole screen unless the front end knows better.
  virtual TWorkArea WorkArea() const;
  // A window asks to be shown and brought to the front.
  virtual void FormShown(TForm& /*form*/) {}
  // Called by a handler that runs long (requests with waits between them), so that the user sees how far
  // it has got: the windows' changes go on screen now. Nothing else may run meanwhile: no input, no
  // posted message, no handler.
  virtual void ShowProgress() {}
  // The busy pointer over the program's windows, on while such a handler runs.
  virtual void SetBusy(bool /*busy*/) {}
  // The windows now show this language ("ENU" English, any other code Chinese): what the front end
  // draws itself (standard dialogs) may follow.
  virtual void LanguageShown(std::string_view /*language_code*/) {}
  // Puts text on the system clipboard; a front end without one keeps nothing.
  virtual void SetClipboardText(const std::string& /*text*/) {}
};

// A front end with no display: message boxes are kept for reading back, dialogs answer from a list of
// prepared choices (an empty list cancels).
class RecordingFrontEnd : public FrontEnd {
 public:
  void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  bool ExecuteSaveDialog(TSaveDialog& dialog) override;
  TScreenSize ScreenSize() const override { return screen; }
  TWorkArea WorkArea() const override { return work_area.value_or(FrontEnd::WorkArea()); }
  void ShowProgress() override {
    ++progress_shown;
    if (on_progress) on_progress();
  }
  void SetBusy(bool on) override {
    busy = on;
    busy_changes.push_back(on);
  }
  void SetClipboardText(const std::string& text) override { clipboard = text; }

  std::vector<std::string> messages;
  std::size_t progress_shown = 0;
  std::function<void()> on_progress;  // a test looks at the windows when they would go on screen
  bool busy = false;
  std::vector<bool> busy_changes;
  std::deque<std::string> open_answers;  // full paths, one per dialog run
  std::deque<std::string> save_answers;
  TScreenSize screen;
  std::optional<TWorkArea> work_area;
  std::string clipboard;
};

// The user-interface thread's queue. Any thread may post; only the UI thread runs messages. The queue
// is bounded: a post to a full queue is dropped and counted. A slotted post waits at most once in the
// queue (a tick that is already waiting is not queued a second time).
class MessageQueue {
 public:
  static constexpr std::size_t kSlots = 8;
  explicit MessageQueue(std::size_t capacity) : capacity_(capacity) {}

  bool Post(std::function<void()> message);
  bool PostOnce(std::size_t slot, std::function<void()> message);
  // Takes the oldest message, waiting up to timeout for one; empty function when none came.
  std::function<void()> Take(std::chrono::nanoseconds timeout);
  // Takes the message waiting in slot, wherever it stands in the queue; empty function when none waits.
  std::function<void()> TakeSlot(std::size_t slot);
  std::size_t Size() const;
  // Whether a message other than the one of slot waits; read without taking the lock, so a message
  // being posted at this very moment may show only at the next call. A run of work that should give
  // way to whatever else waits (a tick, a user's request) asks between two of its steps.
  bool HasWaitingBesides(std::size_t slot) const;
  std::uint64_t Dropped() const;
  void Wake();
  // Called after every successful post, on the posting thread: a front end's event loop uses it to wake
  // up. Set it before any other thread posts.
  void SetOnPost(std::function<void()> on_post) { on_post_ = std::move(on_post); }

 private:
  struct Entry {
    std::function<void()> message;
    std::size_t slot;
  };
  static constexpr std::size_t kNoSlot = kSlots;
  bool Push(std::function<void()> message, std::size_t slot);

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Entry> entries_;
  // Written under the lock; atomic so that HasWaitingBesides can read them without it.
  std::atomic<std::size_t> size_{0};
  std::array<std::atomic<bool>, kSlots> waiting_{};
  std::uint64_t dropped_ = 0;
  bool woken_ = false;
  std::function<void()> on_post_;
};

class TApplication {
 public:
  explicit TApplication(FrontEnd& front_end, std::size_t queue_capacity = 8192);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  FrontEnd& Services() const { return *front_end_; }
  void SetFrontEnd(FrontEnd& front_end) { front_end_ = &front_end; }

  // Runs a handler; an exception that leaves it is shown in a message box and ends that handler only.
  void Guard(const std::function<void()>& handler);
  void ShowException(const std::exception& error);

  MessageQueue& Queue() { return queue_; }
  // Runs one posted message (waiting up to timeout); true when one ran.
  bool RunOne(std::chrono::nanoseconds timeout);
  // Runs the messages waiting now, and those they post, until none is left.
  std::size_t RunPending();

  const std::vector<TForm*>& Forms() const { return forms_; }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

 private:
  friend class TForm;
  FrontEnd* front_end_;
  MessageQueue queue_;
  std::vector<TForm*> forms_;
  bool terminated_ = false;
};

// A top-level window. The first form made is the main window: closing it ends the program; closing
// any other form only hides it.
class TForm : public TWinControl {
 public:
  TForm(TApplication& application, std::string name);
  ~TForm() override;
  std::string_view ClassName() const override { return "TForm"; }
  unsigned PublishedProperties() const override {
    return kPublishesCaption | kPublishesFont | kPublishesColor | kPublishesParentFont;
  }

  bool IsMainForm() const;
  TSizeConstraints Constraints;
  std::function<void()> OnResize;
  // Kept to Constraints, as the window manager keeps a window.
  void UserResize(int width, int height);
  void UserClose();
  // Shows the window and asks the front end to bring it to the front.
  void ShowWindow();

  // Every control owned by this form, in component order.
  std::vector<TControl*> AllControls() const;
};

}  // namespace vcl
