/*
 * Runs batch request text through the formatter and compares the answers byte for byte. Most tests
 * hand a table of requests and answers to one helper, which joins the requests into a single batch
 * for a single RequestRunner, so a refused request must leave the later ones unharmed. The line
 * tests call AnswerBatchText themselves, or drive a LineSplitter and a BatchAnswerer by hand, to
 * check line ends, the length limit and input that arrives in pieces. The random inputs use fixed
 * seeds, so a failure can be repeated.
 */
#include "tools/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using coinfold::fmt::AnswerBatchText;
using coinfold::fmt::kMaxRequestLine;
using coinfold::fmt::LineSplitter;
using coinfold::fmt::RequestRunner;

// In these literals "\t" is a real TAB that separates fields, while "\\t" puts a backslash and a t
// on the wire, which is an escape inside a field.
struct Exchange {
  std::string request;  // one batch line, escapes as written on the wire
  std::string answer;   // the answer line without its LF
};

// SEPS holds for the whole table, so a test of two locales needs two calls.
void ExpectAnswers(const std::vector<Exchange>& exchanges, rtl::Separators seps = {}) {
  std::string input, expected;
  for (const Exchange& e : exchanges) {
    input += e.request + "\n";
    expected += e.answer + "\n";
  }
  RequestRunner runner(seps);
  const std::string answers = AnswerBatchText(input, runner);
  // Compared line by line so that a failure names the request.
  std::size_t at = 0;
  for (const Exchange& e : exchanges) {
    const std::size_t end = answers.find('\n', at);
    // Stops here because npos + 1 wraps to 0 and the search would start again at the first answer.
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(end, std::string::npos) << "no answer for " << e.request;
    EXPECT_EQ(answers.substr(at, end - at), e.answer) << "request: " << e.request;
    at = end + 1;
  }
  EXPECT_EQ(at, answers.size()) << "more answers than requests";
}

TEST(BatchRequests, AnswerEveryKindOfRequest) {
  // The requests treat the same number differently. For 1548.65, "convert" writes 21 significant
  // digits and "value" 17. The minus of a zero survives "convert" and "value" but not "general".
  // The double nearest to 2.675 lies just below it, yet "display" must give 2.68, and -0.004
  // rounds to zero and so loses its parentheses. Colour -22 has no name here and is written as its
  // 32-bit pattern, $FFFFFFEA.
  ExpectAnswers({
      {"clean\t($1,234.00)", "ok\t-01234.00"},
      {"clean\t", "ok\t0"},
      {"convert\t1548.65", "ok\t1548.65000000000000002"},
      {"convert\t-0", "ok\t-0"},
      {"convert\t  -1234.5  ", "ok\t-1234.5"},
      {"value\t1,548.65", "ok\t1548.6500000000001"},
      {"value\t-", "ok\t-0"},
      {"value\t(578.32)", "ok\t-578.32000000000005"},
      {"general\t970.33", "ok\t970.33"},
      {"general\t1E15", "ok\t1E15"},
      {"general\t-0", "ok\t0"},
      {"format\t#,##0.00;(#,##0.00)\t-1234.5", "ok\t(1,234.50)"},
      {"format\t0.00E+00\t1234.5", "ok\t1.23E+03"},
      {"format\t\t-0.004", "ok\t-0.004"},
      {"display\t#,##0.00;(#,##0.00)\t(578.32)", "ok\t(578.32)"},
      {"display\t$#,##0.00;($#,##0.00)\t970.33", "ok\t$970.33"},
      {"display\t0.00;(0.00)\t2.675", "ok\t2.68"},
      {"display\t#,##0.00;(#,##0.00)\t999.995", "ok\t1,000.00"},
      {"display\t#,##0.00;(#,##0.00)\t-0.004", "ok\t0.00"},
      {"display\t#,##0.00\tabc", "ok\t0.00"},
      {"sign\t-", "ok\tpositive"},
      {"sign\t(0.01)", "ok\tnegative"},
      {"sign\t12-", "ok\tnegative"},
      {"color\t255", "ok\tclRed"},
      {"color\t-22", "ok\t$FFFFFFEA"},
      {"color\t-21", "ok\tclBtnHighlight"},
      {"sum\t1548.65\t-578.32", "ok\t970.33"},
      {"sum\t-\t", "ok\t0"},
      {"sum\t(1,000.00)\t$250", "ok\t-750"},
  });
}

