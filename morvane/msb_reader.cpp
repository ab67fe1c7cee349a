/*
 * Decodes the msb layout from a binary_reader into typed values. Character types are copied
 * straight from the source; the other types pass through msb_codec, one at a time in read_scalar
 * or in blocks in read_sequence. Both paths draw on the shared mSource and leave its position
 * after the bytes used. As the data has no tags, calls must repeat the types and order used for
 * writing, or later values decode from the wrong bytes.
 */
#include "morvane/msb_reader.h"

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/impl/msb_codec.h"
#include "morvane/null_deleter.h"

namespace mv {

namespace detail {
// Decodes n values through one stack block: the source sees reads of 8192 bytes and one rest.
template <class T>
void binary_decode_sequence(binary_reader& source, T* values, unsigned long n) {
    constexpr size_t width = msb_codec<T>::width;
    // Only whole values fit a block, so none is split between two reads. For 5000 floats of width
    // 4, per_block is 2048 and the reads are 8192, 8192 and 3616 bytes.
    constexpr size_t per_block = kMsbBlockBytes / width;
    unsigned char staging[kMsbBlockBytes];
    // With n at 0 the source is not touched and values is not dereferenced.
    while (n > 0) {
        const size_t count = n < per_block ? n : per_block;
        // If the data ends here, values from earlier blocks are already stored, while those of
        // this block keep their old contents.
        read_bytes(source, staging, count * width);
        for (size_t i = 0; i < count; ++i) {
            values[i] = msb_codec<T>::decode(staging + i * width);
        }
        values += count;
        n -= count;
    }
}
}  // namespace detail

// The no-op deleter lets mSource hold the caller's object without ever destroying it.
msb_reader::msb_reader(binary_reader& source) : mSource(&source, null_deleter()) {}

msb_reader::msb_reader(const boost::shared_ptr<binary_reader>& source) : mSource(source) {}

template <class T>
void msb_reader::read_scalar(T& value) {
    // The width is the encoded one, not sizeof(T): a double takes 4 bytes here.
    unsigned char bytes[detail::msb_codec<T>::width];
    // Reading comes before the assignment, so a failed read leaves value unchanged.
    read_bytes(*mSource, bytes, sizeof(bytes));
    value = detail::msb_codec<T>::decode(bytes);
}

template <class T>
void msb_reader::read_sequence(T* values, unsigned long n) {
    detail::binary_decode_sequence(*mSource, values, n);
}

// bool is one byte but still goes through the codec: a raw byte other than 0 or 1 is not a valid
// bool.
void msb_reader::read(bool& value) {
    read_scalar(value);
}
void msb_reader::read(wchar_t& value) {
    read_scalar(value);
}
void msb_reader::read(char& value) {
    read_bytes(*mSource, &value, 1);
}
void msb_reader::read(signed char& value) {
    read_bytes(*mSource, &value, 1);
}
void msb_reader::read(unsigned char& value) {
    read_bytes(*mSource, &value, 1);
}
void msb_reader::read(short& value) {
    read_scalar(value);
}
void msb_reader::read(unsigned short& value) {
    read_scalar(value);
}
void msb_reader::read(int& value) {
    read_scalar(value);
}
void msb_reader::read(unsigned int& value) {
    read_scalar(value);
}
void msb_reader::read(long& value) {
    read_scalar(value);
}
void msb_reader::read(unsigned long& value) {
    read_scalar(value);
}
void msb_reader::read(float& value) {
    read_scalar(value);
}
void msb_reader::read(double& value) {
    read_scalar(value);
}

void msb_reader::read_array(bool* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(wchar_t* values, unsigned long n) {
    read_sequence(values, n);
}
// Single bytes have no order to fix, so all n go to the caller's memory in one read, without
// staging.
void msb_reader::read_array(char* values, unsigned long n) {
    read_bytes(*mSource, values, n);
}
void msb_reader::read_array(signed char* values, unsigned long n) {
    read_bytes(*mSource, values, n);
}
void msb_reader::read_array(unsigned char* values, unsigned long n) {
    read_bytes(*mSource, values, n);
}
void msb_reader::read_array(short* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(unsigned short* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(int* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(unsigned int* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(long* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(unsigned long* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(float* values, unsigned long n) {
    read_sequence(values, n);
}
void msb_reader::read_array(double* values, unsigned long n) {
    read_sequence(values, n);
}

// The high word comes first: words 1 and 2 give 4294967298. It is held in 64 bits because shifting
// a 32-bit value by 32 is undefined.
void msb_reader::read_size(unsigned long& size) {
    unsigned char bytes[8];
    read_bytes(*mSource, bytes, 8);
    const uint64_t high = detail::load_be32(bytes);
    size = static_cast<unsigned long>((high << 32) | detail::load_be32(bytes + 4));
}

void msb_reader::read_text(char* text, unsigned long n) {
    read_bytes(*mSource, text, n);
}

// n counts characters, not bytes: 3 characters consume 12 bytes.
void msb_reader::read_text(wchar_t* text, unsigned long n) {
    read_sequence(text, n);
}

}  // namespace mv
