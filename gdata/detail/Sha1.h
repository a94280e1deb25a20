// SHA-1 (FIPS 180-4), for the one place the library needs it: the `#h` line
// of a leap-seconds.list file, which holds the SHA-1 of the file's data.
// Internal to the library; not installed.
//
// Written here rather than linked from a cryptographic library: the library
// is a static, heap-free archive also built for 32-bit targets, and hashes a
// few hundred bytes once per file read; OpenSSL or Nettle would make every
// user of the installed archive link one more library for eighty lines of
// arithmetic. SHA-1 checks the file's integrity here (a damaged or edited
// copy), not its origin: the format defines it so.
//
//   tolmerand::detail::Sha1 h;
//   h.Update("abc", 3);
//   h.Final();   // {0xa9993e36, 0x4706816a, 0xba3e2571, 0x7850c26c, 0x9cd0d89d}
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolmerand::detail {

class Sha1 {
 public:
  using Digest = std::array<std::uint32_t, 5>;  // the 160 bits as five big-endian words

  // Hashes `size` more bytes of the message.
  void Update(const char* data, std::size_t size) noexcept;
  // Pads the message and returns its digest; the object is then spent (a new
  // message needs a new object).
  Digest Final() noexcept;

 private:
  void Block() noexcept;  // compresses block_ into state_

  Digest state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  std::array<unsigned char, 64> block_{};
  std::size_t used_ = 0;       // bytes in block_, [0, 63] between calls
  std::uint64_t length_ = 0;   // message length in bytes
};

}  // namespace tolmerand::detail
