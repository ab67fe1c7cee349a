#pragma once
// The remote content service. This platform has none: nothing is fetched, nothing is present, and
// every answer is the empty one. The shell still drives it at start-up, per frame and at shutdown.

#include <map>
#include <string>

namespace RemoteStorageFile {

// Text to text; nothing fills it.
using RemoteStoreTable = std::map<std::string, std::string>;

void Init();
void Terminate();
void KickoffFetch();
void Tick();
bool IsPresent();
std::string Get();
std::string GetField(const std::string& name);
// The content version a fetched file would require; with none fetched, any version is too old.
int GetRequiredContentVer();

}  // namespace RemoteStorageFile
