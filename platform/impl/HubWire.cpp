#include "platform/impl/HubWire.h"

#include "platform/impl/PacketHub.h"

bool HubWire::SendTo(const WireAddress& to, const uint8_t* data, int length) {
    return mHub->Send(mLocal, to, data, length);
}

int HubWire::ReceiveFrom(uint8_t* buffer, int capacity, WireAddress* from) {
    return mHub->Receive(mLocal, buffer, capacity, from);
}

bool HubWire::WaitReadable(int) {
    return mHub->HasDue(mLocal);
}
