// Helpers that let a window's control table read like a form file: one line per control with its kind,
// name, parent, bounds, caption and look.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane::form {

// The dark look: fuchsia field labels, lime lists and log on the window-frame colour, white captions.
inline constexpr vcl::TColor kWindowColor = 0x2E2E2E;
inline constexpr int kFontHeight = -19;

inline vcl::TFont FontOf(vcl::TColor color) {
  vcl::TFont font;
  font.Name = "MS Sans Serif";
  font.Height = kFontHeight;
  font.Color = color;
  return font;
}

template <class T, class... Args>
T* Make(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name, vcl::TBounds b, Args&&... args) {
  T* c = owner.Create<T>(std::move(name), std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<vcl::TControl, T>) {
    c->SetParent(parent);
    c->SetBounds(b.Left, b.Top, b.Width, b.Height);
  }
  return c;
}

inline vcl::TLabel* FieldLabel(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name,
                               vcl::TBounds b, const std::string& caption,
                               vcl::TColor color = vcl::clFuchsia) {
  auto* c = Make<vcl::TLabel>(owner, parent, std::move(name), b);
  c->SetCaption(caption);
  c->SetFont(FontOf(color));
  return c;
}

inline vcl::TSpeedButton* Button(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name,
                                 vcl::TBounds b, const std::string& caption,
                                 vcl::TColor color = vcl::clWhite) {
  auto* c = Make<vcl::TSpeedButton>(owner, parent, std::move(name), b);
  c->SetCaption(caption);
  c->SetFont(FontOf(color));
  return c;
}

inline vcl::TEdit* Edit(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name, vcl::TBounds b,
                        const std::string& text, vcl::TColor color = vcl::clWindowFrame,
                        vcl::TColor font_color = vcl::clWhite) {
  auto* c = Make<vcl::TEdit>(owner, parent, std::move(name), b);
  c->SetText(text);
  c->SetColor(color);
  c->SetFont(FontOf(font_color));
  return c;
}

inline vcl::TComboBox* Combo(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name,
                             vcl::TBounds b, std::vector<std::string> items,
                             vcl::TComboBoxStyle style = vcl::TComboBoxStyle::DropDownList) {
  auto* c = Make<vcl::TComboBox>(owner, parent, std::move(name), b);
  c->Style = style;
  c->SetItems(std::move(items));
  c->SetColor(vcl::clWindowFrame);
  c->SetFont(FontOf(vcl::clWhite));
  return c;
}

inline vcl::TUpDown* Arrows(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name,
                            vcl::TBounds b, int min, int max, int position, vcl::TOrientation orientation) {
  auto* c = Make<vcl::TUpDown>(owner, parent, std::move(name), b);
  c->Min = min;
  c->Max = max;
  c->Orientation = orientation;
  c->SetPosition(position);
  return c;
}

inline vcl::TScrollBar* Bar(vcl::TComponent& owner, vcl::TWinControl* parent, std::string name,
                            vcl::TBounds b, int min, int max, vcl::TOrientation kind) {
  auto* c = Make<vcl::TScrollBar>(owner, parent, std::move(name), b);
  c->Kind = kind;
  c->Min = min;
  c->Max = max;
  c->PageSize = 0;
  return c;
}

// What a details window opens with: its size and look, a title line along the top and a read-only text
// below it reaching down to the window's buttons; the title follows the window's width, the text its
// width and height.
struct DetailsFrame {
  vcl::TLabel* title;
  vcl::TMemo* text;
};

inline DetailsFrame MakeDetailsFrame(vcl::TForm& window, std::string title_name, std::string text_name,
                                     int text_height, int min_width) {
  window.SetBounds(0, 0, 760, 640);
  window.SetColor(kWindowColor);
  window.SetFont(FontOf(vcl::clWhite));
  window.Constraints = {.MinWidth = min_width, .MinHeight = 320};
  vcl::TLabel* title = FieldLabel(window, &window, std::move(title_name), {8, 6, 744, 24}, "", vcl::clAqua);
  title->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);
  auto* text = Make<vcl::TMemo>(window, &window, std::move(text_name), {8, 34, 744, text_height});
  text->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight | vcl::akBottom);
  text->ReadOnly = true;
  text->VerticalScrollBar = true;
  text->FollowLastLine = false;
  text->SetColor(vcl::clWindowFrame);
  text->SetFont(FontOf(vcl::clLime));
  return {title, text};
}

}  // namespace lumivane::form
