// The platform's packet receive path: datagrams off the wire into one networking node with its
// socket table (one listen socket, one connection socket to the known peer), then everything the
// game could read out of them. The input is a list of datagrams, each [control][length, 2 bytes
// big-endian][bytes]: the control's low 2 bits pick the sender (the peer's address, an unknown
// address, or the peer's address with the header made valid around the bytes, so the fuzzer gets
// past the header checks to the reliable stream, the acknowledgements and the socket frames); the
// rest advances the clock. Checked: a frame that parses writes back to the same bytes; everything
// the node sends is a well-formed frame of its own; every packet and socket read stays within its
// buffer and comes from the one user registered at that address.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/P2PFrame.h"
#include "platform/impl/P2PNode.h"
#include "platform/impl/P2PSocketTable.h"
#include "platform/impl/PacketWire.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kSelf = 76561197960265729ull;
constexpr uint64_t kPeer = 76561197960265730ull;
const WireAddress kSelfAddress{0x7F000001, 27015};
const WireAddress kPeerAddress{0x7F000001, 27016};
const WireAddress kStrangerAddress{0x0A000001, 9};
constexpr int kListenPort = 2;
constexpr int kConnectPort = 3;
// The channels the game reads, and one it does not.
constexpr int kChannels[] = {0, 1, 2, 999, 7};

uint32_t gNow = 1;
uint32_t Clock() {
    return gNow;
}

// The wire of the node under test: hands out the fuzzer's datagrams, keeps what the node sends.
class ScriptedWire final : public PacketWire {
public:
    bool SendTo(const WireAddress& to, const uint8_t* data, int length) override {
        FUZZ_CHECK(length >= 0 && length <= P2PFrame::kMaxDatagram);
        FUZZ_CHECK(to == kPeerAddress);
        sent.emplace_back(data, data + length);
        return true;
    }
    int ReceiveFrom(uint8_t* buffer, int capacity, WireAddress* from) override {
        if (incoming.empty()) {
            return -1;
        }
        const Bytes datagram = std::move(incoming.front().second);
        *from = incoming.front().first;
        incoming.pop_front();
        if (!datagram.empty()) {
            std::memcpy(buffer, datagram.data(),
                        std::min(datagram.size(), static_cast<size_t>(capacity)));
        }
        return static_cast<int>(datagram.size());
    }
    WireAddress LocalAddress() const override { return kSelfAddress; }
    bool WaitReadable(int) override { return !incoming.empty(); }

    std::deque<std::pair<WireAddress, Bytes>> incoming;
    std::vector<Bytes> sent;
};

void CheckRoundTrip(const Bytes& datagram) {
    P2PFrame frame;
    if (P2PFrame::Read(datagram.data(), static_cast<int>(datagram.size()), &frame) !=
        P2PFrame::Refusal::None) {
        return;
    }
    FUZZ_CHECK(frame.length == static_cast<int>(datagram.size()) - P2PFrame::kHeaderSize);
    Bytes written(datagram.size());
    FUZZ_CHECK(frame.Write(written.data()) == static_cast<int>(datagram.size()));
    FUZZ_CHECK(written == datagram);
}

void CheckSent(const P2PNode& node, ScriptedWire* wire) {
    for (const Bytes& datagram : wire->sent) {
        P2PFrame frame;
        FUZZ_CHECK(P2PFrame::Read(datagram.data(), static_cast<int>(datagram.size()), &frame) ==
                   P2PFrame::Refusal::None);
        FUZZ_CHECK(frame.sender == kSelf);
        FUZZ_CHECK(frame.incarnation == node.Incarnation());
    }
    wire->sent.clear();
}

