// platformd: the platform service the game's online features reach (lobbies, chat, users, stats,
// leaderboards, peer addresses, and the web side over HTTP). See --help.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/stat.h>

#include "platformd/service/PgConnection.h"
#include "platformd/service/PlatformService.h"
#include "platformd/service/SqlStorage.h"
#include "platformd/service/SqliteConnection.h"

namespace {

const char kUsage[] =
    "usage: platformd [--listen HOST:PORT] [--data DIR] [--http HOST:PORT] [--news DIR]\n"
    "                 [--postgres CONNINFO] [--limit KEY=VALUE]...\n"
    "\n"
    "Serves the game's online features to the games that reach it (their setting\n"
    "VANTORELLE_PLATFORM=HOST:PORT).\n"
    "  --listen HOST:PORT  where games connect (default 127.0.0.1:27960; port 0 = any free)\n"
    "  --data DIR          folder of the service's database platform.db (default: .)\n"
    "  --http HOST:PORT    the web side, HTTP under /v1: news, version, analytics events\n"
    "                      (default 127.0.0.1:27961; 'off' for none; port 0 = any free)\n"
    "  --news DIR          folder of the news feed: <locale>/<platform>.json and the\n"
    "                      pictures under newsfeed/ (default: none, the feed answers 404)\n"
    "  --postgres CONNINFO keep users, stats and leaderboards in PostgreSQL instead of\n"
    "                      DIR/platform.db (libpq connection string; put a password in\n"
    "                      ~/.pgpass or PGPASSWORD, not on the command line)\n"
    "  --limit KEY=VALUE   one of the limits below (sizes in bytes, times in ms);\n"
    "                      refusals are answered with a result code and logged once\n"
    "                      per cause\n"
    "  --help              this text\n"
    "Prints 'platformd: listening on HOST:PORT' once it serves; stops on SIGINT or SIGTERM.\n"
    "Lobbies are kept in memory; users, stats, achievements and leaderboards in\n"
    "DIR/platform.db (SQLite, WAL). Limits:\n";

// Reads a decimal port and writes *port only on success. The whole text must be used up: "27960x"
// stops at the x and fails, as do an empty text and 65536.
bool ParsePort(const char* text, uint16_t* port) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value > 65535) {
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    PlatformService::Options options;
    // kUsage states these two defaults as well, so change both places together.
    options.port = 27960;
    options.httpPort = 27961;
    std::string dataDir = ".";
    std::string postgres;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, matches none of the branches that need one and
        // ends up as an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(ServiceLimits::Describe().c_str(), stdout);
            return 0;
        }
        if (arg == "--listen" && hasValue) {
            const std::string value = argv[++i];
            // The last colon splits the value, so an address with colons of its own keeps them:
            // "::1:80" gives "::1" and port 80.
            const size_t colon = value.rfind(':');
            if (colon == std::string::npos ||
                !ParsePort(value.c_str() + colon + 1, &options.port)) {
                std::fprintf(stderr, "platformd: --listen wants HOST:PORT, not '%s'\n",
                             value.c_str());
                return 2;
            }
            options.listenAddress = value.substr(0, colon);
        } else if (arg == "--limit" && hasValue) {
            std::string error;
            if (!options.limits.Set(argv[++i], &error)) {
                std::fprintf(stderr, "platformd: %s\n", error.c_str());
                return 2;
            }
        } else if (arg == "--data" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--postgres" && hasValue) {
            postgres = argv[++i];
        } else if (arg == "--news" && hasValue) {
            options.newsDir = argv[++i];
        } else if (arg == "--http" && hasValue) {
            const std::string value = argv[++i];
            const size_t colon = value.rfind(':');
            // Parsed into a local first, because httpPort is wider than a port number: it also
            // holds -1 for no web side.
            uint16_t port = 0;
            // Tested before the colon check, which would reject "off" for having no port.
            if (value == "off") {
                options.httpPort = -1;
                continue;
            }
            if (colon == std::string::npos || !ParsePort(value.c_str() + colon + 1, &port)) {
                std::fprintf(stderr, "platformd: --http wants HOST:PORT or off, not '%s'\n",
                             value.c_str());
                return 2;
            }
            options.httpAddress = value.substr(0, colon);
            options.httpPort = port;
        } else {
            std::fprintf(stderr, "platformd: unknown argument '%s'\n\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }

    // The result is not checked, since the folder normally exists already. Only the last level of
    // the path is created, open to its owner alone.
    mkdir(dataDir.c_str(), 0700);
    std::string error;
    std::unique_ptr<SqlConnection> connection;
    if (postgres.empty()) {
        connection = SqliteConnection::Open(dataDir + "/platform.db", &error);
    } else {
        connection = PgConnection::Open(postgres, &error);
    }
    // A null connection skips Create, so the message left by Open is still in error for the line
    // printed below. Failures from here on exit with 1, bad arguments with 2.
    std::unique_ptr<SqlStorage> storage =
        connection ? SqlStorage::Create(std::move(connection), &error) : nullptr;
    if (!storage) {
        std::fprintf(stderr, "platformd: %s\n", error.c_str());
        return 1;
    }
    PlatformService service(options, std::move(storage));
    // Signals wait on a thread of their own, so the service thread never runs in a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before any thread is started, because a new thread inherits this mask. A thread
    // with the signals unblocked could take SIGINT or SIGTERM by its default action, which ends
    // the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    if (!service.Start(&error)) {
        std::fprintf(stderr, "platformd: %s\n", error.c_str());
        return 1;
    }
    // Asks the service for its port instead of printing options.port, which may be 0 for any free
    // one; the real number is known only after Start.
    std::printf("platformd: listening on %s:%u\n", options.listenAddress.c_str(), service.Port());
    if (service.HttpPort() != 0) {
        std::printf("platformd: web side on http://%s:%u/v1\n", options.httpAddress.c_str(),
                    service.HttpPort());
    }
    // Standard output is fully buffered when it goes to a pipe or file, so without this a program
    // waiting for the line would not see it while Run is working.
    std::fflush(stdout);
    // Detached, because a join would leave main waiting in sigwait if Run returned without a
    // signal. The thread takes one signal and ends; service is captured by reference and belongs
    // to main.
    std::thread([&service, signals] {
        int received = 0;
        sigwait(&signals, &received);
        service.Stop();
    }).detach();
    service.Run();
    return 0;
}
