/*
 * Turns tables into a compact binary form and back. Writer appends bytes to a string; Reader walks
 * a string_view and throws Error at any shortfall or unknown kind. The form is the magic text, a
 * table count, then for each table its column names, its optional row label name, and its rows,
 * each row with a label and a count of cells. Every variant value starts with a kind byte. Counts
 * are base-128 varints, and doubles are their eight raw bytes, low byte first. unpack_tables reads
 * fields in exactly the order pack_tables writes them.
 */
#include "clients/core/table_bytes.h"

#include <cstdint>
#include <cstring>

#include "clients/core/error.h"

namespace metaweave {
namespace {

// Written as its nine characters with no terminator, and checked by Reader::expect against the
// same nine bytes.
constexpr std::string_view kMagic = "MWTABLES1";

// Kinds of the variants, one byte each.
enum : std::uint8_t { kMissing, kText, kNumber, kPosition, kParts, kNoLabelName, kLabelName };

class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // For 300: the low seven bits, 0x2C, go out with the high bit set as 0xAC, then 300 >> 7 = 2
  // goes out as 0x02. A zero writes a single 0x00.
  void count(std::uint64_t n) {
    // Seven bits a byte, the high bit saying more follow: most counts take one byte.
    do {
      const auto low = static_cast<std::uint8_t>(n & 0x7f);
      n >>= 7;
      byte(n ? low | 0x80 : low);
    } while (n);
  }
  void text(const std::string& s) {
    count(s.size());
    out_ += s;
  }
  // A negative value goes through its unsigned form: -1 becomes 2^64-1 and takes ten bytes.
  // Reader::whole casts it back to -1.
  void whole(long long v) { count(static_cast<std::uint64_t>(v)); }
  void real(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Low byte first whatever the host's byte order, so Reader::real rebuilds the same bits,
    // signed zero and NaN payloads included.
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint8_t byte() {
    if (at_ >= in_.size()) fail();
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t count() {
    std::uint64_t n = 0;
    // At most ten bytes (shifts 0 to 63); a tenth byte that still has the high bit set fails.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = byte();
      n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return n;
    }
    fail();
  }
  // A count of things that each take at least one byte: never more than the bytes left, so
  // that a corrupt count cannot ask for a huge allocation.
  std::size_t items() {
    const std::uint64_t n = count();
    // With 5 bytes left, a count of 6 fails.
    if (n > in_.size() - at_) fail();
    return static_cast<std::size_t>(n);
  }
  std::string text() {
    const std::size_t n = items();
    // substr cannot run past the end, because items() already bounded n by the bytes left.
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  long long whole() { return static_cast<long long>(count()); }
  double real() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void expect(std::string_view word) {
    // Near the end, substr returns fewer bytes than the word, so a cut-short input fails as a
    // mismatch.
    if (in_.substr(at_, word.size()) != word) fail();
    at_ += word.size();
  }
  bool done() const { return at_ == in_.size(); }
  [[noreturn]] static void fail() { throw Error("kept tables that cannot be read back"); }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

void write_column(Writer& w, const ColumnName& name) {
  if (const auto* text = std::get_if<std::string>(&name)) {
    w.byte(kText);
    w.text(*text);
  } else if (const auto* position = std::get_if<long long>(&name)) {
    w.byte(kPosition);
    w.whole(*position);
  } else {
    const auto& parts = std::get<std::vector<std::string>>(name);
    w.byte(kParts);
    w.count(parts.size());
    for (const std::string& part : parts) w.text(part);
  }
}

ColumnName read_column(Reader& r) {
  switch (r.byte()) {
    case kText:
      return r.text();
    case kPosition:
      return r.whole();
    case kParts: {
      // The part count goes through items(): each part needs at least its one length byte.
      std::vector<std::string> parts(r.items());
      for (std::string& part : parts) part = r.text();
      return parts;
    }
  }
  // Any other kind byte fails, including kMissing or kNumber where a column name is expected.
  Reader::fail();
}

void write_label(Writer& w, const RowLabel& label) {
  if (const auto* text = std::get_if<std::string>(&label)) {
    w.byte(kText);
    w.text(*text);
  } else {
    w.byte(kPosition);
    w.whole(std::get<long long>(label));
  }
}

RowLabel read_label(Reader& r) {
  switch (r.byte()) {
    case kText:
      return r.text();
    case kPosition:
      return r.whole();
  }
  Reader::fail();
}

void write_cell(Writer& w, const Cell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) {
    w.byte(kText);
    w.text(*text);
  } else if (const auto* number = std::get_if<Number>(&cell)) {
    w.byte(kNumber);
    w.real(number->value);
    // Both the value and the page's text are kept, so a number written "1.50" reads back with that
    // text.
    w.text(number->text);
  } else {
    w.byte(kMissing);
  }
}

Cell read_cell(Reader& r) {
  switch (r.byte()) {
    case kMissing:
      // Empty braces give std::monostate, the first alternative, which is a missing cell.
      return {};
    case kText:
      return r.text();
    case kNumber: {
      Number number;
      number.value = r.real();
      number.text = r.text();
      return number;
    }
  }
  Reader::fail();
}

}  // namespace

std::string pack_tables(const std::vector<ResultTable>& tables) {
  Writer w;
  for (char c : kMagic) w.byte(static_cast<std::uint8_t>(c));
  w.count(tables.size());
  for (const ResultTable& table : tables) {
    w.count(table.columns.size());
    for (const ColumnName& name : table.columns) write_column(w, name);
    // Separate kind bytes keep an absent name apart from an empty one.
    if (table.row_label_name) {
      w.byte(kLabelName);
      w.text(*table.row_label_name);
    } else {
      w.byte(kNoLabelName);
    }
    w.count(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      // row_labels needs an entry for every row. Each row has its own cell count, so ragged rows
      // round-trip as they are.
      write_label(w, table.row_labels[r]);
      w.count(table.rows[r].size());
      for (const Cell& cell : table.rows[r]) write_cell(w, cell);
    }
  }
  return w.take();
}

std::vector<ResultTable> unpack_tables(std::string_view bytes) {
  Reader r(bytes);
  r.expect(kMagic);
  // Each table takes at least a few bytes, so items() also bounds how many default tables are
  // allocated here.
  std::vector<ResultTable> tables(r.items());
  for (ResultTable& table : tables) {
    table.columns.resize(r.items());
    for (ColumnName& name : table.columns) name = read_column(r);
    switch (r.byte()) {
      case kLabelName:
        table.row_label_name = r.text();
        break;
      case kNoLabelName:
        break;
      default:
        Reader::fail();
    }
    const std::size_t rows = r.items();
    table.row_labels.reserve(rows);
    table.rows.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
      table.row_labels.push_back(read_label(r));
      std::vector<Cell> cells(r.items());
      for (Cell& cell : cells) cell = read_cell(r);
      table.rows.push_back(std::move(cells));
    }
  }
  // Bytes left over after the last table fail, just as a cut-short input does.
  if (!r.done()) Reader::fail();
  return tables;
}

}  // namespace metaweave
