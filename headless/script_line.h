// One line of a headless script: the command word, its argument words, and the free text that some
// commands take verbatim to the end of the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivane::headless {

// Words are separated by blanks (space or tab). A word that begins with '#' starts a comment: it and the
// rest of the line are not words. Free text is taken from the raw line instead, so a typed or pasted
// text may hold '#' and runs of spaces. A trailing carriage return is dropped (scripts written on
// Windows).
class ScriptLine {
 public:
  explicit ScriptLine(std::string_view line);

  // Nothing but blanks or a comment.
  bool IsBlank() const { return words_.empty(); }
  const std::string& Command() const { return words_.front(); }
  std::size_t ArgumentCount() const { return words_.size() - 1; }
  // Argument i, counted from 0 after the command.
  const std::string& Argument(std::size_t i) const { return words_.at(i + 1); }
  // The raw rest of the line after word `word` (0 is the command) and one blank; empty when the line
  // ends there. `word` must be a word of the line.
  std::string TextAfterWord(std::size_t word) const;

 private:
  std::string line_;
  std::vector<std::string> words_;
  std::vector<std::size_t> word_ends_;
};

// A whole decimal integer in the range of int, with an optional leading minus.
std::optional<int> ParseInteger(std::string_view word);

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace lumivane::headless
