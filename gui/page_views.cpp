#include "gui/page_views.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "gui/look.h"

namespace lumivane::gui {
namespace {

QString FlatTabStyle() {
  // The colours go into the style sheet as text when the tab bar is set up, so a later change of
  // the look does not reach tabs that already exist.
  const QString face = ToQColor(vcl::clBtnFace).name();
  const QString hover = ToQColor(vcl::clBtnFace).lighter(140).name();
  const QString selected = ToQColor(vcl::clHighlight).name();
  return QStringLiteral(
             "QTabBar::tab { background: %1; color: white; border: none; padding: 4px 16px; "
             "margin: 2px 4px 2px 0px; }"
             "QTabBar::tab:hover { background: %2; }"
             "QTabBar::tab:selected { background: %3; }")
      .arg(face, hover, selected);
}

// A tab bar that lays its tabs out when it is first shown rather than at each tab added before that:
// Qt lays all the tabs out again at every insertion (to find the tab under the mouse), measuring each
// through the style sheet, and none of those layouts is ever seen. Until the bar is polished, which
// comes first in its showing, a tab asks for no room; then the bar lays out afresh at its true sizes.
class PageTabBar final : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override { return polished_ ? QTabBar::tabSizeHint(index) : QSize(); }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::Polish && !polished_) {
      polished_ = true;
      // Setting a text marks the layout as out of date (the bar is not visible yet, so that is all).
      if (count() > 0) setTabText(0, tabText(0));
    }
    return QTabBar::event(event);
  }

 private:
  bool polished_ = false;
};

class PageTabWidget final : public QTabWidget {
 public:
  explicit PageTabWidget(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new PageTabBar(this);
    bar->setObjectName(tabBar()->objectName());
    setTabBar(bar);
  }
};

}  // namespace

PageControlView::PageControlView(vcl::TPageControl& model, QWidget& parent, ViewContext& context)
    : ControlView(model, context), model_(model), tabs_(new PageTabWidget(&parent)) {
  tabs_->setDocumentMode(true);
  tabs_->tabBar()->setDrawBase(false);
  tabs_->tabBar()->setExpanding(false);
  tabs_->tabBar()->setStyleSheet(FlatTabStyle());
  tabs_->tabBar()->setCursor(Qt::PointingHandCursor);
  QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
    if (index < 0 || index >= static_cast<int>(sheets_.size())) return;
    vcl::TTabSheet* sheet = sheets_[static_cast<std::size_t>(index)];
    Act([this, sheet] { model_.UserShowPage(sheet); });
  });
}

QWidget& PageControlView::AddPage(vcl::TTabSheet& sheet) {
  // The first tab added becomes current by itself; unblocked, that would be signalled like a pick
  // by the user.
  const QSignalBlocker block(tabs_);
  auto* page = new QWidget();
  tabs_->addTab(page, QString::fromStdString(sheet.Caption()));
  // Tab and sheet are both appended at the end, so sheets_[i] stays the sheet of tab i.
  sheets_.push_back(&sheet);
  return *page;
}

int PageControlView::IndexOf(const vcl::TTabSheet& sheet) const {
  const auto it = std::find(sheets_.begin(), sheets_.end(), &sheet);
  return it == sheets_.end() ? -1 : static_cast<int>(it - sheets_.begin());
}

void PageControlView::ShowActivePage() {
  const QSignalBlocker block(tabs_);
  // With no active page, or one not added yet, the index is -1 and Qt's current tab stays.
  const int index = model_.ActivePage() == nullptr ? -1 : IndexOf(*model_.ActivePage());
  if (index >= 0 && tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
}

void PageControlView::RedrawContent() { ShowActivePage(); }

TabSheetView::TabSheetView(vcl::TTabSheet& model, PageControlView& page_control, ViewContext& context)
    : ControlView(model, context),
      model_(model),
      page_control_(page_control),
      page_(&page_control.AddPage(model)) {}

void TabSheetView::RedrawContent() {
  const int index = page_control_.IndexOf(model_);
  QTabWidget& tabs = page_control_.Tabs();
  const QString caption = QString::fromStdString(model_.Caption());
  if (tabs.tabText(index) != caption) tabs.setTabText(index, caption);
  if (tabs.isTabVisible(index) != model_.TabVisible()) tabs.setTabVisible(index, model_.TabVisible());
  const QIcon& icon = icon_.Icon(model_.PageControl()->Images, model_.ImageIndex);
  // Icons that share their data have the same cache key, so an unchanged icon is not set again.
  if (tabs.tabIcon(index).cacheKey() != icon.cacheKey()) tabs.setTabIcon(index, icon);
  // Last, because changing a tab's visibility above may have moved the current page.
  page_control_.ShowActivePage();
}

}  // namespace lumivane::gui
