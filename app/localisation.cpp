// The language pass over one window, and the choice of its file.
#include "app/localisation.h"

#include "platform/codepage.h"
#include "vcl/component.h"
#include "vcl/graphics.h"

namespace lumivane {

namespace {

constexpr std::string_view kGeneral = "General";

// Every text of a language file is code page 936; bytes that are not become U+FFFD.
std::string TextOf(const vcl::TMemIniFile& file, std::string_view section, std::string_view key,
                   std::string_view fallback) {
  return platform::Cp936ToUtf8(file.ReadString(section, key, fallback));
}

// Each key takes effect at once, so an error later in the pass leaves the earlier ones applied.
void ApplyWindowLook(vcl::TForm& window, const vcl::TMemIniFile& file, const LanguageWindow& which) {
  window.SetCaption(TextOf(file, kGeneral, "Caption", which.default_caption));
  vcl::TFont font = window.Font();
  font.Name = TextOf(file, kGeneral, "FontName", kDefaultFontName);
  window.SetFont(font);
  window.SetColor(vcl::ColorFromText(TextOf(file, kGeneral, "BackgroundColor", kDefaultBackgroundColor)));
  font.Color = vcl::ColorFromText(TextOf(file, kGeneral, "FontColor", kDefaultFontColor));
  window.SetFont(font);
  font.SetSize(file.ReadInteger(kGeneral, "FontSize", kDefaultFontSize));
  window.SetFont(font);
  // Kept with the font; the front end draws Unicode fonts, so the character set changes nothing on screen.
  font.Charset = file.ReadInteger(kGeneral, "Charset", kDefaultCharset);
  window.SetFont(font);
}

// A control with a font of its own takes the window's colour and font; one that follows its parent
// already has them.
void ApplyParentFontRule(vcl::TComponent& component, const vcl::TForm& window) {
  if (!vcl::HasPublishedProperty(component, "ParentFont")) return;
  auto* control = dynamic_cast<vcl::TControl*>(&component);
  if (control == nullptr || control->ParentFont()) return;
  control->SetColor(window.Color());
  vcl::TFont font = control->Font();
  font.Charset = window.Font().Charset;
  font.Name = window.Font().Name;
  font.Height = window.Font().Height;
  font.Color = window.Font().Color;
  vcl::SetFontProperty(component, font);
}

}  // namespace

std::string_view LanguageFileName(const LanguageWindow& window, std::string_view code) {
  return code == kLanguageEnglish ? window.english_file : window.chinese_file;
}

std::string_view ToggledLanguage(std::string_view code) {
  return code == kLanguageChinese ? kLanguageEnglish : kLanguageChinese;
}

void ApplyLanguageFile(vcl::TForm& window, const vcl::TMemIniFile& file, const LanguageWindow& which,
                       const NameCheck& check) {
  ApplyWindowLook(window, file, which);
  const std::string own_caption = TextOf(file, which.section, which.section, "");
  if (!own_caption.empty()) window.SetCaption(own_caption);

  for (const auto& owned : window.Components()) {
    vcl::TComponent& component = *owned;
    if (which.caption_components_only && !vcl::HasPublishedProperty(component, "Caption")) continue;
    if (check.caption_of != nullptr && component.Name() == check.caption_of->Caption()) {
      if (check.log != nullptr) check.log->Add(component.Name());
      continue;
    }
    const std::string caption = TextOf(file, which.section, component.Name(), "");
    if (!caption.empty()) vcl::SetCaptionProperty(component, caption);
    ApplyParentFontRule(component, window);
  }
  window.Invalidate();
}

}  // namespace lumivane
