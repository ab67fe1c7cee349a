#pragma once
// The common base of every interface object the runtime owns, so one table can hold and destroy
// objects of unrelated interfaces. Internal to the platform library.

class PlatformInterface {
public:
    virtual ~PlatformInterface() = default;
};
