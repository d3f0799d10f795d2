#pragma once

// The error type of the program: a message for the user, in window text.

#include <exception>
#include <string>

namespace ui {

class Error : public std::exception {
 public:
  explicit Error(std::wstring message);
  const std::wstring& Message() const { return message_; }
  const char* what() const noexcept override { return narrow_.c_str(); }

 private:
  std::wstring message_;
  std::string narrow_;  // UTF-8, for what()
};

// The message a caught exception shows the user.
std::wstring MessageOf(const std::exception& error);

// Text conversions at the boundary between std::exception and window text.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace ui
