/*
 * Turns the bytes of a .vox file into a VoxFile, or logs the first problem with its byte offset
 * and answers nullopt. Load reads the whole file into memory and hands it to Parse, which runs a
 * Parser that checks the header, walks the chunks directly inside MAIN and passes each known body
 * to its reader. The readers share pendingSize_: a SIZE chunk sets it, and the next XYZI chunk
 * consumes it to make one model. The raw byte reads check no bounds, so lengths must be tested
 * before them.
 */
#include "engine/voxel/VoxFile.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 8;       // "VOX " + version
constexpr std::size_t kChunkHeaderBytes = 12;  // id + content length + children length

// Assembles the value lowest byte first, whatever the host's byte order: the bytes 0x10, 0x01, 0,
// 0 give 0x0110, or 272. The caller must have made sure that at + 3 lies inside the span.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool IdIs(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view id) {
  for (std::size_t i = 0; i < 4; ++i)
    if (bytes[at + i] != static_cast<std::uint8_t>(id[i])) return false;
  return true;
}

// Chunk ids come from the file, so unprintable bytes are shown as '?'.
std::string PrintableId(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::string id;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = static_cast<char>(bytes[at + i]);
    id += (c >= 32 && c < 127) ? c : '?';
  }
  return id;
}

// Holds views, not copies, of the bytes and the name, so both must outlive it. It serves a single
// run, because Run moves the result out.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, std::string_view name) : bytes_(bytes), name_(name) {}

  std::optional<VoxFile> Run() {
    if (!ReadFile()) return std::nullopt;
    return std::move(file_);
  }

 private:
  bool ReadFile() {
    if (bytes_.size() < kHeaderBytes || !IdIs(bytes_, 0, "VOX "))
      return Fail("not a .vox file (no \"VOX \" header)", 0);
    file_.version = static_cast<int>(ReadU32(bytes_, 4));
    // Set before the chunks are walked, so that an RGBA chunk can overwrite it and a file without
    // one keeps it.
    file_.palette = VoxFile::DefaultPalette();

    std::size_t at = kHeaderBytes;
    if (bytes_.size() - at < kChunkHeaderBytes) return Fail("truncated before the MAIN chunk", at);
    if (!IdIs(bytes_, at, "MAIN")) return Fail("first chunk is '" + PrintableId(bytes_, at) + "', not MAIN", at);
    // Lengths are widened to 64 bits so that adding two of them cannot wrap past the size check.
    // MAIN's own content is skipped, and bytes after its children are ignored.
    std::uint64_t content = ReadU32(bytes_, at + 4);
    std::uint64_t children = ReadU32(bytes_, at + 8);
    std::uint64_t childrenBegin = at + kChunkHeaderBytes + content;
    if (childrenBegin + children > bytes_.size()) return Fail("MAIN chunk runs past the end of the file", at);
    if (!ReadChildren(static_cast<std::size_t>(childrenBegin), static_cast<std::size_t>(childrenBegin + children)))
      return false;
    if (pendingSize_) return Fail("SIZE chunk without its XYZI chunk", pendingSizeAt_);
    if (file_.models.empty()) return Fail("holds no model", at);
    return true;
  }

  bool Fail(const std::string& why, std::size_t at) {
    Log::Error("VoxFile " + std::string(name_) + ": " + why + " (byte " + std::to_string(at) + ")");
    return false;
  }

  // Needs `end` to lie within bytes_, which the check on MAIN ensures. Each pass moves on by at
  // least the 12 header bytes, so the loop ends even when chunks are empty.
  bool ReadChildren(std::size_t at, std::size_t end) {
    while (at < end) {
      if (end - at < kChunkHeaderBytes) return Fail("chunk header cut off", at);
      std::uint64_t content = ReadU32(bytes_, at + 4);
      std::uint64_t children = ReadU32(bytes_, at + 8);
      if (at + kChunkHeaderBytes + content + children > end)
        return Fail("chunk '" + PrintableId(bytes_, at) + "' runs past its parent", at);
      std::span<const std::uint8_t> body = bytes_.subspan(at + kChunkHeaderBytes, static_cast<std::size_t>(content));
      bool ok = true;
      if (IdIs(bytes_, at, "SIZE")) ok = ReadSize(body, at);
      else if (IdIs(bytes_, at, "XYZI")) ok = ReadVoxels(body, at);
      else if (IdIs(bytes_, at, "RGBA")) ok = ReadPalette(body, at);
      if (!ok) return false;
      // Children of other chunks carry nothing this reader needs.
      at += static_cast<std::size_t>(kChunkHeaderBytes + content + children);
    }
    return true;
  }

  bool ReadSize(std::span<const std::uint8_t> body, std::size_t at) {
    if (pendingSize_) return Fail("SIZE chunk without its XYZI chunk", pendingSizeAt_);
    if (body.size() < 12) return Fail("SIZE chunk shorter than 12 bytes", at);
    Vector3Int size;
    int* axes[3] = {&size.x, &size.y, &size.z};
    for (int i = 0; i < 3; ++i) {
      std::uint32_t v = ReadU32(body, static_cast<std::size_t>(i) * 4);
      // Compared while still unsigned, so a huge value cannot turn negative in the cast to int.
      if (v < 1 || v > static_cast<std::uint32_t>(VoxFile::kMaxModelEdge))
        return Fail("model size " + std::to_string(v) + " outside 1.." + std::to_string(VoxFile::kMaxModelEdge), at);
      *axes[i] = static_cast<int>(v);
    }
    pendingSize_ = size;
    pendingSizeAt_ = at;
    return true;
  }

  bool ReadVoxels(std::span<const std::uint8_t> body, std::size_t at) {
    if (!pendingSize_) return Fail("XYZI chunk without a SIZE chunk before it", at);
    if (body.size() < 4) return Fail("XYZI chunk shorter than its count", at);
    std::uint64_t count = ReadU32(body, 0);
    // Divides the space instead of multiplying the count: a 16-byte body has room for (16 - 4) / 4
    // = 3 voxels. This must come before the reserve, or a false count could ask for a huge
    // allocation. Spare bytes after the voxels are accepted.
    if (count > (body.size() - 4) / 4)
      return Fail("XYZI count " + std::to_string(count) + " exceeds the chunk length", at);
    VoxModel model;
    model.size = *pendingSize_;
    model.voxels.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t v = 4 + i * 4;
      VoxVoxel voxel{body[v], body[v + 1], body[v + 2], body[v + 3]};
      // Coordinates are single bytes, so on an axis of 256 cells every value passes, while on one
      // of 10 cells 9 is the last.
      if (voxel.x >= model.size.x || voxel.y >= model.size.y || voxel.z >= model.size.z)
        return Fail("voxel " + std::to_string(i) + " lies outside its model", at);
      if (voxel.colorIndex == 0) return Fail("voxel " + std::to_string(i) + " has colour index 0", at);
      model.voxels.push_back(voxel);
    }
    file_.models.push_back(std::move(model));
    // Makes the next XYZI chunk need a SIZE of its own.
    pendingSize_.reset();
    return true;
  }

  bool ReadPalette(std::span<const std::uint8_t> body, std::size_t at) {
    if (body.size() < 256 * 4) return Fail("RGBA chunk shorter than 1024 bytes", at);
    // Entry k of the chunk is colour index k + 1; the last entry has no index.
    for (std::size_t k = 0; k < 255; ++k)
      file_.palette[k + 1] = {body[k * 4], body[k * 4 + 1], body[k * 4 + 2], body[k * 4 + 3]};
    file_.palette[0] = {0, 0, 0, 0};
    file_.hasPaletteChunk = true;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::string_view name_;
  VoxFile file_;
  std::optional<Vector3Int> pendingSize_;
  std::size_t pendingSizeAt_ = 0;
};

}  // namespace

