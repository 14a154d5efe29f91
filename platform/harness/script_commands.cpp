/*
 * Hands out script commands one at a time, from a list in memory or parsed line by line from a
 * reader. A false from fetching the next command means either the end or a failure, and only a
 * non-empty error tells them apart. A script that is read gets parsed once to its end and rewound
 * before the caller receives it, so a bad late line stops it before the first command is handed
 * out.
 */
#include "harness/script_commands.h"

#include <string>
#include <utility>

namespace harness {
namespace {

class ListedCommands final : public ScriptCommands {
 public:
  explicit ListedCommands(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
  bool Next(ScriptCommand& command, std::string&) override {
    if (next_ >= commands_.size()) return false;
    // Copied, not moved out, so that the list is still whole after a rewind.
    command = commands_[next_++];
    return true;
  }
  bool Rewind(std::string&) override {
    next_ = 0;
    return true;
  }

 private:
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
};

class ReadCommands final : public ScriptCommands {
 public:
  explicit ReadCommands(std::unique_ptr<ScriptReader> reader) : reader_(std::move(reader)) {}
  bool Next(ScriptCommand& command, std::string& error) override {
    std::string line, message;
    std::vector<ScriptCommand> parsed;
    // Lines that parse to no command are passed over here.
    while (parsed.empty()) {
      if (!reader_->Next(line, error)) return false;
      if (!ParseScriptLine(line, reader_->LineNumber(), parsed, message)) {
        error = "line " + std::to_string(reader_->LineNumber()) + ": " + message;
        return false;
      }
    }
    command = std::move(parsed.front());
    return true;
  }
  bool Rewind(std::string& error) override { return reader_->Rewind(error); }

 private:
  std::unique_ptr<ScriptReader> reader_;
};

}  // namespace

std::unique_ptr<ScriptCommands> CommandsOf(std::vector<ScriptCommand> commands) {
  return std::make_unique<ListedCommands>(std::move(commands));
}

std::unique_ptr<ScriptCommands> CheckedCommands(std::unique_ptr<ScriptReader> reader,
                                                std::string& error) {
  auto commands = std::make_unique<ReadCommands>(std::move(reader));
  ScriptCommand command;
  // Text left from earlier would look like a failure once the loop ends.
  error.clear();
  while (commands->Next(command, error)) {
  }
  if (!error.empty() || !commands->Rewind(error)) return nullptr;
  return commands;
}

std::unique_ptr<ScriptCommands> OpenCheckedScript(const std::string& file, std::istream& input,
                                                  std::string& error) {
  auto reader = std::make_unique<ScriptReader>();
  if (!reader->Open(file, input, error)) return nullptr;
  std::string why;
  auto commands = CheckedCommands(std::move(reader), why);
  if (!commands)
    error =
        ScriptFailureText("", ScriptSourceName(file), 0, why + "; nothing of the script was run");
  return commands;
}

std::string ScriptSourceName(const std::string& file) {
  return file == "-" ? std::string("standard input") : file;
}

std::string ScriptFailureText(const std::string& program, const std::string& source, int line,
                              const std::string& error) {
  std::string text = program.empty() ? std::string() : program + ": ";
  text += "script";
  text += source.empty() ? " " : " " + source + ", ";
  if (line > 0) text += "line " + std::to_string(line) + ": ";
  return text + error;
}

}  // namespace harness
