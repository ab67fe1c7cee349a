#pragma once
// One field list per binary record. A record names each of its plain fields once, in file order
// and with its byte size, in `template <class V> void Fields(V& v)`; its reader, writer, copy and
// checksum are the visitors below, so a field added to the list is read, written, copied and
// summed everywhere at once. Optional parts (chains, lists) stay with the record's own code.

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

namespace RecordFields {

template <class T>
void CheckField(uint32_t size) {
    static_assert(std::is_trivially_copyable<T>::value, "record fields are copied as bytes");
    assert(size == sizeof(T) && "a field's listed size differs from its type");
    (void)size;
}

// Reads fields in list order; after the first short read the remaining fields are left alone.
class Reader final {
public:
    explicit Reader(ChunkReader* reader) : mReader(reader) {}
    template <class T>
    void operator()(T& field, uint32_t size) {
        CheckField<T>(size);
        if (mOk) {
            mOk = mReader->ReadInOrder(&field, size, 1) == size;
        }
    }
    bool Ok() const { return mOk; }

private:
    ChunkReader* mReader;
    bool mOk = true;
};

class Writer final {
public:
    explicit Writer(BufferedWriter* writer) : mWriter(writer) {}
    template <class T>
    void operator()(const T& field, uint32_t size) {
        CheckField<T>(size);
        mWriter->Write(&field, size);
    }

private:
    BufferedWriter* mWriter;
};

// Sum of the listed sizes: the record's fixed part in the file.
class Size final {
public:
    template <class T>
    void operator()(const T& /*field*/, uint32_t size) {
        CheckField<T>(size);
        mBytes += size;
    }
    uint32_t Bytes() const { return mBytes; }

private:
    uint32_t mBytes = 0;
};

// DJB2 over the listed fields' bytes; never over padding or pointers.
class Checksum final {
public:
    template <class T>
    void operator()(const T& field, uint32_t size) {
        CheckField<T>(size);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&field);
        for (uint32_t i = 0; i < size; ++i) {
            mHash = mHash * 33u + bytes[i];
        }
    }
    uint32_t Value() const { return mHash; }

private:
    uint32_t mHash = 5381u;
};

// Copies each listed field of `from` into the same field of `to`: the two lists are walked in
// step by visiting `to` and reading the matching field of `from` at the same member offset.
template <class Record>
class Copier final {
public:
    Copier(const Record& from, Record* to) : mFrom(from), mTo(to) {}
    template <class T>
    void operator()(T& field, uint32_t size) {
        CheckField<T>(size);
        const auto offset =
            reinterpret_cast<const uint8_t*>(&field) - reinterpret_cast<const uint8_t*>(mTo);
        std::memcpy(&field, reinterpret_cast<const uint8_t*>(&mFrom) + offset, size);
    }

private:
    const Record& mFrom;
    Record* mTo;
};

template <class Record>
bool Read(ChunkReader* reader, Record* record) {
    Reader visitor(reader);
    record->Fields(visitor);
    return visitor.Ok();
}

template <class Record>
void Write(BufferedWriter* writer, const Record& record) {
    Writer visitor(writer);
    // Fields() takes no const object; the writer only reads through the references.
    const_cast<Record&>(record).Fields(visitor);
}

template <class Record>
void Copy(const Record& from, Record* to) {
    Copier<Record> visitor(from, to);
    to->Fields(visitor);
}

template <class Record>
uint32_t ChecksumOf(const Record& record) {
    Checksum visitor;
    const_cast<Record&>(record).Fields(visitor);
    return visitor.Value();
}

template <class Record>
uint32_t SizeOf(const Record& record) {
    Size visitor;
    const_cast<Record&>(record).Fields(visitor);
    return visitor.Bytes();
}

}  // namespace RecordFields
