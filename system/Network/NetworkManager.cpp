#include "system/Network/NetworkManager.h"

void NetworkManager::InitializeNetwork() {
    mShowNotice = false;
    mErrorText = "An Error Occured";
}
