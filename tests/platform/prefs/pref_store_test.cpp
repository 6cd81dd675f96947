/*
 * Tests the preference stores: the one in memory, the SQLite one on real files, and the Prefs
 * functions that work on one store for the whole game. A new run of the program is imitated by
 * letting a store go out of scope, or opening the game store again, on the same path. Harder cases
 * damage the file, write-protect it or kill its writer, the last two in forked children that
 * report by exit status or through a pipe. Results are judged by the values read, IsPersistent,
 * the count of logged errors and the bytes on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"

namespace {
using namespace plat;
namespace fs = std::filesystem;

// Copies the file unchanged, zero bytes included. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole content; the stream closes on return, so the bytes are in the file before a
// store opens it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fresh folder per test, removed afterwards, and a world that counts the
// errors logged.
class PrefFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp puts the real name over the X characters.
    char tmpl[] = "/tmp/brindle-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    // mkdtemp makes a folder only its owner can enter. The wider mode lets the child that gives up
    // root still reach the files.
    dir_ = tmpl;
    ::chmod(dir_.c_str(), 0755);
  }
  void TearDown() override {
    // With an error code remove_all does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  World world_;
};

TEST(MemoryPrefStore, DefaultsHasDeleteAndKinds) {
  MemoryPrefStore s;
  EXPECT_EQ(s.GetInt("missing"), 0);
  EXPECT_EQ(s.GetFloat("missing"), 0.0f);
  EXPECT_EQ(s.GetString("missing"), "");
  EXPECT_EQ(s.GetInt("missing", 7), 7);
  EXPECT_EQ(s.GetString("missing", "d"), "d");
  EXPECT_FALSE(s.HasKey("missing"));

  s.SetInt("i", -3);
  s.SetFloat("f", 0.1f);
  s.SetString("s", "LevelInfo");
  EXPECT_TRUE(s.HasKey("i"));
  EXPECT_EQ(s.GetInt("i"), -3);
  EXPECT_EQ(s.GetFloat("f"), 0.1f);
  EXPECT_EQ(s.GetString("s"), "LevelInfo");
  // A key holding another kind reads as missing for this kind.
  EXPECT_EQ(s.GetInt("s", 5), 5);
  EXPECT_EQ(s.GetString("i", "x"), "x");
  s.SetString("i", "now text");  // a set replaces the kind too
  EXPECT_EQ(s.GetInt("i"), 0);
  EXPECT_EQ(s.GetString("i"), "now text");
  s.DeleteKey("i");
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("i"));
  // Only f and s are left; deleting a key that never existed changes nothing.
  EXPECT_EQ(s.Count(), 2u);
  EXPECT_FALSE(s.IsPersistent());
}

TEST_F(PrefFiles, KeepsValuesAcrossRunsInAPrivateFile) {
  // Neither of the two folders exists yet, so Open has to create them.
  fs::path file = dir_ / "deeper" / "brindle" / "prefs.db";
  {
    // The inner scope closes this store before the file is inspected and opened again.
    auto s = SqlitePrefStore::Open(file.string());
    ASSERT_TRUE(s->IsPersistent());
    s->SetInt("CurrentLevel", 4);
    s->SetFloat("Volume", 0.35f);
    s->SetString("LevelInfo", R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
    s->SetString("Gone", "x");
    s->DeleteKey("Gone");
    s->SetInt("CurrentLevel", 5);
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: the owner alone may read and
  // write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  auto s = SqlitePrefStore::Open(file.string());
  EXPECT_TRUE(s->IsPersistent());
  EXPECT_EQ(s->GetInt("CurrentLevel"), 5);
  EXPECT_EQ(s->GetFloat("Volume"), 0.35f);
  EXPECT_EQ(s->GetString("LevelInfo"), R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
  EXPECT_FALSE(s->HasKey("Gone"));
  EXPECT_EQ(s->Count(), 3u);
}

TEST_F(PrefFiles, AnUnreadableFileIsReportedOnceAndLeftByteForByte) {
  // The length is given because the 16 byte header ends in a zero byte, where a plain C string
  // would stop at 15.
  std::string sqliteHeader("SQLite format 3\0", 16);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", std::string(5000, 'x') + "not a database\n"},
      {"header then garbage", sqliteHeader + std::string("\x10\x00\x01\x01", 4) + std::string(8000, '\xA5')},
      {"one stray byte", std::string("\x01", 1)},
      {"a short header", sqliteHeader},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  {
    // A real store whose data pages were damaged after the header.
    fs::path real = dir_ / "real.db";
    {
      auto s = SqlitePrefStore::Open(real.string());
      for (int i = 0; i < 200; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(real);
    // The loop below writes up to byte 12287, so the file must be longer than that; 200 values of
    // 100 bytes see to it.
    ASSERT_GT(bytes.size(), 3u * 4096);
    // The first 4096 bytes stay whole, so the file still starts like a real database and the
    // damage lies further in.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
    all.push_back({"damaged pages", bytes});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    fs::path file = dir_ / (std::string(c.name) + ".db");
    WriteBytes(file, c.bytes);
    int errorsBefore = Log::ErrorCount();
    {
      auto s = SqlitePrefStore::Open(file.string());
      EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
      EXPECT_FALSE(s->IsPersistent());
      EXPECT_EQ(s->Count(), 0u);
      s->SetInt("a", 1);  // the run goes on, in memory
      s->SetString("b", "two");
      s->DeleteKey("a");
      EXPECT_EQ(s->GetString("b"), "two");
      // Opening reported the one error; carrying on in memory adds no more.
      EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
    }
    // Compared after the store is gone, so a write on closing would show too. Using a plain bool
    // keeps kilobytes of binary out of a failure message.
    EXPECT_TRUE(ReadBytes(file) == c.bytes) << "the file was changed";
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  }
}

TEST_F(PrefFiles, AReadOnlyFileIsReadReportedAndNeverWritten) {
  fs::path file = dir_ / "prefs.db";
  {
    auto s = SqlitePrefStore::Open(file.string());
    s->SetString("UserInfo", R"({"UserName":"You"})");
  }
  ::chmod(file.c_str(), 0444);
  std::string before = ReadBytes(file);
  // Root may write to any file: read it as an unprivileged user instead.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group is changed first, because a process that has given up root may no longer change
    // it. The child leaves through _exit, which skips the fixture's teardown and so keeps the
    // folder for the parent; each check has its own exit code.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    int errorsBefore = Log::ErrorCount();
    auto s = SqlitePrefStore::Open(file.string());
    if (s->GetString("UserInfo") != R"({"UserName":"You"})") ::_exit(11);
    if (Log::ErrorCount() != errorsBefore + 1) ::_exit(12);
    if (s->IsPersistent()) ::_exit(13);
    s->SetString("UserInfo", "changed");
    s->SetInt("more", 1);
    if (s->GetString("UserInfo") != "changed") ::_exit(14);
    if (Log::ErrorCount() != errorsBefore + 1) ::_exit(15);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(file), before);
}

// A writer killed in the middle of its writes leaves a file that opens, in
// which every key holds one of the values written to it.
TEST_F(PrefFiles, AWriterKilledMidWriteLeavesWholeValues) {
  fs::path file = dir_ / "prefs.db";
  constexpr int kKeys = 4;
  // The length tells which iteration wrote a text: for n = 27 it is 227 times the letter b. The
  // check after the kill turns the length back into n and compares every character.
  auto textFor = [](int n) { return std::string(static_cast<std::size_t>(200 + n % 3000), static_cast<char>('a' + n % 26)); };
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(ready[0]);
    auto s = SqlitePrefStore::Open(file.string());
    // Ends only with the kill. Each count is written before its text, as separate calls, so the
    // kill can fall between the two.
    for (int n = 0;; ++n) {
      for (int k = 0; k < kKeys; ++k) {
        s->SetInt("count" + std::to_string(k), n);
        s->SetString("text" + std::to_string(k), textFor(n));
      }
      s->SetFloat("ratio", static_cast<float>(n) * 0.5f);
      // Tells the parent after iteration 20 is complete, so each key then holds a value from 20 or
      // later.
      if (n == 20) {
        char c = 1;
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
      }
    }
  }
  ::close(ready[1]);
  char c = 0;
  // Blocks until the child's byte arrives. The parent has closed its own write end, so a child
  // that died early makes read return 0 and the test fails instead of hanging.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the writer is well into its loop
  ::usleep(20000);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  ::close(ready[0]);

  // Opening after the kill must recover without logging an error or falling back to memory.
  int errorsBefore = Log::ErrorCount();
  auto s = SqlitePrefStore::Open(file.string());
  ASSERT_TRUE(s->IsPersistent());
  EXPECT_EQ(Log::ErrorCount(), errorsBefore);
  for (int k = 0; k < kKeys; ++k) {
    ASSERT_TRUE(s->HasKey("count" + std::to_string(k)));
    int n = s->GetInt("count" + std::to_string(k), -1);
    EXPECT_GE(n, 20);
    std::string text = s->GetString("text" + std::to_string(k));
    // Whole values only: the text is one that some iteration wrote.
    ASSERT_GE(text.size(), 200u);
    int m = static_cast<int>(text.size()) - 200;
    EXPECT_EQ(text, textFor(m)) << "key text" << k;
    // Count and text may be one iteration apart, for instance count 31 beside the text of 30.
    EXPECT_TRUE(m == n || m == n - 1 || m == n + 1);
  }
  float ratio = s->GetFloat("ratio", -1);
  // Written ratios are multiples of 0.5: 10.5 passes as floor(21) / 2, while 10.3 would turn into
  // 10. From iteration 20 on they are at least 10.
  EXPECT_EQ(ratio, std::floor(ratio * 2) / 2);
  EXPECT_GE(ratio, 10.0f);
  s->SetInt("after", 1);  // and it takes new writes
  EXPECT_TRUE(s->IsPersistent());
}

TEST(Prefs, DefaultPathFollowsTheUserDataFolder) {
  // Copied into strings at once, since the setenv calls below may invalidate what getenv returned.
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(Prefs::DefaultPath(), "/data/x/brindle/prefs.db");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(Prefs::DefaultPath(), "/home/u/.local/share/brindle/prefs.db");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Prefs::DefaultPath(), "/home/u/.local/share/brindle/prefs.db");
  ::unsetenv("HOME");
  // With neither variable set there is no place to derive, and the path is empty.
  EXPECT_EQ(Prefs::DefaultPath(), "");
  // The environment is shared by the whole process, so later tests need the old values back. A
  // variable that was unset before stays unset.
  if (!oldXdg.empty()) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  if (!oldHome.empty()) ::setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(PrefFiles, TheGameStoreOpensAFileAndFallsBackToMemory) {
  fs::path file = dir_ / "game.db";
  Prefs::Open(file.string());
  Prefs::SetInt("Coins", 12);
  // Opens the same path again, so the coins must come from the file.
  Prefs::Open(file.string());  // a new run
  EXPECT_EQ(Prefs::GetInt("Coins"), 12);
  // Starts empty instead of taking over the file's keys. It also takes the game store off the file
  // that the teardown deletes.
  Prefs::UseMemory();
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  EXPECT_FALSE(Prefs::Store().IsPersistent());
}
}  // namespace
