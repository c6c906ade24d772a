#include "charts/figure/png_encoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "charts/figure/chart_error.h"
#include "charts/figure/figure.h"
#include "charts/figure/fonts.h"
#include "charts/figure/painter.h"
#include "charts/figure/repeated_rows.h"

namespace metaweave::charts {
namespace {

struct BandResult {
  std::string deflated;  // raw deflate pieces, each ending on a byte boundary, none final
  uLong adler = 1;
  uLong raw_length = 0;
};

// Converts one painted row (0xAARRGGBB words, alpha premultiplied) to PNG samples.
void convert_row(const uint32_t* in, int width, bool alpha, uint8_t* out) {
  if (!alpha) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = in[x];
      out[0] = static_cast<uint8_t>(p >> 16);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p);
      out += 3;
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    const uint32_t p = in[x];
    const uint32_t a = p >> 24;
    if (a == 255) {
      out[0] = static_cast<uint8_t>(p >> 16);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p);
    } else if (a == 0) {
      out[0] = out[1] = out[2] = 0;
    } else {
      // PNG stores straight alpha: undo the premultiplication, rounding to nearest.
      out[0] = static_cast<uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
      out[1] = static_cast<uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
      out[2] = static_cast<uint8_t>(((p & 0xff) * 255 + a / 2) / a);
    }
    out[3] = static_cast<uint8_t>(a);
    out += 4;
  }
}

// Writes the filter byte and the filtered row. The adaptive choice is the usual one of picking
// the filter whose output has the smallest sum of absolute signed bytes.
void filter_row(const uint8_t* row, const uint8_t* above, size_t n, int bpp, bool adaptive,
                uint8_t* out) {
  uint8_t* filtered = out + 1;
  uint64_t up_cost = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t d = static_cast<uint8_t>(row[i] - above[i]);
    filtered[i] = d;
    up_cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(d)));
  }
  out[0] = 2;  // Up
  // A row that repeats the one above is the common case in charts: nothing beats all zeros.
  if (!adaptive || up_cost == 0) return;
  const size_t step = static_cast<size_t>(bpp);
  uint64_t sub_cost = 0, none_cost = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t d = static_cast<uint8_t>(row[i] - (i >= step ? row[i - step] : 0));
    sub_cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(d)));
    none_cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(row[i])));
  }
  if (sub_cost < up_cost && sub_cost <= none_cost) {
    out[0] = 1;  // Sub
    for (size_t i = 0; i < n; ++i)
      filtered[i] = static_cast<uint8_t>(row[i] - (i >= step ? row[i - step] : 0));
  } else if (none_cost < up_cost) {
    out[0] = 0;  // None
    std::memcpy(filtered, row, n);
  }
}

class BandPainter {
 public:
  BandPainter(const Figure& fig, int rows, const PngOptions& options)
      : fig_(fig),
        width_(fig.pixel_width()),
        alpha_(fig.transparent),
        bpp_(alpha_ ? 4 : 3),
        options_(options),
        // One extra row on top: the first row of a band is filtered against the row above it.
        image_(width_, rows + 1,
               alpha_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
    if (image_.isNull()) throw ChartError("not enough memory for a chart band");
    const int dpm = static_cast<int>(std::lround(fig.dpi / 0.0254));
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    row_bytes_ = static_cast<size_t>(width_) * bpp_;
    above_.resize(row_bytes_);
    current_.resize(row_bytes_);
    std::string repeated(row_bytes_ + 1, '\0');
    repeated[0] = 2;
    repeated_row_adler_ = libdeflate_adler32(1, repeated.data(), repeated.size());
  }
  ~BandPainter() {
    if (zs_ready_) deflateEnd(&zs_);
  }
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;

