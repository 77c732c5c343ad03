/*
 * Work for the user-interface thread enters the queue through Push, on whatever thread posts it,
 * and leaves through Take, from which RunOne hands it to Guard. An exception caught there becomes
 * a message box in the front end, which also runs the file dialogs. Forms enter themselves in the
 * application's list, and the first in that list counts as the main form. The queue's mutex
 * protects its entries, while the size and slot flags can also be read without it.
 */
#include "vcl/forms.h"

#include <algorithm>

#include "vcl/dialogs.h"

namespace vcl {

namespace {

bool TakeAnswer(std::deque<std::string>& answers, TFileDialog& dialog) {
  // With no answer left the dialog reports a cancel and its fields stay untouched.
  if (answers.empty()) return false;
  dialog.FileName = answers.front();
  dialog.Files = {answers.front()};
  answers.pop_front();
  return true;
}

}  // namespace

bool RecordingFrontEnd::ExecuteOpenDialog(TOpenDialog& dialog) { return TakeAnswer(open_answers, dialog); }

bool RecordingFrontEnd::ExecuteSaveDialog(TSaveDialog& dialog) { return TakeAnswer(save_answers, dialog); }

bool TOpenDialog::Execute() { return Application().Services().ExecuteOpenDialog(*this); }

bool TSaveDialog::Execute() { return Application().Services().ExecuteSaveDialog(*this); }

bool MessageQueue::Push(std::function<void()> message, std::size_t slot) {
  {
    std::lock_guard lock(mutex_);
    // Tested before the capacity, so a repeated slotted post is refused without being counted as
    // dropped.
    if (slot != kNoSlot && waiting_[slot]) return false;
    if (entries_.size() >= capacity_) {
      ++dropped_;
      return false;
    }
    // The slot before the size: HasWaitingBesides reads them the other way round.
    if (slot != kNoSlot) waiting_[slot] = true;
    entries_.push_back({std::move(message), slot});
    size_ = entries_.size();
  }
  ready_.notify_one();
  // Runs after the lock is released, so the callback may itself use the queue without deadlock.
  if (on_post_) on_post_();
  return true;
}

bool MessageQueue::Post(std::function<void()> message) { return Push(std::move(message), kNoSlot); }

bool MessageQueue::PostOnce(std::size_t slot, std::function<void()> message) {
  // Slots from 8 up share slot 7. Without the limit, 8 would equal kNoSlot and the message could
  // queue any number of times.
  return Push(std::move(message), std::min(slot, kSlots - 1));
}

std::function<void()> MessageQueue::Take(std::chrono::nanoseconds timeout) {
  std::unique_lock lock(mutex_);
  if (entries_.empty() && timeout > std::chrono::nanoseconds::zero()) {
    // The predicate covers spurious wake-ups, and a Wake that came before the wait ends it at
    // once. A zero timeout skips the wait and only polls.
    ready_.wait_for(lock, timeout, [this] { return !entries_.empty() || woken_; });
  }
  woken_ = false;
  if (entries_.empty()) return {};
  Entry entry = std::move(entries_.front());
  entries_.pop_front();
  size_ = entries_.size();
  // Free the slot before the message runs, so that what it starts can be posted again meanwhile.
  if (entry.slot != kNoSlot) waiting_[entry.slot] = false;
  // The explicit move is needed: a member of a local object is not moved on return by itself.
  return std::move(entry.message);
}

std::function<void()> MessageQueue::TakeSlot(std::size_t slot) {
  slot = std::min(slot, kSlots - 1);
  std::lock_guard lock(mutex_);
  if (!waiting_[slot]) return {};
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [slot](const Entry& e) { return e.slot == slot; });
  if (it == entries_.end()) return {};
  std::function<void()> message = std::move(it->message);
  // Removed from the middle; the other messages keep their order.
  entries_.erase(it);
  size_ = entries_.size();
  waiting_[slot] = false;
  return message;
}

std::size_t MessageQueue::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

bool MessageQueue::HasWaitingBesides(std::size_t slot) const {
  // The size is read before the flag. The other way round, a post between the two reads could give
  // flag false and size 1, and the slot's own message would pass for another. With the slot
  // waiting, size 1 gives false and size 2 gives true.
  const std::size_t waiting = size_;
  return waiting > (waiting_[std::min(slot, kSlots - 1)] ? 1u : 0u);
}

std::uint64_t MessageQueue::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void MessageQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a waiter cannot miss it between testing the predicate and going to
    // sleep. It stays set until the next Take.
    woken_ = true;
  }
  ready_.notify_all();
}

TApplication::TApplication(FrontEnd& front_end, std::size_t queue_capacity)
    : front_end_(&front_end), queue_(queue_capacity) {}

void TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::ShowException(const std::exception& error) { front_end_->ShowMessageBox(error.what()); }

bool TApplication::RunOne(std::chrono::nanoseconds timeout) {
  auto message = queue_.Take(timeout);
  if (!message) return false;
  // A message whose exception was caught still counts as run, so RunPending goes on to the next
  // one.
  Guard(message);
  return true;
}

std::size_t TApplication::RunPending() {
  std::size_t ran = 0;
  while (RunOne(std::chrono::nanoseconds::zero())) ++ran;
  return ran;
}

TForm::TForm(TApplication& application, std::string name) : TWinControl(application, std::move(name)) {
  // The order of construction decides which form is the main one.
  application.forms_.push_back(this);
  SetColor(clBtnFace);
  SetParentFont(false);
}

TForm::~TForm() {
  auto& forms = Application().forms_;
  // If the main form goes first, the next form in the list becomes the main form. The application
  // must outlive its forms.
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

bool TForm::IsMainForm() const { return Application().MainForm() == this; }

TWorkArea FrontEnd::WorkArea() const {
  const TScreenSize screen = ScreenSize();
  return {0, 0, screen.Width, screen.Height};
}

void TForm::UserResize(int width, int height) {
  // Only this path applies the minimum: with MinWidth 400 a width of 300 becomes 400, while a
  // direct SetBounds keeps 300 and fires no OnResize.
  SetBounds(Left(), Top(), std::max(width, Constraints.MinWidth), std::max(height, Constraints.MinHeight));
  Fire(OnResize);
}

void TForm::UserClose() {
  if (IsMainForm()) {
    // Only sets a flag; whoever runs the message loop has to check Terminated.
    Application().Terminate();
  } else {
    Hide();
  }
}

void TForm::ShowWindow() {
  // Made visible first, so the front end already finds the form visible when it is told.
  Show();
  Application().Services().FormShown(*this);
}

std::vector<TControl*> TForm::AllControls() const {
  std::vector<TControl*> out;
  for (const auto& c : Components()) {
    // Goes by ownership, not by parent, so controls nested in panels are found if the form owns
    // them; dialogs and other non-visual components are left out.
    if (auto* control = dynamic_cast<TControl*>(c.get())) out.push_back(control);
  }
  return out;
}

}  // namespace vcl
