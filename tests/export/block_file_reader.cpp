// Test-side block file reader: whole-file inflate and block walk.
#include "tests/export/block_file_reader.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <zlib.h>

namespace qeltest {

namespace {

// Inflates the whole zlib stream in 64 KiB output steps. Each step's output is appended even when
// inflate then fails, so a truncated or corrupt file still yields the prefix that could be
// decoded. complete becomes true only when the stream ends and no input bytes are left over.
std::vector<std::uint8_t> InflateAll(const std::string& raw, bool& complete)
{
    std::vector<std::uint8_t> out;
    complete = false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return out;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    std::vector<std::uint8_t> chunk(1 << 16);
    for (;;) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        const int code = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        if (code == Z_STREAM_END) {
            complete = z.avail_in == 0; // nothing may follow the stream
            break;
        }
        // Any other code stops the loop with complete still false. This includes running out of
        // input before the stream end, or bad data.
        if (code != Z_OK) {
            break;
        }
    }
    inflateEnd(&z);
    return out;
}

} // namespace

BlockFileContent ReadBlockFile(const std::string& path)
{
    return ReadBlockBytes(ReadWholeFile(path));
}

// Walks the inflated bytes as records of a 2-byte little-endian type, a 2-byte little-endian
// length and then that many payload bytes. For example, 05 00 02 00 AA BB gives one block of type
// 5 with payload AA BB, and walkComplete is true.
BlockFileContent ReadBlockBytes(const std::string& raw)
{
    BlockFileContent content;
    content.raw = raw;
    content.inflated = InflateAll(content.raw, content.streamComplete);
    const std::vector<std::uint8_t>& data = content.inflated;
    std::size_t pos = 0;
    // Fewer than 4 bytes left ends the walk, and walkComplete is then true only if none were left.
    // Because the loop keeps pos at most data.size(), the subtraction cannot wrap.
    while (data.size() - pos >= 4) {
        BlockRecord block;
        block.type = static_cast<std::uint16_t>(data[pos] | data[pos + 1] << 8);
        const std::size_t length = static_cast<std::size_t>(data[pos + 2] | data[pos + 3] << 8);
        pos += 4;
        // A length running past the data returns at once. walkComplete stays false, and the blocks
        // walked so far are kept.
        if (data.size() - pos < length) {
            return content;
        }
        block.payload.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                             data.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
        content.blocks.push_back(std::move(block));
    }
    content.walkComplete = pos == data.size();
    return content;
}

std::string ZlibCompress(const std::vector<std::uint8_t>& bytes)
{
    // compressBound gives the worst-case size for the buffer. compress overwrites size with the
    // real length, which the later resize uses.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) {
        ADD_FAILURE() << "zlib refused to compress";
        return {};
    }
    out.resize(size);
    return out;
}

std::vector<std::uint16_t> BlockTypes(const BlockFileContent& content)
{
    std::vector<std::uint16_t> types;
    for (const BlockRecord& block : content.blocks) {
        types.push_back(block.type);
    }
    return types;
}

// Builds the value little-endian from count bytes at FPos, so count must stay at most 8 to fit the
// shifts. An overrun records a nonfatal failure and moves to the end, so AtEnd then holds and
// String stops reading.
std::uint64_t PayloadCursor::Take(std::size_t count)
{
    if (Remaining() < count) {
        ADD_FAILURE() << "payload read of " << count << " bytes at " << FPos << " runs past its end ("
                      << FPayload.size() << ")";
        FPos = FPayload.size();
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value |= static_cast<std::uint64_t>(FPayload[FPos + i]) << (8 * i);
    }
    FPos += count;
    return value;
}

std::uint16_t PayloadCursor::Word()
{
    return static_cast<std::uint16_t>(Take(2));
}

std::int16_t PayloadCursor::Smallint()
{
    return static_cast<std::int16_t>(Take(2));
}

std::int32_t PayloadCursor::Longint()
{
    return static_cast<std::int32_t>(Take(4));
}

std::uint32_t PayloadCursor::SingleBits()
{
    return static_cast<std::uint32_t>(Take(4));
}

float PayloadCursor::Single()
{
    // bit_cast reuses the four stored bytes unchanged as the float's representation, with no
    // numeric conversion.
    return std::bit_cast<float>(SingleBits());
}

double PayloadCursor::Double()
{
    return std::bit_cast<double>(Take(8));
}

std::string PayloadCursor::String()
{
    // The 2-byte length prefix is followed by that many single bytes. A length longer than the
    // payload stops at the end instead of failing, giving the bytes that are present.
    const std::size_t length = Word();
    std::string text;
    for (std::size_t i = 0; i < length && !AtEnd(); ++i) {
        text += static_cast<char>(Take(1));
    }
    return text;
}

} // namespace qeltest
