#pragma once
// One received lobby chat message: up to 4096 bytes, their count and the sender as the user
// manager knows it (null when it does not). The sender is borrowed from the user manager. Plain
// value; main thread only.

#include <cstdint>
#include <cstring>

#include "system/Network/LobbyMessages.h"

class UserId;

class LobbyChatMessage {
public:
    virtual ~LobbyChatMessage() = default;

    // The data block; `length` gets its byte count.
    virtual const uint8_t* GetMessage(int& length) const {
        length = mLength;
        return mData;
    }
    virtual UserId* GetSender() const { return mSender; }

protected:
    LobbyChatMessage() = default;
    LobbyChatMessage(const LobbyChatMessage&) = default;
    LobbyChatMessage& operator=(const LobbyChatMessage&) = default;

    uint8_t mData[LobbyMessages::kMaxChatBytes] = {};
    int32_t mLength = 0;
    UserId* mSender = nullptr;
};

class LobbyChatMessage_STEAM final : public LobbyChatMessage {
public:
    LobbyChatMessage_STEAM() = default;
    // Copies at most 4096 bytes of `data`; a negative length counts as 0. `senderId` is the
    // platform id the service stamped on the message.
    LobbyChatMessage_STEAM(const void* data, int length, UserId* sender, uint64_t senderId)
        : mSenderId(senderId) {
        mLength = length < 0                                ? 0
                  : length > static_cast<int>(sizeof mData) ? static_cast<int>(sizeof mData)
                                                            : length;
        if (mLength > 0) {
            std::memcpy(mData, data, static_cast<size_t>(mLength));
        }
        mSender = sender;
    }
    // The message's type; false when it is shorter than a type.
    bool GetType(uint32_t* type) const {
        return LobbyMessageBase::ReadType(mData, static_cast<size_t>(mLength), type);
    }
    uint64_t GetSenderId() const { return mSenderId; }

private:
    uint64_t mSenderId = 0;
};
