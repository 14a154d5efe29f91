#include "rtl/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("file_write_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Names in the folder other than the ones a test made: a temporary file left behind.
  std::size_t Entries() const {
    return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_F(FileWrite, WritesANewFileAndReplacesAnOldOneWithTheUsualMode) {
  const fs::path file = dir_ / "out.png";
  std::string error;
  ASSERT_TRUE(rtl::WriteWholeFile(file, "first", error)) << error;
  EXPECT_EQ(ReadAll(file), "first");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0666 & ~mask));
  ASSERT_TRUE(rtl::WriteWholeFile(file, "second", error)) << error;
  EXPECT_EQ(ReadAll(file), "second");
  EXPECT_EQ(Entries(), 1u);
}

// A write that fails half-way (here: over the file size limit) keeps the old contents whole and
// leaves no temporary file; the message says why.
TEST_F(FileWrite, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const fs::path file = dir_ / "keep.png";
  std::ofstream(file) << "old contents";
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = rtl::WriteWholeFile(file, std::string(1000, 'x'), error);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("keep.png: File too large"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(file), "old contents");
  EXPECT_EQ(Entries(), 1u);
}

// A full device is reported with its cause and the device node stays.
TEST_F(FileWrite, AFullDeviceIsReportedAndNotRemoved) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::string error;
  EXPECT_FALSE(rtl::WriteWholeFile("/dev/full", "bytes", error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileWrite, ASymbolicLinkIsFollowedAndKept) {
  const fs::path target = dir_ / "target.png", link = dir_ / "link.png";
  std::ofstream(target) << "old";
  fs::create_symlink(target, link);
  std::string error;
  ASSERT_TRUE(rtl::WriteWholeFile(link, "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "new");

  const fs::path dangling = dir_ / "dangling.png";
  fs::create_symlink(dir_ / "missing" / "x.png", dangling);
  EXPECT_FALSE(rtl::WriteWholeFile(dangling, "new", error));
  EXPECT_NE(error.find("dangling.png: No such file or directory"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(dangling));
}

TEST_F(FileWrite, AFolderOrAMissingFolderIsAnError) {
  std::string error;
  EXPECT_FALSE(rtl::WriteWholeFile(dir_, "x", error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir_));
  EXPECT_FALSE(rtl::WriteWholeFile(dir_ / "no" / "x.png", "x", error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// A FIFO is written in place: with nobody reading it is an error at once (no wait), and a
// reader that has gone gives "Broken pipe" rather than a signal that ends the program.
TEST_F(FileWrite, AFifoWithoutAReaderIsAnErrorNotAHangOrASignal) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(rtl::WriteWholeFile(fifo, "x", error));
  EXPECT_NE(error.find("nobody is reading it"), std::string::npos) << error;

  // A reader that goes away once the first bytes have arrived, with most still to come.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::thread leaves([reader] {
    int queued = 0;
    while (::ioctl(reader, FIONREAD, &queued) == 0 && queued == 0) std::this_thread::yield();
    ::close(reader);
  });
  EXPECT_FALSE(rtl::WriteWholeFile(fifo, std::string(1 << 20, 'x'), error));
  leaves.join();
  EXPECT_NE(error.find("fifo: Broken pipe"), std::string::npos) << error;
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
