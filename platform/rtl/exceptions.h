// The platform's exception classes. The program's own code raises none; the platform raises
// these and the application object reports any that escape a handler.
#pragma once

#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number, or whose value overflows.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A window or another window-system resource could not be had.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A form description that cannot be read.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace rtl
