/*
 * Controls keep a parent link beside the ownership link, and the parent's child list and the
 * child's pointer are changed together. Size changes run down the tree from SetBounds through
 * Resized and ParentResized, which calls SetBounds on the child again. Font changes run down
 * through FontChanged and ParentFontChanged, and stop at a control that has its own font. Setters
 * that alter the look mark the control dirty for a later redraw.
 */
#include "vcl/controls.h"

#include <algorithm>

namespace vcl {

TControl::TControl(TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {}

// Takes the control out of its parent's list, which would otherwise keep a dangling pointer.
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    // A control that follows its parent takes over the new parent's font at once, not at the next
    // font change.
    if (parent_font_) ParentFontChanged(parent_->Font());
  }
  Invalidate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TBounds next{left, top, width, height};
  if (next == bounds_) return;
  // The differences must be taken before bounds_ is overwritten.
  const int dw = width - bounds_.Width;
  const int dh = height - bounds_.Height;
  bounds_ = next;
  Invalidate();
  // A pure move stops here: children are placed relative to the container, so only a size change
  // concerns them.
  if (auto* container = dynamic_cast<TWinControl*>(this); container != nullptr && (dw != 0 || dh != 0)) {
    container->Resized(dw, dh);
  }
}

// Both anchors of an axis stretch, the far one alone moves, otherwise nothing changes. With dw =
// 20, a control at Left 10 and Width 100 gets Width 120 with akLeft and akRight, but Left 30 with
// akRight alone.
void TControl::ParentResized(int dw, int dh) {
  TBounds b = bounds_;
  if ((anchors_ & akRight) != 0) {
    if ((anchors_ & akLeft) != 0) {
      b.Width += dw;
    } else {
      b.Left += dw;
    }
  }
  if ((anchors_ & akBottom) != 0) {
    if ((anchors_ & akTop) != 0) {
      b.Height += dh;
    } else {
      b.Top += dh;
    }
  }
  SetBounds(b.Left, b.Top, std::max(0, b.Width), std::max(0, b.Height));
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Invalidate();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

void TControl::SetColor(TColor color) {
  color_ = color;
  Invalidate();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  // A font of its own: the control no longer follows its parent.
  parent_font_ = false;
  Invalidate();
  if (auto* container = dynamic_cast<TWinControl*>(this)) container->FontChanged();
}

void TControl::SetParentFont(bool parent_font) {
  parent_font_ = parent_font;
  // Without a parent the font stays as it is until SetParent supplies one.
  if (parent_font_ && parent_ != nullptr) ParentFontChanged(parent_->Font());
}

void TControl::ParentFontChanged(const TFont& font) {
  if (!parent_font_) return;
  font_ = font;
  Invalidate();
}

void TControl::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Invalidate();
}

TWinControl::~TWinControl() {
  // Children may outlive this part of their container (a form's controls are destroyed by its
  // component part, after this one): they must not reach back into it.
  for (TControl* child : children_) child->parent_ = nullptr;
}

void TWinControl::Resized(int dw, int dh) {
  for (TControl* child : children_) child->ParentResized(dw, dh);
}

// Resized is not called here, because SetBounds already passes the container's own change on; a
// second call would apply it to the children twice.
void TWinControl::ParentResized(int dw, int dh) { TControl::ParentResized(dw, dh); }

void TWinControl::ParentFontChanged(const TFont& font) {
  // A container with its own font shields its whole subtree, since its children follow it and not
  // the outer parent.
  if (!ParentFont()) return;
  TControl::ParentFontChanged(font);
  FontChanged();
}

void TWinControl::FontChanged() {
  for (TControl* child : children_) child->ParentFontChanged(Font());
}

}  // namespace vcl
