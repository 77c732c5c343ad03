// Controls of a position in a range: up-down arrows (a pair of small buttons whose clicks are the
// model's UserClick with btNext or btPrev; the pair is one Tab stop, stepped by the arrow keys),
// scroll bars (a move is UserScroll) and progress bars.
#pragma once

#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "gui/control_view.h"
#include "vcl/comctrls.h"

namespace lumivane::gui {

// Tab reaches the pair, as it does every button, and a click leaves the focus where it was. Focused, Up
// and Right press the arrow that counts up, Down and Left the one that counts down (held, they repeat as
// a held arrow does); Space and Enter press the one that counts up.
class UpDownWidget final : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent);
  void SetOrientation(vcl::TOrientation orientation);
  QToolButton& NextButton() { return *next_; }
  QToolButton& PrevButton() { return *prev_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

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
