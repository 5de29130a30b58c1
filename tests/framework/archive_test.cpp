#include "framework/archive/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "support/archive_bytes.h"

namespace qv {
namespace {

using test::HandBytes;

struct Leaf : ArchiveObject {
  static const RuntimeClass kClass;
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override { archive.WriteByte(value); }
  void Deserialize(ArchiveReader& archive) override { value = archive.ReadByte(); }
  std::uint8_t value = 7;
};
constinit const RuntimeClass Leaf::kClass = RuntimeClass::Of<Leaf>("Leaf", 1);

struct Twig : Leaf {
  static const RuntimeClass kClass;
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
};
constinit const RuntimeClass Twig::kClass = RuntimeClass::Of<Twig>("Twig", 2);

// Its record is a byte, then a shared object (for 's') or another Nest (for 'o').
struct Nest : ArchiveObject {
  static const RuntimeClass kClass;
  const RuntimeClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(ArchiveWriter& archive) const override { archive.WriteByte(0); }
  void Deserialize(ArchiveReader& archive) override {
    const std::uint8_t kind = archive.ReadByte();
    if (kind == 's') archive.ReadShared();
    if (kind == 'o') archive.ReadOwned<Nest>();
  }
};
constinit const RuntimeClass Nest::kClass = RuntimeClass::Of<Nest>("Nest", 1);

// An archive as a file gives it: `size` of its bytes (all, unless it is cut short), in the pieces
// that the reader asks for.
class PieceSource {
 public:
  explicit PieceSource(const Bytes& bytes, std::size_t size = SIZE_MAX)
      : bytes_(bytes), size_(std::min(size, bytes.size())) {}

  ArchiveReader Reader(std::size_t piece) {
    return {size_,
            [this](std::span<std::uint8_t> into) {
              if (into.size() > size_ - at_) throw std::logic_error("Read past the end");
              std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), into.size(),
                          into.begin());
              at_ += into.size();
              largest_ = std::max(largest_, into.size());
            },
            piece};
  }
  std::size_t Largest() const { return largest_; }

 private:
  const Bytes& bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t largest_ = 0;
};

class ArchiveTest : public testing::Test {
 protected:
  ArchiveTest() {
    for (const RuntimeClass* c : {&Leaf::kClass, &Twig::kClass, &Nest::kClass}) {
      RegisterRuntimeClass(*c);
    }
  }

  ArchiveWriter writer_;
};

