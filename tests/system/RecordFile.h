#pragma once
// Round trips for the plain records that read and write themselves field by field.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"

// Writes `written` with its writer, checks the file holds exactly its bytes, reads it back and
// checks the fields came back in place.
template <class Record>
void ExpectRoundTrip(const Record& written) {
    TempDir dir;
    {
        BufferedWriter writer(dir.file("record.bin"), 0, false);
        written.WriteToFile(writer);
    }
    const std::string bytes = dir.read("record.bin");
    ASSERT_EQ(bytes.size(), sizeof(Record));
    EXPECT_EQ(std::memcmp(bytes.data(), &written, sizeof(Record)), 0);
    ChunkReader reader;
    reader.Open(dir.file("record.bin"));
    Record read;
    read.ReadFromFile(reader);
    EXPECT_EQ(std::memcmp(&read, &written, sizeof(Record)), 0);
}

// Reads a record from `bytes` with the reader's byte swap set.
template <class Record>
Record ReadSwapped(const std::string& bytes) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    reader.Open(dir.write("record.bin", bytes));
    Record read;
    read.ReadFromFile(reader);
    return read;
}