  BandResult run(int first_row, int rows) {
    const int top = std::max(0, first_row - 1);
    if (alpha_) image_.fill(Qt::transparent);
    {
      QPainter painter(&image_);
      painter.translate(0, -top);
      paint_figure(fig_, painter, QRectF(0, top, width_, rows + 1));
    }
    const size_t stride = row_bytes_ + 1;
    filtered_.resize(stride * rows);
    repeats_.assign(static_cast<size_t>(rows), false);
    auto* out = reinterpret_cast<uint8_t*>(filtered_.data());
    if (first_row == 0)
      std::fill(above_.begin(), above_.end(), 0);
    else
      convert_row(reinterpret_cast<const uint32_t*>(image_.constScanLine(0)), width_, alpha_,
                  above_.data());
    const int offset = first_row - top;
    const size_t line_bytes = static_cast<size_t>(width_) * 4;
    for (int r = 0; r < rows; ++r, out += stride) {
      const uchar* line = image_.constScanLine(r + offset);
      // A row equal to the one above filters to zeros under Up; no need to convert it.
      if (first_row + r > 0 &&
          std::memcmp(line, image_.constScanLine(r + offset - 1), line_bytes) == 0) {
        repeats_[static_cast<size_t>(r)] = true;  // its bytes are written only if zlib needs them
        continue;                                 // above_ already holds this row
      }
      convert_row(reinterpret_cast<const uint32_t*>(line), width_, alpha_, current_.data());
      filter_row(current_.data(), above_.data(), row_bytes_, bpp_, options_.adaptive_filter, out);
      std::swap(above_, current_);
    }
    return deflate_band(rows);
  }

 private:
  // Compresses the band's filtered rows: runs of repeated rows with the cheap block of
  // repeated_rows.h, everything else with zlib. Every piece ends on a byte boundary without
  // ending the stream, so pieces and bands can simply be laid one after the other.
  BandResult deflate_band(int rows) {
    BandResult result;
    const size_t stride = row_bytes_ + 1;
    result.raw_length = static_cast<uLong>(stride * static_cast<size_t>(rows));
    result.adler = 1;
    constexpr int kShortestRun = 4;  // shorter runs cost less inside the zlib piece
    int r = 0;
    while (r < rows) {
      int end = r;
      if (options_.own_repeats && repeats_[static_cast<size_t>(r)]) {
        while (end < rows && repeats_[static_cast<size_t>(end)]) ++end;
        if (end - r >= kShortestRun) {
          append_repeated_rows(result.deflated, row_bytes_, static_cast<size_t>(end - r));
          for (int k = r; k < end; ++k)
            result.adler =
                adler32_combine(result.adler, repeated_row_adler_, static_cast<z_off_t>(stride));
          r = end;
          continue;
        }
      }
      // A zlib piece runs up to the next long enough run of repeated rows.
      end = r;
      while (end < rows) {
        int run = 0;
        while (options_.own_repeats && end + run < rows && repeats_[static_cast<size_t>(end + run)])
          ++run;
        if (run >= kShortestRun) break;
        end += std::max(run, 1);
      }
      char* piece = filtered_.data() + stride * static_cast<size_t>(r);
      for (int k = r; k < end; ++k) {
        if (!repeats_[static_cast<size_t>(k)]) continue;
        char* row = filtered_.data() + stride * static_cast<size_t>(k);
        row[0] = 2;  // Up
        std::memset(row + 1, 0, row_bytes_);
      }
      const size_t length = stride * static_cast<size_t>(end - r);
      // libdeflate's checksum uses the vector unit: several times faster than zlib's.
      result.adler = adler32_combine(result.adler, libdeflate_adler32(1, piece, length),
                                     static_cast<z_off_t>(length));
      deflate_piece(piece, length, result.deflated);
      r = end;
    }
    return result;
  }

