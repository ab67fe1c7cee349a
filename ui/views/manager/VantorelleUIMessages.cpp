#include "ui/views/manager/VantorelleUI.h"

void VantorelleUI::SendTop(UIMessage message) {
    if (!mHandlerStack.empty()) {
        mHandlerStack.back()->Deliver(message);
    }
}

void VantorelleUI::SendMsg(UIHandler::UIMessage message) {
    if (!mHandlerStack.empty()) {
        mHandlerStack.back()->Deliver(message);
    }
}

void VantorelleUI::SendMsgToView(const std::string& name, UIHandler::UIMessage message,
                                 bool firstOnly) {
    // Handlers may change the stack while handling: the walk re-reads its size every step.
    for (size_t i = 0; i < mHandlerStack.size(); ++i) {
        if (mHandlerStack[i]->GetName() == name) {
            mHandlerStack[i]->Deliver(message);
            if (firstOnly) {
                return;
            }
        }
    }
}

void VantorelleUI::QueueDeferred(const std::string& name, uint32_t id,
                                 std::shared_ptr<const void> data, bool firstOnly) {
    mDeferred.push_back(DeferredMessage{name, id, std::move(data), firstOnly});
}

void VantorelleUI::DeliverDeferred() {
    if (mDeferred.empty()) {
        return;
    }
    // Detached first: a message deferred while these are delivered waits for the next frame. The
    // two queues swap their storage, so a frame with nothing deferred allocates nothing.
    mDelivering.swap(mDeferred);
    for (const DeferredMessage& node : mDelivering) {
        SendMsgToView(node.name, UIMessage{node.id, node.data.get()}, node.firstOnly);
    }
    mDelivering.clear();
}

void VantorelleUI::SendDataToView(const std::string& name, const void* data) {
    if (name != "Lobby") {
        return;
    }
    for (const std::unique_ptr<UIHandler>& handler : mHandlerStack) {
        if (handler->GetName() == "Lobby") {
            handler->SendData(data);
            return;
        }
    }
}
