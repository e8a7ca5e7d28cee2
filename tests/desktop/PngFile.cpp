/*
 * Encodes an RgbImage as a minimal PNG file. Each row is prefixed with filter byte 0, and the rows
 * are zlib-compressed into a single IDAT chunk. IHDR and IEND chunks surround it, and every chunk
 * carries a big-endian length and a CRC over its type and data.
 */
#include "tests/desktop/PngFile.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tarvo::test {

namespace {

// Writes big-endian, so 0x0000012C becomes 00 00 01 2C.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC starts at the type, covering type and data but not the length.
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

void WritePng(const std::string& path, const toolkit::desktop::RgbImage& image) {
  std::vector<std::uint8_t> raw;
  // rgb is read as packed 3 bytes per pixel with no row padding; a 100-pixel row is 300 bytes, or
  // 301 with its filter byte.
  std::size_t row = static_cast<std::size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    auto begin = image.rgb.begin() + static_cast<std::ptrdiff_t>(y * row);
    raw.insert(raw.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
  }
  // compressBound is the worst case; the buffer is shrunk to the actual size once compressed.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("cannot compress " + path);
  packed.resize(packedSize);

  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(image.width));
  Put32(header, static_cast<std::uint32_t>(image.height));
  // Bit depth 8, colour type 2 (truecolour), then compression, filter and interlace all 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // One check after the write also catches a file that could not be opened.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tarvo::test
