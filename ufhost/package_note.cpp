/*
 * Reads a flat JSON object of strings into a map, in one pass with a single position that moves
 * only forward. Object drives the grammar through Take and String, and String turns escapes into
 * UTF-8. The first departure from the expected shape gives no map at all rather than a partial
 * one.
 */
#include "package_note.h"

#include "unicode_text.h"

namespace {

// A reader of the one JSON shape the note holds: an object of strings.
class NoteReader {
public:
  // Keeps only a view, so the characters must outlive the reader.
  explicit NoteReader(std::string_view text) : text_(text) {}

  std::optional<std::map<std::string, std::string>> Object() {
    std::map<std::string, std::string> members;
    if (!Take('{')) {
      return std::nullopt;
    }
    if (!Take('}')) {
      // A comma must be followed by another name, so {"a":"b",} is refused.
      do {
        std::optional<std::string> name = String();
        if (!name || !Take(':')) {
          return std::nullopt;
        }
        std::optional<std::string> value = String();
        if (!value) {
          return std::nullopt;
        }
        // A repeated name keeps its last value.
        members[*name] = *value;
      } while (Take(','));
      if (!Take('}')) {
        return std::nullopt;
      }
    }
    SkipSpace();
    return at_ == text_.size() ? std::optional(members) : std::nullopt;
  }

private:
  void SkipSpace() {
    while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }

  // Skips white space and then `expected`, when that comes next.
  bool Take(char expected) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == expected) {
      ++at_;
      return true;
    }
    return false;
  }

  // The four hexadecimal digits of a \u escape.
  std::optional<char16_t> HexUnit() {
    // at_ never passes the size, so the subtraction cannot wrap.
    if (text_.size() - at_ < 4) {
      return std::nullopt;
    }
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const std::size_t value =
          std::string_view("0123456789abcdef").find(static_cast<char>(text_[at_++] | 0x20));
      if (value == std::string_view::npos) {
        return std::nullopt;
      }
      unit = unit << 4 | static_cast<uint32_t>(value);
    }
    return static_cast<char16_t>(unit);
  }

  std::optional<std::string> String() {
    // The characters of the two-character escapes and what each stands for.
    static constexpr std::string_view kEscaped = "\"\\/bfnrt";
    // Matches kEscaped position by position: n is at index 5 there, and index 5 here is the line
    // feed. Both must change together.
    static constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
    if (!Take('"')) {
      return std::nullopt;
    }
    std::string text;
    // A run of \u escapes, converted as one: a surrogate pair takes two.
    std::u16string units;
    while (at_ < text_.size()) {
      const char next = text_[at_++];
      if (next == '\\' && text_.substr(at_, 1) == "u") {
        ++at_;
        const std::optional<char16_t> unit = HexUnit();
        if (!unit) {
          return std::nullopt;
        }
        units += *unit;
        continue;
      }
      text += ToUtf8(units);
      units.clear();
      if (next == '"') {
        return text;
      }
      if (static_cast<unsigned char>(next) < 0x20) {
        return std::nullopt;
      }
      if (next != '\\') {
        text += next;
        continue;
      }
      const std::size_t which = at_ < text_.size() ? kEscaped.find(text_[at_++]) : std::string_view::npos;
      if (which == std::string_view::npos) {
        return std::nullopt;
      }
      text += kMeant[which];
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

} // namespace

std::optional<std::map<std::string, std::string>> ReadPackageNote(std::string_view description) {
  // Only the part before the first NUL is parsed; without one, find gives npos and substr keeps
  // the whole text.
  return NoteReader(description.substr(0, description.find('\0'))).Object();
}
