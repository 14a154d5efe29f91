// Where a script runner's commands come from: a list made in memory (tests), or a script file
// read a line at a time (script_reader.h), so that a long script is never held whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/script_parser.h"
#include "harness/script_reader.h"

namespace harness {

class ScriptCommands {
 public:
  virtual ~ScriptCommands() = default;
  // The next command. False at the end; false with ERROR ("line N: ...") when a line cannot be
  // read or understood.
  virtual bool Next(ScriptCommand& command, std::string& error) = 0;
  // Back to the first command.
  virtual bool Rewind(std::string& error) = 0;
};

std::unique_ptr<ScriptCommands> CommandsOf(std::vector<ScriptCommand> commands);

// Checks every line of the script READER gives (the first pass: nothing is kept), then rewinds
// it and returns its commands. Null with ERROR ("line N: ...") at the first line that cannot
// be read or understood.
std::unique_ptr<ScriptCommands> CheckedCommands(std::unique_ptr<ScriptReader> reader,
                                                std::string& error);

// Opens the script FILE ("-": INPUT) and checks it whole (CheckedCommands). Null with ERROR, a
// sentence for the user ("script FILE, line N: ...; nothing of the script was run"), when it
// cannot be opened, read or understood.
std::unique_ptr<ScriptCommands> OpenCheckedScript(const std::string& file, std::istream& input,
                                                  std::string& error);

// How messages name the script FILE given as an option: the file, or "standard input" for "-".
std::string ScriptSourceName(const std::string& file);

// A script's failure as the user reads it, in the same words whether it was found before the
// script ran or while it ran: "PROGRAM: script SOURCE, line LINE: ERROR". PROGRAM and SOURCE may
// be empty ("script line 3: ..."); LINE 0 leaves the line out (ERROR may name it itself).
std::string ScriptFailureText(const std::string& program, const std::string& source, int line,
                              const std::string& error);

}  // namespace harness
