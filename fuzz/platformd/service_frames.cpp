// The service's message decoding: a TCP byte stream cut into frame bodies by the frame splitter,
// each body's header read, and the body decoded into the message its type names (the requests the
// service takes and the answers and notices a game takes from it). The first input byte picks the
// piece size the stream arrives in, so bodies split across reads are covered; the rest is the
// stream. Checked: every body handed out is exactly the one its length prefix framed, once and in
// order, never above the limit; what is left buffered is the unframed tail; a decoded message
// written again decodes again and writes the same bytes (maps come out sorted, so the first write
// may reorder keys but never changes after that).
//
// The service's dispatch of a decoded message is not driven here: it lives behind the service's
// sessions, which need a connected socket, so only the decoding it starts from is covered.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platformd/wire/Frame.h"
#include "platformd/wire/FrameSplitter.h"
#include "platformd/wire/Messages.h"
#include "platformd/wire/WireReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A small limit so the fuzzer reaches the over-long refusal with short inputs.
constexpr uint32_t kLimit = 2048;

uint32_t LengthAt(const Bytes& stream, size_t at) {
    return static_cast<uint32_t>(stream[at]) | static_cast<uint32_t>(stream[at + 1]) << 8 |
           static_cast<uint32_t>(stream[at + 2]) << 16 |
           static_cast<uint32_t>(stream[at + 3]) << 24;
}

// Decodes the rest of `reader` as a `Message`; when it decodes, writes it again and checks the
// second round gives the same bytes.
template <class Message>
void RoundTrip(WireReader* reader, uint16_t type, uint32_t request) {
    Message message;
    if (!frame::DecodeBody(reader, &message)) {
        return;
    }
    const Bytes first = frame::Encode(type, request, message);
    FUZZ_CHECK(first.size() >= frame::kLengthBytes + frame::kHeaderBytes);
    FUZZ_CHECK(LengthAt(first, 0) == first.size() - frame::kLengthBytes);

    WireReader again(first.data() + frame::kLengthBytes, first.size() - frame::kLengthBytes);
    frame::Header header;
    FUZZ_CHECK(frame::ReadHeader(&again, &header));
    FUZZ_CHECK(header.type == type && header.request == request);
    Message copy;
    FUZZ_CHECK(frame::DecodeBody(&again, &copy));
    FUZZ_CHECK(frame::Encode(type, request, copy) == first);
}

