// The deflate block for repeated PNG rows decodes, with zlib, to exactly those rows.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "charts/figure/repeated_rows.h"

namespace metaweave::charts {
namespace {

std::string inflate_raw(const std::string& deflated, size_t expected_size) {
  std::string out(expected_size + 64, '\x7f');
  z_stream zs{};
  EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  zs.avail_in = static_cast<uInt>(deflated.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  EXPECT_EQ(rc, Z_STREAM_END) << (zs.msg ? zs.msg : "");
  out.resize(out.size() - zs.avail_out);
  inflateEnd(&zs);
  return out;
}

TEST(RepeatedRows, DecodeToFilterByteAndZerosForEveryRowWidth) {
  // Widths around the 258-byte copies and the 3-byte shortest copy, and a 600-dpi chart row.
  for (size_t row_bytes : {1u, 2u, 3u, 4u, 5u, 258u, 259u, 260u, 261u, 262u, 517u, 25200u}) {
    for (size_t rows : {1u, 3u}) {
      std::string stream;
      append_repeated_rows(stream, row_bytes, rows);
      stream.append("\x03\x00", 2);  // an empty last block
      std::string expected;
      for (size_t r = 0; r < rows; ++r) {
        expected.push_back('\x02');
        expected.append(row_bytes, '\0');
      }
      EXPECT_EQ(inflate_raw(stream, expected.size()), expected)
          << row_bytes << " bytes x " << rows << " rows";
    }
  }
}

TEST(RepeatedRows, FollowZlibDataAndAreSmall) {
  // zlib data ending in a sync flush, then our block, then zlib again: one valid stream.
  std::string stream;
  auto zlib_piece = [&](const std::string& data) {
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 1, Z_DEFLATED, -15, 9, Z_RLE), Z_OK);
    std::string buf(deflateBound(&zs, static_cast<uLong>(data.size())) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(buf.data());
    zs.avail_out = static_cast<uInt>(buf.size());
    ASSERT_EQ(deflate(&zs, Z_SYNC_FLUSH), Z_OK);
    stream.append(buf.data(), buf.size() - zs.avail_out);
    deflateEnd(&zs);
  };
  const std::string head = "\x01 some filtered row bytes", tail = "\x02 and more";
  zlib_piece(head);
  const size_t before = stream.size();
  append_repeated_rows(stream, 25200, 100);
  EXPECT_LT(stream.size() - before, 100u * 30u);  // 2.52 MB of rows in under 3 KB
  zlib_piece(tail);
  stream.append("\x03\x00", 2);
  std::string expected = head;
  for (int r = 0; r < 100; ++r) {
    expected.push_back('\x02');
    expected.append(25200, '\0');
  }
  expected += tail;
  EXPECT_EQ(inflate_raw(stream, expected.size()), expected);
}

}  // namespace
}  // namespace metaweave::charts
