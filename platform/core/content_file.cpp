/*
 * Reads content files and parses their JSON within fixed limits, turning refusals into errors that
 * name the file. ReadContentFile judges kind and size on the open descriptor, then counts the
 * bytes again as they arrive. ParseContentJson scans the bracket depth before the parser builds
 * any value, and works out a line number for its messages. An empty string from the problem
 * helpers means there is nothing to object to.
 */
#include "platform/core/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "platform/core/error.h"

namespace plat {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "neither file nor folder";
}

std::string KindProblem(const struct stat& st, const std::string& name) {
  if (!S_ISREG(st.st_mode)) return name + ": not a regular file (" + KindOf(st.st_mode) + ")";
  return {};
}

std::string Problem(const struct stat& st, const std::string& name) {
  // Kind comes first, since the size tells how much there is to read only for a regular file. A
  // file of exactly 67108864 bytes still passes.
  if (std::string why = KindProblem(st, name); !why.empty()) return why;
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxContentFileBytes)
    return name + ": " + std::to_string(st.st_size) + " bytes, beyond the " +
           std::to_string(kMaxContentFileBytes) + " bytes (" +
           std::to_string(kMaxContentFileBytes >> 20) + " MiB) a content file may hold";
  return {};
}

std::size_t LineOf(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(
                 std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// The byte where nesting first goes beyond the limit, if it does. Brackets
// inside strings do not count.
std::optional<std::size_t> TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string. Stepping past the end of
      // the text just ends the loop.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 512 open brackets pass; the index of the 513th is returned.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      // Stray closers can take the depth below zero and let more brackets through later, but the
      // parser stops at the first stray closer and never reaches those.
      --depth;
    }
  }
  return std::nullopt;
}

// Finds where the parser gave up, for numbers beyond double range: the
// parser's own exception for them carries no position.
struct ErrorPosition : nlohmann::json_sax<Json> {
  std::size_t position = 0;
  // Returning true keeps the parser going; the values are dropped, as only the position matters.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string&,
                   const nlohmann::detail::exception&) override {
    position = at;
    return false;
  }
};

}  // namespace

std::string NotRegularFileProblem(const std::string& path, const std::string& name) {
  struct stat st {};
  // stat follows symbolic links, so a link is judged by its target.
  if (::stat(path.c_str(), &st) != 0) return {};
  return KindProblem(st, name);
}

std::optional<std::string> ReadContentFile(const std::string& path, const std::string& name) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; the
  // kind of file is then asked of the open file itself.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Closes the descriptor on every way out, including the throws below.
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  if (std::string why = Problem(st, name); !why.empty()) throw Error(why);
  std::string text;
  // The reported size is only a first guess; the loop below finds the real end.
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // Read up to one byte past the budget: a file that grew meanwhile is
  // refused, not read without end.
  for (;;) {
    // Growing a full buffer keeps the read length above zero, so a result of 0 means end of file.
    // For 100 bytes, the first read can fill the buffer, it grows to 4196, the next read gives 0,
    // and the resize after the loop cuts it back to 100.
    if (got == text.size()) {
      if (text.size() > kMaxContentFileBytes) break;
      text.resize(std::min<std::size_t>(text.size() + 4096, kMaxContentFileBytes + 1));
    }
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    // A signal interrupted the read before any data came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error(name + ": cannot be read");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  if (got > kMaxContentFileBytes)
    throw Error(name + ": more than the " + std::to_string(kMaxContentFileBytes) + " bytes (" +
                std::to_string(kMaxContentFileBytes >> 20) + " MiB) a content file may hold");
  return text;
}

Json ParseContentJson(const std::string& text, const std::string& name) {
  if (auto at = TooDeepAt(text))
    throw Error(name + ":" + std::to_string(LineOf(text, *at)) + ": nesting deeper than " +
                std::to_string(kMaxJsonDepth) + " levels");
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    auto pos = what.find("; ");
    std::string detail = pos == std::string::npos ? what : what.substr(pos + 2);
    throw Error(name + ":" + std::to_string(line) + ":" + std::to_string(col) +
                ": malformed JSON: " + detail);
  } catch (const Json::out_of_range&) {
    // Parses a second time, on this failure path only. The false that sax_parse returns is
    // expected; the position it left is what is wanted.
    ErrorPosition where;
    Json::sax_parse(text, &where);
    throw Error(name + ":" + std::to_string(LineOf(text, where.position)) +
                ": a number beyond the range of a double");
  }
}

}  // namespace plat
