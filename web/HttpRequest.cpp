/*
 * Collects a request's parts and turns them into the final address and body text, which
 * HttpManager::Send asks for while sending.
 */
#include "web/HttpRequest.h"

// Adding a name again appends a further value, whereas SetHeader and SetParameter overwrite.
void HttpRequest::AddQuery(const std::string& name, const std::string& value) {
    mQueries[name].push_back(value);
}

void HttpRequest::SetHeader(const std::string& name, const std::string& value) {
    mHeaders[name] = value;
}

void HttpRequest::SetParameter(const std::string& name, const std::string& value) {
    mParameters[name] = value;
}

std::string HttpRequest::GetFullUrl() const {
    if (mQueries.empty()) {
        return mUrl;
    }
    std::string url = mUrl;
    // With mUrl "u?x=1" and the values 1 and 2 under "a", the result is "u?x=1&a=1&a=2".
    url += mUrl.find('?') == std::string::npos ? "?" : "&";
    bool first = true;
    for (const auto& [name, values] : mQueries) {
        for (const std::string& value : values) {
            if (!first) {
                url += "&";
            }
            first = false;
            url += name;
            url += "=";
            url += value;
        }
    }
    return url;
}

std::string CompactJson(const nlohmann::json& value) {
    // nlohmann's object type is a std::map, so members already come in byte order.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string HttpRequest::GetBody() const {
    // An empty object or array counts as no body and falls through to the parameters, but a plain
    // false or 0 is sent as it is.
    const bool emptyContainer =
        (mBodyJson.is_object() || mBodyJson.is_array()) && mBodyJson.empty();
    if (!mBodyJson.is_null() && !emptyContainer) {
        return CompactJson(mBodyJson);
    }
    if (!mParameters.empty()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [name, value] : mParameters) {
            object[name] = value;
        }
        return CompactJson(object);
    }
    return mMethod == HTTP_POST || mMethod == HTTP_PUT ? "{}" : "";
}
