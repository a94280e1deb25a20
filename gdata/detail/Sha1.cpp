/*
 * SHA-1 in streaming form. `Update` copies bytes into a 64-byte block and compresses each full
 * block into the five-word state. `Final` pads the message, compresses the last one or two blocks
 * and returns the state as the digest, so it must come after all `Update` calls.
 */
#include "gdata/detail/Sha1.h"

namespace tolmerand::detail {

namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void Sha1::Block() noexcept {
  std::uint32_t w[80];
  for (std::size_t t = 0; t < 16; ++t) {
    // Each group of four bytes becomes one big-endian word.
    w[t] = static_cast<std::uint32_t>(block_[4 * t]) << 24 |
           static_cast<std::uint32_t>(block_[4 * t + 1]) << 16 |
           static_cast<std::uint32_t>(block_[4 * t + 2]) << 8 | block_[4 * t + 3];
  }
  for (std::size_t t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (std::size_t t = 0; t < 80; ++t) {
    std::uint32_t f;
    std::uint32_t k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5a827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8f1bbcdc;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6;
    }
    const std::uint32_t temp = Rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha1::Update(const char* data, std::size_t size) noexcept {
  // The total byte count is kept so `Final` can append the message length in bits.
  length_ += size;
  for (std::size_t i = 0; i < size; ++i) {
    block_[used_++] = static_cast<unsigned char>(data[i]);
    if (used_ == block_.size()) {
      Block();
      used_ = 0;
    }
  }
}

Sha1::Digest Sha1::Final() noexcept {
  const std::uint64_t bits = length_ * 8;
  // A one bit, zeros up to 8 bytes before a block's end, the length in bits.
  block_[used_++] = 0x80;
  // More than 56 bytes leaves no room for the 8-byte length. For example, 60 bytes are zero-filled
  // and compressed, and the length goes into a further block.
  if (used_ > 56) {
    while (used_ < 64) block_[used_++] = 0;
    Block();
    used_ = 0;
  }
  while (used_ < 56) block_[used_++] = 0;
  // The bit length is written big-endian into bytes 56 to 63, filling the block.
  for (int i = 7; i >= 0; --i) block_[used_++] = static_cast<unsigned char>(bits >> (8 * i));
  Block();
  used_ = 0;
  return state_;
}

}  // namespace tolmerand::detail
