#include "charts/figure/repeated_rows.h"

#include <array>
#include <cstdint>
#include <vector>

namespace metaweave::charts {
namespace {

// Deflate writes its bits from the least significant end of each byte.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void bits(uint32_t value, int count) {
    acc_ |= static_cast<uint64_t>(value) << fill_;
    fill_ += count;
    while (fill_ >= 8) {
      out_.push_back(static_cast<char>(acc_ & 0xff));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void code(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    bits(reversed, length);
  }
  void align() {
    if (fill_ > 0) bits(0, 8 - fill_);
  }

 private:
  std::string& out_;
  uint64_t acc_ = 0;
  int fill_ = 0;
};

// Canonical codes for a list of code lengths, as deflate defines them.
std::vector<uint32_t> canonical_codes(const std::vector<int>& lengths) {
  std::array<int, 16> count{};
  for (int l : lengths)
    if (l > 0) ++count[static_cast<size_t>(l)];
  std::array<uint32_t, 16> next{};
  uint32_t code = 0;
  for (size_t bits = 1; bits < 16; ++bits) {
    code = (code + static_cast<uint32_t>(count[bits - 1])) << 1;
    next[bits] = code;
  }
  std::vector<uint32_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s] > 0) codes[s] = next[static_cast<size_t>(lengths[s])]++;
  return codes;
}

struct LengthCode {
  int symbol, extra_bits, base;
};

// The deflate length symbol for a match of 3 to 258 bytes.
LengthCode length_code(int length) {
  static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  int i = 28;
  while (kBase[i] > length) --i;
  return {257 + i, kExtra[i], kBase[i]};
}

constexpr int kMaxMatch = 258;
constexpr int kUpFilter = 2;

}  // namespace

void append_repeated_rows(std::string& out, size_t row_bytes, size_t rows) {
  if (rows == 0) return;
  // Each row: the filter byte, one literal zero, then the other zeros as copies of the byte
  // before (distance 1): full copies of 258 and one shorter copy, or one or two literal zeros.
  const size_t rest = row_bytes - 1;
  const size_t full = rest / kMaxMatch;
  const int tail = static_cast<int>(rest % kMaxMatch);
  const bool tail_copy = tail >= 3;

  // A complete prefix code over the few symbols in use (an incomplete one is not allowed).
  std::vector<int> litlen(286, 0);
  litlen[285] = 1;  // copy 258
  litlen[256] = 3;  // end of block
  litlen[kUpFilter] = 3;
  LengthCode tail_code{};
  if (tail_copy) {
    tail_code = length_code(tail);
    litlen[0] = 3;
    litlen[static_cast<size_t>(tail_code.symbol)] = 3;
  } else {
    litlen[0] = 2;
  }
  const std::vector<uint32_t> codes = canonical_codes(litlen);

  BitWriter w(out);
  w.bits(0, 1);          // not the last block
  w.bits(2, 2);          // dynamic Huffman codes
  w.bits(286 - 257, 5);  // HLIT: literal/length codes 0..285
  w.bits(0, 5);          // HDIST: one distance code, 0 (distance 1)
  // Code lengths are sent with their own code; eight symbols of three bits make it complete.
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::vector<int> cl_lengths(19, 0);
  for (int s : {0, 1, 2, 3, 4, 5, 17, 18}) cl_lengths[static_cast<size_t>(s)] = 3;
  const std::vector<uint32_t> cl_codes = canonical_codes(cl_lengths);
  w.bits(18 - 4, 4);  // HCLEN: the first 18 entries of kOrder
  for (int i = 0; i < 18; ++i)
    w.bits(static_cast<uint32_t>(cl_lengths[static_cast<size_t>(kOrder[i])]), 3);

  // The 286 + 1 code lengths, with runs of zeros as symbols 17 (3-10) and 18 (11-138).
  std::vector<int> all = litlen;
  all.push_back(1);  // the one distance code
  auto cl = [&](int symbol) {
    w.code(cl_codes[static_cast<size_t>(symbol)], cl_lengths[static_cast<size_t>(symbol)]);
  };
  for (size_t i = 0; i < all.size();) {
    if (all[i] != 0) {
      cl(all[i]);
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < all.size() && all[i + run] == 0 && run < 138) ++run;
    if (run >= 11) {
      cl(18);
      w.bits(static_cast<uint32_t>(run - 11), 7);
    } else if (run >= 3) {
      cl(17);
      w.bits(static_cast<uint32_t>(run - 3), 3);
    } else {
      for (size_t k = 0; k < run; ++k) cl(0);
    }
    i += run;
  }

  auto sym = [&](int s) { w.code(codes[static_cast<size_t>(s)], litlen[static_cast<size_t>(s)]); };
  for (size_t r = 0; r < rows; ++r) {
    sym(kUpFilter);
    sym(0);
    for (size_t k = 0; k < full; ++k) {
      sym(285);
      w.bits(0, 1);  // distance code 0: distance 1
    }
    if (tail_copy) {
      sym(tail_code.symbol);
      w.bits(static_cast<uint32_t>(tail - tail_code.base), tail_code.extra_bits);
      w.bits(0, 1);
    } else {
      for (int k = 0; k < tail; ++k) sym(0);
    }
  }
  sym(256);
  // An empty stored block brings the stream back to a byte boundary.
  w.bits(0, 3);
  w.align();
  out.append("\x00\x00\xff\xff", 4);
}

}  // namespace metaweave::charts
