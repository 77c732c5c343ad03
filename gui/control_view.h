// The base of every view: one Qt widget showing one control of the model, placed at its bounds inside
// the view of its parent. A view reads the model only in Redraw and reaches the model only through the
// user-action doors, by way of its context.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "vcl/controls.h"

namespace lumivane::gui {

class ControlView;

// What a view needs from the display that holds it.
class ViewContext {
 public:
  virtual ~ViewContext() = default;
  // Runs a user action on the model under the application's guard, then redraws what it changed and
  // this view in any case (the widget may have moved ahead of a model that refused the input).
  virtual void Act(ControlView& origin, const std::function<void()>& action) = 0;
};

class ControlView {
 public:
  ControlView(vcl::TControl& model, ViewContext& context);
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  vcl::TControl& Model() const { return model_; }
  virtual QWidget& Widget() = 0;
  // Where the views of this control's children are put.
  virtual QWidget& ChildHost() { return Widget(); }

  // Shows the model's current state with the widget's signals blocked.
  void Redraw();

 protected:
  enum class Background {
    Parent,  // draws over its parent, like a flat button or a transparent label
    Window,  // fills itself with the control's colour (panels, forms, labels that are not transparent)
    Base,    // the colour is the face of an input or list (edits, combo boxes, lists, the log)
  };

  virtual void RedrawContent() = 0;
  virtual Background BackgroundKind() const { return Background::Parent; }
  // Tab sheets and forms place themselves; everything else sits at its bounds.
  virtual bool PlacedAtBounds() const { return true; }
  // Where the widget goes inside its parent: the control's bounds, unless the kind sizes itself.
  virtual QRect Placement() const;
  // Widgets whose own signals a redraw could trigger besides Widget() (inner line edits, tab bars).
  virtual QObject* AlsoBlocked() { return nullptr; }

  void Act(const std::function<void()>& action) { context_.Act(*this, action); }
  ViewContext& Context() const { return context_; }

 private:
  void ApplyLook();

  vcl::TControl& model_;
  ViewContext& context_;
  std::optional<vcl::TFont> shown_font_;
  std::optional<vcl::TColor> shown_color_;
};

}  // namespace lumivane::gui