std::optional<VoxFile> VoxFile::Parse(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  return Parser(bytes, sourceName).Run();
}

std::optional<VoxFile> VoxFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("VoxFile " + path + ": cannot open the file");
    return std::nullopt;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error("VoxFile " + path + ": read failed");
    return std::nullopt;
  }
  return Parse(bytes, path);
}

std::array<Color32, 256> VoxFile::DefaultPalette() {
  // A 6 x 6 x 6 cube in steps of 0x33 without black (blue fastest, red slowest), then
  // ramps of ten shades of red, green, blue and grey.
  std::array<Color32, 256> palette{};
  palette[0] = {0, 0, 0, 0};
  // Index 1 becomes white, since the loops count down from 5 * 0x33 = 255. The cube fills 216 - 1
  // = 215 entries, 1 to 215, and the ramps add 4 * 10 = 40, ending exactly at 255.
  std::size_t i = 1;
  for (int r = 5; r >= 0; --r)
    for (int g = 5; g >= 0; --g)
      for (int b = 5; b >= 0; --b)
        if (r + g + b > 0)
          palette[i++] = {static_cast<std::uint8_t>(r * 0x33), static_cast<std::uint8_t>(g * 0x33),
                          static_cast<std::uint8_t>(b * 0x33), 255};
  constexpr std::uint8_t kRamp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  for (int channel = 0; channel < 4; ++channel)
    for (std::uint8_t v : kRamp) {
      std::uint8_t r = (channel == 0 || channel == 3) ? v : 0;
      std::uint8_t g = (channel == 1 || channel == 3) ? v : 0;
      std::uint8_t b = (channel == 2 || channel == 3) ? v : 0;
      palette[i++] = {r, g, b, 255};
    }
  return palette;
}

}  // namespace engine
