// Memos, the log above all: the view keeps the lines the model keeps (its last 100,000), so a redraw
// appends only the lines added since the last one, lets the oldest go as the model does, and reloads
// everything only after a clear.
#pragma once

#include <QPlainTextEdit>
#include <cstddef>
#include <cstdint>

#include "gui/control_view.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui {

class MemoView final : public ControlView {
 public:
  MemoView(vcl::TMemo& model, QWidget& parent, ViewContext& context);
  QWidget& Widget() override { return *text_; }

 private:
  void RedrawContent() override;
  Background BackgroundKind() const override { return Background::Base; }

  vcl::TMemo& model_;
  QPlainTextEdit* text_;
  std::uint64_t shown_added_ = 0;  // the model's Added() when last shown
  std::uint64_t shown_clear_count_ = 0;
};

}  // namespace lumivane::gui
