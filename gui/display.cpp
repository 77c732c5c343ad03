/*
 * Makes a view for each control it can show, finds views by control and carries changes both ways:
 * user actions go through the pump, and the pump calls RedrawDirty after work. A form's view is
 * made first and its controls follow in component order, so each finds its parent's view in
 * views_. Controls on a hidden page wait in pending_ and pending_page_of_, which must stay in
 * step, until the page is shown or one of them is asked for. Each Window owns its views; views_
 * only points to them.
 */
#include "gui/display.h"

#include <algorithm>

#include "gui/button_views.h"
#include "gui/combo_box_view.h"
#include "gui/container_views.h"
#include "gui/edit_view.h"
#include "gui/image_view.h"
#include "gui/item_views.h"
#include "gui/label_view.h"
#include "gui/memo_view.h"
#include "gui/page_views.h"
#include "gui/paint_box_view.h"
#include "gui/range_views.h"
#include "gui/string_grid_view.h"
#include "gui/tab_order.h"

namespace lumivane::gui {
namespace {

// The page a control lies on (through its parents), or nullptr for one that lies on no page.
const vcl::TTabSheet* PageOf(const vcl::TControl& control) {
  // The search starts at the parent, so a tab sheet is not taken for its own page.
  for (const vcl::TControl* c = control.Parent(); c != nullptr; c = c->Parent()) {
    if (const auto* sheet = dynamic_cast<const vcl::TTabSheet*>(c)) return sheet;
  }
  return nullptr;
}

bool Shown(const vcl::TTabSheet& sheet) {
  return sheet.PageControl() == nullptr || sheet.PageControl()->ActivePage() == &sheet;
}

template <class Model, class View>
std::unique_ptr<ControlView> Try(vcl::TControl& control, QWidget& host, ViewContext& context) {
  if (auto* model = dynamic_cast<Model*>(&control)) return std::make_unique<View>(*model, host, context);
  return nullptr;
}

}  // namespace

Display::Display(EventPump& pump) : pump_(pump) {
  pump_.SetRedraw([this] { RedrawDirty(); });
}

Display::~Display() {
  // From here on Act and RedrawDirty return at once, so a signal from a dying widget cannot reach
  // the model.
  closing_ = true;
  pump_.SetRedraw({});
  // Widgets first: a widget being torn down may still signal, and its view must still be there.
  for (Window& window : windows_) window.form->DestroyWidgets();
}

std::unique_ptr<ControlView> Display::MakeView(vcl::TControl& control) {
  if (control.Parent() == nullptr) return nullptr;  // not placed anywhere: nothing to show
  if (auto* sheet = dynamic_cast<vcl::TTabSheet*>(&control)) {
    // A tab sheet is added to its page control's view instead of a plain host widget, so that view
    // must have been built before.
    auto* pages = dynamic_cast<PageControlView*>(Built(*sheet->PageControl()));
    return pages == nullptr ? nullptr : std::make_unique<TabSheetView>(*sheet, *pages, *this);
  }
  // The form's own view is among the views, so a control on the window finds its host like any other.
  ControlView* parent = Built(*control.Parent());
  // A control whose parent has no view gets none either, and so the whole branch below it stays
  // without views.
  if (parent == nullptr) return nullptr;
  QWidget& host = parent->ChildHost();
  using Maker = std::unique_ptr<ControlView> (*)(vcl::TControl&, QWidget&, ViewContext&);
  // The first match wins, and dynamic_cast also accepts derived classes: a class derived from
  // another one listed here must stand before it.
  static constexpr Maker kMakers[] = {
      Try<vcl::TSpeedButton, SpeedButtonView>,
      Try<vcl::TBitBtn, BitBtnView>,
      Try<vcl::TLabel, LabelView>,
      Try<vcl::TEdit, EditView>,
      Try<vcl::TComboBox, ComboBoxView>,
      Try<vcl::TMemo, MemoView>,
      Try<vcl::TGroupBox, GroupBoxView>,
      Try<vcl::TPanel, PanelView>,
      Try<vcl::TUpDown, UpDownView>,
      Try<vcl::TScrollBar, ScrollBarView>,
      Try<vcl::TProgressBar, ProgressBarView>,
      Try<vcl::TTreeView, TreeViewView>,
      Try<vcl::TListView, ListViewView>,
      Try<vcl::TStringGrid, StringGridView>,
      Try<vcl::TPageControl, PageControlView>,
      Try<vcl::TPaintBox, PaintBoxView>,
      Try<vcl::TImage, ImageView>,
  };
  for (const Maker make : kMakers) {
    if (auto view = make(control, host, *this)) return view;
  }
  return nullptr;
}

FormView& Display::AddForm(vcl::TForm& form) {
  Window& window = windows_.emplace_back();
  window.form = std::make_unique<FormView>(form, *this);
  // Registered before the loop below, because controls placed directly on the form look up their
  // host here.
  views_[&form] = window.form.get();
  window.form->Redraw();
  form.ClearDirty();
  // Component order: a parent is always made before the controls placed on it.
  for (vcl::TControl* control : form.AllControls()) {
    const vcl::TTabSheet* page = PageOf(*control);
    if (page == nullptr || Shown(*page)) {
      Build(window, *control);
      continue;
    }
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [page](const PendingPage& p) { return p.sheet == page; });
    // Controls of one page share an entry: three on a hidden page give one PendingPage holding
    // three controls, and three entries in pending_page_of_.
    if (it == pending_.end()) it = pending_.insert(pending_.end(), PendingPage{&window, page, {}});
    it->controls.push_back(control);
    pending_page_of_[control] = page;
  }
  OrderTabs(window);
  return *window.form;
}

