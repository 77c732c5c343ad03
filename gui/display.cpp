#include "gui/display.h"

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

namespace lumivane::gui {
namespace {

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
  closing_ = true;
  pump_.SetRedraw({});
  // Widgets first: a widget being torn down may still signal, and its view must still be there.
  for (Window& window : windows_) window.form->DestroyWidgets();
}

std::unique_ptr<ControlView> Display::MakeView(vcl::TControl& control) {
  if (control.Parent() == nullptr) return nullptr;  // not placed anywhere: nothing to show
  if (auto* sheet = dynamic_cast<vcl::TTabSheet*>(&control)) {
    auto* pages = dynamic_cast<PageControlView*>(ViewOf(*sheet->PageControl()));
    return pages == nullptr ? nullptr : std::make_unique<TabSheetView>(*sheet, *pages, *this);
  }
  // The form's own view is among the views, so a control on the window finds its host like any other.
  ControlView* parent = ViewOf(*control.Parent());
  if (parent == nullptr) return nullptr;
  QWidget& host = parent->ChildHost();
  using Maker = std::unique_ptr<ControlView> (*)(vcl::TControl&, QWidget&, ViewContext&);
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
  views_[&form] = window.form.get();
  // Component order: a parent is always made before the controls placed on it.
  for (vcl::TControl* control : form.AllControls()) {
    auto view = MakeView(*control);
    if (view == nullptr) continue;
    views_[control] = view.get();
    window.controls.emplace_back(control, std::move(view));
  }
  window.form->Redraw();
  form.ClearDirty();
  for (auto& [control, view] : window.controls) {
    view->Redraw();
    control->ClearDirty();
  }
  return *window.form;
}

void Display::RedrawDirty() {
  if (closing_) return;
  for (Window& window : windows_) {
    vcl::TForm& form = window.form->Form();
    if (form.Dirty()) {
      window.form->Redraw();
      form.ClearDirty();
    }
    for (auto& [control, view] : window.controls) {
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

ControlView* Display::ViewOf(const vcl::TControl& control) const {
  const auto it = views_.find(&control);
  return it == views_.end() ? nullptr : it->second;
}

QWidget* Display::WidgetOf(const vcl::TControl& control) const {
  ControlView* view = ViewOf(control);
  return view == nullptr ? nullptr : &view->Widget();
}

void Display::Act(ControlView& origin, const std::function<void()>& action) {
  if (closing_) return;
  pump_.RunUserAction(action);
  origin.Redraw();
}

}  // namespace lumivane::gui
