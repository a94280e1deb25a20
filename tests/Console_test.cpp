// The console layer: numbers and lines read as formatted stream extraction
// reads them (compared with std::istringstream), the bound on a number's
// length, and, running the built program, failed reads and writes, a driver
// that answers each prompt through pipes, and flat memory on endless digits.
#include "Tolmerand/classic/Console.h"
#include "Tolmerand/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "converter_texts.h"
#include "run_program.h"

namespace {

using namespace converter_texts;
using tolmerand::ConsoleInput;
using tolmerand::NumberRead;

// A file descriptor that reads `bytes` (an anonymous file: never waits),
// and an input stream over it as the program has it: InputBuffer.
class BytesFd {
 public:
  explicit BytesFd(const std::string& bytes) : fd_(memfd_create("console", 0)) {
    if (fd_ < 0) std::abort();
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    lseek(fd_, 0, SEEK_SET);
  }
  ~BytesFd() { close(fd_); }
  BytesFd(const BytesFd&) = delete;
  BytesFd& operator=(const BytesFd&) = delete;
  std::istream& stream() { return stream_; }

 private:
  int fd_;
  tolmerand::InputBuffer buffer_{fd_};
  std::istream stream_{&buffer_};
};

std::string Show(const std::string& bytes) {
  std::string s;
  for (const unsigned char c : bytes.substr(0, 80)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    s += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return bytes.size() > 80 ? s + "...(" + std::to_string(bytes.size()) + " bytes)" : s;
}

// The rest of the input after a read, up to its first line end.
std::string Rest(ConsoleInput& in) {
  std::vector<char> line(1 << 16);
  const tolmerand::LineRead r = in.ReadLine(line.data(), line.size());
  return std::string(line.data(), r.length);
}

template <typename T>
bool Same(T a, T b) {
  return a == b;
}
template <>
bool Same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads `text` with ConsoleInput and with std::istringstream and compares the
// outcome, the value and what stays unread (`text` holds no line end).
template <typename T>
void ExpectReadsAsStream(const std::string& text) {
  SCOPED_TRACE(Show(text));
  std::istringstream stream(text);
  T want{};
  const bool ok = static_cast<bool>(stream >> want);
  const NumberRead wantRead =
      ok ? NumberRead::kValue : (stream.eof() ? NumberRead::kEnd : NumberRead::kNoNumber);
  stream.clear();
  const std::string wantRest{std::istreambuf_iterator<char>(stream),
                             std::istreambuf_iterator<char>()};

  std::ostringstream out;
  BytesFd fd(text);
  ConsoleInput in(fd.stream(), out);
  T got{};
  const NumberRead read = in.ReadNumber(got);
  EXPECT_EQ(static_cast<int>(read), static_cast<int>(wantRead));
  if (ok && read == NumberRead::kValue) {
    EXPECT_TRUE(Same(got, want)) << got << " " << want;
  }
  EXPECT_EQ(Show(Rest(in)), Show(wantRest));
}

// Every text of up to four characters from the characters that make or end
// a number, and the edges of each type.
std::vector<std::string> NumberTexts() {
  const std::string alphabet = "019+-.eE x";
  std::vector<std::string> texts = {""};
  for (std::size_t from = 0, len = 1; len <= 4; ++len) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i)
      for (const char c : alphabet) texts.push_back(texts[i] + c);
    from = to;
  }
  for (const std::string& t : std::vector<std::string>{"65535",
                                                       "65536",
                                                       "-65535",
                                                       "-65536",
                                                       "+65535x",
                                                       "4294967295",
                                                       "4294967296",
                                                       "-4294967295",
                                                       "-4294967296",
                                                       "99999999999999999999",
                                                       "000000000000000000000000058284",
                                                       "1e308",
                                                       "1e309",
                                                       "-1e309",
                                                       "1e-400",
                                                       "2.5e-310",
                                                       "0x10",
                                                       "\t\v\f\r 42abc",
                                                       "2018.4534247",
                                                       "2018.4534247xyz",
                                                       "2018,5",
                                                       "2018.",
                                                       ".5",
                                                       "0.e5",
                                                       "1e+",
                                                       "1e-",
                                                       "1e+5+",
                                                       "1.2.3",
                                                       "1e5e5",
                                                       "-nan",
                                                       "inf",
                                                       "0000.0001",
                                                       "+-1",
                                                       "1 2",
                                                       std::string("12\0"
                                                                   "3",
                                                                   4),
                                                       "\xff"
                                                       "1",
                                                       "7\xc3\xa9"})
    texts.push_back(t);
  return texts;
}

TEST(ConsoleInput, NumbersReadAsFormattedExtractionReadsThem) {
  for (const std::string& text : NumberTexts()) {
    ExpectReadsAsStream<std::uint16_t>(text);
    ExpectReadsAsStream<std::uint32_t>(text);
    ExpectReadsAsStream<double>(text);
  }
}

