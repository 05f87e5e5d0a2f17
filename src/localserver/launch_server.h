// The local server as a launch uses it: inside the game's process, with its store in the data
// folder, or alone (`./play --serve [--port N]`) until it is interrupted. The payload password is
// read from the same connection settings the game reads.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "localserver/local_server.h"

namespace cb::local {

// The development switch (sign-in by gamer id, the /dev controls) is on only when the
// environment sets COILBREAK_SERVER_DEVELOPMENT=1.
LocalServerOptions LaunchServerOptions(const std::filesystem::path& dataFolder, int port);

// Started and listening, or nothing with one sentence in `error`. `idSeed` is the run's seed
// in a seeded run (LocalServerOptions::idSeed), else zero.
std::unique_ptr<LocalServer> StartLaunchServer(const std::filesystem::path& dataFolder, int port,
                                               std::string* error, uint64_t idSeed = 0);

// Serves until SIGINT or SIGTERM; the process's exit code.
int ServeAlone(const std::filesystem::path& dataFolder, int port);

}  // namespace cb::local
