#pragma once
// Something the poll loop gives a turn. Each hook answers true to keep going; the defaults do
// nothing and answer true.

namespace ggpo {

class IPollSink {
public:
    virtual ~IPollSink() = default;
    virtual bool OnHandlePoll(void* cookie);
    virtual bool OnMsgPoll(void* cookie);
    virtual bool OnPeriodicPoll(void* cookie, int last_fired);
    virtual bool OnLoopPoll(void* cookie);
};

}  // namespace ggpo