void DecodeBody(const Bytes& body) {
    WireReader reader(body.data(), body.size());
    frame::Header header;
    if (!frame::ReadHeader(&reader, &header)) {
        // The splitter hands out whole headers, so only another version is refused here.
        FUZZ_CHECK(body[0] != frame::kVersion);
        return;
    }
    const uint32_t request = header.request;
    switch (header.type) {
        case msg::kHello:
            RoundTrip<msg::Hello>(&reader, header.type, request);
            break;
        case msg::kCreateLobby:
            RoundTrip<msg::CreateLobby>(&reader, header.type, request);
            break;
        case msg::kJoinLobby:
        case msg::kLeaveLobby:
        case msg::kRequestLobbyData:
            RoundTrip<msg::LobbyRef>(&reader, header.type, request);
            break;
        case msg::kListLobbies:
            RoundTrip<msg::ListLobbies>(&reader, header.type, request);
            break;
        case msg::kSetLobbyData:
        case msg::kSetMemberData:
            RoundTrip<msg::SetData>(&reader, header.type, request);
            break;
        case msg::kSetLobbyLimit:
        case msg::kSetLobbyType:
        case msg::kSetLobbyJoinable:
            RoundTrip<msg::SetLobbyValue>(&reader, header.type, request);
            break;
        case msg::kSendChat:
            RoundTrip<msg::SendChat>(&reader, header.type, request);
            break;
        case msg::kInvite:
            RoundTrip<msg::Invite>(&reader, header.type, request);
            break;
        case msg::kRequestUser:
        case msg::kRequestAvatar:
        case msg::kSetPlayedWith:
        case msg::kGetStats:
            RoundTrip<msg::UserRef>(&reader, header.type, request);
            break;
        case msg::kStoreStats:
        case msg::kStats:
            RoundTrip<msg::Stats>(&reader, header.type, request);
            break;
        case msg::kFindLeaderboard:
            RoundTrip<msg::FindLeaderboard>(&reader, header.type, request);
            break;
        case msg::kUploadScore:
            RoundTrip<msg::UploadScore>(&reader, header.type, request);
            break;
        case msg::kDownloadScores:
            RoundTrip<msg::DownloadScores>(&reader, header.type, request);
            break;
        case msg::kHelloResult:
            RoundTrip<msg::HelloResult>(&reader, header.type, request);
            break;
        case msg::kResult:
            RoundTrip<msg::ResultReply>(&reader, header.type, request);
            break;
        case msg::kLobbyEntered:
            RoundTrip<msg::LobbyEntered>(&reader, header.type, request);
            break;
        case msg::kLobbyList:
            RoundTrip<msg::LobbyList>(&reader, header.type, request);
            break;
        case msg::kLobbyNotice:
            RoundTrip<msg::LobbyNotice>(&reader, header.type, request);
            break;
        case msg::kChatNotice:
            RoundTrip<msg::ChatNotice>(&reader, header.type, request);
            break;
        case msg::kInviteNotice:
            RoundTrip<msg::InviteNotice>(&reader, header.type, request);
            break;
        case msg::kUserInfo:
            RoundTrip<msg::UserInfo>(&reader, header.type, request);
            break;
        case msg::kAvatar:
            RoundTrip<msg::Avatar>(&reader, header.type, request);
            break;
        case msg::kLeaderboard:
            RoundTrip<msg::Leaderboard>(&reader, header.type, request);
            break;
        case msg::kScoreUploaded:
            RoundTrip<msg::ScoreUploaded>(&reader, header.type, request);
            break;
        case msg::kScores:
            RoundTrip<msg::Scores>(&reader, header.type, request);
            break;
        default:
            break;  // a type nobody speaks: the service answers it with a failure
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t piece = static_cast<size_t>(data[0] % 16) + 1;
    const Bytes stream(data + 1, data + size);

    FrameSplitter splitter(kLimit);
    size_t framed = 0;  // where the next expected frame starts in `stream`
    size_t fed = 0;
    Bytes body;
    while (fed < stream.size() && !splitter.Failed()) {
        const size_t take = std::min(piece, stream.size() - fed);
        splitter.Append(stream.data() + fed, take);
        fed += take;
        while (splitter.Next(&body)) {
            FUZZ_CHECK(framed + frame::kLengthBytes <= fed);
            const uint32_t length = LengthAt(stream, framed);
            FUZZ_CHECK(length >= frame::kHeaderBytes && length <= kLimit);
            FUZZ_CHECK(body.size() == length);
            FUZZ_CHECK(framed + frame::kLengthBytes + length <= fed);
            FUZZ_CHECK(std::equal(
                body.begin(), body.end(),
                stream.begin() + static_cast<std::ptrdiff_t>(framed + frame::kLengthBytes)));
            framed += frame::kLengthBytes + length;
            DecodeBody(body);
        }
        if (!splitter.Failed()) {
            FUZZ_CHECK(splitter.Buffered() == fed - framed);
        }
    }
    if (splitter.Failed()) {
        // Only a length too short for a header or above the limit breaks the stream, and it is
        // the next one.
        FUZZ_CHECK(framed + frame::kLengthBytes <= fed);
        const uint32_t length = LengthAt(stream, framed);
        FUZZ_CHECK(length < frame::kHeaderBytes || length > kLimit);
        FUZZ_CHECK(!splitter.Next(&body));
    } else if (fed - framed >= frame::kLengthBytes) {
        // What stays buffered is a frame still waiting for its body.
        const uint32_t length = LengthAt(stream, framed);
        FUZZ_CHECK(fed - framed < frame::kLengthBytes + length);
    }
    return 0;
}
