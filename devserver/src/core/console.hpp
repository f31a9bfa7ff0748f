#pragma once
// The server's console: what a developer reads in the terminal, such as the
// password-reset code this stand-in cannot e-mail. Never a password or a token.
#include <string>
#include <vector>

namespace devserver {

class Console {
 public:
  virtual ~Console() = default;
  virtual void line(const std::string& text) = 0;
};

class StdoutConsole final : public Console {
 public:
  void line(const std::string& text) override;
};

class MemoryConsole final : public Console {
 public:
  void line(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

}  // namespace devserver
