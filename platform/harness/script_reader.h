// Reading a script a line at a time, so that no script costs more memory than its longest line:
// a first pass checks every line before anything runs, and the run reads the lines again. A
// script that cannot be read twice (standard input, a FIFO) is copied during the first pass to
// an unnamed temporary file, and read from there afterwards. A FIFO is read as the stream it
// is: the program waits for a writer as any reader of a FIFO does.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

namespace harness {

class ScriptReader {
 public:
  // A longer line is an error ("line N: longer than ... bytes"): the reader never holds more.
  static constexpr std::size_t kLineLimit = std::size_t{1} << 20;

  // Opens FILE; "-" reads INPUT. False with ERROR when it cannot be opened (a folder neither).
  bool Open(const std::string& file, std::istream& input, std::string& error);

  // The next line, without its end (LF or CR LF) and, on line 1, without a byte-order mark.
  // False at the end; false with ERROR ("line N: ...") for a line over the limit or a read
  // error.
  bool Next(std::string& line, std::string& error);
  int LineNumber() const { return line_number_; }

  // Back before line 1, once the first pass has read every line.
  bool Rewind(std::string& error);

 private:
  std::unique_ptr<std::ifstream> file_;
  std::istream* in_ = nullptr;
  std::unique_ptr<std::fstream> copy_;  // of a stream, written in the first pass
  bool copying_ = false;
  int line_number_ = 0;
};

}  // namespace harness