TEST_F(ArchiveTest, NumbersAreLittleEndian) {
  writer_.WriteWord(0x1234);
  writer_.WriteInt(-2);
  writer_.WriteDouble(1.5);
  EXPECT_EQ(writer_.Data(),
            (Bytes{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  ArchiveReader reader(writer_.Data());
  EXPECT_EQ(reader.ReadWord(), 0x1234);
  EXPECT_EQ(reader.ReadInt(), -2);
  EXPECT_EQ(reader.ReadDouble(), 1.5);
  EXPECT_THROW(reader.ReadByte(), ArchiveException);
}

TEST_F(ArchiveTest, StringLengthsWidenAtEachBoundary) {
  const std::pair<std::size_t, Bytes> cases[] = {{0, {0}},
                                                 {254, {0xFE}},
                                                 {255, {0xFF, 0xFF, 0}},
                                                 {0xFFFD, {0xFF, 0xFD, 0xFF}},
                                                 {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
                                                 {0x10000, {0xFF, 0xFF, 0xFF, 0, 0, 1, 0}}};
  for (const auto& [length, prefix] : cases) {
    const std::string text(length, '\xE9');
    const Bytes expected = HandBytes().Then(prefix).Text(text);
    ArchiveWriter writer;
    writer.WriteString(text);
    EXPECT_TRUE(writer.Data() == expected) << length;
    EXPECT_TRUE(ArchiveReader(expected).ReadString() == text) << length;
  }
}

TEST_F(ArchiveTest, ListCountsWidenAtTheirBoundary) {
  const std::pair<std::size_t, Bytes> cases[] = {
      {0, {0, 0}}, {0xFFFE, {0xFE, 0xFF}}, {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}}};
  for (const auto& [count, prefix] : cases) {
    const Bytes expected = HandBytes().Then(prefix).Then(Bytes(count));
    ArchiveWriter writer;
    writer.WriteStringList(std::vector<std::string>(count));
    EXPECT_TRUE(writer.Data() == expected) << count;
    EXPECT_EQ(ArchiveReader(expected).ReadStringList().size(), count);
  }
}

TEST_F(ArchiveTest, ClassesAndSharedObjectsAreWrittenOnce) {
  const auto shared = std::make_shared<Twig>();
  writer_.WriteOwned(Leaf());
  writer_.WriteOwned(Leaf());
  writer_.WriteShared(shared);
  writer_.WriteShared(nullptr);
  writer_.WriteShared(shared);
  writer_.WriteOwned(Twig());
  const Bytes expected = HandBytes()
                             .NewClass("Leaf", 1)
                             .U8({7})
                             .U16({0x8001})
                             .U8({7})
                             .NewClass("Twig", 2)
                             .U8({7})
                             .U16({0, 5, 0x8004})
                             .U8({7});
  EXPECT_EQ(writer_.Data(), expected);

  ArchiveReader reader(expected);
  reader.ReadOwned<Leaf>();
  reader.ReadOwned<Leaf>();
  const auto first = reader.ReadShared();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reader.ReadShared(), nullptr);
  EXPECT_EQ(reader.ReadShared(), first);
  EXPECT_EQ(reader.ReadOwned<Leaf>()->GetRuntimeClass().name, "Twig");
}

TEST_F(ArchiveTest, IndexesWidenAtTheirBoundary) {
  const struct {
    int classIndex;
    Bytes references;  // To the class, then to the object that follows it.
  } cases[] = {{0x7FFD, {0xFD, 0xFF, 7, 0xFE, 0x7F}},
               {0x7FFE, {0xFE, 0xFF, 7, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}},
               {0x7FFF, {0xFF, 0x7F, 0xFF, 0x7F, 0, 0x80, 7, 0xFF, 0x7F, 0, 0x80, 0, 0}}};
  for (const auto& [classIndex, references] : cases) {
    ArchiveWriter writer;
    for (int index = 2; index < classIndex; ++index) writer.WriteOwned(Leaf());
    const auto shared = std::make_shared<Twig>();
    writer.WriteShared(shared);
    const auto before = std::ssize(writer.Data());
    writer.WriteOwned(Twig());
    writer.WriteShared(shared);
    EXPECT_EQ(Bytes(writer.Data().begin() + before, writer.Data().end()), references);

    ArchiveReader reader(writer.Data());
    for (int index = 2; index < classIndex; ++index) reader.ReadOwned<Leaf>();
    const auto first = reader.ReadShared();
    reader.ReadOwned<Twig>();
    EXPECT_EQ(reader.ReadShared(), first) << classIndex;
  }
}

TEST_F(ArchiveTest, DamagedInputIsRefused) {
  using Read = void (*)(ArchiveReader&);
  const Read text = [](ArchiveReader& r) { r.ReadString(); };
  const Read list = [](ArchiveReader& r) { r.ReadStringList(); };
  const Read owned = [](ArchiveReader& r) { r.ReadOwned<Leaf>(); };
  const Read shared = [](ArchiveReader& r) { r.ReadShared(); };
  // Each case follows one sound object, which takes the indexes 1 (its class) and 2.
  const struct {
    const char* what;
    Read read;
    Bytes bytes;
  } cases[] = {
      {"short string", text, {3, 'a', 'b'}},
      {"huge string", text, Bytes(7, 0xFF)},
      {"wide string", text, HandBytes().U8({0xFF}).U16({0xFFFE}).Then(Bytes(0xFFFE))},
      {"huge list", list, Bytes(8, 0xFF)},
      {"null owned object", owned, {0, 0}},
      {"second owner", owned, {2, 0}},
      {"owned object shared", shared, {2, 0}},
      {"class as object", shared, {1, 0}},
      {"object as class", owned, {2, 0x80, 7}},
      {"class 0", owned, {0, 0x80, 7}},
      {"index ahead", shared, {3, 0}},
      {"unknown class", shared, HandBytes().NewClass("Root", 1).U8({7})},
      {"other schema", owned, HandBytes().NewClass("Twig", 1).U8({7})},
      {"unrelated class", owned, HandBytes().NewClass("Nest", 1).U8({0})},
      {"nested shared", shared, HandBytes().NewClass("Nest", 1).Text("s").U16({0x8001}).U8({7})},
      {"cycle", shared, HandBytes().NewClass("Nest", 1).Text("s").U16({4})},
  };
  for (const auto& [what, read, bytes] : cases) {
    const Bytes archive = HandBytes().NewClass("Leaf", 1).U8({7}).Then(bytes);
    ArchiveReader reader(archive);
    reader.ReadOwned<Leaf>();
    EXPECT_THROW(read(reader), ArchiveException) << what;
    PieceSource source(archive);
    ArchiveReader inPieces = source.Reader(3);
    inPieces.ReadOwned<Leaf>();
    EXPECT_THROW(read(inPieces), ArchiveException) << what << ", in pieces";
  }
}

// Strings about each length boundary and each piece, lists, objects and numbers, read back into a
// trace of what was read.
Bytes Mixed() {
  ArchiveWriter writer;
  const auto shared = std::make_shared<Twig>();
  for (const std::size_t length : {0, 3, 254, 255, 300, 0xFFFE, 0x10001, 0x30000}) {
    writer.WriteString(std::string(length, static_cast<char>('a' + length % 26)));
    writer.WriteOwned(Leaf());
    writer.WriteShared(shared);
    writer.WriteDouble(static_cast<double>(length) / 4);
  }
  writer.WriteStringList({"x", std::string(70000, 'y'), ""});
  writer.WriteOwned(Twig());
  writer.WriteShared(nullptr);
  writer.WriteDword(3);
  return writer.Data();
}

std::vector<std::string> Trace(ArchiveReader& reader) {
  std::vector<std::string> trace;
  const auto note = [&](std::string what) {
    trace.push_back(std::move(what) + " " + std::to_string(reader.Remaining()));
  };
  std::shared_ptr<ArchiveObject> first;
  for (int part = 0; part < 8; ++part) {
    const std::string text = reader.ReadString();
    note(std::to_string(text.size()) + text.substr(0, 1) + text.substr(text.size() / 2, 1));
    note(std::string(reader.ReadOwned<Leaf>()->GetRuntimeClass().name));
    const auto shared = reader.ReadShared();
    if (!first) first = shared;
    note(shared == first ? "same" : "another");
    note(std::to_string(reader.ReadDouble()));
  }
  for (const std::string& text : reader.ReadStringList()) note(std::to_string(text.size()));
  note(std::string(reader.ReadOwned<Leaf>()->GetRuntimeClass().name));
  note(reader.ReadShared() == nullptr ? "null" : "object");
  note(std::to_string(reader.ReadDword()));
  return trace;
}

// A file is read in pieces as its records are read, and gives what the bytes in memory give.
TEST_F(ArchiveTest, AnArchiveInPiecesReadsAsTheWholeDoes) {
  const Bytes bytes = Mixed();
  ArchiveReader whole(bytes);
  const std::vector<std::string> expected = Trace(whole);
  ASSERT_EQ(whole.Remaining(), 0U);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64},
                                  ArchiveReader::kSourcePiece}) {
    PieceSource source(bytes);
    ArchiveReader reader = source.Reader(piece);
    EXPECT_EQ(reader.Remaining(), bytes.size());
    EXPECT_EQ(Trace(reader), expected) << piece;
    EXPECT_EQ(reader.Remaining(), 0U);
    // Only a string larger than a piece is taken at once.
    EXPECT_LE(source.Largest(), std::max<std::size_t>(piece, 0x30000)) << piece;
  }
  PieceSource source(bytes);
  ArchiveReader reader = source.Reader(ArchiveReader::kSourcePiece);
  reader.ReadString();
  EXPECT_EQ(source.Largest(), ArchiveReader::kSourcePiece);
}