// "display" and "sum" answer what the field and the sample write, never in exponent form;
// "format" and "general" stay the platform's conversions.
TEST(BatchRequests, DisplayAndSumWriteLargeAndSmallAmountsOut) {
  // Digits beyond the precision become zeros rather than an exponent: "sum" keeps 15 significant
  // digits, so 123456789012345678 ends in 346000, and "display" keeps 18, so its twenty-digit
  // amount ends in 900.
  ExpectAnswers({
      {"format\t0.00;(0.00)\t1E18", "ok\t1E18"},
      {"display\t0.00;(0.00)\t1000000000000000000", "ok\t1000000000000000000.00"},
      {"display\t#,##0.00;(#,##0.00)\t-12345678901234567890", "ok\t(12,345,678,901,234,567,900.00)"},
      {"display\t\t0.00001", "ok\t0.00001"},
      {"general\t0.00001", "ok\t1E-5"},
      {"sum\t1000000000000000\t0", "ok\t1000000000000000"},
      {"sum\t0.00001\t0", "ok\t0.00001"},
      {"sum\t123456789012345678\t0", "ok\t123456789012346000"},
  });
  // The pattern keeps its comma and point in every locale; only the numbers read and written
  // change.
  ExpectAnswers({{"display\t#,##0.00\t1000000000000000000", "ok\t1.000.000.000.000.000.000,00"},
                 {"sum\t0,00001\t-0,00002", "ok\t-0,00001"}},
                rtl::Separators{',', '.'});
}

TEST(BatchRequests, ConversionErrorsCarryTheConversionMessage) {
  // The message quotes the decoded argument and is then escaped again, so byte 01 and a backslash
  // come back just as they were sent. The last colour is one above the largest signed 32-bit
  // value, 2147483647.
  ExpectAnswers({
      {"convert\tabc", "error\t'abc' is not a valid floating point value"},
      {"general\t1,5", "error\t'1,5' is not a valid floating point value"},
      {"format\t0.00\t(5)", "error\t'(5)' is not a valid floating point value"},
      {"convert\t", "error\t'' is not a valid floating point value"},
      {"convert\t\\x01\\\\", "error\t'\\x01\\\\' is not a valid floating point value"},
      {"color\tclRed", "error\t'clRed' is not a signed 32-bit decimal colour"},
      {"color\t2147483648", "error\t'2147483648' is not a signed 32-bit decimal colour"},
  });
}

TEST(BatchRequests, UnknownRequestsAndWrongFieldCountsAreBadRequests) {
  // The name counts as a field: an empty line is one empty field and a lone TAB makes two, and
  // neither names a request. Names are case sensitive, and "sum" takes exactly two numbers.
  ExpectAnswers({
      {"", "error\tbad request"},
      {"frobnicate\t1", "error\tbad request"},
      {"Clean\t1", "error\tbad request"},
      {"clean", "error\tbad request"},
      {"clean\t1\t2", "error\tbad request"},
      {"format\t0.00", "error\tbad request"},
      {"sum\t1\t2\t3", "error\tbad request"},
      {"sum\t1\t2\t3\t4\t5", "error\tbad request"},
      {"\t", "error\tbad request"},
      // Decided before any argument is decoded: a bad escape does not hide a bad request.
      {"frobnicate\t1\\q", "error\tbad request"},
      {"clean\t1\\q\t2", "error\tbad request"},
      {"cl\\qan\t1", "error\tbad request"},
      {"clean\t7", "ok\t7"},  // and the batch goes on
  });
}

TEST(BatchRequests, FieldsAreUnescapedAndAnswersEscaped) {
  // Lines are split at raw TABs before escapes are decoded, so the decoded TAB in the first
  // request stays inside its field and "clean" drops it with the line feed and the comma. In
  // answers, bytes 01 and 7F are escaped but A0 is sent raw. The bad escape is in field 2 because
  // the request name is field 1.
  ExpectAnswers({
      {"clean\t1\\t2\\n3\\x2C4", "ok\t1234"},
      {"display\t0.00 'a\\tb\\\\c'\t5", "ok\t5.00 a\\tb\\\\c"},
      {"display\t0.00 'x\\x01y\\x7Fz\\xA0'\t1", "ok\t1.00 x\\x01y\\x7Fz\xA0"},
      {"display\t'\\r\\n'0\t3", "ok\t\\r\\n3"},
      {"cl\\x65an\t9", "ok\t9"},  // the request name is a field like any other
      {"clean\t1\\q",
       "error\t"
       R"(field 2: bad escape '\\q' (use \\\\, \\t, \\n, \\r or \\xHH))"},
      {"clean\t12\r", "ok\t12"},  // a raw CR is part of the text
      {"convert\t12\r", "error\t'12\\r' is not a valid floating point value"},
  });
}

TEST(BatchRequests, FieldTextsAreCutTo255CharactersFirst) {
  const std::string digits255(255, '1');
  // A sign at position 256 is lost, so 255 digits and a minus stay positive. With 254 digits the
  // parenthesis is character 255, is kept, and makes the amount negative.
  ExpectAnswers({
      {"clean\t" + digits255 + "-", "ok\t" + digits255},
      {"sign\t" + digits255 + "(", "ok\tpositive"},
      {"sign\t" + std::string(254, '1') + "(", "ok\tnegative"},
      {"value\t" + std::string(300, '0') + "5", "ok\t0"},
      {"sum\t" + std::string(255, '0') + "5\t2", "ok\t2"},
      {"display\t0\t" + std::string(255, ' ') + "9", "ok\t0"},
  });
}

