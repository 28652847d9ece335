#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel::sim {

// Reads a report field by field in wire order (multi-byte values little-endian). Reading past the end
// gives 0 and clears ok(), so a short report decodes to a clear refusal instead of a stray read.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8() {
        if (position_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[position_++];
    }
    std::uint16_t U16() {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    // The next `count` bytes, shorter when the report ends first (and ok() is then false).
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        if (count > available) ok_ = false;
        const auto taken = bytes_.subspan(position_ < bytes_.size() ? position_ : bytes_.size(),
                                          count < available ? count : available);
        position_ += taken.size();
        return taken;
    }

    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// Writes a report field by field into a fixed buffer; what does not fit is dropped and clears ok().
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    ByteWriter& U8(std::uint8_t value) {
        if (position_ < bytes_.size()) {
            bytes_[position_] = value;
        } else {
            ok_ = false;
        }
        ++position_;
        return *this;
    }
    ByteWriter& U16(std::uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
    ByteWriter& Bytes(std::span<const std::uint8_t> values) {
        for (const std::uint8_t value : values) U8(value);
        return *this;
    }

    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }

private:
    std::span<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace vantrel::sim
