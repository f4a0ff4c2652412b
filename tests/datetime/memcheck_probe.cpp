// The string functions of the core on texts in heap blocks of their exact
// size, for a run under valgrind memcheck: the white-space skip and the
// bounded copy read their units eight at a time there, next to the loads
// that may read past a terminator.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datetime/date_time_text.h"

int main() {
  // White space up to the terminator, and time parts whose units the copy
  // takes eight at a time, of every length to 47 units.
  std::vector<std::u16string> texts = {u"2004/02/29 13:45:07.25"};
  for (std::size_t length = 0; length < 48; ++length) {
    texts.push_back(std::u16string(length, u' '));
    texts.push_back(u"2004/02/29 " + std::u16string(length, u'9'));
  }
  long checksum = 0;
  for (const std::u16string& text : texts) {
    const std::unique_ptr<char16_t[]> stored(new char16_t[text.size() + 1]);
    std::memcpy(stored.get(), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    char16_t timePart[64];
    dts::TextToTimeString(timePart, stored.get(), sizeof timePart / sizeof timePart[0]);
    checksum += dts::TextToDate(stored.get()) + timePart[0];
  }
  std::printf("%ld\n", checksum);
  return 0;
}
