#include "gdata/detail/Sha1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tolmerand::detail::Sha1;

Sha1::Digest Hash(const std::string& message, std::size_t piece = 0) {
  Sha1 h;
  if (piece == 0) {
    h.Update(message.data(), message.size());
  } else {
    for (std::size_t i = 0; i < message.size(); i += piece)
      h.Update(message.data() + i, std::min(piece, message.size() - i));
  }
  return h.Final();
}

// The test vectors of FIPS 180-2 (appendix A: one block, two blocks, a
// million "a") and of RFC 3174 (section 7.3, test 4: 640 bytes), and the
// digest of the empty message; each hashed whole, byte by byte and in pieces
// of 63 bytes, which cross the 64-byte blocks at every offset.
TEST(Sha1, PublishedTestVectors) {
  struct Case {
    const char* name;
    std::string message;
    Sha1::Digest digest;
  } cases[] = {
      {"FIPS 180-2 A.1", "abc", {0xa9993e36, 0x4706816a, 0xba3e2571, 0x7850c26c, 0x9cd0d89d}},
      {"FIPS 180-2 A.2",
       "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       {0x84983e44, 0x1c3bd26e, 0xbaae4aa1, 0xf95129e5, 0xe54670f1}},
      {"FIPS 180-2 A.3",
       std::string(1000000, 'a'),
       {0x34aa973c, 0xd4c4daa4, 0xf61eeb2b, 0xdbad2731, 0x6534016f}},
      {"RFC 3174 test 4",
       [] {
         std::string s;
         for (int i = 0; i < 80; ++i) s += "01234567";
         return s;
       }(),
       {0xdea356a2, 0xcddd90c7, 0xa7ecedc5, 0xebb56393, 0x4f460452}},
      {"empty message", "", {0xda39a3ee, 0x5e6b4b0d, 0x3255bfef, 0x95601890, 0xafd80709}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hash(c.message), c.digest);
    if (c.message.size() < 1000) {
      EXPECT_EQ(Hash(c.message, 1), c.digest);
    }
    EXPECT_EQ(Hash(c.message, 63), c.digest);
  }
}

// Messages of 55, 56 and 64 bytes put the length field in the same block,
// force a second padding block, and fill a block exactly.
TEST(Sha1, PaddingAtTheBlockEdges) {
  // Digests of "a" repeated, from Python's hashlib.sha1.
  EXPECT_EQ(Hash(std::string(55, 'a')),
            (Sha1::Digest{0xc1c8bbdc, 0x22796e28, 0xc0e15163, 0xd20899b6, 0x5621d65a}));
  EXPECT_EQ(Hash(std::string(56, 'a')),
            (Sha1::Digest{0xc2db330f, 0x6083854c, 0x99d4b5bf, 0xb6e8f29f, 0x201be699}));
  EXPECT_EQ(Hash(std::string(64, 'a')),
            (Sha1::Digest{0x0098ba82, 0x4b5c1642, 0x7bd7a112, 0x2a5a442a, 0x25ec644d}));
}

}  // namespace
