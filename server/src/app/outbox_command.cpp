// A one-shot blocking read: the command runs beside the server, not inside its loop.
#include "app/outbox_command.hpp"

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "local_db/cluster.hpp"
#include "providers/local_outbox.hpp"

namespace app {

// The CLI outbox reader is a plain blocking function that opens its own connection and returns a
// process exit code, 0 on success and 1 on any connection or query failure.
int print_outbox(const Settings& settings, std::size_t limit) {
    // An empty DATABASE_URL means the private cluster in the data directory, so the connection
    // string is derived from data_dir; reading then only works while that cluster is running.
    std::string conninfo = settings.database_url.empty() ? local_db::conninfo_in(settings.data_dir)
                                                         : settings.database_url;
    // PQconnectdb hands back a connection object even when connecting fails, so the unique_ptr
    // owns it from the start and PQfinish also runs on the early error return below.
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(conninfo.c_str()),
                                                             &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        std::fprintf(stderr,
                     "kavinora-server: cannot read the outbox (is the server running?): %s",
                     PQerrorMessage(connection.get()));
        return 1;
    }
    // The statement carries exactly one parameter, the limit, sent as text; the null types array
    // leaves its type to the server.
    auto statement = providers::newest_outbox_messages(limit);
    const char* value = statement.params[0]->c_str();
    std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(connection.get(), statement.text.c_str(), 1, nullptr, &value, nullptr,
                     nullptr, 0),
        &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "kavinora-server: cannot read the outbox: %s",
                     PQresultErrorMessage(result.get()));
        return 1;
    }
    // The query yields one row whose single cell is the message list as JSON text; with exceptions
    // off, unparsable text gives a discarded value instead of throwing, and dump(2) re-indents by
    // two spaces.
    auto messages = nlohmann::json::parse(PQgetvalue(result.get(), 0, 0), nullptr, false);
    std::printf("%s\n", messages.dump(2).c_str());
    return 0;
}

}  // namespace app
