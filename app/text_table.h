// The texts the windows show beyond captions (log and memo lines, combo items, messages) in the language
// of the user interface, read from section [Texts] of the main window's language file.
//
// A text is looked up by its own built-in form, the text as the code writes it: the window's own Chinese for
// the windows' own lines, English for the tool's additions. A missing file or entry leaves the built-in
// form, so a line never goes missing for want of a translation, a call site reads as the line it logs,
// and a search for a logged line still finds the code that writes it.
#pragma once

#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace lumivane {

inline constexpr std::string_view kTextsSection = "Texts";

// One argument of a text's placeholders, as shown.
inline std::string TextArgument(std::string_view text) { return std::string(text); }
inline std::string TextArgument(const char* text) { return std::string(text); }
inline std::string TextArgument(char c) { return std::string(1, c); }
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) std::string TextArgument(T value) {
  return std::to_string(value);
}

// Replaces %1 .. %9 by the arguments given; a placeholder without an argument and any other % stay as
// they are (a text may hold a literal %).
std::string FillPlaceholders(std::string_view pattern, std::span<const std::string> arguments);

class TextTable {
 public:
  TextTable() = default;
  // Section [Texts] of a language file in code page 936: lines `built-in form=form in this language`.
  // Keys match exactly (letter case counts, surrounding blanks are not part of them); the first entry
  // of a key counts. A missing or unreadable file gives an empty table.
  static TextTable FromFile(const std::filesystem::path& language_file);
  static TextTable FromFileText(std::string_view cp936);

  // The form of text in this table's language: its entry, else text itself. Blanks around text are kept
  // around the form (an entry cannot hold them: the file's values are trimmed).
  std::string Lookup(std::string_view text) const;

  // Lookup, then the placeholders filled: Tr("运行场景%1", 3) is "运行场景3" in Chinese.
  template <typename... Arguments>
  std::string Tr(std::string_view text, const Arguments&... arguments) const {
    const std::string filled[] = {std::string(), TextArgument(arguments)...};
    return FillPlaceholders(Lookup(text), std::span<const std::string>(filled).subspan(1));
  }

  // The text a shown form is the form of: the entry's key whose form it is, else the shown text itself
  // (a built-in form with no entry). For a text shown in one language and wanted in another.
  std::string BuiltInFormOf(std::string_view shown) const;

  // Whether the table holds a form of text (blanks around it aside).
  bool Has(std::string_view text) const;

  bool Empty() const { return forms_.empty(); }

 private:
  std::map<std::string, std::string, std::less<>> forms_;
};

}  // namespace lumivane
