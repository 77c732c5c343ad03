// Controls of a position in a range: up-down arrows (a pair of small buttons whose clicks are the
// model's UserClick with btNext or btPrev), scroll bars (a move is UserScroll) and progress bars.
#pragma once

#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "gui/control_view.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

class UpDownWidget final : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent);
  void SetOrientation(vcl::TOrientation orientation);
  QToolButton& NextButton() { return *next_; }
  QToolButton& PrevButton() { return *prev_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place();

  QToolButton* next_;
  QToolButton* prev_;
  vcl::TOrientation orientation_ = vcl::TOrientation::Vertical;
};

class UpDownView final : public ControlView {
 public:
  UpDownView(vcl::TUpDown& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *arrows_; }

 private:
  void RedrawContent() override;

  vcl::TUpDown& model_;
  UpDownWidget* arrows_;
};

class ScrollBarView final : public ControlView {
 public:
  ScrollBarView(vcl::TScrollBar& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *bar_; }

 private:
  void RedrawContent() override;

  vcl::TScrollBar& model_;
  QScrollBar* bar_;
};

class ProgressBarView final : public ControlView {
 public:
  ProgressBarView(vcl::TProgressBar& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *bar_; }

 private:
  void RedrawContent() override;

  vcl::TProgressBar& model_;
  QProgressBar* bar_;
};

}  // namespace lumivane::gui