// Gives the bytes a valid header: the peer as sender, a kind, and the true payload length.
Bytes MakeValid(const Bytes& bytes, const P2PNode& node) {
    Bytes datagram(static_cast<size_t>(P2PFrame::kHeaderSize), 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), datagram.size()), datagram.begin());
    const size_t payload = bytes.size() > datagram.size() ? bytes.size() - datagram.size() : 0;
    datagram.insert(datagram.end(), bytes.end() - static_cast<long>(payload), bytes.end());
    P2PFrame frame;
    frame.kind = static_cast<uint8_t>(P2PFrame::Packet + datagram[3] % P2PFrame::SocketClose);
    frame.send_type = datagram[4];
    frame.flags = datagram[5];
    frame.sender = kPeer;
    frame.channel = static_cast<int32_t>((datagram[14] << 8 | datagram[15]) % 1000);
    frame.sequence = static_cast<uint32_t>(datagram[18] << 8 | datagram[19]);
    // Incarnations the node has seen or will see: a small value, or the node's own.
    frame.incarnation = 1u + datagram[24] % 4;
    frame.peer_incarnation = datagram[28] % 3 == 0   ? 0
                             : datagram[28] % 3 == 1 ? node.Incarnation()
                                                     : datagram[29];
    frame.payload = datagram.data() + P2PFrame::kHeaderSize;
    frame.length = static_cast<int>(payload);
    Bytes valid(datagram.size());
    FUZZ_CHECK(frame.Write(valid.data()) == static_cast<int>(valid.size()));
    return valid;
}

void Drain(P2PNode* node, P2PSocketTable* sockets, SNetListenSocket_t listen,
           SNetSocket_t connection, uint32_t capacity) {
    Bytes buffer(capacity + 1, 0xA5);
    for (int channel : kChannels) {
        uint32_t size = 0;
        while (node->PeekPacket(channel, &size)) {
            uint32_t got = 0;
            uint64_t from = 0;
            if (node->ReadPacket(buffer.data(), capacity, &got, &from, channel)) {
                FUZZ_CHECK(got <= capacity && got == size);
                FUZZ_CHECK(from == kPeer);
            }
            FUZZ_CHECK(buffer[capacity] == 0xA5);
        }
    }
    for (SNetSocket_t socket = sockets->FindWithData(listen); socket != k_HSNetSocketInvalid;
         socket = sockets->FindWithData(listen)) {
        uint64_t remote = 0;
        int state = 0;
        FUZZ_CHECK(sockets->GetInfo(socket, &remote, &state));
        FUZZ_CHECK(remote == kPeer);
        // What does not fit is dropped, as on the packet path.
        uint32_t got = 0;
        if (sockets->Retrieve(socket, buffer.data(), capacity, &got)) {
            FUZZ_CHECK(got > 0 && got <= capacity);
        }
        FUZZ_CHECK(buffer[capacity] == 0xA5);
    }
    uint32_t size = 0;
    while (sockets->Peek(connection, &size)) {
        uint32_t got = 0;
        Bytes large(size);
        FUZZ_CHECK(sockets->Retrieve(connection, large.data(), size, &got));
        FUZZ_CHECK(got == size);
    }
    P2PSessionState_t state{};
    node->GetSessionState(kPeer, &state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gNow = 1;
    auto owned = std::make_unique<ScriptedWire>();
    ScriptedWire* wire = owned.get();
    P2PNode node(kSelf, std::move(owned), &Clock);
    P2PSocketTable sockets(&node, &Clock);
    node.SetSocketTable(&sockets);
    node.SetPeer(kPeer, kPeerAddress);
    const SNetListenSocket_t listen = sockets.CreateListenSocket(kListenPort);
    const SNetSocket_t connection = sockets.CreateConnectionSocket(kPeer, kConnectPort, 5);
    const uint8_t hello[] = {'h', 'i'};
    node.SendFrame(kPeer, P2PFrame{}, false);
    sockets.Send(connection, hello, sizeof hello, true);

    size_t pos = 0;
    while (pos + 3 <= size) {
        const uint8_t control = data[pos];
        const size_t length = std::min<size_t>(data[pos + 1] << 8 | data[pos + 2], size - pos - 3);
        const Bytes bytes(data + pos + 3, data + pos + 3 + length);
        pos += 3 + length;
        gNow += static_cast<uint32_t>(control >> 2) * 16;

        CheckRoundTrip(bytes);
        switch (control & 3) {
            case 0:
                wire->incoming.emplace_back(kPeerAddress, bytes);
                break;
            case 1:
                wire->incoming.emplace_back(kStrangerAddress, bytes);
                break;
            default:
                wire->incoming.emplace_back(kPeerAddress, MakeValid(bytes, node));
                break;
        }
        node.Pump();
        sockets.Tick();
        CheckSent(node, wire);
        Drain(&node, &sockets, listen, connection, 1u + control % 64);
        CheckSent(node, wire);
    }
    // Socket state reports pile up for the game's callback pump, which does not run here.
    CallbackDispatcher::Get().DropQueued();
    return 0;
}
