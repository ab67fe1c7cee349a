#pragma once
// Ordinary exceptions of the sound layer, thrown and caught like any C++ exception (not through
// the failure sink): a refused wave format or buffer kind, and a failed engine set-up. what()
// returns GetMessage().

#include <exception>
#include <string>

class faudio_core_exception : public std::exception {
public:
    const char* what() const noexcept override { return GetMessage(); }
    virtual const char* GetMessage() const noexcept = 0;
};

class faudio_api_error : public faudio_core_exception {
public:
    explicit faudio_api_error(std::string message) : mMessage(std::move(message)) {}
    const char* GetMessage() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

class faudio_unsupported_wave_format_ext : public faudio_core_exception {
public:
    explicit faudio_unsupported_wave_format_ext(std::string message = "Unsupported ADPCM format")
        : mMessage(std::move(message)) {}
    const char* GetMessage() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

class faudio_unsupported_wave_format : public faudio_unsupported_wave_format_ext {
public:
    faudio_unsupported_wave_format()
        : faudio_unsupported_wave_format_ext("Unsupported Wave format.") {}
};
