// Group boxes and panels: containers on the control's colour whose children are placed inside them; a
// panel shows its caption in the middle, as the class library's panel does.
#pragma once

#include <QFrame>
#include <QGroupBox>

#include "gui/clickable.h"
#include "gui/control_view.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui {

class GroupBoxView final : public ControlView {
 public:
  GroupBoxView(vcl::TGroupBox& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *box_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Window; }

  vcl::TGroupBox& model_;
  Clickable<QGroupBox>* box_;
};

class PanelWidget final : public Clickable<QFrame> {
 public:
  using Clickable<QFrame>::Clickable;
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

class PanelView final : public ControlView {
 public:
  PanelView(vcl::TPanel& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *panel_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Window; }

  vcl::TPanel& model_;
  PanelWidget* panel_;
};

}  // namespace lumivane::gui
