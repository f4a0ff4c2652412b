// Windows wide text and the host's UTF-8, both ways. Windows only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

// Each asks for the length first; the converted length includes the
// terminator, which the string already holds.
inline std::string NarrowText(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    return std::string();
  }
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(bytes - 1));
  return narrow;
}

inline std::wstring WideText(const std::string& text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) {
    return std::wstring();
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), units);
  wide.resize(static_cast<std::size_t>(units - 1));
  return wide;
}
