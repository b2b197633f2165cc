// A result's bytes: fixed-width fields in the machine's byte order, strings and rows
// preceded by their counts, each metric as a presence flag and a value. Both ends of a
// cluster run the same build.
#include "sweep/execute/RunResult.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace quillmere {

namespace {

// Appends fields without names or tags, so the reader has to ask for the same types in the same
// order.
class Writer {
 public:
  template <typename T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void putString(const std::string& text) {
    put<std::uint64_t>(text.size());
    bytes_ += text;
  }
  void putMetrics(const MetricValues& metrics) {
    for (const MetricValue& metric : metrics) {
      // An absent metric still writes a value, so each one takes the same number of bytes and the
      // reader needs no branch to stay aligned with the fields.
      put(metric.has_value());
      put(metric.value_or(0.0));
    }
  }
  template <typename Row>
  void putRows(const std::vector<Row>& rows) {
    // Rows go out as a memory image, padding included, so a row type must stay free of strings,
    // vectors and other owning members.
    put<std::uint64_t>(rows.size());
    bytes_.append(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(Row));
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads by shrinking a view from the front. It does not own the bytes, which must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  T get() {
    T value;
    // Fields follow strings of arbitrary length and may be unaligned, so they are copied out
    // rather than read in place.
    std::memcpy(&value, take(sizeof value), sizeof value);
    return value;
  }
  std::string getString() {
    const auto size = get<std::uint64_t>();
    // take checks the size before the string is built, so a false length throws instead of reading
    // past the end.
    return std::string(take(size), size);
  }
  MetricValues getMetrics() {
    MetricValues metrics;
    for (MetricValue& metric : metrics) {
      const bool present = get<bool>();
      const double value = get<double>();
      if (present) metric = value;
    }
    return metrics;
  }
  template <typename Row>
  std::vector<Row> getRows() {
    const auto count = get<std::uint64_t>();
    // Dividing avoids the wrap that count * sizeof(Row) could have, and the check comes before the
    // vector is allocated. With 80 bytes left and 40-byte rows, a count of 3 fails.
    if (count > bytes_.size() / sizeof(Row)) fail();
    std::vector<Row> rows(count);
    const char* bytes = take(count * sizeof(Row));
    // An empty vector's data may be null, which memcpy does not accept even for zero bytes.
    if (count > 0) std::memcpy(rows.data(), bytes, count * sizeof(Row));
    return rows;
  }
  bool atEnd() const { return bytes_.empty(); }

 private:
  [[noreturn]] static void fail() {
    throw std::runtime_error("a run result's bytes are cut short");
  }
  const char* take(std::uint64_t size) {
    if (size > bytes_.size()) fail();
    const char* start = bytes_.data();
    bytes_.remove_prefix(size);
    return start;
  }
  std::string_view bytes_;
};

}  // namespace

// The field order is the format: a field added or moved here needs the same change in
// decodeRunResult.
std::string encode(const RunResult& result) {
  Writer out;
  out.put(result.run);
  out.put(result.point);
  out.put(result.replicate);
  out.put(result.seed);
  out.put(result.failed);
  out.putString(result.message);
  out.put(result.seconds);
  out.putString(result.host);
  out.putMetrics(result.metrics);
  out.putRows(result.series);
  out.putRows(result.groups);
  return out.take();
}

RunResult decodeRunResult(std::string_view bytes) {
  Reader in(bytes);
  RunResult result;
  // The types are spelled out and must match the widths of the members that encode wrote.
  result.run = in.get<std::int64_t>();
  result.point = in.get<std::int32_t>();
  result.replicate = in.get<std::int32_t>();
  result.seed = in.get<std::int32_t>();
  result.failed = in.get<bool>();
  result.message = in.getString();
  result.seconds = in.get<double>();
  result.host = in.getString();
  result.metrics = in.getMetrics();
  result.series = in.getRows<SeriesRow>();
  result.groups = in.getRows<GroupRow>();
  // Leftover bytes mean that the two sides disagree about the fields.
  if (!in.atEnd()) throw std::runtime_error("a run result's bytes run on past its end");
  return result;
}

}  // namespace quillmere