TEST_F(ArchiveTest, AnArchiveInPiecesThatIsCutShortIsRefused) {
  const Bytes bytes = Mixed();
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{300}, ArchiveReader::kSourcePiece + 1,
        bytes.size() / 2, bytes.size() - 4, bytes.size() - 1}) {
    for (const std::size_t piece : {std::size_t{3}, ArchiveReader::kSourcePiece}) {
      PieceSource source(bytes, size);
      ArchiveReader reader = source.Reader(piece);
      EXPECT_THROW(Trace(reader), ArchiveException) << size << " bytes in pieces of " << piece;
    }
  }
}

// A count is held against what is left of the file, not of the piece in hand.
TEST_F(ArchiveTest, ACountInPiecesIsCheckedAgainstTheRestOfTheArchive) {
  for (const std::uint32_t count : {0x4000U, 0x4001U, 0xFFFFFFFFU}) {
    const Bytes bytes = HandBytes().I32({count}).Then(Bytes(4 * 0x4000));
    PieceSource source(bytes);
    ArchiveReader reader = source.Reader(16);
    if (count == 0x4000U) {
      EXPECT_EQ(reader.ReadCount32(4), count);
    } else {
      EXPECT_THROW(reader.ReadCount32(4), ArchiveException) << count;
    }
  }
}

TEST_F(ArchiveTest, NestingIsBounded) {
  const auto read = [](int depth) {
    HandBytes nested = HandBytes().NewClass("Nest", 1);
    for (int level = 1; level < depth; ++level) nested.Text("o").U16({0x8001});
    const Bytes bytes = nested.U8({0});
    ArchiveReader(bytes).ReadOwned<Nest>();
  };
  EXPECT_NO_THROW(read(6));
  EXPECT_THROW(read(100'000), ArchiveException);
}

TEST_F(ArchiveTest, AnUnknownVersionIsRemembered) {
  const Bytes bytes = HandBytes().U16({2, 3, 1});
  ArchiveReader reader(bytes);
  EXPECT_EQ(reader.ReadVersion(1, 2), 2);
  EXPECT_NO_THROW(reader.RequireKnownVersions());
  EXPECT_EQ(reader.ReadVersion(1, 2), std::nullopt);
  EXPECT_EQ(reader.ReadVersion(1, 2), 1);
  EXPECT_THROW(reader.RequireKnownVersions(), ArchiveException);
}

}  // namespace
}  // namespace qv
