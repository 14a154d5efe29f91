// coinfold-fmt: the amount-text rules and the platform's number conversions on the command line.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "rtl/locale.h"
#include "tools/batch.h"
#include "tools/options.h"
#include "tools/requests.h"

namespace {

int UsageError(const std::string& message) {
  std::cerr << "coinfold-fmt: " << message << "\n" << coinfold::fmt::UsageText();
  return 1;
}

// WORDS must not be empty, since the name is read from words[0]; main calls this only for a
// non-empty request.
int RunOneRequest(const std::vector<std::string>& words, coinfold::fmt::RequestRunner& runner) {
  const coinfold::fmt::RequestInfo* request = coinfold::fmt::FindRequest(words[0]);
  if (request == nullptr) return UsageError("unknown request '" + words[0] + "'");
  // WORDS counts the request name too: "format 0.00 12" has three words and two arguments. The
  // handlers index their arguments unchecked, so a wrong count has to stop here.
  if (words.size() - 1 != request->argument_count) {
    return UsageError("'" + words[0] + "' takes " + std::string(request->arguments));
  }
  std::vector<std::string_view> args(words.begin() + 1, words.end());
  std::string result;
  if (!runner.Run(*request, args, result)) {
    std::cerr << "coinfold-fmt: " << result << "\n";
    return 1;
  }
  result += '\n';
  // A buffered write can fail as late as the flush, so both calls are tested before status 0 is
  // returned.
  if (std::fwrite(result.data(), 1, result.size(), stdout) != result.size() ||
      std::fflush(stdout) != 0) {
    std::perror("coinfold-fmt: cannot write the answer");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  coinfold::fmt::Options options;
  std::string error;
  if (!coinfold::fmt::ParseOptions(args, options, error)) return UsageError(error);
  // Help is answered before the separators are chosen, so neither the locale nor an unusable
  // separator can get in its way.
  if (options.help) {
    std::cout << coinfold::fmt::UsageText() << std::flush;
    return std::cout ? 0 : 1;
  }

  rtl::Separators separators;
  if (!coinfold::fmt::ChooseSeparators(options, separators, error, std::cerr)) {
    return UsageError(error);
  }
  rtl::DecimalSeparator = separators.decimal;
  rtl::ThousandSeparator = separators.thousands;

  // The runner keeps its own copy of the separators; a later change to the two globals would not
  // reach it.
  coinfold::fmt::RequestRunner runner(separators);
  if (!options.request.empty()) return RunOneRequest(options.request, runner);
  // On a terminal each answer is flushed at once, so someone typing requests sees it before the
  // next line.
  const bool to_terminal = ::isatty(STDOUT_FILENO) != 0;
  return coinfold::fmt::RunBatch(STDIN_FILENO, STDOUT_FILENO, runner, to_terminal, std::cerr) ? 0
                                                                                              : 1;
}