void Display::OrderTabs(const Window& window) {
  const vcl::TForm& form = window.form->Form();
  // The form view gets a function instead of a finished list, so views built later are included
  // when it is next called. It uses Built() and not ViewOf(), so asking for the order builds no
  // waiting page.
  window.form->SetTabStops([this, &form] {
    return TabStops(form, [this](const vcl::TControl& control) -> QWidget* {
      ControlView* view = Built(control);
      return view == nullptr ? nullptr : &view->Widget();
    });
  });
}

void Display::Build(Window& window, vcl::TControl& control) {
  auto view = MakeView(control);
  if (view == nullptr) return;
  // The raw pointer stays valid when the unique_ptr moves into the window below, since only the
  // ownership moves.
  views_[&control] = view.get();
  view->Redraw();
  control.ClearDirty();
  window.controls.emplace_back(&control, std::move(view));
}

void Display::BuildPage(const vcl::TTabSheet& sheet) {
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [&](const PendingPage& p) { return p.sheet == &sheet; });
  if (it == pending_.end()) return;
  // The entry is moved out before erase() destroys it, and the sheet is no longer pending while
  // its views are made.
  const PendingPage page = std::move(*it);
  pending_.erase(it);
  for (vcl::TControl* control : page.controls) {
    pending_page_of_.erase(control);
    Build(*page.window, *control);
  }
}

// The sheets are collected first, because BuildPage erases from pending_ and would invalidate a
// loop still running over it.
void Display::BuildShownPages() {
  std::vector<const vcl::TTabSheet*> shown;
  for (const PendingPage& page : pending_) {
    if (Shown(*page.sheet)) shown.push_back(page.sheet);
  }
  for (const vcl::TTabSheet* sheet : shown) BuildPage(*sheet);
}

void Display::RedrawDirty() {
  if (closing_) return;
  // A page shown for the first time gets its views before the page control shows it.
  if (!pending_.empty()) BuildShownPages();
  for (Window& window : windows_) {
    vcl::TForm& form = window.form->Form();
    if (form.Dirty()) {
      window.form->Redraw();
      form.ClearDirty();
    }
    for (auto& [control, view] : window.controls) {
      // Only controls with a view are listed here; one on a waiting page keeps its mark until
      // Build shows it.
      if (!control->Dirty()) continue;
      view->Redraw();
      control->ClearDirty();
    }
  }
}

void Display::ShowForm(const vcl::TForm& form) {
  if (FormView* view = ViewOf(form)) view->ShowAndRaise();
}

FormView* Display::ViewOf(const vcl::TForm& form) const {
  for (const Window& window : windows_) {
    if (&window.form->Form() == &form) return window.form.get();
  }
  return nullptr;
}

ControlView* Display::Built(const vcl::TControl& control) const {
  const auto it = views_.find(&control);
  return it == views_.end() ? nullptr : it->second;
}

ControlView* Display::ViewOf(const vcl::TControl& control) {
  // Asking for one control builds its whole page. BuildPage erases the map entry found here, so
  // the iterator must not be used afterwards.
  if (const auto page = pending_page_of_.find(&control); page != pending_page_of_.end())
    BuildPage(*page->second);
  return Built(control);
}

QWidget* Display::WidgetOf(const vcl::TControl& control) {
  ControlView* view = ViewOf(control);
  return view == nullptr ? nullptr : &view->Widget();
}

void Display::Act(ControlView& origin, const std::function<void()>& action) {
  if (closing_) return;
  pump_.RunUserAction(action);
  // Views are kept until the display goes, so an action that changes the form does not remove its
  // origin.
  origin.Redraw();
}

}  // namespace lumivane::gui
