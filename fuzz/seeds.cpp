// fuzz_seeds <folder>: writes a small seed corpus for every fuzz target into <folder>/<target>/,
// made with the system's own writers (the msb writer, the package packer, the save codec, the
// message writer and input coder, the Huffman encoder, the buffered writer, the platform's frame
// writer, ZInput's writers, the recording file bundle), so each target starts from inputs its
// reader accepts.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/InputCoder.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "fuzz/ContentSeeds.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LobbySeeds.h"
#include "fuzz/ModesSeeds.h"
#include "fuzz/NetworkSeeds.h"
#include "fuzz/PeerLinkSeeds.h"
#include "fuzz/PingSeeds.h"
#include "fuzz/QzSeeds.h"
#include "fuzz/ReplaySeeds.h"
#include "fuzz/ServiceSeeds.h"
#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Scene/FightDescriptionFile.h"
#include "morvane/archive_write.h"
#include "morvane/binary_writer.h"
#include "morvane/float_types.h"
#include "morvane/msb_writer.h"
#include "morvane/text_writer.h"
#include "morvane/xml_writer.h"
#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "system/BufferedWriter.h"
#include "system/STHelpers.h"
#include "system/SaveFileCodec.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"
#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"
#include "tools/gbsbuild/SceneBuilder.h"
#include "tools/gfs/GfsPacker.h"
#include "tools/huffman/HuffmanEncoder.h"
#include "tools/sfxsynth/SoundBankWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds starting inputs for the fuzz targets: main calls one function per target or group, which
// forms bytes with a writer or by hand and stores them through a SeedFolder as numbered files.
// Writers that accept a binary writer fill a MemoryWriter, while those that need a BufferedWriter
// go through one shared scratch file, which is flushed, read back and put behind the target's
// selector bytes. Because the scratch path is shared, each user must be done with it before the
// next begins. Where results are gathered as call && ok, the call stands first so that an earlier
// failure does not skip it.
class MemoryWriter final : public mv::binary_writer {
public:
    size_t write(const void* buffer, size_t n) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        mBytes.insert(mBytes.end(), bytes, bytes + n);
        return n;
    }
    void flush() override {}
    Bytes mBytes;
};