TEST(BatchRequests, CommaLocaleSeparators) {
  // With these separators the point is dropped and the comma is the decimal sign, so 1,548.65 is
  // read as 1.54865. "value" still answers with a decimal point, while "general" and "sum" use the
  // comma.
  ExpectAnswers(
      {
          {"clean\t1.548,65", "ok\t1548,65"},
          {"value\t1.548,65", "ok\t1548.6500000000001"},
          {"value\t1,548.65", "ok\t1.5486500000000001"},
          {"display\t#,##0.00;(#,##0.00)\t(1.234.567,891)", "ok\t(1.234.567,89)"},
          {"general\t970,33", "ok\t970,33"},
          {"general\t970.33", "error\t'970.33' is not a valid floating point value"},
          {"sum\t0,5\t0,25", "ok\t0,75"},
      },
      rtl::Separators{',', '.'});
}

TEST(BatchLines, LastLineWithoutLineFeedIsAnswered) {
  RequestRunner runner({});
  EXPECT_EQ(AnswerBatchText("clean\t1\nclean\t2", runner), "ok\t1\nok\t2\n");
  EXPECT_EQ(AnswerBatchText("", runner), "");
  // A line feed ends a line instead of separating two, so two of them make two empty requests, not
  // three.
  EXPECT_EQ(AnswerBatchText("\n\n", runner), "error\tbad request\nerror\tbad request\n");
}

TEST(BatchLines, AnOverlongLineIsAnsweredWithAnErrorAndTheBatchGoesOn) {
  RequestRunner runner({});
  // "clean" and its TAB take 6 bytes, so this line is 6 bytes over the limit. It is sent once with
  // a line feed and once as the unfinished last line.
  const std::string huge = "clean\t" + std::string(kMaxRequestLine, '1');
  const std::string answers = AnswerBatchText(huge + "\nclean\t5\n" + huge, runner);
  const std::string overlong = "error\trequest line longer than 1048576 bytes\n";
  EXPECT_EQ(answers, overlong + "ok\t5\n" + overlong);
  // At the limit a line is still answered.
  const std::string at_limit = "clean\t" + std::string(kMaxRequestLine - 6, '2');
  // The whole line is accepted, but the field is then cut to 255 characters.
  EXPECT_EQ(AnswerBatchText(at_limit, runner), "ok\t" + std::string(255, '2') + "\n");
}

TEST(BatchLines, SplittingDoesNotDependOnHowTheInputArrives) {
  std::mt19937 random(99);
  std::string input;
  const std::vector<std::string> lines = {
      "clean\t(1,2)", "display\t0.00\t3.14159", "", "sum\t1\t2", "bogus", "value\t-"};
  for (int i = 0; i < 200; ++i) input += lines[random() % lines.size()] + "\n";
  input += "clean\t42";  // no final line feed

  RequestRunner runner({});
  const std::string whole = AnswerBatchText(input, runner);
  coinfold::fmt::BatchAnswerer answerer(runner);
  LineSplitter splitter;
  std::string pieces;
  // The answer is appended within the callback, while the view of the line is still valid.
  const auto on_line = [&](std::string_view line, bool overlong) {
    ASSERT_FALSE(overlong);
    answerer.Answer(line, pieces);
  };
  for (std::size_t at = 0; at < input.size();) {
    // Pieces are 1 to 40 bytes long, so line feeds and TABs fall at the start, middle and end of a
    // piece.
    const std::size_t n = std::min<std::size_t>(1 + random() % 40, input.size() - at);
    splitter.Feed(std::string_view(input).substr(at, n), on_line);
    at += n;
  }
  // The last request has no line feed, so only Finish can deliver it. Without this call there
  // would be 200 answers instead of 201.
  splitter.Finish(on_line);
  EXPECT_EQ(pieces, whole);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 201);
}

TEST(BatchLines, AnyBytesGiveOneAnswerLinePerLine) {
  std::mt19937 random(4242);
  RequestRunner runner({});
  const std::vector<std::string> starts = {"clean\t",  "convert\t", "value\t", "general\t",
                                           "format\t", "display\t", "sign\t",  "color\t",
                                           "sum\t",    ""};
  for (int round = 0; round < 300; ++round) {
    std::string input;
    std::size_t lines = 0;
    for (int l = 0; l < 20; ++l) {
      input += starts[random() % starts.size()];
      const int length = int(random() % 80);
      for (int i = 0; i < length; ++i) {
        const char c = char(random() % 256);
        // A random line feed would add a request that LINES does not count. A TAB in its place
        // gives more field splits to try.
        input += c == '\n' ? '\t' : c;
      }
      input += '\n';
      ++lines;
    }
    const std::string answers = AnswerBatchText(input, runner);
    ASSERT_EQ(std::size_t(std::count(answers.begin(), answers.end(), '\n')), lines);
    for (std::size_t at = 0; at < answers.size();) {
      const std::size_t end = answers.find('\n', at);
      const std::string_view line = std::string_view(answers).substr(at, end - at);
      EXPECT_TRUE(line.starts_with("ok\t") || line.starts_with("error\t")) << line;
      // The explicit length 2 puts the NUL into the searched set; as a plain C string it would end
      // after the CR.
      EXPECT_EQ(line.find_first_of(std::string("\r\0", 2)), std::string_view::npos);
      at = end + 1;
    }
  }
}

}  // namespace