  void deflate_piece(const char* data, size_t length, std::string& out) {
    // One compressor per worker, reset for each piece: starting a new one would allocate and
    // clear its tables every time.
    if (!zs_ready_) {
      if (deflateInit2(&zs_, options_.level, Z_DEFLATED, -15, 9,
                       options_.run_length ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        throw ChartError("cannot start the PNG compressor");
      zs_ready_ = true;
    } else {
      deflateReset(&zs_);
    }
    out_.resize(deflateBound(&zs_, static_cast<uLong>(length)) + 16);
    zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs_.avail_in = static_cast<uInt>(length);
    zs_.next_out = reinterpret_cast<Bytef*>(out_.data());
    zs_.avail_out = static_cast<uInt>(out_.size());
    // A sync flush ends on a byte boundary and leaves the stream open.
    const int rc = deflate(&zs_, Z_SYNC_FLUSH);
    if (rc != Z_OK || zs_.avail_in != 0) throw ChartError("the PNG compressor failed");
    out.append(out_.data(), out_.size() - zs_.avail_out);
  }

  const Figure& fig_;
  int width_;
  bool alpha_;
  int bpp_;
  PngOptions options_;
  QImage image_;
  size_t row_bytes_ = 0;
  std::vector<uint8_t> above_, current_;
  std::string filtered_;
  std::vector<bool> repeats_;
  uLong repeated_row_adler_ = 1;
  z_stream zs_{};
  bool zs_ready_ = false;
  std::vector<char> out_;
};

void put_u32(QByteArray& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(b, 4);
}

void put_chunk(QByteArray& out, const char* type, const char* data, size_t length) {
  put_u32(out, static_cast<uint32_t>(length));
  const qsizetype start = out.size();
  out.append(type, 4);
  if (length > 0) out.append(data, static_cast<qsizetype>(length));
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.constData() + start),
                          static_cast<uInt>(length + 4));
  put_u32(out, static_cast<uint32_t>(crc));
}

}  // namespace

QByteArray encode_png(const Figure& fig, const PngOptions& options) {
  ensure_chart_fonts();  // on this thread, before the workers need it
  const int width = fig.pixel_width(), height = fig.pixel_height();
  const bool alpha = fig.transparent;
  const int rows =
      options.band_rows > 0
          ? options.band_rows
          : std::max(16, static_cast<int>((3u << 20) / (static_cast<unsigned>(width) * 4u)));
  const int bands = (height + rows - 1) / rows;
  int threads =
      options.threads > 0
          ? options.threads
          : static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  threads = std::clamp(threads, 1, bands);

  std::vector<BandResult> results(static_cast<size_t>(bands));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex failure_lock;
  std::exception_ptr failure;
  auto work = [&] {
    try {
      BandPainter band(fig, rows, options);
      for (int b = next++; b < bands; b = next++) {
        if (failed) break;
        const int first = b * rows;
        results[static_cast<size_t>(b)] = band.run(first, std::min(rows, height - first));
      }
    } catch (...) {
      std::lock_guard lock(failure_lock);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  char ihdr[13];
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  for (int i = 0; i < 4; ++i) {
    ihdr[i] = static_cast<char>(w >> (24 - 8 * i));
    ihdr[4 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  ihdr[8] = 8;                         // bits per sample
  ihdr[9] = alpha ? 6 : 2;             // RGBA or RGB
  ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filtering, no interlace
  put_chunk(png, "IHDR", ihdr, sizeof ihdr);

  char phys[9];
  const uint32_t dpm = static_cast<uint32_t>(std::lround(fig.dpi / 0.0254));
  for (int i = 0; i < 4; ++i) phys[i] = phys[4 + i] = static_cast<char>(dpm >> (24 - 8 * i));
  phys[8] = 1;  // unit: metre
  put_chunk(png, "pHYs", phys, sizeof phys);

  std::string stream = "\x78\x01";  // zlib header: deflate, 32 KiB window, fastest
  uLong adler = 1;
  for (const BandResult& r : results) {
    stream += r.deflated;
    adler = adler32_combine(adler, r.adler, static_cast<z_off_t>(r.raw_length));
  }
  stream.append("\x03\x00", 2);  // an empty last block closes the deflate stream
  for (int i = 0; i < 4; ++i) stream.push_back(static_cast<char>(adler >> (24 - 8 * i)));
  constexpr size_t kChunk = 1u << 20;
  for (size_t at = 0; at < stream.size(); at += kChunk)
    put_chunk(png, "IDAT", stream.data() + at, std::min(kChunk, stream.size() - at));
  put_chunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace metaweave::charts
