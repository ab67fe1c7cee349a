#pragma once
// Reader of the msb archive: typed values back to back, big-endian, with no tags and no header.
// bool and the char types take 1 byte, short 2, int, wchar_t, float 4, long and unsigned long 4
// (the low 32 bits, read back zero-extended), double 4 (single precision), sizes 8. Element names
// are ignored. Every byte comes through read_bytes, so truncated data raises x_eof. The archive
// checks no values: callers check sizes and counts they read before using them.

#include "morvane/boost_fwd.h"

#include "morvane/any_state.h"

namespace mv {

class binary_reader;

class msb_reader final {
public:
    // The caller keeps `source` alive while the archive is used.
    explicit msb_reader(binary_reader& source);
    explicit msb_reader(const boost::shared_ptr<binary_reader>& source);

    void read(bool& value);
    void read(wchar_t& value);
    void read(char& value);
    void read(signed char& value);
    void read(unsigned char& value);
    void read(short& value);
    void read(unsigned short& value);
    void read(int& value);
    void read(unsigned int& value);
    void read(long& value);
    void read(unsigned long& value);
    void read(float& value);
    void read(double& value);

    void read_array(bool* values, unsigned long n);
    void read_array(wchar_t* values, unsigned long n);
    void read_array(char* values, unsigned long n);
    void read_array(signed char* values, unsigned long n);
    void read_array(unsigned char* values, unsigned long n);
    void read_array(short* values, unsigned long n);
    void read_array(unsigned short* values, unsigned long n);
    void read_array(int* values, unsigned long n);
    void read_array(unsigned int* values, unsigned long n);
    void read_array(long* values, unsigned long n);
    void read_array(unsigned long* values, unsigned long n);
    void read_array(float* values, unsigned long n);
    void read_array(double* values, unsigned long n);

    // 8 bytes, unsigned.
    void read_size(unsigned long& size);
    // n characters, no terminator.
    void read_text(char* text, unsigned long n);
    void read_text(wchar_t* text, unsigned long n);

    void element_begin(const char*) {}
    void element_end() {}

    const any_state& state() const { return mState; }
    const boost::shared_ptr<binary_reader>& source() const { return mSource; }

private:
    template <class T>
    void read_scalar(T& value);
    template <class T>
    void read_sequence(T* values, unsigned long n);

    // Declared first so that it is released after the source.
    any_state mState;
    boost::shared_ptr<binary_reader> mSource;
};

}  // namespace mv
