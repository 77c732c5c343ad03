// Page controls: a Qt tab widget whose tabs are drawn as flat buttons; a tab the user picks is the
// model's UserShowPage, and the page shown is always the model's active page. Each tab sheet is a page
// of it, hidden from the tab bar while its TabVisible is false.
#pragma once

#include <QTabWidget>
#include <vector>

#include "gui/control_view.h"
#include "gui/icons.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

class PageControlView final : public ControlView {
 public:
  PageControlView(vcl::TPageControl& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *tabs_; }

  // The page widget of a sheet, made when the sheet's view is made.
  QWidget& AddPage(vcl::TTabSheet& sheet);
  int IndexOf(const vcl::TTabSheet& sheet) const;
  QTabWidget& Tabs() { return *tabs_; }
  void ShowActivePage();

 private:
  void RedrawContent() override;

  vcl::TPageControl& model_;
  QTabWidget* tabs_;
  std::vector<vcl::TTabSheet*> sheets_;  // in tab order
};

class TabSheetView final : public ControlView {
 public:
  TabSheetView(vcl::TTabSheet& model, PageControlView& page_control, ViewContext& context);
  QWidget& Widget() override { return *page_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Window; }
  bool PlacedAtBounds() const override { return false; }
  // Hiding the current tab makes the tab widget pick another page by itself.
  QObject* AlsoBlocked() override { return &page_control_.Tabs(); }

  vcl::TTabSheet& model_;
  PageControlView& page_control_;
  QWidget* page_;
  IconCache icon_;
};

}  // namespace lumivane::gui
