/*
 * Saves a set of named values to a stream, loads them back and compares. One property list, a
 * function that visits each field by name, serves saving, measuring, loading and resetting alike,
 * so the directions cannot drift apart. The helpers turn streams into strings and back, which lets
 * the tests append data, cut it short or change single bytes.
 */
#include "framework/ole/property_exchange.h"

#include <gtest/gtest.h>

#include "framework/com/com_error.h"
#include "framework/com/com_ptr.h"

namespace qv {
namespace {

// Has one field for each kind of exchange that the tests cover.
struct Sample {
  bool flag = false;
  int small = 0;
  OLE_COLOR color = 0;
  std::string text{};
  std::vector<std::byte> blob{};

  // The list captures this, so it may be used only while the sample exists. A temporary sample is
  // enough within one statement.
  PropertyList List() {
    return [this](PropertyExchange& exchange) {
      exchange.Bool("Flag", flag);
      exchange.Short("Small", small);
      exchange.Long("Color", color);
      exchange.Text("Text", text);
      exchange.Blob("Blob", blob);
    };
  }
  bool operator==(const Sample&) const = default;
};

// The values sit at awkward spots: a negative number, a colour above the signed range, a non-ASCII
// letter and a blob that starts with a zero byte.
Sample Filled() { return {true, -7, 0x8000000F, "caf\xE9", {std::byte{0}, std::byte{0xAB}}}; }

ComPtr<IStream> StreamOf(std::string_view bytes) {
  ComPtr<IStream> stream;
  ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()));
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  // Writing moves the position to the end, so it is set back for the reader.
  stream->Seek({}, STREAM_SEEK_SET, nullptr);
  return stream;
}

// Reads from the current position, at most 1000 bytes, which bounds the test data.
std::string RestOf(IStream& stream) {
  std::string bytes(1000, '\0');
  ULONG read = 0;
  stream.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes.substr(0, read);
}

std::string Saved(const PropertyList& properties) {
  const ComPtr<IStream> stream = StreamOf("");
  SaveProperties(*stream, properties);
  stream->Seek({}, STREAM_SEEK_SET, nullptr);
  return RestOf(*stream);
}

TEST(PropertyExchangeTest, AStreamGivesBackItsValuesAndLeavesWhatFollowsThem) {
  Sample original = Filled();
  const std::string bytes = Saved(original.List());
  EXPECT_EQ(StreamSizeOf(original.List()), bytes.size());

  Sample loaded;
  // The extra text stands for the next data in a shared stream; loading must stop exactly at the
  // end of its own.
  const ComPtr<IStream> stream = StreamOf(bytes + "next control");
  LoadProperties(*stream, loaded.List());
  EXPECT_EQ(loaded, original);
  EXPECT_EQ(RestOf(*stream), "next control");
}

TEST(PropertyExchangeTest, NamesThatWereNotStoredKeepTheirValues) {
  std::string text = "stored";
  const std::string bytes = Saved([&](PropertyExchange& exchange) {
    exchange.Text("Unknown", text);
    exchange.Text("Text", text);
  });
  Sample loaded = Filled();
  // Resetting visits the fields without stored values, so each keeps what it had.
  ResetProperties(loaded.List());
  EXPECT_EQ(loaded, Filled());

  // "Unknown" has no matching field and is passed over without upsetting "Text" behind it.
  LoadProperties(*StreamOf(bytes), loaded.List());
  Sample expected = Filled();
  expected.text = "stored";
  EXPECT_EQ(loaded, expected);
}

TEST(PropertyExchangeTest, ADamagedStreamChangesNothing) {
  const std::string bytes = Saved(Filled().List());
  std::vector<std::string> damaged;
  // Cuts the stream at each possible length, from empty to one byte short.
  for (std::size_t size = 0; size < bytes.size(); ++size) damaged.push_back(bytes.substr(0, size));
  // The signature, the size of the whole, the length of the first name.
  for (const int position : {0, 7, 11})
    damaged.push_back(std::string(bytes).replace(position, 1, "\x7F"));

  for (const std::string& stream : damaged) {
    Sample loaded;
    EXPECT_THROW(LoadProperties(*StreamOf(stream), loaded.List()), ComError) << stream.size();
    // Even fields that lie before the damage must stay at their defaults, so values may be
    // assigned only once the whole stream has proved readable.
    EXPECT_EQ(loaded, Sample{});
  }
}

}  // namespace
}  // namespace qv
