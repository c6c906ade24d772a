#pragma once

#include <cstddef>
#include <string>

namespace metaweave::charts {

/// Appends to `out` one deflate block (not the last of its stream) holding `rows` PNG rows that
/// repeat the row above them: each the Up filter byte followed by `row_bytes` zeros. The block
/// ends with an empty stored block, so `out` ends on a byte boundary and any deflate data may
/// follow. Cheaper than a general compressor by far, and smaller than most: about two bits per
/// 258 zeros. `row_bytes` must be at least 1.
void append_repeated_rows(std::string& out, size_t row_bytes, size_t rows);

}  // namespace metaweave::charts
