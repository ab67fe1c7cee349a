/*
 * Keeps the log manager out of the header template that calls this.
 */
#include "ui/views/manager/UIMessageData.h"

#include "system/LogManager.h"

void ui_message_detail::LogRefused(uint32_t id) {
    gLogManager.Log("UIMessageData: message %u does not carry the type asked for", id);
}
