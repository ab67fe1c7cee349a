/*
 * Answers the service's HTTP paths under /v1/: the version, news files read from mNewsDir, and
 * posted events. Answer drops the query, splits the path and matches the number and names of its
 * parts; news paths go on to File once their segments pass PlainSegment, and what matches nothing
 * is a 404. An accepted event is handed back through `event` for the caller to keep, as nothing is
 * stored here.
 */
#include "platformd/service/WebRoutes.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr size_t kMostFileBytes = 8 * 1024 * 1024;

WebAnswer Plain(int status, const std::string& text) {
    return {status, "application/json", nlohmann::json{{"error", text}}.dump()};
}

// A path segment the news folder may hold: letters, digits, '-', '_' and '.', not "." or "..".
bool PlainSegment(const std::string& segment) {
    // Since '%' and '\' are not in the set below, an escaped or foreign separator is refused as
    // well. The length limit is per segment.
    if (segment.empty() || segment == "." || segment == ".." || segment.size() > 128) {
        return false;
    }
    for (char c : segment) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The `<=` keeps an empty last part: "version/" gives "version" and "", so it does not match
    // the one-part route. An empty path gives one empty part.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

const char* TypeOf(const std::string& name) {
    // The last dot decides, so "a.png.json" is JSON; a name without a dot gets the general binary
    // type.
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (extension == "json") {
        return "application/json";
    }
    if (extension == "png") {
        return "image/png";
    }
    return "application/octet-stream";
}

}  // namespace

WebAnswer WebRoutes::File(const std::string& relative, const char* contentType) const {
    if (mNewsDir.empty()) {
        return Plain(404, "no news here");
    }
    struct stat info;
    // Looked for before the file itself, so that a file missing halfway through a replacement is
    // answered with 503, try later, and not with 404.
    if (stat((mNewsDir + "/" + kUpdatingMarker).c_str(), &info) == 0) {
        return Plain(503, "news being replaced");
    }
    const std::string path = mNewsDir + "/" + relative;
    if (stat(path.c_str(), &info) != 0) {
        return Plain(404, "not found");
    }
    // A folder (or anything else) where a file belongs is the deployment's fault, not an empty
    // answer.
    if (!S_ISREG(info.st_mode)) {
        return Plain(500, "cannot read");
    }
    // Checked before reading, so an oversized file is never loaded into memory. A file of exactly
    // 8388608 bytes is still served.
    if (static_cast<uint64_t>(info.st_size) > kMostFileBytes) {
        return Plain(500, "file too large");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Plain(500, "cannot read");
    }
    std::ostringstream bytes;
    // An empty file sets the fail state of `bytes`, not of `in`, so it is answered with 200 and an
    // empty body.
    bytes << in.rdbuf();
    if (in.bad()) {
        return Plain(500, "cannot read");
    }
    return {200, contentType, bytes.str()};
}

WebAnswer WebRoutes::Answer(const std::string& method, const std::string& target,
                            const std::string& body, std::string* event) const {
    // Cleared first, so that a non-empty `event` afterwards means one was accepted; even an empty
    // object is written as "{}".
    event->clear();
    // The query part chooses nothing here.
    const std::string path = target.substr(0, target.find('?'));
    const std::string prefix = "/v1/";
    if (path.compare(0, prefix.size(), prefix) != 0) {
        return Plain(404, "not found");
    }
    const std::vector<std::string> parts = Split(path.substr(prefix.size()));
    if (parts.size() == 1 && parts[0] == "version") {
        if (method != "GET" && method != "HEAD") {
            return Plain(405, "method not allowed");
        }
        return {200, "application/json", nlohmann::json{{"version", kVersion}}.dump()};
    }
    if (parts.size() == 3 && parts[0] == "news") {
        if (method != "GET" && method != "HEAD") {
            return Plain(405, "method not allowed");
        }
        if (!PlainSegment(parts[1]) || !PlainSegment(parts[2])) {
            return Plain(404, "not found");
        }
        // The extension is added here, so the request names the item without it.
        return File(parts[1] + "/" + parts[2] + ".json", "application/json");
    }
    if (parts.size() >= 2 && parts[0] == "newsfeed") {
        if (method != "GET" && method != "HEAD") {
            return Plain(405, "method not allowed");
        }
        std::string relative = "newsfeed";
        // Any depth is allowed, but each segment is checked; the empty one left by a trailing or
        // doubled slash gives 404.
        for (size_t i = 1; i < parts.size(); ++i) {
            if (!PlainSegment(parts[i])) {
                return Plain(404, "not found");
            }
            relative += "/" + parts[i];
        }
        return File(relative, TypeOf(parts.back()));
    }
    if (parts.size() == 2 && parts[0] == "gamesight" && parts[1] == "event") {
        if (method != "POST") {
            return Plain(405, "method not allowed");
        }
        if (body.size() > mMaxEventBytes) {
            return Plain(413, "event too large");
        }
        // With exceptions turned off, bad JSON (an empty body too) comes back as a discarded
        // value, which the next check turns into a 400.
        const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return Plain(400, "an event is a JSON object");
        }
        // Stored as the service re-wrote it: valid JSON, whatever bytes came.
        *event = parsed.dump();
        return {200, "application/json", "{}"};
    }
    return Plain(404, "not found");
}
