// The process around the converter: its exit statuses, the messages it
// writes to standard error, and standard input and output as stream buffers
// over file descriptors.
//
// Statuses: 0 converted (and --help, --version), 1 an invalid epoch or data
// (a value, a batch line, a leap-second file, a calendar year), 2 a usage
// error of the modern command line, 74 a failed read or write.
//
// Messages are one line "tolmerand: what went wrong", every byte outside
// printable ASCII of it shown as \xNN; a usage error adds a hint at --help.
//
// InputBuffer and OutputBuffer are standard input and output read and written
// in blocks, each keeping its first failure (errno) for the final check in
// main.
//
//   tolmerand::InputBuffer in(0);
//   tolmerand::OutputBuffer out(1);
//   std::cin.rdbuf(&in);
//   std::cout.rdbuf(&out);
//   ...
//   std::cout.flush();
//   return CheckStandardStreams(status, out.Error(), in.Error());
//
//   WriteMessage(std::cerr, "--gps 12000 0: GPS week 12000 outside 0..11478");
//   return ReportUsageError(std::cerr, "no epoch given");   // 2
#pragma once

#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

namespace tolmerand {

inline constexpr int kConvertedStatus = 0;
inline constexpr int kInvalidStatus = 1;  // an invalid epoch, batch line, file or year
inline constexpr int kUsageStatus = 2;    // a usage error of the modern command line
// A failed read of the input or write of standard output (EX_IOERR of
// <sysexits.h>).
inline constexpr int kIoFailureStatus = 74;

// `text` with every byte outside printable ASCII (control characters, DEL
// and every byte from 0x80 on, C1 controls included) written as \xNN, so
// that a message quoting a value stays on one line and plain ASCII.
std::string Printable(std::string_view text);

// The error convention of the program's parsers: a parser returns its result
// as a std::optional, or fills a result it is given and returns bool; on a
// failure it puts the reason in a string `why` (no program name, no line end)
// and throws nothing. `Fail` is its last step.
inline bool Fail(std::string& why, std::string reason) {
  why = std::move(reason);
  return false;
}

// Writes "tolmerand: " `message` (made Printable) and a line end, in one write.
void WriteMessage(std::ostream& err, std::string_view message);
// Writes the message, `hint` as a message of its own when not empty ("did
// you mean '--fields'?"), and the hint "Try 'tolmerand --help' for more
// information."; returns kUsageStatus.
int ReportUsageError(std::ostream& err, std::string_view message, std::string_view hint = {});

// Standard input in blocks over a file descriptor. A failed read ends the
// input; its errno is kept.
class InputBuffer final : public std::streambuf {
 public:
  explicit InputBuffer(int fd);
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // errno of the first failed read (0: none).
  int Error() const { return error_; }

 protected:
  // The bytes a read would return now without waiting, 0 when it would wait
  // (or cannot tell).
  std::streamsize showmanyc() override;
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Standard output in blocks over a file descriptor. A descriptor left
// non-blocking that is full (EAGAIN) is waited on, as a blocking one waits in
// write(). After the first failed write every later byte is dropped and the
// stream using it goes bad.
class OutputBuffer final : public std::streambuf {
 public:
  explicit OutputBuffer(int fd);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // errno of the first failed write (0: none).
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* p, std::size_t size);  // false once a write has failed

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Waits until `fd` can be read: input has arrived, or the end or an error is
// there to report. A descriptor left non-blocking (O_NONBLOCK, e.g. a pipe or
// terminal shared with a program that set it) says EAGAIN instead of waiting;
// its readers call this and read again, as they would have waited in read().
void WaitForInput(int fd);
// The same for writing: waits until `fd` takes more bytes (a pipe's reader
// has taken some), or an error or the reader's end is there to report.
void WaitForOutput(int fd);

// Reports what failed on standard error, one line each,
// "tolmerand: writing standard output: <strerror>" and
// "tolmerand: reading standard input: <strerror>", and returns
// kIoFailureStatus when anything failed, `status` otherwise.
int CheckStandardStreams(int status, int writeError, int readError);

}  // namespace tolmerand
