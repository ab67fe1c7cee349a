#pragma once
// Writer of the msb archive (layout in msb_reader.h). It keeps no buffer: every operation has
// handed all its bytes to the destination before it returns. long keeps only its low 32 bits and
// double only single precision. Destruction does not flush the destination.

#include "morvane/boost_fwd.h"

#include "morvane/any_state.h"

namespace mv {

class binary_writer;

class msb_writer final {
public:
    // The caller keeps `destination` alive while the archive is used.
    explicit msb_writer(binary_writer& destination);
    explicit msb_writer(const boost::shared_ptr<binary_writer>& destination);

    void write(bool value);
    void write(wchar_t value);
    void write(char value);
    void write(signed char value);
    void write(unsigned char value);
    void write(short value);
    void write(unsigned short value);
    void write(int value);
    void write(unsigned int value);
    void write(long value);
    void write(unsigned long value);
    void write(float value);
    void write(double value);

    void write_array(const bool* values, unsigned long n);
    void write_array(const wchar_t* values, unsigned long n);
    void write_array(const char* values, unsigned long n);
    void write_array(const signed char* values, unsigned long n);
    void write_array(const unsigned char* values, unsigned long n);
    void write_array(const short* values, unsigned long n);
    void write_array(const unsigned short* values, unsigned long n);
    void write_array(const int* values, unsigned long n);
    void write_array(const unsigned int* values, unsigned long n);
    void write_array(const long* values, unsigned long n);
    void write_array(const unsigned long* values, unsigned long n);
    void write_array(const float* values, unsigned long n);
    void write_array(const double* values, unsigned long n);

    void write_size(unsigned long size);
    void write_text(const char* text, unsigned long n);
    void write_text(const wchar_t* text, unsigned long n);

    void element_begin(const char*) {}
    void element_end() {}

    // Flushes the destination.
    void flush();

    const any_state& state() const { return mState; }
    const boost::shared_ptr<binary_writer>& destination() const { return mDestination; }

private:
    template <class T>
    void write_scalar(T value);
    template <class T>
    void write_sequence(const T* values, unsigned long n);

    // Declared first so that it is released after the destination.
    any_state mState;
    boost::shared_ptr<binary_writer> mDestination;
};

}  // namespace mv
