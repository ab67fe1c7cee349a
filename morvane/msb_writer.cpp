/*
 * Encodes typed values into the msb layout and hands them to a binary_writer. Character types go
 * out as they are; the others are encoded by msb_codec into a stack buffer, singly in write_scalar
 * or in blocks in write_sequence. All output goes to the shared mDestination in call order, and
 * that order is the only structure the data has. A change of type, width or order here therefore
 * needs the same change in msb_reader.
 */
#include "morvane/msb_writer.h"

#include "morvane/binary_writer.h"
#include "morvane/impl/msb_codec.h"
#include "morvane/null_deleter.h"

namespace mv {

namespace detail {
// Encodes n values through one stack block: the destination gets 8192 bytes at a time and a rest.
template <class T>
void binary_encode_sequence(binary_writer& destination, const T* values, unsigned long n) {
    constexpr size_t width = msb_codec<T>::width;
    // Rounds down to whole values, so none straddles two writes. For 5000 shorts of width 2,
    // per_block is 4096 and the writes are 8192 and 1808 bytes.
    constexpr size_t per_block = kMsbBlockBytes / width;
    unsigned char staging[kMsbBlockBytes];
    while (n > 0) {
        const size_t count = n < per_block ? n : per_block;
        // The whole block is encoded before it is written, so the destination gets one call per
        // block instead of one per value.
        for (size_t i = 0; i < count; ++i) {
            msb_codec<T>::encode(staging + i * width, values[i]);
        }
        // Only count * width bytes are passed on, because the rest of staging is uninitialised or
        // left from the previous block. If this call throws, earlier blocks have already been
        // handed over.
        write_bytes(destination, staging, count * width);
        values += count;
        n -= count;
    }
}
}  // namespace detail

// mDestination gets a deleter that does nothing, so releasing the archive leaves the caller's
// writer intact.
msb_writer::msb_writer(binary_writer& destination) : mDestination(&destination, null_deleter()) {}

msb_writer::msb_writer(const boost::shared_ptr<binary_writer>& destination)
    : mDestination(destination) {}

template <class T>
void msb_writer::write_scalar(T value) {
    // Sized by the encoded width, which can be smaller than the type in memory, so sizeof(bytes)
    // below is exactly what the reader consumes.
    unsigned char bytes[detail::msb_codec<T>::width];
    detail::msb_codec<T>::encode(bytes, value);
    write_bytes(*mDestination, bytes, sizeof(bytes));
}

template <class T>
void msb_writer::write_sequence(const T* values, unsigned long n) {
    detail::binary_encode_sequence(*mDestination, values, n);
}

void msb_writer::write(bool value) {
    write_scalar(value);
}
void msb_writer::write(wchar_t value) {
    write_scalar(value);
}
// The address of the parameter is enough: write_bytes needs it only during the call, and one byte
// has no order to convert.
void msb_writer::write(char value) {
    write_bytes(*mDestination, &value, 1);
}
void msb_writer::write(signed char value) {
    write_bytes(*mDestination, &value, 1);
}
void msb_writer::write(unsigned char value) {
    write_bytes(*mDestination, &value, 1);
}
void msb_writer::write(short value) {
    write_scalar(value);
}
void msb_writer::write(unsigned short value) {
    write_scalar(value);
}
void msb_writer::write(int value) {
    write_scalar(value);
}
void msb_writer::write(unsigned int value) {
    write_scalar(value);
}
// Values beyond 32 bits do not survive: 4294967301 is stored as 5. Lengths that may be larger
// belong in write_size.
void msb_writer::write(long value) {
    write_scalar(value);
}
void msb_writer::write(unsigned long value) {
    write_scalar(value);
}
void msb_writer::write(float value) {
    write_scalar(value);
}
// Precision is lost beyond what a float holds: 16777217 is stored as 16777216.
void msb_writer::write(double value) {
    write_scalar(value);
}

void msb_writer::write_array(const bool* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const wchar_t* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const char* values, unsigned long n) {
    write_bytes(*mDestination, values, n);
}
void msb_writer::write_array(const signed char* values, unsigned long n) {
    write_bytes(*mDestination, values, n);
}
void msb_writer::write_array(const unsigned char* values, unsigned long n) {
    write_bytes(*mDestination, values, n);
}
void msb_writer::write_array(const short* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const unsigned short* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const int* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const unsigned int* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const long* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const unsigned long* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const float* values, unsigned long n) {
    write_sequence(values, n);
}
void msb_writer::write_array(const double* values, unsigned long n) {
    write_sequence(values, n);
}

void msb_writer::write_size(unsigned long size) {
    unsigned char bytes[8];
    // The copy makes the shift by 32 valid even where unsigned long has 32 bits. A size of
    // 5000000000 gives the words 1 and 705032704, high word first.
    const uint64_t value = size;
    detail::store_be32(bytes, static_cast<uint32_t>(value >> 32));
    detail::store_be32(bytes + 4, static_cast<uint32_t>(value));
    write_bytes(*mDestination, bytes, 8);
}

// Neither the length nor a terminator is stored, so the reader must learn n some other way, such
// as a preceding write_size.
void msb_writer::write_text(const char* text, unsigned long n) {
    write_bytes(*mDestination, text, n);
}

void msb_writer::write_text(const wchar_t* text, unsigned long n) {
    write_sequence(text, n);
}

// This archive has nothing pending of its own; the call only passes the request on to the
// destination.
void msb_writer::flush() {
    mDestination->flush();
}

}  // namespace mv
