// Visual controls: bounds with anchors, visibility, colour and font (with ParentFont), a caption where
// the kind has one, the click event, and the dirty mark a front end redraws from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/graphics.h"

namespace vcl {

enum TAnchor : unsigned { akLeft = 1u << 0, akTop = 1u << 1, akRight = 1u << 2, akBottom = 1u << 3 };
using TAnchors = unsigned;

enum class TCursor { Default, HandPoint, SizeAll };

struct TBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TBounds&) const = default;
};

class TWinControl;

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, std::string name);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  const TBounds& Bounds() const { return bounds_; }
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width; }
  int Height() const { return bounds_.Height; }
  // Moving or resizing a container moves and stretches its anchored children.
  void SetBounds(int left, int top, int width, int height);
  void SetWidth(int width) { SetBounds(bounds_.Left, bounds_.Top, width, bounds_.Height); }
  void SetHeight(int height) { SetBounds(bounds_.Left, bounds_.Top, bounds_.Width, height); }
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors) { anchors_ = anchors; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool parent_font);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }

  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);

  std::function<void()> OnClick;
  void UserClick() { Fire(OnClick); }

  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  void Invalidate() { dirty_ = true; }

  std::string_view ClassName() const override { return "TControl"; }
  std::string Describe() const override { return caption_; }

 protected:
  // A top-level window has no owner: it names its application.
  TControl(TApplication& application, std::string name) : TComponent(application, std::move(name)) {}
  // A container passes its size change on to its children here.
  virtual void ParentResized(int dw, int dh);
  // The window font changed and this control follows it.
  virtual void ParentFontChanged(const TFont& font);

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  TBounds bounds_;
  TAnchors anchors_ = akLeft | akTop;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clBtnFace;
  TFont font_;
  bool parent_font_ = true;
  TCursor cursor_ = TCursor::Default;
  std::string hint_;
  std::string caption_;
  bool dirty_ = true;
};

// A control that holds others: its children are placed relative to it and follow its font.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;
  const std::vector<TControl*>& Controls() const { return children_; }
  std::string_view ClassName() const override { return "TWinControl"; }

 protected:
  TWinControl(TApplication& application, std::string name) : TControl(application, std::move(name)) {}
  void ParentResized(int dw, int dh) override;
  void ParentFontChanged(const TFont& font) override;
  void Resized(int dw, int dh);
  void FontChanged();

 private:
  friend class TControl;
  std::vector<TControl*> children_;
};

}  // namespace vcl
