#include "platform/impl/CrashHandler.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathBytes = 4096;
constexpr size_t kHeaderBytes = 1024;

// Filled when the handler is armed; the signal handler only reads them.
uint32 sAppId = 0;
char sReportDir[kPathBytes] = {};
char sHeader[kHeaderBytes] = {};
void* sContext = nullptr;
CrashHandler::PreReportCallback sCallback = nullptr;
bool sArmed = false;
// Room for the handler when the crash was a stack overflow.
alignas(16) char sAlternateStack[64 * 1024];

// Appends the decimal form of `value` at `out`; returns the new end. Async-signal-safe.
char* AppendNumber(char* out, unsigned long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

char* AppendText(char* out, const char* end, const char* text) {
    while (*text && out < end) {
        *out++ = *text++;
    }
    return out;
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void OnFatalSignal(int signal) {
    if (sCallback != nullptr) {
        sCallback(sContext);
    }
    char path[kPathBytes + 64];
    char* end = AppendText(path, path + kPathBytes, sReportDir);
    end = AppendText(end, path + sizeof path - 32, "/crash_");
    end = AppendNumber(end, static_cast<unsigned long>(::getpid()));
    end = AppendText(end, path + sizeof path - 1, ".txt");
    *end = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char line[64];
        char* lineEnd = AppendText(line, line + sizeof line, "signal ");
        lineEnd = AppendNumber(lineEnd, static_cast<unsigned long>(signal));
        *lineEnd++ = '\n';
        WriteAll(fd, sHeader, std::strlen(sHeader));
        WriteAll(fd, line, static_cast<size_t>(lineEnd - line));
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // SA_RESETHAND put back the default action: raising again ends the process with this signal.
    ::raise(signal);
}

}  // namespace

void CrashHandler::SetAppId(uint32 appId) {
    sAppId = appId;
}

void CrashHandler::Arm(const std::string& reportDir, const char* version, const char* date,
                       const char* time, void* context, PreReportCallback callback) {
    std::error_code error;
    std::filesystem::create_directories(reportDir, error);
    std::snprintf(sReportDir, sizeof sReportDir, "%s", reportDir.c_str());
    std::snprintf(sHeader, sizeof sHeader,
                  "Vantorelle crash report\napplication %u\nversion %s\nbuilt %s %s\n", sAppId,
                  version ? version : "", date ? date : "", time ? time : "");
    sContext = context;
    sCallback = callback;
    // backtrace loads the unwinder on its first call, which allocates: a crash inside malloc
    // would then hang in the handler instead of ending. Take that first call now.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = sAlternateStack;
    stack.ss_size = sizeof sAlternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    sArmed = true;
}

bool CrashHandler::IsArmed() {
    return sArmed;
}