// Files are numbered from seed_0 for each SeedFolder object, so a second object for the same
// target would overwrite the first one's files. A rerun replaces files of the same number but does
// not delete older ones with higher numbers.
class SeedFolder final {
public:
    SeedFolder(const std::string& root, const char* target) : mPath(root + "/" + target) {
        // mkdir makes one level at a time, so the root comes before the target folder, and the
        // root's own parent must exist. The results are ignored because a folder left from an
        // earlier run also makes mkdir fail; a folder that is really missing shows up when a file
        // is opened in it.
        mkdir(root.c_str(), 0755);
        mkdir(mPath.c_str(), 0755);
    }
    // Each call uses up a number, so call it once per file. PackageSeeds takes paths from here
    // directly because the packer writes its own file.
    std::string NextPath() { return mPath + "/seed_" + std::to_string(mCount++); }
    bool Add(const Bytes& bytes) {
        std::FILE* file = std::fopen(NextPath().c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        // An empty seed is valid and gives an empty file; the test keeps a possibly null data
        // pointer away from fwrite.
        const bool written =
            bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose stands first so the file is closed even after a short write, and its result
        // counts because buffered bytes may only fail to reach the disk at that point.
        return std::fclose(file) == 0 && written;
    }
    // Copies by the string's length, so zero bytes in the text are kept and no closing zero is
    // added.
    bool Add(const std::string& text) { return Add(Bytes(text.begin(), text.end())); }

private:
    std::string mPath;
    int mCount = 0;
};

// The first argument is taken by value, so nested calls can build a seed up without changing the
// caller's bytes.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An msb program: op count and source shape, the ops, then the values they read.
bool MsbSeeds(const std::string& root) {
    SeedFolder folder(root, "msb_reader");
    bool ok = true;
    // One seed per source shape; the values and ops are the same in all four, so only the way the
    // bytes arrive differs.
    for (uint8_t shape = 0; shape < 4; ++shape) {
        MemoryWriter out;
        mv::msb_writer ar(out);
        // The values carry no marks of their own in the seed, so the order of these writes must
        // follow the order of the ops below. The number in each comment is the op that reads the
        // value.
        ar.write(true);                       // 0: bool
        ar.write(static_cast<short>(-1234));  // 3: short
        ar.write(3.5f);                       // 7: float
        const float floats[3] = {1.0f, -2.0f, 0.25f};
        ar.write_array(floats, 3);                           // 12 with n = 3
        mv::write(ar, std::string("Morvane"));               // 17: string
        mv::write(ar, std::vector<float>{4.0f, 5.0f});       // 19: float vector
        mv::write(ar, std::vector<std::string>{"a", "bc"});  // 21: string vector
        mv::float44 matrix{};
        // In a 4 by 4 matrix the elements 0, 5, 10 and 15 are the diagonal, which makes this the
        // identity.
        matrix.m[0] = matrix.m[5] = matrix.m[10] = matrix.m[15] = 1.0f;
        mv::write(ar, matrix);  // 22: float44
        ar.write_size(2);       // 15: size
        const Bytes ops = {0, 3, 7, 12 | (3 << 3), 17, 19, 21, 22, 15};
        // The low five bits hold the op count and the bits above them the shape: 9 ops with shape
        // 3 give 9 | 96 = 105. More than 31 ops would spill into the shape.
        Bytes seed = {static_cast<uint8_t>(ops.size() | (shape << 5))};
        ok = folder.Add(Concat(Concat(seed, ops), out.mBytes)) && ok;
    }
    return ok;
}

bool PackageSeeds(const std::string& root) {
    SeedFolder folder(root, "gfs_package");
    std::string error;
    // A packer with nothing added gives the package with no entries, the smallest input of this
    // target.
    GfsPacker empty;
    bool ok = empty.Write(folder.NextPath(), &error);
    GfsPacker packer;
    packer.AddBytes("data/readme.txt", "hello package\n");
    packer.AddBytes("sprites/a.bin", std::string(40, '\x7f'));
    // An entry without data, so the package also holds a zero length.
    packer.AddBytes("z", "");
    // The rule covers sprites/a.bin but neither of the other two names, so one package mixes
    // entries with and without it.
    ok = packer.AddAlignmentRule("sprites/*", 16, &error) && ok;
    ok = packer.Write(folder.NextPath(), &error) && ok;
    GfsPacker aligned(4);
    aligned.AddBytes("one", "1");
    aligned.AddBytes("two", "22");
    ok = aligned.Write(folder.NextPath(), &error) && ok;
    return ok;
}

// Packer inputs: default alignment, a rule, then records of name, data length and data.
bool PackSeeds(const std::string& root) {
    SeedFolder folder(root, "gfs_pack");
    // The name length is one byte, so names must stay under 256 bytes. The data length is two
    // bytes, low byte first: 300 becomes 44, 1.
    auto record = [](const std::string& name, const std::string& bytes) {
        Bytes out = {static_cast<uint8_t>(name.size())};
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(static_cast<uint8_t>(bytes.size()));
        out.push_back(static_cast<uint8_t>(bytes.size() >> 8));
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    // Default alignment 4, then a rule of alignment 16 with a pattern of 3 characters, "*.b". Of
    // the records that follow, "b.b" matches it and "a.txt" does not.
    const Bytes rule = {4, 16, 3, '*', '.', 'b'};
    bool ok = folder.Add(Concat(Concat(rule, record("a.txt", "text")), record("b.b", "xyz")));
    // The 0 is the pattern length, so this rule has an empty pattern. The records are not in name
    // order, one has no data, and the 300-byte one needs the high byte of its length.
    ok = folder.Add(Concat(Concat(Concat(Bytes{1, 1, 0}, record("z", "")), record("y/x", "1")),
                           record("m", std::string(300, 'm')))) &&
         ok;
    // A name with a 0 byte, which the packer refuses.
    ok = folder.Add(Concat(Concat(rule, record("a.txt", "text")),
                           record(std::string("b\0b", 3), "xyz"))) &&
         ok;
    return ok;
}

bool SaveSeeds(const std::string& root) {
    SeedFolder folder(root, "save_file");
    // No entries, one entry, and several, where one value contains commas and another is empty.
    const SaveTable tables[] = {
        {},
        {{"Volume", "80"}},
        {{"Controls", "0,1,2,3"}, {"Name", "Player"}, {"Rank", ""}},
    };
    bool ok = true;
    for (const SaveTable& table : tables) {
        // Each table is written plain and encrypted for the same user id, six files in all.
        for (const bool encrypt : {false, true}) {
            Bytes file;
            ok = SaveFileCodec::Encode(table, encrypt, fuzz::kSaveUserId, &file) && ok;
            ok = folder.Add(file) && ok;
        }
    }
    return ok;
}

// Chunk reader programs over rectangles and points written by their own writers.
bool ChunkSeeds(const std::string& root, const std::string& scratch) {
    SeedFolder folder(root, "chunk_reader");
    {
        // The inner block ends the writer before the scratch file is read back below.
        BufferedWriter writer(scratch, 64, true);
        int_rect_struct rect;
        // The values mix signs, and 300 does not fit in one byte, so a wrong width or a lost sign
        // changes what is read.
        rect.top = 10;
        rect.bottom = -10;
        rect.left = 3;
        rect.right = 300;
        rect.WriteToFile(writer);
        int_point_struct point;
        point.x = 7;
        point.y = -7;
        point.WriteToFile(writer);
        // The last two have their top bit set, which matters to signed reads, and 0x8000 becomes
        // 0x0080 when its bytes are swapped, while 0xffff looks the same in both orders.
        const uint16_t shorts[3] = {1, 0x8000, 0xffff};
        writer.Write(shorts, sizeof shorts);
        // Without the whole content the ops would run against the wrong bytes, so nothing is added
        // after a failed flush.
        if (!writer.Flush(0)) {
            return false;
        }
    }
    const Bytes content = fuzz::ReadFile(scratch);
    // The content is in memory by now, and the scratch path is free for the next function.
    std::remove(scratch.c_str());
    // Ops: typed reads, a byte-order switch, a seek back, whole structures, element reads.
    const Bytes ops = {10, 0, 4, 6, 9, 0, 7, 0, 1, 16, 7, 2, 6, 0x32, 0, 5, 8, 0, 11, 0, 12, 3};
    bool ok = true;
    for (const uint8_t source : {0, 1, 2, 5}) {
        for (const uint8_t buffer : {0, 4, 9}) {
            // The head is the buffer choice, the source choice and the op count. An op takes two
            // bytes, so the 22 bytes above count as 11. Four sources and three buffers give 12
            // seeds.
            Bytes seed = {buffer, source, static_cast<uint8_t>(ops.size() / 2)};
            ok = folder.Add(Concat(Concat(seed, ops), content)) && ok;
        }
    }
    return ok;
}

bool TextSeeds(const std::string& root) {
    SeedFolder folder(root, "text_lines");
    // Line ends of both kinds, \n and \r\n, a whole comment line, and a comment after a value.
    bool ok = folder.Add(std::string(",;\nname,value;other\r\n# comment\nkey = 12 # trailing\n"));
    // The last line has no line end, so a reader must hand it out at the end of the input.
    ok = folder.Add(std::string("one line without a feed")) && ok;
    // Blank lines and a bare comment mark, then a line of 1100 characters, then letters that take
    // two bytes each in UTF-8.
    ok =
        folder.Add(std::string("\n\n#\n") + std::string(1100, 'x') + "\n\xc3\xa9t\xc3\xa9\n") && ok;
    return ok;
}

bool VoteSeeds(const std::string& root) {
    SeedFolder folder(root, "vote");
    // Full ballots over three names, then a row that fills only the middle column.
    bool ok = folder.Add(std::string("Vantorelle,Morvane,Qz\n1,2,3\n2,1,3\n3,1,2\n1,3,2\n,1,\n"));
    // The harder cases: a name listed twice, a comment between rows, a row without numbers, and a
    // row shorter than the name list.
    ok = folder.Add(std::string("A,B,A\n# a comment\n1,2,3\n3,2,1\nx,y,z\n2\n")) && ok;
    return ok;
}

bool MessageSeeds(const std::string& root) {
    SeedFolder folder(root, "udp_msg");
    // These eight bytes follow each message in the seed, so a seed is never just the message.
    const Bytes receiverState = {1, 4, 0xff, 0, 0, 0, 0, 0};
    bool ok = true;
    // Counts up over both loops, so the six plain messages get 1 to 6 and the three input messages
    // 7 to 9.
    uint16_t sequence = 1;
    // Write fills a buffer of the largest message size and returns how much it used. The buffer is
    // cut to that length so the receiver state starts right behind the message. A size of 0 adds
    // no seed and fails the run.
    auto add = [&](const ggpo::UdpMsg& msg) {
        Bytes wire(ggpo::UdpMsg::kMaxSize);
        const int size = msg.Write(wire.data(), static_cast<int>(wire.size()));
        wire.resize(static_cast<size_t>(size));
        ok = size > 0 && folder.Add(Concat(wire, receiverState)) && ok;
    };
    // Input messages are left out here because they need coded frames, which the second loop
    // makes.
    for (const uint8_t type :
         {ggpo::UdpMsg::SyncRequest, ggpo::UdpMsg::SyncReply, ggpo::UdpMsg::QualityReport,
          ggpo::UdpMsg::QualityReply, ggpo::UdpMsg::KeepAlive, ggpo::UdpMsg::InputAck}) {
        ggpo::UdpMsg msg(type);
        msg.magic = 0x5a17;
        msg.sequence_number = sequence++;
        msg.sync_request.random_request = 0x01020304;
        msg.sync_reply.random_reply = 0x0a0b0c0d;
        msg.quality_report.frame_advantage = -3;
        msg.quality_report.ping = 42;
        msg.quality_reply.pong = 42;
        msg.input_ack.ack_frame = 17;
        add(msg);
    }
    // One byte, a middle size and a large one, each with six frames coded into a single message.
    for (const int inputSize : {1, 4, 48}) {
        ggpo::UdpMsg msg(ggpo::UdpMsg::Input);
        msg.magic = 0x5a17;
        msg.sequence_number = sequence++;
        msg.input.ack_frame = 3;
        msg.input.peer_connect_status[1].last_frame = 9;
        ggpo::GameInput previous;
        // Frame -1 without bytes is the base that frame 0 is coded against.
        previous.init(-1, nullptr, inputSize);
        for (int frame = 0; frame < 6; ++frame) {
            uint8_t bytes[ggpo::GameInput::kMaxBytes] = {};
            bytes[0] = static_cast<uint8_t>(frame * 37);
            // With size 4, frame 3 gives 111 in the first byte and 1 in the last. With size 1 both
            // writes hit the same byte and this one wins, leaving only the frame's low bit.
            bytes[inputSize - 1] = static_cast<uint8_t>(frame & 1);
            ggpo::GameInput input;
            input.init(frame, bytes, inputSize);
            ok = ggpo::InputCoder::Encode(previous, input, &msg) && ok;
            // Each frame is coded against the one before it, so this step has to follow the Encode
            // call.
            previous = input;
        }
        add(msg);
    }
    return ok;
}

// Given to HuffmanEncoder as its message function, so that making seeds prints nothing from it.
void Silent(const char*, ...) {}

bool HuffmanSeeds(const std::string& root, const std::string& scratch) {
    SeedFolder folder(root, "huffman");
    // A short text with few letters, one with many different letters, and one with only two
    // symbols at counts of 30 and 1.
    const std::string texts[] = {
        "abracadabra",
        "the quick brown fox jumps over the lazy dog, again and again and again",
        std::string(30, 'a') + "b",
    };
    bool ok = true;
    for (const std::string& text : texts) {
        const Bytes input(text.begin(), text.end());
        // A new encoder for each text, so counts from one do not shape the next one's tree. The
        // order is fixed: count, build the tree, then encode with it.
        HuffmanEncoder encoder(Silent);
        encoder.AddToFrequencies(input);
        encoder.BuildTree();
        Bytes coded;
        ok = encoder.Encode(input, &coded) && ok;
        {
            // The writer's block ends before the table is read back from the scratch file.
            BufferedWriter table(scratch, 1024, true);
            encoder.WriteToFile(table);
            ok = table.Flush(0) && ok;
        }
        // The table comes first because the coded bits behind it mean nothing without it.
        ok = folder.Add(Concat(fuzz::ReadFile(scratch), coded)) && ok;
        std::remove(scratch.c_str());
    }
    return ok;
}

// One slot operation compiled from text; null when the text does not compile.
std::unique_ptr<SlotOpChain> Compile(const char* text, bool condition) {
    // The compiler fills an object made beforehand; when it refuses the text, the half-filled
    // object is dropped with the pointer and the caller gets null.
    auto op = std::make_unique<SlotOpChain>();
    const SlotOpCompileResult result = condition
                                           ? SlotOpCompiler::CompileCondition(text, op.get())
                                           : SlotOpCompiler::CompileAssignment(text, op.get());
    return result.Ok() ? std::move(op) : nullptr;
}

// A record written by its own writer, behind the target's selector byte.
template <class Record>
bool AddRecord(SeedFolder& folder, const std::string& scratch, uint8_t selector,
               const Record& record) {
    {
        // The writer is flushed and gone before the file is read, and a failed flush adds no seed.
        BufferedWriter writer(scratch, 64, true);
        record.WriteToFile(writer);
        if (!writer.Flush(0)) {
            return false;
        }
    }
    const Bytes bytes = Concat(Bytes{selector}, fuzz::ReadFile(scratch));
    std::remove(scratch.c_str());
    return folder.Add(bytes);
}

// Selector: record kind (chain 0, motion 1, hit 2) plus the buffer size in the bits above.
bool CharacterRecordSeeds(const std::string& root, const std::string& scratch) {
    SeedFolder folder(root, "character_records");
    std::unique_ptr<SlotOpChain> assignments = Compile("S0 += 1", false);
    std::unique_ptr<SlotOpChain> more = Compile("G2 = S1 MAX 3", false);
    std::unique_ptr<SlotOpChain> conditions = Compile("E.FRAMESINSTATE>30", true);
    std::unique_ptr<SlotOpChain> tagged = Compile("STATENUM:HasTag:\"Air\"", true);
    // The four are used through their pointers below, so one that did not compile ends the
    // function here.
    if (!assignments || !more || !conditions || !tagged) {
        return false;
    }
    // Each chain becomes two operations long and owns its second one; more and tagged are empty
    // afterwards.
    assignments->SetNext(std::move(more));
    conditions->SetNext(std::move(tagged));
    bool ok = true;
    for (const uint8_t buffer : {0, 1, 4}) {
        // The kind is 0 for a chain, so the selector is the buffer choice alone: 0, 4 and 16.
        ok = AddRecord(folder, scratch, static_cast<uint8_t>(buffer << 2), *assignments) && ok;
        ok = AddRecord(folder, scratch, static_cast<uint8_t>(buffer << 2), *conditions) && ok;
    }
    for (const char* text : {"D, DF, F+P", "F, F", "~B, F+K", "ANY"}) {
        ZMotion motion;
        std::string message;
        // A text the motion parser refuses marks the run as failed, so these examples have to stay
        // valid.
        ok = motion.TryConstructMotion(text, &message) && ok;
        ok = AddRecord(folder, scratch, 1, motion) && ok;
    }
    HitInfo hit;
    hit.DAMAGE = 120;
    hit.CHIP = 12;
    hit.HITSTUN = 18;
    hit.MINSCALE = 0.25f;
    hit.TYPE = HitInfo::kTypeLow;
    hit.METER = 5.0f;
    // Written once with numbers only, before any chain is attached, so that both the short and the
    // full form of the record are covered.
    ok = AddRecord(folder, scratch, 2, hit) && ok;
    // Copies are used because assignments and conditions keep ownership of their own chains.
    hit.AIR = assignments->DeepCopy();
    hit.GROUND = Compile("S3 = 2", false);
    hit.mUnblkChain = conditions->DeepCopy();
    hit.mFlags = HitInfo::kFlagUnblk | HitInfo::kFlagNoCrossUp;
    hit.mOnHitProjectileType = 4;
    // Kind 2 with buffer choice 1 gives selector 6.
    ok = AddRecord(folder, scratch, 2 | (1 << 2), hit) && ok;
    return ok;
}

// Selector: operand 0, condition 1, assignment 2, motion 3, hit reaction 4.
bool CharacterTextSeeds(const std::string& root) {
    SeedFolder folder(root, "character_text");
    // The texts are stored as typed and are not compiled here, so one that does not parse is
    // allowed: "S0 = SIN(S1" lacks its closing bracket.
    const std::pair<uint8_t, const char*> texts[] = {
        {0, "E.LIFEBAR"},
        {0, "-3/4"},
        {0, "RANDOM10"},
        {0, "\"Idle\""},
        {1, "FRAMESINSTATE>30"},
        {1, "!ONGROUND"},
        {1, "E.STATENUM:HasTag:\"Air\""},
        {2, "S0 += 1"},
        {2, "S0 = S1 MAX 3"},
        {2, "S0 = SIN(S1"},
        {3, "D, DF, F+P"},
        {3, "~B, F+K"},
        {3, "F, F"},
        {4, "BLOCK"},
        {4, "THROW"},
    };
    bool ok = true;
    for (const auto& text : texts) {
        // strlen stops before the closing zero, so the seed ends with the last letter of the text.
        ok = folder.Add(Concat(Bytes{text.first},
                               Bytes(text.second, text.second + std::strlen(text.second)))) &&
             ok;
    }
    return ok;
}

// Writes the low bytes first: 22050 in 4 bytes is 0x22, 0x56, 0, 0. bytes may be at most 4, the
// width of value; with fewer, the higher part is dropped.
void PutLe(Bytes* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A RIFF chunk: tag, little-endian size, data and the pad byte after odd sizes.
Bytes Chunk(const char* tag, const Bytes& data) {
    // Exactly four characters are copied, which is why the tag "fmt " needs its space.
    Bytes out(tag, tag + 4);
    PutLe(&out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    // The pad byte is not counted in the size: 37 data bytes are stored with size 37 but take 8 +
    // 37 + 1 = 46 bytes, which keeps the next chunk on an even offset.
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

// rest must already be made of whole chunks. The RIFF size then covers the WAVE tag, the format
// chunk and rest.
Bytes Wave(const Bytes& format, const Bytes& rest) {
    const Bytes body = Concat(Concat(Bytes{'W', 'A', 'V', 'E'}, Chunk("fmt ", format)), rest);
    return Chunk("RIFF", body);
}

// No WAV writer exists in the engine: the files are laid out here, PCM and MS-ADPCM.
bool WavSeeds(const std::string& root) {
    SeedFolder folder(root, "wav_reader");
    bool ok = true;
    for (const uint16_t channels : {1, 2}) {
        for (const uint16_t bits : {8, 16}) {
            Bytes format;
            // Bytes for one sample of each channel: 2 channels of 16 bits give 4, and the byte
            // rate below becomes 88200.
            const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
            // Format tag 1 is PCM.
            PutLe(&format, 1, 2);
            PutLe(&format, channels, 2);
            PutLe(&format, 22050, 4);
            PutLe(&format, 22050u * align, 4);
            PutLe(&format, align, 2);
            PutLe(&format, bits, 2);
            Bytes samples;
            // 37 is odd, so the data chunk needs its pad byte, and with an alignment of 2 or 4 the
            // last sample group is cut short.
            for (int i = 0; i < 37; ++i) {
                samples.push_back(static_cast<uint8_t>(i * 11));
            }
            ok = folder.Add(Wave(format, Chunk("data", samples))) && ok;
        }
    }
    // MS-ADPCM, mono, 64-byte blocks with the standard coefficient table and a fact chunk.
    Bytes adpcm;
    // Format tag 2 is MS-ADPCM, followed by one channel.
    PutLe(&adpcm, 2, 2);
    PutLe(&adpcm, 1, 2);
    PutLe(&adpcm, 22050, 4);
    PutLe(&adpcm, 11025, 4);
    PutLe(&adpcm, 64, 2);
    PutLe(&adpcm, 4, 2);
    // The size of the extra format data: 2 bytes for samples per block, 2 for the pair count and 7
    // pairs of 4 bytes make 32. A change to the table has to change this too.
    PutLe(&adpcm, 32, 2);
    // Samples in one mono block: the 7-byte header already holds two, and the other 57 bytes hold
    // two each, so 2 + 114 = 116, the same as (64 - 6) * 2.
    PutLe(&adpcm, (64 - 6) * 2, 2);
    PutLe(&adpcm, 7, 2);
    const int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                        {240, 0}, {460, -208}, {392, -232}};
    for (const auto& pair : coefficients) {
        // The cast to unsigned keeps the bit pattern of negative values: -256 is stored as 0xFF00.
        PutLe(&adpcm, static_cast<uint16_t>(pair[0]), 2);
        PutLe(&adpcm, static_cast<uint16_t>(pair[1]), 2);
    }
    Bytes fact;
    // The fact chunk holds the sample count of the whole file: two blocks of 116 make 232.
    PutLe(&fact, 2 * (64 - 6) * 2, 4);
    // Two blocks of 64 bytes with a plain filler. The first byte of each block picks a coefficient
    // pair and must be below 7; the filler 0x17 is 23, so offsets 0 and 64 are set to 0 and 3.
    Bytes blocks(128, 0x17);
    blocks[0] = 0;
    blocks[64] = 3;
    ok = folder.Add(Wave(adpcm, Concat(Chunk("fact", fact), Chunk("data", blocks)))) && ok;
    return ok;
}

// No DDS writer exists in the engine: magic, the 124-byte header, then the levels.
Bytes Dds(uint32_t width, uint32_t height, uint32_t mipmaps, uint32_t headerFlags,
          const char* fourcc, uint32_t bits, uint32_t red, uint32_t green, uint32_t blue,
          uint32_t alpha, size_t levelBytes) {
    Bytes out = {'D', 'D', 'S', ' '};
    // 31 words of 4 bytes are the 124 bytes of the header. Words not set below stay 0.
    uint32_t h[31] = {};
    h[0] = 124;
    h[1] = headerFlags;
    // The header stores height before width, the reverse of the parameter order.
    h[2] = height;
    h[3] = width;
    h[6] = mipmaps;
    // The pixel format block starts here with its own size, 32 bytes.
    h[18] = 32;
    // Flag 4 says that the four-character code names the format, and 0x40 that the bit count and
    // colour masks describe it.
    h[19] = fourcc != nullptr ? 4 : 0x40;
    if (fourcc != nullptr) {
        std::memcpy(&h[20], fourcc, 4);
    }
    h[21] = bits;
    h[22] = red;
    h[23] = green;
    h[24] = blue;
    h[25] = alpha;
    h[26] = 0x1000;
    for (const uint32_t word : h) {
        PutLe(&out, word, 4);
    }
    // The filler takes any length, so the caller must pass the summed size of the levels for the
    // file to be complete.
    for (size_t i = 0; i < levelBytes; ++i) {
        out.push_back(static_cast<uint8_t>(i * 7));
    }
    return out;
}

bool DdsSeeds(const std::string& root) {
    SeedFolder folder(root, "dds_reader");
    // DXT1 takes 8 bytes for each 4 by 4 block: 8x8 is four blocks, or 32 bytes, and the 4x4, 2x2
    // and 1x1 levels still take one whole block each.
    bool ok = folder.Add(Dds(8, 8, 4, 0x4, "DXT1", 0, 0, 0, 0, 0, 32 + 8 + 8 + 8));
    // DXT5 takes 16 bytes a block: 16x4 is four blocks, 8x2 two and 4x1 one, giving 64, 32 and 16.
    ok = folder.Add(Dds(16, 4, 3, 0x4, "DXT5", 0, 0, 0, 0, 0, 64 + 32 + 16)) && ok;
    // Uncompressed with 4 bytes a pixel: 16, 4 and 1 pixels for the three levels.
    ok = folder.Add(Dds(4, 4, 3, 0x1, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
                        64 + 16 + 4)) &&
         ok;
    // 3 by 5 pixels of 3 bytes are 45 bytes, so the rows of 9 bytes follow each other without
    // padding.
    ok = folder.Add(Dds(3, 5, 1, 0, nullptr, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, 45)) && ok;
    // Two bytes a pixel with 5, 6 and 5 bits of colour: 8 pixels, then 2 pixels for the 2x1 level.
    ok = folder.Add(Dds(4, 2, 2, 0, nullptr, 16, 0xF800, 0x07E0, 0x001F, 0, 16 + 4)) && ok;
    // One byte a pixel with no masks at all: 4 pixels, then 1.
    ok = folder.Add(Dds(2, 2, 2, 0, nullptr, 8, 0, 0, 0, 0, 4 + 1)) && ok;
    return ok;
}

// An XML program (see the target): element opens and closes, values, text and strings.
bool XmlSeeds(const std::string& root) {
    SeedFolder folder(root, "xml_reader");
    MemoryWriter bytes;
    {
        mv::text_writer text(bytes);
        mv::xml_writer ar(text, "  ", "\n");
        // Each write here has its op number beside it, and the ops list below must keep the same
        // order, since the target reads the document by that list.
        ar.element_begin("root");   // 0 | 4 << 4
        ar.element_begin("value");  // 0 | 1 << 4
        ar.write(true);             // 2
        ar.write(-42);              // 5
        ar.write(2.5f);             // 7
        ar.write(1.0e300);          // 8
        ar.element_end();           // 1
        ar.element_begin("array");  // 0 | 5 << 4
        const short shorts[3] = {-1, 0, 300};
        ar.write_array(shorts, 3);  // 10 | 3 << 4
        const float floats[2] = {0.5f, -8.0f};
        ar.write_array(floats, 2);                    // 11 | 2 << 4
        ar.element_end();                             // 1
        mv::write(ar, std::string("a <b> & \"c\""));  // 14 (then a wide string)
        // This has no op of its own, as op 14 reads a string and then a wide string.
        mv::write(ar, std::wstring(L"caf\u00e9"));
        unsigned char block[16];
        for (int i = 0; i < 16; ++i) {
            block[i] = static_cast<unsigned char>(i * 17);
        }
        mv::write(ar, block);  // 15 (small block)
        ar.element_end();      // 1
        // The text has to reach the memory writer before its bytes are copied into the seed below.
        ar.flush();
    }
    // The low four bits are the op and the upper four its argument, the element name or the array
    // length: 10 | 3 << 4 reads three shorts. The count byte in front of the list is 14.
    const Bytes ops = {0 | 4 << 4, 0 | 1 << 4,  2,           5, 7,  8,  1,
                       0 | 5 << 4, 10 | 3 << 4, 11 | 2 << 4, 1, 14, 15, 1};
    bool ok =
        folder.Add(Concat(Concat(Bytes{static_cast<uint8_t>(ops.size())}, ops), bytes.mBytes));
    // The same document read with the wrong element names and a close too many.
    const Bytes wrong = {0 | 3 << 4, 1, 1, 12, 13 | 2 << 4};
    ok = folder.Add(
             Concat(Concat(Bytes{static_cast<uint8_t>(wrong.size())}, wrong), bytes.mBytes)) &&
         ok;
    return ok;
}

bool AddAll(const std::string& root, const char* target,
            const std::vector<std::vector<uint8_t>>& seeds) {
    SeedFolder folder(root, target);
    // A target without any seed counts as a failure, so an empty list does not go unnoticed.
    bool ok = !seeds.empty();
    for (const std::vector<uint8_t>& seed : seeds) {
        ok = folder.Add(seed) && ok;
    }
    return ok;
}

// The qz readers' files and the PCX picture, from the tests' builders.
bool QzSeeds(const std::string& root) {
    // Seeds are grouped by target before writing because each AddAll call starts numbering at 0;
    // adding them one call at a time would leave only the last file of each target.
    std::map<std::string, std::vector<std::vector<uint8_t>>> byTarget;
    for (const auto& seed : fuzz::QzSeedFiles()) {
        byTarget[seed.first].emplace_back(seed.second.begin(), seed.second.end());
    }
    bool ok = true;
    for (const auto& target : byTarget) {
        ok = AddAll(root, target.first.c_str(), target.second) && ok;
    }
    return ok;
}

// A character assembled from a source without pictures, then given encoded ones; the file and
// its picture records are the seeds (selector bit 0 clear: a file, set: one picture record).
constexpr const char* kCharacterSource =
    "NAME Seed\nMOTIONLENGTH 3\nSLOT 64 1000\nIPS Launch 1\nRATIO 2 LIFEBAR = 900\n"
    "PALETTE\n  TABLE\n    COLORS 00000000 FF0000FF FF00FF00 FFFF0000\n"
    "    SHADOW FFFFFFFF FF000000\n    REDIRECT 0 1 ONGROUND\n    CHOWDER glow 1 2 0 Origin 0\n"
    "  END\n  BAND 1 2 NOLIGHT\n  BAND 3 3\nEND\n"
    "FRAME a\n  ORIGIN 3 -4\n  ART 4\n  POINT Head 1 2\n  BOX 2 10 0 -5 5\nEND\n"
    "FRAME b\nEND\n"
    "STATE Idle\n  TAG Standing\n  NEXT Idle\n  TRANSITION Hit D, DF, F+P\n  RECORD a 2\n"
    "  SOUND Step\n  OPS S0 += 1\n  RECORD b 1\n  LAYER 3\n  FLAG ENDSOBJECT\nEND\n"
    "STATE Hit\n  JUGGLE Launch\n  NEXT Idle\n  RECORD a 3\n  HIT\n    DAMAGE 50\n  [END]\n"
    "  PROJECTILE 0 10 0 SPAWN\n  PROJOPS S1 = 2\nEND\n"
    "START Idle\nTHROWN Hit\nASSISTSTATE Idle\n"
    "CHILD\n  NAME Shot\n  STATE Fly\n    NEXT Fly\n    RECORD b 4\n  END\n  START Fly\n"
    "  THROWN Fly\nEND\n";

// Records of both forms, the art-memory one followed by its art block; byte 0 selects the
// reader's buffer and how full the atlas is.
bool CompressedImageSeeds(const std::string& root, const std::string& scratch) {
    SeedFolder folder(root, "compressed_image");
    CompressedImagePixels pixels;
    pixels.width = 50;
    pixels.height = 40;
    for (int i = 0; i < pixels.width * pixels.height; ++i) {
        // Columns 0 to 10 are dark, and so is each fifth column after them. The width is a
        // multiple of 5, so the pattern is the same in each row.
        const bool lit = (i % 50) > 10 && i % 5 != 0;
        // Lit pixels take colours 1 to 4 and shades 0 to 31, and dark ones are 0 in all three
        // arrays. Each pixel must add one entry to each array to keep them the same length.
        pixels.colour.push_back(lit ? static_cast<uint8_t>(1 + i % 4) : 0);
        pixels.lineShade.push_back(lit ? static_cast<uint8_t>(i % 32) : 0);
        pixels.normal.push_back(lit ? 0x88 : 0);
    }
    bool ok = true;
    for (const bool halfRes : {false, true}) {
        CompressedImage image;
        ok = CompressedImageEncoder::Encode(pixels, halfRes, false, &image) && ok;
        // The form with its data in the record comes first, because SetRenderMemInfo changes the
        // image for the art-memory form.
        for (const bool renderMem : {false, true}) {
            Bytes art;
            if (renderMem) {
                // Starts from 0 for each image, as the art block of each seed holds that image's
                // streams alone.
                int place = 0;
                image.SetRenderMemInfo(place);
                for (int s = 0; s < 3; ++s) {
                    // The streams go in as 0, 1, 2, the order in which the target also joins the
                    // streams an image holds itself.
                    art.insert(art.end(), image.GetStream(s).begin(), image.GetStream(s).end());
                }
                art.push_back(0xBB);
            }
            {
                BufferedWriter writer(scratch, 64, true);
                image.WriteToFile(writer, nullptr, renderMem);
                ok = writer.Flush(0) && ok;
            }
            // The target takes the low two bits as buffer choice, 3 for 65536 bytes and 2 for 64.
            // The bits above count used atlas blocks in steps of 128: 0xF0 gives 60 * 128 = 7680
            // of 8192, so art-memory images meet an atlas that is nearly full.
            const uint8_t head = static_cast<uint8_t>((halfRes ? 2 : 3) | (renderMem ? 0xF0 : 0));
            ok = folder.Add(Concat(Concat(Bytes{head}, fuzz::ReadFile(scratch)), art)) && ok;
        }
    }
    std::remove(scratch.c_str());
    return ok;
}

bool CharacterFileSeeds(const std::string& root, const std::string& scratch) {
    SeedFolder folder(root, "character_file");
    {
        // The parser takes a path, so the source text goes to a file beside the scratch file
        // first.
        std::FILE* file = std::fopen((scratch + ".chr").c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        const std::string text = kCharacterSource;
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (std::fclose(file) != 0 || !written) {
            return false;
        }
    }
    SourceCharacter character;
    std::string error;
    if (!CharacterSource::Parse(scratch + ".chr", &character, &error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        return false;
    }
    std::remove((scratch + ".chr").c_str());
    CompressedImagePixels pixels;
    pixels.width = 40;
    pixels.height = 20;
    for (int i = 0; i < pixels.width * pixels.height; ++i) {
        // The left half is lit except where i is a multiple of 3. The width is not a multiple of
        // 3, so the gaps shift from row to row.
        const bool lit = (i % 40) < 20 && i % 3 != 0;
        // A lit pixel has i % 3 of 1 or 2 and so gets colour 2 or 3, both inside the source's
        // table of four colours.
        pixels.colour.push_back(lit ? static_cast<uint8_t>(1 + i % 3) : 0);
        pixels.lineShade.push_back(lit ? static_cast<uint8_t>(i % 32) : 0);
        pixels.normal.push_back(lit ? 0x88 : 0);
    }
    bool ok = true;
    for (const bool halfRes : {false, true}) {
        auto image = std::make_unique<CompressedImage>();
        // The third argument is the reverse of halfRes, so the two images differ in that setting
        // as well as in resolution.
        ok = CompressedImageEncoder::Encode(pixels, halfRes, !halfRes, image.get()) && ok;
        const int_point_struct offset{2, -3};
        // As with the image seeds, the plain form must be written before SetRenderMemInfo changes
        // the image.
        for (const bool renderMem : {false, true}) {
            if (renderMem) {
                int place = 0;
                image->SetRenderMemInfo(place);
            }
            {
                BufferedWriter writer(scratch, 64, true);
                image->WriteToFile(writer, &offset, renderMem);
                ok = writer.Flush(0) && ok;
            }
            // Bit 0 marks a picture record: the half-resolution image gets selector 3 and the full
            // one 7.
            ok = folder.Add(Concat(Bytes{static_cast<uint8_t>(1 | (halfRes ? 2 : 6))},
                                   fuzz::ReadFile(scratch))) &&
                 ok;
        }
        (*character.frames)[0]->mPicSets[halfRes ? 1 : 0].picture = std::move(image);
    }
    // Runs after the loop because both pictures have to be in the first frame by then, the full
    // one in set 0 and the half one in set 1. The scratch path now receives the whole character
    // file.
    ok = CharacterFileWriter::Write(character, scratch, &error) && ok;
    const Bytes file = fuzz::ReadFile(scratch);
    // Bit 0 is clear in each of these, which marks a whole file; only the bits above it differ.
    for (const uint8_t selector : {0, 2, 6}) {
        ok = folder.Add(Concat(Bytes{selector}, file)) && ok;
    }
    std::remove(scratch.c_str());
    return ok;
}

// UI scenes made by the scene builder: an empty one, and views with every control kind,
// animations with key frames, loops and actions, fonts and an atlas.
bool SceneSeeds(const std::string& root) {
    SeedFolder folder(root, "gbs_scene");
    // The second scene refers to things in different ways: fonts by name and by id, a mask that is
    // a control further down the list, and an icon that lies inside another texture.
    const char* const sources[] = {
        R"({"views": [{"name": "V"}]})",
        R"({"id": 3,
          "fonts": [{"id": 1, "name": "F", "pages": 1, "glyphs": [{"char": "A", "advance": 9}]},
                    {"id": 2, "name": "F_JP", "pages": 1}],
          "textures": [{"id": 1, "file": "atlas.png"},
                       {"id": 2, "file": "icon.png", "atlas": 1, "uv": [0, 0, 0.5, 0.5]}],
          "sounds": [{"id": 9, "name": "tick.wav"}],
          "messages": [{"id": 1, "text": "hello"}],
          "views": [{"name": "Main", "size": [1280, 720], "resources": [1, 2, 9],
            "controls": [
              {"kind": "group", "name": "G", "size": [200, 100], "children": [
                {"kind": "sprite", "name": "S", "texture": 2, "size": [20, 20], "mask": "M",
                 "children": [{"kind": "group", "name": "SG", "size": [5, 5]}]},
                {"kind": "label", "name": "L", "font": "F", "text": "KEY", "size": [100, 20]}]},
              {"kind": "mask", "name": "M", "texture": 1, "size": [50, 50]},
              {"kind": "button", "name": "B", "font": 1, "text": "OK",
               "actions": [{"message": 1}, {"sound": 9}]},
              {"kind": "slider", "name": "Sl", "min": 0, "max": 10},
              {"kind": "table", "name": "T", "rowSpacing": 4},
              {"kind": "toggle", "name": "To"},
              {"kind": "custom", "tag": 7, "name": "C", "words": [1, 2]}],
            "animations": [
              {"name": "OnActivate", "length": 4, "channels": [{"control": "G", "keys": [
                 {"frame": 0, "position": [0, 300]}, {"frame": 3, "position": [0, 0]}]}]},
              {"name": "Pulse", "length": 20, "loop": [5, 15], "channels": [
                 {"control": "G", "keys": [{"frame": 0}, {"frame": 10, "rotation": 90}]},
                 {"control": "S", "keys": [{"frame": 2, "color": "#80FFFFFF", "ease": "inout"}]}],
               "frames": [{"name": "mid", "frame": 10, "actions": [{"message": 1}, {"sound": 9}]}]},
              {"name": "OnDeactivate", "length": 3}]}]})",
    };
    for (const char* source : sources) {
        std::vector<uint8_t> bytes;
        std::string error;
        // The built scene has to pass the builder's own check before it is stored, and the first
        // failure ends the function with its message.
        if (!SceneBuilder::Build(source, "seed.json", &bytes, &error) ||
            !SceneBuilder::Check(bytes, &error) || !folder.Add(bytes)) {
            std::fprintf(stderr, "fuzz_seeds: scene seed: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

// Localisation tables: texts with every kind of placeholder, a platform variant, a member that is
// no text, and a file that is no object.
bool LocTableSeeds(const std::string& root) {
    SeedFolder folder(root, "loc_table");
    // The first text also has placeholders that are opened but never closed.
    const char* const texts[] = {
        R"({"HELLO": "Hello", "WIN": "Player {1} beat [2] {{1} [[x {NAME} [y", "NAME": "Ruvur",
            "QUIT": "Quit", "QUIT_LINUX": "Quit to desktop", "COUNT": 3})",
        R"(["not", "an", "object"])",
    };
    bool ok = true;
    for (const char* text : texts) {
        ok = folder.Add(Bytes(text, text + std::strlen(text))) && ok;
    }
    return ok;
}

// Stage descriptions: a flat stage with lights and music, and a 3D one with replacement rules.
bool StageSeeds(const std::string& root) {
    SeedFolder folder(root, "stage_file");
    // Both texts go in as written, without a check here, so a change to the stage format does not
    // fail this tool.
    const char* const texts[] = {
        "# flat\n2D temp/levels/Yard/yard.dds\nPICSIZE 1280\nSTAGESIZE 1280 720\nBOTTOM 40\n"
        "START1 -200\nSTART2 200\nCAMERA 45 3 20000\nSHADOWDIST -400\nLIGHT A 180 170 160\n"
        "LIGHT D 255 240 220 0.3 -1 0.5\nMusic_Intro yard_intro\nMusic_Loop yard_loop\n",
        "3D 30 500\nSTAGESIZE 2000 900\nBOTTOM -10\nCAMERA 0.5 0 -3\nLIGHT P 255 0 0 100 200 1\n"
        "REPLACE a.dds b.dds|c.dds\nMESHOFF crowd\n",
    };
    bool ok = true;
    for (const char* text : texts) {
        ok = folder.Add(Bytes(text, text + std::strlen(text))) && ok;
    }
    return ok;
}

// News feeds, the first byte picking the locale: the service's form with one item, the packaged
// form with its per-language texts, and values of the wrong types.
bool NewsFeedSeeds(const std::string& root) {
    SeedFolder folder(root, "news_feed");
    // The locale byte is made as a one-character string because a zero inside a plain literal
    // would end the text at once.
    const std::string texts[] = {
        std::string(1, '\0') +
            R"({"data": {"version": 1, "name": "Vantorelle news", "newsItems": [{"platform": "NA",
            "sku": "NA", "bannerImage01": "yard_dusk", "popupImage01": "yard_dusk",
            "bannerHeaderText": "A NEW SEASON", "bannerBodyText": "Six fighters.",
            "popupHeaderText": "A new season", "popupBodyText": "Play the story.",
            "link": "https://example.invalid/news", "storeId": "12345"}]}})",
        std::string(1, '\5') +
            R"({"name": "packaged", "version": 1, "newsItems": [{"bannerImage01": "stripe",
            "bannerHeaderLangCodeToText": {"en": "NEWS", "ja": "ニュース", "pt-br": "NOTÍCIAS"},
            "bannerBodyAlign": "left", "popupHeaderAlign": "center"}]})",
        std::string(1, '\1') + R"({"data": {"version": "one", "newsItems": {"0": 1}}})",
    };
    bool ok = true;
    for (const std::string& text : texts) {
        // Copied by the string's own length, since strlen would stop at the zero byte that starts
        // the first feed.
        ok = folder.Add(Bytes(text.begin(), text.end())) && ok;
    }
    return ok;
}

// Fight descriptions: a replay side file from the recorder's writer and a story fight file.
bool FightFileSeeds(const std::string& root) {
    SeedFolder folder(root, "fight_file");
    FightDescriptionFile::SideFile side;
    // The stage and the character names are ones that the fight_file target's host knows, so the
    // reader gets past its lookups. They have to follow any change there.
    side.world = "1";
    side.numRounds = 2;
    side.matchLength = 99;
    side.sides[0] = {{"Brasca", 1, 0, -1}, {"Lioth", 2, -1, 1}};
    // One fighter against two, so sides of different size are covered.
    side.sides[1] = {{"Torvia", 3, 1, 0}};
    side.online = true;
    side.playerNames = {{"One", "Two"}};
    side.seeds = {{1234, 5678}};
    const std::string sideText = FightDescriptionFile::WriteSideFile(side);
    // The word random stands for a colour, a fighter and the stage, which leads the reader to the
    // host's random picks, and the health value is written as a fraction.
    const char* const fightText =
        "# story fight\nPlayer 1\nFighter Brasca\nColor random\nAssist a\nPlayer 2\n"
        "Fighter random\nRandomTeam Weighted\nWorld random\nUseAI 1\nLuaFile ai.lua\n"
        "MatchLength 60.5\nNumRounds 3\nStartingSuper 100\nStartingHealthByPercent 1/2\n"
        "AIDifficulty 4\nForceReplace 2\nMusic a b\nStartInCorner 1\nNoHUD 2\n";
    // The second file is written only if the first one was.
    return folder.Add(Bytes(sideText.begin(), sideText.end())) &&
           folder.Add(Bytes(fightText, fightText + std::strlen(fightText)));
}

// Computer-opponent scripts that reach the binding's deeper paths: the game's functions, require,
// the checked library functions and the budgets.
std::vector<Bytes> LuaScriptSeeds() {
    // The fourth script's update never ends by itself, so only a limit on the running script can
    // stop it. Others wrap calls in pcall, so that an error comes back as a value and the script
    // goes on.
    const char* const scripts[] = {
        "local m = require 'mod'\n"
        "setInit(function() loadSequence('none') end)\n"
        "setUpdate(function() addInput(0, 1, 2); local i = getNextInput() end)\n",
        "local t = {}\nfor i = 1, 100 do t[i] = string.rep('ab', i % 7) end\n"
        "print(table.concat(t, ','), unpack(t, 1, 3))\n"
        "print(string.gsub('a,b', '(%w)', '%1%1'), string.find('xyz', 'y', 1, true))\n",
        "local ok, e = pcall(doMotion, 'D, DF, F+P')\nlocal c = getChar(0)\n"
        "ui.p1disable(true)\nprint(getDifficulty(), levelDimensions(), floorHeight(), hash('x'))\n",
        "setUpdate(function() local n = 0 while true do n = n + 1 end end)\n",
        "local f = function() end\nsetfenv(f, {})\nprint(pcall(getfenv, 0), "
        "pcall(collectgarbage, 'stop'), collectgarbage('count') > 0, random(3), math.random())\n",
    };
    std::vector<Bytes> seeds;
    for (const char* script : scripts) {
        seeds.emplace_back(script, script + std::strlen(script));
    }
    return seeds;
}

// A character sound file made by the sound-bank writer from a two-event bank, behind each
// reader buffer-size selector.
bool SoundTableSeeds(const std::string& root, const std::string& scratch) {
    SeedFolder folder(root, "sound_table");
    // Two more files beside the scratch file, since the bank and the sound it names both have to
    // exist on disk for the builder.
    const std::string sound = scratch + ".sfx";
    const std::string bank = scratch + ".bank";
    // 0.01 seconds at a rate of 8000 are 80 samples, which keeps the seed small.
    const std::string soundText = "RATE 8000\nLENGTH 0.01\nTONE 0 0.01 SQUARE 1000 1000 0.5\n";
    // The bank names its sounds relative to its own folder.
    const std::string soundName = sound.substr(sound.find_last_of('/') + 1);
    // Both events name the same sound file. If the path has no slash, soundName is the whole path,
    // because npos + 1 wraps to 0.
    const std::string bankText = "EVENT Swing " + soundName + "\nEVENT Fall " + soundName + "\n";
    bool ok = true;
    for (const auto& file : {std::make_pair(sound, soundText), std::make_pair(bank, bankText)}) {
        std::FILE* out = std::fopen(file.first.c_str(), "wb");
        // A file that cannot be opened clears ok, which keeps the builder from running on missing
        // input.
        ok = out != nullptr && ok;
        if (out != nullptr) {
            ok =
                std::fwrite(file.second.data(), 1, file.second.size(), out) == file.second.size() &&
                ok;
            ok = std::fclose(out) == 0 && ok;
        }
    }
    std::string bytes;
    std::string error;
    if (!ok || !SoundBankWriter::Build(bank, &bytes, &error)) {
        std::fprintf(stderr, "fuzz_seeds: sound table seed: %s\n", error.c_str());
        ok = false;
    }
    // The bank is in memory by now, so its two source files can go, whether or not the build
    // worked.
    std::remove(sound.c_str());
    std::remove(bank.c_str());
    for (const uint8_t selector : {0, 1, 2, 3}) {
        // The same table goes behind each of the four selectors. After a failed build ok is
        // already false and stays so.
        ok = folder.Add(Concat(Bytes{selector}, Bytes(bytes.begin(), bytes.end()))) && ok;
    }
    return ok;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a seed could not be made or written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    // One scratch path serves each function that needs a file. They run one after another, so they
    // do not meet in it.
    const fuzz::ScratchFile scratch("seeds");
    // The chain stops at the first function that fails, so the targets after it get no seeds in
    // that run.
    const bool ok =
        MsbSeeds(root) && PackageSeeds(root) && PackSeeds(root) && SaveSeeds(root) &&
        ChunkSeeds(root, scratch.Path()) && TextSeeds(root) && VoteSeeds(root) &&
        MessageSeeds(root) && HuffmanSeeds(root, scratch.Path()) &&
        CharacterRecordSeeds(root, scratch.Path()) && CharacterTextSeeds(root) && WavSeeds(root) &&
        DdsSeeds(root) && XmlSeeds(root) && AddAll(root, "p2p_receive", fuzz::P2PReceiveSeeds()) &&
        AddAll(root, "udp_protocol", fuzz::UdpProtocolSeeds()) &&
        AddAll(root, "settings", fuzz::SettingsSeeds()) &&
        AddAll(root, "service_frames", fuzz::ServiceFrameSeeds()) &&
        AddAll(root, "lobby_messages", fuzz::LobbyMessageSeeds()) &&
        AddAll(root, "zinput", fuzz::ZInputSeeds(scratch.Path())) &&
        AddAll(root, "file_bundle", fuzz::FileBundleSeeds()) &&
        AddAll(root, "replay_file", fuzz::ReplayFileSeeds(scratch.Path())) &&
        AddAll(root, "side_file", fuzz::SideFileSeeds()) &&
        AddAll(root, "sequence_file", fuzz::SequenceFileSeeds(scratch.Path())) &&
        AddAll(root, "lua_script", LuaScriptSeeds()) && CharacterFileSeeds(root, scratch.Path()) &&
        CompressedImageSeeds(root, scratch.Path()) && SceneSeeds(root) && LocTableSeeds(root) &&
        QzSeeds(root) && StageSeeds(root) && SoundTableSeeds(root, scratch.Path()) &&
        AddAll(root, "ping_packet", fuzz::PingPacketSeeds()) &&
        AddAll(root, "peer_link_packet", fuzz::PeerLinkSeeds()) && NewsFeedSeeds(root) &&
        AddAll(root, "cutscene_script", fuzz::ContentFolder("story", ".txt")) &&
        AddAll(root, "challenge_file", fuzz::ContentFolder("challenges", ".ini")) &&
        AddAll(root, "move_list", fuzz::ContentFolder("movelists", ".ini")) &&
        AddAll(root, "credits_file", fuzz::ContentFolder("credits", ".ini")) &&
        AddAll(root, "option_menu_file", fuzz::ContentFolder("options", ".ini")) &&
        AddAll(root, "gallery_file", fuzz::GalleryFileSeeds());
    // Stands outside the chain, so the fight files are written even when an earlier target failed.
    const bool fightFiles = FightFileSeeds(root);
    if (!ok || !fightFiles) {
        std::fprintf(stderr, "fuzz_seeds: a seed could not be written under %s\n", root.c_str());
        return 1;
    }
    return 0;
}
