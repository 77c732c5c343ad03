// The language pass over one window, and the choice of its file.
#include "app/localisation.h"

#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "artnet/node_details_window.h"
#include "platform/codepage.h"
#include "rdm/Unit2.h"
#include "rdm/rdm_browser_window.h"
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

// The controls whose texts are the windows' own beyond captions: the items of every combo box, the
// lines the service page's memo shows, and the captions of the toggles, whose handlers read them back
// (the language files name none of them).
constexpr std::string_view kToggles[] = {"BitBtn_Identify", "SpeedButton18", "SpeedButton23"};
constexpr std::string_view kTextMemos[] = {"Memo1"};

}  // namespace

void ShowTextsIn(vcl::TForm& window, const TextTable& before, const TextTable& after) {
  const auto again = [&](const std::string& shown) { return after.Lookup(before.BuiltInFormOf(shown)); };
  for (const auto& owned : window.Components()) {
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(owned.get())) {
      for (std::size_t i = 0; i < combo->Items().size(); ++i) {
        const std::string item = again(combo->Items()[i]);
        if (item != combo->Items()[i]) combo->SetItem(i, item);
      }
    }
  }
  for (const std::string_view name : kToggles) {
    if (auto* toggle = dynamic_cast<vcl::TControl*>(window.FindComponent(name))) {
      toggle->SetCaption(again(toggle->Caption()));
    }
  }
  for (const std::string_view name : kTextMemos) {
    auto* memo = dynamic_cast<vcl::TMemo*>(window.FindComponent(name));
    if (memo == nullptr) continue;
    const std::vector<std::string> lines = memo->Lines();
    std::vector<std::string> shown;
    for (const std::string& line : lines) shown.push_back(again(line));
    if (shown == lines) continue;
    memo->Clear();
    for (std::string& line : shown) memo->Add(std::move(line));
  }
}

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

void TForm1::ApplyMainLanguage() {
  const bool has_settings = std::filesystem::exists(SettingsPath());
  if (has_settings) Settings.LanguageCode = ReadLanguageCode();
  const std::filesystem::path language_file =
      Services().data_dir / LanguageFileName(kMainWindowLanguage, Settings.LanguageCode);
  // The texts follow the language even where no file's look is applied: a start without settings is in
  // Chinese, with the built-in captions.
  const TextTable before = std::exchange(Texts, TextTable::FromFile(language_file));
  ShowTextsIn(*this, before, Texts);
  RelabelSceneRows(before);
  // Qt's own dialogs, say, follow the language too.
  Application().Services().LanguageShown(Settings.LanguageCode);
  if (!has_settings) return;
  {
    const vcl::TMemIniFile file(language_file);
    // An error ends the pass here, shown as any handler's error; the fader labels are set all the same.
    Application().Guard([&] {
      ApplyLanguageFile(*this, file, kMainWindowLanguage, {SpeedButtonSave, Message});
    });
  }
  RefreshFaderLabels();
}

void TForm2::ApplyPatchWindowLanguage() {
  if (!std::filesystem::exists(Main().SettingsPath())) return;
  // Read afresh, and kept to this pass: the main window's language code is not touched.
  const std::string code = Main().ReadLanguageCode();
  {
    const vcl::TMemIniFile file(Main().Services().data_dir / LanguageFileName(kPatchWindowLanguage, code));
    Application().Guard([&] { ApplyLanguageFile(*this, file, kPatchWindowLanguage); });
  }
  RefreshFaderLabels();
}

void TForm1::GroupBox1Click() {
  Settings.LanguageCode = std::string(ToggledLanguage(Settings.LanguageCode));
  // A write that fails ends the handler here: the language shown stays the one stored.
  WriteLanguageCode();
  ApplyMainLanguage();
  if (NodeDetails != nullptr) NodeDetails->ApplyLanguage();
  if (RdmBrowser != nullptr) RdmBrowser->ApplyLanguage();
}

void TForm1::Label_korvelanClick() {
  Settings.LanguageCode = std::string(ToggledLanguage(Settings.LanguageCode));
  WriteLanguageCode();
  ApplyMainLanguage();
  if (Form2 != nullptr) Form2->ApplyPatchWindowLanguage();
  if (NodeDetails != nullptr) NodeDetails->ApplyLanguage();
  if (RdmBrowser != nullptr) RdmBrowser->ApplyLanguage();
}

}  // namespace lumivane
