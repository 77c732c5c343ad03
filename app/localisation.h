// Language files: which file each window reads for a language code, and the pass that applies one to a
// window (caption, window colours and font, the captions of named components, the ParentFont rule).
#pragma once

#include <string>
#include <string_view>

#include "app/text_table.h"
#include "vcl/forms.h"
#include "vcl/inifiles.h"
#include "vcl/stdctrls.h"

namespace lumivane {

inline constexpr std::string_view kLanguageChinese = "CHS";
inline constexpr std::string_view kLanguageEnglish = "ENU";

// What differs between the two windows' passes.
struct LanguageWindow {
  std::string_view chinese_file;
  std::string_view english_file;
  std::string_view section;          // per-component section, also the key of the window's own caption
  std::string_view default_caption;  // of key Caption in section General
  // The patch window's pass visits only components that publish Caption; the others keep their look.
  bool caption_components_only = false;
};

inline constexpr LanguageWindow kMainWindowLanguage{"lang_ch.ini", "lang_en.ini", "Form1", "LUMIVANE V2.0.0",
                                                    false};
inline constexpr LanguageWindow kPatchWindowLanguage{"lang_ch_2.ini", "lang_en_2.ini", "Form2", "RDM System",
                                                     true};

// The defaults of section General, used where a file lacks a key.
inline constexpr std::string_view kDefaultFontName = "MS Sans Serif";
inline constexpr std::string_view kDefaultBackgroundColor = "0x002e2e2e";
inline constexpr std::string_view kDefaultFontColor = "0x00ffffff";
inline constexpr int kDefaultFontSize = 12;
inline constexpr int kDefaultCharset = 1;

// The English file only for exactly "ENU"; any other code, "enu" included, reads the Chinese one.
std::string_view LanguageFileName(const LanguageWindow& window, std::string_view code);
// "CHS" becomes "ENU"; anything else becomes "CHS".
std::string_view ToggledLanguage(std::string_view code);

// The main window's pass compares each component's name with the caption of one control and logs the
// names that match instead of translating them (an unnamed component meets an empty caption there).
struct NameCheck {
  const vcl::TControl* caption_of = nullptr;
  vcl::TMemo* log = nullptr;
};

// Applies a language file (texts in code page 936) to a window in the order the file's keys take effect.
// The first error (a colour that is not an integer, a caption for a component without one) ends the pass
// and propagates; what was applied before it stays.
void ApplyLanguageFile(vcl::TForm& window, const vcl::TMemIniFile& file, const LanguageWindow& which,
                       const NameCheck& check = {});

// Shows a window's texts beyond captions (combo items, the service memo's lines, the toggles' captions)
// in the language of after, from whichever language of before they show in now.
void ShowTextsIn(vcl::TForm& window, const TextTable& before, const TextTable& after);

}  // namespace lumivane