TEST(ConsoleInput, NumberLongerThanTheBoundIsNoNumberAndItsLineIsDiscarded) {
  const std::size_t max = tolmerand::kMaxNumberLength;
  struct Case {
    std::string name, number;
    bool accepted;
  };
  const Case cases[] = {
      {"integer at the bound", std::string(max - 5, '0') + "58284", true},
      {"integer above the bound", "1" + std::string(max, '0'), false},
      {"leading zeros do not count", "-" + std::string(5 * max, '0') + "58284", true},
      {"decimal at the bound", "2018." + std::string(max - 5, '0'), true},
      {"decimal above the bound", "2018." + std::string(max - 4, '0'), false},
      {"decimal with leading zeros", "+" + std::string(5 * max, '0') + "2018.5", true},
      {"exponent above the bound", "2e" + std::string(max - 1, '0'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = " " + c.number + "x more\nnext line\n";
    std::ostringstream out;
    BytesFd fd1(text), fd2(text);
    ConsoleInput in1(fd1.stream(), out), in2(fd2.stream(), out);
    std::uint32_t integer = 0;
    double decimal = 0;
    const NumberRead r1 = in1.ReadNumber(integer);
    const NumberRead r2 = in2.ReadNumber(decimal);
    const bool isInteger = c.number.find_first_of(".e") == std::string::npos;
    const NumberRead r = isInteger ? r1 : r2;
    ConsoleInput& in = isInteger ? in1 : in2;
    if (c.accepted) {
      EXPECT_EQ(static_cast<int>(r), static_cast<int>(NumberRead::kValue));
      EXPECT_EQ(Rest(in), "x more");
    } else {
      EXPECT_EQ(static_cast<int>(r), static_cast<int>(NumberRead::kOverlong));
      EXPECT_EQ(Rest(in), "next line");
    }
  }
}

TEST(ConsoleInput, LinesReadAsGetlineReadsThem) {
  const std::string texts[] = {
      "",
      "\n",
      "n\n",
      "  \r\n",
      std::string(30, 'a') + "\nnext\n",
      std::string(31, 'a') + "\nnext\n",
      std::string(29, 'a'),
      std::string(30, 'a'),
      std::string(70, 'b') + "\n\n",
      std::string("a\0b\n", 4),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(Show(text));
    std::istringstream stream(text);
    std::ostringstream out;
    BytesFd fd(text);
    ConsoleInput in(fd.stream(), out);
    for (int line = 0; line < 4; ++line) {
      char want[32], got[32];
      stream.getline(want, 31);
      const std::streamsize count = stream.gcount();
      const bool cut = stream.fail() && !stream.eof();
      const bool end = count == 0 && stream.eof();
      const bool atEnd = stream.eof();
      stream.clear();
      const tolmerand::LineRead r = in.ReadLine(got, 31);
      EXPECT_EQ(r.end, end);
      if (end) break;
      EXPECT_EQ(r.cut, cut);
      const auto stored = static_cast<std::size_t>(count) - (cut || atEnd ? 0 : 1);
      EXPECT_EQ(Show(std::string(got, r.length)), Show(std::string(want, stored)));
      EXPECT_EQ(got[r.length], '\0');
      if (cut) {
        in.DiscardLine();
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      }
    }
  }
}

// ---- The built program -----------------------------------------------------------

struct Outcome {
  std::string out, err;
  int status = -1;
};

// Runs tolmerand with `args`, standard input from `inputPath`, standard
// output as `setOutput` leaves descriptor 1 in the child, standard error
// captured. `ignorePipe` starts it with SIGPIPE ignored.
template <typename SetOutput>
Outcome RunWith(const std::vector<std::string>& args, const char* inputPath, SetOutput setOutput,
                bool ignorePipe = false) {
  int err[2];
  if (pipe(err) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    const int in = open(inputPath, O_RDONLY);
    if (in < 0) _exit(127);
    dup2(in, 0);
    dup2(err[1], 2);
    close(err[0]);
    setOutput();
    if (ignorePipe) signal(SIGPIPE, SIG_IGN);
    std::vector<char*> argv = {const_cast<char*>(TOLMERAND_EXE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TOLMERAND_EXE, argv.data());
    _exit(127);
  }
  close(err[1]);
  Outcome o;
  char buf[4096];
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;)
    o.err.append(buf, static_cast<std::size_t>(n));
  close(err[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return o;
}

const std::vector<std::string> kOneShot = {"1", "2018", "6", "15"};

TEST(StandardStreams, FailedWriteIsReportedWithStatus74) {
  auto toFull = [] {
    const int fd = open("/dev/full", O_WRONLY);
    dup2(fd, 1);
  };
  auto closed = [] { close(1); };
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::function<void()> output;
    std::string message;
  };
  const std::string full = "tolmerand: writing standard output: No space left on device\n";
  const std::string bad = "tolmerand: writing standard output: Bad file descriptor\n";
  const Case cases[] = {
      {"one-shot to /dev/full", kOneShot, toFull, full},
      {"dialogue to /dev/full", {}, toFull, full},
      {"one-shot with standard output closed", kOneShot, closed, bad},
      {"dialogue with standard output closed", {}, closed, bad},
  };
  const std::string script = run_program_detail::TempFile("4 58284\n\n4 58284\nn\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunWith(c.args, script.c_str(), c.output);
    EXPECT_EQ(o.err, c.message);
    EXPECT_EQ(o.status, tolmerand::kIoFailureStatus);
  }
  std::remove(script.c_str());
}

TEST(StandardStreams, BrokenPipeEndsWithSigpipeOrWithStatus74WhenIgnored) {
  // An endless dialogue into a pipe whose reader is gone.
  std::string endless;
  for (int i = 0; i < 20000; ++i) endless += "4 58284\n\n";
  const std::string script = run_program_detail::TempFile(endless);
  auto readerGone = [] {
    int p[2];
    if (pipe(p) != 0) _exit(127);
    close(p[0]);
    dup2(p[1], 1);
  };
  const Outcome killed = RunWith({}, script.c_str(), readerGone);
  EXPECT_EQ(killed.status, 128 + SIGPIPE);
  EXPECT_EQ(killed.err, "");
  const Outcome ignored = RunWith({}, script.c_str(), readerGone, true);
  EXPECT_EQ(ignored.status, tolmerand::kIoFailureStatus);
  EXPECT_EQ(ignored.err, "tolmerand: writing standard output: Broken pipe\n");
  std::remove(script.c_str());
}

TEST(StandardStreams, FailedReadEndsTheDialogueWithStatus74) {
  const std::string out = run_program_detail::TempFile("");
  auto toFile = [&out] {
    const int fd = open(out.c_str(), O_WRONLY | O_TRUNC);
    dup2(fd, 1);
  };
  const Outcome dialogue = RunWith({}, "/", toFile);
  EXPECT_EQ(run_program_detail::Slurp(out), kBanner + kPrompt + "\n");
  EXPECT_EQ(dialogue.err, "tolmerand: reading standard input: Is a directory\n");
  EXPECT_EQ(dialogue.status, tolmerand::kIoFailureStatus);
  // One-shot mode never reads standard input.
  const Outcome oneShot = RunWith(kOneShot, "/", toFile);
  EXPECT_EQ(run_program_detail::Slurp(out), ReportOf(std::chrono::year{2018} / 6 / 15));
  EXPECT_EQ(oneShot.err, "");
  EXPECT_EQ(oneShot.status, 0);
  std::remove(out.c_str());
}

// A standard output left non-blocking (O_NONBLOCK, e.g. a pipe or terminal
// shared with a program that set it) says EAGAIN whenever the pipe is full:
// the program waits for its slow reader to make room, as a blocking write
// waits, and the reader gets the bytes a regular file gets, with status 0.
// Each output is larger than the pipe and the program's buffer together.
TEST(StandardStreams, NonBlockingOutputWaitsForASlowReader) {
  std::string epochs, dialogue;
  for (int i = 0; i < 3000; ++i) {
    epochs += "2005 481530.5\n";
    dialogue += "4 58284\n\n";
  }
  dialogue += "4 58284\nn\n";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    const std::string& input;
  } cases[] = {
      {"dialogue", {}, dialogue},
      {"batch", {"--batch", "--gps", "--json"}, epochs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult file = RunTolmerand(c.args, c.input);
    ASSERT_EQ(file.status, 0);
    ASSERT_GT(file.out.size(), std::size_t{4} << 16);
    const std::string input = run_program_detail::TempFile(c.input);
    const std::string err = run_program_detail::TempFile("");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int fi = open(input.c_str(), O_RDONLY);
      const int fe = open(err.c_str(), O_WRONLY | O_TRUNC);
      if (fi < 0 || fe < 0) _exit(127);
      dup2(fi, 0);
      dup2(out[1], 1);
      dup2(fe, 2);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv = {const_cast<char*>(TOLMERAND_EXE)};
      for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TOLMERAND_EXE, argv.data());
      _exit(127);
    }
    close(out[1]);
    // The reader starts late, when the pipe has long been full, and takes
    // 16 KiB at a time with a pause after each.
    usleep(300000);
    std::string got;
    for (;;) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) break;
      char buf[16384];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
      usleep(2000);
    }
    close(out[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    EXPECT_EQ(run_program_detail::Slurp(err), "");
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << wstatus;
    EXPECT_EQ(got.size(), file.out.size());
    EXPECT_TRUE(got == file.out);
    std::remove(input.c_str());
    std::remove(err.c_str());
  }
}

// A program that drives the dialogue through pipes: it writes each answer
// only once the prompt before it has arrived. A converter that held a
// prompt back would wait for the answer forever: the driver gives up after
// ten seconds and the test fails instead of hanging.
class Driver {
 public:
  Driver() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);  // warnings in the same stream, in their place
      for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execl(TOLMERAND_EXE, TOLMERAND_EXE, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~Driver() {
    if (toChild_ >= 0) close(toChild_);
    close(fromChild_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Reads until the transcript ends with `prompt` (or, for an empty prompt,
  // until the output ends); false after ten seconds without it.
  bool WaitFor(const std::string& prompt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      if (!prompt.empty() && transcript_.size() >= prompt.size() &&
          transcript_.compare(transcript_.size() - prompt.size(), prompt.size(), prompt) == 0)
        return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(fromChild_, buf, sizeof buf);
      if (n <= 0) return prompt.empty();
      transcript_.append(buf, static_cast<std::size_t>(n));
    }
  }
  void Answer(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  int Status() {
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  const std::string& Transcript() const { return transcript_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string transcript_;
};

TEST(Dialogue, DriverThatWaitsForEachPromptNeverDeadlocks) {
  const std::string june15 = ReportOf(std::chrono::year{2018} / 6 / 15);
  const std::string warning = WarningFrame("Tolmerand", kW2);
  struct Step {
    std::string prompt, answer;
  };
  const Step steps[] = {
      {kBanner + kPrompt, "1 2018 6 15"},
      {june15 + kContinue, ""},
      {kPrompt, "1 2018 13 1"},  // rejected: a warning, then the prompt again
      {warning + kPrompt, "5 2005 5"},
      {june15 + kContinue, "   "},
      {kPrompt, "4 58284 and more words"},
      {june15 + kContinue, "n"},
  };
  Driver driver;
  std::string expected;
  for (const auto& step : steps) {
    expected += step.prompt;
    ASSERT_TRUE(driver.WaitFor(step.prompt))
        << "no prompt within ten seconds; the dialogue so far:\n"
        << driver.Transcript();
    ASSERT_EQ(driver.Transcript(), expected);
    driver.Answer(step.answer);
    if (step.prompt.find(kContinue) != std::string::npos) expected += "\n";
  }
  ASSERT_TRUE(driver.WaitFor(""));
  EXPECT_EQ(driver.Transcript(), expected);
  EXPECT_EQ(driver.Status(), 0);
}

struct PipedRun {
  std::string out;
  int status = -1;
  long maxResidentKiB = 0;
};

// Runs the dialogue with `head`, then `repeats` times `body`, then `tail` on
// standard input, written by a process of its own while standard output is
// read here; standard error is dropped.
PipedRun RunPiped(const std::string& head, const std::string& body, int repeats,
                  const std::string& tail) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    execl(TOLMERAND_EXE, TOLMERAND_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  const pid_t writer = fork();
  if (writer < 0) std::abort();
  if (writer == 0) {
    close(out[0]);
    auto put = [&](const std::string& text) {
      return write(in[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    };
    bool ok = put(head);
    for (int i = 0; ok && i < repeats; ++i) ok = put(body);
    _exit(ok && put(tail) ? 0 : 1);
  }
  close(in[1]);
  PipedRun r;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    r.out.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int wstatus = 0;
  rusage usage{};
  if (wait4(pid, &wstatus, 0, &usage) != pid) std::abort();
  waitpid(writer, nullptr, 0);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.maxResidentKiB = usage.ru_maxrss;
  return r;
}

TEST(Dialogue, EndlessDigitsKeepMemoryFlat) {
  // 64 MB of digits as one decimal year, then an epoch: the overlong number
  // gets the decimal year's warning, its line is dropped, and the program
  // holds no more memory than for a short dialogue.
  const std::string june15 = ReportOf(std::chrono::year{2018} / 6 / 15);
  const PipedRun plain = RunPiped("4 58284\n", "", 0, "n\n");
  const PipedRun digits = RunPiped("3 2018.", std::string(1 << 20, '7'), 64, "\n4 58284\nn\n");
  EXPECT_EQ(plain.out, kBanner + kPrompt + june15 + kContinue + "\n");
  EXPECT_EQ(digits.out, kBanner + kPrompt + kPrompt + june15 + kContinue + "\n");
  EXPECT_EQ(digits.status, 0);
  EXPECT_LT(digits.maxResidentKiB, plain.maxResidentKiB + 4096)
      << "maximum resident set in KiB; a short dialogue: " << plain.maxResidentKiB;
}

}  // namespace
